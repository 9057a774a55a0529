// PNG images kept as "PNG_DATA" resources of the module, decoded with GDI+.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

class CGdiPlusBitmap {
public:
    CGdiPlusBitmap() = default;
    virtual ~CGdiPlusBitmap();
    CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;

    // Null while empty.
    Gdiplus::Bitmap* m_pBitmap = nullptr;
};

class GResource : public CGdiPlusBitmap {
public:
    GResource() = default;
    // Loads from the module instance.
    GResource(UINT id, LPCWSTR type);
    ~GResource() override;

    // True when m_pBitmap holds the image; the type is always "PNG_DATA".
    bool Load(UINT id, LPCWSTR type, HMODULE module);
    // Back to empty; the object can be loaded again.
    void Empty();

    // GDI+ reads the stream behind a bitmap on demand: the copy of the data
    // stays allocated and locked for as long as the bitmap lives.
    HGLOBAL m_hBuffer = nullptr;
};
