// The system's cursors. Nothing is drawn with them: a cursor is a handle
// that names which one it is.
#include "win/kernel.h"
#include "win/user.h"

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    const ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
    const bool system = !instance && IS_INTRESOURCE(name) &&
                        ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651));
    if (!system) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Loading the same cursor again gives the same handle, as shared cursors do.
    return reinterpret_cast<HCURSOR>(0x20000 + id);
}
