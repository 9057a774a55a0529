#pragma once
#include <vector>

#include "ge/gecurv2d.h"

// Intersection points of two planar curves, computed on construction.
//
// - Each transverse crossing is reported once, with each parameter inside its
//   curve's own interval (closed curves included); points closer than the
//   tolerance are merged into one; a tangency is one point; ends that touch
//   the other curve within the tolerance are reported.
// - A collinear or concentric overlap is reported as no points (overlaps are
//   not intersections here). For pairs solved numerically, a stretch along
//   which the curves stay within the tolerance of each other counts as an
//   overlap and its points are dropped too.
// - A curve intersected with a copy of itself (same kind, same interval and
//   same points) reports only its true self-crossings, each once with t1 < t2.
// - Points are ordered by ascending t1.
// - An invalid curve (isValid() false) intersects nothing.
//
// Lines and circular arcs use closed forms, a line and an ellipse the affine
// map of the ellipse onto the unit circle; every other pair is found by
// subdivision with box culling and Newton refinement.
class AcGeCurveCurveInt2d {
public:
    AcGeCurveCurveInt2d();
    AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                        const AcGeTol& tol = AcGeContext::gTol);

    AcGeCurveCurveInt2d& set(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                             const AcGeTol& tol = AcGeContext::gTol);

    // The curves are referenced, not copied: they must outlive this object
    // for these two accessors only.
    const AcGeCurve2d* curve1() const { return m_c1; }
    const AcGeCurve2d* curve2() const { return m_c2; }
    AcGeTol tolerance() const { return m_tol; }

    int numIntPoints() const { return static_cast<int>(m_points.size()); }
    // Out-of-range indices give the origin and leave the parameters unchanged.
    AcGePoint2d intPoint(int i) const;
    void getIntParams(int i, double& param1, double& param2) const;
    // Overlaps are never reported (see above).
    int overlapCount() const { return 0; }

private:
    struct Point {
        double t1, t2;
        AcGePoint2d p;
    };
    void compute();

    const AcGeCurve2d* m_c1 = nullptr;
    const AcGeCurve2d* m_c2 = nullptr;
    AcGeTol m_tol;
    std::vector<Point> m_points;
};
