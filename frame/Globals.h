// Program-wide state of the module, built when it loads.
#pragma once
#include <string>

#include <windows.h>
#include "frame/Cancellation.h"

extern HINSTANCE g_hInstance;
extern ULONG_PTR g_GdiplusToken;

// Two copies of the product name: one for texts and help files, one for the
// default layer name of the settings record and of the output layer.
extern const std::wstring g_ProductName;
extern const std::wstring g_ProductLayerName;
// The product's web host, in lower case.
extern const std::wstring g_WebHost;
// The host product named in the About text.
extern const std::wstring g_HostProductName;

// Global keyword names of the selection and configuration prompts.
extern const std::wstring g_KeywordSettings;
extern const std::wstring g_KeywordAbout;
extern const std::wstring g_KeywordImport;
extern const std::wstring g_KeywordExport;

// Background brushes of the status box and the settings dialog, owned by the context.
extern HBRUSH g_hBackBrush;
extern HBRUSH g_hPaneBrush;
#define BACK_BRUSH_COLOR RGB(220, 231, 231)
#define PANE_BRUSH_COLOR RGB(210, 221, 221)
