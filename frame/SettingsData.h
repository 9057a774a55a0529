// The one record of user settings, its defaults and its binary archive.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

namespace boost { namespace serialization { class access; } }

// Class version of the archived record; a file of another version is skipped.
#define SETTINGS_CLASS_VERSION 8

class CSettingsData {
public:
    CSettingsData();
    ~CSettingsData() = default;
    CSettingsData(const CSettingsData&) = default;
    // Copies all sixteen fields, the version flag included.
    CSettingsData& operator=(const CSettingsData&) = default;

    // True when the thirteen user-visible fields equal those of *g_pSettings
    // (reserved strings and version flag are not compared); false without a
    // global record.
    bool IsSameAsCurrent() const;
    // The three 8-bit flags are widened into their 32-bit fields.
    void SetAll(double customTolValue, double polylineWidth, uint8_t colorMode, uint8_t layerMode,
                uint32_t favoriteColorValue, const std::wstring& favoriteLayerName, int32_t toleranceMode,
                uint8_t islandDetection, uint8_t combineWipeout, uint8_t optimizeBoundary, int32_t outputKind,
                int32_t splineMode, int32_t generateWipeout);
    std::wstring GetFavoriteLayerName() const { return m_favorite_layer_name; }

    double m_custom_tol_value;
    double m_polyline_width;
    uint8_t m_color_mode;            // 0 current, 1 favourite, 2 random
    uint8_t m_layer_mode;            // 0 current, 1 favourite
    uint32_t m_favorite_color_value; // COLORREF
    int32_t m_tolerance_mode;        // 10 automatic, 1 custom
    int32_t m_island_detection;
    int32_t m_combine_wipeout;
    int32_t m_optimize_boundary;
    int32_t m_output_kind;           // 2 polyline, 11 hatch
    std::wstring m_reserved1;
    std::wstring m_reserved2;
    std::wstring m_favorite_layer_name;
    int32_t m_spline_mode;           // 0 standard, 1 accelerated
    int32_t m_generate_wipeout;
    uint8_t m_wrong_version;         // set by loading, never stored

private:
    friend class boost::serialization::access;
    template <class Archive> void save(Archive& archive, const unsigned int version) const;
    template <class Archive> void load(Archive& archive, const unsigned int version);
    template <class Archive> void serialize(Archive& archive, const unsigned int version);
};

extern CSettingsData* g_pSettings;

// The settings-format value stored at the head of every record (1.3 at load);
// set from a file only when that file's record is accepted.
extern float g_SettingsFormatValue;

// Limits of values that come from outside (a settings or INI file). The
// dialog never produces values beyond them.
#define SETTINGS_MAX_TOLERANCE 100000.0
#define SETTINGS_MAX_COLOR 0xFFFFFFu
#define SETTINGS_MAX_LAYER_NAME 255

bool IsValidTolerance(double value);
bool IsValidPolylineWidth(double value);
bool IsValidColorValue(uint32_t value);
// Not empty, not too long, no control character, no U+FFFD and none of <>/\":;?*|='.
bool IsValidLayerName(const std::wstring& name);
// Every mode field that holds none of its known values gets its default:
// an unknown tolerance mode would leave the run without a tolerance.
void KeepKnownModes(CSettingsData& record);

// One record as one object of a binary archive with default flags.
void WriteSettingsArchive(std::ostream& stream, const CSettingsData& record);
// Reads one record into `record`; throws on a damaged or foreign archive.
// `format` receives the file's settings-format value; nothing program-wide changes.
void ReadSettingsArchive(std::istream& stream, CSettingsData& record, float& format);
