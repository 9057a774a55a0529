#include "frame/SettingsData.h"

#include <cmath>
#include <istream>
#include <ostream>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <boost/throw_exception.hpp>

#include "frame/Globals.h"
#include "frame/UnicodeText.h"

// The version is stored with the record and comes back as load's argument. Raise it whenever the
// field list changes, otherwise load would read an old layout as the new one.
BOOST_CLASS_VERSION(CSettingsData, SETTINGS_CLASS_VERSION)
BOOST_CLASS_TRACKING(CSettingsData, boost::serialization::track_never)

CSettingsData* g_pSettings = nullptr;
float g_SettingsFormatValue = 1.3f;

namespace {

// Where a load puts the file's settings-format value; the reader decides
// whether it is kept.
thread_local float* t_pLoadedFormat = nullptr;

// Far above any layer name, low enough that a damaged length allocates nothing absurd.
const uint64_t kMaxStoredUnits = 0x10000;

// The wire form of a wide string: an 8-byte count of UTF-16 units, then the
// units in little-endian order, whatever size wchar_t has here.
template <class Archive>
void SaveWideText(Archive& archive, const std::wstring& text)
{
    const std::u16string units = ToUtf16(text);
    // Counts UTF-16 units and not characters: one beyond U+FFFF takes two.
    const uint64_t count = units.size();
    archive << count;
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        // Low byte first: U+0416 is stored as 16 04.
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    if (!bytes.empty())
        archive.save_binary(bytes.data(), bytes.size());
}

template <class Archive>
std::wstring LoadWideText(Archive& archive)
{
    uint64_t count = 0;
    archive >> count;
    // Checked before the buffer is sized. The limit itself passes, so at most 65536 units or
    // 131072 bytes are allocated.
    if (count > kMaxStoredUnits)
        boost::throw_exception(boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
    std::string bytes(static_cast<size_t>(count) * 2, '\0');
    if (!bytes.empty())
        archive.load_binary(&bytes[0], bytes.size());
    std::u16string units(static_cast<size_t>(count), u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return FromUtf16(units);
}

}  // namespace

// A new record means automatic tolerance, polyline output, and the favourite colour and layer, the
// colour being pure red.
CSettingsData::CSettingsData()
    : m_custom_tol_value(0.001),
      m_polyline_width(0.1),
      m_color_mode(1),
      m_layer_mode(1),
      m_favorite_color_value(255),
      m_tolerance_mode(10),
      m_island_detection(0),
      m_combine_wipeout(1),
      m_optimize_boundary(1),
      m_output_kind(2),
      m_favorite_layer_name(g_ProductLayerName),
      m_spline_mode(0),
      m_generate_wipeout(0),
      m_wrong_version(0)
{
}

bool CSettingsData::IsSameAsCurrent() const
{
    if (!g_pSettings)
        return false;
    const CSettingsData& other = *g_pSettings;
    // Neither value being less than the other means equal, but that also holds for NaN, hence the
    // two isnan tests: a record with a NaN tolerance never counts as the same.
    const bool sameTolerance = !(m_custom_tol_value < other.m_custom_tol_value) &&
                               !(other.m_custom_tol_value < m_custom_tol_value) &&
                               !std::isnan(m_custom_tol_value) && !std::isnan(other.m_custom_tol_value);
    return sameTolerance && m_polyline_width == other.m_polyline_width && m_color_mode == other.m_color_mode &&
           m_layer_mode == other.m_layer_mode && m_favorite_color_value == other.m_favorite_color_value &&
           m_tolerance_mode == other.m_tolerance_mode && m_island_detection == other.m_island_detection &&
           m_combine_wipeout == other.m_combine_wipeout && m_optimize_boundary == other.m_optimize_boundary &&
           m_output_kind == other.m_output_kind && m_favorite_layer_name == other.m_favorite_layer_name &&
           m_spline_mode == other.m_spline_mode && m_generate_wipeout == other.m_generate_wipeout;
}

void CSettingsData::SetAll(double customTolValue, double polylineWidth, uint8_t colorMode, uint8_t layerMode,
                           uint32_t favoriteColorValue, const std::wstring& favoriteLayerName, int32_t toleranceMode,
                           uint8_t islandDetection, uint8_t combineWipeout, uint8_t optimizeBoundary,
                           int32_t outputKind, int32_t splineMode, int32_t generateWipeout)
{
    // Values are stored unchecked, so validation is up to the caller. The reserved strings and the
    // version flag keep their contents.
    m_custom_tol_value = customTolValue;
    m_polyline_width = polylineWidth;
    m_color_mode = colorMode;
    m_layer_mode = layerMode;
    m_favorite_color_value = favoriteColorValue;
    m_favorite_layer_name = favoriteLayerName;
    m_tolerance_mode = toleranceMode;
    m_island_detection = islandDetection;
    m_combine_wipeout = combineWipeout;
    m_optimize_boundary = optimizeBoundary;
    m_output_kind = outputKind;
    m_spline_mode = splineMode;
    m_generate_wipeout = generateWipeout;
}

template <class Archive>
void CSettingsData::save(Archive& archive, const unsigned int) const
{
    const float format = g_SettingsFormatValue;
    // This order is the file format and load has to mirror it exactly.
    archive << format << m_custom_tol_value << m_polyline_width << m_color_mode << m_layer_mode
            << m_favorite_color_value << m_tolerance_mode << m_island_detection << m_combine_wipeout
            << m_optimize_boundary << m_output_kind;
    // The reserved strings hold their place in the layout; dropping them would shift everything
    // behind them.
    SaveWideText(archive, m_reserved1);
    SaveWideText(archive, m_reserved2);
    SaveWideText(archive, m_favorite_layer_name);
    archive << m_spline_mode << m_generate_wipeout;
}

template <class Archive>
void CSettingsData::load(Archive& archive, const unsigned int version)
{
    // Another version is no exception: the fields stay unread and keep their former values, and
    // only m_wrong_version tells the caller.
    if (version != SETTINGS_CLASS_VERSION) {
        m_wrong_version = 1;
        return;
    }
    m_wrong_version = 0;
    float format = 0.0f;
    // Reads straight into the members, so a truncated file throws after some of them have changed.
    // Load into a temporary record if the old values matter.
    archive >> format >> m_custom_tol_value >> m_polyline_width >> m_color_mode >> m_layer_mode >>
        m_favorite_color_value >> m_tolerance_mode >> m_island_detection >> m_combine_wipeout >>
        m_optimize_boundary >> m_output_kind;
    m_reserved1 = LoadWideText(archive);
    m_reserved2 = LoadWideText(archive);
    m_favorite_layer_name = LoadWideText(archive);
    archive >> m_spline_mode >> m_generate_wipeout;
    // Handed out only after the last field was read, so a failed load reports no format value.
    if (t_pLoadedFormat)
        *t_pLoadedFormat = format;
}

template <class Archive>
void CSettingsData::serialize(Archive& archive, const unsigned int version)
{
    // Chooses save or load by the archive's direction.
    boost::serialization::split_member(archive, *this, version);
}

bool IsValidTolerance(double value)
{
    // Both ends are allowed: 0 and 100000 pass.
    return std::isfinite(value) && value >= 0.0 && value <= SETTINGS_MAX_TOLERANCE;
}

void KeepKnownModes(CSettingsData& record)
{
    const CSettingsData defaults;
    if (record.m_tolerance_mode != 10 && record.m_tolerance_mode != 1)
        record.m_tolerance_mode = defaults.m_tolerance_mode;
    if (record.m_color_mode > 2)
        record.m_color_mode = defaults.m_color_mode;
    if (record.m_layer_mode > 1)
        record.m_layer_mode = defaults.m_layer_mode;
    if (record.m_output_kind != 2 && record.m_output_kind != 11)
        record.m_output_kind = defaults.m_output_kind;
    if (record.m_spline_mode != 0 && record.m_spline_mode != 1)
        record.m_spline_mode = defaults.m_spline_mode;
}

bool IsValidPolylineWidth(double value)
{
    // There is no upper limit here, so isfinite is what keeps infinity out.
    return std::isfinite(value) && value >= 0.0;
}

bool IsValidColorValue(uint32_t value)
{
    // A COLORREF uses three bytes: 16777215 passes, 16777216 does not.
    return value <= SETTINGS_MAX_COLOR;
}

bool IsValidLayerName(const std::wstring& name)
{
    if (name.empty() || name.size() > SETTINGS_MAX_LAYER_NAME)
        return false;
    for (wchar_t c : name) {
        // U+FFFD marks a text that was not valid in its file's encoding.
        if (static_cast<unsigned long>(c) < 0x20 || c == 0x7F || c == 0xFFFD)
            return false;
        if (std::wstring(L"<>/\\\":;?*|='").find(c) != std::wstring::npos)
            return false;
    }
    return true;
}

void WriteSettingsArchive(std::ostream& stream, const CSettingsData& record)
{
    // The constructor writes the archive header, beginning with the signature that
    // ReadSettingsArchive checks.
    boost::archive::binary_oarchive archive(stream);
    archive << record;
}

void ReadSettingsArchive(std::istream& stream, CSettingsData& record, float& format)
{
    // The archive sizes a string by the signature's length field before it
    // checks it: a damaged length would ask for any amount of memory.
    const std::string signature = boost::archive::BOOST_ARCHIVE_SIGNATURE();
    // The position is kept for the rewind below, so the stream must be seekable.
    const std::istream::pos_type start = stream.tellg();
    std::size_t length = 0;
    std::string text(signature.size(), '\0');
    // Binary archives store a string's length as a native size_t, so a file written with another
    // size_t width fails this check.
    stream.read(reinterpret_cast<char*>(&length), sizeof length);
    if (stream && length == signature.size())
        stream.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (!stream || length != signature.size() || text != signature)
        boost::throw_exception(boost::archive::archive_exception(boost::archive::archive_exception::invalid_signature));
    // The archive's constructor reads the signature itself and has to find the stream where it
    // began.
    stream.seekg(start);

    struct FormatSink {
        // Restoring the former pointer in the destructor also covers a throwing load; otherwise
        // t_pLoadedFormat would go on pointing at the caller's variable after this call.
        explicit FormatSink(float* sink) : previous(t_pLoadedFormat) { t_pLoadedFormat = sink; }
        ~FormatSink() { t_pLoadedFormat = previous; }
        float* previous;
    };
    FormatSink sink(&format);
    boost::archive::binary_iarchive archive(stream);
    // The format argument keeps the caller's value if this throws or the version differs.
    archive >> record;
}
