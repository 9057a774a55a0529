#include "engine/passes/SecondPass.h"

#include <iterator>

#include "engine/element/ElementListOps.h"
#include "engine/element/ElementQueries.h"
#include "engine/hull/HullRegistry.h"
#include "engine/element/KlvElement.h"
#include "engine/passes/RedundantElements.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

// A list of the call's own; what it still holds when the call ends goes with it.
struct OwnedElements {
    ~OwnedElements() { ClearElementList(list); }
    ElementList list;
};

// A short element of the list wins over a new one that repeats it: it comes
// first in the list whose redundancy is removed.
void MergeNewElements(ElementList& list, ElementList& newElements)
{
    if (newElements.empty() || RemoveInvalidElements(newElements) != RESULT_OK || newElements.empty())
        return;
    const double limit = 2.0 * g_RunParameters.m_MainFuzz;
    OwnedElements shortOnes;
    for (ElementList::iterator it = list.begin(); it != list.end();) {
        const ElementList::iterator next = std::next(it);
        if ((*it)->GetCurve() != nullptr && !(*it)->IsPoint() && (*it)->GetLength() <= limit)
            shortOnes.list.splice(shortOnes.list.end(), list, it);
        it = next;
        PollAbort();
    }
    shortOnes.list.splice(shortOnes.list.end(), newElements);
    RemoveRedundantElements(shortOnes.list, g_RunParameters.m_ElementalFuzz);
    list.splice(list.end(), shortOnes.list);
}

}  // namespace

int RunElementStages2(ElementList& list, CFuzzEstimate* fuzz)
{
    if (list.empty())
        return RESULT_FAIL;

    {
        OwnedElements aside;
        MoveElementsOfKind(list, ELEMENT_POINT, aside.list);
        RemoveRedundantElements(list, g_RunParameters.m_SubFuzz);
        list.splice(list.end(), aside.list);
    }

    ClearThreadHulls();
    OwnedElements newElements;
    if (CloseGapsWithHulls(list, fuzz, newElements.list) == RESULT_OK)
        MergeNewElements(list, newElements.list);

    {
        OwnedElements points;
        MoveElementsOfKind(list, ELEMENT_POINT, points.list);
    }
    RemoveShortElements(list);
    return RESULT_OK;
}
