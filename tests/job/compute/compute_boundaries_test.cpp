// The computation stage from the objects read to the loops to write: cleaning,
// the work plane, and the choice of the loops that stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compute_fixture.h"
#include "frame/ResultCodes.h"
#include "job/compute/ComputeObjects.h"

namespace {

// Where a world point lies in the XY frame of the work plane.
AcGePoint2d InWorkPlaneFrame(const AcGePoint3d& point)
{
    // Holds only after ComputeBoundaries has run, because that call sets g_WorkPlane; expected
    // positions are therefore worked out after it in every test here.
    AcGePoint3d origin;
    AcGeVector3d xAxis, yAxis;
    g_WorkPlane.getCoordSystem(origin, xAxis, yAxis);
    // Both axes are brought to unit length, so the result is in drawing units whatever length the
    // plane's axes have.
    return AcGePoint2d((point - origin).dotProduct(xAxis.normal()), (point - origin).dotProduct(yAxis.normal()));
}

TEST_F(ComputeTest, LoneCircleBecomesOneLoop)
{
    add(new AcDbCircle(AcGePoint3d(3, 4, 0), AcGeVector3d::kZAxis, 2.0));
    ASSERT_EQ(job->ComputeBoundaries(), RESULT_OK);
    ASSERT_EQ(job->m_Loops.size(), 1u);
    const CKlvClosedLoop& loop = job->m_Loops.front();
    // A radius of 2 gives 4 pi, about 12.57, so one percent leaves 0.13 for a ring of points that
    // only approximates the circle.
    EXPECT_NEAR(loop.m_Area, kPi * 4.0, 0.01 * kPi * 4.0);
    const AcGePoint2d centre = InWorkPlaneFrame(AcGePoint3d(3, 4, 0));
    EXPECT_NEAR(loop.m_InnerPoint.x, centre.x, 1e-3);
    EXPECT_NEAR(loop.m_InnerPoint.y, centre.y, 1e-3);
    EXPECT_NEAR(loop.m_Envelope.max_corner().x - loop.m_Envelope.min_corner().x, 4.0, 1e-2);
    EXPECT_NEAR(loop.m_Envelope.max_corner().y - loop.m_Envelope.min_corner().y, 4.0, 1e-2);
    // Stage 2 is reached only with loops in hand; the runs below that find none stay at 1. The
    // working containers are emptied by then, while the elements outlive the call together with
    // the loops.
    EXPECT_EQ(g_WorkStage, 2);
    EXPECT_TRUE(job->m_ObjectBase.empty());
    EXPECT_TRUE(job->m_WorkItems.empty());
    EXPECT_TRUE(job->m_UsedElements.empty());
    EXPECT_FALSE(job->m_Elements.empty());
    EXPECT_TRUE(g_WorkPlane.normal().isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_TRUE(job->m_Plane.isCoplanarTo(g_WorkPlane));
}

// One drawing and the loops it must leave. The drawing step takes the fixture as an argument
// because the table is filled before the fixture is rebuilt for each case.
struct FigureCase {
    const char* name;
    std::function<void(ComputeTest&)> draw;
    std::vector<double> areas;  // largest first
};

TEST_F(ComputeTest, FiguresGiveTheirOutlines)
{
    const std::vector<FigureCase> cases = {
        {"square inside a square: the inner one is dropped",
         [](ComputeTest& t) {
             // The areas are 100 and 4. The larger loop is taken first, and the smaller one lies
             // inside it, so it goes.
             t.addSquare(0, 0, 10);
             t.addSquare(3, 3, 2);
         },
         {100.0}},
        {"squares sharing a side: one outline", [](ComputeTest& t) {
             // The squares share the side x = 4. Two separate loops would give 16 each; the single
             // outline of 8 by 4 gives 32.
             t.addSquare(0, 0, 4);
             t.addSquare(4, 0, 4);
         },
         {32.0}},
        {"separate figures, largest first", [](ComputeTest& t) {
             t.addSquare(0, 0, 2);
             t.addSquare(10, 0, 3);
             t.add(new AcDbCircle(AcGePoint3d(30, 0, 0), AcGeVector3d::kZAxis, 1.0));
         },
         {9.0, 4.0, kPi}},
        {"circle inside a square: only the square", [](ComputeTest& t) {
             t.addSquare(0, 0, 10);
             t.add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.0));
         },
         {100.0}},
        {"square touching a circle from outside: the larger stays", [](ComputeTest& t) {
             // The circle spans x from 2 to 6 and meets the square at the single point (2, 1).
             // Touching is enough to exclude the smaller area, 4 against about 12.57.
             t.addSquare(0, 0, 2);
             t.add(new AcDbCircle(AcGePoint3d(4, 1, 0), AcGeVector3d::kZAxis, 2.0));
         },
         {4 * kPi}},
        {"upright circle standing on the plane: not flattened into a loop", [](ComputeTest& t) {
             // The square fixes the plane z = 0. The circle lies in a plane at right angles to it
             // and reaches from z = -2 to 2, so seen from above it is only a segment and encloses
             // nothing.
             t.addSquare(0, 0, 10);
             t.add(new AcDbCircle(AcGePoint3d(20, 0, 0), AcGeVector3d::kYAxis, 2.0));
         },
         {100.0}},
        {"upright circle above the plane: its failed projection is dropped", [](ComputeTest& t) {
             // Here the circle reaches from z = 3 to 7 and never meets the work plane, unlike the
             // case before.
             t.addSquare(0, 0, 10);
             t.add(new AcDbCircle(AcGePoint3d(20, 0, 5), AcGeVector3d::kYAxis, 2.0));
         },
         {100.0}},
        {"flat circle across a tilted plane: projected as an ellipse", [](ComputeTest& t) {
             // The plane holds the x axis and rises at 60 degrees; the
             // circle's diameter on the x axis lies in it.
             const AcGeVector3d up(0, std::cos(kPi / 3), std::sin(kPi / 3));
             const auto at = [&up](double x, double v) { return AcGePoint3d(x, 0, 0) + up * v; };
             for (const auto& side : {std::make_pair(at(10, 1), at(14, 1)), std::make_pair(at(14, 1), at(14, 5)),
                                      std::make_pair(at(14, 5), at(10, 5)), std::make_pair(at(10, 5), at(10, 1))})
                 t.add(new AcDbLine(side.first, side.second));
             // The ellipse has half axes 2 and 1, as cos 60 halves one of them, so its area is 2
             // pi. The expected areas also prove which plane was chosen: on z = 0 the square would
             // shrink to 4 by 2 = 8 and the circle would keep 4 pi.
             t.add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0));
         },
         {16.0, 4 * kPi * 0.5}},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test body, so the fixture is rebuilt by hand. The first pass
        // tears down what the framework set up, and the last SetUp is matched by the framework's
        // own TearDown.
        TearDown();
        SetUp();
        c.draw(*this);
        ASSERT_EQ(job->ComputeBoundaries(), RESULT_OK);
        const std::vector<double> areas = loopAreas();
        // A wrong count is reported without stopping, so the areas are still shown; the loop below
        // then runs to the shorter of the two lists to stay in range.
        EXPECT_EQ(areas.size(), c.areas.size());
        for (size_t i = 0; i < std::min(areas.size(), c.areas.size()); ++i)
            EXPECT_NEAR(areas[i], c.areas[i], 0.01 * c.areas[i]) << "loop " << i;
        EXPECT_EQ(g_WorkStage, 2);
        EXPECT_TRUE(job->m_ObjectBase.empty());
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{});
    }
}

