// Splines against the geometry library's NURBS curve of the same data.
#include "db_arrays.h"
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <memory>

namespace {

const double kPi = 3.141592653589793;

// The weights stay empty for a case that is not rational, and the test picks the matching geometry
// library constructor by the flag.
struct SplineCase {
    const char* name;
    int degree;
    bool rational;
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots, weights;
};

}  // namespace

using Splines = DbTest;

TEST_F(Splines, PointsLengthsAndParametersAreTheGeometryLibrarys)
{
    // This is the cosine of 45 degrees, the middle weight with which three control points of
    // degree 2 trace a true quarter circle.
    const double w = std::sqrt(0.5);
    // Each case has as many knots as control points plus degree plus one: 3 + 2 + 1 = 6, or 5 + 3
    // + 1 = 9. The end knots repeat degree + 1 times, which makes the curve start and end on its
    // outer control points, as checked below. The last case starts at 10, to catch code that takes
    // parameters to begin at zero.
    const SplineCase cases[] = {
        {"rational quarter circle", 2, true, Points({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), Doubles({0, 0, 0, 1, 1, 1}),
         Doubles({1, w, 1})},
        {"spatial cubic, inner knot", 3, false, Points({{0, 0, 0}, {1, 2, 1}, {3, 2, -1}, {4, 0, 2}, {6, 1, 0}}),
         Doubles({0, 0, 0, 0, 1.5, 4, 4, 4, 4}), AcGeDoubleArray()},
        {"shifted knots", 2, false, Points({{0, 0, 0}, {2, 3, 0}, {5, 0, 0}}), Doubles({10, 10, 10, 12, 12, 12}),
         AcGeDoubleArray()},
    };
    for (const SplineCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbSpline sp(c.degree, c.rational, false, false, c.ctrl, c.knots, c.weights);
        ASSERT_FALSE(sp.isNull());
        // The reference curve is built from the case's own data, not read back from the spline, so
        // an error in storing the data shows up as well.
        const AcGeNurbCurve3d g = c.rational ? AcGeNurbCurve3d(c.degree, AcGeKnotVector(c.knots), c.ctrl, c.weights)
                                             : AcGeNurbCurve3d(c.degree, AcGeKnotVector(c.knots), c.ctrl);
        double s = 0, e = 0;
        ASSERT_EQ(sp.getStartParam(s), Acad::eOk);
        ASSERT_EQ(sp.getEndParam(e), Acad::eOk);
        EXPECT_EQ(s, c.knots.first());
        EXPECT_EQ(e, c.knots.last());
        AcGePoint3d sp0, sp1;
        sp.getStartPoint(sp0);
        sp.getEndPoint(sp1);
        EXPECT_EQ(sp0, c.ctrl.first());
        EXPECT_TRUE(sp1.isEqualTo(c.ctrl.last()));
        for (int i = 0; i <= 10; ++i) {
            const double t = s + (e - s) * i / 10;
            AcGePoint3d p;
            ASSERT_EQ(sp.getPointAtParam(t, p), Acad::eOk);
            // Zero tolerance demands the very same point as the library's, not merely a near one.
            EXPECT_TRUE(p.isEqualTo(g.evalPoint(t), AcGeTol(0, 0))) << t;
            double d = 0;
            ASSERT_EQ(sp.getDistAtParam(t, d), Acad::eOk);
            // Distances count from the start parameter s, which is 10 in the shifted case, and
            // must also match exactly.
            EXPECT_EQ(d, g.length(s, t));
            double back = -1;
            // Going back from a point to its parameter needs a curve that never passes the same
            // point twice, which holds for all three cases. The way back is compared with a
            // tolerance, unlike the way forward.
            ASSERT_EQ(sp.getParamAtPoint(p, back), Acad::eOk) << t;
            EXPECT_NEAR(back, t, 1e-7);
            double fromDist = -1;
            ASSERT_EQ(sp.getParamAtDist(d, fromDist), Acad::eOk);
            EXPECT_NEAR(fromDist, t, 1e-7);
        }
        double t = 0;
        // A point off the curve is refused; it is not answered with the parameter of the nearest
        // point.
        EXPECT_EQ(sp.getParamAtPoint(AcGePoint3d(100, 100, 100), t), Acad::eInvalidInput);
        AcGePoint3d p;
        EXPECT_EQ(sp.getPointAtParam(e + 1.0, p), Acad::eInvalidInput);
    }
    // The quarter circle is exact.
    AcDbSpline arc(2, true, false, false, cases[0].ctrl, cases[0].knots, cases[0].weights);
    // At 0.5 the basis values are 0.25, 0.5 and 0.25, so x = (0.25 + 0.5w) / (0.5 + 0.5w), about
    // 0.6036 / 0.8536 = 0.7071, which is w again. With equal weights x would be 0.75.
    AcGePoint3d mid;
    arc.getPointAtParam(0.5, mid);
    EXPECT_NEAR(mid.x, w, 1e-15);
    EXPECT_NEAR(mid.y, w, 1e-15);
    // The radius is 1, so the quarter circle has length pi / 2.
    double len = 0;
    arc.getDistAtParam(1.0, len);
    EXPECT_NEAR(len, kPi / 2, 1e-9);
}

TEST_F(Splines, DataRoundTripsAndFlagsFollowTheCurve)
{
    // The first and last control points coincide, but the closed flag passed below is false, so
    // closure has to be found from the geometry.
    const AcGePoint3dArray ctrl = Points({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {2, -2, 0}, {0, 0, 0}});
    const AcGeDoubleArray knots = Doubles({0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    AcDbSpline sp(3, false, false, false, ctrl, knots, AcGeDoubleArray(), 1e-10, 1e-9);
    int degree = 0;
    // Each flag starts as the opposite of what is expected, so a flag that getNurbsData left
    // unwritten would fail its check.
    Adesk::Boolean rational = true, closed = false, periodic = true;
    AcGePoint3dArray c;
    AcGeDoubleArray k, wts;
    double ct = 0, kt = 0;
    ASSERT_EQ(sp.getNurbsData(degree, rational, closed, periodic, c, k, wts, ct, kt), Acad::eOk);
    EXPECT_EQ(degree, 3);
    EXPECT_FALSE(rational);
    EXPECT_TRUE(closed);  // ends meet, though not flagged
    EXPECT_FALSE(periodic);
    EXPECT_EQ(c.length(), 5);
    EXPECT_EQ(k.length(), 9);
    EXPECT_EQ(wts.length(), 0);
    EXPECT_EQ(kt, 1e-9);
    EXPECT_TRUE(sp.isClosed());
    AcGePlane plane;
    AcDb::Planarity planarity;
    ASSERT_EQ(sp.getPlane(plane, planarity), Acad::eOk);
    EXPECT_EQ(planarity, AcDb::kPlanar);
    EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kZAxis));

    // Lift one control point off the plane: no longer planar.
    c[2].z = 1.0;
    // The arrays read back above go straight in again with one point changed to (4, 0, 1). The
    // other four still lie in XY, so that single point decides planarity.
    ASSERT_EQ(sp.setNurbsData(3, false, false, false, c, k, wts), Acad::eOk);
    EXPECT_FALSE(sp.isPlanar());
    EXPECT_EQ(sp.getPlane(plane, planarity), Acad::eNotApplicable);
    // The planarity is reported even though getPlane fails and gives no plane.
    EXPECT_EQ(planarity, AcDb::kNonPlanar);

    // Moving the spline moves every point of it.
    const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) * AcGeMatrix3d::rotation(0.4, AcGeVector3d(1, 1, 0));
    // The matrix product rotates first and then moves. The parameter 0.3 must name the same spot
    // on the curve before and after, since a transform leaves the knots alone.
    AcGePoint3d before;
    sp.getPointAtParam(0.3, before);
    ASSERT_EQ(sp.transformBy(m), Acad::eOk);
    AcGePoint3d after;
    sp.getPointAtParam(0.3, after);
    EXPECT_TRUE(after.isEqualTo(m.apply(before), AcGeTol(1e-12, 1e-12)));

    const AcGePoint3dArray fit = Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    ASSERT_EQ(sp.setFitData(fit, 3, 0.01), Acad::eOk);
    EXPECT_TRUE(sp.hasFitData());
    AcGePoint3d f;
    ASSERT_EQ(sp.getFitPointAt(1, f), Acad::eOk);
    EXPECT_EQ(f, AcGePoint3d(1, 1, 0));
    // Three fit points have the indices 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(sp.getFitPointAt(3, f), Acad::eInvalidIndex);
}

