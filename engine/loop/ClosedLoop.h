// The polygon record of one finished boundary: a traced loop or a closed
// element, with the ring that approximates its outline, its signed area, its
// envelope and a point inside it.
#pragma once
#include <cstdint>
#include <deque>
#include <list>

#include "gepnt2d.h"
#include "engine/element/ElementList.h"
#include "engine/graph/LoopBimap.h"
#include "engine/loop/LoopPolygon.h"
#include "engine/loop/PolylineVertex.h"

class CKlvElement;

typedef std::list<PolylineVertex> IslandOutline;

class CKlvClosedLoop {
public:
    // Empty containers, no source, area 0, zero envelope and inner point.
    CKlvClosedLoop() = default;
    CKlvClosedLoop(const CKlvClosedLoop& other) = default;
    CKlvClosedLoop& operator=(const CKlvClosedLoop& other) = default;
    // The elements are the lists', never the record's.
    ~CKlvClosedLoop() = default;

    // Takes over the loop's entries, leaving it empty; a loop walked clockwise
    // gets a positive area. A loop of fewer than two entries is an error
    // shown to the user and gives an empty record, the loop left as it was.
    static CKlvClosedLoop FromTracedLoop(LoopBimap& loop);
    // The record of a closed element, which stays the caller's; an element
    // that is not closed gives an empty record.
    static CKlvClosedLoop FromClosedElement(CKlvElement& element);
    // The record of a closed curve by its run of lines and arcs from `start`
    // (ApproximateByArcs), walked clockwise whichever way it runs; the
    // elements stay the chain's, which must outlive the record. Fewer than
    // two elements give an empty record.
    static CKlvClosedLoop FromClosedChain(ElementList& chain, const AcGePoint2d& start);

    const Box2d& GetEnvelope() const { return m_Envelope; }
    double GetArea() const { return m_Area; }
    void SetMarked() { m_Marked = 1; }
    void ClearMarked() { m_Marked = 0; }
    bool IsMarked() const { return m_Marked != 0; }

    LoopBimap m_Entries;
    LoopPolygon m_Polygon;
    std::deque<IslandOutline> m_Islands;
    CKlvElement* m_SourceElement = nullptr;
    double m_Area = 0.0;
    AcGePoint2d m_InnerPoint = AcGePoint2d(0.0, 0.0);
    Box2d m_Envelope = Box2d(AcGePoint2d(0.0, 0.0), AcGePoint2d(0.0, 0.0));
    std::deque<ElementList::iterator> m_MergedElements;
    // Set when the choice of disjoint loops dropped the record.
    uint8_t m_Marked = 0;
    // Loops cut from one traced walk where it passed a node twice carry the
    // walk's number, others 0: they meet only at such nodes, side by side.
    uint64_t m_Walk = 0;

private:
    // Area, envelope and inner point of a traced loop's polygon.
    void MeasureTracedPolygon();
};

// Larger area first: the order of the choice of disjoint loops.
inline bool LoopAreaGreater(const CKlvClosedLoop& a, const CKlvClosedLoop& b) { return a.m_Area > b.m_Area; }
