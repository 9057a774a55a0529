/*
 * Defines the handles, fixed names and cancel flag that the module shares. The brushes are
 * non-null only while a context holds them.
 */
#include "frame/Globals.h"

HINSTANCE g_hInstance = nullptr;
ULONG_PTR g_GdiplusToken = 0;

const std::wstring g_ProductName = L"Velmora";
const std::wstring g_ProductLayerName = L"Velmora";
const std::wstring g_WebHost = L"velmora.example";
const std::wstring g_HostProductName = L"AutoCAD";

// In host keyword lists the capitals mark the shortest accepted abbreviation, here SE.
const std::wstring g_KeywordSettings = L"SEttings";
const std::wstring g_KeywordAbout = L"ABout";
const std::wstring g_KeywordImport = L"IMport";
const std::wstring g_KeywordExport = L"EXport";

HBRUSH g_hBackBrush = nullptr;
HBRUSH g_hPaneBrush = nullptr;

std::atomic<bool> g_AbortFlag{false};
