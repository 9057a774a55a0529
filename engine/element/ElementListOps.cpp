/*
 * Filters, moves and empties lists that own their elements through raw pointers. An element
 * leaving a list is therefore either deleted or relinked into another, and cancellation is checked
 * on every step of the longer loops.
 */
#include "engine/element/ElementListOps.h"

#include <iterator>

#include "engine/element/KlvElement.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

int RemoveInvalidElements(ElementList& elements)
{
    if (elements.empty())
        return RESULT_FAIL;
    for (auto it = elements.begin(); it != elements.end();) {
        CKlvElement* element = *it;
        if (!element || !element->IsValid()) {
            delete element;
            it = elements.erase(it);
        } else {
            ++it;
        }
        PollAbort();
    }
    return RESULT_OK;
}

int MoveElementsOfKind(ElementList& from, const int16_t& kind, ElementList& to)
{
    if (from.empty())
        return RESULT_FAIL;
    // Counted, not walked to the end: moving within one list would otherwise
    // meet the moved elements again.
    size_t left = from.size();
    for (auto it = from.begin(); left > 0; --left) {
        // Taken before the splice, after which the node's successor would be the end of the target
        // list.
        auto next = std::next(it);
        if (*it && (*it)->m_Kind == kind)
            to.splice(to.end(), from, it);
        it = next;
        if (g_AbortFlag) {
            // On a cancel the whole target list is deleted, including what it held before;
            // elements not yet moved stay in the source.
            ClearElementList(to);
            throw ABORT_CODE;
        }
    }
    return RESULT_OK;
}

int ClearElementList(ElementList& elements)
{
    for (CKlvElement* element : elements)
        delete element;
    elements.clear();
    return RESULT_OK;
}
