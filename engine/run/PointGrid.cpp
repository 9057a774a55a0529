/*
 * Sorts a caller's points into n by n cells and answers radius queries by scanning the query
 * point's cell and the rings of cells around it. The constructor shifts the items into the local
 * frame and sets the extent before it calls Build, because every cell index is computed from both.
 * Queries then read two shared lists: m_CellStart gives each cell's slice of m_CellPoints, and
 * that holds pointers into the caller's vector, so a reallocation there leaves them dangling. The
 * query points must be set before the first query. Exceptions in building and querying end in an
 * error box instead of reaching the caller.
 */
#include "engine/run/PointGrid.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>
#include <stdexcept>
#include <vector>

#include "gemat2d.h"
#include "gevec2d.h"
#include "engine/run/BasePoint.h"
#include "frame/DebugTrace.h"
#include "engine/run/RunParameters.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

void TraceNonFinite(const GridPointVector& points)
{
    for (const GridPoint& p : points) {
        if (!std::isfinite(p.x))
            DebugTrace(L"\nQNAN_1!");
        if (!std::isfinite(p.y))
            DebugTrace(L"\nQNAN!_2");
    }
}

// Bounds of the finite values only: one NaN item must not move the base point
// of all the others to NaN.
struct FiniteRange {
    // The range starts inverted, so the first finite value sets both ends, and low stays above
    // high until one arrives.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Add(double v)
    {
        if (!std::isfinite(v))
            return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool Empty() const { return low > high; }
};

// The cell of one coordinate along an axis of `size` with n cells. Far edge
// and beyond go to the last cell, as does a coordinate with no cell at all
// (NaN, or an axis of no size); below the near edge to the first.
size_t AxisCell(double coord, double size, size_t n)
{
    // With 4 cells over a size of 20, coordinate 7 gives 1.4 and so cell 1. The NaN and range
    // tests come before the cast, since converting NaN or an out-of-range double to size_t is
    // undefined.
    const double q = static_cast<double>(n) * coord / size;
    if (std::isnan(q) || q >= static_cast<double>(n))
        return n - 1;
    if (q < 0.0)
        return 0;
    return std::min(n - 1, static_cast<size_t>(std::floor(q)));
}

// Both frames have the same axes, so the matrix is a pure shift by to minus from: from (10, 5) to
// the origin takes (12, 9) to (2, 4).
AcGeMatrix2d Move(const AcGePoint2d& from, const AcGePoint2d& to)
{
    AcGeMatrix2d move;
    move.setToAlignCoordSys(from, AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, to, AcGeVector2d::kXAxis,
                            AcGeVector2d::kYAxis);
    return move;
}

void MoveAll(GridPointVector& points, const AcGeMatrix2d& move)
{
    for (GridPoint& item : points) {
        AcGePoint2d p(item.x, item.y);
        p.transformBy(move);
        item.x = p.x;
        item.y = p.y;
    }
}

// A missing list and an index past its end both surface as std::out_of_range, so callers handle
// them in one catch.
const GridPoint& QueryPoint(const GridPointVector* queryPoints, size_t q)
{
    if (!queryPoints)
        throw std::out_of_range("no query points");
    return queryPoints->at(q);
}

}  // namespace

CPointGrid::CPointGrid(GridPointVector& points) : m_pPoints(&points)
{
    try {
        const double margin = g_RunParameters.m_GridMargin;
        FiniteRange xs, ys;
        for (const GridPoint& p : points) {
            xs.Add(p.x);
            ys.Add(p.y);
        }
        // An axis without a finite value collapses to the range 0 to 0, which keeps infinities out
        // of the base point and the extent.
        if (xs.Empty())
            xs.low = xs.high = 0.0;
        if (ys.Empty())
            ys.low = ys.high = 0.0;
        // The margin is added on both sides: x values from 10 to 30 with margin 2 give base 8,
        // local values 2 to 22 and width 24.
        m_BasePoint = AcGePoint2d(xs.low - margin, ys.low - margin);
        SetThreadBasePoint(m_BasePoint);
        TraceNonFinite(points);
        ToLocal(points, m_BasePoint);
        m_Extent = AcGePoint2d(xs.high - xs.low + 2.0 * margin, ys.high - ys.low + 2.0 * margin);
        TraceNonFinite(points);
        Build();
    } catch (...) {
        ShowErrorBox(L"Error #PO01");
    }
}

// Cells are numbered along y first: with n = 4, x cell 2 and y cell 3 give 2 * 4 + 3 = 11.
// QueryRing inverts this with cell / n and cell % n, so both must change together.
size_t CPointGrid::CellIndex(const GridPoint& point) const
{
    const size_t n = m_CellsPerSide;
    if (n == 0)
        return 0;
    return AxisCell(point.x, m_Extent.x, n) * n + AxisCell(point.y, m_Extent.y, n);
}

