/*
 * Checks planar NURBS curves against results known in closed form: an exact quarter circle, a
 * straight curve with crowded knots, a cubic split in two, malformed definitions, and periodic or
 * closed shapes. The helper make() turns brace lists into the library's arrays, and
 * quarterCircle() and most of the tests build on it. The tests compare evaluation, length,
 * parameter range and derivatives with each other, so an error in one shows up as a disagreement
 * with another. A parameterised fixture then cuts arcs, ellipses and NURBS curves into five pieces
 * each and checks that the chain still adds up to the uncut curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "ge/acge.h"

namespace {

const double kPi = AcGe::kPi;

// An empty weight list picks the constructor without weights, which gives a non-rational curve;
// passing weights of 1 would take the rational path instead. Nothing is checked here, so counts
// that don't fit together reach the constructor unchanged, and the bad-definition test depends on
// that.
AcGeNurbCurve2d make(int degree, std::vector<AcGePoint2d> pts, std::vector<double> knots,
                     std::vector<double> weights = {}, bool periodic = false)
{
    AcGePoint2dArray p;
    for (const AcGePoint2d& q : pts)
        p.append(q);
    AcGeKnotVector k(static_cast<int>(knots.size()), knots.data());
    AcGeDoubleArray w;
    for (double x : weights)
        w.append(x);
    return weights.empty() ? AcGeNurbCurve2d(degree, k, p, periodic) : AcGeNurbCurve2d(degree, k, p, w, periodic);
}

// Quarter circle of radius r about the origin as a rational quadratic.
AcGeNurbCurve2d quarterCircle(double r)
{
    // The middle weight is the cosine of half the 90 degree sweep. At parameter 0.5 the basis
    // values are 0.25, 0.5 and 0.25, so x is r * (0.25 + 0.35355) / (0.25 + 0.35355 + 0.25) =
    // 0.70711 r, exactly on the circle.
    return make(2, {{r, 0}, {r, r}, {0, r}}, {0, 0, 0, 1, 1, 1}, {1, std::sqrt(0.5), 1});
}

TEST(GeNurbCurve2d, RationalQuarterCircleIsExact)
{
    const double r = 3.0;
    AcGeNurbCurve2d q = quarterCircle(r);
    ASSERT_TRUE(q.isValid());
    EXPECT_TRUE(q.isRational());
    for (int i = 0; i <= 10; ++i) {
        AcGePoint2d p = q.evalPoint(i / 10.0);
        EXPECT_NEAR(AcGeVector2d(p.x, p.y).length(), r, 1e-14) << i;
    }
    // Midpoint by symmetry.
    AcGePoint2d m = q.evalPoint(0.5);
    EXPECT_NEAR(m.x, r * std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(m.y, r * std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(q.length(0.0, 1.0), kPi * r / 2, 1e-10);
    // Derivatives agree with finite differences.
    AcGeVector2dArray d;
    // The array receives derivatives only: d[0] is the first and d[1] the second, while the point
    // itself is the return value. Asking for 2 must therefore give length 2, not 3.
    q.evalPoint(0.3, 2, d);
    ASSERT_EQ(d.length(), 2);
    // The step is a compromise. Rounding in the second difference grows as 1 / h^2, about 2e-16 *
    // 3 / 1e-10 = 6e-6 here, so the second derivative is compared to 1e-4 and the first to 1e-8. A
    // smaller h would make the second check noisier.
    const double h = 1e-5;
    AcGeVector2d fd = (q.evalPoint(0.3 + h) - q.evalPoint(0.3 - h)) / (2 * h);
    EXPECT_NEAR(d[0].x, fd.x, 1e-8);
    EXPECT_NEAR(d[0].y, fd.y, 1e-8);
    AcGeVector2d fd2 = (q.evalPoint(0.3 + h).asVector() - q.evalPoint(0.3).asVector() * 2.0 +
                        q.evalPoint(0.3 - h).asVector()) / (h * h);
    EXPECT_NEAR(d[1].x, fd2.x, 1e-4);
    EXPECT_NEAR(d[1].y, fd2.y, 1e-4);
}

TEST(GeNurbCurve2d, NonUniformMiddleParameterIsNotTheHalfLengthPoint)
{
    // Knot 0.1 crowds the first span: parameter 0.5 lies far past half the length.
    AcGeNurbCurve2d c = make(2, {{0, 0}, {1, 0}, {9, 0}, {10, 0}}, {0, 0, 0, 0.1, 1, 1, 1});
    // The control points lie on the x axis in increasing order, so the curve never doubles back
    // and its length is just 10 - 0. That also makes x equal to the arc length from the start,
    // which lets the next checks read length off a coordinate.
    double len = c.length(0.0, 1.0);
    EXPECT_NEAR(len, 10.0, 1e-10);
    // On the second span, with a = (t - 0.1) / 0.9, x = 1.8 + 14.4 a - 6.2 a^2. It reaches 5 near
    // t = 0.324, while t = 0.5 already gives about 6.98. Code that took the middle parameter for
    // the middle of the length would fail both inequalities.
    double half = c.paramAtLength(0.0, len / 2);
    EXPECT_NEAR(c.evalPoint(half).x, 5.0, 1e-9);
    EXPECT_GT(std::fabs(half - 0.5), 0.05);
    EXPECT_GT(std::fabs(c.evalPoint(0.5).x - 5.0), 0.5);
    EXPECT_NEAR(c.length(0.0, half), len / 2, 1e-9);
    // Parameter equals the knot value: the interval is the knot domain.
    AcGeInterval i;
    c.getInterval(i);
    EXPECT_EQ(i.lowerBound(), 0.0);
    EXPECT_EQ(i.upperBound(), 1.0);
}

TEST(GeNurbCurve2d, SplitByKnotInsertionKeepsKnotParameters)
{
    AcGeNurbCurve2d c = make(3, {{0, 0}, {1, 3}, {4, 4}, {6, -1}, {8, 2}}, {0, 0, 0, 0, 2, 5, 5, 5, 5});
    AcGeCurve2d *a = nullptr, *b = nullptr;
    // The cut at 3.0 falls inside the span from 2 to 5, not on a knot, so the split has to refine
    // the curve before it can separate the halves.
    c.getSplitCurves(3.0, a, b);
    ASSERT_TRUE(a && b);
    // The caller owns both halves. They are wrapped only after the assertion, and the raw pointers
    // stay in use below as plain views. The casts need the split to return the same class it was
    // called on.
    std::unique_ptr<AcGeCurve2d> pa(a), pb(b);
    auto* na = static_cast<AcGeNurbCurve2d*>(a);
    auto* nb = static_cast<AcGeNurbCurve2d*>(b);
    EXPECT_EQ(na->knotAt(na->numKnots() - 1), 3.0);
    EXPECT_EQ(nb->knotAt(0), 3.0);
    // A clamped left half needs only the knots 0, 0, 0, 0, 2, 3, 3, 3, 3, which means 5 control
    // points. Inserting 3.0 three times into the whole curve gives 8, so the bound catches a half
    // that still carries the full refined net.
    EXPECT_LT(na->numControlPoints(), 7);
    for (double t : {0.0, 1.0, 2.0, 2.9}) {
        EXPECT_LE(a->evalPoint(t).distanceTo(c.evalPoint(t)), 1e-12) << t;
    }
    for (double t : {3.1, 4.0, 5.0})
        EXPECT_LE(b->evalPoint(t).distanceTo(c.evalPoint(t)), 1e-12) << t;
}

// Each case breaks one rule and keeps the rest plausible. Three points of degree 2 need 3 + 2 + 1
// = 6 knots, for example, and the second case has 4. An invalid curve must still answer queries:
// an interval of length 0, zero length, no intersections, and its first control point as the
// evaluated point.
TEST(GeNurbCurve2d, BadDefinitionsAreInvalidWithDefinedResults)
{
    struct Case {
        const char* name;
        AcGeNurbCurve2d c;
    };
    // Each control net starts at (1, 1) because the loop below expects exactly that point from
    // evalPoint. A new case must start there too.
    Case cases[] = {
        {"decreasing knots", make(2, {{1, 1}, {2, 2}, {3, 1}}, {0, 0, 0, 1, 0.5, 1})},
        {"too few knots", make(2, {{1, 1}, {2, 2}, {3, 1}}, {0, 0, 1, 1})},
        {"too few points", make(3, {{1, 1}, {2, 2}}, {0, 0, 0, 0, 1, 1})},
        {"degree zero", make(0, {{1, 1}, {2, 2}}, {0, 1, 2})},
        {"zero weight", make(2, {{1, 1}, {2, 2}, {3, 1}}, {0, 0, 0, 1, 1, 1}, {1, 0, 1})},
        {"nan knot", make(2, {{1, 1}, {2, 2}, {3, 1}}, {0, 0, 0, std::nan(""), 1, 1})},
        {"empty domain", make(2, {{1, 1}, {2, 2}, {3, 1}}, {0, 0, 0, 0, 0, 0})},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_FALSE(k.c.isValid());
        AcGeInterval i;
        k.c.getInterval(i);
        EXPECT_EQ(i.length(), 0.0);
        AcGePoint2d p = k.c.evalPoint(0.5);
        EXPECT_EQ(p.x, 1.0);
        EXPECT_EQ(p.y, 1.0);
        EXPECT_EQ(k.c.length(0.0, 1.0), 0.0);
        // The result is ignored on purpose: the call only has to return for a curve without a
        // usable domain.
        k.c.closestPointTo(AcGePoint2d(5, 5));
        AcGeLineSeg2d l(AcGePoint2d(0, 0), AcGePoint2d(5, 5));
        EXPECT_EQ(AcGeCurveCurveInt2d(l, k.c).numIntPoints(), 0);
    }
}

TEST(GeNurbCurve2d, PeriodicKnotsInShortFormAreUnwrapped)
{
    // Four points on a square, uniform periodic cubic given with n + 1 knots.
    AcGeNurbCurve2d c = make(3, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0, 1, 2, 3, 4}, {}, true);
    ASSERT_TRUE(c.isValid());
    double period = 0;
    EXPECT_TRUE(c.isPeriodic(period));
    // Four points with n + 1 = 5 knots describe one full period, so the period is the last knot
    // minus the first, 4 - 0. Parameter 4.5 then has to land on the same point as 0.5.
    EXPECT_EQ(period, 4.0);
    AcGeInterval i;
    c.getInterval(i);
    EXPECT_EQ(i.lowerBound(), 0.0);
    EXPECT_EQ(i.upperBound(), 4.0);
    EXPECT_TRUE(c.isClosed());
    EXPECT_LE(c.evalPoint(4.5).distanceTo(c.evalPoint(0.5)), 1e-12);
    // Symmetric under a quarter turn: one period step moves the point a quarter.
    AcGePoint2d a = c.evalPoint(0.25), b = c.evalPoint(1.25);
    // A quarter turn sends (x, y) to (-y, x), the same map that takes each control point of the
    // square to the next.
    EXPECT_NEAR(b.x, -a.y, 1e-12);
    EXPECT_NEAR(b.y, a.x, 1e-12);
}

TEST(GeNurbCurve2d, MakeClosedJoinsClampedEndsWithALine)
{
    AcGeNurbCurve2d c = make(2, {{0, 0}, {2, 4}, {4, 0}}, {0, 0, 0, 1, 1, 1});
    ASSERT_FALSE(c.isClosed());
    c.makeClosed();
    ASSERT_TRUE(c.isValid());
    EXPECT_TRUE(c.isClosed());
    AcGeInterval i;
    c.getInterval(i);
    // The old span is unchanged and the new one runs straight back along y = 0.
    EXPECT_LE(c.evalPoint(0.5).distanceTo(AcGePoint2d(2, 2)), 1e-12);
    // The added span begins at the old end knot 1.0, but where it ends is left to makeClosed(), so
    // its middle is computed from the interval. The line runs from (4, 0) back to (0, 0), which
    // puts x at 2 there.
    double mid = 0.5 * (1.0 + i.upperBound());
    EXPECT_NEAR(c.evalPoint(mid).y, 0.0, 1e-12);
    EXPECT_NEAR(c.evalPoint(mid).x, 2.0, 1e-12);
    // Closing a curve that is already closed must add nothing, so a repeated call leaves the point
    // count alone.
    int n = c.numControlPoints();
    c.makeClosed();
    EXPECT_EQ(c.numControlPoints(), n);
}

// Random splits of each kind: the pieces meet end to end and their lengths
// add up to the whole.
class RandomSplits : public ::testing::TestWithParam<int> {
protected:
    // Each call builds a new curve for the kind number under test. The default branch also takes
    // any number without a case, so a new kind needs a case here as well as an entry in the
    // instantiation list; otherwise it silently repeats the quarter circle.
    std::unique_ptr<AcGeCurve2d> curve() const
    {
        switch (GetParam()) {
        case 0:
            return std::make_unique<AcGeCircArc2d>(AcGePoint2d(5, -2), 3.0, 0.7, 5.1);
        case 1:
            return std::make_unique<AcGeCircArc2d>(AcGePoint2d(1, 1), 2.0);
        case 2:
            return std::make_unique<AcGeEllipArc2d>(AcGePoint2d(0, 0), AcGeVector2d(2, 1), AcGeVector2d(-1, 2), 4.0,
                                                    1.5, 0.3, 5.9);
        case 3:
            return std::make_unique<AcGeNurbCurve2d>(
                make(3, {{0, 0}, {1, 3}, {4, 4}, {6, -1}, {8, 2}, {9, 0}}, {0, 0, 0, 0, 0.3, 1.1, 2, 2, 2, 2}));
        default:
            return std::make_unique<AcGeNurbCurve2d>(quarterCircle(2.0));
        }
    }
};

TEST_P(RandomSplits, PiecesMeetEndToEndAndLengthsAddUp)
{
    std::unique_ptr<AcGeCurve2d> c = curve();
    AcGeInterval range;
    c->getInterval(range);
    const double whole = c->length(range.lowerBound(), range.upperBound());
    // The seed depends only on the kind, so a failing trial comes back on the next run with the
    // same library.
    std::mt19937 rng(1234u + static_cast<unsigned>(GetParam()));
    // Staying 2 percent away from either end keeps the first cut off the curve's ends, where one
    // piece would have no length.
    std::uniform_real_distribution<double> u(0.02, 0.98);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<double> ts;
        for (int k = 0; k < 4; ++k)
            ts.push_back(range.lowerBound() + u(rng) * range.length());
        // Each cut is made on what remains to the right of the previous one, so the parameters
        // must ascend. An unsorted value could lie before the start of the remaining curve.
        std::sort(ts.begin(), ts.end());
        std::vector<std::unique_ptr<AcGeCurve2d>> pieces;
        std::unique_ptr<AcGeCurve2d> rest(c->copy());
        for (double t : ts) {
            AcGeCurve2d *a = nullptr, *b = nullptr;
            rest->getSplitCurves(t, a, b);
            ASSERT_TRUE(a && b) << t;
            EXPECT_EQ(a->type(), c->type());
            pieces.emplace_back(a);
            // This deletes the curve that was just split, so both halves must be independent of
            // their parent.
            rest.reset(b);
        }
        pieces.push_back(std::move(rest));
        double sum = 0.0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            AcGeInterval pi;
            pieces[i]->getInterval(pi);
            sum += pieces[i]->length(pi.lowerBound(), pi.upperBound());
            if (i > 0) {
                AcGeInterval prev;
                pieces[i - 1]->getInterval(prev);
                // Equality is exact because pieces keep the parameters of the curve they came
                // from: a cut at t ends one piece and starts the next at the same double.
                EXPECT_EQ(prev.upperBound(), pi.lowerBound());
                EXPECT_LE(pieces[i - 1]->evalPoint(prev.upperBound()).distanceTo(pieces[i]->evalPoint(pi.lowerBound())),
                          1e-12);
            }
        }
        EXPECT_NEAR(sum, whole, 1e-9 * whole);
        AcGeInterval first, last;
        pieces.front()->getInterval(first);
        pieces.back()->getInterval(last);
        EXPECT_LE(pieces.front()->evalPoint(first.lowerBound()).distanceTo(c->evalPoint(range.lowerBound())), 1e-12);
        EXPECT_LE(pieces.back()->evalPoint(last.upperBound()).distanceTo(c->evalPoint(range.upperBound())), 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RandomSplits, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
