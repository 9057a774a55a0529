// Splines and old-style polylines as DXF: the spline's NURBS and fit data,
// the polyline's header, its VERTEX records and SEQEND, each with a handle
// of its own and the polyline as owner.
#include "dxf/dxfwriter.h"

#include "ge/genurb3d.h"
#include "ge/geplane.h"

namespace cadhost {
namespace dxf {

namespace {

// The header of a record inside an entity (a vertex, the end of a sequence).
void SubRecord(const Out& out, const WriteContext& cx, const AcDbEntity* owner, const char* kind,
               Adesk::UInt64 handle, bool paperSpace)
{
    out.dxfString(0, kind);
    out.handle64(5, handle);
    // The owner named here is the polyline itself, not the block that holds it, so that each
    // vertex and the SEQEND hang from their polyline.
    out.handle64(330, cx.handleOf(owner->objectId()));
    out.dxfString(100, "AcDbEntity");
    if (paperSpace)
        out.dxfInt(67, 1);
    // A layer missing from the map falls back to "0". Common does the same for the polyline's own
    // record, so both name the same layer.
    auto layer = cx.layerNames.find(owner->layerId());
    out.wide(8, layer != cx.layerNames.end() ? layer->second : std::wstring(L"0"));
}

}  // namespace

// Gathers all the data before writing any, because the counts must come before the lists and the
// knots may still be rebuilt. WriteEntity passes only splines that have control points or fit
// data.
void WriteSpline(const Out& out, const AcDbSpline* e)
{
    out.dxfString(100, "AcDbSpline");
    int degree = 3;
    Adesk::Boolean rational = false, closed = false, periodic = false;
    AcGePoint3dArray ctrl, fit;
    AcGeDoubleArray knots, weights;
    double ctrlTol = 0.0, knotTol = 0.0, fitTol = 0.0;
    e->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol);
    int fitDegree = degree;
    Adesk::Boolean tangents = false;
    AcGeVector3d startTangent, endTangent;
    // Without fit data the array is emptied, so that code 74 says 0 and the tolerance, tangents
    // and fit points are left out together.
    if (e->getFitData(fit, fitDegree, fitTol, tangents, startTangent, endTangent) != Acad::eOk)
        fit.setLogicalLength(0);
    // A spline given by fit points alone takes its degree from them and skips the knot check.
    // Otherwise a cubic with 4 control points must have 4 + 3 + 1 = 8 knots; any other count goes
    // through the rebuild.
    if (ctrl.isEmpty())
        degree = fitDegree;
    else if (knots.length() != ctrl.length() + degree + 1) {
        // A periodic spline kept in its short form: other readers want one knot
        // a control point and degree + 1 more.
        AcGeNurbCurve3d curve = rational ? AcGeNurbCurve3d(degree, AcGeKnotVector(knots), ctrl, weights, periodic)
                                         : AcGeNurbCurve3d(degree, AcGeKnotVector(knots), ctrl, periodic);
        AcGeKnotVector kv;
        Adesk::Boolean r = false, p = false;
        // Degree, control points and weights are replaced along with the knots, since they must
        // describe the same curve. The flags of the rebuilt curve go unused: code 70 keeps those
        // of the spline.
        curve.getDefinitionData(degree, r, p, kv, ctrl, weights);
        knots.setLogicalLength(0);
        for (int i = 0; i < kv.length(); ++i)
            knots.append(kv[i]);
    }
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    if (ctrl.isEmpty() || e->getPlane(plane, planarity) != Acad::eOk)
        planarity = AcDb::kNonPlanar;
    // A straight spline lies in many planes, so it gets no normal, only its flags below.
    if (planarity == AcDb::kPlanar)
        out.normal(plane.normal());
    // A closed, rational, planar spline gives 1 + 4 + 8 = 13; an open straight one that is not
    // rational gives 8 + 16 = 24, as linear counts as planar too.
    out.dxfInt(70, (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0) |
                       (planarity != AcDb::kNonPlanar ? 8 : 0) | (planarity == AcDb::kLinear ? 16 : 0));
    out.dxfInt(71, degree);
    // These counts are taken after the rebuild and have to match the lists written at the end.
    out.dxfInt(72, knots.length());
    out.dxfInt(73, ctrl.length());
    out.dxfInt(74, fit.length());
    out.dxfReal(42, knotTol > 0.0 ? knotTol : 1e-10);
    out.dxfReal(43, ctrlTol > 0.0 ? ctrlTol : 1e-10);
    if (!fit.isEmpty()) {
        out.dxfReal(44, fitTol > 0.0 ? fitTol : 1e-10);
        if (tangents) {
            // The tangents are vectors; adding them to the origin turns them into points with the
            // same coordinates.
            out.point(12, AcGePoint3d::kOrigin + startTangent);
            out.point(13, AcGePoint3d::kOrigin + endTangent);
        }
    }
    for (double k : knots)
        out.dxfReal(40, k);
    if (rational)
        for (double w : weights)
            out.dxfReal(41, w);
    for (const AcGePoint3d& p : ctrl)
        out.point(10, p);
    for (const AcGePoint3d& p : fit)
        out.point(11, p);
}

// One handle for each vertex and one for the SEQEND: 4 vertices give 5. This must agree with the
// handles the two polyline writers below count up, and is 0 for other kinds.
int SubRecordCount(const AcDbEntity* e)
{
    if (const AcDb2dPolyline* p = AcDb2dPolyline::cast(e))
        return static_cast<int>(p->numVerts()) + 1;
    if (const AcDb3dPolyline* p = AcDb3dPolyline::cast(e))
        return static_cast<int>(p->numVerts()) + 1;
    return 0;
}

void Write2dPolyline(const Out& out, const WriteContext& cx, const AcDb2dPolyline* e, bool paperSpace)
{
    out.dxfString(100, "AcDb2dPolyline");
    out.dxfInt(66, 1);
    // Only z means anything in this point: it carries the elevation.
    out.point(10, AcGePoint3d(0.0, 0.0, e->elevation()));
    const AcDb::Poly2dType type = e->polyType();
    const bool spline = type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly;
    // A closed cubic spline polyline gives 1 + 4 = 5, before the flags kept from the file are
    // added.
    out.dxfInt(70, (e->isClosed() ? 1 : 0) | (type == AcDb::k2dFitCurvePoly ? 2 : 0) | (spline ? 4 : 0) |
                       ReadPolylineFlags(cx, e));
    WriteReadThickness(out, cx, e);
    if (e->defaultStartWidth() != 0.0 || e->defaultEndWidth() != 0.0) {
        out.dxfReal(40, e->defaultStartWidth());
        out.dxfReal(41, e->defaultEndWidth());
    }
    if (spline)
        out.dxfInt(75, type == AcDb::k2dQuadSplinePoly ? 5 : 6);
    const AcGeVector3d n = e->normal();
    if (!(n.x == 0.0 && n.y == 0.0 && n.z == 1.0))
        out.normal(n);
    // Must come before the first VERTEX, or the data would belong to a vertex; WriteEntity
    // therefore skips it for polylines.
    WriteExtensionData(out, cx, e);
    // Handles run on from the first: with 3 vertices starting at h, they get h to h + 2 and the
    // SEQEND h + 3.
    Adesk::UInt64 handle = cx.firstSubHandle(e->objectId());
    for (unsigned int i = 0; i < e->numVerts(); ++i) {
        const AcDb2dVertex* v = e->vertexAt(i);
        SubRecord(out, cx, e, "VERTEX", handle++, paperSpace);
        out.dxfString(100, "AcDbVertex");
        out.dxfString(100, "AcDb2dVertex");
        // The vertex's own z is not used; all vertices lie at the polyline's elevation.
        out.point(10, AcGePoint3d(v->position().x, v->position().y, e->elevation()));
        if (v->startWidth() != 0.0 || v->endWidth() != 0.0) {
            out.dxfReal(40, v->startWidth());
            out.dxfReal(41, v->endWidth());
        }
        if (v->bulge() != 0.0)
            out.dxfReal(42, v->bulge());
        // Only the fitted vertices are kept: they are the curve, not its frame.
        out.dxfInt(70, spline ? 8 : 0);
    }
    SubRecord(out, cx, e, "SEQEND", handle, paperSpace);
}

void Write3dPolyline(const Out& out, const WriteContext& cx, const AcDb3dPolyline* e, bool paperSpace)
{
    out.dxfString(100, "AcDb3dPolyline");
    out.dxfInt(66, 1);
    out.point(10, AcGePoint3d::kOrigin);
    const bool spline = e->polyType() != AcDb::k3dSimplePoly;
    // 8 marks the polyline as 3D, so a closed spline one gives 8 + 1 + 4 = 13.
    out.dxfInt(70, 8 | (e->isClosed() ? 1 : 0) | (spline ? 4 : 0));
    if (spline)
        out.dxfInt(75, e->polyType() == AcDb::k3dQuadSplinePoly ? 5 : 6);
    WriteExtensionData(out, cx, e);
    Adesk::UInt64 handle = cx.firstSubHandle(e->objectId());
    for (unsigned int i = 0; i < e->numVerts(); ++i) {
        SubRecord(out, cx, e, "VERTEX", handle++, paperSpace);
        out.dxfString(100, "AcDbVertex");
        out.dxfString(100, "AcDb3dPolylineVertex");
        out.point(10, e->vertexAt(i)->position());
        // 32 marks a vertex of a 3D polyline; with 8 for a spline vertex it becomes 40.
        out.dxfInt(70, 32 | (spline ? 8 : 0));
    }
    SubRecord(out, cx, e, "SEQEND", handle, paperSpace);
}

}  // namespace dxf
}  // namespace cadhost
