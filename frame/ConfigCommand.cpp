// The configuration command: the mode prompt and the import's path prompt.
#include <string>

#include "ed/aced.h"
#include "frame/AppContext.h"
#include "frame/Globals.h"
#include "frame/UnicodeText.h"

void CAppContext::RunConfigCommand()
{
    const std::wstring importWord = GetMessageText(IDS_KEYWORD_IMPORT);
    const std::wstring exportWord = GetMessageText(IDS_KEYWORD_EXPORT);
    const std::wstring keywords = GetMessageText(IDS_CONFIG_KEYWORDS);
    const std::wstring prompt = GetMessageText(IDS_CONFIG_PROMPT);

    acedInitGet(RSG_OTHER, keywords.c_str());
    wchar_t answer[512] = {};
    const int result = acedGetKword(prompt.c_str(), answer, 512);
    answer[511] = L'\0';
    if (result == RTNONE) {
        PromptImportSettings();
        return;
    }
    if (result != RTNORM)
        return;
    const std::wstring typed(answer);
    if (EqualsNoCase(typed, importWord) || EqualsNoCase(typed, g_KeywordImport))
        PromptImportSettings();
    if (EqualsNoCase(typed, exportWord) || EqualsNoCase(typed, g_KeywordExport))
        ExportSettingsToIni();
}

void CAppContext::PromptImportSettings()
{
    wchar_t path[512] = {};
    if (acedGetString(1, GetMessageText(IDS_CONFIG_PATH_PROMPT).c_str(), path, 512) == RTNORM) {
        path[511] = L'\0';
        ImportSettingsFromIni(path);
    }
}
