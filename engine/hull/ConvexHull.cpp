// GCC takes the scale factor of the union's rescaling, set on every path
// that reads it, for uninitialised once the overlay is inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/hull/ConvexHull.h"

#include <boost/geometry.hpp>
#include <tuple>
#include <vector>

#include <windows.h>
#include "gevec3d.h"
#include "engine/common/NonFinite.h"
#include "frame/Cancellation.h"
#include "frame/DebugTrace.h"
#include "frame/ResultCodes.h"
#include "frame/UnicodeText.h"

namespace {

// The next entry of a map read as a cycle.
template <typename Map>
typename Map::iterator CyclicNext(Map& map, typename Map::iterator it)
{
    // Going past the last entry wraps to the first, so in a map with one entry that entry is its
    // own successor. The map must not be empty.
    ++it;
    return it == map.end() ? map.begin() : it;
}

template <typename Map>
typename Map::iterator CyclicPrev(Map& map, typename Map::iterator it)
{
    // begin() has no predecessor, so it is swapped for end() first and the decrement then lands on
    // the last entry.
    if (it == map.begin())
        it = map.end();
    return --it;
}

}  // namespace

CKlvConvexHull::CKlvConvexHull(ClusterList& cluster)
{
    // Registration comes first because m_RegistryPos is the value written into the link slots and
    // must exist before a point is taken.
    Register();
    try {
        // The kind and the reference point must be known before AddItem, which derives its sort
        // key from both.
        m_Kind = ClassifyItemGroup(cluster, m_RefPoint);
        for (const ClusterItem& item : cluster) {
            // A point that is not a number has no place in an order.
            if (!IsNonFiniteXY(ItemPoint(item)))
                AddItem(item);
            PollAbort();
        }
        // A line group neither merges nor absorbs, so the steps after the try block have nothing
        // to do for it.
        if (m_Kind == HULL_LINE_GROUP) {
            BuildLineGroup();
            return;
        }
        BuildOutline();
        MergeCandidates();
    } catch (...) {
        // The registry must never hold a hull that was not built.
        Unregister();
        throw;
    }
    // The absorbed hulls are told only after the build has succeeded, so a cancelled build leaves
    // no hull pointing at a registry entry that is gone.
    for (const HullRegistryPos& absorbed : m_AbsorbedHulls)
        absorbed->second->SetAbsorbedBy(m_RegistryPos);
    m_MergeCandidates.clear();
    m_AngleOrder.clear();
}

CKlvConvexHull::~CKlvConvexHull()
{
    // The sets hold registry positions and do not own the hulls behind them, so clearing them
    // destroys no other hull.
    m_AbsorbedHulls.clear();
    m_MergeCandidates.clear();
    m_AngleOrder.clear();
    m_DistOrder.clear();
    m_Points.clear();
    boost::geometry::clear(m_Polygon);
}

void CKlvConvexHull::Register()
{
    const DWORD thread = GetCurrentThreadId();
    boost::mutex::scoped_lock lock(gHullMutex);
    // The id is drawn under the same lock as the insertion, so two threads cannot get the same
    // one.
    m_Id = ++gHullIdCounter;
    int32_t key = m_Id;
    m_RegistryPos = g_HullRegistry[thread].insert(key, this).first;
}

void CKlvConvexHull::Unregister()
{
    const DWORD thread = GetCurrentThreadId();
    boost::mutex::scoped_lock lock(gHullMutex);
    const auto entry = g_HullRegistry.find(thread);
    if (entry != g_HullRegistry.end())
        entry->second.release(m_RegistryPos).release();  // not deleted: the object is being unwound
}

void CKlvConvexHull::AddItem(const ClusterItem& item)
{
    const AcGePoint2d& p = ItemPoint(item);
    const double dx = p.x - m_RefPoint.x;
    const double dy = p.y - m_RefPoint.y;
    const double d2 = dx * dx + dy * dy;
    if (m_Kind == HULL_AREA_GROUP) {
        // The angle runs counter-clockwise from the X axis, because the Z axis is given as
        // reference. With m_RefPoint at (0, 0), the point (0, 2) gets the key (pi/2, 4) and (0,
        // -1) gets (3pi/2, 1).
        const double angle = AcGeVector3d::kXAxis.angleTo(AcGeVector3d(dx, dy, 0.0), AcGeVector3d::kZAxis);
        // A ClusterItem is a scoped_ptr and cannot be copied in, so the entry is made empty in
        // place and filled on the next line. The multimap keeps points whose keys are equal.
        const auto entry = m_AngleOrder.emplace(std::piecewise_construct,
                                                std::forward_as_tuple(angle, d2), std::forward_as_tuple());
        entry->second.reset(new HullQueryIterator(*item));
    } else {
        const auto entry =
            m_DistOrder.emplace(std::piecewise_construct, std::forward_as_tuple(d2), std::forward_as_tuple());
        entry->second.reset(new HullQueryIterator(*item));
    }
}

