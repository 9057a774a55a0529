// The plane of an entity, the plane a list of curves shares and the groups of
// curves taken plane by plane.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "plane_fixture.h"
#include "frame/ResultCodes.h"
#include "job/plane/CommonPlane.h"
#include "job/DivData.h"

namespace {

const double kPi = 3.141592653589793;

// Adds a short name for the three-point test, so the list cases can ask whether a plane holds an
// entry's object.
class CommonPlaneTest : public PlaneTest {
protected:
    // The object is on the plane at its ends and its middle.
    static bool Holds(const AcGePlane& plane, AcRxObject* object) { return IsCurveOnPlane(object, plane); }
};

// One entity and the plane expected of it. A zero normal means that any direction will do, as for
// an upright line, through which many upright planes pass; then onPlane and the curve itself
// decide. Cases that find no plane use neither field.
struct EntityPlaneCase {
    const char* name;
    std::function<AcDbEntity*()> make;
    int status;
    AcGeVector3d normal;  // expected, when found
    AcGePoint3d onPlane;
};

// The vertices lie far from the origin on purpose: a plane anchored at the first vertex would show
// (50, 60, 3), one anchored below or above the origin shows (0, 0, 3).
AcDbPolyline* RaisedPolyline()
{
    auto* pl = new AcDbPolyline();
    pl->addVertexAt(0, AcGePoint2d(50, 60));
    pl->addVertexAt(1, AcGePoint2d(70, 60));
    pl->setElevation(3.0);
    return pl;
}

TEST_F(CommonPlaneTest, EachKindGivesItsPlane)
{
    const AcGeVector3d tilted = AcGeVector3d(1, 1, 1).normal();
    const AcGeVector3d down(0, 0, -1);
    // For the rising line the direction is (1, 0, 1). The normal (-1, 0, 1) is at right angles to
    // it and leans least from Z, so the plane stays level along Y and holds (2, 5, 2), since -2 +
    // 2 = 0. A 3D polyline gives no plane even when its points are flat.
    const std::vector<EntityPlaneCase> cases = {
        {"flat line", [] { return Line({0, 0, 2}, {4, 1, 2}); }, RESULT_OK, AcGeVector3d::kZAxis, {9, 9, 2}},
        {"rising line: the most level plane through it", [] { return Line({0, 0, 0}, {1, 0, 1}); }, RESULT_OK,
         AcGeVector3d(-1, 0, 1).normal(), {2, 5, 2}},
        {"upright line: a plane through it", [] { return Line({1, 2, 0}, {1, 2, 5}); }, RESULT_OK,
         AcGeVector3d(), {1, 2, 3}},
        {"line too short", [] { return Line({0, 0, 0}, {1e-7, 0, 0}); }, PLANE_NOT_FOUND, AcGeVector3d::kZAxis, {}},
        {"line not a number", [] { return Line({std::nan(""), 0, 0}, {1, 0, 0}); }, PLANE_NOT_FOUND,
         AcGeVector3d::kZAxis, {}},
        {"tilted arc", [tilted] { return new AcDbArc({1, 1, 1}, tilted, 2.0, 0.0, 1.0); }, RESULT_OK, tilted,
         {1, 1, 1}},
        {"circle facing down", [down] { return new AcDbCircle({0, 0, 4}, down, 1.0); }, RESULT_OK, down, {0, 0, 4}},
        {"ellipse", [tilted] { return new AcDbEllipse({0, 0, 0}, tilted, AcGeVector3d(1, -1, 0), 0.5, 0.0, 1.0); },
         RESULT_OK, tilted, {0, 0, 0}},
        {"polyline: through the origin's foot", [] { return RaisedPolyline(); }, RESULT_OK, AcGeVector3d::kZAxis,
         {0, 0, 3}},
        {"2d polyline",
         [] { return new AcDb2dPolyline(AcDb::k2dSimplePoly, Points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}), 2.0); },
         RESULT_OK, AcGeVector3d::kZAxis, {7, 7, 2}},
        {"tilted planar spline: through the origin's foot",
         [] { return new AcDbSpline(Points({{0, 0, 5}, {2, 1, 5}, {4, 0, 5}, {6, 3, 5}})); }, RESULT_OK,
         AcGeVector3d::kZAxis, {0, 0, 5}},
        {"3d polyline", [] { return new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})); },
         PLANE_NOT_FOUND, AcGeVector3d::kZAxis, {}},
        {"point", [] { return new AcDbPoint(AcGePoint3d(1, 1, 1)); }, PLANE_NOT_FOUND, AcGeVector3d::kZAxis, {}},
    };
    for (const EntityPlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AcDbEntity> entity(c.make());
        // Starts as an upright plane away from the origin, so a failing call that left it
        // untouched would be caught: on PLANE_NOT_FOUND the XY plane must come back.
        AcGePlane plane(AcGePoint3d(7, 7, 7), AcGeVector3d::kXAxis);
        ASSERT_EQ(GetEntityPlane(entity.get(), plane), c.status);
        if (c.status != RESULT_OK) {
            EXPECT_TRUE(plane.isCoplanarTo(AcGePlane::kXYPlane));
            continue;
        }
        ASSERT_TRUE(plane.isValid());
        EXPECT_NEAR(plane.normal().length(), 1.0, 1e-12);
        // isEqualTo and not isParallelTo, because the side a plane faces matters: the circle
        // facing down has to keep its downward normal.
        if (!c.normal.isZeroLength()) {
            EXPECT_TRUE(plane.normal().isEqualTo(c.normal, AcGeTol(1e-9, 1e-9)));
        }
        EXPECT_TRUE(plane.isOn(c.onPlane, AcGeTol(1e-9, 1e-9)));
        if (AcDbCurve::cast(entity.get())) {
            EXPECT_TRUE(IsCurveOnPlane(entity.get(), plane));
        }
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CommonPlaneTest, APolylinePlaneIsAnchoredAtTheOriginsFoot)
{
    std::unique_ptr<AcDbPolyline> pl(RaisedPolyline());
    AcGePlane plane;
    GetEntityPlane(pl.get(), plane);
    // Checks the anchor point itself; isOn in the test above would accept any point at height 3.
    EXPECT_TRUE(plane.pointOnPlane().isEqualTo(AcGePoint3d(0, 0, 3)));
}

