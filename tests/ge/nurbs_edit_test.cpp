// Editing the control net of planar and spatial NURBS curves: both classes
// must read back and change points, weights and knots alike.
#include <gtest/gtest.h>

#include <vector>

#include "ge/acge.h"

namespace {

template <class Curve>
struct NetOf;

template <>
struct NetOf<AcGeNurbCurve2d> {
    typedef AcGePoint2d Point;
    typedef AcGePoint2dArray Points;
    static Point at(double x, double y, double) { return Point(x, y); }
};

template <>
struct NetOf<AcGeNurbCurve3d> {
    typedef AcGePoint3d Point;
    typedef AcGePoint3dArray Points;
    static Point at(double x, double y, double z) { return Point(x, y, z); }
};

template <class Curve>
class NurbsEdit : public ::testing::Test {
protected:
    typedef NetOf<Curve> Net;
    typedef typename Net::Point Point;

    // A rational quadratic far from the origin, so the anchor matters.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            pts.append(Net::at(1e5 + i, 2e5 + (i % 2 ? 3.0 : -1.0), 7.0 - i));
        double k[] = {0, 0, 0, 1, 3, 3, 3};
        AcGeDoubleArray w;
        for (double x : {1.0, 2.0, 0.5, 1.0})
            w.append(x);
        curve = Curve(2, AcGeKnotVector(7, k), pts, w);
        ASSERT_TRUE(curve.isValid());
    }

    typename Net::Points pts;
    Curve curve;
};

typedef ::testing::Types<AcGeNurbCurve2d, AcGeNurbCurve3d> NurbsClasses;
TYPED_TEST_SUITE(NurbsEdit, NurbsClasses);

TYPED_TEST(NurbsEdit, PointsWeightsAndKnotsReadBackAndChange)
{
    TypeParam& c = this->curve;
    typedef typename TestFixture::Point Point;
    ASSERT_EQ(c.numControlPoints(), 4);
    EXPECT_EQ(c.numWeights(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(c.controlPointAt(i).distanceTo(this->pts[i]), 1e-10) << i;
    EXPECT_EQ(c.weightAt(1), 2.0);
    // Out of range: the origin, weight 1, and no change.
    EXPECT_EQ(c.controlPointAt(-1), Point::kOrigin);
    EXPECT_EQ(c.controlPointAt(4), Point::kOrigin);
    EXPECT_EQ(c.weightAt(4), 1.0);
    EXPECT_FALSE(c.setControlPointAt(4, Point::kOrigin));
    EXPECT_FALSE(c.setWeightAt(-1, 3.0));

    // A new weight keeps the control point where it was.
    Point mid = c.evalPoint(1.5);
    ASSERT_TRUE(c.setWeightAt(2, 4.0));
    EXPECT_EQ(c.weightAt(2), 4.0);
    EXPECT_LE(c.controlPointAt(2).distanceTo(this->pts[2]), 1e-10);
    EXPECT_GT(c.evalPoint(1.5).distanceTo(mid), 1e-3);
    Point moved = TestFixture::Net::at(0, 0, 0);
    ASSERT_TRUE(c.setControlPointAt(0, moved));
    EXPECT_LE(c.startPoint().distanceTo(moved), 1e-9);
    EXPECT_LE(c.controlPointAt(0).distanceTo(moved), 1e-9);
    EXPECT_TRUE(c.isValid());

    typename TestFixture::Net::Points got;
    AcGeDoubleArray weights;
    c.getControlPoints(got);
    c.getWeights(weights);
    ASSERT_EQ(got.length(), 4);
    ASSERT_EQ(weights.length(), 4);
    EXPECT_EQ(weights[2], 4.0);

    // Knot insertion keeps the shape; outside the domain it is refused.
    Point before = c.evalPoint(2.2);
    ASSERT_TRUE(c.insertKnot(2.0));
    EXPECT_EQ(c.numKnots(), 8);
    EXPECT_EQ(c.numControlPoints(), 5);
    EXPECT_EQ(c.knotAt(4), 2.0);
    EXPECT_EQ(c.knotAt(8), 0.0);
    EXPECT_LE(c.evalPoint(2.2).distanceTo(before), 1e-9);
    EXPECT_FALSE(c.insertKnot(3.5));
    EXPECT_FALSE(c.insertKnot(-0.1));
    EXPECT_EQ(c.numKnots(), 8);
    double period = 0;
    EXPECT_FALSE(c.isPeriodic(period));

    // A non-rational curve becomes rational when given a weight.
    double k[] = {0, 0, 1, 1};
    typename TestFixture::Net::Points ends;
    ends.append(this->pts[0]);
    ends.append(this->pts[3]);
    TypeParam line(1, AcGeKnotVector(4, k), ends);
    ASSERT_TRUE(line.isValid());
    EXPECT_FALSE(line.isRational());
    EXPECT_EQ(line.numWeights(), 0);
    EXPECT_EQ(line.weightAt(1), 1.0);
    ASSERT_TRUE(line.setWeightAt(1, 3.0));
    EXPECT_TRUE(line.isRational());
    EXPECT_EQ(line.numWeights(), 2);

    // An invalid curve takes no knots.
    TypeParam none;
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(none.insertKnot(0.0));
    EXPECT_EQ(none.startPoint(), Point::kOrigin);
}

}  // namespace