void CKlvConvexHull::BuildLineGroup()
{
    // Ends already taken by other hulls are left to them; taken points in
    // between belong to this line.
    while (!m_DistOrder.empty() && !ItemSlot(m_DistOrder.begin()->second).empty())
        m_DistOrder.erase(m_DistOrder.begin());
    while (!m_DistOrder.empty() && !ItemSlot(std::prev(m_DistOrder.end())->second).empty())
        m_DistOrder.erase(std::prev(m_DistOrder.end()));
    // Distance from the lower end of the axis gives the order along the line. With slots taken,
    // free, taken, free, taken, the two outer points are dropped and the middle three are written
    // over with this hull. If every slot is taken, the hull ends up without points.
    for (const auto& entry : m_DistOrder) {
        m_Points.push_back(ItemPoint(entry.second));
        ItemSlot(entry.second) = m_RegistryPos;
    }
    m_DistOrder.clear();
}

void CKlvConvexHull::NoteMergeCandidate(const boost::any& slot)
{
    // The pointer form of any_cast gives null for an empty slot and for the bool mark of an
    // enclosed point, neither of which names a hull.
    const HullRegistryPos* other = boost::any_cast<HullRegistryPos>(&slot);
    if (other == nullptr || (*other)->second == this)
        return;
    const CKlvConvexHull& hull = *(*other)->second;
    if (hull.m_Kind != HULL_AREA_GROUP)
        return;
    // One step to the absorber is enough: MergeCandidates hands over the whole absorbed set, so
    // each hull in it is pointed at the latest absorber.
    m_MergeCandidates.insert(hull.m_bAbsorbed ? hull.m_AbsorberPos : *other);
}

void CKlvConvexHull::BuildOutline()
{
    if (!m_AngleOrder.empty()) {
        // A Graham walk over the points ordered by angle about the centroid,
        // from the farthest one, which is surely on the outline.
        auto p0 = m_AngleOrder.begin();
        for (auto it = m_AngleOrder.begin(); it != m_AngleOrder.end(); ++it) {
            if (it->first.second > p0->first.second)
                p0 = it;
        }
        auto prev = p0;
        auto cur = CyclicNext(m_AngleOrder, p0);
        auto next = CyclicNext(m_AngleOrder, cur);
        // The walk ends on returning to p0, which is never erased. With one point cur is p0 at
        // once; with two, the single corner counts as straight and is kept.
        while (cur != p0) {
            if (IsConvexCorner(ItemPoint(prev->second), ItemPoint(cur->second), ItemPoint(next->second))) {
                prev = cur;
                cur = next;
                next = CyclicNext(m_AngleOrder, next);
            } else {
                // A dropped point is inside the outline. A free slot gets the mark, while one that
                // already names a hull keeps it and only makes that hull a merge candidate.
                boost::any& slot = ItemSlot(cur->second);
                if (slot.empty())
                    slot = true;
                else
                    NoteMergeCandidate(slot);
                // Erasing invalidates cur alone, so prev and next can still be used to choose the
                // next corner.
                m_AngleOrder.erase(cur);
                if (prev == p0) {
                    cur = next;
                    next = CyclicNext(m_AngleOrder, cur);
                } else {
                    // The corner before may have turned reflex now.
                    cur = prev;
                    prev = CyclicPrev(m_AngleOrder, prev);
                }
            }
            PollAbort();
        }
    }
    HullRing& ring = boost::geometry::exterior_ring(m_Polygon);
    // Ascending angle is counter-clockwise, the direction HullPolygon declares.
    for (const auto& entry : m_AngleOrder) {
        ring.push_back(ItemPoint(entry.second));
        boost::any& slot = ItemSlot(entry.second);
        // The slot has to be read before the next line overwrites it, or the hull that held this
        // point would be missed as a merge candidate.
        NoteMergeCandidate(slot);
        slot = m_RegistryPos;
    }
    if (!ring.empty())
        ring.push_back(ring.front());
}

void CKlvConvexHull::MergeCandidates()
{
    for (const HullRegistryPos& candidate : m_MergeCandidates) {
        CKlvConvexHull& other = *candidate->second;
        if (&other == this)
            continue;
        std::vector<HullPolygon> merged;
        try {
            // Each union starts from the outline grown so far, so a later candidate is tested
            // against everything already merged. If the overlay throws, that candidate is skipped
            // and both hulls stay as they are.
            boost::geometry::union_(m_Polygon, other.m_Polygon, merged);
        } catch (const boost::geometry::exception& e) {
            DebugTrace(FromUtf8(e.what()));
            continue;
        }
        // Outlines that only touch stay two hulls.
        if (merged.size() != 1)
            continue;
        m_Polygon = std::move(merged.front());
        // The hulls that the other one had absorbed move here too, which lets the constructor
        // redirect all of them to this hull.
        m_AbsorbedHulls.insert(other.m_AbsorbedHulls.begin(), other.m_AbsorbedHulls.end());
        m_AbsorbedHulls.insert(candidate);
        other.m_AbsorbedHulls.clear();
    }
}