TEST_F(ComputeTest, NothingUsableFails)
{
    // Each case leaves no usable curve after cleaning, and that is a failure. Curves that are
    // usable but close no loop give RESULT_OK instead, as the next test shows.
    const std::vector<std::pair<const char*, std::function<void(ComputeTest&)>>> cases = {
        {"empty base", [](ComputeTest&) {}},
        {"only a point", [](ComputeTest& t) { t.add(new AcDbPoint(AcGePoint3d(1, 1, 0))); }},
        {"only a curve that is not a number",
         [](ComputeTest& t) { t.add(new AcDbLine(AcGePoint3d(std::nan(""), 0, 0), AcGePoint3d(1, 0, 0))); }},
        {"only a line too short",
         [](ComputeTest& t) { t.add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(9e-6, 0, 0))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        TearDown();
        SetUp();
        c.second(*this);
        EXPECT_EQ(job->ComputeBoundaries(), RESULT_FAIL);
        // A failed run must still empty the object base, or its objects would be carried into the
        // next run.
        EXPECT_TRUE(job->m_Loops.empty());
        EXPECT_TRUE(job->m_ObjectBase.empty());
        EXPECT_EQ(g_WorkStage, 1);
    }
}

TEST_F(ComputeTest, OpenFiguresGiveNoLoopAndKeepTheStage)
{
    // The two lines meet at (5, 0) but leave the other ends open. Both survive cleaning, so the
    // run succeeds with an empty list, and a caller has to look at m_Loops or the stage, not only
    // at the result code.
    add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
    add(new AcDbLine(AcGePoint3d(5, 0, 0), AcGePoint3d(5, 5, 0)));
    EXPECT_EQ(job->ComputeBoundaries(), RESULT_OK);
    EXPECT_TRUE(job->m_Loops.empty());
    EXPECT_EQ(g_WorkStage, 1);
    EXPECT_TRUE(job->m_ObjectBase.empty());
}

TEST_F(ComputeTest, UnusableCurvesNeverReachTheEstimate)
{
    addSquare(0, 0, 5);
    // The finite end is far out on purpose: 1e6 is 200,000 times the side of the square, so a
    // curve that was only half ignored would still spoil an estimate taken from the extents.
    add(new AcDbLine(AcGePoint3d(0, std::nan(""), 0), AcGePoint3d(1e6, 0, 0)));
    add(new AcDbLine(AcGePoint3d(std::numeric_limits<double>::infinity(), 0, 0), AcGePoint3d(0, 0, 0)));
    ASSERT_EQ(job->ComputeBoundaries(), RESULT_OK);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{});
    // The square must come through as if it had been drawn alone: one loop of 25, within one
    // percent.
    ASSERT_EQ(loopAreas().size(), 1u);
    EXPECT_NEAR(loopAreas()[0], 25.0, 0.25);
}

