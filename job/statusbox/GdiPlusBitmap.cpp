#include "job/statusbox/GdiPlusBitmap.h"

#include <cstring>

#include <windows.h>
#include "frame/Globals.h"

CGdiPlusBitmap::~CGdiPlusBitmap()
{
    delete m_pBitmap;
}

GResource::GResource(UINT id, LPCWSTR type)
{
    Load(id, type, g_hInstance);
}

GResource::~GResource()
{
    Empty();
}

void GResource::Empty()
{
    delete m_pBitmap;
    m_pBitmap = nullptr;
    if (m_hBuffer) {
        GlobalUnlock(m_hBuffer);
        GlobalFree(m_hBuffer);
        m_hBuffer = nullptr;
    }
}

bool GResource::Load(UINT id, LPCWSTR, HMODULE module)
{
    Empty();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG_DATA");
    if (!found)
        return false;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL resource = size ? LoadResource(module, found) : nullptr;
    const void* data = resource ? LockResource(resource) : nullptr;
    if (!data)
        return false;
    m_hBuffer = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!m_hBuffer)
        return false;
    if (void* copy = GlobalLock(m_hBuffer)) {
        std::memcpy(copy, data, size);
        IStream* stream = nullptr;
        if (CreateStreamOnHGlobal(m_hBuffer, FALSE, &stream) == S_OK && stream) {
            m_pBitmap = new Gdiplus::Bitmap(stream);
            stream->Release();
            if (m_pBitmap->GetLastStatus() == Gdiplus::Ok)
                return true;
        }
    }
    // Locking, the stream or the decoding failed.
    Empty();
    return false;
}
