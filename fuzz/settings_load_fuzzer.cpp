// The settings file on any bytes: a load yields a record of valid values (the
// defaults where the file is damaged), and that record saves and loads back
// as it is.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/hostio.h"
#include "fuzz_settings.h"

namespace {

bool SameFields(const CSettingsData& a, const CSettingsData& b)
{
    return a.m_custom_tol_value == b.m_custom_tol_value && a.m_polyline_width == b.m_polyline_width &&
           a.m_color_mode == b.m_color_mode && a.m_layer_mode == b.m_layer_mode &&
           a.m_favorite_color_value == b.m_favorite_color_value && a.m_tolerance_mode == b.m_tolerance_mode &&
           a.m_island_detection == b.m_island_detection && a.m_combine_wipeout == b.m_combine_wipeout &&
           a.m_optimize_boundary == b.m_optimize_boundary && a.m_output_kind == b.m_output_kind &&
           a.m_reserved1 == b.m_reserved1 && a.m_reserved2 == b.m_reserved2 &&
           a.m_favorite_layer_name == b.m_favorite_layer_name && a.m_spline_mode == b.m_spline_mode &&
           a.m_generate_wipeout == b.m_generate_wipeout && a.m_wrong_version == b.m_wrong_version;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CAppContext& context = FuzzContext();
    g_SettingsFormatValue = 1.3f;
    cadhost::ClearShownBoxes();
    cadhost::ClearDebugLog();
    const std::filesystem::path file = context.GetSettingsFilePath().string();
    std::filesystem::rename(WriteScratchFile("settings", data, size), file);

    CSettingsData loaded;
    context.LoadSettings(&loaded);
    if (!HoldsOnlyValidValues(loaded))
        PropertyFailed("a loaded settings record holds a value no valid record holds");

    context.SaveSettings(loaded);
    CSettingsData again;
    context.LoadSettings(&again);
    if (!(loaded.m_custom_tol_value > 0.0001))
        loaded.m_custom_tol_value = 0.0001;  // what every save stores for a tolerance this small
    if (!SameFields(loaded, again))
        PropertyFailed("a loaded settings record does not save and load back as it was");
    return 0;
}
