// The area of a region from its boundary curves: the curves are joined end to
// end into a loop (each run forwards or backwards as the joint asks) and the
// enclosed area is half the length of the integral of r x dr round it, which
// holds in any plane.
#include "db/dbcurve.h"
#include "db/curvegeom.h"
#include "db/dbpieces.h"
#include "ge/gecurvenum.h"

#include <cmath>
#include <vector>

namespace {

// The integral of r x r' over the curve's parameter range, r taken from
// `origin` to keep the sums small.
bool AreaMoment(const AcDbCurve& c, const AcGePoint3d& origin, AcGeVector3d& moment)
{
    double a = 0.0, b = 0.0;
    if (c.getStartParam(a) != Acad::eOk || c.getEndParam(b) != Acad::eOk || !(b >= a))
        return false;
    // Gauss-Legendre on equal spans: exact for lines, far below the point
    // tolerance for arcs, ellipses and splines of a boundary.
    const int spans = 16;
    const double h = (b - a) / spans;
    moment = AcGeVector3d();
    for (int k = 0; k < spans; ++k) {
        const double m = a + (k + 0.5) * h;
        for (int i = 0; i < 4; ++i)
            for (double sgn : {-1.0, 1.0}) {
                const double t = m + sgn * 0.5 * h * AcGeNum::kGLx[i];
                AcGePoint3d p;
                AcGeVector3d d;
                if (c.getPointAtParam(t, p) != Acad::eOk || c.getFirstDeriv(t, d) != Acad::eOk)
                    return false;
                moment += (p - origin).crossProduct(d) * (AcGeNum::kGLw[i] * 0.5 * h);
            }
    }
    return std::isfinite(moment.length());
}

struct Ends {
    const AcDbCurve* curve;
    AcGePoint3d start, end;
};

}  // namespace

Acad::ErrorStatus AcDbRegion::getArea(double& area) const
{
    area = 0.0;
    std::vector<Ends> curves;
    double size = 0.0;
    for (const auto& piece : storedPieces().pieces()) {
        const auto* c = AcDbCurve::cast(piece.get());
        Ends e{c, AcGePoint3d(), AcGePoint3d()};
        if (!c || c->getStartPoint(e.start) != Acad::eOk || c->getEndPoint(e.end) != Acad::eOk)
            return Acad::eNotApplicable;
        size = std::fmax(size, e.start.distanceTo(curves.empty() ? e.start : curves[0].start));
        curves.push_back(e);
    }
    if (curves.empty())
        return Acad::eNotApplicable;
    const double tol = 1e-9 * std::fmax(1.0, size) + cadhost::db::PointTolerance(curves[0].start);
    // Walk the pieces in the order the host keeps them, one loop through all;
    // the first may run either way.
    const AcGePoint3d first = curves[0].start;
    AcGePoint3d origin = first;
    auto walk = [&](bool firstForward, AcGeVector3d& total) {
        origin = firstForward ? curves[0].start : curves[0].end;
        AcGePoint3d at = origin;
        total = AcGeVector3d();
        for (const Ends& e : curves) {
            double sense = 0.0;
            if (e.start.distanceTo(at) <= tol)
                sense = 1.0;
            else if (e.end.distanceTo(at) <= tol)
                sense = -1.0;
            else
                return false;
            AcGeVector3d moment;
            if (!AreaMoment(*e.curve, first, moment))
                return false;
            total += moment * sense;
            at = sense > 0 ? e.end : e.start;
        }
        return at.distanceTo(origin) <= tol;
    };
    AcGeVector3d total;
    if (!walk(true, total) && !walk(false, total))
        return Acad::eNotApplicable;
    // Every piece lies in the plane of the loop, else there is no one area.
    const double len = total.length();
    if (!(len > 0.0))
        return Acad::eNotApplicable;
    const AcGeVector3d n = total / len;
    for (const Ends& e : curves) {
        AcGePoint3d mid;
        double a = 0.0, b = 0.0;
        e.curve->getStartParam(a);
        e.curve->getEndParam(b);
        if (e.curve->getPointAtParam(0.5 * (a + b), mid) != Acad::eOk)
            return Acad::eNotApplicable;
        for (const AcGePoint3d& p : {e.start, e.end, mid})
            if (std::fabs((p - origin).dotProduct(n)) > tol)
                return Acad::eNotApplicable;
    }
    area = 0.5 * len;
    return Acad::eOk;
}
