/*
 * Checks the small value types that the curve code rests on: tolerances, vectors, matrices,
 * intervals, knot vectors and arrays, then planes, lines and spatial arcs. The tests concentrate
 * on borders, such as a distance exactly at the tolerance, an angle just short of a full turn, a
 * zero vector or a singular matrix, where a defined answer is required. Expected values are mostly
 * small numbers that can be worked out by hand. A tolerance holds a point part and then a vector
 * part, and several tests make the two differ to show which one decides.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ge/acge.h"

namespace {

// Copied during dynamic initialisation, as the engine's own tolerances are.
const AcGeTol gCopiedAtLoad = AcGeContext::gTol;

// The static_assert compiles only if the global tolerance is a constant expression. Its value is
// then in place before any dynamic initialiser runs, so the copy above cannot see zeros, whatever
// order the source files are initialised in.
TEST(GeTol, GlobalToleranceIsRightWhenCopiedDuringStaticInitialisation)
{
    static_assert(AcGeContext::gTol.equalPoint() == 1e-10, "constant-initialised");
    EXPECT_EQ(gCopiedAtLoad.equalPoint(), 1e-10);
    EXPECT_EQ(gCopiedAtLoad.equalVector(), 1e-12);
}

// The comparison includes its limit. 0.5 and 1.5 - 1 are exact in binary, so these distances equal
// the tolerance without rounding, and a strict less-than would fail.
TEST(GeTol, PointsAtExactlyTheToleranceAreEqual)
{
    AcGeTol tol(0.5, 1e-12);
    EXPECT_TRUE(AcGePoint2d(0, 0).isEqualTo(AcGePoint2d(0.5, 0), tol));
    EXPECT_FALSE(AcGePoint2d(0, 0).isEqualTo(AcGePoint2d(0.5000001, 0), tol));
    EXPECT_TRUE(AcGePoint3d(1, 1, 1).isEqualTo(AcGePoint3d(1, 1, 1.5), tol));
}

// One row of the table below: the angle from the first vector to the second, counted
// counter-clockwise when looking against the third.
struct AngleCase {
    AcGeVector3d from, to, ref;
    double expected;
};

class AngleToWithReference : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleToWithReference, IsCounterClockwiseAboutReference)
{
    const AngleCase& c = GetParam();
    double a = c.from.angleTo(c.to, c.ref);
    EXPECT_NEAR(a, c.expected, 1e-12);
    EXPECT_GE(a, 0.0);
    // The range is half open. Adding 2 pi to an angle of -1e-17 rounds to 2 pi itself, so an
    // implementation that only adds a full turn to negative angles would fail here for the row
    // just below +X.
    EXPECT_LT(a, AcGe::kTwoPi);
}

const double kS = std::sqrt(0.5);
INSTANTIATE_TEST_SUITE_P(
    AllQuadrants, AngleToWithReference,
    ::testing::Values(AngleCase{AcGeVector3d::kXAxis, AcGeVector3d(kS, kS, 0), AcGeVector3d::kZAxis, AcGe::kPi / 4},
                      AngleCase{AcGeVector3d::kXAxis, AcGeVector3d(-kS, kS, 0), AcGeVector3d::kZAxis, 3 * AcGe::kPi / 4},
                      AngleCase{AcGeVector3d::kXAxis, AcGeVector3d(-kS, -kS, 0), AcGeVector3d::kZAxis, 5 * AcGe::kPi / 4},
                      AngleCase{AcGeVector3d::kXAxis, AcGeVector3d(kS, -kS, 0), AcGeVector3d::kZAxis, 7 * AcGe::kPi / 4},
                      // Seen from -Z the sense reverses.
                      AngleCase{AcGeVector3d::kXAxis, AcGeVector3d(kS, kS, 0), -AcGeVector3d::kZAxis, 7 * AcGe::kPi / 4},
                      // A vector just below +X is almost a full turn, never 2 pi.
                      AngleCase{AcGeVector3d::kXAxis, AcGeVector3d(1, -1e-17, 0), AcGeVector3d::kZAxis, 0.0},
                      AngleCase{AcGeVector3d::kXAxis, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, 0.0},
                      AngleCase{AcGeVector3d::kXAxis, -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, AcGe::kPi},
                      // Components along the reference do not count.
                      AngleCase{AcGeVector3d(1, 0, 5), AcGeVector3d(0, 1, -3), AcGeVector3d::kZAxis, AcGe::kHalfPi}));

TEST(GeVector, AngleAndUnsignedAngle)
{
    EXPECT_NEAR(AcGeVector2d(0, -1).angle(), 1.5 * AcGe::kPi, 1e-15);
    // The true angle is 2 pi minus 1e-300, which no double can tell from 2 pi, so the result has
    // to wrap to 0.
    EXPECT_EQ(AcGeVector2d(1, -1e-300).angle(), 0.0);
    EXPECT_EQ(AcGeVector2d().angle(), 0.0);
    EXPECT_NEAR(AcGeVector2d(1, 0).angleTo(AcGeVector2d(-1, -1e-9)), AcGe::kPi, 1e-8);
    // The cosine of 1e-9 is 1 - 5e-19, which rounds to 1. Taking the arc cosine of the dot product
    // would give 0, so the result must come from a formula that stays accurate for small angles.
    EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo(AcGeVector3d(1, 1e-9, 0)), 1e-9, 1e-20);
}

TEST(GeVector, ZeroVectorHasDefinedNormalAndNoDirection)
{
    AcGeVector2d z;
    EXPECT_EQ(z.normal().x, 0.0);
    EXPECT_EQ(z.normalize().y, 0.0);
    EXPECT_FALSE(z.isCodirectionalTo(AcGeVector2d::kXAxis));
    EXPECT_FALSE(z.isParallelTo(AcGeVector2d::kXAxis));
    // The dot product with a zero vector is 0, so a test on that alone would call it
    // perpendicular. Having no direction must rule it out first.
    EXPECT_FALSE(AcGeVector3d().isPerpendicularTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE(AcGeVector3d(0, 0, 7).normal().isEqualTo(AcGeVector3d::kZAxis));
}

TEST(GeVector, DirectionTestsUseTheVectorTolerance)
{
    // The vector part, 1e-6, decides here. The first vector has length 5 and the others differ in
    // length too, so only directions may count: a sideways part of 0.5e-6 passes and 2e-6 fails.
    AcGeTol tol(1e-10, 1e-6);
    AcGeVector3d x(5, 0, 0);
    EXPECT_TRUE(x.isCodirectionalTo(AcGeVector3d(1, 0.5e-6, 0), tol));
    EXPECT_FALSE(x.isCodirectionalTo(AcGeVector3d(1, 2e-6, 0), tol));
    EXPECT_FALSE(x.isCodirectionalTo(AcGeVector3d(-1, 0, 0), tol));
    EXPECT_TRUE(x.isParallelTo(AcGeVector3d(-3, 0, 0), tol));
    // Length is divided out here as well: 0.5e-6 across a vector of length 2 is a cosine of
    // 0.25e-6, inside the limit, while 1e-5 in the next line is ten times over it.
    EXPECT_TRUE(x.isPerpendicularTo(AcGeVector3d(0.5e-6, 2, 0), tol));
    EXPECT_FALSE(x.isPerpendicularTo(AcGeVector3d(1e-5, 1, 0), tol));
    EXPECT_TRUE(AcGeVector2d(2, 2).isCodirectionalTo(AcGeVector2d(1, 1)));
}

TEST(GeMatrix2d, AlignCoordSysIsTranslationWithUnchangedAxes)
{
    AcGePoint2d base(1000.25, -3.5);
    AcGeMatrix2d m;
    // With the same axes on both sides, only the origin moves: base goes to (0, 0). The point
    // (1001.25, -1.5) therefore becomes (1001.25 - 1000.25, -1.5 + 3.5) = (1, 2).
    m.setToAlignCoordSys(base, AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, AcGePoint2d::kOrigin,
                         AcGeVector2d::kXAxis, AcGeVector2d::kYAxis);
    AcGePoint2d p(1001.25, -1.5);
    p.transformBy(m);
    EXPECT_DOUBLE_EQ(p.x, 1.0);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
    EXPECT_TRUE(m.translation().isEqualTo(AcGeVector2d(-1000.25, 3.5)));
    EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix2d::kIdentity));
}

TEST(GeMatrix2d, RotationAboutCentreAndUniformScale)
{
    AcGeMatrix2d r = AcGeMatrix2d::rotation(AcGe::kHalfPi, AcGePoint2d(1, 1));
    // The point is the centre plus (1, 0). A quarter turn makes that offset (0, 1), which gives
    // (1, 2). Rotating about the origin instead would give (-1, 2).
    AcGePoint2d p = r * AcGePoint2d(2, 1);
    EXPECT_NEAR(p.x, 1.0, 1e-15);
    EXPECT_NEAR(p.y, 2.0, 1e-15);
    EXPECT_TRUE(r.isUniScaledOrtho());
    AcGeMatrix2d shear;
    shear(0, 1) = 0.5;
    EXPECT_FALSE(shear.isUniScaledOrtho());
    AcGeMatrix2d singular;
    singular(1, 1) = 0.0;
    EXPECT_TRUE(singular.isSingular());
    // A singular matrix has no inverse, and the call returns the matrix unchanged. Callers who
    // need to know must ask isSingular() first.
    EXPECT_TRUE(singular.inverse().isEqualTo(singular));
}

TEST(GeMatrix3d, AlignCoordSysMapsFrameOntoFrame)
{
    AcGePoint3d o(10, 20, 30);
    // The declarators are initialised from left to right, so x and z exist before y is formed from
    // them. Taking z cross x keeps the frame right-handed.
    AcGeVector3d x = AcGeVector3d(1, 1, 0).normal(), z = AcGeVector3d::kZAxis, y = z.crossProduct(x);
    AcGeMatrix3d m = AcGeMatrix3d::alignCoordSys(o, x, y, z, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                                 AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    // The point is built from frame coordinates 2, 3 and 4, so mapping the frame onto the world
    // axes must return exactly those numbers.
    AcGePoint3d p = m * (o + x * 2.0 + y * 3.0 + z * 4.0);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(2, 3, 4), AcGeTol(1e-12, 1e-12)));
    EXPECT_TRUE(m.isUniScaledOrtho());
    EXPECT_TRUE((m.inverse() * m).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-12, 1e-12)));
    EXPECT_FALSE(AcGeMatrix3d().setToScaling(AcGeScale3d(1, 2, 1)).isUniScaledOrtho());
    EXPECT_TRUE(AcGeMatrix3d::scaling(3.0).isUniScaledOrtho());
}

TEST(GeScale3d, Proportional)
{
    EXPECT_TRUE(AcGeScale3d(2, 2, 2).isProportional());
    EXPECT_FALSE(AcGeScale3d(2, 2, 2.001).isProportional());
    // Only the vector part is loosened to 1e-3. The point part of 1e-10 would still reject a
    // difference of 0.001, so acceptance shows which part is used.
    EXPECT_TRUE(AcGeScale3d(2, 2, 2.001).isProportional(AcGeTol(1e-10, 1e-3)));
}

TEST(GeInterval, BoundsLengthAndContainsWithTolerance)
{
    AcGeInterval i(1e-12);
    i.set(1.0, 3.0);
    EXPECT_EQ(i.length(), 2.0);
    // The tolerance widens the interval at its ends: half of 1e-12 beyond 3.0 is inside, 1e-9 is
    // not. NaN must count as outside, which a test written as "not below and not above" would get
    // wrong.
    EXPECT_TRUE(i.contains(3.0 + 0.5e-12));
    EXPECT_FALSE(i.contains(3.0 + 1e-9));
    EXPECT_FALSE(i.contains(std::nan("")));
    EXPECT_EQ(i.tolerance(), 1e-12);
    AcGeInterval open;
    EXPECT_FALSE(open.isBounded());
    EXPECT_TRUE(open.contains(1e300));
}

TEST(GeKnotVector, MultiplicityAndValidity)
{
    double k[] = {0, 0, 0, 1, 2, 2 + 1e-12, 3, 3, 3};
    // The knots 2 and 2 + 1e-12 fall within the tolerance and count as one value of multiplicity
    // 2. The distinct values are then 0, 1, 2 and 3, which leave 3 intervals.
    AcGeKnotVector kv(9, k, AcGeKnotVector::globalKnotTolerance);
    EXPECT_EQ(kv.multiplicityAt(0), 3);
    EXPECT_EQ(kv.multiplicityAt(2.0), 2);
    EXPECT_EQ(kv.numIntervals(), 3);
    EXPECT_TRUE(kv.isValid());
    // Writing -1 after the leading zeros makes the sequence decrease, and validity has to be
    // worked out from the current contents to notice it.
    kv[3] = -1.0;
    EXPECT_FALSE(kv.isValid());
}

TEST(AcArray, CommonMembers)
{
    AcGePoint2dArray a;
    EXPECT_TRUE(a.isEmpty());
    a.append(AcGePoint2d(1, 1));
    a.append(AcGePoint2d(2, 2));
    a.append(AcGePoint2d(3, 3));
    EXPECT_EQ(a.length(), 3);
    EXPECT_TRUE(a.contains(AcGePoint2d(2, 2)));
    int at = -1;
    // This form returns whether the element was found and writes its position to the second
    // argument. The form with one argument, used at the end of the test, returns the position
    // itself, or -1 when there is none.
    EXPECT_TRUE(a.find(AcGePoint2d(3, 3), at));
    EXPECT_EQ(at, 2);
    a.reverse();
    EXPECT_EQ(a[0].x, 3.0);
    a.removeAt(0);
    EXPECT_EQ(a.first().x, 2.0);
    // After the reversal and removal two points are left, so this grows the array. The added
    // elements must be default points, and the last valid index becomes 4, which is why at(5)
    // throws.
    a.setLogicalLength(5);
    EXPECT_EQ(a.last().x, 0.0);
    EXPECT_THROW(a.at(5), std::out_of_range);
    AcGeDoubleArray d;
    d.append(1.5);
    EXPECT_EQ(d.find(1.5), 0);
    EXPECT_EQ(d.find(2.5), -1);
}

}  // namespace

namespace {

TEST(GePlane, ArbitraryAxisCoordinateSystemIsRightHanded)
{
    struct Case {
        AcGeVector3d normal, xAxis;
    };
    // Near +Z the x axis is Wy x N; elsewhere Wz x N.
    const Case cases[] = {{AcGeVector3d::kZAxis, AcGeVector3d::kXAxis},
                          {-AcGeVector3d::kZAxis, -AcGeVector3d::kXAxis},
                          {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis},
                          {AcGeVector3d(0, 1, 1).normal(), -AcGeVector3d::kXAxis}};
    for (const Case& c : cases) {
        // The normal is passed with length 4, so the last check in the loop also shows that the
        // plane stores a unit normal: x cross y of unit axes could not match it otherwise.
        AcGePlane p(AcGePoint3d(1, 2, 3), c.normal * 4.0);
        AcGePoint3d o;
        AcGeVector3d x, y;
        p.getCoordSystem(o, x, y);
        EXPECT_TRUE(x.isEqualTo(c.xAxis, AcGeTol(1e-12, 1e-12)));
        EXPECT_TRUE(x.crossProduct(y).isEqualTo(p.normal(), AcGeTol(1e-12, 1e-12)));
    }
    EXPECT_TRUE(AcGePlane::kXYPlane.normal().isEqualTo(AcGeVector3d::kZAxis));
}

TEST(GePlane, IsOnThroughThreePointsAndProjection)
{
    // These points span the plane z = 1 + y, tilted by 45 degrees. Distance is measured along the
    // normal, so a z error of 0.0009 counts as about 0.00064 and passes at 1e-3, while 0.002
    // counts as about 0.0014 and fails.
    AcGePlane p(AcGePoint3d(0, 0, 1), AcGePoint3d(1, 0, 1), AcGePoint3d(0, 1, 2));
    EXPECT_TRUE(p.isOn(AcGePoint3d(5, 5, 6)));
    EXPECT_TRUE(p.isOn(AcGePoint3d(5, 5, 6.0009), AcGeTol(1e-3, 1e-3)));
    EXPECT_FALSE(p.isOn(AcGePoint3d(5, 5, 6.002), AcGeTol(1e-3, 1e-3)));
    AcGePoint3d q = AcGePoint3d::kOrigin.project(p, AcGeVector3d::kZAxis);
    EXPECT_TRUE(q.isEqualTo(AcGePoint3d(0, 0, 1)));
    // Parallel to the plane: no crossing, the point stays.
    AcGePoint3d r = AcGePoint3d(3, 3, 3).project(AcGePlane::kXYPlane, AcGeVector3d::kXAxis);
    EXPECT_TRUE(r.isEqualTo(AcGePoint3d(3, 3, 3)));
    // Three points on one line don't define a plane, so the result must be invalid.
    EXPECT_FALSE(AcGePlane(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2)).isValid());
}

TEST(GeLine3d, ColinearityAndIsOnWithTolerance)
{
    AcGeTol tol(1e-3, 1e-3);
    AcGeLine3d a(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    // The line runs at 45 degrees, so an error of 0.0005 in y is about 0.00035 away from it,
    // inside the 1e-3 limit. The error of 0.01 below is about 0.007 away.
    EXPECT_TRUE(a.isOn(AcGePoint3d(50, 50.0005, 0), tol));
    EXPECT_FALSE(a.isOn(AcGePoint3d(50, 50.01, 0), tol));
    // The other line points the opposite way, which must not matter. In the next check the
    // directions agree but the line is shifted, so comparing directions alone is not enough.
    EXPECT_TRUE(a.isColinearTo(AcGeLine3d(AcGePoint3d(5, 5, 0), AcGeVector3d(-2, -2, 0)), tol));
    EXPECT_FALSE(a.isColinearTo(AcGeLine3d(AcGePoint3d(5, 6, 0), AcGeVector3d(1, 1, 0)), tol));
}

TEST(GeCurve3d, ArcAndEllipseShareThePlanarConventions)
{
    AcGeCircArc3d c(AcGePoint3d(1, 1, 5), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 2.0, 0.0, AcGe::kPi);
    EXPECT_TRUE(c.evalPoint(AcGe::kHalfPi).isEqualTo(AcGePoint3d(1, 3, 5)));
    EXPECT_NEAR(c.length(0, AcGe::kPi), 2 * AcGe::kPi, 1e-12);
    // Height above the arc's plane is ignored. In the plane the point lies slightly past the half
    // turn, beyond the end of the arc, so the answer is held at the end parameter pi.
    EXPECT_NEAR(c.paramOf(AcGePoint3d(-4, 0.9, 9)), AcGe::kPi, 1e-12);
    AcGeEllipArc3d e(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, 2.0, 1.0);
    EXPECT_NEAR(e.length(0, AcGe::kTwoPi), 9.688448220547675, 1e-10);
    double t = e.paramAtLength(0.0, 1.0);
    // Going from length to parameter and back must return the length. Arc length on an ellipse has
    // no elementary formula, so the round trip tests one calculation against the other.
    EXPECT_NEAR(e.length(0.0, t), 1.0, 1e-10);
    AcGeLineSeg3d s(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10));
    EXPECT_TRUE(s.closestPointTo(AcGePoint3d(1, 1, 20)).isEqualTo(AcGePoint3d(0, 0, 10)));
}

}  // namespace
