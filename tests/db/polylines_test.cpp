// Old-style 2D and 3D polylines: parameters by vertex index, explode, bad calls.
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The bulge of a vertex shapes the segment that leaves it, so the last one matters only when the
// polyline is closed.
struct Poly2dCase {
    const char* name;
    AcGeVector3d normal;
    double elevation;
    bool closed;
    std::vector<double> bulges;  // per vertex of the square below
};

// Takes over the pieces from explode so that they are freed even when an ASSERT leaves the test
// early. Call it once per array, since a second call would delete the same pieces again.
std::vector<std::unique_ptr<AcDbEntity>> Own(const AcDbVoidPtrArray& pieces)
{
    std::vector<std::unique_ptr<AcDbEntity>> own;
    for (void* p : pieces)
        own.emplace_back(static_cast<AcDbEntity*>(p));
    return own;
}

}  // namespace

using Polylines = DbTest;

// The 2D polyline must give the very numbers of the lightweight polyline with
// the same vertices, whatever its plane.
TEST_F(Polylines, TwoDimensionalAgreesWithTheLightweightPolyline)
{
    // The tilted normal is not of unit length, and the downward one turns the plane over, which
    // also reverses how bulges look from above.
    const Poly2dCase cases[] = {
        {"flat open lines", AcGeVector3d::kZAxis, 0.0, false, {0, 0, 0, 0}},
        {"closed with bulges", AcGeVector3d::kZAxis, 3.0, true, {0.5, 0, -1.0, 0.25}},
        {"tilted normal", AcGeVector3d(1, 2, 3), -2.0, true, {1.0, 0, 0, -0.3}},
        {"downward normal", AcGeVector3d(0, 0, -1), 1.5, false, {0, 0.7, 0, 0}},
    };
    const AcGePoint2d square[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (const Poly2dCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcDb2dPolyline p2;
        AcDbPolyline lw;
        for (int i = 0; i < 4; ++i) {
            // The height of 99 must have no effect: the z of a 2D vertex is ignored and the
            // elevation places the curve.
            ASSERT_EQ(p2.appendVertex(AcDb2dVertex(AcGePoint3d(square[i].x, square[i].y, 99), c.bulges[i])),
                      Acad::eOk);
            lw.addVertexAt(i, square[i], c.bulges[i]);
        }
        ASSERT_EQ(p2.setNormal(c.normal), Acad::eOk);
        ASSERT_EQ(p2.setElevation(c.elevation), Acad::eOk);
        lw.setNormal(c.normal);
        lw.setElevation(c.elevation);
        if (c.closed) {
            p2.makeClosed();
            lw.setClosed(true);
        }
        EXPECT_EQ(p2.isClosed(), c.closed);
        double s2 = -1, e2 = -1, elw = -1;
        ASSERT_EQ(p2.getStartParam(s2), Acad::eOk);
        ASSERT_EQ(p2.getEndParam(e2), Acad::eOk);
        lw.getEndParam(elw);
        EXPECT_EQ(s2, 0.0);
        // Four vertices make three segments, and closing adds a fourth, so the parameter runs to 3
        // or 4.
        EXPECT_EQ(e2, c.closed ? 4.0 : 3.0);
        EXPECT_EQ(e2, elw);
        for (int i = 0; i <= 12; ++i) {
            // Thirteen samples from end to end: steps of a quarter when open and a third when
            // closed, so both vertices and points inside segments are met.
            const double t = e2 * i / 12;
            AcGePoint3d a, b;
            ASSERT_EQ(p2.getPointAtParam(t, a), Acad::eOk);
            lw.getPointAtParam(t, b);
            EXPECT_EQ(a, b) << t;
            // The zero tolerance asks for identical coordinates, not merely close ones.
            EXPECT_TRUE(a.isEqualTo(b, AcGeTol(0, 0))) << t;
            double da = 0, db = 0;
            p2.getDistAtParam(t, da);
            lw.getDistAtParam(t, db);
            EXPECT_EQ(da, db);
            double back = -1;
            ASSERT_EQ(p2.getParamAtPoint(a, back), Acad::eOk) << t;
            // On a closed curve the first and last samples are the same point, so parameter 0 or 4
            // would be a correct answer and the round trip is not compared there.
            if (!(c.closed && (i == 0 || i == 12))) {
                EXPECT_NEAR(back, t, 1e-9);
            }
        }
        // Vertex i lies at parameter i, in world coordinates.
        for (unsigned int i = 0; i < 4; ++i) {
            AcGePoint3d v, at;
            ASSERT_EQ(p2.getPointAt(i, v), Acad::eOk);
            p2.getPointAtParam(i, at);
            EXPECT_TRUE(v.isEqualTo(at));
        }
        AcGePlane plane;
        AcDb::Planarity planarity;
        ASSERT_EQ(p2.getPlane(plane, planarity), Acad::eOk);
        EXPECT_EQ(planarity, AcDb::kPlanar);
        // Compares direction only, because the normals given, such as (1, 2, 3), need not have
        // unit length.
        EXPECT_TRUE(plane.normal().isParallelTo(c.normal));
    }
}

TEST_F(Polylines, TwoDimensionalExplodesIntoLinesAndArcsWithItsProperties)
{
    cadhost::db::AddLayer(L"Edges");
    AcGePoint3dArray pts;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 0, 0),
                                 AcGePoint3d(10, 10, 0)})
        pts.append(p);
    AcGeDoubleArray bulges;
    // The second bulge belongs to the segment between the two equal points and goes away with it.
    // The third, 1.0, makes a half circle from (10, 0) to (10, 10).
    for (double b : {0.0, -0.5, 1.0, 0.0})
        bulges.append(b);
    // The points have z = 0; the 2.0 is the elevation, which is why the pieces are expected at z =
    // 2. The true closes the polyline.
    AcDb2dPolyline pl(AcDb::k2dSimplePoly, pts, 2.0, true, 0.0, 0.0, &bulges);
    ASSERT_EQ(pl.setLayer(L"Edges"), Acad::eOk);
    pl.setColorIndex(3);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(pl.explode(pieces), Acad::eOk);
    auto own = Own(pieces);
    // The repeated vertex gives a zero-length segment, which is dropped.
    ASSERT_EQ(own.size(), 3u);
    EXPECT_TRUE(own[0]->isKindOf(AcDbLine::desc()));
    auto* arc = AcDbArc::cast(own[1].get());
    ASSERT_NE(arc, nullptr);
    // A half circle has its centre in the middle of its chord, here (10, 5), and half the chord as
    // radius, 5.
    EXPECT_TRUE(arc->center().isEqualTo(AcGePoint3d(10, 5, 2)));
    EXPECT_NEAR(arc->radius(), 5.0, 1e-12);
    auto* closing = AcDbLine::cast(own[2].get());
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->startPoint().isEqualTo(AcGePoint3d(10, 10, 2)));
    EXPECT_TRUE(closing->endPoint().isEqualTo(AcGePoint3d(0, 0, 2)));
    // Pieces take the layer and colour of the polyline, on arcs as well as lines.
    for (auto& e : own) {
        EXPECT_EQ(std::wstring(e->layer()), L"Edges");
        EXPECT_EQ(e->colorIndex(), 3);
    }
}