TEST_F(CommonPlaneTest, ANonPlanarSplineOrNoEntityGivesNoPlane)
{
    std::unique_ptr<AcDbSpline> spline(new AcDbSpline(Points({{0, 0, 0}, {2, 1, 3}, {4, 0, 0}, {6, 3, 5}})));
    AcGePlane plane;
    EXPECT_EQ(GetEntityPlane(spline.get(), plane), PLANE_NOT_FOUND);
    // A twisted spline is an ordinary outcome and goes to the debug log without a message box. A
    // null entity is reported in a box, which is why the empty box list is checked before that
    // call.
    EXPECT_NE(cadhost::DebugLogText().find(L"*** Non-Planar Spline! ***"), std::wstring::npos);
    EXPECT_FALSE(IsEntityPlanar(spline.get()));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(GetEntityPlane(nullptr, plane), PLANE_NOT_FOUND);
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"PointerObject error #1111"}));
}

TEST_F(CommonPlaneTest, ACurveIsOnAPlaneWithBothEndsAndItsMiddle)
{
    // A half circle standing on the XY plane: its ends touch it, its top does not.
    std::unique_ptr<AcDbArc> standing(new AcDbArc({0, 0, 0}, AcGeVector3d::kXAxis, 1.0, 0.0, kPi));
    // The ends miss the plane by 0.0005 on opposite sides and must still count as on it, so the
    // tolerance used is wider than that.
    std::unique_ptr<AcDbLine> flat(Line({0, 0, 0.0005}, {3, 3, -0.0005}));
    std::unique_ptr<AcDbPoint> point(new AcDbPoint(AcGePoint3d::kOrigin));
    EXPECT_FALSE(IsCurveOnPlane(standing.get(), AcGePlane::kXYPlane));
    EXPECT_TRUE(IsCurveOnPlane(flat.get(), AcGePlane::kXYPlane));
    // Nothing of a point or of no object is on a plane through the origin.
    EXPECT_FALSE(IsCurveOnPlane(point.get(), AcGePlane::kXYPlane));
    EXPECT_FALSE(IsCurveOnPlane(nullptr, AcGePlane::kXYPlane));
    EXPECT_TRUE(IsEntityPlanar(flat.get()));
}

// A list of curves and the plane expected for it. The first curve alone doesn't fix a plane when
// it is a line, so third names a further point that tells the right plane from others through that
// line.
struct CommonCase {
    const char* name;
    std::function<std::vector<AcDbEntity*>()> make;
    int status;
    AcGePoint3d third;  // a point the plane must hold besides the first curve
};

