/*
 * Drives the first reduction pass by running a fixed table of stage functions over one shared
 * element list, each stage working on what the one before it left.
 */
#include "engine/FirstPass.h"

#include "engine/ElementListOps.h"
#include "engine/FirstPassCollapse.h"
#include "engine/FirstPassDuplicatePoints.h"
#include "engine/LeftmostSplit.h"
#include "engine/LineArcApprox.h"
#include "engine/SnapAndSplit.h"
#include "frame/ResultCodes.h"

int RunElementStageSequence(ElementList& list, const std::vector<ElementStage>& stages)
{
    try {
        for (ElementStage stage : stages)
            stage(list);
    } catch (const int& code) {
        // A cancel must reach the caller: a stage such as the collapse has already destroyed the
        // list's elements by then.
        if (code == ABORT_CODE)
            throw;
    }
    return RESULT_OK;
}

namespace {

int CollapseStage(ElementList& list)
{
    return CollapseSmallElements(list);
}

}  // namespace

int RunElementStages1(ElementList& list)
{
    static const std::vector<ElementStage> stages = {
        RemoveInvalidElements, CollapseStage,          RemoveDuplicatePointElements, StraightenFlatArcs,
        SnapAndSplitElements,  SplitAtLeftmostPoints, CollapseStage,
    };
    return RunElementStageSequence(list, stages);
}
