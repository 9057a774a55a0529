// Splines made from fit points: the cubic through them.
#include "db_arrays.h"
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// Fits splines to lists of points and checks the resulting cubic by evaluating it, not by
// comparing stored control points. The first test runs a table of open, closed and tangent-bound
// cases: it takes points from the spline itself and end derivatives from the ge curve that
// GeCurveOf builds out of the spline's NURBS data. The second checks the shape between the fit
// points, on a line and on a circle. The last feeds input that defines no curve, both to the
// constructor and to a spline that already holds a good fit.
const double kPi = 3.141592653589793;

// Only the degree, knots and control points go into the ge curve. Weights and flags are read
// because getNurbsData returns everything together, so the result stands for the spline only while
// that spline is not rational.
std::unique_ptr<AcGeNurbCurve3d> GeCurveOf(const AcDbSpline& sp)
{
    int degree = 0;
    Adesk::Boolean rational = false, closed = false, periodic = false;
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots, weights;
    double ct = 0, kt = 0;
    sp.getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ct, kt);
    return std::make_unique<AcGeNurbCurve3d>(degree, AcGeKnotVector(knots), ctrl);
}

struct FitCase {
    std::string name;
    AcGePoint3dArray fit;
    AcGeVector3d startTangent, endTangent;  // zero: none
    // The closed flag is set on the spline before fitting, and the point list then does not repeat
    // its first point at the end.
    bool flaggedClosed;
};

}  // namespace

using FitSplines = DbTest;