TEST_F(CommonPlaneTest, TheCommonPlaneOfAList)
{
    const AcGeVector3d tilted = AcGeVector3d(1, -2, 2).normal();
    const AcGePlane slope(AcGePoint3d(1, 1, 1), tilted);
    AcGeVector3d u, v;
    AcGePoint3d o;
    // Takes a point and two axes in the slope, so that points such as o + v * 5 lie on it by
    // construction.
    slope.getCoordSystem(o, u, v);
    // When a line comes first, a later curve has to supply a point off its carrier. In the third
    // case (1, 0, 0) lies on the line and is no use, so (1, 1, 1) decides. Where nothing helps,
    // the expected plane is the level one through the line, such as z = 1 for the lone line.
    const std::vector<CommonCase> cases = {
        {"circle first: its own plane",
         [&] { return std::vector<AcDbEntity*>{new AcDbCircle(o, tilted, 2.0), Line(o, o + u * 3)}; }, RESULT_OK,
         o + v * 5},
        {"line first with an arc of its tilted plane",
         [&] { return std::vector<AcDbEntity*>{Line(o, o + u), new AcDbArc(o + v * 4, tilted, 1.0, 0.0, 2.0)}; },
         RESULT_OK, o + v * 4 + u},
        {"second curve starts on the line: its other end is the third point",
         [] { return std::vector<AcDbEntity*>{Line({0, 0, 0}, {2, 0, 0}), Line({1, 0, 0}, {1, 1, 1})}; }, RESULT_OK,
         {1, 1, 1}},
        {"every line along the first", [] {
             return std::vector<AcDbEntity*>{Line({0, 0, 0}, {1, 0, 0}), Line({2, 0, 0}, {5, 0, 0}),
                                             Line({-1, 0, 0}, {-3, 0, 0})};
         }, PLANE_NOT_FOUND, {7, 7, 0}},
        {"a lone line", [] { return std::vector<AcDbEntity*>{Line({0, 0, 1}, {1, 0, 1})}; }, PLANE_NOT_FOUND,
         {7, 7, 1}},
        // The circle touches the line's carrier with its seam only: it gives no
        // third point, and the world origin on that carrier gives no plane.
        {"closed curve touching the line at its seam", [] {
             return std::vector<AcDbEntity*>{Line({0, 0, 0}, {1, 0, 0}),
                                             new AcDbCircle({-1, 0, 0}, AcGeVector3d::kYAxis, 1.0)};
         }, PLANE_NOT_FOUND, {7, 7, 0}},
        {"upright line and a curve beside it", [] {
             return std::vector<AcDbEntity*>{Line({0, 0, 0}, {0, 0, 2}), Line({0, 0, 2}, {3, 0, 2})};
         }, RESULT_OK, {3, 0, 0}},
    };
    for (const CommonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the objects of the case before, so that they don't pile up in base over the
        // loop.
        DeleteObjects(base);
        const ObjectEntryList list = entries(c.make());
        AcGePlane plane;
        ASSERT_EQ(FindCommonPlane(list, plane, g_PlaneTol), c.status);
        // Holds for PLANE_NOT_FOUND too: the caller still gets a valid plane through the first
        // curve, though not one proved to hold the rest.
        ASSERT_TRUE(plane.isValid());
        EXPECT_TRUE(Holds(plane, EntryObject(list.front())));
        EXPECT_TRUE(plane.isOn(c.third, g_PlaneTol));
        if (c.status == RESULT_OK) {
            for (const ObjectEntry& entry : list)
                EXPECT_TRUE(Holds(plane, EntryObject(entry)));
        }
    }
    // Preset to an upright plane to show that an empty list overwrites it with the XY plane and
    // still counts as RESULT_OK.
    AcGePlane plane(AcGePoint3d(0, 0, 9), AcGeVector3d::kXAxis);
    EXPECT_EQ(FindCommonPlane(ObjectEntryList(), plane, g_PlaneTol), RESULT_OK);
    EXPECT_TRUE(plane.isCoplanarTo(AcGePlane::kXYPlane));
}

