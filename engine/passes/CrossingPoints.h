// The crossings found by the pair search, one item per place: a crossing
// within m_ElementalFuzz of an earlier kept one adds its elements to that one
// instead of becoming an item. Many elements through one point (a star of
// lines) so make one item holding them all, not one per pair; the kept items
// and their sets are those MergeNearPointSets would leave of an item per pair.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/element/ElementList.h"
#include "engine/passes/RedundantElements.h"
#include "engine/run/PointGrid.h"

class CCrossingPoints {
public:
    CCrossingPoints();

    // The crossing of `a` and `b` at (x, y); the index of the item that holds it.
    size_t Add(double x, double y, const ElementList::iterator& a, const ElementList::iterator& b);
    // How many elements cross at the item.
    size_t Members(size_t item) const;
    GridPointVector& Items() { return m_Items; }

private:
    typedef std::pair<double, double> CellKey;
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // A cell of the open-addressed table: its key and the first link of the
    // items listed in it. Every item adds nine cells, so a table of slots
    // and one pool of links stand in for a node and a vector per cell.
    struct CellSlot {
        CellKey key;
        size_t head = kNone;
    };
    struct CellLink {
        size_t item;
        size_t next;
    };

    CellKey CellOf(double x, double y) const;
    // The slot holding the key, or kNone.
    size_t FindSlot(const CellKey& key) const;
    // The slot of the key, a new empty one when the key has none.
    size_t SlotFor(const CellKey& key);
    void GrowTable();
    // The earliest item within the radius of (x, y), or Items().size().
    size_t FindEarliestNear(double x, double y) const;
    // Lists the item in its own cell and the eight around it.
    void ListAround(size_t item);
    void NoteAdded(const ElementList::iterator& a, const ElementList::iterator& b);

    double m_Radius;
    double m_CellSize;
    GridPointVector m_Items;
    // Per item: the first element of the pair added to it last, and where
    // the second one stands in the item's set.
    typedef std::pair<ElementList::iterator, SplitPointElements::iterator> LastAdded;
    std::vector<LastAdded> m_LastAdded;
    // A power of two slots, at most half of them used.
    std::vector<CellSlot> m_Slots;
    size_t m_UsedSlots = 0;
    std::vector<CellLink> m_Links;
    // The cell the last query found; growing the table forgets it.
    mutable CellKey m_LastKey;
    mutable size_t m_LastSlot = kNone;
};
