// The application context of one command run: the message table of the run's
// language, the module's paths, the settings paths and the product locale.
#pragma once
#include <list>
#include <map>
#include <memory>
#include <string>

#include <boost/any.hpp>
#include <boost/filesystem/path.hpp>

// Callers name the texts by the ids that key the table.
#include "resources/MessageIds.h"

class CSettingsData;

typedef std::map<int, std::wstring> MessageTable;

class CAppContext {
public:
    CAppContext();
    ~CAppContext();
    CAppContext(const CAppContext&) = delete;
    CAppContext& operator=(const CAppContext&) = delete;

    void AddMessage(int id, std::wstring text);
    std::wstring GetMessageText(const int& id) const;
    // Replaces the first "$d<n>" of the entry with the highest id by the text of
    // a message id (an int) or by a wide string; an empty replacement changes nothing.
    void FillPlaceholder(const int& n, const boost::any& value);

    // Settings file (settings record and file).
    void SaveSettings(const CSettingsData& record);
    void LoadSettings(CSettingsData* record);

    // Configuration command and INI export and import.
    void RunConfigCommand();
    void PromptImportSettings();
    void ExportSettingsToIni();
    void ImportSettingsFromIni(const std::wstring& path);

    const std::wstring& GetHelpFileName() const { return m_HelpFileName; }
    const boost::filesystem::path& GetModuleFolderPath() const { return m_ModuleFolder; }
    const boost::filesystem::path& GetModuleFilePath() const { return m_ModuleFilePath; }
    int GetLocale() const { return m_ProductLocale; }
    const boost::filesystem::path& GetSettingsFilePath() const { return m_SettingsFilePath; }
    const boost::filesystem::path& GetSettingsFolderPath() const { return m_SettingsFolder; }
    std::list<boost::filesystem::path>& GetSettingsPathList() { return m_SettingsPathList; }
    const MessageTable& GetMessageTable() const { return *m_pMessageTable; }

private:
    void FillMessageTable();
    void PrepareSettings();

    std::unique_ptr<MessageTable> m_pMessageTable;
    std::wstring m_HelpFileName;
    boost::filesystem::path m_ModuleFolder;
    boost::filesystem::path m_ModuleFilePath;
    int m_ProductLocale = 0;
    std::wstring m_SettingsFileName;
    boost::filesystem::path m_SettingsFilePath;
    boost::filesystem::path m_SettingsFolder;
    std::list<boost::filesystem::path> m_SettingsPathList;
};

extern CAppContext* g_pAppContext;

// The text of a message of the running command's table (empty without a context).
std::wstring GetAppMessageText(const int& id);

int GetProductLocale();
boost::filesystem::path GetModuleFolder();
// %VAR% expanded; an empty text after "Error 447-2-3" when the expansion fails.
std::wstring ExpandEnvironmentPath(const std::wstring& text);
boost::filesystem::path GetSettingsFolder();
// At most nine decimals, trailing zeros and point removed; locale-independent.
std::wstring DoubleToText(double value);