TEST_F(Polylines, TwoDimensionalTransformKeepsPointsOnTheCurve)
{
    AcDb2dPolyline pl;
    pl.appendVertex(AcDb2dVertex(AcGePoint3d(0, 0, 0), 0.5, 1.0, 2.0));
    pl.appendVertex(AcDb2dVertex(AcGePoint3d(5, 1, 0)));
    pl.appendVertex(AcDb2dVertex(AcGePoint3d(6, 4, 0)));
    pl.setElevation(1.0);
    // Applied from right to left: scale by 2, rotate, then move. The axis is not along z, so the
    // plane of the curve tilts and the normal and elevation must change with the vertices.
    const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) *
                           AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 0, 1)) * AcGeMatrix3d::scaling(2.0);
    // The expected points are taken and mapped before the curve changes. Three open vertices run
    // from 0 to 2, so the step is 0.25.
    std::vector<AcGePoint3d> before;
    for (int i = 0; i <= 8; ++i) {
        AcGePoint3d p;
        pl.getPointAtParam(2.0 * i / 8, p);
        before.push_back(m.apply(p));
    }
    ASSERT_EQ(pl.transformBy(m), Acad::eOk);
    for (int i = 0; i <= 8; ++i) {
        AcGePoint3d p;
        pl.getPointAtParam(2.0 * i / 8, p);
        EXPECT_TRUE(p.isEqualTo(before[i], AcGeTol(1e-9, 1e-9))) << i;
    }
    // Widths are lengths and grow with the scale: 1 and 2 become 2 and 4.
    EXPECT_NEAR(pl.vertexAt(0)->startWidth(), 2.0, 1e-12);
    EXPECT_NEAR(pl.vertexAt(0)->endWidth(), 4.0, 1e-12);
    AcGeMatrix3d uneven;
    uneven.entry[0][0] = 2.0;
    // Stretching one axis would turn the circular arcs into ellipses, which bulges cannot
    // describe.
    EXPECT_EQ(pl.transformBy(uneven), Acad::eCannotScaleNonUniformly);
}

