#include <string>

#include "acedads.h"
#include "adscodes.h"
#include "adsdef.h"
#include "frame/AppContext.h"
#include "frame/Boxes.h"
#include "frame/Globals.h"
#include "engine/element/ElementListOps.h"
#include "frame/ResultCodes.h"
#include "frame/UnicodeText.h"
#include "job/DivData.h"
#include "job/read/SettingsDialogHook.h"

int CDivData::SelectObjects()
{
    // A prompt starts a new selection: nothing of an earlier one may be used.
    // The loops refer to the elements and go with them.
    m_Loops.clear();
    m_SortedLoops.clear();
    ClearElementList(m_Elements);
    ClearObjectBase();

    resbuf* (*previous)(const wchar_t*) = nullptr;
    acedSSGetKwordCallbackPtr(&previous);
    acedSSSetKwordCallbackPtr(SelectionKeywordCallback);

    std::wstring prompt = FillPlaceholderText(GetAppMessageText(IDS_SELECT_PROMPT), 1, GetAppMessageText(IDS_KEYWORD_SETTINGS));
    prompt = FillPlaceholderText(std::move(prompt), 2, GetAppMessageText(IDS_KEYWORD_ABOUT));
    const std::wstring keywords = GetAppMessageText(IDS_SELECT_KEYWORDS);

    int result = RESULT_FAIL;
    // Without a prompt or a keyword list the prompt is not attempted.
    if (!prompt.empty() && !keywords.empty()) {
        const wchar_t* prompts[2] = {prompt.c_str(), L""};
        if (acedSSGet(L"_:$:K", prompts, keywords.c_str(), nullptr, m_SelectionSet) == RTNORM) {
            int32_t count = 0;
            if (acedSSLength(m_SelectionSet, &count) == RTNORM && count >= 1)
                result = RESULT_OK;
        }
    }
    acedSSSetKwordCallbackPtr(previous);
    return result;
}

resbuf* SelectionKeywordCallback(const wchar_t* keyword)
{
    const std::wstring chosen = keyword ? keyword : L"";
    if (EqualsNoCase(chosen, g_KeywordSettings)) {
        // Whatever the dialog ends with, the prompt goes on.
        if (SettingsDialogRunner runDialog = GetSettingsDialogRunner())
            runDialog(adsw_acadMainWnd());
    }
    if (EqualsNoCase(chosen, g_KeywordAbout))
        ShowAboutBox(adsw_acadMainWnd());
    return nullptr;
}