int CPointGrid::Build()
{
    try {
        m_CellStart.clear();
        m_CellPoints.clear();
        m_CellsPerSide = 0;
        m_CellCount = 0;
        if (!m_pPoints || m_pPoints->empty())
            return -111;
        GridPointVector& points = *m_pPoints;
        const size_t count = points.size();
        // n becomes the largest integer whose square does not exceed the count, about one point
        // per cell; 10 points give n = 3 and 9 cells. The two loops correct any rounding of the
        // floating-point root.
        size_t n = static_cast<size_t>(std::sqrt(static_cast<double>(count)));
        while (n * n > count)
            --n;
        while ((n + 1) * (n + 1) <= count)
            ++n;
        m_CellsPerSide = n;
        m_CellCount = n * n;
        // The extra last entry lets every cell, the last included, end where its successor starts.
        m_CellStart.assign(m_CellCount + 1, 0);
        std::vector<size_t> filled(m_CellCount, 0);
        for (const GridPoint& item : points)
            ++filled.at(CellIndex(item));
        // Running sums turn counts into starts: counts 2, 0, 3 give 0, 2, 2, 5, and the empty cell
        // has equal start and end.
        for (size_t c = 0; c < m_CellCount; ++c)
            m_CellStart.at(c + 1) = m_CellStart.at(c) + filled[c];
        // From here the counters hold how many slots of each cell are already taken.
        std::fill(filled.begin(), filled.end(), 0);
        m_CellPoints.resize(count);
        // This pass must compute the same cells as the counting pass, or an item would land in
        // another cell's slice. Items of a cell keep the order of the caller's vector.
        for (GridPoint& item : points) {
            const size_t c = CellIndex(item);
            m_CellPoints[m_CellStart[c] + filled[c]++] = &item;
        }
    } catch (...) {
        ShowErrorBox(L"Error #PO03");
    }
    return RESULT_OK;
}

// The items, the query list, the extent and the base point stay as they are; until the next Build
// a query finds no cells.
void CPointGrid::Clear()
{
    m_CellStart.clear();
    m_CellPoints.clear();
    m_CellsPerSide = 0;
    m_CellCount = 0;
}

void CPointGrid::AppendCellHits(size_t cell, const AcGePoint2d& center, double radius, GridHitList& result) const
{
    const size_t end = m_CellStart.at(cell + 1);
    for (size_t i = m_CellStart.at(cell); i < end; ++i) {
        GridPoint* item = m_CellPoints[i];
        // The distance is no less than either offset: a point that is off
        // by more than the radius along one axis needs no distance.
        if (std::fabs(item->x - center.x) > radius || std::fabs(item->y - center.y) > radius)
            continue;
        // An item with a NaN coordinate can pass the offset test, as comparisons with NaN are
        // false, and is rejected here for the same reason.
        if (AcGePoint2d(item->x, item->y).distanceTo(center) <= radius)
            result.push_back(item);
    }
}

// Because the list is emptied first, Query calls this before the rings, which append to the same
// list.
size_t CPointGrid::QueryCell(const size_t& cell, const size_t& q, const double& radius, GridHitList& result)
{
    result.clear();
    try {
        const GridPoint& query = QueryPoint(m_pQueryPoints, q);
        AppendCellHits(cell, AcGePoint2d(query.x, query.y), radius, result);
    } catch (...) {
        ShowErrorBox(L"Error #PO04");
    }
    return result.size();
}

