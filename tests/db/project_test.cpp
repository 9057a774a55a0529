// Orthogonal projection of splines and polylines onto a plane.
#include "db_arrays.h"
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <memory>

namespace {

// Every point of the curve, dropped along the plane's normal, is the point
// of the projection at the same parameter.
void ExpectProjectedPointwise(const AcDbCurve& curve, const AcDbCurve& projected, const AcGePlane& plane)
{
    // The helper returns void, so a failing ASSERT below leaves only this function and the calling
    // test carries on. Both curves hand back their own parameter range here, because the sampling
    // loop uses one t for both.
    double s = 0, e = 0, ps = 0, pe = 0;
    curve.getStartParam(s);
    curve.getEndParam(e);
    projected.getStartParam(ps);
    projected.getEndParam(pe);
    // The ranges must match exactly, without a tolerance: projection is an affine map, so it moves
    // points but has no reason to change the parameters.
    EXPECT_EQ(ps, s);
    EXPECT_EQ(pe, e);
    // Twenty-five samples take in both ends. With the range 0 to 5, i = 12 gives t = 2.5 and i =
    // 24 gives 5.
    for (int i = 0; i <= 24; ++i) {
        const double t = s + (e - s) * i / 24;
        AcGePoint3d p, q;
        ASSERT_EQ(curve.getPointAtParam(t, p), Acad::eOk);
        ASSERT_EQ(projected.getPointAtParam(t, q), Acad::eOk);
        EXPECT_TRUE(q.isEqualTo(plane.closestPointTo(p), AcGeTol(1e-9, 1e-9))) << t;
    }
}

}  // namespace

using Projections = DbTest;

TEST_F(Projections, TiltedSplineLandsOnThePlanePointByPoint)
{
    // A rational spline in a plane tilted about the X axis.
    const AcGeMatrix3d tilt =
        AcGeMatrix3d::translation(AcGeVector3d(0, 0, 7)) * AcGeMatrix3d::rotation(0.6, AcGeVector3d::kXAxis);
    // The control points are laid out flat in XY and then tilted, so the whole spline stays in one
    // known plane. The edge-on check at the end of the test depends on that.
    AcGePoint3dArray ctrl = Points({{0, 0, 0}, {2, 3, 0}, {5, 3, 0}, {6, -1, 0}, {9, 0, 0}});
    for (AcGePoint3d& p : ctrl)
        p = tilt.apply(p);
    // Five control points of degree 3 need 5 + 3 + 1 = 9 knots. Four equal knots at each end make
    // the curve start and end on its outer control points, and the parameters run from 0 to 5.
    const AcGeDoubleArray knots = Doubles({0, 0, 0, 0, 2, 5, 5, 5, 5});
    const AcGeDoubleArray weights = Doubles({1, 0.5, 2, 1, 1});
    AcDbSpline sp(3, true, false, false, ctrl, knots, weights);
    sp.setColorIndex(4);
    // The second plane faces down and the third has an oblique normal that is not of unit length,
    // so neither the sign nor the length of the normal may affect where the points land.
    const AcGePlane planes[] = {AcGePlane::kXYPlane, AcGePlane(AcGePoint3d(0, 0, -3), AcGeVector3d(0, 0, -1)),
                                AcGePlane(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 4))};
    for (const AcGePlane& plane : planes) {
        AcDbCurve* raw = nullptr;
        ASSERT_EQ(sp.getOrthoProjectedCurve(plane, raw), Acad::eOk);
        // The caller owns the returned curve. Taking it over before the next ASSERT frees it even
        // when the test returns early.
        std::unique_ptr<AcDbCurve> projected(raw);
        auto* ps = AcDbSpline::cast(projected.get());
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->colorIndex(), 4);
        ExpectProjectedPointwise(sp, *ps, plane);
        int degree = 0;
        Adesk::Boolean rational = false, closed = false, periodic = false;
        AcGePoint3dArray c;
        AcGeDoubleArray k, w;
        double ct = 0, kt = 0;
        ps->getNurbsData(degree, rational, closed, periodic, c, k, w, ct, kt);
        // A parallel projection moves control points but leaves their weights alone, so the third
        // weight must still be exactly 2. Dropping the weights would bend the curve differently
        // between its ends.
        EXPECT_TRUE(rational);
        EXPECT_EQ(w.length(), 5);
        EXPECT_EQ(w[2], 2.0);
        AcGePlane onto;
        AcDb::Planarity planarity;
        ASSERT_EQ(ps->getPlane(onto, planarity), Acad::eOk);
        // Only parallelism is asked for, so the normal of the projected curve may point either
        // way.
        EXPECT_TRUE(onto.normal().isParallelTo(plane.normal()));
    }

    // Seen edge-on the spline is a line: the host's answer for a curve it
    // cannot project, as for an arc.
    AcDbCurve* edgeOn = &sp;
    // The tilted Y axis lies in the spline's own plane, so looking along it shows the spline
    // edge-on. The pointer starts out non-null so that the null check afterwards proves the
    // refused call cleared it.
    EXPECT_EQ(sp.getOrthoProjectedCurve(AcGePlane(AcGePoint3d::kOrigin, tilt.apply(AcGeVector3d::kYAxis)), edgeOn),
              Acad::eNotApplicable);
    EXPECT_EQ(edgeOn, nullptr);
    AcDbSpline null;
    EXPECT_NE(null.getOrthoProjectedCurve(AcGePlane::kXYPlane, edgeOn), Acad::eOk);
}

