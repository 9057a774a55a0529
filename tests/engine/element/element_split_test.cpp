/*
 * Tests the cutting of elements at curve parameters, from whole elements down to bare 2D curves
 * and database entities, and the sorting and thinning of the parameter lists that guide the cuts.
 * Most tests get an element from the fixture, pass a parameter list by reference and collect the
 * results in Pieces, which frees them at the end of the test. Tables of cases drive the line,
 * curve and thinning tests. The calls change the lists they are given, so expected positions are
 * kept apart, in case fields or in arrays such as bounds and cuts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "entity_elements.h"
#include "engine/element/ElementQueries.h"
#include "engine/element/ElementSplit.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"

namespace {

// The pieces a split appends; the test owns them.
struct Pieces {
    // A failed ASSERT returns from the test at once, and the destructor still frees the pieces
    // collected so far.
    ~Pieces()
    {
        for (CKlvElement* element : list)
            delete element;
    }
    size_t size() const { return list.size(); }
    // There is no range check: i must be below size(), so the tests assert the count before they
    // read a piece.
    CKlvElement* at(size_t i) const { return *std::next(list.begin(), static_cast<long>(i)); }
    ElementList list;
};

// Compares the distance between the points, not each coordinate. The limit is strict, so a tol of
// 0 would fail even for equal points.
void ExpectNear(const AcGePoint2d& actual, const AcGePoint2d& expected, double tol = 1e-9)
{
    EXPECT_LT(actual.distanceTo(expected), tol) << "(" << actual.x << ", " << actual.y << ") instead of ("
                                                << expected.x << ", " << expected.y << ")";
}

AcGeInterval IntervalOf(const CKlvElement& element)
{
    // The 1e-12 is the tolerance of the interval object itself; the bounds are filled in by
    // getInterval.
    AcGeInterval interval(1e-12);
    element.GetCurve()->getInterval(interval);
    return interval;
}

// Pieces run end to end: each starts where the one before ends.
void ExpectChained(const Pieces& pieces, const AcGePoint2d& start, const AcGePoint2d& end, double tol = 1e-9)
{
    // With no pieces, size() - 1 below would wrap around to a huge index. The ASSERT leaves this
    // helper only, so the calling test carries on after it.
    ASSERT_GT(pieces.size(), 0u);
    ExpectNear(pieces.at(0)->GetStartPoint(), start, tol);
    for (size_t i = 1; i < pieces.size(); ++i)
        ExpectNear(pieces.at(i)->GetStartPoint(), pieces.at(i - 1)->GetEndPoint(), tol);
    ExpectNear(pieces.at(pieces.size() - 1)->GetEndPoint(), end, tol);
}

class SplitTest : public ElementTest {
protected:
    // The parameter runs over [0, 1], so a parameter t lies at x = 10 * t: a cut at 0.3 is the
    // point (3, 0).
    CKlvElement* LineOfTen() { return Make(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(10, 0)})); }
    // The parameter is the angle in radians from the x axis: with r = 2, parameter 0 is (2, 0) and
    // kPi is (-2, 0).
    CKlvElement* Circle(double r)
    {
        return Make(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), r), ELEMENT_CIRCLE));
    }
};

// For n pieces breaks holds n + 1 entries, and an empty breaks means that no piece is expected.
// The parameters come from a function because the tolerance is known only once the line has been
// built.
struct LineCase {
    const char* name;
    // Parameters as multiples of the line's parameter tolerance where `nearEnd`.
    std::function<ParamList(double paramTol)> params;
    int result;
    std::vector<double> breaks;  // x of the pieces' ends, start to end
};

// GoogleTest finds this overload through the namespace of the case type and prints the name
// instead of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the case to the existing fixture. TestWithParam would bring in a second
// testing::Test base.
class LineSplitTest : public SplitTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineSplitTest, RebuildsTheLineBetweenTheSurvivingParameters)
{
    CKlvElement* line = LineOfTen();
    ParamList params = GetParam().params(line->m_ParamTol);
    Pieces pieces;
    EXPECT_EQ(SplitElementIntoPieces(*line, params, pieces.list), GetParam().result);
    const std::vector<double>& breaks = GetParam().breaks;
    // The empty case is handled apart because size() - 1 would wrap around. Otherwise breaks of
    // {0, 3, 10} stand for two pieces.
    ASSERT_EQ(pieces.size(), breaks.empty() ? 0 : breaks.size() - 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces.at(i)->GetKind(), ELEMENT_LINE);
        // Holds also when the only cut is at an end: the single piece that results is a new
        // element with its own id.
        EXPECT_NE(pieces.at(i)->GetId(), line->GetId());
        ExpectNear(pieces.at(i)->GetStartPoint(), AcGePoint2d(breaks[i], 0), 1e-6);
        ExpectNear(pieces.at(i)->GetEndPoint(), AcGePoint2d(breaks[i + 1], 0), 1e-6);
    }
    // A successful split uses up the list. What a failed one leaves in it is not checked for lines
    // here.
    if (GetParam().result == RESULT_OK) {
        EXPECT_TRUE(params.empty());
    }
}

// In close_pair the first two parameters are half a tolerance apart and count as one cut, so the
// pieces are 0 to 2, 2 to 6 and 6 to 10. A cut near an end still succeeds with one piece, while a
// list without any usable parameter fails. The last lambda turns the case name into part of the
// test name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Params, LineSplitTest, ::testing::Values(
    LineCase{"one_cut", [](double) { return ParamList{0.3}; }, RESULT_OK, {0, 3, 10}},
    LineCase{"unsorted_cuts", [](double) { return ParamList{0.7, 0.2}; }, RESULT_OK, {0, 2, 7, 10}},
    LineCase{"no_param", [](double) { return ParamList{}; }, RESULT_FAIL, {}},
    // Only a cut at an end: the line is replaced by a copy of itself.
    LineCase{"cut_near_end", [](double tol) { return ParamList{1 - 0.5 * tol}; }, RESULT_OK, {0, 10}},
    LineCase{"cut_near_start", [](double tol) { return ParamList{0.5 * tol}; }, RESULT_OK, {0, 10}},
    LineCase{"close_pair", [](double tol) { return ParamList{0.2, 0.2 + 0.5 * tol, 0.6}; }, RESULT_OK, {0, 2, 6, 10}},
    LineCase{"cut_and_near_end", [](double tol) { return ParamList{0.4, 1 - 0.5 * tol}; }, RESULT_OK, {0, 4, 10}},
    LineCase{"same_cut_twice", [](double) { return ParamList{0.5, 0.5}; }, RESULT_OK, {0, 5, 10}},
    // Beyond the ends or not a number: no point of the line.
    LineCase{"outside_only", [](double) { return ParamList{-0.2, 1.3}; }, RESULT_FAIL, {}},
    LineCase{"outside_and_cut", [](double) { return ParamList{-0.2, 0.5, 1.3}; }, RESULT_OK, {0, 5, 10}},
    LineCase{"nan_and_cut", [](double) { return ParamList{std::nan(""), 0.5}; }, RESULT_OK, {0, 5, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitTest, CircleCutInHalvesGivesTwoHalfArcs)
{
    CKlvElement* circle = Circle(2);
    // Parameter 0 is the seam where the circle starts and ends, so these two cuts give two pieces
    // and not three.
    ParamList params{0, kPi};
    Pieces pieces;
    ASSERT_EQ(SplitElementIntoPieces(*circle, params, pieces.list), RESULT_OK);
    ASSERT_EQ(pieces.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(pieces.at(i)->GetKind(), ELEMENT_ARC);
        EXPECT_NEAR(pieces.at(i)->GetLength(), 2 * kPi, 1e-6);
    }
    ExpectNear(pieces.at(0)->GetStartPoint(), AcGePoint2d(2, 0));
    // The end points alone fit either half of the circle. A quarter turn into the first piece must
    // be (0, 2), which proves it is the upper half.
    ExpectNear(pieces.at(0)->GetPointAtParam(IntervalOf(*pieces.at(0)).lowerBound() + kPi / 2), AcGePoint2d(0, 2));
    ExpectNear(pieces.at(1)->GetStartPoint(), AcGePoint2d(-2, 0));
    ExpectNear(pieces.at(1)->GetEndPoint(), AcGePoint2d(2, 0));
}

TEST_F(SplitTest, CirclePieceAcrossTheSeamPassesThroughTheSeam)
{
    CKlvElement* circle = FromEntity(new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 1));
    ASSERT_TRUE(circle->HasSource());
    // Given in descending order. Once sorted, the first piece runs from 0.5 * kPi to 1.5 * kPi and
    // the second goes on from there past 2 * kPi, round to 0.5 * kPi.
    ParamList params{1.5 * kPi, 0.5 * kPi};
    Pieces pieces;
    ASSERT_EQ(SplitElementIntoPieces(*circle, params, pieces.list), RESULT_OK);
    ASSERT_EQ(pieces.size(), 2u);
    const CKlvElement* seam = pieces.at(1);
    ExpectNear(seam->GetStartPoint(), AcGePoint2d(1, 0));
    ExpectNear(seam->GetEndPoint(), AcGePoint2d(1, 2));
    // The seam of this circle is (2, 1) and the point opposite is (0, 1). Having the first on the
    // piece and not the second tells the right half from the left.
    EXPECT_TRUE(seam->GetCurve()->isOn(AcGePoint2d(2, 1)));
    EXPECT_FALSE(seam->GetCurve()->isOn(AcGePoint2d(0, 1)));
    EXPECT_FALSE(seam->HasSource());
}

TEST_F(SplitTest, FlatCirclePieceBecomesALine)
{
    CKlvElement* circle = Circle(1);
    // The height of the chord over 0.01 rad is about 1.25e-5, below m_SubFuzz.
    ParamList params{0, 0.01};
    Pieces pieces;
    ASSERT_EQ(SplitElementIntoPieces(*circle, params, pieces.list), RESULT_OK);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces.at(0)->GetKind(), ELEMENT_LINE);
    EXPECT_EQ(pieces.at(1)->GetKind(), ELEMENT_ARC);
    // The chain begins and ends at the cut at 0 since the circle is closed. Putting the chord in
    // place of the short arc must open no gap at 0.01 rad, where the two pieces meet.
    ExpectChained(pieces, AcGePoint2d(1, 0), AcGePoint2d(1, 0));
}

TEST_F(SplitTest, CircleCutsThatNameOnePointAreOneCut)
{
    CKlvElement* circle = Circle(1);
    Pieces pieces;
    // One cut opens a circle but does not divide it, so it counts as a failure.
    ParamList single{kPi};
    EXPECT_EQ(SplitElementIntoPieces(*circle, single, pieces.list), RESULT_FAIL);
    // Closer than m_SubFuzz along the circle.
    ParamList close{1.0, 1.0 + 1e-4};
    EXPECT_EQ(SplitElementIntoPieces(*circle, close, pieces.list), RESULT_FAIL);
    // Neither failed call may add a piece; the count of 2 further down relies on this, as the same
    // list is used again.
    EXPECT_EQ(pieces.size(), 0u);
    // Both ends of the interval are the seam: no piece of no length between them.
    ParamList seam{0, kPi, 2 * kPi};
    ASSERT_EQ(SplitElementIntoPieces(*circle, seam, pieces.list), RESULT_OK);
    ASSERT_EQ(pieces.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(pieces.at(i)->GetLength(), kPi, 1e-6);
}

TEST_F(SplitTest, LinkedArcIsCutByItsEntityIntoUnlinkedArcs)
{
    AcDbArc* entity = new AcDbArc(AcGePoint3d(0, 0, 0), 3, 0.5, 2.5);
    CKlvElement* arc = FromEntity(entity);
    ASSERT_TRUE(arc->HasSource());
    ParamList params{1.2};
    Pieces pieces;
    ASSERT_EQ(SplitElementIntoPieces(*arc, params, pieces.list), RESULT_OK);
    ASSERT_EQ(pieces.size(), 2u);
    const double bounds[] = {0.5, 1.2, 2.5};
    for (size_t i = 0; i < 2; ++i) {
        const CKlvElement* piece = pieces.at(i);
        EXPECT_EQ(piece->GetKind(), ELEMENT_ARC);
        EXPECT_FALSE(piece->HasSource());
        // The pieces keep the angles of the whole arc as their parameters, [0.5, 1.2] and [1.2,
        // 2.5], and do not start again at 0.
        EXPECT_NEAR(IntervalOf(*piece).lowerBound(), bounds[i], 1e-12);
        EXPECT_NEAR(IntervalOf(*piece).upperBound(), bounds[i + 1], 1e-12);
        AcGePoint3d expected;
        // The entity is read after the split, so it must still exist with its parameters as they
        // were.
        ASSERT_EQ(entity->getPointAtParam(bounds[i], expected), Acad::eOk);
        ExpectNear(piece->GetStartPoint(), AcGePoint2d(expected.x, expected.y));
    }
}

TEST_F(SplitTest, ArcCutOnlyNearItsEndsIsNotSplit)
{
    CKlvElement* arc = Make(CKlvElement::FromPoints({AcGePoint2d(1, 0), AcGePoint2d(0, 1), AcGePoint2d(-1, 0)}));
    const AcGeInterval interval = IntervalOf(*arc);
    // One parameter lies half a tolerance after the start and the other exactly on the end, so no
    // inner cut remains.
    ParamList params{interval.lowerBound() + 0.5 * arc->m_ParamTol, interval.upperBound()};
    Pieces pieces;
    // A line cut only at its ends is replaced by one copy and reports RESULT_OK; an arc is left
    // alone and reports RESULT_FAIL.
    EXPECT_EQ(SplitElementIntoPieces(*arc, params, pieces.list), RESULT_FAIL);
    EXPECT_EQ(pieces.size(), 0u);
    // The parameters are used up even though nothing was split.
    EXPECT_TRUE(params.empty());
}

// The entity comes from a function, so it is created when the test runs and not when the table of
// cases is set up.
struct CurveCase {
    const char* name;
    std::function<AcRxObject*()> entity;
    bool linked;  // the element keeps its entity, or holds a copy of the 2D curve only
    ElementKind kind;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class CurveSplitTest : public SplitTest, public ::testing::WithParamInterface<CurveCase> {};

// Pieces between the cuts, each on the original curve, made from the entity
// or from the 2D curve alike.
TEST_P(CurveSplitTest, PiecesFollowTheCurveBetweenTheCuts)
{
    CKlvElement* whole = FromEntity(GetParam().entity());
    ASSERT_EQ(whole->GetKind(), GetParam().kind);
    if (!GetParam().linked) {
        // copy() returns a new curve typed as the general 2D entity, hence the cast. An element
        // made from it has no source entity, so the split can work from the 2D curve only.
        whole = Make(CKlvElement::FromCurve(static_cast<AcGeCurve2d*>(whole->GetCurve()->copy()), GetParam().kind));
        ASSERT_FALSE(whole->HasSource());
    }
    const AcGeInterval interval = IntervalOf(*whole);
    const double lower = interval.lowerBound(), upper = interval.upperBound();
    const double cuts[] = {lower + 0.3 * (upper - lower), lower + 0.6 * (upper - lower)};
    // Passed in descending order, so the split has to sort them, while cuts stays ascending for
    // the checks. An interval from 0 to 10 would be cut at 3 and 6.
    ParamList params{cuts[1], cuts[0]};
    // Set before the split, so that the loop below can see whether each piece took it over.
    whole->m_ChordStep = 0.25;
    Pieces pieces;
    ASSERT_EQ(SplitElementIntoPieces(*whole, params, pieces.list), RESULT_OK);
    ASSERT_EQ(pieces.size(), 3u);
    ExpectChained(pieces, whole->GetStartPoint(), whole->GetEndPoint(), 1e-7);
    ExpectNear(pieces.at(1)->GetStartPoint(), whole->GetCurve()->evalPoint(cuts[0]), 1e-7);
    ExpectNear(pieces.at(1)->GetEndPoint(), whole->GetCurve()->evalPoint(cuts[1]), 1e-7);
    double total = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const CKlvElement* piece = pieces.at(i);
        EXPECT_EQ(piece->GetKind(), GetParam().kind);
        EXPECT_FALSE(piece->HasSource());
        // Chorded as the whole was.
        EXPECT_EQ(piece->m_ChordStep, 0.25);
        // A straight chord between the cuts would have the right ends too; only a point from the
        // middle shows that the piece follows the curve.
        EXPECT_TRUE(whole->GetCurve()->isOn(GetMidPoint(*piece), AcGeTol(1e-7, 1e-7)));
        total += piece->GetLength();
    }
    // The lengths must add up to the whole, which rules out pieces that overlap or run the wrong
    // way round.
    EXPECT_NEAR(total, whole->GetLength(), 1e-5);
}

// The spline and the ellipse run both with and without their entity under the same checks; the arc
// runs with its entity only. The ellipse has half axes of 4 and 2 and goes from (5, 1) over the
// top to (-3, 1).
INSTANTIATE_TEST_SUITE_P(Kinds, CurveSplitTest, ::testing::Values(
    CurveCase{"linked_spline", [] { return CurvedSpline(); }, true, ELEMENT_SPLINE},
    CurveCase{"spline", [] { return CurvedSpline(); }, false, ELEMENT_SPLINE},
    CurveCase{"linked_ellipse",
              [] { return new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0, kPi); },
              true, ELEMENT_ELLIPTICAL_ARC},
    CurveCase{"ellipse",
              [] { return new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0, kPi); },
              false, ELEMENT_ELLIPTICAL_ARC},
    CurveCase{"linked_arc", [] { return new AcDbArc(AcGePoint3d(2, 0, 0), 5, -1, 2); }, true, ELEMENT_ARC}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitTest, ClosedElementNeedsTwoCuts)
{
    CKlvElement* ellipse =
        FromEntity(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5));
    ASSERT_TRUE(ellipse->IsClosed());
    ParamList one{1.0};
    Pieces pieces;
    // A single cut on a closed curve leaves one piece from the cut back to itself, so nothing is
    // split. On an open line one cut is enough for two pieces.
    EXPECT_EQ(SplitElementIntoPieces(*ellipse, one, pieces.list), RESULT_FAIL);
    ParamList two{1.0, 3.0};
    ASSERT_EQ(SplitElementIntoPieces(*ellipse, two, pieces.list), RESULT_OK);
    double total = 0;
    for (CKlvElement* piece : pieces.list)
        total += piece->GetLength();
    EXPECT_NEAR(total, ellipse->GetLength(), 1e-5);
}

TEST_F(SplitTest, StoredParamsAreConsumedWhetherOrNotTheElementIsCut)
{
    Pieces pieces;
    CKlvElement* line = LineOfTen();
    // No parameters have been stored yet, so there is nothing to cut at.
    EXPECT_EQ(SplitElementAtStoredParams(*line, pieces.list), RESULT_FAIL);
    line->m_SplitParams = {0.25, 0.75};
    EXPECT_EQ(SplitElementAtStoredParams(*line, pieces.list), RESULT_OK);
    EXPECT_TRUE(line->m_SplitParams.empty());
    EXPECT_EQ(pieces.size(), 3u);
    CKlvElement* circle = Circle(1);
    circle->m_SplitParams = {1.0};
    // One cut is too few for a circle, yet the stored parameter is cleared, so it cannot act again
    // on a later call.
    EXPECT_EQ(SplitElementAtStoredParams(*circle, pieces.list), RESULT_FAIL);
    EXPECT_TRUE(circle->m_SplitParams.empty());
    CKlvElement* point = Make(CKlvElement::FromPoint(AcGePoint2d(1, 1)));
    // A point element cannot be cut at all, and its stored parameter is cleared just the same.
    point->m_SplitParams = {0.5};
    EXPECT_EQ(SplitElementAtStoredParams(*point, pieces.list), RESULT_FAIL);
    EXPECT_TRUE(point->m_SplitParams.empty());
    // Still the three pieces of the line: the failed calls for the circle and the point added
    // none.
    EXPECT_EQ(pieces.size(), 3u);
}

// The field kept is the whole list expected after the call, in ascending order.
struct ThinCase {
    const char* name;
    ParamList params;
    double tol;
    int result;
    ParamList kept;
};

void PrintTo(const ThinCase& c, std::ostream* os) { *os << c.name; }

class ThinTest : public ::testing::TestWithParam<ThinCase> {};

TEST_P(ThinTest, KeepsTheEndsAndNoCloseNeighbours)
{
    ParamList params = GetParam().params;
    // The first argument is null, so the outcome rests on the numbers in the list and the
    // tolerance alone.
    EXPECT_EQ(SortAndThinParams(nullptr, params, GetParam().tol), GetParam().result);
    EXPECT_EQ(params, GetParam().kept);
}

// In inner_close 1.2 is only 0.2 after 1 and is dropped. In all_close both ends stay although they
// are closer than the tolerance, and just 0.1 goes. A gap of exactly 0.5 is wide enough. NaN has
// to be removed: it has no place in a sorted order and equals nothing, so one left behind would
// fail the comparison.
INSTANTIATE_TEST_SUITE_P(Lists, ThinTest, ::testing::Values(
    ThinCase{"empty", {}, 0.5, RESULT_FAIL, {}},
    ThinCase{"sorted", {3, 1, 2}, 0.5, RESULT_OK, {1, 2, 3}},
    ThinCase{"inner_close", {0, 1, 1.2, 3}, 0.5, RESULT_OK, {0, 1, 3}},
    // The last entry stays; the one before it goes.
    ThinCase{"last_close", {0, 2, 2.9, 3}, 0.5, RESULT_OK, {0, 2, 3}},
    ThinCase{"first_and_last_close", {0, 0.2}, 0.5, RESULT_OK, {0, 0.2}},
    ThinCase{"all_close", {0, 0.1, 0.2}, 0.5, RESULT_OK, {0, 0.2}},
    ThinCase{"exactly_tol_apart", {0, 0.5, 1}, 0.5, RESULT_OK, {0, 0.5, 1}},
    ThinCase{"nan", {std::nan(""), 2, 1}, 0.5, RESULT_OK, {1, 2}},
    ThinCase{"only_nan", {std::nan("")}, 0.5, RESULT_FAIL, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitTest, ThinningByLengthMeasuresAlongTheCurveAndSparesNoEnd)
{
    CKlvElement* line = LineOfTen();
    // A length of 1 on a line of 10 over [0, 1] is 0.1 in parameter.
    ParamList params{1, 0.95, 0.5, 0.05, 0};
    EXPECT_EQ(SortAndThinParamsByLength(line->GetCurve(), params, 1.0), RESULT_OK);
    // From 0 the entry 0.05 is a length of 0.5 away and is dropped; 0.5 and 0.95 are 5 and 4.5
    // from the entry kept before them and stay; 1 is again only 0.5 away and goes. Unlike
    // SortAndThinParams, this does not spare the last entry.
    EXPECT_EQ(params, (ParamList{0, 0.5, 0.95}));
    ParamList empty;
    EXPECT_EQ(SortAndThinParamsByLength(line->GetCurve(), empty, 1.0), RESULT_FAIL);
    // A circle of no size: every parameter is the same point.
    ParamList onPoint{0, 1, 2};
    const AcGeCircArc2d dot(AcGePoint2d(0, 0), 0.0);
    EXPECT_EQ(SortAndThinParamsByLength(&dot, onPoint, 1.0), RESULT_OK);
    // The first entry stays even when all lengths are zero, so a list with entries does not end up
    // empty here.
    EXPECT_EQ(onPoint, ParamList{0});
}

TEST_F(SplitTest, CurveSplitKeepsTheParameterisationAndSkipsWhatItCannotCut)
{
    const AcGeLineSeg2d line(AcGePoint2d(0, 0), AcGePoint2d(8, 0));
    std::deque<AcGeCurve2d*> out;
    ParamList ends{0, 1};
    // Both parameters are ends of the segment, so no inner cut is left.
    EXPECT_EQ(SplitElementAtParams(&line, ends, out), RESULT_FAIL);
    ParamList empty;
    EXPECT_EQ(SplitElementAtParams(&line, empty, out), RESULT_FAIL);
    // 0.5 twice: the second cut falls on the remainder's start.
    ParamList params{0, 0.25, 0.5, 0.5, 1.5, 1};
    // Of the six entries only 0.25 and 0.5 cut: 0 and 1 are the ends, 1.5 lies outside and the
    // second 0.5 would cut off a piece of no length. Two cuts make three pieces.
    ASSERT_EQ(SplitElementAtParams(&line, params, out), RESULT_OK);
    ASSERT_EQ(out.size(), 3u);
    const double bounds[] = {0, 0.25, 0.5, 1};
    for (size_t i = 0; i < out.size(); ++i) {
        AcGeInterval interval;
        out[i]->getInterval(interval);
        // Each piece keeps its part of the original interval, so parameter 0.25 is x = 2 on both
        // pieces that meet there.
        EXPECT_DOUBLE_EQ(interval.lowerBound(), bounds[i]);
        EXPECT_DOUBLE_EQ(interval.upperBound(), bounds[i + 1]);
        ExpectNear(out[i]->evalPoint(bounds[i]), AcGePoint2d(8 * bounds[i], 0));
        delete out[i];
    }
    // Nothing inside the curve: nothing to cut.
    out.clear();
    ParamList outside{2, 3};
    EXPECT_EQ(SplitElementAtParams(&line, outside, out), RESULT_FAIL);
    EXPECT_TRUE(out.empty());
    // The failures above are reported by the result code alone, without an error box.
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(SplitTest, EntitySplitNeedsACurveAndAnInnerParameter)
{
    std::list<AcRxObject*> out;
    ParamList cut{1.0};
    EXPECT_EQ(SplitCurveByArray(nullptr, cut, out), RESULT_FAIL);
    AcDbPoint point(AcGePoint3d(1, 1, 0));
    // A point is an entity but not a curve, so it is refused like the null pointer.
    EXPECT_EQ(SplitCurveByArray(&point, cut, out), RESULT_FAIL);
    AcDbArc arc(AcGePoint3d(0, 0, 0), 1, 0, 2);
    ParamList ends{0, 2};
    EXPECT_EQ(SplitCurveByArray(&arc, ends, out), RESULT_FAIL);
    ParamList none;
    EXPECT_EQ(SplitCurveByArray(&arc, none, out), RESULT_FAIL);
    EXPECT_TRUE(out.empty());
    // The host makes nothing of a cut outside the curve.
    ParamList outside{5.0};
    EXPECT_EQ(SplitCurveByArray(&arc, outside, out), RESULT_FAIL);
    // Besides returning RESULT_FAIL, this failure leaves a message in the debug log.
    EXPECT_NE(cadhost::DebugLogText().find(L"\n*** Error: non-splittable object! ***"), std::wstring::npos);
    // The ends 0 and 2 are skipped, and the inner cuts 0.5 and 1.5 give three arcs.
    ParamList two{0, 0.5, 1.5, 2};
    ASSERT_EQ(SplitCurveByArray(&arc, two, out), RESULT_OK);
    ASSERT_EQ(out.size(), 3u);
    const double bounds[] = {0, 0.5, 1.5, 2};
    size_t i = 0;
    for (AcRxObject* piece : out) {
        const AcDbArc* pieceArc = AcDbArc::cast(piece);
        ASSERT_NE(pieceArc, nullptr);
        EXPECT_NEAR(pieceArc->startAngle(), bounds[i], 1e-12);
        EXPECT_NEAR(pieceArc->endAngle(), bounds[i + 1], 1e-12);
        ++i;
        // The new entities belong to the caller, who deletes each one after reading its angles.
        delete piece;
    }
}

}  // namespace
