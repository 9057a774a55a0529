// Hulls built as the hull stage builds them: the end points indexed in a
// point tree with one link slot each, clusters taken by query, and every
// hull of the test's thread deleted at the end.
#pragma once
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <cstddef>
#include <set>
#include <vector>

#include "entity_elements.h"
#include "engine/hull/ConvexHull.h"
#include "engine/hull/HullOperations.h"
#include "engine/hull/HullRegistry.h"
#include "frame/Globals.h"
#include "win/kernel.h"

class HullTest : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        g_AbortFlag = false;
        ClearThreadHulls();
    }
    void TearDown() override
    {
        g_AbortFlag = false;
        ClearThreadHulls();
        ElementTest::TearDown();
    }

    // Replaces the point index; earlier clusters and hull orders must be gone.
    void Index(const std::vector<AcGePoint2d>& points)
    {
        m_Tree.clear();
        m_Slots.assign(points.size(), boost::any());
        std::vector<HullPointValue> values;
        for (size_t i = 0; i < points.size(); ++i)
            values.emplace_back(points[i], m_Slots.begin() + static_cast<std::ptrdiff_t>(i));
        m_Tree = HullPointTree(values.begin(), values.end());
    }
    // The indexed points of the given indices, in tree order.
    ClusterList ClusterOf(const std::set<size_t>& which)
    {
        ClusterList cluster;
        const auto wanted = [this, which](const HullPointValue& v) { return which.count(SlotIndex(v.second)) != 0; };
        for (auto it = m_Tree.qbegin(boost::geometry::index::satisfies(wanted)); it != m_Tree.qend(); ++it)
            cluster.emplace_back(new HullQueryIterator(it));
        return cluster;
    }
    // The cluster the hull stage takes around a seed: the points of the box
    // query within the radius, inclusive.
    ClusterList ClusterAround(size_t seed, double radius)
    {
        const AcGePoint2d v = PointOf(seed);
        const Box2d box(AcGePoint2d(v.x - radius, v.y - radius), AcGePoint2d(v.x + radius, v.y + radius));
        ClusterList cluster;
        for (auto it = m_Tree.qbegin(boost::geometry::index::intersects(box)); it != m_Tree.qend(); ++it) {
            const double dx = it->first.x - v.x;
            const double dy = it->first.y - v.y;
            if (SlotIndex(it->second) == seed || dx * dx + dy * dy <= radius * radius)
                cluster.emplace_back(new HullQueryIterator(it));
        }
        return cluster;
    }
    AcGePoint2d PointOf(size_t i) const
    {
        for (const HullPointValue& v : m_Tree) {
            if (SlotIndex(v.second) == i)
                return v.first;
        }
        return AcGePoint2d::kOrigin;
    }
    ClusterList AllPoints()
    {
        std::set<size_t> all;
        for (size_t i = 0; i < m_Slots.size(); ++i)
            all.insert(i);
        return ClusterOf(all);
    }
    CKlvConvexHull* Build(const std::set<size_t>& which)
    {
        ClusterList cluster = ClusterOf(which);
        return new CKlvConvexHull(cluster);
    }
    // Indexes the points and builds one hull of all of them.
    CKlvConvexHull* BuildFrom(const std::vector<AcGePoint2d>& points)
    {
        Index(points);
        ClusterList cluster = AllPoints();
        return new CKlvConvexHull(cluster);
    }

    size_t SlotIndex(const LinkSlotList::iterator& slot) const
    {
        return static_cast<size_t>(slot - m_Slots.begin());
    }
    // The id of the hull whose position the slot holds; 0 for an empty slot,
    // -1 for the mark of an enclosed point.
    int SlotOwner(size_t i) const
    {
        const boost::any& slot = m_Slots[i];
        if (slot.empty())
            return 0;
        if (const HullRegistryPos* pos = boost::any_cast<HullRegistryPos>(&slot))
            return (*pos)->second->GetId();
        if (const bool* inside = boost::any_cast<bool>(&slot))
            return *inside ? -1 : -2;
        return -3;
    }

    static size_t ThreadHullCount()
    {
        boost::mutex::scoped_lock lock(gHullMutex);
        const auto entry = g_HullRegistry.find(GetCurrentThreadId());
        return entry == g_HullRegistry.end() ? 0 : entry->second.size();
    }
    static bool IsRegistered(int32_t id)
    {
        boost::mutex::scoped_lock lock(gHullMutex);
        const auto entry = g_HullRegistry.find(GetCurrentThreadId());
        return entry != g_HullRegistry.end() && entry->second.find(id) != entry->second.end();
    }

    static std::vector<AcGePoint2d> OuterRing(const CKlvConvexHull& hull)
    {
        const HullRing& ring = boost::geometry::exterior_ring(hull.m_Polygon);
        return std::vector<AcGePoint2d>(ring.begin(), ring.end());
    }

    LinkSlotList m_Slots;
    HullPointTree m_Tree;
};

inline std::vector<AcGePoint2d> Square(double x, double y, double side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}
