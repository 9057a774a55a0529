// The INI import on any bytes: whatever the file holds, the settings record
// keeps only values that a valid record holds.
#include <cstdint>
#include <string>

#include "base/hostio.h"
#include "fuzz_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CAppContext& context = FuzzContext();
    cadhost::ClearDebugLog();
    const std::string path = WriteScratchFile("import.ini", data, size);
    *g_pSettings = CSettingsData();
    context.ImportSettingsFromIni(cadhost::FromUtf8(path));
    if (!HoldsOnlyValidValues(*g_pSettings))
        PropertyFailed("an imported settings record holds a value no valid record holds");
    return 0;
}