int CPointGrid::QueryRing(const size_t& r, const size_t& cell, const size_t& q, const double& radius,
                          GridHitList& result)
{
    try {
        const size_t n = m_CellsPerSide;
        if (cell >= m_CellCount)
            throw std::out_of_range("cell outside the grid");
        // Every cell of a ring this wide lies outside the grid.
        if (r >= n)
            return RESULT_OK;
        // Signed arithmetic lets a ring reach below zero, where visit can discard it; size_t would
        // wrap around.
        const long long last = static_cast<long long>(n) - 1;
        const long long ix = static_cast<long long>(cell / n);
        const long long iy = static_cast<long long>(cell % n);
        const long long w = static_cast<long long>(r);
        // Without its query point every cell reports the fault, as a query
        // of the cell alone does.
        const bool located = m_pQueryPoints && q < m_pQueryPoints->size();
        const AcGePoint2d center = located ? AcGePoint2d((*m_pQueryPoints)[q].x, (*m_pQueryPoints)[q].y)
                                           : AcGePoint2d::kOrigin;
        // QueryCell empties the list it is given, so it gets this one and the hits already in the
        // result survive.
        GridHitList scratch;
        auto visit = [&](long long x, long long y) {
            if (x < 0 || y < 0 || x > last || y > last)
                return;
            const size_t at = static_cast<size_t>(x) * n + static_cast<size_t>(y);
            if (!located) {
                QueryCell(at, q, radius, scratch);
                return;
            }
            // Caught per cell, so a failure in one cell does not end the walk round the ring.
            try {
                AppendCellHits(at, center, radius, result);
            } catch (...) {
                ShowErrorBox(L"Error #PO04");
            }
        };
        // Ring 0 is handled apart because the row loop below would visit the single cell twice.
        if (w == 0) {
            visit(ix, iy);
            return RESULT_OK;
        }
        // The two full rows include the corners and the side columns below leave them out, so no
        // cell is visited twice and no hit is duplicated. Ring 1 covers 8 cells, ring 2 covers 16,
        // before clipping at the grid's edge.
        for (long long dx = -w; dx <= w; ++dx) {
            visit(ix + dx, iy - w);
            visit(ix + dx, iy + w);
        }
        for (long long dx : {-w, w})
            for (long long dy = -w + 1; dy <= w - 1; ++dy)
                visit(ix + dx, iy + dy);
    } catch (...) {
        ShowErrorBox(L"Error #PO06");
    }
    return RESULT_OK;
}

size_t CPointGrid::RingsFor(const double& radius) const
{
    const size_t n = m_CellsPerSide;
    double cell = std::numeric_limits<double>::infinity();
    // The narrower cell side decides, since it needs the most rings. With no usable side the width
    // stays infinite and one ring is returned.
    for (double side : {m_Extent.x / n, m_Extent.y / n})
        if (side > 0.0 && std::isfinite(side))
            cell = std::min(cell, side);
    // One ring holds every hit while the radius is within a cell; a larger
    // radius needs as many rings as cells it spans, never more than the grid.
    if (!(radius > cell))
        return 1;
    // With extent 24 by 12 and n = 3 the narrower side is 4: radius 5 gives 2 rings, while radius
    // 10 gives 3 and is cut to n - 1 = 2. The comparison is made in doubles, so a huge quotient is
    // never cast.
    const double rings = std::ceil(radius / cell);
    return rings < static_cast<double>(n) ? static_cast<size_t>(rings) : std::max<size_t>(1, n - 1);
}

void CPointGrid::Query(const size_t& q, const double& radius, GridHitList& result)
{
    result.clear();
    // Tells a query point that could not be read, already reported by the catch, from a valid one
    // without hits.
    bool located = false;
    AcGePoint2d center;
    try {
        const GridPoint& query = QueryPoint(m_pQueryPoints, q);
        center = AcGePoint2d(query.x, query.y);
        located = true;
        if (m_CellCount > 0) {
            const size_t cell = CellIndex(query);
            QueryCell(cell, q, radius, result);
            const size_t rings = RingsFor(radius);
            for (size_t r = 1; r <= rings; ++r)
                QueryRing(r, cell, q, radius, result);
        }
    } catch (...) {
        ShowErrorBox(L"Error #PO05");
    }
    // Not even the query point itself: it is not one of the grid's items.
    if (result.empty() && located) {
        wchar_t text[160];
        // The limit counts wide characters, not bytes. The coordinates are printed as stored in
        // the query list, without the base point added.
        std::swprintf(text, sizeof(text) / sizeof(text[0]),
                      L"ERROR: querying out in rings found no points at all. Point: (%f, %f).", center.x, center.y);
        ShowErrorBox(text);
    }
}

int CPointGrid::QueryAll(GridHitList& result, const double& radius)
{
    result.clear();
    if (m_pQueryPoints)
        for (size_t i = 0; i < m_pQueryPoints->size(); ++i)
            Query(i, radius, result);
    return RESULT_OK;
}

void CPointGrid::ToLocal(GridPointVector& points, const AcGePoint2d& base)
{
    MoveAll(points, Move(base, AcGePoint2d::kOrigin));
}

// Undoes ToLocal when given the same base: with base (8, 3), local (2, 4) becomes (10, 7).
void CPointGrid::ToWorld(GridPointVector& points, const AcGePoint2d& base)
{
    MoveAll(points, Move(AcGePoint2d::kOrigin, base));
}

int TranslatePoint(AcGePoint2d& point, const AcGePoint2d& from, const AcGePoint2d& to)
{
    point.transformBy(Move(from, to));
    return RESULT_OK;
}
