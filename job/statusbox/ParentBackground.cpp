#include "job/statusbox/ParentBackground.h"

#include <windows.h>

#ifndef PRF_CLIENT
#define PRF_NONCLIENT 0x00000002L
#define PRF_CLIENT 0x00000004L
#define PRF_ERASEBKGND 0x00000008L
#endif

HBRUSH CreateParentBackgroundBrush(HWND control, HWND parent)
{
    RECT parentRect = {0, 0, 0, 0}, controlRect = {0, 0, 0, 0};
    if (!GetWindowRect(parent, &parentRect) || !GetWindowRect(control, &controlRect))
        return nullptr;
    const int parentWidth = parentRect.right - parentRect.left, parentHeight = parentRect.bottom - parentRect.top;
    const int width = controlRect.right - controlRect.left, height = controlRect.bottom - controlRect.top;
    if (parentWidth <= 0 || parentHeight <= 0 || width <= 0 || height <= 0)
        return nullptr;

    HDC parentDC = GetDC(parent);
    HDC memory = CreateCompatibleDC(parentDC);
    HBITMAP whole = CreateCompatibleBitmap(parentDC, parentWidth, parentHeight);
    HGDIOBJ oldWhole = SelectObject(memory, whole);
    // The dialogs paint their whole background in WM_ERASEBKGND.
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);

    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&controlRect), 2);
    HDC part = CreateCompatibleDC(parentDC);
    HBITMAP piece = CreateCompatibleBitmap(parentDC, width, height);
    HGDIOBJ oldPiece = SelectObject(part, piece);
    BitBlt(part, 0, 0, width, height, memory, controlRect.left, controlRect.top, SRCCOPY);
    SelectObject(part, oldPiece);
    HBRUSH brush = CreatePatternBrush(piece);

    DeleteObject(piece);
    DeleteDC(part);
    SelectObject(memory, oldWhole);
    DeleteObject(whole);
    DeleteDC(memory);
    ReleaseDC(parent, parentDC);
    return brush;
}

HBRUSH EnsureParentBrush(HBRUSH& cached, HWND control, HWND parent)
{
    if (!cached)
        cached = CreateParentBackgroundBrush(control, parent);
    return cached;
}

void DropBrush(HBRUSH& cached)
{
    if (cached) {
        DeleteObject(cached);
        cached = nullptr;
    }
}

HWND FindTopParent(HWND control)
{
    HWND top = control;
    for (HWND at = control; at;) {
        top = at;
        at = (::GetWindowLongPtrW(at, GWL_STYLE) & WS_CHILD) ? ::GetParent(at) : ::GetWindow(at, GW_OWNER);
    }
    return top;
}