// A rational cubic with the control point tolerance given, which the
// platform stores unchecked (non-finite points and weights it refuses).
AcDbSpline* WeightedSpline(double weight, double pointTol = 0.0)
{
    // The caller owns the spline until it hands it to the object base or to a smart pointer.
    auto* spline = new AcDbSpline();
    AcGePoint3dArray points;
    for (const AcGePoint3d& p :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 0), AcGePoint3d(3, 2, 0), AcGePoint3d(4, 0, 0)})
        points.append(p);
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots; the fourfold end knots make the
    // curve start and end on the outer control points. Only the second weight varies.
    AcGeDoubleArray knots, weights;
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        knots.append(k);
    for (double w : {1.0, weight, 1.0, 1.0})
        weights.append(w);
    spline->setNurbsData(3, true, false, false, points, knots, weights, pointTol);
    return spline;
}

TEST_F(ComputeTest, OnlyFinitePlanarCurvesOfLengthStay)
{
    const double inf = std::numeric_limits<double>::infinity();
    {
        // The number really is in the spline, or the case below proves nothing.
        std::unique_ptr<AcDbSpline> probe(WeightedSpline(2.0, inf));
        int degree = 0;
        Adesk::Boolean rational = false, closed = false, periodic = false;
        AcGePoint3dArray points;
        AcGeDoubleArray knots, weights;
        double pointTol = 0.0, knotTol = 0.0;
        ASSERT_EQ(probe->getNurbsData(degree, rational, closed, periodic, points, knots, weights, pointTol, knotTol),
                  Acad::eOk);
        ASSERT_EQ(weights.length(), 4);
        ASSERT_TRUE(std::isinf(pointTol));
    }
    // Each object is made by a function, so that it is created only when its case runs and belongs
    // to the object base from then on. The limit on length is inclusive: 1e-5 stays and 9e-6 goes.
    const struct {
        const char* name;
        std::function<AcRxObject*()> make;
        bool stays;
    } cases[] = {
        {"line", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)); }, true},
        {"line of the shortest length", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1e-5, 0, 0)); },
         true},
        {"line a little shorter", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(9e-6, 0, 0)); }, false},
        {"line not a number", [] { return new AcDbLine(AcGePoint3d(0, std::nan(""), 0), AcGePoint3d(1, 0, 0)); },
         false},
        {"line to infinity", [inf] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(inf, 0, 0)); }, false},
        {"arc", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0, 0.0, 1.0); }, true},
        {"spline", [] { return WeightedSpline(2.0); }, true},
        {"spline of an infinite tolerance", [inf] { return WeightedSpline(2.0, inf); }, false},
        {"spline of a tolerance not a number", [] { return WeightedSpline(2.0, std::nan("")); }, false},
        {"point", [] { return new AcDbPoint(AcGePoint3d(1, 1, 0)); }, false},
        {"spatial polyline", [] {
             AcGePoint3dArray points;
             for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 1)})
                 points.append(p);
             return new AcDb3dPolyline(AcDb::k3dSimplePoly, points);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcRxObject* object = add(c.make());
        RemoveUnusableObjects(job->m_ObjectBase);
        // After the cleaning the pointer serves only as a key for the look-up and is not
        // dereferenced, since the object may no longer be there.
        EXPECT_EQ(job->m_ObjectBase.right.find(object) != job->m_ObjectBase.right.end(), c.stays);
        // The cases share one fixture, so the base is emptied before the next object is added.
        job->ClearObjectBase();
    }
}

