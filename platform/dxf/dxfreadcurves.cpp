// Splines and old-style polylines from their records. Damaged data (knots
// that do not fit, counts that do not match) gives null: the entity is then
// counted among those not read rather than guessed at.
#include "dxf/dxfreadentities.h"

#include "ge/genurb3d.h"

#include <memory>

namespace cadhost {
namespace dxf {

namespace {

// Points of the codes (code, code + 10, code + 20) in order; a missing y or z is 0.
AcGePoint3dArray PointsOf(const Pairs& p, size_t from, int code)
{
    AcGePoint3dArray pts;
    for (size_t i = from; i < p.items.size(); ++i) {
        const int c = p.items[i].first;
        const double v = ToReal(p.items[i].second);
        if (c == code)
            pts.append(AcGePoint3d(v, 0.0, 0.0));
        else if (c == code + 10 && !pts.isEmpty())
            pts.last().y = v;
        else if (c == code + 20 && !pts.isEmpty())
            pts.last().z = v;
    }
    return pts;
}

AcGeDoubleArray RealsOf(const Pairs& p, size_t from, int code)
{
    AcGeDoubleArray values;
    for (size_t i = from; i < p.items.size(); ++i)
        if (p.items[i].first == code)
            values.append(ToReal(p.items[i].second));
    return values;
}

// The curve a spline-fit polyline shows when the file has only its frame:
// the uniform B-spline of the frame, eight points a span as the host draws it.
AcGePoint3dArray SplineThroughFrame(const AcGePoint3dArray& frame, int degree, bool closed)
{
    const int n = frame.length();
    degree = std::min(degree, n - 1);
    if (degree < 1)
        return frame;
    AcGePoint3dArray ctrl = frame;
    AcGeDoubleArray knots;
    if (closed) {
        for (int i = 0; i < degree; ++i)
            ctrl.append(frame[i]);
        for (int i = 0; i < ctrl.length() + degree + 1; ++i)
            knots.append(i);
    } else {
        for (int i = 0; i <= degree; ++i)
            knots.append(0.0);
        for (int i = 1; i < n - degree; ++i)
            knots.append(i);
        for (int i = 0; i <= degree; ++i)
            knots.append(n - degree);
    }
    AcGeNurbCurve3d curve(degree, AcGeKnotVector(knots), ctrl);
    if (!curve.isValid())
        return frame;
    const double t0 = knots[degree], t1 = knots[ctrl.length()];
    const int steps = 8 * static_cast<int>(t1 - t0);
    AcGePoint3dArray pts;
    for (int i = 0; i < steps + (closed ? 0 : 1); ++i)
        pts.append(curve.evalPoint(t0 + (t1 - t0) * i / steps));
    return pts;
}

struct Vertex {
    AcGePoint3d position;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
};

}  // namespace

AcDbEntity* MakeSpline(const Pairs& p)
{
    size_t start = p.after("AcDbSpline");
    if (start == 0)
        start = 1;
    const int flags = p.integer(70, 0, start);
    const int degree = p.integer(71, 3, start);
    const AcGeDoubleArray knots = RealsOf(p, start, 40);
    AcGeDoubleArray weights = RealsOf(p, start, 41);
    const AcGePoint3dArray ctrl = PointsOf(p, start, 10);
    const AcGePoint3dArray fit = PointsOf(p, start, 11);
    // The counts the record declares must agree with what it holds.
    if (p.integer(72, knots.length(), start) != knots.length() ||
        p.integer(73, ctrl.length(), start) != ctrl.length() || p.integer(74, fit.length(), start) != fit.length())
        return nullptr;
    if (!weights.isEmpty() && weights.length() != ctrl.length())
        return nullptr;
    bool rational = !weights.isEmpty();
    if (rational) {
        bool unit = true;
        for (double w : weights)
            unit = unit && w == 1.0;
        // All-unit weights are a plain B-spline, whatever the flag says.
        rational = !unit || (flags & 4) != 0;
        if (!rational)
            weights.setLogicalLength(0);
    }
    if (ctrl.isEmpty() && fit.isEmpty())
        return nullptr;
    auto e = std::make_unique<AcDbSpline>();
    // Fit data first: the control data the file holds is the curve drawn, and
    // setting it keeps the fit points.
    if (!fit.isEmpty()) {
        // A tangent the file does not give is the zero vector: none.
        const AcGePoint3d t0 = p.point(12, start), t1 = p.point(13, start);
        if (e->setFitData(fit, degree, p.real(44, 0.0, start), t0 - AcGePoint3d::kOrigin,
                          t1 - AcGePoint3d::kOrigin) != Acad::eOk &&
            ctrl.isEmpty())
            return nullptr;
    }
    if (!ctrl.isEmpty() && e->setNurbsData(degree, rational, (flags & 1) != 0, (flags & 2) != 0, ctrl, knots,
                                           weights, p.real(43, 0.0, start), p.real(42, 0.0, start)) != Acad::eOk)
        return nullptr;
    return e.release();
}

AcDbEntity* MakeOldPolyline(const Pairs& head, const std::vector<Pairs>& vertexRecords)
{
    const int flags = head.integer(70, 0);
    if (flags & (16 | 64))
        return nullptr;  // polygon and polyface meshes are surfaces, not curves
    const bool is3d = (flags & 8) != 0, closed = (flags & 1) != 0, splineFit = (flags & 4) != 0;
    const int smooth = head.integer(75, 0);
    const double defStart = head.real(40, 0.0), defEnd = head.real(41, 0.0);

    // A spline-fit polyline shows the vertices the fitting made, not its frame.
    bool haveFitted = false;
    for (const Pairs& v : vertexRecords)
        haveFitted = haveFitted || (v.integer(70, 0) & 8) != 0;
    std::vector<Vertex> verts;
    AcGePoint3dArray frame;
    for (const Pairs& v : vertexRecords) {
        const int vf = v.integer(70, 0);
        if (splineFit && haveFitted && !(vf & 8))
            continue;
        if (vf & 16) {
            frame.append(v.point(10));
            continue;
        }
        verts.push_back({v.point(10), v.real(42, 0.0), v.real(40, defStart), v.real(41, defEnd)});
    }
    if (verts.empty() && !frame.isEmpty()) {
        const AcGePoint3dArray pts = SplineThroughFrame(frame, smooth == 5 ? 2 : 3, closed);
        for (const AcGePoint3d& pt : pts)
            verts.push_back({pt, 0.0, defStart, defEnd});
    }
    if (verts.empty())
        return nullptr;

    AcGePoint3dArray pts;
    for (const Vertex& v : verts)
        pts.append(v.position);
    if (is3d) {
        AcDb::Poly3dType type = !splineFit ? AcDb::k3dSimplePoly
                                : smooth == 5 ? AcDb::k3dQuadSplinePoly
                                              : AcDb::k3dCubicSplinePoly;
        return new AcDb3dPolyline(type, pts, closed);
    }
    AcDb::Poly2dType type = splineFit ? (smooth == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly)
                            : (flags & 2) ? AcDb::k2dFitCurvePoly
                                          : AcDb::k2dSimplePoly;
    AcGeDoubleArray bulges;
    for (const Vertex& v : verts)
        bulges.append(v.bulge);
    auto e = std::make_unique<AcDb2dPolyline>(type, pts, head.real(30, 0.0), closed, defStart, defEnd, &bulges);
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vertex& v = verts[i];
        if (v.startWidth != defStart || v.endWidth != defEnd)
            e->setVertexAt(static_cast<unsigned int>(i),
                           AcDb2dVertex(v.position, v.bulge, v.startWidth, v.endWidth));
    }
    if (e->setNormal(head.normal()) != Acad::eOk)
        return nullptr;
    return e.release();
}

}  // namespace dxf
}  // namespace cadhost