TEST_F(Polylines, ThreeDimensionalRunsStraightBetweenVertices)
{
    AcGePoint3dArray pts;
    // The segments are 5, 0 and 12 long. The repeated point still takes up a whole unit of
    // parameter, so the end is 3 and not 2.
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0), AcGePoint3d(3, 4, 0),
                                 AcGePoint3d(3, 4, 12)})
        pts.append(p);
    AcDb3dPolyline pl(AcDb::k3dSimplePoly, pts);
    double end = 0, d = 0, t = 0;
    ASSERT_EQ(pl.getEndParam(end), Acad::eOk);
    EXPECT_EQ(end, 3.0);
    AcGePoint3d p;
    // A quarter of the way along the third segment: z is 12 / 4 = 3, and the distance is 5 + 0 + 3
    // = 8.
    ASSERT_EQ(pl.getPointAtParam(2.25, p), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(3, 4, 3)));
    ASSERT_EQ(pl.getDistAtParam(2.25, d), Acad::eOk);
    EXPECT_DOUBLE_EQ(d, 8.0);
    // The way back from distance to parameter has to step over the segment of no length without
    // dividing by it.
    ASSERT_EQ(pl.getParamAtDist(8.0, t), Acad::eOk);
    EXPECT_DOUBLE_EQ(t, 2.25);
    ASSERT_EQ(pl.getParamAtPoint(AcGePoint3d(1.5, 2, 0), t), Acad::eOk);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // A point 0.1 off the line is refused; it is not moved to the nearest point on the curve.
    EXPECT_EQ(pl.getParamAtPoint(AcGePoint3d(1.5, 2, 0.1), t), Acad::eInvalidInput);
    AcGePoint3d s, e;
    pl.getStartPoint(s);
    pl.getEndPoint(e);
    EXPECT_EQ(s, AcGePoint3d(0, 0, 0));
    EXPECT_EQ(e, AcGePoint3d(3, 4, 12));
    EXPECT_TRUE(pl.isPlanar());  // three distinct points always span a plane

    AcDbVoidPtrArray pieces;
    ASSERT_EQ(pl.explode(pieces), Acad::eOk);
    auto own = Own(pieces);
    ASSERT_EQ(own.size(), 2u);  // the zero-length segment is dropped
    EXPECT_EQ(AcDbLine::cast(own[1].get())->endPoint(), AcGePoint3d(3, 4, 12));

    // Closing adds the segment back to the first vertex.
    pl.makeClosed();
    pl.getEndParam(end);
    // The repeated vertex still counts: four vertices and the closing segment end at 4, though
    // explode gives only three lines.
    EXPECT_EQ(end, 4.0);
    pl.getEndPoint(e);
    EXPECT_EQ(e, AcGePoint3d(0, 0, 0));
    AcDbVoidPtrArray closed;
    pl.explode(closed);
    auto ownClosed = Own(closed);
    ASSERT_EQ(ownClosed.size(), 3u);
    EXPECT_EQ(AcDbLine::cast(ownClosed[2].get())->endPoint(), AcGePoint3d(0, 0, 0));
    double total = 0;
    pl.getDistAtParam(end, total);
    // The closing line from (3, 4, 12) to the origin is 13 long, as 9 + 16 + 144 = 169.
    EXPECT_DOUBLE_EQ(total, 5.0 + 12.0 + 13.0);
}

TEST_F(Polylines, ThreeDimensionalPlanarity)
{
    // A single point counts as linear. The tilted points all have x equal to z, and in the twisted
    // case the last point is lifted off the plane of the other three.
    struct Case {
        const char* name;
        std::vector<AcGePoint3d> pts;
        AcDb::Planarity planarity;
    } cases[] = {
        {"one point", {{1, 1, 1}}, AcDb::kLinear},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}, AcDb::kLinear},
        {"tilted plane", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}, AcDb::kPlanar},
        {"twisted", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, AcDb::kNonPlanar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDb3dPolyline pl;
        for (const AcGePoint3d& p : c.pts)
            pl.appendVertex(AcDb3dPolylineVertex(p));
        AcGePlane plane;
        AcDb::Planarity planarity = AcDb::kNonPlanar;
        const Acad::ErrorStatus es = pl.getPlane(plane, planarity);
        EXPECT_EQ(planarity, c.planarity);
        // The planarity is set even when the call fails, so a caller can tell a twisted curve from
        // other errors.
        EXPECT_EQ(es, c.planarity == AcDb::kNonPlanar ? Acad::eNotApplicable : Acad::eOk);
        if (c.planarity == AcDb::kPlanar) {
            // Each vertex is measured, so a plane that fits just the first few points would not
            // pass.
            for (const AcGePoint3d& p : c.pts) {
                EXPECT_NEAR(plane.signedDistanceTo(p), 0.0, 1e-12);
            }
        }
    }
}

