#include "job/compute/ComputeObjects.h"

#include <iterator>
#include <list>
#include <utility>
#include <vector>

#include <windows.h>
#include "acadstrc.h"
#include "dbcurve.h"
#include "dbents.h"
#include "dbid.h"
#include "dbspline.h"
#include "geplane.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec3d.h"
#include "rxobject.h"
#include "engine/element/SplineSelfIntersection.h"
#include "engine/run/FuzzEstimate.h"
#include "frame/Cancellation.h"
#include "frame/DebugTrace.h"
#include "frame/Globals.h"
#include "frame/PlaneTolerance.h"
#include "frame/ResultCodes.h"
#include "job/plane/CommonPlane.h"
#include "job/compute/CurveGeometryCheck.h"
#include "job/compute/CurveQueries.h"
#include "job/DivData.h"
#include "job/plane/EntityPlane.h"
#include "job/plane/PlaneTransform.h"

namespace {

// The shortest curve that still counts.
const double kMinCurveLength = 1e-5;

template <class Drop>
void DeleteObjectsWhere(ObjectBase& base, Drop drop)
{
    for (auto it = base.left.begin(); it != base.left.end();) {
        PollAbort();
        auto next = std::next(it);
        if (drop(it->second)) {
            delete it->second;
            base.left.erase(it);
        }
        it = next;
    }
}

// A curve that cannot be brought onto the plane is dropped: kept where it
// is, it would be flattened into a figure it is not.
void ProjectCurves(ObjectBase& base, ObjectEntryList& objects, const AcGePlane& plane)
{
    for (auto it = objects.begin(); it != objects.end();) {
        const ObjectEntry entry = *it;
        AcDbCurve* curve = AcDbCurve::cast(EntryObject(entry));
        if (!curve) {
            ++it;
            continue;
        }
        AcDbCurve* projected = nullptr;
        const Acad::ErrorStatus status = curve->getOrthoProjectedCurve(plane, projected);
        if (status == Acad::eOk && projected && base.left.replace_data(entry, projected)) {
            delete curve;
            ++it;
            continue;
        }
        delete projected;
        DebugTrace(L"\ngetOrthoProjectedCurve Error: (%d)", static_cast<int>(status));
        delete curve;
        base.left.erase(entry);
        it = objects.erase(it);
    }
}

// A spline is no longer than its control polygon: one shorter than the
// shortest curve is dropped later anyway, and its self-crossings are not
// sought. They are sought in the XY plane, where a spline drawn upright may
// be no curve at all.
bool IsShorterThanACurve(const AcDbSpline& spline)
{
    double length = 0.0;
    AcGePoint2d previous;
    for (int i = 0; i < spline.numControlPoints() && length < kMinCurveLength; ++i) {
        AcGePoint3d point;
        if (spline.getControlPointAt(i, point) != Acad::eOk)
            return false;
        const AcGePoint2d flat(point.x, point.y);
        if (i > 0)
            length += flat.distanceTo(previous);
        previous = flat;
    }
    return length < kMinCurveLength;
}

}  // namespace

void SplitSelfCrossingSplines(ObjectBase& base)
{
    // Crossings are told apart by this run's elemental tolerance, not by
    // whatever an earlier run left; the work plane's curves refine it later.
    {
        std::list<AcRxObject*> curves;
        for (auto it = base.left.begin(); it != base.left.end(); ++it)
            curves.push_back(it->second);
        const CFuzzEstimate estimate(curves);
    }
    std::vector<ObjectEntry> split;
    std::vector<std::pair<AcDbObjectId, AcRxObject*>> pieces;
    try {
        for (auto it = base.left.begin(); it != base.left.end(); ++it) {
            PollAbort();
            AcDbSpline* spline = AcDbSpline::cast(it->second);
            if (!spline || IsShorterThanACurve(*spline))
                continue;
            std::list<AcRxObject*> parts;
            SplitSplineAtSelfIntersections(spline, parts);
            if (parts.empty())
                continue;
            split.push_back(it);
            for (AcRxObject* part : parts)
                pieces.emplace_back(it->first, part);
        }
    } catch (int& code) {
        RethrowAbort(code, [&] {
            for (const auto& piece : pieces)
                delete piece.second;
        });
        throw;
    }
    for (const ObjectEntry& entry : split) {
        delete entry->second;
        base.left.erase(entry);
    }
    for (const auto& piece : pieces)
        if (!InsertObject(base, piece.first, piece.second))
            delete piece.second;
}

void RemoveUnusableObjects(ObjectBase& base)
{
    DeleteObjectsWhere(base,
                       [](AcRxObject* object) { return !CollectCurveGeometry(object) || !IsEntityPlanar(object); });
    DeleteObjectsWhere(base, [](AcRxObject* object) { return GetEntityCurveLength(object) < kMinCurveLength; });
}

ObjectEntryList OrderForPlaneTally(ObjectBase& base)
{
    ObjectEntryList ordered;
    for (ObjectEntry entry = base.left.begin(); entry != base.left.end(); ++entry) {
        // Their own plane is certain, where a line only spans one with others.
        if (AcDbCircle::cast(entry->second) || AcDbArc::cast(entry->second))
            ordered.push_front(entry);
        else
            ordered.push_back(entry);
    }
    return ordered;
}

void TallyPlanes(const ObjectEntryList& objects, PlaneTally& tally)
{
    ObjectEntryList remaining(objects);
    try {
        while (!remaining.empty()) {
            AcGePlane plane;
            if (FindCommonPlane(remaining, plane, g_PlaneTol) == RESULT_OK) {
                int count = 1;
                for (auto it = std::next(remaining.begin()); it != remaining.end();) {
                    if (IsCurveOnPlane(EntryObject(*it), plane)) {
                        it = remaining.erase(it);
                        ++count;
                    } else {
                        ++it;
                    }
                }
                tally.insert(std::make_pair(count, plane));
            }
            remaining.pop_front();
            PollAbort();
        }
    } catch (int& code) {
        RethrowAbort(code, [&] { tally.clear(); });
    }
}

AcGePlane FacingUp(const AcGePlane& plane)
{
    if (plane.normal().z >= 0.0)
        return plane;
    AcGePoint3d origin;
    AcGeVector3d xAxis, yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    return AcGePlane(origin, -plane.normal());
}

void ProjectOntoWorkPlane(ObjectBase& base, ObjectEntryList& others, ObjectEntryList& onPlane,
                          const AcGePlane& plane)
{
    while (!others.empty()) {
        const size_t before = others.size();
        ObjectEntryList group;
        AcGePlane groupPlane;
        CDivData::ExtractPlaneGroup(others, group, groupPlane, g_PlaneTol);
        DebugTrace(L"\n--Output ObjectList2 size: %d", static_cast<int>(group.size()));
        groupPlane = FacingUp(groupPlane);
        NormalizeOrientations(group, groupPlane);
        ProjectCurves(base, group, plane);
        onPlane.splice(onPlane.end(), group);
        // Each group takes at least one object; should one ever take none,
        // the rest stays off the plane rather than the stage running forever.
        if (others.size() >= before)
            others.clear();
    }
}

void NormalizeOrientations(const ObjectEntryList& objects, const AcGePlane& plane)
{
    for (const ObjectEntry& entry : objects)
        NormalizeCurveOrientation(EntryObject(entry), plane.normal());
}
