/*
 * Builds and tears down the state that one command run shares through g_pAppContext: texts, module
 * paths, brushes, plane tolerance and settings. The order in the constructor matters: the context
 * is published first, the locale then selects the texts, and the settings folder's name enters the
 * table before the settings are prepared. The free functions reach the texts through the global
 * pointer and yield empty strings while it is null.
 */
#include "frame/AppContext.h"

#include <cwchar>
#include <locale>
#include <vector>

#include <boost/filesystem/operations.hpp>

#include "ed/aced.h"
#include "frame/Boxes.h"
#include "frame/Globals.h"
#include "frame/PlaneTolerance.h"
#include "frame/SettingsData.h"
#include "resources/MessageRows.h"
#include "win/win32.h"

CAppContext* g_pAppContext = nullptr;

namespace {

const wchar_t* const kSettingsFileName = L"Velmora.settings";

// The result holds an int for a message id or a wide string for a literal text, the forms
// FillPlaceholder looks for. A null text becomes an empty string, which leaves the placeholder
// standing.
boost::any FillValue(const MessageFill& fill)
{
    switch (fill.kind) {
    case FillKind::Message: return boost::any(fill.id);
    case FillKind::Text: return boost::any(std::wstring(fill.text ? fill.text : L""));
    case FillKind::ProductName: return boost::any(g_ProductName);
    case FillKind::WebHost: return boost::any(g_WebHost);
    case FillKind::HostProduct: return boost::any(g_HostProductName);
    }
    return boost::any();
}

}  // namespace

// The function-level try also covers the member initializers. The destructor does not run for an
// object whose constructor throws, so the handler has to release the brushes itself.
CAppContext::CAppContext()
try : m_pMessageTable(new MessageTable) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    char trace[64];
    std::snprintf(trace, sizeof trace, "\nNum Threads: %d", static_cast<int>(info.dwNumberOfProcessors));
    OutputDebugStringA(trace);

    wchar_t buffer[512] = {};
    GetModuleFileNameW(g_hInstance, buffer, 512);
    m_ModuleFilePath = boost::filesystem::path(buffer);
    m_ModuleFolder = m_ModuleFilePath.parent_path();

    // Published before the table is filled, because GetSettingsFolder looks up the folder name
    // through this pointer during construction.
    g_pAppContext = this;
    g_PlaneTol.setEqualPoint(0.001);
    g_PlaneTol.setEqualVector(0.001);
    g_hBackBrush = CreateSolidBrush(BACK_BRUSH_COLOR);
    g_hPaneBrush = CreateSolidBrush(PANE_BRUSH_COLOR);
    // Must precede FillMessageTable, which picks the language by it.
    m_ProductLocale = GetProductLocale();

    FillMessageTable();
    m_HelpFileName = GetMessageText(IDS_HELP_FILE_NAME);
    AddMessage(IDS_SETTINGS_FOLDER, kSettingsFolderName);
    PrepareSettings();
} catch (...) {
    // A half-built context must leave nothing behind that points at it.
    if (g_pAppContext == this)
        g_pAppContext = nullptr;
    DeleteObject(g_hBackBrush);
    DeleteObject(g_hPaneBrush);
    g_hBackBrush = g_hPaneBrush = nullptr;
    throw;
}

CAppContext::~CAppContext()
{
    DeleteObject(g_hBackBrush);
    DeleteObject(g_hPaneBrush);
    g_hBackBrush = g_hPaneBrush = nullptr;
    // Nothing may reach a destroyed context between runs.
    if (g_pAppContext == this)
        g_pAppContext = nullptr;
}

void CAppContext::FillMessageTable()
{
    // Locale 1049 selects the Russian rows; any other value selects the English ones.
    const std::vector<MessageRow>& rows = m_ProductLocale == 1049 ? RussianMessageRows() : EnglishMessageRows();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(std::locale());
    for (const MessageRow& row : rows) {
        AddMessage(row.id, row.text);
        // Fills and upper-casing act on the entry with the highest id, so rows must come in
        // ascending id order to change the text just added. Filling comes first: the inserted text
        // is then raised too, and "$d1" would no longer be found as "$D1".
        for (const MessageFill& fill : row.fills)
            FillPlaceholder(fill.n, FillValue(fill));
        if (row.upperCase) {
            std::wstring& text = m_pMessageTable->rbegin()->second;
            for (wchar_t& c : text)
                c = ctype.toupper(c);
        }
    }
}

