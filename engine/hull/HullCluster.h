// The end points that the hull stage hands to a hull: each a value of the
// stage's point index, reached through a copy of the query iterator that
// found it, with the link slot that records which hull took the point.
#pragma once
#include <boost/any.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/scoped_ptr.hpp>
#include <cstdint>
#include <deque>
#include <list>
#include <utility>

#include "gepnt2d.h"
#include "engine/common/Segment2d.h"

// One slot per end point: empty (no hull has the point), bool true (inside an
// area group, not on its outline) or the HullRegistryPos of the hull whose
// outline or point list holds it.
typedef std::deque<boost::any> LinkSlotList;
typedef std::pair<AcGePoint2d, LinkSlotList::iterator> HullPointValue;
typedef boost::geometry::index::rtree<HullPointValue, boost::geometry::index::rstar<16, 4, 4, 32>> HullPointTree;
typedef HullPointTree::const_query_iterator HullQueryIterator;
// Owns its iterator; the tree and the slots must outlive the item.
typedef boost::scoped_ptr<HullQueryIterator> ClusterItem;
typedef std::list<ClusterItem> ClusterList;

inline const AcGePoint2d& ItemPoint(const ClusterItem& item) { return (**item).first; }
inline boost::any& ItemSlot(const ClusterItem& item) { return *(**item).second; }

struct ItemLessX {
    bool operator()(const ClusterItem& a, const ClusterItem& b) const { return ItemPoint(a).x < ItemPoint(b).x; }
};
struct ItemLessY {
    bool operator()(const ClusterItem& a, const ClusterItem& b) const { return ItemPoint(a).y < ItemPoint(b).y; }
};

enum HullKind : int32_t { HULL_LINE_GROUP = 0, HULL_AREA_GROUP = 1 };

// HULL_AREA_GROUP with the centroid of the points' convex hull, or
// HULL_LINE_GROUP with the lower end of the main axis when every point lies
// within 5% of the axis length of it. Points that are not finite take no
// part; a cluster without a finite point is a line group at the origin.
int32_t ClassifyItemGroup(const ClusterList& cluster, AcGePoint2d& refPoint);
