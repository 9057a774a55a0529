/*
 * Finds where the outlines of area groups cross the elements and collects the curve parameters per
 * element. CollectHullCuts sets points and circles aside, CutByGroups builds segment trees over
 * the rest, and CutByHull asks those trees which elements a hull's envelope meets before doing the
 * exact intersection. The keys of the split map are list iterators, which stay valid because
 * elements are only spliced between lists.
 */
#include "engine/element/ElementGroup.h"
#include "engine/element/ElementListOps.h"
#include "engine/hull/HullOperations.h"
#include "engine/hull/HullPostProcessSteps.h"
#include "engine/passes/SizeClassTrees.h"
#include "frame/Cancellation.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

// The first parameters for an element are copied into a new entry; later ones are spliced onto the
// end of the list there, unsorted and with repeats kept, which leaves params empty.
void AddSplitParams(const ElementList::iterator& element, std::list<double>& params, HullSplitMap& splits)
{
    const auto found = splits.find(element);
    if (found == splits.end()) {
        splits.emplace(element, boost::any(params));
        return;
    }
    std::list<double>* known = boost::any_cast<std::list<double>>(&found->second);
    // An entry that holds another type than the parameter list is left as it is, and the new
    // parameters are dropped after the message.
    if (!known) {
        ShowErrorBox(L"Critical Error 23");
        return;
    }
    known->splice(known->end(), params);
}

void CutByHull(CKlvConvexHull& hull, const Box2d& envelope, const MainTreeList& trees, const TraitsDeque& traits,
               HullSplitMap& splits)
{
    for (size_t c = 0; c < trees.size(); ++c) {
        // An element of many segments is crossed once.
        ElementGroup met;
        trees.Collect(c, c + 1, envelope, traits, met);
        for (const ElementList::iterator& element : met) {
            std::list<double> params;
            // This also puts the crossings into the hull's ring. They lie on existing edges, so
            // the envelope taken beforehand still covers the outline.
            IntersectHullWithCurve(hull, **element, params);
            if (!params.empty())
                AddSplitParams(element, params, splits);
            PollAbort();
        }
    }
}

void CutByGroups(const CHullGroups& groups, ElementList& elements, HullSplitMap& splits)
{
    MainTreeList trees;
    // Only the elements that a hull's envelope meets are asked for segments.
    trees.m_Chords.KeepElementsOnly();
    TraitsDeque traits;
    // Without trees no element can be looked up, so the split map is left as it was.
    if (BuildSizeClassTrees(elements, trees, traits) != RESULT_OK)
        return;
    for (const HullGroupTree& group : groups.m_Groups) {
        for (const HullGroupEntry& entry : group) {
            CKlvConvexHull& hull = groups.HullOf(entry);
            // A line group has no outline to cross.
            if (hull.GetKind() == HULL_AREA_GROUP)
                CutByHull(hull, entry.first, trees, traits, splits);
            PollAbort();
        }
    }
}

}  // namespace

void CollectHullCuts(const CHullGroups& groups, ElementList& elements, HullSplitMap& splits)
{
    ElementList aside;
    ElementList circles;
    try {
        MoveElementsOfKind(elements, ELEMENT_POINT, aside);
        MoveElementsOfKind(elements, ELEMENT_CIRCLE, circles);
        aside.splice(aside.end(), circles);
        if (!elements.empty())
            CutByGroups(groups, elements, splits);
    } catch (...) {
        elements.splice(elements.end(), aside);
        throw;
    }
    // The elements set aside return behind the others, so the list may come back in another order.
    elements.splice(elements.end(), aside);
}