TEST_F(CommonPlaneTest, GroupsAreTakenPlaneByPlane)
{
    AcDbSpline* twisted = new AcDbSpline(Points({{0, 0, 0}, {2, 1, 3}, {4, 0, 0}, {6, 3, 5}}));
    // Two planes are mixed, z = 0 and z = 5, with a curve between them that fits neither. The
    // first entry left in the list sets the plane of the next group.
    ObjectEntryList source = entries({
        new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0),
        new AcDbCircle({0, 0, 5}, AcGeVector3d::kZAxis, 1.0),
        twisted,
        Line({3, 0, 0}, {3, 3, 0}),
        new AcDbArc({0, 0, 5}, 2.0, 0.0, 1.0),
    });
    ObjectEntryList group;
    AcGePlane plane;
    ASSERT_EQ(CDivData::ExtractPlaneGroup(source, group, plane, g_PlaneTol), RESULT_OK);
    EXPECT_EQ(group.size(), 2u);
    EXPECT_TRUE(plane.isOn(AcGePoint3d(9, 9, 0), g_PlaneTol));
    // The group is passed in still holding the two entries of the first call. A size of 2 and not
    // 4 shows that each call replaces its content.
    ASSERT_EQ(CDivData::ExtractPlaneGroup(source, group, plane, g_PlaneTol), RESULT_OK);
    EXPECT_EQ(group.size(), 2u);
    EXPECT_TRUE(plane.isOn(AcGePoint3d(9, 9, 5), g_PlaneTol));
    // Five entries went in and two groups of two came out, so the twisted spline was dropped on
    // the way and is in neither group.
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(CDivData::ExtractPlaneGroup(source, group, plane, g_PlaneTol), RESULT_FAIL);
    // The twisted spline left the list but is still the base's.
    EXPECT_EQ(base.right.count(twisted), 1u);
}

TEST_F(CommonPlaneTest, EveryCallTakesAtLeastOneEntry)
{
    // Colinear lines give no plane; a planar 3D polyline off the XY plane gets
    // the XY plane from its first-curve rule, which holds nothing.
    ObjectEntryList source = entries({
        new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}})),
        Line({0, 9, 0}, {1, 9, 0}),
        Line({2, 9, 0}, {3, 9, 0}),
        new AcDbBlockReference(AcGePoint3d::kOrigin, AcDbObjectId()),
    });
    ObjectEntryList group;
    AcGePlane plane;
    std::vector<size_t> sizes;
    // The limit of 10 ends the loop if a call returns without taking an entry; the check for an
    // empty source then fails instead of the test hanging.
    for (int guard = 0; !source.empty() && guard < 10; ++guard) {
        ASSERT_EQ(CDivData::ExtractPlaneGroup(source, group, plane, g_PlaneTol), RESULT_OK);
        sizes.push_back(group.size());
    }
    EXPECT_TRUE(source.empty());
    // The polyline's XY plane takes the two lines; the polyline and the
    // reference then go alone.
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 1, 1}));
    // The polyline's own plane did not hold it, which is logged with the class name instead of
    // ending in a failure.
    EXPECT_NE(cadhost::DebugLogText().find(L"---Critical Mismatch 1---"), std::wstring::npos);
    EXPECT_NE(cadhost::DebugLogText().find(L"Object Type: AcDb3dPolyline"), std::wstring::npos);
}

TEST_F(CommonPlaneTest, AnEntryThatHoldsNoDatabaseObjectIsReportedAndStays)
{
    ObjectBase foreign;
    // The right side is a class descriptor, a runtime object that is no database object, so the
    // entry exists but can't be treated as an entity.
    foreign.insert(ObjectRelation(AcDbObjectId(), AcDbLine::desc()));
    ObjectEntryList source = EntriesOf(foreign);
    ObjectEntryList group;
    AcGePlane plane;
    EXPECT_EQ(CDivData::ExtractPlaneGroup(source, group, plane, g_PlaneTol), RESULT_OK);
    // The entry is still handed over in the group, with RESULT_OK, so a caller looping until the
    // source is empty gets past it.
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(BoxTexts().front(), L"PointerObject error #1101-1");
    foreign.clear();  // the class descriptor is not ours to delete
}

TEST_F(CommonPlaneTest, MovingFromAnEmptyListChangesNothing)
{
    ObjectEntryList kept = entries({Line({0, 0, 0}, {1, 0, 0})});
    ObjectEntryList empty;
    // An empty source is refused before the target is touched: the line in kept is still there
    // afterwards.
    EXPECT_EQ(CDivData::MoveObjectsOnPlane(empty, kept, AcGePlane::kXYPlane, g_PlaneTol), RESULT_FAIL);
    EXPECT_EQ(kept.size(), 1u);
    // This line lies at z = 7, off the plane asked for. After the move the target holds one entry,
    // not two, so what it held before is discarded and replaced by the line taken from kept.
    ObjectEntryList onPlane = entries({Line({0, 0, 7}, {1, 0, 7})});
    EXPECT_EQ(CDivData::MoveObjectsOnPlane(kept, onPlane, AcGePlane::kXYPlane, g_PlaneTol), RESULT_OK);
    EXPECT_EQ(onPlane.size(), 1u);
    EXPECT_TRUE(kept.empty());
}

}  // namespace
