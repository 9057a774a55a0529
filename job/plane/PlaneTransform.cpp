/*
 * Carries entities between a plane and the world XY plane by aligning one coordinate system with
 * another, and turns the normals of simple curves. The way back swaps the two frames, so it undoes
 * the way in only when g_WorkPlane is the plane that was used going in. That global is shared by
 * the stages and must not change between the two transforms.
 */
#include "job/plane/PlaneTransform.h"

#include <windows.h>
#include "acadstrc.h"
#include "dbents.h"
#include "dbmain.h"
#include "gemat3d.h"
#include "geplane.h"
#include "gepnt3d.h"
#include "gevec3d.h"
#include "rxobject.h"
#include "frame/Boxes.h"
#include "frame/DebugTrace.h"
#include "frame/PlaneTolerance.h"
#include "frame/ResultCodes.h"
#include "job/DivData.h"

AcGePlane g_WorkPlane;

namespace {

// The plane's own origin is the frame's origin, so it lands on the world origin: for a plane with
// origin (0,0,5), that point goes to (0,0,0).
struct Frame {
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    explicit Frame(const AcGePlane& plane)
    {
        plane.getCoordSystem(origin, x, y);
        z = plane.normal();
    }
};

AcGeMatrix3d Align(const Frame& from, const Frame& to)
{
    AcGeMatrix3d m;
    m.setToAlignCoordSys(from.origin, from.x, from.y, from.z, to.origin, to.x, to.y, to.z);
    return m;
}

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

// The angle of the same point about the reversed normal.
double MirroredAngle(double angle)
{
    // This is 180 degrees minus the angle, plus a full turn to keep it from going negative: 30
    // becomes 510 and then 150, and 200 becomes 340. For angles from 0 to a full turn, one
    // subtraction is enough.
    double mirrored = kTwoPi - angle + kPi;
    if (mirrored >= kTwoPi)
        mirrored -= kTwoPi;
    return mirrored;
}

}  // namespace

int TransformEntityToXYPlane(AcRxObject* object, const AcGePlane& plane)
{
    AcDbEntity* entity = AcDbEntity::cast(object);
    if (!entity) {
        ShowErrorBox(L"Error 402-50");
        return RESULT_OK;
    }
    if (entity->transformBy(Align(Frame(plane), Frame(AcGePlane::kXYPlane))) != Acad::eOk) {
        DebugTrace(L"\nTransform Error");
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

int CDivData::TransformObjectsToXYPlane(ObjectEntryList& objects, const AcGePlane& plane)
{
    // An entity that refuses the transform stays where it was, and the rest are still moved.
    for (const ObjectEntry& entry : objects)
        TransformEntityToXYPlane(EntryObject(entry), plane);
    return RESULT_OK;
}

int TransformEntityFromXYPlane(AcRxObject* object)
{
    AcDbEntity* entity = AcDbEntity::cast(object);
    if (!entity)
        return RESULT_OK;
    try {
        entity->transformBy(Align(Frame(AcGePlane::kXYPlane), Frame(g_WorkPlane)));
    } catch (...) {
        ShowErrorBox(L"Error #886-07");
    }
    return RESULT_OK;
}

int NormalizeCurveOrientation(AcRxObject* object, const AcGeVector3d& normal)
{
    if (!object)
        return RESULT_OK;
    AcRxClass* type = object->isA();
    if (type == AcDbLine::desc()) {
        AcDbLine* line = AcDbLine::cast(object);
        // An opposite normal is parallel but not codirectional, and it is the case that has to be
        // turned.
        if (!line->normal().isCodirectionalTo(normal, g_PlaneTol))
            line->setNormal(normal);
    } else if (type == AcDbArc::desc()) {
        AcDbArc* arc = AcDbArc::cast(object);
        if (!arc->normal().isCodirectionalTo(normal, g_PlaneTol)) {
            // Both angles are read before either is set, because each new angle comes from the
            // other old one. An arc from 0 to 90 degrees becomes one from 90 to 180. The rule fits
            // a normal that points exactly the other way, so the arc must already lie square to
            // the wanted normal.
            const double start = arc->startAngle(), end = arc->endAngle();
            arc->setStartAngle(MirroredAngle(end));
            arc->setEndAngle(MirroredAngle(start));
            arc->setNormal(normal);
        }
    } else if (type == AcDbCircle::desc()) {
        AcDbCircle* circle = AcDbCircle::cast(object);
        if (!circle->normal().isCodirectionalTo(normal, g_PlaneTol))
            circle->setNormal(normal);
    }
    return RESULT_OK;
}
