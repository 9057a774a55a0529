/*
 * Checks how chains of points and sampled curves become lines and arcs. BuildElementsFromPoints
 * works through bare points, PlanSamplesByArcs and AppendArcPieces do in two steps what
 * FollowSamplesByArcs does in one, and ApproximateByArcs replaces a drawing curve by a chain.
 * Results are appended to a list that the caller owns. A cancel through g_AbortFlag throws
 * ABORT_CODE and must leave in the list only what it held before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "first_pass_fixture.h"
#include "engine/loop/LineArcApprox.h"
#include "frame/ResultCodes.h"

namespace {

// One element of a chain: a line, or an arc by its start, middle and end.
struct Piece {
    ElementKind kind;
    // The first and last points are the element's ends; the one between them is given only for an
    // arc.
    std::vector<AcGePoint2d> points;
};

// The points handed in, the result code and the elements expected, in list order.
struct ChainCase {
    const char* name;
    std::list<AcGePoint2d> points;
    int result;
    std::vector<Piece> expected;
};

class ChainTest : public FirstPassTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, BuildsTheExpectedLinesAndArcs)
{
    std::list<AcGePoint2d> points = GetParam().points;
    EXPECT_EQ(BuildElementsFromPoints(points, m_List), GetParam().result);
    const std::vector<Piece>& expected = GetParam().expected;
    ASSERT_EQ(m_List.size(), expected.size());
    size_t i = 0;
    for (const CKlvElement* element : m_List) {
        const Piece& piece = expected[i++];
        ASSERT_EQ(element->GetKind(), piece.kind) << "piece " << i - 1;
        EXPECT_FALSE(element->HasSource());
        ExpectNear(element->GetStartPoint(), piece.points.front());
        ExpectNear(element->GetEndPoint(), piece.points.back());
        if (piece.kind == ELEMENT_ARC) {
            const AcGeCircArc2d* arc = element->AsArc();
            EXPECT_TRUE(arc->isOn(piece.points[1]));
            // Arcs are stored counterclockwise whichever way the chain runs, so an arc may start
            // at the chain's last point.
            EXPECT_FALSE(arc->isClockWise());
        }
    }
}

// Fewer than two points fail. For three points with equal chords, the middle's distance from the
// line joining the outer two decides: within m_SubFuzz gives one line, below 0.4 of that line's
// length an arc, otherwise two lines, the second first. With outer points 2 apart, 0.5 gives an
// arc and 0.8 two lines. Unequal chords give a line to the second point, and the chain goes on
// from there. Through (1, 0.5) the path bends clockwise, so the arc is built from (2, 0) back to
// (0, 0). Coinciding points and NaN give no element but still RESULT_OK.
const ChainCase kChainCases[] = {
    {"NoPoints", {}, RESULT_FAIL, {}},
    {"OnePoint", {{1, 1}}, RESULT_FAIL, {}},
    {"TwoPointsAreALine", {{0, 0}, {3, 4}}, RESULT_OK, {{ELEMENT_LINE, {{0, 0}, {3, 4}}}}},
    {"ThreePointsInARowAreOneLine",
     {{0, 0}, {1, 0}, {2, 0}},
     RESULT_OK,
     {{ELEMENT_LINE, {{0, 0}, {2, 0}}}}},
    {"MiddleWithinTheSubFuzzOfTheChordIsSkipped",
     {{0, 0}, {1, 0.001}, {2, 0}},
     RESULT_OK,
     {{ELEMENT_LINE, {{0, 0}, {2, 0}}}}},
    {"LeftTurnIsAnArcBuiltFromTheLastPoint",
     {{0, 0}, {1, 0.5}, {2, 0}},
     RESULT_OK,
     {{ELEMENT_ARC, {{2, 0}, {1, 0.5}, {0, 0}}}}},
    {"RightTurnIsAnArcInTheGivenOrder",
     {{0, 0}, {1, -0.5}, {2, 0}},
     RESULT_OK,
     {{ELEMENT_ARC, {{0, 0}, {1, -0.5}, {2, 0}}}}},
    {"SteepMiddleIsTwoLinesTheSecondFirst",
     {{0, 0}, {1, 0.9}, {2, 0}},
     RESULT_OK,
     {{ELEMENT_LINE, {{1, 0.9}, {2, 0}}}, {ELEMENT_LINE, {{0, 0}, {1, 0.9}}}}},
    {"MiddleAtExactlyFourTenthsOfTheChordIsTwoLines",
     {{0, 0}, {1, 0.8}, {2, 0}},
     RESULT_OK,
     {{ELEMENT_LINE, {{1, 0.8}, {2, 0}}}, {ELEMENT_LINE, {{0, 0}, {1, 0.8}}}}},
    {"ChordsOfUnequalLengthGoOnFromTheSecondPoint",
     {{0, 0}, {1, 0}, {2, 3}},
     RESULT_OK,
     {{ELEMENT_LINE, {{0, 0}, {1, 0}}}, {ELEMENT_LINE, {{1, 0}, {2, 3}}}}},
    {"FourPointsAreATripleAndALine",
     {{0, 0}, {1, 0.5}, {2, 0}, {3, 0}},
     RESULT_OK,
     {{ELEMENT_ARC, {{2, 0}, {1, 0.5}, {0, 0}}}, {ELEMENT_LINE, {{2, 0}, {3, 0}}}}},
    {"CoincidingPointsMakeNoLine", {{1, 1}, {1, 1}}, RESULT_OK, {}},
    {"RepeatedPointInAChainIsPassedOver",
     {{0, 0}, {1, 0}, {1, 0}, {2, 0}},
     RESULT_OK,
     {{ELEMENT_LINE, {{0, 0}, {1, 0}}}, {ELEMENT_LINE, {{1, 0}, {2, 0}}}}},
    {"PointsThatAreNoNumbersMakeNoElement",
     {{0, 0}, {kNaN, 0}},
     RESULT_OK,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Points, ChainTest, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPassTest, ChainIsAppendedBehindWhatTheListHolds)
{
    // An element already in the list must keep its place in front of the new ones.
    CKlvElement* first = Builder().Line(5, 5, 6, 6);
    std::list<AcGePoint2d> points{{0, 0}, {1, 0}};
    EXPECT_EQ(BuildElementsFromPoints(points, m_List), RESULT_OK);
    ASSERT_EQ(m_List.size(), 2u);
    EXPECT_EQ(m_List.front(), first);
}

TEST_F(FirstPassTest, CancelledChainTakesBackOnlyItsOwnElements)
{
    // Stands for the caller's earlier content, which a cancelled call must not take away with its
    // own pieces.
    CKlvElement* first = Builder().Line(5, 5, 6, 6);
    std::list<AcGePoint2d> points{{0, 0}, {1, 0}, {2, 3}, {3, 3}, {4, 3}};
    g_AbortFlag = true;
    EXPECT_EQ(ThrownCode([&] { BuildElementsFromPoints(points, m_List); }), ABORT_CODE);
    EXPECT_EQ(Contents(), std::vector<CKlvElement*>{first});
}

// A chain of samples followed in one call or in its two halves: a cancel in
// either leaves the list as it was before the call.
TEST_F(FirstPassTest, CancelledSampleChainTakesBackOnlyItsOwnElements)
{
    const std::vector<AcGePoint2d> samples{{0, 0}, {1, 0}, {2, 3}, {3, 3}, {4, 3}, {5, 1}, {6, 0}};
    std::vector<CArcPiece> planned;
    // Planned before any cancel, since the appending case needs a finished plan to start from.
    ASSERT_EQ(PlanSamplesByArcs(samples, 0.01, planned), RESULT_OK);
    // With several pieces, an append that was cut short could leave part of the chain behind,
    // which is what the cases look for.
    ASSERT_GT(planned.size(), 1u);
    const struct {
        const char* name;
        std::function<void(ElementList&)> follow;
    } cases[] = {
        {"in one call", [&](ElementList& out) { FollowSamplesByArcs(samples, 0.01, out); }},
        {"planning",
         [&](ElementList&) {
             // Planning fills only its own vector and does not touch the list, so this case mainly
             // checks that the cancel is thrown.
             std::vector<CArcPiece> pieces;
             PlanSamplesByArcs(samples, 0.01, pieces);
         }},
        {"appending", [&](ElementList& out) { AppendArcPieces(planned, out); }},
    };
    CKlvElement* first = Builder().Line(5, 5, 6, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_AbortFlag = true;
        EXPECT_EQ(ThrownCode([&] { c.follow(m_List); }), ABORT_CODE);
        // Reset in each round because Contents and the uncancelled calls after the loop must not
        // run with a cancel pending.
        g_AbortFlag = false;
        EXPECT_EQ(Contents(), std::vector<CKlvElement*>{first});
    }
    // Uncancelled, the halves give the elements of the one call.
    ElementList whole;
    FollowSamplesByArcs(samples, 0.01, whole);
    AppendArcPieces(planned, m_List);
    ASSERT_EQ(m_List.size(), whole.size() + 1);
    // Skips the element that was in the list beforehand, so both chains are compared piece by
    // piece.
    auto it = std::next(m_List.begin());
    for (const CKlvElement* element : whole) {
        EXPECT_EQ((*it)->GetKind(), element->GetKind());
        // Compared exactly, without a tolerance: both ways must do the same arithmetic.
        EXPECT_EQ((*it)->GetStartPoint().x, element->GetStartPoint().x);
        EXPECT_EQ((*it)->GetEndPoint().y, element->GetEndPoint().y);
        ++it;
    }
    ClearElementList(whole);
}

// Curves of the drawing replaced by chains that follow them.
struct CurveCase {
    const char* name;
    // A plain function pointer. A lambda converts to it only if its return type is exactly
    // AcRxObject*, which is why the cases cast their results.
    AcRxObject* (*make)();
};

class ApproximationTest : public FirstPassTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(ApproximationTest, ChainFollowsTheCurveFromEndToEnd)
{
    const CKlvElement* curve = Builder().Entity(GetParam().make());
    // The chain is built from the curve's samples; an element without any would append nothing,
    // and the test would fail further on for the wrong reason.
    ASSERT_FALSE(curve->m_ParamEntries.empty());
    ElementList chain;
    ApproximateByArcs(*curve, chain);
    ASSERT_FALSE(chain.empty());
    double length = 0.0;
    for (const CKlvElement* piece : chain) {
        EXPECT_TRUE(piece->IsLine() || piece->IsArc());
        length += piece->m_Length;
        // Every piece's ends and middle lie near the curve.
        for (double t : {0.0, 0.5, 1.0}) {
            AcGeInterval interval(1e-12);
            piece->GetCurve()->getInterval(interval);
            // The fractions 0, 0.5 and 1 of the parameter range give the start, the middle and the
            // end of the piece.
            const AcGePoint2d p = piece->GetCurve()->evalPoint(interval.lowerBound() + t * interval.length());
            EXPECT_LT(curve->GetCurve()->distanceTo(p), g_RunParameters.m_MainFuzz) << p.x << ", " << p.y;
        }
    }
    // Nearness alone would not notice a missing or doubled stretch, so the summed length must also
    // match the curve's within one percent.
    EXPECT_NEAR(length, curve->m_Length, 0.01 * curve->m_Length);
    // The chain's outer ends are the curve's ends, in one direction or the other.
    std::vector<AcGePoint2d> ends;
    // Gathers the ends of all pieces, because a reversed arc may have the curve's start as its end
    // point.
    for (const CKlvElement* piece : chain) {
        ends.push_back(piece->GetStartPoint());
        ends.push_back(piece->GetEndPoint());
    }
    auto touches = [&](const AcGePoint2d& p) {
        return std::any_of(ends.begin(), ends.end(), [&](const AcGePoint2d& e) { return e.distanceTo(p) < 1e-9; });
    };
    EXPECT_TRUE(touches(curve->GetStartPoint()));
    EXPECT_TRUE(touches(curve->GetEndPoint()));
    ClearElementList(chain);
}

// An open spline, part of an ellipse, and a spline that returns to its first point, where both
// outer ends of the chain fall together.
const CurveCase kCurveCases[] = {
    {"Spline", [] { return static_cast<AcRxObject*>(SplineThrough({{0, 0}, {3, 2}, {6, -1}, {9, 0}})); }},
    {"EllipticalArc",
     [] {
         return static_cast<AcRxObject*>(
             new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 0.4, 0.3, 4.0));
     }},
    {"ClosedSpline",
     [] { return static_cast<AcRxObject*>(SplineThrough({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}})); }},
};

INSTANTIATE_TEST_SUITE_P(Curves, ApproximationTest, ::testing::ValuesIn(kCurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPassTest, ElementWithoutSamplesAppendsNothing)
{
    ListBuilder f = Builder();
    ElementList chain;
    for (const CKlvElement* element : {f.Line(0, 0, 1, 0), f.Circle(0, 0, 1), f.Point(1, 1),
                                       f.Append(CKlvElement::FromPoints({}))}) {
        // The four calls share one list, so a single piece from any of these elements would show
        // in the check below.
        ApproximateByArcs(*element, chain);
    }
    EXPECT_TRUE(chain.empty());
}

}  // namespace
