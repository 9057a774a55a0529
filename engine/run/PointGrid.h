// A uniform square grid over a caller's point items: which items lie within a
// small radius of a given point. Built once by a counting sort in a local
// frame whose origin is a base point just below and left of all items.
#pragma once
#include <boost/any.hpp>
#include <boost/container/deque.hpp>
#include <boost/container/vector.hpp>
#include <cstddef>

#include "gepnt2d.h"

// One item of the grid; the payload is the caller's link back to what the
// point stands for, never read by the grid.
struct GridPoint {
    double x = 0.0;
    double y = 0.0;
    boost::any payload;
};

typedef boost::container::vector<GridPoint> GridPointVector;
typedef boost::container::deque<GridPoint*> GridHitList;

class CPointGrid {
public:
    // Moves the caller's items into the grid's local frame, in place, and
    // records the base point for the calling thread. The vector must stay
    // alive and unchanged while the grid is queried.
    explicit CPointGrid(GridPointVector& points);

    // Query points are addressed by index and must be in the local frame.
    void SetQueryPoints(const GridPointVector* queryPoints) { m_pQueryPoints = queryPoints; }

    // The items within `radius` (inclusive) of query point q: its own cell
    // first, then the rings of cells around it.
    void Query(const size_t& q, const double& radius, GridHitList& result);
    // Query for every query point in turn; each empties `result`, so it ends
    // with the hits of the last one. RESULT_OK.
    int QueryAll(GridHitList& result, const double& radius);
    // The items of one cell within `radius` of query point q, into an emptied
    // `result`; its size.
    size_t QueryCell(const size_t& cell, const size_t& q, const double& radius, GridHitList& result);
    // Appends the hits of the cells at Chebyshev distance r around `cell`. RESULT_OK.
    int QueryRing(const size_t& r, const size_t& cell, const size_t& q, const double& radius, GridHitList& result);

    size_t CellIndex(const GridPoint& point) const;
    size_t CellCount(const size_t& cell) const { return m_CellStart.at(cell + 1) - m_CellStart.at(cell); }
    // The counting sort; RESULT_OK, or -111 for an empty point vector.
    int Build();
    void Clear();

    static void ToLocal(GridPointVector& points, const AcGePoint2d& base);
    static void ToWorld(GridPointVector& points, const AcGePoint2d& base);

    size_t m_CellsPerSide = 0;
    size_t m_CellCount = 0;
    GridPointVector* m_pPoints = nullptr;
    const GridPointVector* m_pQueryPoints = nullptr;
    boost::container::deque<size_t> m_CellStart;
    boost::container::deque<GridPoint*> m_CellPoints;
    // Width (x) and height (y) of the grid in the local frame.
    AcGePoint2d m_Extent;
    // World position of the local origin.
    AcGePoint2d m_BasePoint;

private:
    // How many rings around a cell hold every item within `radius`.
    size_t RingsFor(const double& radius) const;
    // Appends the items of the cell within `radius` of `center`.
    void AppendCellHits(size_t cell, const AcGePoint2d& center, double radius, GridHitList& result) const;
};

// Moves the point by `to` - `from`. RESULT_OK.
int TranslatePoint(AcGePoint2d& point, const AcGePoint2d& from, const AcGePoint2d& to);
