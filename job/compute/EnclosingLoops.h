// The loops of one engine run that may hold a point: an envelope index that
// grows as the tracer adds loops, so that a point is tested against the
// loops whose boxes hold it, not against every loop found so far.
#pragma once
#include <list>
#include <utility>

#include <boost/geometry/index/rtree.hpp>

#include "gepnt2d.h"
#include "engine/common/Segment2d.h"
#include "engine/loop/ClosedLoop.h"

class CEnclosingLoops {
public:
    CEnclosingLoops() = default;
    explicit CEnclosingLoops(const std::list<CKlvClosedLoop>& loops);

    // The loop must outlive the index; a loop without a ring holds no point.
    void Add(const CKlvClosedLoop& loop);
    // Whether the point lies strictly inside one of the loops.
    bool Encloses(const AcGePoint2d& point) const;

private:
    // The box of the polygon itself, which holds every point inside it.
    typedef std::pair<Box2d, const CKlvClosedLoop*> Entry;
    boost::geometry::index::rtree<Entry, boost::geometry::index::quadratic<16, 4>> m_Tree;
};