TEST_F(FitSplines, CurvePassesThroughTheFitPointsWithTheEndConditionsAsked)
{
    const FitCase cases[] = {
        {"open, uneven spacing", Points({{0, 0, 0}, {1, 2, 0}, {5, 3, 1}, {6, 0, 2}, {6.5, -1, 2}}), {}, {}, false},
        {"open with both tangents", Points({{0, 0, 0}, {3, 1, 0}, {4, 4, 0}, {8, 3, 0}}), AcGeVector3d(0, 2, 0),
         AcGeVector3d(1, -1, 0), false},
        {"start tangent only", Points({{0, 0, 0}, {3, 1, 0}, {4, 4, 0}}), AcGeVector3d(1, 1, 1), {}, false},
        {"two points", Points({{1, 1, 1}, {4, 5, 1}}), {}, {}, false},
        {"two points with tangents", Points({{0, 0, 0}, {4, 0, 0}}), AcGeVector3d(0, 1, 0), AcGeVector3d(0, -1, 0),
         false},
        {"repeated neighbour counts once", Points({{0, 0, 0}, {2, 1, 0}, {2, 1, 0}, {4, 0, 0}}), {}, {}, false},
        {"closed by its points", Points({{0, 0, 0}, {4, 0, 0}, {5, 3, 1}, {1, 4, 0}, {0, 0, 0}}), {}, {}, false},
        {"closed by its flag", Points({{0, 0, 0}, {4, 0, 0}, {5, 3, 1}, {1, 4, 0}}), {}, {}, true},
        {"far from the origin", Points({{1e6, 2e6, 0}, {1e6 + 3, 2e6 + 1, 0}, {1e6 + 5, 2e6 - 2, 0}}), {}, {}, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbSpline sp;
        // setFitData has no argument for closing, so the flag must already be on the spline. A
        // throwaway closed line of degree 1 puts it there, and the fit that follows has to keep
        // it.
        if (c.flaggedClosed) {
            ASSERT_EQ(sp.setNurbsData(1, false, true, false, Points({{0, 0, 0}, {1, 0, 0}}), Doubles({0, 0, 1, 1}),
                                      AcGeDoubleArray()),
                      Acad::eOk);
        }
        ASSERT_EQ(sp.setFitData(c.fit, 3, 0.0, c.startTangent, c.endTangent), Acad::eOk);
        ASSERT_FALSE(sp.isNull());
        EXPECT_EQ(sp.degree(), 3);
        const bool closed = c.flaggedClosed || c.fit.first() == c.fit.last();
        EXPECT_EQ(sp.isClosed(), closed);

        // Fit point i sits at the knot of the chord lengths up to it.
        const auto g = GeCurveOf(sp);
        // u adds up the chord lengths. For the two points (1,1,1) and (4,5,1) the chord is 5, so
        // they sit at 0 and 5. A repeated neighbour adds 0, so both copies are looked up at the
        // same parameter.
        double u = 0;
        for (int i = 0; i < c.fit.length(); ++i) {
            if (i > 0)
                u += c.fit[i].distanceTo(c.fit[i - 1]);
            // The tolerance grows with the distance from the origin, because doubles get coarser
            // there: near (1e6, 2e6) it is about 2.2e-3, while within one unit of the origin it
            // stays 1e-9.
            const double tol = 1e-9 * std::fmax(1.0, c.fit[i].asVector().length());
            AcGePoint3d p;
            ASSERT_EQ(sp.getPointAtParam(u, p), Acad::eOk) << i;
            EXPECT_LE(p.distanceTo(c.fit[i]), tol) << i;
            // Only the status is checked, since on a closed curve the seam point answers to both
            // the start and the end parameter.
            double t = -1;
            EXPECT_EQ(sp.getParamAtPoint(c.fit[i], t), Acad::eOk) << i;
        }
        double s = 0, e = 0;
        sp.getStartParam(s);
        sp.getEndParam(e);
        EXPECT_EQ(s, 0.0);
        // The chord from the last point back to the first is not in the list, so the loop above
        // has not counted it. Here it runs from (1,4,0) to (0,0,0) and adds about 4.123.
        if (c.flaggedClosed)
            u += c.fit.last().distanceTo(c.fit.first());
        EXPECT_NEAR(e, u, 1e-9 * std::fmax(1.0, u));

        // The fit data is what was given.
        AcGePoint3dArray fit;
        int degree = 0;
        double fitTol = -1;
        Adesk::Boolean tangents = false;
        AcGeVector3d t0, t1;
        ASSERT_EQ(sp.getFitData(fit, degree, fitTol, tangents, t0, t1), Acad::eOk);
        // The repeated neighbour still counts here: four points went in and four come back, though
        // the curve uses three.
        EXPECT_EQ(fit.length(), c.fit.length());
        EXPECT_EQ(degree, 3);
        EXPECT_EQ(fitTol, 0.0);
        // One tangent is enough to set the flag, as in the case with a start tangent only.
        EXPECT_EQ(tangents, !c.startTangent.isZeroLength() || !c.endTangent.isZeroLength());
        EXPECT_EQ(t0, c.startTangent);

        AcGeVector3dArray d0, d1;
        // Entry 0 of each array is the first derivative and entry 1 the second.
        g->evalPoint(s, 2, d0);
        g->evalPoint(e, 2, d1);
        if (closed) {
            // Smooth round the seam: first and second derivatives agree.
            EXPECT_TRUE(d0[0].isEqualTo(d1[0], AcGeTol(1e-9, 1e-9)));
            EXPECT_TRUE(d0[1].isEqualTo(d1[1], AcGeTol(1e-9, 1e-9)));
            // A closed curve has no free ends, so the end conditions below do not apply to it.
            continue;
        }
        if (c.startTangent.isZeroLength()) {
            EXPECT_LE(d0[1].length(), 1e-9) << "a free start does not bend";
        } else {
            // Only the direction has to match; the length of the given tangent is not compared.
            EXPECT_TRUE(d0[0].isCodirectionalTo(c.startTangent, AcGeTol(1e-9, 1e-9)));
        }
        if (c.endTangent.isZeroLength()) {
            EXPECT_LE(d1[1].length(), 1e-9) << "a free end does not bend";
        } else {
            EXPECT_TRUE(d1[0].isCodirectionalTo(c.endTangent, AcGeTol(1e-9, 1e-9)));
        }
        AcGeVector3d deriv;
        ASSERT_EQ(sp.getFirstDeriv(s, deriv), Acad::eOk);
        EXPECT_TRUE(deriv.isEqualTo(d0[0]));

    }
}

TEST_F(FitSplines, TheCurveFollowsTheShapeOfItsPoints)
{
    // Points on a line: the line itself, at the speed of the distance.
    AcDbSpline line(Points({{0, 0, 0}, {1, 1, 1}, {4, 4, 4}, {4.5, 4.5, 4.5}}));
    ASSERT_FALSE(line.isNull());
    for (int i = 0; i <= 20; ++i) {
        // On a line the chords add up to the whole length, 4.5 times the root of 3. Halfway, at i
        // = 10, t is about 3.897 and x is 2.25.
        const double t = 4.5 * std::sqrt(3.0) * i / 20;
        AcGePoint3d p;
        ASSERT_EQ(line.getPointAtParam(t, p), Acad::eOk);
        const double x = t / std::sqrt(3.0);
        EXPECT_TRUE(p.isEqualTo(AcGePoint3d(x, x, x), AcGeTol(1e-9, 1e-9))) << t;
    }

    // Eight points of a circle, closed: the curve stays close to the circle.
    AcGePoint3dArray ring;
    for (int i = 0; i <= 8; ++i)
        ring.append(AcGePoint3d(10 * std::cos(kPi * i / 4), 10 * std::sin(kPi * i / 4), 0));
    AcDbSpline round(ring);
    ASSERT_FALSE(round.isNull());
    double e = 0;
    round.getEndParam(e);
    // Every eighth sample falls on a fit point, as the chords are equal; the others test the curve
    // between them.
    for (int i = 0; i <= 64; ++i) {
        AcGePoint3d p;
        round.getPointAtParam(e * i / 64, p);
        EXPECT_NEAR(p.asVector().length(), 10.0, 0.05) << i;
    }
}

TEST_F(FitSplines, DegenerateFitDataGivesANullSplineAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        AcGePoint3dArray fit;
        AcGeVector3d startTangent;
    } cases[] = {
        {"no points", AcGePoint3dArray(), {}},
        {"one point", Points({{1, 2, 3}}), {}},
        {"one point three times", Points({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}), {}},
        {"not a number", Points({{0, 0, 0}, {nan, 1, 0}, {2, 0, 0}}), {}},
        {"infinite", Points({{0, 0, 0}, {inf, 1, 0}}), {}},
        {"tangent not a number", Points({{0, 0, 0}, {1, 1, 0}}), AcGeVector3d(nan, 0, 0)},
    };
    const AcGePoint3dArray good = Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A constructor cannot return a status, so bad data shows as a null spline.
        AcDbSpline made(c.fit, c.startTangent, AcGeVector3d());
        EXPECT_TRUE(made.isNull());
        EXPECT_FALSE(made.hasFitData());
        AcGePoint3d p;
        EXPECT_NE(made.getStartPoint(p), Acad::eOk);

        AcDbSpline sp(good);
        ASSERT_FALSE(sp.isNull());
        // The refused call must leave the earlier curve alone, so its control point count is taken
        // first; the 3 below is the size of the good fit.
        const int before = sp.numControlPoints();
        EXPECT_EQ(sp.setFitData(c.fit, 3, 0.0, c.startTangent, AcGeVector3d()), Acad::eInvalidInput);
        EXPECT_EQ(sp.numControlPoints(), before);
        EXPECT_EQ(sp.numFitPoints(), 3);
    }
}
