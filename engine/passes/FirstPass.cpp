/*
 * Runs element stages one after another on the same list, each working on what the one before
 * left. A stage's return value is not read; a thrown integer ends the sequence early.
 */
#include "engine/passes/FirstPass.h"

#include "engine/element/ElementListOps.h"
#include "engine/passes/FirstPassCollapse.h"
#include "engine/passes/FirstPassDuplicatePoints.h"
#include "engine/passes/LeftmostSplit.h"
#include "engine/loop/LineArcApprox.h"
#include "engine/passes/SnapAndSplit.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

int RunElementStageSequence(ElementList& list, const std::vector<ElementStage>& stages)
{
    try {
        for (ElementStage stage : stages)
            stage(list);
    } catch (const int& code) {
        // For a code other than ABORT_CODE this returns, and the caller still gets RESULT_OK.
        RethrowAbort(code);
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
