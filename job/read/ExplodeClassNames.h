// Classes of other applications whose entities are exploded like compound
// entities. The list lives as long as the module; every job adds the names.
#pragma once
#include <deque>
#include <string>

extern std::deque<std::wstring> g_ExplodeClassNames;

void AppendExplodeClassNames();
// True when the class name is listed, in any case.
bool IsExplodeClassName(const std::wstring& name);