TEST_F(Projections, FitDataIsProjectedWithTheCurve)
{
    // The points and both end tangents have Z parts, so each of them has something to lose when
    // projected onto XY.
    AcDbSpline sp(Points({{0, 0, 0}, {2, 1, 3}, {4, 0, 1}, {5, 2, 2}}), AcGeVector3d(1, 0, 1), AcGeVector3d(0, 1, 1));
    ASSERT_FALSE(sp.isNull());
    AcDbCurve* raw = nullptr;
    ASSERT_EQ(sp.getOrthoProjectedCurve(AcGePlane::kXYPlane, raw), Acad::eOk);
    std::unique_ptr<AcDbCurve> projected(raw);
    auto* ps = AcDbSpline::cast(projected.get());
    ASSERT_NE(ps, nullptr);
    ExpectProjectedPointwise(sp, *ps, AcGePlane::kXYPlane);
    AcGePoint3dArray fit;
    int degree = 0;
    double tol = 0;
    Adesk::Boolean tangents = false;
    AcGeVector3d t0, t1;
    ASSERT_EQ(ps->getFitData(fit, degree, tol, tangents, t0, t1), Acad::eOk);
    ASSERT_EQ(fit.length(), 4);
    // The second fit point (2, 1, 3) drops to (2, 1, 0).
    EXPECT_EQ(fit[1], AcGePoint3d(2, 1, 0));
    EXPECT_TRUE(tangents);
    // Tangents are projected as vectors and keep the length that remains: (1, 0, 1) becomes (1, 0,
    // 0), and (0, 1, 1) becomes (0, 1, 0).
    EXPECT_EQ(t0, AcGeVector3d(1, 0, 0));
    EXPECT_EQ(t1, AcGeVector3d(0, 1, 0));
}