void CAppContext::PrepareSettings()
{
    m_SettingsFolder = GetSettingsFolder();
    // create_directory makes one level only, so the parent folder must already exist.
    if (!m_SettingsFolder.empty() && !boost::filesystem::exists(m_SettingsFolder))
        boost::filesystem::create_directory(m_SettingsFolder);
    m_SettingsFileName = kSettingsFileName;
    m_SettingsFilePath = m_SettingsFolder / m_SettingsFileName;
    m_SettingsPathList.push_back(m_SettingsFilePath);
    // The record of the previous run is replaced, not leaked.
    delete g_pSettings;
    // Cleared before the allocation, so that a throw there leaves a null pointer and not one to
    // the deleted record.
    g_pSettings = nullptr;
    g_pSettings = new CSettingsData();
    LoadSettings(g_pSettings);
}

// An id already in the table keeps its first text, since emplace does not overwrite.
void CAppContext::AddMessage(int id, std::wstring text)
{
    m_pMessageTable->emplace(id, std::move(text));
}

std::wstring CAppContext::GetMessageText(const int& id) const
{
    auto it = m_pMessageTable->find(id);
    return it == m_pMessageTable->end() ? std::wstring() : it->second;
}

// With n = 1 and the text "2.5", an entry "Version $d1" becomes "Version 2.5". A message id is
// resolved first, so the message it names must have been added earlier.
void CAppContext::FillPlaceholder(const int& n, const boost::any& value)
{
    if (m_pMessageTable->empty())
        return;
    wchar_t key[32];
    std::swprintf(key, 32, L"$d%d", n);
    std::wstring replacement;
    // The pointer form of any_cast returns null for another type instead of throwing, so an
    // unsupported value ends as an empty replacement.
    if (const int* id = boost::any_cast<int>(&value))
        replacement = (g_pAppContext ? g_pAppContext : this)->GetMessageText(*id);
    else if (const std::wstring* text = boost::any_cast<std::wstring>(&value))
        replacement = *text;
    if (replacement.empty())
        return;
    std::wstring& target = m_pMessageTable->rbegin()->second;
    size_t at = target.find(key);
    if (at != std::wstring::npos)
        target.replace(at, std::wcslen(key), replacement);
}

std::wstring GetAppMessageText(const int& id)
{
    return g_pAppContext ? g_pAppContext->GetMessageText(id) : std::wstring();
}

int GetProductLocale()
{
    return static_cast<int>(static_cast<LCID>(acrxProductLocale()));
}

// Asks the system for the path anew, so it also works without a context.
boost::filesystem::path GetModuleFolder()
{
    wchar_t buffer[512] = {};
    GetModuleFileNameW(g_hInstance, buffer, 512);
    return boost::filesystem::path(buffer).parent_path();
}

std::wstring ExpandEnvironmentPath(const std::wstring& text)
{
    wchar_t buffer[260] = {};
    // The returned length includes the terminating null, so exactly 260 still fits the buffer.
    DWORD result = ExpandEnvironmentStringsW(text.c_str(), buffer, 260);
    // A result that does not fit leaves the buffer undefined: that is a failure too.
    if (result == 0 || result > 260) {
        ShowErrorBox(L"Error 447-2-3");
        return std::wstring();
    }
    return std::wstring(buffer);
}

// Without a context or a stored name the result is the expanded %APPDATA% folder itself.
boost::filesystem::path GetSettingsFolder()
{
    boost::filesystem::path folder(ExpandEnvironmentPath(L"%APPDATA%"));
    std::wstring name = GetAppMessageText(IDS_SETTINGS_FOLDER);
    if (!name.empty())
        folder /= name;
    return folder;
}
