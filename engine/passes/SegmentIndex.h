// Elements covered by a few straight segments, for window queries: the
// partition into work items and the intersection stage's size classes test
// the same segments, built with other minimum piece counts. The trees hold
// one box per element; only the elements whose box meets a window have their
// segments tested against it.
#pragma once
#include <boost/any.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstddef>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/element/ElementList.h"
#include "engine/common/Segment2d.h"

class CKlvElement;

// An element position and what the stage knows of it: empty while a
// non-point element belongs to no work item, the bool true once it does.
typedef std::pair<ElementList::iterator, boost::any> ElementTrait;
// Only ever appended to, so an index into it stays valid.
typedef std::deque<ElementTrait> TraitsDeque;

// A segment and the index of its element's trait.
typedef std::pair<Segment2d, size_t> SegmentEntry;
typedef std::vector<SegmentEntry> SegmentEntryList;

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

// The box of an element's segments and the index of its trait.
typedef std::pair<Box2d, size_t> ElementBoxEntry;
typedef boost::geometry::index::rtree<ElementBoxEntry, boost::geometry::index::quadratic<16, 4>> ElementBoxTree;

// The segments of many elements, each kept once: one range per trait, in
// trait order. A range whose segments join end to end, as the chords of an
// arc or a circle do, keeps each joint once. Where few windows are asked,
// the set can keep none and make an element's segments again when its box
// meets a window. Arcs and circles are chorded on a copy of their curve that
// is made once and reused. One thread's: a test may fill its buffers.
class CChordSet {
public:
    CChordSet();
    ~CChordSet();
    CChordSet(const CChordSet&) = delete;
    CChordSet& operator=(const CChordSet&) = delete;

    // Appends the element's segments as the range of trait Size() and sets
    // the element's box to their envelope (see DividePointItem); the number
    // appended.
    size_t Add(CKlvElement& element, const double& minArc, const double& minCircle);
    // Whether the segments of the last Add are all numbers.
    bool LastIsFinite() const;
    // From now on keeps the element of each range, not its segments: Count
    // and Chord are not to be asked then.
    void KeepElementsOnly() { m_KeepSegments = false; }
    // An empty range, for a trait that has no segments of its own.
    void AddEmpty();
    // Takes back the last range.
    void DropLast();
    // Gives back what was reserved beyond the ranges, once all are added.
    void Compact();
    size_t Size() const { return m_Ends.size(); }
    // The number of segments of the range, and the i-th of them.
    size_t Count(size_t range) const;
    Segment2d Chord(size_t range, size_t i) const;
    // Whether a segment of the range intersects the window.
    bool Meets(size_t range, const Box2d& window) const;

private:
    // How a range's vertices make its segments: in pairs, as a chain, or as
    // a chain closed back to its first vertex.
    enum Form : unsigned char { FORM_PAIRS, FORM_CHAIN, FORM_RING };
    static constexpr size_t kBlockChords = 32;
    static constexpr size_t kNoBlocks = static_cast<size_t>(-1);
    size_t First(size_t range) const { return range == 0 ? 0 : m_Ends[range - 1]; }
    void Keep(const Segment2dList& segments);
    // Whether `test` holds for a segment of the range, in their order.
    template <class Test>
    bool AnyChord(size_t range, Test test) const;
    // Boxes of runs of kBlockChords segments, for ranges long enough: a
    // window that misses a run's box misses all its segments, so a large
    // circle among many small lines is not tested chord by chord.
    void AddBlocks(size_t range);
    bool MeetsByBlocks(size_t range, const Box2d& window) const;

    std::vector<AcGePoint2d> m_Vertices;
    std::vector<size_t> m_Ends;
    std::vector<Form> m_Forms;
    // Per range, its first run box, or kNoBlocks for a range tested whole.
    std::vector<size_t> m_FirstBlock;
    std::vector<Box2d> m_Blocks;
    bool m_KeepSegments = true;
    // Without segments: each range's element and how it was chorded.
    std::vector<const CKlvElement*> m_Elements;
    double m_MinArc = 0.0;
    double m_MinCircle = 0.0;
    mutable Segment2dList m_Scratch;
    mutable std::vector<double> m_Params;
    mutable std::vector<AcGePoint2d> m_Points;
    // The enlarged copy of the arc or circle being chorded.
    mutable std::unique_ptr<CKlvElement> m_Straddling;
};

// Appends the segments that stand for the element at `element`, each naming
// `trait`, and sets the element's box to their envelope: a line by itself, an
// arc or circle by the chords of a slightly larger copy (at least `minArc` or
// `minCircle` of them, one per m_DivCurveLength beyond that), a spline or
// elliptical arc by the bands of BuildChordSegments. A point element has none
// (error box). RESULT_OK.
int DividePointItem(const ElementList::iterator& element, SegmentEntryList& entries, size_t trait,
                    const double& minArc, const double& minCircle);