TEST_F(Projections, PolylinesMoveToParallelPlanesAndFlattenWhenStraight)
{
    // A closed right triangle whose first side is an arc: a bulge is the tangent of a quarter of
    // the arc's angle, so 0.5 is about 106 degrees. The 2D polyline below has the same shape, so
    // one loop can check both classes.
    AcDbPolyline lw;
    lw.addVertexAt(0, AcGePoint2d(0, 0), 0.5);
    lw.addVertexAt(1, AcGePoint2d(4, 0));
    lw.addVertexAt(2, AcGePoint2d(4, 3));
    lw.setClosed(true);
    lw.setNormal(AcGeVector3d(0, 1, 1));
    lw.setElevation(2.0);
    lw.setColorIndex(2);
    AcDb2dPolyline p2;
    p2.appendVertex(AcDb2dVertex(AcGePoint3d(0, 0, 0), 0.5));
    p2.appendVertex(AcDb2dVertex(AcGePoint3d(4, 0, 0)));
    p2.appendVertex(AcDb2dVertex(AcGePoint3d(4, 3, 0)));
    p2.makeClosed();
    p2.setNormal(AcGeVector3d(0, 1, 1));
    p2.setElevation(2.0);
    p2.setColorIndex(2);
    const AcGeVector3d n = AcGeVector3d(0, 1, 1).normal();
    // The point (5, -1, 1) is perpendicular to n, so this plane passes through the origin, while
    // the polylines lie at elevation 2 along n. Each point should therefore move by 2 along the
    // normal, although the plane faces the other way.
    const AcGePlane parallel(AcGePoint3d(5, -1, 1), -n);
    for (AcDbCurve* c : {static_cast<AcDbCurve*>(&lw), static_cast<AcDbCurve*>(&p2)}) {
        SCOPED_TRACE(c->isA()->name());
        AcDbCurve* raw = nullptr;
        ASSERT_EQ(c->getOrthoProjectedCurve(parallel, raw), Acad::eOk);
        std::unique_ptr<AcDbCurve> projected(raw);
        EXPECT_EQ(projected->isA(), c->isA());  // the arcs stay arcs
        EXPECT_EQ(projected->colorIndex(), 2);
        ExpectProjectedPointwise(*c, *projected, parallel);
        // Not parallel: with a bulge there is no polyline for the result.
        EXPECT_EQ(c->getOrthoProjectedCurve(AcGePlane::kXYPlane, raw), Acad::eNotApplicable);
        // Until the refused call, raw still pointed at the curve that projected owns. Clearing it
        // does not free that curve, which the unique_ptr still deletes.
        EXPECT_EQ(raw, nullptr);
    }

    // Straight segments flatten into a 3D polyline of the projected vertices.
    lw.setBulgeAt(0, 0.0);
    // The bulge may only be removed after the loop, whose checks need the arc.
    AcDbCurve* raw = nullptr;
    ASSERT_EQ(lw.getOrthoProjectedCurve(AcGePlane::kXYPlane, raw), Acad::eOk);
    std::unique_ptr<AcDbCurve> flat(raw);
    ASSERT_TRUE(flat->isKindOf(AcDb3dPolyline::desc()));
    EXPECT_TRUE(flat->isClosed());
    EXPECT_EQ(flat->colorIndex(), 2);
    ExpectProjectedPointwise(lw, *flat, AcGePlane::kXYPlane);
    // Edge-on the triangle would be a line.
    const AcGePlane edgeOn(AcGePoint3d::kOrigin, n.crossProduct(AcGeVector3d::kXAxis));
    // The plane's normal is perpendicular to n and so lies in the triangle's plane, which puts all
    // three vertices on one line.
    EXPECT_EQ(lw.getOrthoProjectedCurve(edgeOn, raw), Acad::eNotApplicable);
    EXPECT_EQ(raw, nullptr);
}

TEST_F(Projections, ThreeDimensionalPolylineProjectsItsVertices)
{
    // The vertices do not share a plane, so the result cannot come from moving the polyline as a
    // whole.
    AcDb3dPolyline pl(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {1, 0, 2}, {1, 1, -1}, {0, 1, 5}}), true);
    pl.setColorIndex(6);
    const AcGePlane plane(AcGePoint3d(0, 0, 10), AcGeVector3d(0.2, 0.1, 1));
    AcDbCurve* raw = nullptr;
    ASSERT_EQ(pl.getOrthoProjectedCurve(plane, raw), Acad::eOk);
    std::unique_ptr<AcDbCurve> projected(raw);
    auto* p3 = AcDb3dPolyline::cast(projected.get());
    ASSERT_NE(p3, nullptr);
    EXPECT_TRUE(p3->isClosed());
    EXPECT_EQ(p3->colorIndex(), 6);
    ExpectProjectedPointwise(pl, *p3, plane);

    // A vertical zig-zag seen from above is one line, a vertical segment one point.
    AcDb3dPolyline wall(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {1, 1, 3}, {2, 2, 0}}));
    // The vertices fall on (0, 0), (1, 1) and (2, 2), so a bent polyline would turn into a
    // straight one and is refused.
    EXPECT_EQ(wall.getOrthoProjectedCurve(AcGePlane::kXYPlane, raw), Acad::eNotApplicable);
    AcDb3dPolyline post(AcDb::k3dSimplePoly, Points({{1, 1, 0}, {1, 1, 3}}));
    EXPECT_EQ(post.getOrthoProjectedCurve(AcGePlane::kXYPlane, raw), Acad::eNotApplicable);
    EXPECT_EQ(raw, nullptr);
    // A straight 3D polyline not along the normal stays a line.
    AcDb3dPolyline rail(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {1, 1, 3}}));
    // Unlike the zig-zag, this one was straight before, and its ends stay apart at (0, 0, 0) and
    // (1, 1, 0), so it is accepted.
    ASSERT_EQ(rail.getOrthoProjectedCurve(AcGePlane::kXYPlane, raw), Acad::eOk);
    delete raw;
}
