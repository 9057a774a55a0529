// A cluster of nearby element ends that closes a small gap: an area group
// whose outline surrounds the points, or a line group whose points lie along
// one line. Built by the hull stage and owned by the registry entry of its
// thread (HullRegistry.h).
#pragma once
#include <boost/geometry/geometries/polygon.hpp>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "engine/hull/HullCluster.h"
#include "engine/hull/HullRegistry.h"
#include "engine/common/Segment2d.h"

// Counter-clockwise and closed (the first point repeated at the end).
typedef boost::geometry::model::polygon<AcGePoint2d, false, true, std::deque, std::deque> HullPolygon;
typedef HullPolygon::ring_type HullRing;
typedef std::deque<AcGePoint2d> HullPointList;

class CKlvConvexHull {
public:
    // Registers the hull for the calling thread (the registry owns it from
    // then on: make it with new), classifies the cluster, builds the outline
    // or the point list, writes the link slots of the points it takes or
    // encloses and absorbs the area groups whose outlines its own overlaps.
    // Points that are not finite are left out, their slots untouched.
    // Throws ABORT_CODE on a cancel while the outline is built, unregistered
    // again; the slots then hold at most the marks of enclosed points.
    explicit CKlvConvexHull(ClusterList& cluster);
    CKlvConvexHull(const CKlvConvexHull&) = delete;
    CKlvConvexHull& operator=(const CKlvConvexHull&) = delete;
    ~CKlvConvexHull();

    // Indexes a copy of the item's handle by angle and distance about
    // m_RefPoint (area group) or by distance alone (line group).
    void AddItem(const ClusterItem& item);

    int32_t GetId() const { return m_Id; }
    int32_t GetKind() const { return m_Kind; }
    bool IsAbsorbed() const { return m_bAbsorbed; }
    void SetAbsorbedBy(const HullRegistryPos& absorber)
    {
        m_AbsorberPos = absorber;
        m_bAbsorbed = true;
    }

    // (angle, squared distance): by angle, then by distance.
    typedef std::multimap<std::pair<double, double>, ClusterItem> AngleOrder;
    typedef std::multimap<double, ClusterItem> DistOrder;
    typedef std::set<HullRegistryPos, HullIdLess> HullPosSet;

    HullPosSet m_AbsorbedHulls;
    bool m_bAbsorbed = false;
    HullPolygon m_Polygon;
    HullPointList m_Points;
    AcGePoint2d m_RefPoint;
    AngleOrder m_AngleOrder;
    DistOrder m_DistOrder;
    int32_t m_Id = 0;
    HullRegistryPos m_RegistryPos;
    HullRegistryPos m_AbsorberPos;
    int32_t m_Kind = HULL_LINE_GROUP;
    HullPosSet m_MergeCandidates;

private:
    void Register();
    void Unregister();
    void BuildLineGroup();
    void BuildOutline();
    // A slot that names another area group makes it (or its absorber) a
    // merge candidate.
    void NoteMergeCandidate(const boost::any& slot);
    void MergeCandidates();
};

// Whether the outline keeps the corner at p1 between p0 and p2 of a
// counter-clockwise walk: a left turn or a straight line, or a reflex corner
// within about 0.04 radians of straight.
bool IsConvexCorner(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& p2);
