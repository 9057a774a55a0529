/*
 * Applies matrices to curves and compares the mapped curve with the images of points taken from
 * the original. Small factories supply the spatial matrices and one curve of each kind, and the
 * loops combine them, with a few flags marking the pairs that must be refused or may change
 * parameters. A circle cannot absorb a distortion within its plane, so it is expected to refuse
 * and stay as it was, while lines, ellipses and NURBS curves accept it. The last test covers
 * point-on-curve checks for a segment and its carrier line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ge/acge.h"

namespace {

AcGeMatrix3d nonUniform3d()
{
    AcGeMatrix3d m;
    m.setToScaling(AcGeScale3d(2.0, 0.5, 1.0));
    return m;
}

// The product acts from right to left: shift, scale by 3, mirror in z, then rotate about a point.
// It keeps shapes similar but reverses orientation, so a circle stays a circle, and code that
// assumes a right-handed result fails.
AcGeMatrix3d rotoMirror3d()
{
    AcGeMatrix3d mirror;
    mirror.entry[2][2] = -1.0;
    return AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3).normal(), AcGePoint3d(4, -1, 2)) * mirror *
           AcGeMatrix3d::scaling(3.0) * AcGeMatrix3d::translation(AcGeVector3d(10, 20, -5));
}

// The tests use these numbers directly: 1 is the circle and 2 the ellipse. Changing the order
// would break the flags that decide which pairs are refused.
std::unique_ptr<AcGeCurve3d> curve3d(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<AcGeLineSeg3d>(AcGePoint3d(1, 2, 3), AcGePoint3d(-4, 5, 0));
    case 1:
        return std::make_unique<AcGeCircArc3d>(AcGePoint3d(1, 1, 1), AcGeVector3d(0, 1, 1), AcGeVector3d(1, 0, 0),
                                               2.0, 0.3, 4.0);
    case 2:
        return std::make_unique<AcGeEllipArc3d>(AcGePoint3d(-2, 0, 1), AcGeVector3d(1, 1, 0), AcGeVector3d(-1, 1, 1),
                                                3.0, 1.0, 0.5, 5.0);
    default: {
        AcGePoint3dArray p;
        for (AcGePoint3d q : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 1), AcGePoint3d(3, -1, 2), AcGePoint3d(4, 3, 0)})
            p.append(q);
        double k[] = {0, 0, 0, 1, 2, 2, 2};
        AcGeDoubleArray w;
        for (double x : {1.0, 0.5, 2.0, 1.0})
            w.append(x);
        return std::make_unique<AcGeNurbCurve3d>(2, AcGeKnotVector(7, k), p, w);
    }
    }
}

// The image of every point is on the transformed curve, at the same parameter
// unless an ellipse re-chose its axes, in which case the ends still match.
TEST(GeTransform3d, ImagesOfPointsStayOnTheMappedCurve)
{
    struct Case {
        const char* what;
        AcGeMatrix3d m;
        bool nonUniform;
    } cases[] = {{"rotation, mirror, scale, shift", rotoMirror3d(), false}, {"non-uniform scale", nonUniform3d(), true}};
    for (const Case& k : cases)
        for (int kind = 0; kind < 4; ++kind) {
            // Two separate curves are built from the same number: c stays as the reference and t
            // is transformed.
            std::unique_ptr<AcGeCurve3d> c = curve3d(kind), t(curve3d(kind));
            bool circle = kind == 1;
            // Asserted rather than expected, because the point checks below mean nothing if the
            // transform did not do what this pair calls for.
            ASSERT_EQ(t->transformBy(k.m), !(circle && k.nonUniform)) << k.what << " " << kind;
            if (circle && k.nonUniform) {
                // A distance of at most 0.0 demands the identical point, so a refusal may not
                // leave even a rounding change behind.
                EXPECT_LE(t->evalPoint(1.0).distanceTo(c->evalPoint(1.0)), 0.0) << "unchanged on failure";
                continue;
            }
            EXPECT_TRUE(t->isValid());
            // An ellipse under the non-uniform scale gets new principal axes, and its parameter is
            // measured from them, so the same parameter no longer marks the same point. The isOn()
            // check still applies there because it does not depend on parameters.
            bool samePar = kind != 2 || !k.nonUniform;
            double lo = c->lowerParam(), hi = c->upperParam();
            for (int i = 0; i <= 8; ++i) {
                double s = lo + (hi - lo) * i / 8;
                AcGePoint3d img = k.m.apply(c->evalPoint(s));
                if (samePar) {
                    EXPECT_LE(t->evalPoint(s).distanceTo(img), 1e-9) << k.what << " " << kind << " " << s;
                }
                EXPECT_TRUE(t->isOn(img, AcGeTol(1e-9, 1e-9))) << k.what << " " << kind << " " << s;
            }
            // The ends are compared at each curve's own bounds, which may differ after new axes
            // were chosen. This catches an arc that lies on the right ellipse but covers the wrong
            // part of it or runs backwards.
            EXPECT_LE(t->evalPoint(t->lowerParam()).distanceTo(k.m.apply(c->evalPoint(lo))), 1e-9);
            EXPECT_LE(t->evalPoint(t->upperParam()).distanceTo(k.m.apply(c->evalPoint(hi))), 1e-9);
        }
}

TEST(GeTransform3d, EllipseUnderNonUniformScaleGetsPrincipalAxes)
{
    AcGeEllipArc3d e(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 1, 0), AcGeVector3d(-1, 1, 0), 2.0, 1.0);
    // Scaling x by 2 and y by 0.5 sends the axis directions (1, 1) and (-1, 1) to (2, 0.5) and
    // (-2, 0.5). Their dot product is -3.75, so mapping the axes one by one would not give
    // perpendicular axes, and new ones have to be found.
    ASSERT_TRUE(e.transformBy(nonUniform3d()));
    EXPECT_TRUE(e.majorAxis().isPerpendicularTo(e.minorAxis()));
    EXPECT_GE(e.majorRadius(), e.minorRadius());
    // A full ellipse must still span a full turn after its start has been moved to the new axes.
    EXPECT_NEAR(e.upperParam() - e.lowerParam(), AcGe::kTwoPi, 1e-12);
    // A circle under a non-uniform scale becomes an ellipse of radii 2 r and r / 2.
    AcGeEllipArc3d circle(AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 1.0, 1.0);
    ASSERT_TRUE(circle.transformBy(nonUniform3d()));
    EXPECT_NEAR(circle.majorRadius(), 2.0, 1e-12);
    EXPECT_NEAR(circle.minorRadius(), 0.5, 1e-12);
    // The images of the circle's axes are already perpendicular and in the right order, so the
    // start parameter has no reason to move from 0.
    EXPECT_EQ(circle.lowerParam(), 0.0);
}

TEST(GeTransform3d, RefusedMatricesLeaveTheCurveUnchanged)
{
    AcGeMatrix3d flat;
    flat.setToScaling(AcGeScale3d(1.0, 0.0, 1.0));
    AcGeMatrix3d bad;
    // The NaN sits in the translation column, so the 3 by 3 part is still a valid identity. A
    // check of the determinant alone would let it through.
    bad.entry[0][3] = std::nan("");
    for (int kind = 0; kind < 4; ++kind) {
        std::unique_ptr<AcGeCurve3d> c = curve3d(kind);
        // The point is stored before the call because the curve itself is the one being
        // transformed.
        AcGePoint3d before = c->evalPoint(0.4);
        EXPECT_FALSE(c->transformBy(bad)) << kind;
        EXPECT_EQ(c->evalPoint(0.4).distanceTo(before), 0.0) << kind;
    }
    // Flattening the plane of the arc and of the ellipse is singular for them.
    AcGeCircArc3d arc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    // The arc lies in the xy plane, and a y scale of 0 would press it into a line segment.
    EXPECT_FALSE(arc.transformBy(flat));
    AcGeEllipArc3d ell(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 2.0, 1.0);
    EXPECT_FALSE(ell.transformBy(flat));
    // Scaling along the arc's normal does not distort it.
    AcGeMatrix3d alongNormal;
    alongNormal.setToScaling(AcGeScale3d(1.0, 1.0, 4.0));
    EXPECT_TRUE(arc.transformBy(alongNormal));
}

TEST(GeTransform2d, CurvesMapWithTheirParameters)
{
    AcGeMatrix2d mirror;
    mirror.entry[1][1] = -1.0;
    // Rotation, uniform scale and mirror together form a similarity that reverses orientation. The
    // stretch below scales x alone by 3, which a circle cannot represent.
    AcGeMatrix2d sim = AcGeMatrix2d::rotation(1.1, AcGePoint2d(3, 1)) * AcGeMatrix2d::scaling(2.5) * mirror;
    AcGeMatrix2d stretch;
    stretch.entry[0][0] = 3.0;
    AcGePoint2dArray p;
    for (AcGePoint2d q : {AcGePoint2d(0, 0), AcGePoint2d(1, 2), AcGePoint2d(3, -1), AcGePoint2d(4, 3)})
        p.append(q);
    double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
    // The position in this array is the kind number used below: 1 is the circle and 2 the ellipse.
    std::unique_ptr<AcGeCurve2d> curves[] = {
        std::make_unique<AcGeLineSeg2d>(AcGePoint2d(1, 2), AcGePoint2d(-3, 0)),
        std::make_unique<AcGeCircArc2d>(AcGePoint2d(1, 1), 2.0, 0.5, 4.0, AcGeVector2d(0, 1), true),
        std::make_unique<AcGeEllipArc2d>(AcGePoint2d(0, 1), AcGeVector2d(1, 1), AcGeVector2d(-1, 1), 3.0, 1.0, 0.2, 3.0),
        std::make_unique<AcGeNurbCurve2d>(3, AcGeKnotVector(8, k), p)};
    // The loop runs over pointers so that comparing addresses tells which matrix is in use.
    for (const AcGeMatrix2d* m : {&sim, &stretch})
        for (size_t kind = 0; kind < 4; ++kind) {
            const AcGeCurve2d& c = *curves[kind];
            // Each matrix works on a copy, so the second one does not start from curves the first
            // has already changed.
            std::unique_ptr<AcGeCurve2d> t(c.copy());
            bool refused = kind == 1 && m == &stretch;
            ASSERT_EQ(t->transformBy(*m), !refused) << kind;
            if (refused)
                continue;
            bool samePar = kind != 2 || m == &sim;
            for (int i = 0; i <= 8; ++i) {
                double s = c.lowerParam() + (c.upperParam() - c.lowerParam()) * i / 8;
                AcGePoint2d img = m->apply(c.evalPoint(s));
                if (samePar) {
                    EXPECT_LE(t->evalPoint(s).distanceTo(img), 1e-9) << kind << " " << s;
                }
                EXPECT_TRUE(t->isOn(img, AcGeTol(1e-9, 1e-9))) << kind << " " << s;
            }
        }
}

TEST(GeLineSeg3d, IsOnTestsTheSegmentAndTheLineTestsTheLine)
{
    AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 2));
    AcGeLine3d line(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 2));
    // Points beyond either end separate the two classes: (3, 3, 3) is on the line but not on the
    // segment. The last point passes the end by only 5e-11, which tolerance must absorb, while (1,
    // 1, 1.1) misses both by about 0.08.
    struct Case {
        AcGePoint3d p;
        bool onSeg, onLine;
    } cases[] = {{{1, 1, 1}, true, true},   {{2, 2, 2}, true, true},       {{3, 3, 3}, false, true},
                 {{-1, -1, -1}, false, true}, {{1, 1, 1.1}, false, false}, {{2 + 5e-11, 2, 2}, true, true}};
    for (const Case& k : cases) {
        EXPECT_EQ(seg.isOn(k.p), k.onSeg) << k.p.x << " " << k.p.y << " " << k.p.z;
        EXPECT_EQ(line.isOn(k.p), k.onLine) << k.p.x << " " << k.p.y << " " << k.p.z;
    }
    // Colinearity still concerns the carrier lines.
    EXPECT_TRUE(seg.isColinearTo(AcGeLineSeg3d(AcGePoint3d(5, 5, 5), AcGePoint3d(6, 6, 6))));
}

}  // namespace
