#include <gtest/gtest.h>

#include <vector>

#include "first_pass_fixture.h"
#include "engine/passes/FirstPass.h"
#include "engine/passes/FirstPassCollapse.h"
#include "frame/ResultCodes.h"

namespace {

TEST_F(FirstPassTest, EmptyListPassesUnchanged)
{
    RunElementStages1(m_List);
    EXPECT_TRUE(m_List.empty());
}

TEST_F(FirstPassTest, PassCleansAndCutsTheWorkItem)
{
    ListBuilder f = Builder();
    f.Line(0, 0, 4, 0);
    f.Line(4, 0, 4, 4);
    f.Line(kNaN, 0, 4, 4);
    f.Arc(0, 2, 2, kPi / 2, 3 * kPi / 2);   // from (0, 4) round the left to (0, 0)
    f.Line(4, 4, 4.000005, 4);              // a dot at a corner
    f.Point(4, 0.00001);                    // on an end
    CKlvElement* circle = f.Circle(10, 10, 1);
    f.Arc(20, -1000, 1000, 1.5707, 1.5709); // flat within m_SubFuzz
    f.Circle(30, 30, 0.005);                // collapses into four points

    RunElementStages1(m_List);

    const std::vector<CKlvElement*> after = Contents();
    int points = 0, lines = 0, arcs = 0;
    for (const CKlvElement* element : after) {
        EXPECT_TRUE(element->IsValid());
        points += element->IsPoint() ? 1 : 0;
        lines += element->IsLine() ? 1 : 0;
        arcs += element->IsArc() ? 1 : 0;
    }
    // The two lines, the circle, the straightened arc, the two halves of the
    // left arc and, made anew by the second collapse, the points of the small
    // circle; the corner dot and the point on an end are gone.
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(arcs, 2);
    EXPECT_EQ(points, 4);
    EXPECT_EQ(after.size(), 10u);
    // The crossing stage orders the list by box area and replaces the two
    // lines that meet at (4, 0) by their copies after the untouched elements.
    EXPECT_EQ(after[1], circle);
    ExpectNear(after[2]->GetStartPoint(), AcGePoint2d(4, 0));
    ExpectNear(after[2]->GetEndPoint(), AcGePoint2d(4, 4));
    ExpectNear(after[3]->GetStartPoint(), AcGePoint2d(0, 0));
    ExpectNear(after[3]->GetEndPoint(), AcGePoint2d(4, 0));
    bool cutAtLeft = false;
    for (const CKlvElement* element : after)
        cutAtLeft |= element->IsArc() && element->GetEndPoint().distanceTo(AcGePoint2d(-2, 2)) < 1e-9;
    EXPECT_TRUE(cutAtLeft);
}

TEST_F(FirstPassTest, CancelledPassThrowsTheCancel)
{
    ListBuilder f = Builder();
    f.Line(0, 0, 4, 0);
    f.Point(4, 0);
    g_AbortFlag = true;
    EXPECT_EQ(ThrownCode([this] { RunElementStages1(m_List); }), ABORT_CODE);
}

// Stages that record that they ran, and one that fails with a code.
std::vector<int> g_Ran;
int g_ThrownCode = 0;
int FirstStage(ElementList&)
{
    g_Ran.push_back(1);
    return RESULT_OK;
}
int ThrowingStage(ElementList&)
{
    g_Ran.push_back(2);
    throw g_ThrownCode;
}
int LastStage(ElementList& list)
{
    g_Ran.push_back(3);
    return CollapseSmallElements(list);
}

struct CodeCase {
    int code;
    bool passedOn;
};

class StageFailureTest : public FirstPassTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(StageFailureTest, OnlyACancelGoesOnAndAnyOtherCodeEndsTheSequence)
{
    Builder().Point(1, 1);
    CKlvElement* point = m_List.front();
    g_Ran.clear();
    g_ThrownCode = GetParam().code;
    const std::vector<ElementStage> stages{FirstStage, ThrowingStage, LastStage};
    if (GetParam().passedOn) {
        EXPECT_EQ(ThrownCode([&] { RunElementStageSequence(m_List, stages); }), ABORT_CODE);
    } else {
        EXPECT_NO_THROW(RunElementStageSequence(m_List, stages));
    }
    EXPECT_EQ(g_Ran, (std::vector<int>{1, 2}));
    // The list as the failed stage left it: the last stage never ran.
    EXPECT_EQ(Contents(), std::vector<CKlvElement*>{point});
}

INSTANTIATE_TEST_SUITE_P(Codes, StageFailureTest,
                         ::testing::Values(CodeCase{ABORT_CODE, true}, CodeCase{RESULT_FAIL, false},
                                           CodeCase{-111, false}, CodeCase{0, false}));

}  // namespace