TEST_F(Polylines, BadCallsAnswerErrors)
{
    AcDb2dPolyline empty2;
    AcDb3dPolyline empty3;
    double t = 0;
    AcGePoint3d p;
    AcDbVoidPtrArray pieces;
    // An empty polyline has no valid parameter, so even 0 is refused.
    EXPECT_EQ(empty2.getPointAtParam(0.0, p), Acad::eInvalidInput);
    EXPECT_EQ(empty3.getPointAtParam(0.0, p), Acad::eInvalidInput);
    EXPECT_NE(empty3.getEndParam(t), Acad::eOk);
    EXPECT_NE(empty3.getStartPoint(p), Acad::eOk);
    EXPECT_EQ(empty2.getPointAt(0, p), Acad::eInvalidIndex);
    EXPECT_EQ(empty2.vertexAt(0), nullptr);
    EXPECT_EQ(empty3.vertexAt(0), nullptr);
    // Exploding an empty polyline succeeds and adds nothing. Callers cannot take eOk to mean that
    // there are pieces.
    EXPECT_EQ(empty2.explode(pieces), Acad::eOk);
    EXPECT_EQ(empty3.explode(pieces), Acad::eOk);
    EXPECT_EQ(pieces.length(), 0);
    EXPECT_EQ(empty2.setNormal(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
    EXPECT_EQ(empty3.setVertexAt(0, AcDb3dPolylineVertex()), Acad::eInvalidIndex);

    AcDb3dPolyline pl;
    pl.appendVertex(AcDb3dPolylineVertex(AcGePoint3d(0, 0, 0)));
    pl.appendVertex(AcDb3dPolylineVertex(AcGePoint3d(1, 0, 0)));
    // Two open vertices give the range 0 to 1. Values outside it are refused, not pulled in to the
    // nearest end.
    EXPECT_EQ(pl.getPointAtParam(1.5, p), Acad::eInvalidInput);
    EXPECT_EQ(pl.getPointAtParam(-0.5, p), Acad::eInvalidInput);
    EXPECT_EQ(pl.getParamAtDist(2.0, t), Acad::eInvalidInput);
    // A NaN fails both t < 0 and t > end, so a range check written that way would let it through.
    EXPECT_EQ(pl.getDistAtParam(std::nan(""), t), Acad::eInvalidInput);
    AcDb2dVertex v;
    EXPECT_EQ(v.setStartWidth(-1.0), Acad::eInvalidInput);
}

TEST_F(Polylines, ResidentPolylinesOpenAndExplodeByClass)
{
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(2, 0, 0));
    AcDbObjectId id2 = cadhost::db::AddEntity(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts));
    AcDbObjectId id3 = cadhost::db::AddEntity(new AcDb3dPolyline(AcDb::k3dSimplePoly, pts));
    // Vertices have classes that can be found by name too, not only the polylines that hold them.
    EXPECT_EQ(acrxFindClass(L"AcDb2dPolyline"), AcDb2dPolyline::desc());
    EXPECT_EQ(acrxFindClass(L"AcDb3dPolylineVertex"), AcDb3dPolylineVertex::desc());
    {
        AcDb3dPolyline* wrong = nullptr;
        // Both kinds are curves, but neither is a kind of the other, so a 2D polyline cannot be
        // opened as a 3D one.
        EXPECT_EQ(acdbOpenObject(wrong, id2, AcDb::kForRead), Acad::eNotThatKindOfClass);
        EXPECT_EQ(wrong, nullptr);
    }
    for (AcDbObjectId id : {id2, id3}) {
        // Opened through the common base, so explode has to reach the right kind by virtual call.
        // Two vertices give one line.
        AcDbObjectPointer<AcDbCurve> c(id, AcDb::kForRead);
        ASSERT_EQ(c.openStatus(), Acad::eOk);
        AcDbVoidPtrArray pieces;
        ASSERT_EQ(c->explode(pieces), Acad::eOk);
        auto own = Own(pieces);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_TRUE(own[0]->isKindOf(AcDbLine::desc()));
    }
}
