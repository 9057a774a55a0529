// Resources linked into a module file (its ".rsrc" section).
#pragma once
#include <string>

#include "win/wintypes.h"

#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_VERSION MAKEINTRESOURCEW(16)

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

namespace cadhost {
// The data of one resource of a module file; false when there is none.
// type is "#N" for a numeric type or the type's name.
bool ReadModuleResource(const std::wstring& modulePath, const std::string& type, unsigned id, std::string& data);
}  // namespace cadhost