TEST_F(Splines, NullAndBadDataAreRefusedAndSplinesDoNotExplode)
{
    AcDbSpline null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isClosed());
    double t = 0;
    AcGePoint3d p;
    // For a null spline these checks ask only that the call fails, not for a particular status.
    // Explode is stricter, because it gives the same answer for null and valid splines.
    EXPECT_NE(null.getEndParam(t), Acad::eOk);
    EXPECT_NE(null.getPointAtParam(0.0, p), Acad::eOk);
    EXPECT_NE(null.getStartPoint(p), Acad::eOk);
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(null.explode(pieces), Acad::eNotApplicable);
    AcGeVector3d d;
    EXPECT_NE(null.getFirstDeriv(0.0, d), Acad::eOk);

    const AcGePoint3dArray ctrl = Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    // Each entry breaks one rule for the three control points. Degree 2 needs six knots and three
    // positive weights; the degree zero entry has the four knots that would fit its degree, so
    // only the degree itself can be the reason for refusal.
    struct Bad {
        const char* name;
        int degree;
        bool rational;
        AcGeDoubleArray knots, weights;
    } bad[] = {
        {"too few knots", 2, false, Doubles({0, 0, 1, 1}), AcGeDoubleArray()},
        {"decreasing knots", 2, false, Doubles({0, 0, 0, 1, 0.5, 1}), AcGeDoubleArray()},
        {"degree zero", 0, false, Doubles({0, 1, 2, 3}), AcGeDoubleArray()},
        {"weights missing", 2, true, Doubles({0, 0, 0, 1, 1, 1}), Doubles({1, 1})},
        {"negative weight", 2, true, Doubles({0, 0, 0, 1, 1, 1}), Doubles({1, -1, 1})},
    };
    // The refused calls run on a valid spline so that the checks in the loop can show its degree
    // and its six knots surviving each one.
    AcDbSpline sp(2, false, false, false, ctrl, Doubles({0, 0, 0, 1, 1, 1}), AcGeDoubleArray());
    ASSERT_FALSE(sp.isNull());
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(sp.setNurbsData(b.degree, b.rational, false, false, ctrl, b.knots, b.weights), Acad::eInvalidInput);
        EXPECT_EQ(sp.degree(), 2);  // left as it was
        EXPECT_EQ(sp.numKnots(), 6);
    }
    EXPECT_EQ(sp.setNurbsData(2, false, false, false, AcGePoint3dArray(), Doubles({0, 1}), AcGeDoubleArray()),
              Acad::eInvalidInput);
    EXPECT_EQ(sp.explode(pieces), Acad::eNotApplicable);
    EXPECT_EQ(pieces.length(), 0);
    EXPECT_EQ(sp.getControlPointAt(-1, p), Acad::eInvalidIndex);
    // The parameters run from 0 to 1, so 5 lies past the end, and a distance along the curve
    // cannot be negative.
    EXPECT_EQ(sp.getDistAtParam(5.0, t), Acad::eInvalidInput);
    EXPECT_EQ(sp.getParamAtDist(-1.0, t), Acad::eInvalidInput);
    // A single fit point does not determine a curve.
    EXPECT_EQ(sp.setFitData(Points({{0, 0, 0}}), 3), Acad::eInvalidInput);

    // A clone goes into the database because sp is a local object that ends with the test.
    AcDbObjectId id = cadhost::db::AddEntity(static_cast<AcDbEntity*>(sp.clone()));
    // The pointer opens the spline for reading and closes it when it goes out of scope. The status
    // has to be checked before the first use, since a failed open leaves nothing to call.
    AcDbObjectPointer<AcDbSpline> resident(id, AcDb::kForRead);
    ASSERT_EQ(resident.openStatus(), Acad::eOk);
    EXPECT_EQ(resident->explode(pieces), Acad::eNotApplicable);
    EXPECT_EQ(acrxFindClass(L"AcDbSpline"), AcDbSpline::desc());
}
