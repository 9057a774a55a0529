/*
 * Checks StraightenFlatArcs, which walks an element list and puts a line in place of an arc whose
 * middle is no further than m_SubFuzz from its chord. The parametrised test derives m_SubFuzz from
 * the measured height of its own arc, so it works right at the limit. The other two tests cover
 * elements that must stay and a cancel through g_AbortFlag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "first_pass_fixture.h"
#include "engine/loop/LineArcApprox.h"
#include "frame/ResultCodes.h"

namespace {

// The distance of the arc's middle from its chord, as the geometry library
// measures it.
double Sagitta(const CKlvElement& arc)
{
    const AcGeCurve2d* curve = arc.GetCurve();
    AcGeInterval interval(1e-12);
    curve->getInterval(interval);
    const AcGePoint2d a = curve->evalPoint(interval.lowerBound());
    const AcGePoint2d b = curve->evalPoint(interval.upperBound());
    const AcGePoint2d m = curve->evalPoint((interval.lowerBound() + interval.upperBound()) * 0.5);
    return AcGeLineSeg2d(a, b).closestPointTo(m).distanceTo(m);
}

struct FlatArcCase {
    const char* name;
    // The run's m_SubFuzz as a multiple of the arc's sagitta.
    double subFuzzBySagitta;
    bool straightened;
};

class FlatArcTest : public FirstPassTest, public ::testing::WithParamInterface<FlatArcCase> {};

TEST_P(FlatArcTest, ArcWithinTheSubFuzzOfItsChordBecomesALineInItsPlace)
{
    ListBuilder f = Builder();
    CKlvElement* before = f.Line(-5, 0, 0, 0);
    CKlvElement* arc = f.Arc(2, -10, 10, 1.4, 1.7);
    CKlvElement* after = f.Line(0, 0, 0, 5);
    // The ends are copied now, since the arc may no longer exist once a line has taken its place.
    const AcGePoint2d start = arc->GetStartPoint();
    const AcGePoint2d end = arc->GetEndPoint();
    // Set after the arc is made, because the tolerance is a multiple of that arc's height.
    g_RunParameters.m_SubFuzz = Sagitta(*arc) * GetParam().subFuzzBySagitta;

    StraightenFlatArcs(m_List);
    const std::vector<CKlvElement*> contents = Contents();
    ASSERT_EQ(contents.size(), 3u);
    EXPECT_EQ(contents[0], before);
    EXPECT_EQ(contents[2], after);
    if (!GetParam().straightened) {
        EXPECT_EQ(contents[1], arc);
        return;
    }
    ASSERT_TRUE(contents[1]->IsLine());
    // The new line stands on its own and has no source, unlike an element taken from an entity.
    EXPECT_FALSE(contents[1]->HasSource());
    ExpectNear(contents[1]->GetStartPoint(), start);
    ExpectNear(contents[1]->GetEndPoint(), end);
}

// The limit itself counts as flat: a factor of 1.0 straightens, and 0.999, just below the arc's
// height, does not.
const FlatArcCase kFlatArcCases[] = {
    {"AtTheSubFuzz", 1.0, true},
    {"WellWithinIt", 2.0, true},
    {"SlightlyBeyondIt", 0.999, false},
};

INSTANTIATE_TEST_SUITE_P(Flatness, FlatArcTest, ::testing::ValuesIn(kFlatArcCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPassTest, StraighteningLeavesOtherKindsAndRoundArcsAlone)
{
    ListBuilder f = Builder();
    f.Circle(0, 0, 1e-4);
    f.Arc(0, 0, 1, 0, 2);
    // Bulges by only 0.0001 but is not an arc, so it stays, as do the tiny circle and the element
    // without points.
    f.Entity(SplineThrough({{0, 0}, {1, 0.0001}, {2, 0}}));
    f.Point(1, 1);
    f.Append(CKlvElement::FromPoints({}));
    const std::vector<CKlvElement*> before = Contents();
    StraightenFlatArcs(m_List);
    EXPECT_EQ(Contents(), before);
}

TEST_F(FirstPassTest, CancelledStraighteningStopsAfterAnElement)
{
    ListBuilder f = Builder();
    f.Line(0, 0, 1, 0);
    g_AbortFlag = true;
    // The flag is noticed even though the list holds no arc, and the line stays in the list.
    EXPECT_EQ(ThrownCode([this] { StraightenFlatArcs(m_List); }), ABORT_CODE);
    EXPECT_EQ(m_List.size(), 1u);
}

}  // namespace
