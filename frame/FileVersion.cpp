#include <cwchar>
#include <vector>

#include <windows.h>
#include "frame/Boxes.h"
#include "frame/Globals.h"

std::wstring GetModuleFileVersion()
{
    wchar_t path[260] = {};
    if (!GetModuleFileNameW(g_hInstance, path, 260))
        return std::wstring();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return std::wstring();
    std::vector<BYTE> data(size, 0);
    if (!GetFileVersionInfoW(path, 0, size, data.data()))
        return std::wstring();
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &length) ||
        !translation || length < sizeof(Translation))
        return std::wstring();
    // The key needs four hex digits for each number: language 0x0409 with code page 0x04B0 gives
    // 040904B0.
    wchar_t key[64];
    std::swprintf(key, 64, L"\\StringFileInfo\\%04X%04X\\FileVersion", translation->language, translation->codePage);
    wchar_t* version = nullptr;
    if (!VerQueryValueW(data.data(), key, reinterpret_cast<LPVOID*>(&version), &length) || !version)
        return std::wstring();
    // The queried pointer leads into the data vector, so the text is copied out before that is
    // destroyed.
    return std::wstring(version);
}
