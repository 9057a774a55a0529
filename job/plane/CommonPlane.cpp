/*
 * Splits a mixed list of curves into sets that share a plane. Each call of ExtractPlaneGroup drops
 * the entities without a plane, lets FindCommonPlane derive a plane from the front entry and
 * splices the curves on that plane from the source into the group. The source shrinks with every
 * call, so the caller can repeat until RESULT_FAIL says that nothing is left. The order of the
 * source matters, because the front entry decides which plane is taken next.
 */
#include "job/plane/CommonPlane.h"

#include <iterator>
#include <string>

#include <windows.h>
#include "gecurv3d.h"
#include "acadstrc.h"
#include "dbcurve.h"
#include "dbents.h"
#include "dbmain.h"
#include "rxobject.h"
#include "frame/Boxes.h"
#include "frame/DebugTrace.h"
#include "frame/ResultCodes.h"
#include "job/compute/CurveQueries.h"
#include "job/DivData.h"

namespace {

void EndPoints(const AcRxObject* object, AcGePoint3d& start, AcGePoint3d& end)
{
    // Anything that is not a curve ends up with both points at the world origin.
    start = end = AcGePoint3d::kOrigin;
    if (const AcDbCurve* curve = AcDbCurve::cast(object))
        GetCurveEndPoints(curve, start, end);
}

// The plane the curve spans with the line, when it has an end off the line
// and both its ends lie in that plane.
bool SpansPlaneWith(const AcGeLine3d& line, const AcGePoint3d& s0, const AcGePoint3d& e0, const AcGePoint3d& s,
                    const AcGePoint3d& e, const AcGeTol& tol, AcGePlane& plane)
{
    const bool sOff = !line.isOn(s, tol), eOff = !line.isOn(e, tol);
    // A curve that touches the line with both ends (a closed one at its seam)
    // gives no third point; the world origin would be an arbitrary one.
    if (!sOff && !eOff)
        return false;
    // The third point is the curve's end, or its start when the end is on the line. For a line
    // along X, a curve from (10,0,0) to (10,5,0) gives the XY plane. One from (0,5,0) to (0,5,3)
    // is refused, because the plane through its end misses its start.
    const AcGePlane candidate(s0, e0, eOff ? e : s);
    if (!candidate.isValid() || !candidate.isOn(s, tol) || !candidate.isOn(e, tol))
        return false;
    // Written only on success, so a refused candidate leaves the caller's plane alone.
    plane = candidate;
    return true;
}

// Needs a list that is not empty, as it reads the front entry.
void TraceMismatch(const ObjectEntryList& source)
{
    DebugTrace(L"\n---Critical Mismatch 1---");
    DebugTrace(L"\nObjectbase size: %d", static_cast<int>(source.size()));
    const AcRxObject* first = EntryObject(source.front());
    const wchar_t* name = first ? first->isA()->name() : L"";
    DebugTrace(L"\nObject Type: %ls", name);
    AcGePoint3d s, e;
    EndPoints(first, s, e);
    double length = 0.0;
    if (const AcDbCurve* curve = AcDbCurve::cast(first)) {
        double end = 0.0;
        curve->getEndParam(end);
        curve->getDistAtParam(end, length);
    }
    DebugTrace(L"\nPlane Object: \"%ls\", Pnt1: (%f, %f, %f), Pnt2: (%f, %f, %f), Length: %f", name, s.x, s.y, s.z,
               e.x, e.y, e.z, length);
}

// Entities whose plane cannot be had leave the list; anything that is not an
// entity, and block references, stay.
void KeepPlanarEntries(ObjectEntryList& source)
{
    for (auto it = source.begin(); it != source.end();) {
        const AcRxObject* object = EntryObject(*it);
        if (!AcDbObject::cast(object)) {
            ShowErrorBox(L"PointerObject error #1101-1");
            ++it;
            continue;
        }
        const AcDbEntity* entity = AcDbEntity::cast(object);
        if (!entity || entity->isA() == AcDbBlockReference::desc()) {
            ++it;
            continue;
        }
        AcGePlane plane;
        AcDb::Planarity planarity = AcDb::kNonPlanar;
        // A straight entity reports kLinear and passes too; only kNonPlanar or a failed call
        // removes the entry.
        if (entity->getPlane(plane, planarity) == Acad::eOk && planarity != AcDb::kNonPlanar)
            ++it;
        else
            it = source.erase(it);
    }
}

}  // namespace

int FindCommonPlane(const ObjectEntryList& objects, AcGePlane& plane, const AcGeTol& tol)
{
    plane = AcGePlane::kXYPlane;
    if (objects.empty())
        return RESULT_OK;
    const AcRxObject* first = EntryObject(objects.front());
    // A first entry that is not a plain line settles the plane alone. The status of GetEntityPlane
    // is dropped, so RESULT_OK can come with the XY plane for an entity that has none of its own.
    if (!first || first->isA() != AcDbLine::desc()) {
        GetEntityPlane(first, plane);
        return RESULT_OK;
    }
    if (objects.size() > 1) {
        AcGePoint3d s0, e0;
        EndPoints(first, s0, e0);
        const AcGeLine3d line(s0, e0);
        for (const ObjectEntry& entry : objects) {
            AcGePoint3d s, e;
            EndPoints(EntryObject(entry), s, e);
            // The walk meets the first line too, and skips it here as colinear with itself. A
            // parallel line beside it is not colinear and does span a plane: y = 0 and y = 5 give
            // XY.
            if (line.isColinearTo(AcGeLine3d(s, e), tol))
                continue;
            if (SpansPlaneWith(line, s0, e0, s, e, tol, plane))
                return RESULT_OK;
        }
    }
    GetEntityPlane(first, plane);
    return PLANE_NOT_FOUND;
}

int CDivData::MoveObjectsOnPlane(ObjectEntryList& source, ObjectEntryList& destination, const AcGePlane& plane,
                                 const AcGeTol&)
{
    if (source.empty())
        return RESULT_FAIL;
    destination.clear();
    for (auto it = source.begin(); it != source.end();) {
        // Taken before the splice, after which the iterator belongs to the destination list.
        auto next = std::next(it);
        if (IsCurveOnPlane(EntryObject(*it), plane))
            destination.splice(destination.end(), source, it);
        it = next;
    }
    return RESULT_OK;
}

int CDivData::ExtractPlaneGroup(ObjectEntryList& source, ObjectEntryList& group, AcGePlane& plane,
                                const AcGeTol& tol)
{
    KeepPlanarEntries(source);
    if (source.empty())
        return RESULT_FAIL;
    if (FindCommonPlane(source, plane, tol) == RESULT_OK) {
        // The front entry gave the plane and normally lies on it. An entry that is no curve, such
        // as a block reference, fails this test.
        if (!IsCurveOnPlane(EntryObject(source.front()), plane))
            TraceMismatch(source);
        MoveObjectsOnPlane(source, group, plane, tol);
    } else {
        // The first line found no partner, so the group is emptied and then takes that line alone.
        // Three lines of which no two share a plane leave in three calls, one line each.
        group.clear();
    }
    // Every call takes at least one entry, so that the caller's loop ends.
    if (group.empty())
        group.splice(group.end(), source, source.begin());
    return RESULT_OK;
}