// The object base is looked up from both sides: the left by source id, where one id may have
// several objects, and the right by object. Pieces must keep the source id of the spline they
// replace.
TEST_F(ComputeTest, SelfCrossingSplineIsReplacedByItsPieces)
{
    const AcDbObjectId source = addLine(0, 0, 1, 0);
    AcGePoint3dArray fit;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0), AcGePoint3d(10, 0, 0),
                                 AcGePoint3d(0, 10, 0)})
        fit.append(p);
    // The curve crosses itself once. That one point is passed at two parameters, and cutting at
    // both gives three pieces: the way in, the closed part and the way out. With the untouched
    // line the base then holds 4 objects.
    AcRxObject* spline = new AcDbSpline(fit);
    InsertObject(job->m_ObjectBase, source, spline);
    AcRxObject* line = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    SplitSelfCrossingSplines(job->m_ObjectBase);
    ASSERT_EQ(job->m_ObjectBase.size(), 4u);
    EXPECT_EQ(job->m_ObjectBase.right.find(spline), job->m_ObjectBase.right.end());
    EXPECT_NE(job->m_ObjectBase.right.find(line), job->m_ObjectBase.right.end());
    EXPECT_EQ(job->m_ObjectBase.left.count(source), 3u);
}

TEST_F(ComputeTest, SelfCrossingSplinesAreCutByThisRunsTolerance)
{
    // A small part: a degree-1 spline whose first leg is crossed twice, 2e-6
    // apart, thousands of this drawing's elemental tolerances but within the
    // one of a drawing of ordinary size.
    const std::vector<AcGePoint3d> corners = {AcGePoint3d(0, 0, 0),          AcGePoint3d(1e-3, 0, 0),
                                              AcGePoint3d(1e-3, 1e-3, 0),    AcGePoint3d(0.5e-3, 1e-3, 0),
                                              AcGePoint3d(0.5e-3, -1e-3, 0), AcGePoint3d(0.504e-3, 1e-3, 0)};
    // The larger earlier value exceeds the gap of 2e-6, so a split that used it unchanged could
    // take both crossings for one. The result must be the same whatever the earlier run left.
    for (const double earlier : {0.0, 1e-5}) {
        SCOPED_TRACE(earlier);
        TearDown();
        SetUp();
        // What the run before left.
        g_RunParameters.m_ElementalFuzz = earlier;
        AcGePoint3dArray points;
        for (const AcGePoint3d& p : corners)
            points.append(p);
        // Six points of degree 1 need 8 knots, and with knots one apart each leg covers one unit
        // of the parameter.
        AcGeDoubleArray knots, weights;
        for (double k : {0.0, 0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 5.0})
            knots.append(k);
        add(new AcDbSpline(1, false, false, false, points, knots, weights));
        SplitSelfCrossingSplines(job->m_ObjectBase);
        // The cuts fall at the parameters 0.5 and 0.502 on the first leg, 3.5 and 4.5 on the
        // fourth and fifth, and about 2.992 on the third leg, where the end of the spline touches
        // it. Five cuts give six pieces.
        EXPECT_EQ(job->m_ObjectBase.size(), 6u);
        // The split itself has to set the tolerance, as ComputeBoundaries is not called here.
        EXPECT_LT(g_RunParameters.m_ElementalFuzz, 1e-7);
        job->ClearObjectBase();
    }
}

