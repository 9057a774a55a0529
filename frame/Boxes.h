// Message boxes, the About box, help and web links.
#pragma once
#include <string>

#include <windows.h>
#include "frame/ErrorBox.h"

void ShowInfoBox(std::wstring text);
std::wstring GetModuleFileVersion();
int ShowHelpTopic(const wchar_t* topic);
int OpenUrl(const std::wstring& url);
HRESULT TaskDialogLinkCallback(HWND window, UINT notification, WPARAM wParam, LPARAM lParam, LONG_PTR refData);
void ShowAboutBox(const HWND& owner);

// The help window's placement on a desktop of the given size: two thirds of it,
// centred, or the whole width or height where two thirds would be too small.
RECT HelpWindowPlacement(int desktopWidth, int desktopHeight);
