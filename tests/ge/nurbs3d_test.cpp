/*
 * Checks the 3d NURBS curve: evaluation, length, projection, splitting, periodic form, closing and
 * the behaviour of bad definitions. Expected values come from exact geometry, from dense samples
 * or from the unsplit curve. Most tests build their curve with make3, and spaceCubic supplies a
 * shared non-rational example that can be moved far from the origin. Split pieces come back as raw
 * pointers that the caller owns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "ge/acge.h"

namespace {

const double kPi = AcGe::kPi;

// Picks the constructor by whether weights were given. A wrong number of weights is passed on
// unchanged, so the test of bad definitions can use this helper too.
AcGeNurbCurve3d make3(int degree, std::vector<AcGePoint3d> pts, std::vector<double> knots,
                      std::vector<double> weights = {}, bool periodic = false)
{
    AcGePoint3dArray p;
    for (const AcGePoint3d& q : pts)
        p.append(q);
    AcGeKnotVector k(static_cast<int>(knots.size()), knots.data());
    AcGeDoubleArray w;
    for (double x : weights)
        w.append(x);
    return weights.empty() ? AcGeNurbCurve3d(degree, k, p, periodic) : AcGeNurbCurve3d(degree, k, p, w, periodic);
}

// A space curve with unequal spans, off the origin.
AcGeNurbCurve3d spaceCubic(const AcGeVector3d& shift = AcGeVector3d())
{
    std::vector<AcGePoint3d> pts = {{0, 0, 0}, {1, 2, 1}, {3, -1, 2}, {4, 3, -1}, {6, 0, 0}, {7, 2, 3}};
    for (AcGePoint3d& p : pts)
        p += shift;
    // Six points of degree 3 take ten knots. The domain is [0, 3] with spans of 0.5, 1.5 and 1, so
    // code that assumes uniform spans gives wrong answers here.
    return make3(3, pts, {0, 0, 0, 0, 0.5, 2, 3, 3, 3, 3});
}

TEST(GeNurbCurve3d, RationalQuarterCircleInATiltedPlaneIsExact)
{
    // Quarter circle of radius r about c spanned by two perpendicular unit vectors u, v.
    const double r = 2.5;
    AcGePoint3d c(10, -4, 7);
    AcGeVector3d u = AcGeVector3d(1, 1, 0).normal(), v = AcGeVector3d(-1, 1, 2).normal();
    // The middle control point is the corner where the end tangents meet, and its weight is the
    // cosine of half the 90 degree sweep, sqrt(0.5). With weight 1 the curve would be a parabola
    // and its radius would vary.
    AcGeNurbCurve3d q = make3(2, {c + u * r, c + (u + v) * r, c + v * r}, {0, 0, 0, 1, 1, 1}, {1, std::sqrt(0.5), 1});
    ASSERT_TRUE(q.isValid());
    EXPECT_EQ(q.type(), AcGe::kNurbCurve3d);
    for (int i = 0; i <= 10; ++i)
        EXPECT_NEAR(q.evalPoint(i / 10.0).distanceTo(c), r, 1e-13) << i;
    EXPECT_NEAR(q.length(0.0, 1.0), kPi * r / 2, 1e-10);
    // The arc-length midpoint lies on the bisector.
    double m = q.paramAtLength(0.0, kPi * r / 4);
    // The curve is symmetric about the bisector, so half the length ends there.
    EXPECT_LE(q.evalPoint(m).distanceTo(c + (u + v).normal() * r), 1e-9);
    // Derivatives against finite differences.
    AcGeVector3dArray d;
    // The output starts with the first derivative at index 0; the point is the return value.
    q.evalPoint(0.3, 1, d);
    const double h = 1e-6;
    AcGeVector3d fd = (q.evalPoint(0.3 + h) - q.evalPoint(0.3 - h)) / (2 * h);
    // The central difference divides rounding in the points by 2e-6, so the comparison cannot be
    // nearly as tight as the evaluation itself.
    EXPECT_LE((d[0] - fd).length(), 1e-7);
}

TEST(GeNurbCurve3d, ParamOfAndClosestPointFarFromTheOrigin)
{
    AcGeNurbCurve3d c = spaceCubic(AcGeVector3d(1e6, -2e6, 5e5));
    // Includes both ends of the domain and the inner knots 0.5 and 2, where one polynomial piece
    // hands over to the next.
    for (double t : {0.0, 0.2, 0.5, 1.3, 2.0, 2.9, 3.0}) {
        AcGePoint3d p = c.evalPoint(t);
        EXPECT_NEAR(c.paramOf(p), t, 1e-9) << t;
        EXPECT_TRUE(c.isOn(p)) << t;
    }
    // Points off the curve: the answer is on the curve and no sample beats it.
    const AcGePoint3d queries[] = {{1e6 + 2, -2e6 + 3, 5e5 + 1}, {1e6 + 5, -2e6 - 2, 5e5}, {1e6 - 3, -2e6, 5e5 - 2}};
    for (const AcGePoint3d& q : queries) {
        AcGePoint3d p = c.closestPointTo(q);
        EXPECT_TRUE(c.isOn(p));
        double best = p.distanceTo(q);
        for (int i = 0; i <= 300; ++i)
            EXPECT_GE(c.evalPoint(3.0 * i / 300).distanceTo(q), best - 1e-9);
    }
    // An offset of 1e-6 must already count as off the curve, even where coordinates near 2e6 are
    // rounded to about 2e-10.
    EXPECT_FALSE(c.isOn(c.evalPoint(1.0) + AcGeVector3d(0, 0, 1e-6)));
}

TEST(GeNurbCurve3d, SplitByKnotInsertionKeepsParametersAndShape)
{
    AcGeNurbCurve3d c = spaceCubic();
    // A fixed seed keeps the sequence the same from run to run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0.01, 2.99);
    for (int k = 0; k < 20; ++k) {
        // An existing knot needs fewer insertions to reach the multiplicity for a split than a
        // fresh value does, so that case is always included.
        double t = k == 0 ? 0.5 : at(rng);  // 0.5 is an existing knot
        AcGeCurve3d *a = nullptr, *b = nullptr;
        c.getSplitCurves(t, a, b);
        // Takes ownership before the first ASSERT, which returns from the test and would otherwise
        // leak the pieces.
        std::unique_ptr<AcGeCurve3d> pa(a), pb(b);
        ASSERT_TRUE(a && b) << t;
        ASSERT_EQ(a->type(), AcGe::kNurbCurve3d);
        ASSERT_EQ(b->type(), AcGe::kNurbCurve3d);
        EXPECT_EQ(a->lowerParam(), 0.0);
        // Exact comparison: the split value itself has to become the end of one domain and the
        // start of the other.
        EXPECT_EQ(a->upperParam(), t);
        EXPECT_EQ(b->lowerParam(), t);
        EXPECT_EQ(b->upperParam(), 3.0);
        EXPECT_LE(a->evalPoint(t).distanceTo(b->evalPoint(t)), 1e-12);
        for (double s : {0.3 * t, 0.9 * t})
            EXPECT_LE(a->evalPoint(s).distanceTo(c.evalPoint(s)), 1e-12);
        for (double s : {t + 0.2 * (3 - t), t + 0.8 * (3 - t)})
            EXPECT_LE(b->evalPoint(s).distanceTo(c.evalPoint(s)), 1e-12);
        EXPECT_NEAR(a->length(0, t) + b->length(t, 3), c.length(0, 3), 1e-9);
        // Pieces are self-standing B-splines over their own domain.
        auto* na = static_cast<AcGeNurbCurve3d*>(a);
        // The last knot being t shows that no knots of the second piece are left over. The cast is
        // valid because the type was asserted above.
        EXPECT_EQ(na->knotAt(na->numKnots() - 1), t);
    }
}

TEST(GeNurbCurve3d, SplitAtEndsOrOutsideGivesNullPieces)
{
    AcGeNurbCurve3d c = spaceCubic();
    struct Case {
        double t;
        // Whether the piece before t and the piece after t are expected. At an end of the domain
        // [0, 3] one piece would have no length and comes back null; outside it, or for NaN, both
        // are null.
        bool first, second;
    } cases[] = {{0.0, false, true}, {3.0, true, false}, {-0.1, false, false}, {3.1, false, false},
                 {std::nan(""), false, false}};
    for (const Case& k : cases) {
        AcGeCurve3d *a = nullptr, *b = nullptr;
        c.getSplitCurves(k.t, a, b);
        std::unique_ptr<AcGeCurve3d> pa(a), pb(b);
        EXPECT_EQ(a != nullptr, k.first) << k.t;
        EXPECT_EQ(b != nullptr, k.second) << k.t;
    }
}

TEST(GeNurbCurve3d, BadDefinitionsAreInvalidWithDefinedResults)
{
    const double nan = std::nan("");
    struct Case {
        const char* what;
        int degree;
        std::vector<AcGePoint3d> pts;
        std::vector<double> knots, weights;
    } cases[] = {
        {"decreasing knots", 2, {{1, 2, 3}, {1, 1, 0}, {2, 0, 0}}, {0, 0, 0, 1, 0.5, 1}, {}},
        {"too few knots", 2, {{1, 2, 3}, {1, 1, 0}, {2, 0, 0}}, {0, 0, 1, 1, 1}, {}},
        {"degree 0", 0, {{1, 2, 3}, {1, 1, 0}}, {0, 1, 2}, {}},
        {"too few points", 3, {{1, 2, 3}, {1, 1, 0}, {2, 0, 0}}, {0, 0, 0, 0, 1, 1, 1}, {}},
        {"zero weight", 2, {{1, 2, 3}, {1, 1, 0}, {2, 0, 0}}, {0, 0, 0, 1, 1, 1}, {1, 0, 1}},
        {"weights not matching", 2, {{1, 2, 3}, {1, 1, 0}, {2, 0, 0}}, {0, 0, 0, 1, 1, 1}, {1, 1}},
        {"non-finite point", 2, {{1, 2, 3}, {1, nan, 0}, {2, 0, 0}}, {0, 0, 0, 1, 1, 1}, {}},
        {"empty domain", 1, {{1, 2, 3}, {1, 1, 0}}, {1, 1, 1, 1}, {}},
    };
    // Each row breaks one rule and starts with the point (1, 2, 3). An invalid curve reports the
    // interval [0, 0] and zero length, evaluates to that first point and does not split. In the
    // last row the knot count is right, but the domain of degree 1 runs from the second knot to
    // the third, from 1 to 1.
    for (const Case& k : cases) {
        AcGeNurbCurve3d c = make3(k.degree, k.pts, k.knots, k.weights);
        EXPECT_FALSE(c.isValid()) << k.what;
        AcGeInterval i;
        c.getInterval(i);
        EXPECT_EQ(i.lowerBound(), 0.0) << k.what;
        EXPECT_EQ(i.upperBound(), 0.0) << k.what;
        EXPECT_TRUE(c.evalPoint(0.5).isEqualTo(AcGePoint3d(1, 2, 3))) << k.what;
        EXPECT_EQ(c.length(0, 1), 0.0) << k.what;
        AcGeCurve3d *a = nullptr, *b = nullptr;
        c.getSplitCurves(0.5, a, b);
        EXPECT_TRUE(a == nullptr && b == nullptr) << k.what;
    }
    AcGeNurbCurve3d empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_TRUE(empty.evalPoint(0.0).isEqualTo(AcGePoint3d::kOrigin));
}

TEST(GeNurbCurve3d, PeriodicShortFormAndDefinitionData)
{
    // The short form gives one knot more than there are points, here 5 for 4, and the period is
    // the knot range 4 - 0. Parameter 4.5 therefore means the same as 0.5.
    AcGeNurbCurve3d c = make3(3, {{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}}, {0, 1, 2, 3, 4}, {}, true);
    ASSERT_TRUE(c.isValid());
    double period = 0;
    EXPECT_TRUE(c.isPeriodic(period));
    EXPECT_EQ(period, 4.0);
    EXPECT_TRUE(c.isClosed());
    EXPECT_LE(c.evalPoint(4.5).distanceTo(c.evalPoint(0.5)), 1e-12);
    // The control points share z = 1, and a B-spline point is a weighted mean of them, so z cannot
    // change.
    EXPECT_NEAR(c.evalPoint(1.7).z, 1.0, 1e-14);

    int degree = 0;
    // Both flags start with the opposite of the expected value, so the checks below prove that the
    // call sets them.
    Adesk::Boolean rational = true, periodic = false;
    AcGeKnotVector knots;
    AcGePoint3dArray pts;
    AcGeDoubleArray w;
    c.getDefinitionData(degree, rational, periodic, knots, pts, w);
    EXPECT_EQ(degree, 3);
    EXPECT_FALSE(rational);
    EXPECT_TRUE(periodic);
    EXPECT_EQ(w.length(), 0);
    // The unwrapped form rebuilds the same curve.
    AcGeNurbCurve3d again(degree, knots, pts, periodic);
    ASSERT_TRUE(again.isValid());
    for (double t : {0.0, 0.7, 2.2, 3.9})
        EXPECT_LE(again.evalPoint(t).distanceTo(c.evalPoint(t)), 1e-14) << t;
}

TEST(GeNurbCurve3d, MakeClosedJoinsClampedEndsWithALine)
{
    AcGeNurbCurve3d c = make3(2, {{0, 0, 0}, {2, 4, 1}, {4, 0, 2}}, {0, 0, 0, 1, 1, 1});
    ASSERT_FALSE(c.isClosed());
    c.makeClosed();
    ASSERT_TRUE(c.isValid());
    EXPECT_TRUE(c.isClosed());
    // Closing must leave the original part alone: the old midpoint is (0, 0, 0) / 4 + (2, 4, 1) /
    // 2 + (4, 0, 2) / 4 = (2, 2, 1).
    EXPECT_LE(c.evalPoint(0.5).distanceTo(AcGePoint3d(2, 2, 1)), 1e-12);
    AcGeInterval i;
    c.getInterval(i);
    // The added line takes the parameters above 1, from the old end (4, 0, 2) back to the start.
    // Its middle is (2, 0, 1).
    double mid = 0.5 * (1.0 + i.upperBound());
    EXPECT_LE(c.evalPoint(mid).distanceTo(AcGePoint3d(2, 0, 1)), 1e-12);
    int n = c.numControlPoints();
    c.makeClosed();
    // Closing a closed curve must not add another piece.
    EXPECT_EQ(c.numControlPoints(), n);
}

}  // namespace