TEST_F(ComputeTest, DownwardPlaneIsFlipped)
{
    const AcGePoint3d centre(4, 5, 3);
    // The only object faces down, so the plane taken from it has the normal (0, 0, -1) at first.
    // It must be turned up without leaving z = 3.
    add(new AcDbCircle(centre, AcGeVector3d(0, 0, -1), 1.5));
    ASSERT_EQ(job->ComputeBoundaries(), RESULT_OK);
    EXPECT_TRUE(g_WorkPlane.normal().isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_TRUE(g_WorkPlane.isOn(centre, AcGeTol(1e-9, 1e-9)));
    ASSERT_EQ(job->m_Loops.size(), 1u);
    const CKlvClosedLoop& loop = job->m_Loops.front();
    EXPECT_NEAR(loop.m_Area, kPi * 2.25, 0.01 * kPi * 2.25);
    // The circle lies in the frame of the upward plane.
    const AcGePoint2d expected = InWorkPlaneFrame(centre);
    // The area is the same in a mirrored frame, so only the position shows whether the loop was
    // flattened by the turned plane or by the one before.
    EXPECT_NEAR(loop.m_InnerPoint.x, expected.x, 1e-3);
    EXPECT_NEAR(loop.m_InnerPoint.y, expected.y, 1e-3);
}

// Circles enter the tally last source id first: the group of the circle with
// the highest id is counted first, so the other group's plane is found later
// and wins. Where the objects lie in memory, which the allocator and the
// threads around it decide, does not count: the ids are handed out both along
// and against the objects' addresses.
class ParallelPlanesTest : public ComputeTest, public ::testing::WithParamInterface<bool> {};

// Two circles at z = 0 and two at z = 7 tie at two each. The centres are 10 or 20 apart, more than
// the radii add up to, so no projected circle meets another and all four loops stay.
TEST_P(ParallelPlanesTest, EqualCountsTakeThePlaneFoundLater)
{
    std::vector<AcRxObject*> low, high;
    for (int i = 0; i < 2; ++i) {
        low.push_back(new AcDbCircle(AcGePoint3d(10.0 * i, 0, 0), AcGeVector3d::kZAxis, 1.0 + 0.5 * i));
        high.push_back(new AcDbCircle(AcGePoint3d(10.0 * i, 20, 7), AcGeVector3d::kZAxis, 2.0 + 0.5 * i));
    }
    std::vector<AcRxObject*> byId = {low[0], low[1], high[0], high[1]};
    // std::less orders pointers to unrelated objects reliably, which the plain < operator does not
    // promise.
    std::sort(byId.begin(), byId.end(), std::less<AcRxObject*>());
    if (!GetParam())
        std::reverse(byId.begin(), byId.end());
    // The ids run from 1 to 4 in the order of byId, so the last entry has the highest id and is
    // counted first.
    for (size_t i = 0; i < byId.size(); ++i)
        add(byId[i], static_cast<Adesk::Int64>(i + 1));
    // If the circle with id 4 belongs to the low group, that group is counted first and the high
    // plane at z = 7 wins; otherwise z = 0 wins.
    const double expectedZ = std::find(low.begin(), low.end(), byId.back()) != low.end() ? 7.0 : 0.0;

    ASSERT_EQ(job->ComputeBoundaries(), RESULT_OK);
    EXPECT_TRUE(g_WorkPlane.isOn(AcGePoint3d(1, 1, expectedZ), AcGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(g_WorkPlane.normal().isEqualTo(AcGeVector3d::kZAxis));
    // The other group, projected, keeps its loops.
    const std::vector<double> areas = loopAreas();
    ASSERT_EQ(areas.size(), 4u);
    // The radii of both groups, largest first as loopAreas gives them: 2.5 and 2.0 from z = 7,
    // then 1.5 and 1.0 from z = 0.
    const double radii[] = {2.5, 2.0, 1.5, 1.0};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(areas[i], kPi * radii[i] * radii[i], 0.01 * kPi * radii[i] * radii[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(IdOrder, ParallelPlanesTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "AlongAddresses" : "AgainstAddresses"); });

TEST_F(ComputeTest, TheStageLeavesTheLayersAsTheyWere)
{
    // The output layer is the writer's to make usable, once there is
    // something to write: a run that finds no loop changes no layer.
    const AcDbObjectId current = cadhost::db::AddLayer(L"Frozen");
    {
        // The block closes the layer again, so that the checks below can open it for reading.
        AcDbObjectPointer<AcDbLayerTableRecord> layer(current, AcDb::kForWrite);
        layer->setIsFrozen(true);
        layer->setIsOff(true);
    }
    db->setClayer(current);
    // Both modes run on the same drawing, so a layer changed or added in the first pass would also
    // show in the second.
    for (const uint8_t mode : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(mode));
        m_Settings.m_layer_mode = mode;
        m_Settings.m_favorite_layer_name = L"Chosen";
        add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
        // The open line gives nothing but the square does give a loop, so the layers stay
        // untouched even when there is something to write.
        addSquare(10, 0, 2);
        EXPECT_EQ(job->ComputeBoundaries(), RESULT_OK);
        EXPECT_TRUE(job->m_LayerId.isNull());
        AcDbObjectPointer<AcDbLayerTableRecord> layer(current, AcDb::kForRead);
        EXPECT_TRUE(layer->isFrozen());
        EXPECT_TRUE(layer->isOff());
        AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
        EXPECT_FALSE(table->has(L"Chosen"));
        EXPECT_FALSE(table->has(L"Velmora"));
    }
}

TEST_F(ComputeTest, CancelEmptiesEverything)
{
    addSquare(0, 0, 5);
    // The flag is set before the start, so the run is cut short at the first place that looks at
    // it. A cancelled run still returns RESULT_OK; the empty loops and stage 1 tell it from a
    // finished one, and unlike a finished run it keeps no elements either.
    g_AbortFlag = true;
    EXPECT_EQ(job->ComputeBoundaries(), RESULT_OK);
    EXPECT_TRUE(job->m_Loops.empty());
    EXPECT_TRUE(job->m_Elements.empty());
    EXPECT_TRUE(job->m_ObjectBase.empty());
    EXPECT_EQ(g_WorkStage, 1);
    EXPECT_TRUE(LogHas(L"\nTHROW 2\n"));
}

}  // namespace

namespace {

// The points are fit points, which the curve passes through, so the first and last are its ends.
// The caller owns the result.
AcDbSpline* SplineThrough(std::initializer_list<AcGePoint3d> points)
{
    AcGePoint3dArray fit;
    for (const AcGePoint3d& p : points)
        fit.append(p);
    return new AcDbSpline(fit);
}

// Either end may match, and z is left out because elements are flat and the splines tested lie in
// z = 0.
bool HasEndAt(const CKlvElement& element, const AcGePoint3d& point)
{
    const AcGePoint2d p(point.x, point.y);
    return element.GetStartPoint().distanceTo(p) < 1e-6 || element.GetEndPoint().distanceTo(p) < 1e-6;
}

TEST_F(ComputeTest, SplinesBecomeElementsByTheSplineMode)
{
    const struct {
        const char* name;
        int32_t mode;
        bool closed;
    } cases[] = {
        {"standard: lines and arcs along the spline", 0, false},
        {"standard, closed: the chain comes back to its start", 0, true},
        {"accelerated: the spline itself", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Settings.m_spline_mode = c.mode;
        std::unique_ptr<AcDbSpline> spline(
            c.closed ? SplineThrough({{0, 0, 0}, {4, 1, 0}, {5, 5, 0}, {1, 4, 0}, {0, 0, 0}})
                     : SplineThrough({{0, 0, 0}, {3, 4, 0}, {6, 0, 0}, {9, 4, 0}}));
        // A spline through equal first and last points has to count as closed, or the closed case
        // would only repeat the open one.
        ASSERT_EQ(spline->isClosed(), c.closed);
        std::list<AcRxObject*> entities = {spline.get()};
        // BuildElements works with the job's tolerances. ComputeBoundaries is not run here, so
        // they are estimated first, from the same entities.
        job->m_Fuzz = CFuzzEstimate(entities);
        ElementList elements;
        job->BuildElements(entities, elements);
        ASSERT_FALSE(elements.empty());
        AcGePoint3d start, end;
        spline->getStartPoint(start);
        spline->getEndPoint(end);
        if (c.mode == 1) {
            ASSERT_EQ(elements.size(), 1u);
            EXPECT_TRUE(elements.front()->IsSpline());
            // The element refers to the spline instead of copying it, so the spline must outlive
            // the elements; it is declared before them for that reason.
            EXPECT_EQ(elements.front()->GetSourceEntity(), spline.get());
        } else {
            // More than two pieces show that the spline was followed and not replaced by a chord.
            // The pieces stand alone, without a source entity.
            EXPECT_GT(elements.size(), 2u);
            for (const CKlvElement* element : elements) {
                EXPECT_TRUE(element->IsLine() || element->IsArc()) << element->GetKind();
                EXPECT_FALSE(element->HasSource());
            }
            // Arcs run counter-clockwise, whichever way the chain goes.
            EXPECT_TRUE(HasEndAt(*elements.front(), start));
            EXPECT_TRUE(HasEndAt(*elements.back(), end));
        }
        // The list holds plain pointers, so it is cleared explicitly while the spline they may
        // refer to still exists.
        ClearElementList(elements);
    }
}

}  // namespace
