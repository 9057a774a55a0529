// Cutting a job's elements into independent work items: clusters of elements
// that lie within m_MainFuzz of one another, grown from a seed by window
// queries of an index of their segments, so that the loops of different
// items can be traced separately and in parallel.
#pragma once
#include <boost/any.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <deque>
#include <list>
#include <utility>

#include "engine/element/ElementGroup.h"
#include "engine/element/ElementList.h"
#include "engine/common/Segment2d.h"

typedef boost::geometry::model::polygon<AcGePoint2d> EnvelopePolygon;
typedef std::deque<EnvelopePolygon> EnvelopeList;

// The point of a point element and the slot that holds its element position
// (a slot of a deque that is only appended to, so the address stays valid).
typedef std::pair<AcGePoint2d, const boost::any*> PointEntry2d;
struct PointEntryEqual {
    bool operator()(const PointEntry2d& a, const PointEntry2d& b) const
    {
        return a.second == b.second && a.first.x == b.first.x && a.first.y == b.first.y;
    }
};
typedef boost::geometry::index::rtree<PointEntry2d, boost::geometry::index::rstar<16, 4, 4, 32>,
                                      boost::geometry::index::indexable<PointEntry2d>, PointEntryEqual>
    PointTree;

// Appends the work items to `workItems` and the final envelope of each grown
// one to `envelopes`; sorts `elements` by ElementBoxAreaLess and sets the box
// of every non-point element to the envelope of its segments. Point elements
// join the first item whose envelope holds them strictly inside, the rest one
// last item. RESULT_OK. On a cancel the items and envelopes appended so far
// are taken back before ABORT_CODE goes on.
int PartitionElements(ElementList& elements, std::list<ElementGroup>& workItems, EnvelopeList& envelopes);

// Moves the point elements strictly inside the box from the tree into the group.
void TakeElementsInBox(PointTree& points, const Box2d& box, ElementGroup& group);
