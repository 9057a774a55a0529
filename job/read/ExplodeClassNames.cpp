#include "job/read/ExplodeClassNames.h"

#include "frame/UnicodeText.h"

std::deque<std::wstring> g_ExplodeClassNames;

void AppendExplodeClassNames()
{
    static const wchar_t* const names[] = {L"AeccDbLotLine", L"AeccDbFeatureLine", L"AeccDbAlignment",
                                           L"AeccDbSurfaceTin", L"AcmPartList", L"AmgStdPart",
                                           L"AcDbZombieEntity"};
    for (const wchar_t* name : names)
        g_ExplodeClassNames.push_back(name);
}

bool IsExplodeClassName(const std::wstring& name)
{
    for (const std::wstring& listed : g_ExplodeClassNames)
        if (EqualsNoCase(listed, name))
            return true;
    return false;
}
