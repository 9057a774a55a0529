// Host and test side of selection: the pickfirst selection a command starts
// with, and the count of sets not freed. The plug-in never calls these.
#pragma once
#include "db/dbid.h"
#include "ed/adscodes.h"

#include <string>
#include <vector>

namespace cadhost {

// Sets the pickfirst selection from an answer a user could type at a
// selection prompt ("ALL", "W 0,0 10,10", "C ...", "L", handles); returns the
// number of entities selected (0 clears it).
int SelectPickfirst(const std::wstring& answer);
void SetPickfirst(const std::vector<AcDbObjectId>& ids);
void ClearPickfirst();
std::vector<AcDbObjectId> Pickfirst();

// Sets made by acedSSGet/acedSSAdd/acedSSGetFirst and not yet freed.
int OpenSelectionSetCount();
// Frees every set (between tests or commands).
void FreeAllSelectionSets();
// The ids of a set, in selection order.
std::vector<AcDbObjectId> SelectionSetIds(const ads_name ss);

}  // namespace cadhost
