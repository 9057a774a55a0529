/*
 * Checks how a closed loop is turned into entities: BuildPolylineVertices walks the loop's entries
 * into vertices with bulges, the polyline and the solid hatch are made from such vertices, and the
 * wipeout from the outer ring of the loop's polygon. Most loops come from a figure that is started
 * with NewFigure, filled with elements and then traced, or from the ready-made square and circle.
 * CreateLoopEntities picks the entities by output kind, and CreateLoopEntitiesBySettings derives
 * that kind from the settings. Empty input must give nothing, and a cancel leaves as an int
 * exception with the results empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "output_fixture.h"
#include "db/dbfailure.h"
#include "frame/ResultCodes.h"

namespace {

class LoopEntitiesTest : public OutputTest {};

PolylineVertexList VerticesOf(const CKlvClosedLoop& loop)
{
    PolylineVertexList vertices;
    BuildPolylineVertices(loop.m_Entries, vertices);
    return vertices;
}

// The signed area enclosed by the vertices and their bulges: negative when
// they run clockwise.
double SignedArea(const PolylineVertexList& vertices)
{
    // Copied so that the next vertex can be taken by index, the last one wrapping round to the
    // first.
    const std::vector<PolylineVertex> v(vertices.begin(), vertices.end());
    double area = 0.0;
    for (size_t i = 0; i < v.size(); ++i) {
        const PolylineVertex& a = v[i];
        const PolylineVertex& b = v[(i + 1) % v.size()];
        // The shoelace formula over the chords. The square (0,0), (0,2), (2,2), (2,0) gives (0 - 4
        // - 4 + 0) / 2 = -4, negative because it runs clockwise.
        area += (a.x * b.y - b.x * a.y) / 2.0;
        if (a.bulge != 0.0) {
            // A bulge is the tangent of a quarter of the sweep. For a bulge of -1 over the chord
            // from (-1,0) to (1,0) the sweep is pi, the radius 2 / (2 * 1) = 1 and the segment pi
            // / 2, which is then subtracted. Straight segments are kept out, as a sweep of 0 would
            // divide by zero.
            const double sweep = 4.0 * std::atan(std::fabs(a.bulge));
            const double radius = std::hypot(b.x - a.x, b.y - a.y) / (2.0 * std::sin(sweep / 2.0));
            const double segment = radius * radius / 2.0 * (sweep - std::sin(sweep));
            area += a.bulge > 0.0 ? segment : -segment;
        }
    }
    return area;
}

std::string Describe(const PolylineVertexList& vertices)
{
    std::string text;
    for (const PolylineVertex& v : vertices)
        text += "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.bulge) + ") ";
    return text;
}

// The same vertices in the same cyclic order, starting anywhere.
void ExpectCycle(const PolylineVertexList& actual, const std::vector<PolylineVertex>& expected)
{
    // ASSERT leaves this helper but not the test that called it, which goes on with its own
    // checks.
    ASSERT_EQ(actual.size(), expected.size()) << Describe(actual);
    const std::vector<PolylineVertex> got(actual.begin(), actual.end());
    // The size stands for "not found": no index reaches it, so the check after the loop fails if
    // the first vertex matches no expected one.
    size_t start = expected.size();
    for (size_t i = 0; i < expected.size(); ++i)
        if (std::hypot(expected[i].x - got[0].x, expected[i].y - got[0].y) < 1e-9)
            start = i;
    ASSERT_LT(start, expected.size()) << Describe(actual);
    for (size_t i = 0; i < got.size(); ++i) {
        // Steps forward only, so the same corners in the opposite direction do not pass.
        const PolylineVertex& want = expected[(start + i) % expected.size()];
        EXPECT_NEAR(got[i].x, want.x, 1e-9) << Describe(actual);
        EXPECT_NEAR(got[i].y, want.y, 1e-9) << Describe(actual);
        EXPECT_NEAR(got[i].bulge, want.bulge, 1e-9) << Describe(actual);
    }
}

// The one entity made, when it is of the class.
template <class T>
T* SoleEntity(const LoopEntityList& made)
{
    // ASSERT works only in functions that return void, so this one returns null on failure and the
    // callers assert on the pointer.
    EXPECT_EQ(made.size(), 1u);
    return made.size() == 1 ? T::cast(made.front()) : nullptr;
}

// A figure to trace and the vertices it must give. The build function adds its elements to the
// fixture passed in; the expected vertices run clockwise but may start at any corner.
struct TracedVerticesCase {
    const char* name;
    bool optimize;
    std::function<void(OutputTest&)> build;
    std::vector<PolylineVertex> expected;
};

void PrintTo(const TracedVerticesCase& c, std::ostream* os) { *os << c.name; }

class TracedVerticesTest : public LoopEntitiesTest, public ::testing::WithParamInterface<TracedVerticesCase> {};

TEST_P(TracedVerticesTest, RunClockwiseWithTheBulgeOfEachSegment)
{
    const TracedVerticesCase& c = GetParam();
    // Set before the figure is built and traced, so that both run under the setting of the case.
    m_Settings.m_optimize_boundary = c.optimize ? 1 : 0;
    NewFigure();
    c.build(*this);
    const CKlvClosedLoop loop = TraceFigure();
    // Also guards the access to the first entry further down.
    ASSERT_GE(loop.m_Entries.size(), 2u);
    const PolylineVertexList vertices = VerticesOf(loop);

    ExpectCycle(vertices, c.expected);
    EXPECT_LT(SignedArea(vertices), 0.0);
    // The walk starts where the first entry's element leaves.
    const CKlvBoundaryNode& first = loop.m_Entries.right.begin()->second;
    // The flag is 0 or 1 and names one end of the element, so 1 minus the flag names the other:
    // with a flag of 1, the walk leaves from end 0.
    const AcGePoint3d leaves = GetElementEndPoint(first, static_cast<int16_t>(1 - first.m_EndFlag));
    ASSERT_FALSE(vertices.empty());
    EXPECT_NEAR(vertices.front().x, leaves.x, 1e-12);
    EXPECT_NEAR(vertices.front().y, leaves.y, 1e-12);
    EXPECT_TRUE(BoxTexts().empty());
}

// A rectangle whose bottom is three collinear lines.
void CollinearSide(OutputTest& t)
{
    // Drawn counter-clockwise, while the expected vertices run clockwise: the direction of drawing
    // does not decide the direction of the walk.
    t.Line(0, 0, 1, 0);
    t.Line(1, 0, 2, 0);
    t.Line(2, 0, 3, 0);
    t.Line(3, 0, 3, 1);
    t.Line(3, 1, 0, 1);
    t.Line(0, 1, 0, 0);
}

// A half disc whose arc is two concentric quarters.
void QuarterArcs(OutputTest& t)
{
    t.Line(-1, 0, 1, 0);
    // The two quarters meet at (0, 1), which is the extra vertex expected when they are not
    // merged.
    t.Arc(0, 0, 1, 0, kPi / 2);
    t.Arc(0, 0, 1, kPi / 2, kPi);
}

// A quarter circle sweeps pi / 2, and a quarter of that is pi / 8; the value is about 0.414.
const double kQuarterBulge = std::tan(kPi / 8);

INSTANTIATE_TEST_SUITE_P(
    Figures, TracedVerticesTest,
    ::testing::Values(
        TracedVerticesCase{"Square", false, [](OutputTest& t) { t.Square(0, 0, 2); },
                           {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}},
        // A side split into three collinear lines keeps one vertex with the
        // boundary optimised, all three without.
        TracedVerticesCase{"CollinearSideOptimised", true,
                           CollinearSide,
                           {{0, 0, 0}, {0, 1, 0}, {3, 1, 0}, {3, 0, 0}}},
        TracedVerticesCase{"CollinearSideKept", false,
                           CollinearSide,
                           {{0, 0, 0}, {0, 1, 0}, {3, 1, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}}},
        // The arc runs against its own sense: clockwise, a negative bulge.
        TracedVerticesCase{"HalfDisc", false,
                           [](OutputTest& t) {
                               t.Line(-1, 0, 1, 0);
                               // The arc is given counter-clockwise from (1, 0) to (-1, 0), but
                               // the walk takes it from (-1, 0) to (1, 0). Its half turn gives
                               // tan(pi / 4) = 1, negated for the reversed direction and stored at
                               // the vertex where the arc begins.
                               t.Arc(0, 0, 1, 0, kPi);
                           },
                           {{-1, 0, -1}, {1, 0, 0}}},
        // Two concentric quarter arcs merged: one bulge spans both.
        TracedVerticesCase{"QuarterArcsMerged", true,
                           QuarterArcs,
                           {{-1, 0, -1}, {1, 0, 0}}},
        TracedVerticesCase{"QuarterArcsKept", false,
                           QuarterArcs,
                           {{-1, 0, -kQuarterBulge}, {0, 1, -kQuarterBulge}, {1, 0, 0}}},
        // A bite out of the top edge: that arc runs with its own sense.
        TracedVerticesCase{"NotchedRectangle", false,
                           [](OutputTest& t) {
                               t.Line(-2, 0, 2, 0);
                               t.Line(2, 0, 2, 3);
                               t.Line(2, 3, 1, 3);
                               // Runs counter-clockwise from (-1, 3) through (0, 2) to (1, 3). The
                               // clockwise walk crosses the top edge from left to right and so
                               // follows the arc as given, which makes the bulge +1.
                               t.Arc(0, 3, 1, kPi, 2 * kPi);
                               t.Line(-1, 3, -2, 3);
                               t.Line(-2, 3, -2, 0);
                           },
                           {{-2, 0, 0}, {-2, 3, 0}, {-1, 3, 1}, {1, 3, 0}, {2, 3, 0}, {2, 0, 0}}}),
    [](const ::testing::TestParamInfo<TracedVerticesCase>& info) { return std::string(info.param.name); });

// Elliptical arcs and splines give their sample points, from the end the walk
// leaves up to the one before the end it arrives at.
TEST_F(LoopEntitiesTest, AHalfEllipseGivesItsSamplesInWalkingOrder)
{
    NewFigure();
    Line(-2, 0, 2, 0);
    Append(CKlvElement::FromCurve(
        new AcGeEllipArc2d(AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 2, 1, 0, kPi),
        ELEMENT_ELLIPTICAL_ARC));
    const CKlvClosedLoop loop = TraceFigure();
    ASSERT_EQ(loop.m_Entries.size(), 2u);
    const PolylineVertexList vertices = VerticesOf(loop);

    ASSERT_GT(vertices.size(), 4u);
    for (const PolylineVertex& v : vertices)
        EXPECT_EQ(v.bulge, 0.0);
    // Each corner once: the ellipse's run ends before (2, 0), where the line leaves.
    size_t atRight = 0, atLeft = 0;
    for (const PolylineVertex& v : vertices) {
        atRight += std::hypot(v.x - 2, v.y) < 1e-9 ? 1 : 0;
        atLeft += std::hypot(v.x + 2, v.y) < 1e-9 ? 1 : 0;
    }
    EXPECT_EQ(atRight, 1u);
    EXPECT_EQ(atLeft, 1u);
    EXPECT_LT(SignedArea(vertices), 0.0);
    // Half an ellipse with the semi-axes 2 and 1 covers pi * 2 * 1 / 2 = pi. The tolerance leaves
    // room for the chords between samples, which cut a little off the curve.
    EXPECT_NEAR(SignedArea(vertices), -kPi, 0.05);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(LoopEntitiesTest, ACircleBecomesTwoHalfCirclesOfBulgeOne)
{
    const CKlvClosedLoop loop = CircleLoop(5, 5, 2);
    EntityListOwner made;
    CreateLoopEntities(loop, OUTPUT_POLYLINE, made.list);
    AcDbPolyline* polyline = SoleEntity<AcDbPolyline>(made.list);
    ASSERT_NE(polyline, nullptr);
    EXPECT_TRUE(polyline->isClosed());
    ASSERT_EQ(polyline->numVerts(), 2u);
    // The leftmost and the rightmost point of the circle: 5 - 2 = 3 and 5 + 2 = 7. With both
    // bulges at +1 it runs counter-clockwise, unlike the traced outlines, and the two halves of 2
    // * pi each add up to the area checked below.
    const AcGePoint2d expected[] = {AcGePoint2d(3, 5), AcGePoint2d(7, 5)};
    for (unsigned int i = 0; i < 2; ++i) {
        AcGePoint2d p;
        double bulge = 0.0;
        polyline->getPointAt(i, p);
        polyline->getBulgeAt(i, bulge);
        EXPECT_NEAR(p.x, expected[i].x, 1e-12);
        EXPECT_NEAR(p.y, expected[i].y, 1e-12);
        EXPECT_DOUBLE_EQ(bulge, 1.0);
    }
    double area = 0.0;
    polyline->getArea(area);
    EXPECT_NEAR(std::fabs(area), 4 * kPi, 1e-9);
}

TEST_F(LoopEntitiesTest, ALoopOfOneArcEntryIsThatArcsCircle)
{
    NewFigure();
    const CKlvElement* arc = Arc(1, 1, 3, 0, kPi);
    CKlvClosedLoop loop;
    // Put together by hand from a single entry, with nothing that closes the half arc. The result
    // must be the whole circle, starting at its leftmost point, 1 - 3 = -2.
    loop.m_Entries.insert(LoopBimap::value_type(CKlvBoundaryNode(-1, PositionOf(arc), 1, boost::any()), 0.0f));
    EntityListOwner made;
    CreateLoopEntities(loop, OUTPUT_POLYLINE, made.list);
    AcDbPolyline* polyline = SoleEntity<AcDbPolyline>(made.list);
    ASSERT_NE(polyline, nullptr);
    ASSERT_EQ(polyline->numVerts(), 2u);
    AcGePoint2d p;
    polyline->getPointAt(0, p);
    EXPECT_NEAR(p.x, -2, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
}

TEST_F(LoopEntitiesTest, ACancelEmptiesTheVerticesAndGoesOn)
{
    const CKlvClosedLoop loop = SquareLoop(0, 0, 1);
    // Starts with a vertex in it, so that the emptying can be seen.
    PolylineVertexList vertices{{9, 9, 0}};
    g_AbortFlag = true;
    try {
        BuildPolylineVertices(loop.m_Entries, vertices);
        FAIL() << "no cancel";
    } catch (int code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
    EXPECT_TRUE(vertices.empty());

    EntityListOwner made;
    // The flag is not set again, so it has to outlast the first cancel. The list stays empty,
    // without a polyline made ahead of the wipeout.
    EXPECT_THROW(CreateLoopEntities(loop, OUTPUT_POLYLINE_AND_WIPEOUT, made.list), int);
    EXPECT_TRUE(made.list.empty());
}

TEST_F(LoopEntitiesTest, NoEntriesGiveNoVertices)
{
    PolylineVertexList vertices;
    BuildPolylineVertices(LoopBimap(), vertices);
    EXPECT_TRUE(vertices.empty());
}

struct KindCase {
    int kind;
    std::vector<AcRxClass*> classes;
};

TEST_F(LoopEntitiesTest, EachKindMakesItsEntitiesInOrder)
{
    const CKlvClosedLoop square = SquareLoop(0, 0, 2);
    const CKlvClosedLoop empty;
    // The order of the classes counts: the hatch comes before the polyline, the wipeout after it.
    // The 7 is none of the kinds and must give no entity and no error.
    const KindCase cases[] = {
        {OUTPUT_HATCH_AND_POLYLINE, {AcDbHatch::desc(), AcDbPolyline::desc()}},
        {OUTPUT_POLYLINE, {AcDbPolyline::desc()}},
        {OUTPUT_POLYLINE_AND_WIPEOUT, {AcDbPolyline::desc(), AcDbWipeout::desc()}},
        {OUTPUT_SOLID_HATCH, {AcDbHatch::desc()}},
        {7, {}},
    };
    for (const KindCase& c : cases) {
        EntityListOwner made;
        CreateLoopEntities(square, c.kind, made.list);
        std::vector<AcRxClass*> classes;
        // isA() gives the class of the object itself, so a derived class would not pass for its
        // base.
        for (AcDbEntity* entity : made.list)
            classes.push_back(entity->isA());
        EXPECT_EQ(classes, c.classes) << "kind " << c.kind;

        EntityListOwner none;
        CreateLoopEntities(empty, c.kind, none.list);
        EXPECT_TRUE(none.list.empty()) << "kind " << c.kind;
    }
}

struct SettingsKindCase {
    int32_t outputKind;
    int32_t generateWipeout;
    int expected;
};

TEST_F(LoopEntitiesTest, TheSettingsChooseTheKind)
{
    // An output kind of 11 gives the hatch whatever the wipeout setting says; the other two values
    // give a polyline. For the wipeout, -3 counts as off and 7 as on, so the value has to be above
    // zero and not merely different from it.
    const SettingsKindCase cases[] = {
        {2, 0, OUTPUT_POLYLINE},
        {2, 1, OUTPUT_POLYLINE_AND_WIPEOUT},
        {11, 0, OUTPUT_SOLID_HATCH},
        {11, 1, OUTPUT_SOLID_HATCH},
        {5, -3, OUTPUT_POLYLINE},
        {5, 7, OUTPUT_POLYLINE_AND_WIPEOUT},
    };
    const CKlvClosedLoop square = SquareLoop(0, 0, 2);
    for (const SettingsKindCase& c : cases) {
        m_Settings.m_output_kind = c.outputKind;
        m_Settings.m_generate_wipeout = c.generateWipeout;
        EXPECT_EQ(OutputKindFromSettings(), c.expected) << c.outputKind << ", " << c.generateWipeout;
        EntityListOwner bySettings, byKind;
        CreateLoopEntitiesBySettings(square, bySettings.list);
        CreateLoopEntities(square, c.expected, byKind.list);
        EXPECT_EQ(bySettings.list.size(), byKind.list.size());
    }
    // Without settings the kind falls back to the plain polyline. This comes last because the
    // cases above need the settings in place.
    g_pSettings = nullptr;
    EXPECT_EQ(OutputKindFromSettings(), OUTPUT_POLYLINE);
}

TEST_F(LoopEntitiesTest, TheHatchIsSolidWithTheOutlineAndItsIslands)
{
    CKlvClosedLoop square = SquareLoop(0, 0, 4);
    square.m_Islands.push_back({{1, 1, 0}, {1, 2, 0.5}, {2, 2, 0}});
    // An island without vertices must be passed over, so the hatch has two loops and not three.
    square.m_Islands.push_back({});
    const PolylineVertexList vertices = VerticesOf(square);
    EntityListOwner made;
    CreateSolidHatch(square, vertices, made.list);
    AcDbHatch* hatch = SoleEntity<AcDbHatch>(made.list);
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->isSolidFill());
    EXPECT_EQ(hatch->normal(), AcGeVector3d::kZAxis);
    EXPECT_EQ(hatch->elevation(), 0.0);
    EXPECT_FALSE(hatch->associative());
    EXPECT_EQ(hatch->hatchStyle(), AcDbHatch::kNormal);
    EXPECT_TRUE(hatch->isEvaluated());
    ASSERT_EQ(hatch->numLoops(), 2);

    Adesk::Int32 type = 0;
    AcGePoint2dArray points;
    AcGeDoubleArray bulges;
    hatch->getLoopAt(0, type, points, bulges);
    EXPECT_TRUE(type & AcDbHatch::kExternal);
    // The four corners and the first one repeated to close the loop; the island likewise grows
    // from three points to four.
    ASSERT_EQ(points.length(), 5);
    EXPECT_EQ(points.first(), points.last());
    EXPECT_EQ(points.first(), AcGePoint2d(vertices.front().x, vertices.front().y));

    hatch->getLoopAt(1, type, points, bulges);
    EXPECT_FALSE(type & AcDbHatch::kExternal);
    ASSERT_EQ(points.length(), 4);
    EXPECT_EQ(points.last(), AcGePoint2d(1, 1));
    // The bulge stays at its own vertex, (1, 2): closing the loop must not shift the bulges
    // against the points.
    EXPECT_DOUBLE_EQ(bulges[1], 0.5);

    EntityListOwner none;
    CreateSolidHatch(square, PolylineVertexList(), none.list);
    CreateLoopPolyline(PolylineVertexList(), none.list);
    EXPECT_TRUE(none.list.empty());
}

TEST_F(LoopEntitiesTest, TheWipeoutMasksTheRingInPlaneCoordinates)
{
    const CKlvClosedLoop square = SquareLoop(1, 2, 3);
    const LoopRing& ring = square.m_Polygon.outer();
    ASSERT_EQ(ring.size(), 5u);
    EntityListOwner made;
    CreateLoopWipeout(ring, made.list);
    AcDbWipeout* wipeout = SoleEntity<AcDbWipeout>(made.list);
    ASSERT_NE(wipeout, nullptr);
    EXPECT_EQ(wipeout->clipBoundaryType(), AcDb::kPoly);
    ASSERT_EQ(wipeout->clipBoundary().length(), 5);
    AcGePoint3dArray world;
    // Compared in world coordinates, so the conversion of the ring into the wipeout's own plane
    // has to undo itself exactly, for a square away from the origin.
    ASSERT_EQ(wipeout->getVertices(world), Acad::eOk);
    ASSERT_GE(world.length(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(world[i].x, ring[i].x, 1e-12);
        EXPECT_NEAR(world[i].y, ring[i].y, 1e-12);
        EXPECT_NEAR(world[i].z, 0.0, 1e-12);
    }
}

TEST_F(LoopEntitiesTest, ARefusedWipeoutIsNotMade)
{
    const CKlvClosedLoop square = SquareLoop(0, 0, 1);
    for (cadhost::db::Failure failure : {cadhost::db::Failure::WipeoutImageDefinition,
                                         cadhost::db::Failure::WipeoutOrientation,
                                         cadhost::db::Failure::WipeoutClipBoundary}) {
        // Cleared on each pass, so that one step at a time is refused and each has to discard the
        // wipeout by itself.
        cadhost::db::ClearFailures();
        cadhost::db::SetFailure(failure, true);
        EntityListOwner made;
        CreateLoopWipeout(square.m_Polygon.outer(), made.list);
        EXPECT_TRUE(made.list.empty()) << static_cast<int>(failure);
    }
    // With no failure set any more, it is the ring that is refused: two points or none enclose
    // nothing.
    cadhost::db::ClearFailures();
    EntityListOwner made;
    LoopRing two;
    two.push_back(AcGePoint2d(0, 0));
    two.push_back(AcGePoint2d(1, 0));
    CreateLoopWipeout(two, made.list);
    CreateLoopWipeout(LoopRing(), made.list);
    EXPECT_TRUE(made.list.empty());
}

TEST_F(LoopEntitiesTest, ArcBulgeIsTheQuarterTangentOfTheCounterClockwiseSweep)
{
    const AcGePoint3d c(2, 3, 0);
    struct {
        double from, to, bulge;
    } const cases[] = {
        {0, kPi / 2, std::tan(kPi / 8)},
        {0, kPi, 1.0},
        {kPi / 2, 0, std::tan(3 * kPi / 8)},
        {kPi, 0, 1.0},
    };
    for (const auto& k : cases) {
        // The centre lies off the origin and the radius is 2, so neither may enter into the
        // result.
        const AcGePoint3d a = c + AcGeVector3d(2 * std::cos(k.from), 2 * std::sin(k.from), 0);
        const AcGePoint3d b = c + AcGeVector3d(2 * std::cos(k.to), 2 * std::sin(k.to), 0);
        EXPECT_NEAR(ComputeArcBulge(a, b, c), k.bulge, 1e-12) << k.from << " to " << k.to;
    }
    // With all three points in one place there is no angle to measure, and the result only has to
    // be finite.
    EXPECT_TRUE(std::isfinite(ComputeArcBulge(c, c, c)));
}

}  // namespace
