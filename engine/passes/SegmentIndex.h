// Elements covered by a few straight segments, for window queries of an
// R-tree: the partition into work items and the intersection stage's size
// classes index the same entries, built with other minimum piece counts.
#pragma once
#include <boost/any.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstddef>
#include <deque>
#include <utility>

#include "engine/element/ElementList.h"
#include "engine/common/Segment2d.h"

// An element position and what the stage knows of it: empty while a
// non-point element belongs to no work item, the bool true once it does.
typedef std::pair<ElementList::iterator, boost::any> ElementTrait;
// Only ever appended to, so an index into it stays valid.
typedef std::deque<ElementTrait> TraitsDeque;

// A segment and the index of its element's trait.
typedef std::pair<Segment2d, size_t> SegmentEntry;
typedef std::deque<SegmentEntry> SegmentEntryList;

// Exact equality, so that removing an entry by value takes that entry alone.
struct SegmentEntryEqual {
    bool operator()(const SegmentEntry& a, const SegmentEntry& b) const
    {
        return a.second == b.second && a.first.first.x == b.first.first.x && a.first.first.y == b.first.first.y &&
               a.first.second.x == b.first.second.x && a.first.second.y == b.first.second.y;
    }
};

typedef boost::geometry::index::rtree<SegmentEntry, boost::geometry::index::quadratic<16, 4>,
                                      boost::geometry::index::indexable<SegmentEntry>, SegmentEntryEqual>
    SegmentTree;

// Appends the segments that stand for the element at `element`, each naming
// `trait`, and sets the element's box to their envelope: a line by itself, an
// arc or circle by the chords of a slightly larger copy (at least `minArc` or
// `minCircle` of them, one per m_DivCurveLength beyond that), a spline or
// elliptical arc by the bands of BuildChordSegments. A point element has none
// (error box). RESULT_OK.
int DividePointItem(const ElementList::iterator& element, SegmentEntryList& entries, size_t trait,
                    const double& minArc, const double& minCircle);
