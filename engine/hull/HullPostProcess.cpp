/*
 * Runs the steps in order: group the hulls, collect the cuts, link near hulls and thin the links.
 * New links stay in a local list until both link steps succeed, so a failure can destroy them
 * without touching newSegments.
 */
#include "engine/hull/HullPostProcess.h"

#include "engine/element/ElementListOps.h"
#include "engine/hull/HullPostProcessSteps.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

int PostProcessHulls(std::list<CKlvConvexHull*>& hulls, ElementList& elements, const CFuzzEstimate* /*fuzz*/,
                     ElementList& newSegments, HullSplitMap& splits)
{
    if (hulls.empty())
        return RESULT_FAIL;
    CHullGroups groups;
    BuildHullGroups(hulls, groups);
    CollectHullCuts(groups, elements, splits);

    ElementList links;
    try {
        LinkNearbyHulls(groups, links);
        RemoveDuplicateLinks(links);
    } catch (const int& code) {
        groups.Clear();
        ClearElementList(links);
        RethrowAbort(code);
        return RESULT_OK;
    }
    newSegments.splice(newSegments.end(), links);
    return RESULT_OK;
}
