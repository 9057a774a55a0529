/*
 * Checks the grid that sorts points into square-root-many cells per side and answers radius
 * queries from them. Constructing a CPointGrid moves the caller's items into a local frame,
 * records that frame's base point for the current thread and sorts pointers to the items into
 * cells. SetQueryPoints must come before Query, which searches the cell of the query point and
 * then the rings around it. Hits point into the item vector, so a test keeps that vector alive and
 * unresized while it uses them. Problems show up as error box texts or debug log entries, which
 * the tests compare.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "engine/run/BasePoint.h"
#include "engine/run/PointGrid.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"

namespace {

// The base point is kept per thread and changed by building a grid, so each test starts from the
// origin and clears it again, in the reverse order of the set-up.
class PointGridTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetThreadBasePoint(AcGePoint2d::kOrigin);
    }
    void TearDown() override
    {
        ClearThreadBasePoints();
        EngineTest::TearDown();
    }
    // Builds items with an empty payload, in the order given; the tests rely on that order for
    // their indices.
    static GridPointVector Items(std::initializer_list<AcGePoint2d> points)
    {
        GridPointVector items;
        for (const AcGePoint2d& p : points)
            items.push_back(GridPoint{p.x, p.y, boost::any()});
        return items;
    }
    // Every item within the radius of item q, as the geometry library measures it.
    static std::set<const GridPoint*> NearBy(const GridPointVector& items, size_t q, double radius)
    {
        // A brute-force reference that uses no cells. It may run on items already moved to the
        // local frame, because a shift leaves distances unchanged. The radius is inclusive, and q
        // always finds itself if its coordinates are finite.
        std::set<const GridPoint*> hits;
        const AcGePoint2d center(items[q].x, items[q].y);
        for (const GridPoint& item : items)
            if (AcGePoint2d(item.x, item.y).distanceTo(center) <= radius)
                hits.insert(&item);
        return hits;
    }
    // Drops the order of the hits, which depends on the cells. Repeated hits collapse here, so a
    // test for duplicates has to compare the sizes as well.
    static std::set<const GridPoint*> AsSet(const GridHitList& hits)
    {
        return std::set<const GridPoint*>(hits.begin(), hits.end());
    }
};

void ExpectPoint(double x, double y, const AcGePoint2d& expected)
{
    EXPECT_NEAR(x, expected.x, 1e-9);
    EXPECT_NEAR(y, expected.y, 1e-9);
}

// The side is the square root rounded down: 15 items give 3 cells per side, 16 give 4.
struct SizeCase {
    size_t items;
    size_t cellsPerSide;
};

class GridSizeTest : public PointGridTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(GridSizeTest, HasTheSquareRootOfTheItemCountCellsPerSide)
{
    g_RunParameters.m_GridMargin = 0.1;
    GridPointVector items;
    for (size_t i = 0; i < GetParam().items; ++i)
        items.push_back(GridPoint{double(i % 7), double(i / 7), boost::any()});
    CPointGrid grid(items);
    EXPECT_EQ(grid.m_CellsPerSide, GetParam().cellsPerSide);
    EXPECT_EQ(grid.m_CellCount, GetParam().cellsPerSide * GetParam().cellsPerSide);
    // Cell c owns the range from m_CellStart[c] up to, not including, m_CellStart[c + 1]. The
    // extra last entry closes the last cell and equals the number of items.
    ASSERT_EQ(grid.m_CellStart.size(), grid.m_CellCount + 1);
    EXPECT_EQ(grid.m_CellStart.back(), items.size());
    size_t counted = 0;
    // Comparing addresses gives the vector order because all pointers lead into one vector.
    // Writing i + 1 < end rather than i < end - 1 keeps the unsigned arithmetic from wrapping when
    // the end is 0.
    for (size_t c = 0; c < grid.m_CellCount; ++c) {
        // Within a cell, the items keep their vector order.
        for (size_t i = grid.m_CellStart[c]; i + 1 < grid.m_CellStart[c + 1]; ++i)
            EXPECT_LT(grid.m_CellPoints[i], grid.m_CellPoints[i + 1]);
        for (size_t i = grid.m_CellStart[c]; i < grid.m_CellStart[c + 1]; ++i)
            EXPECT_EQ(grid.CellIndex(*grid.m_CellPoints[i]), c);
        counted += grid.CellCount(c);
    }
    // Together with the index check above, this shows that no item is lost between the cells.
    EXPECT_EQ(counted, items.size());
}

INSTANTIATE_TEST_SUITE_P(Counts, GridSizeTest,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{3, 1}, SizeCase{4, 2}, SizeCase{10, 3},
                                           SizeCase{15, 3}, SizeCase{16, 4}, SizeCase{99, 9}, SizeCase{100, 10}));

TEST_F(PointGridTest, AnEmptyVectorLeavesTheGridEmpty)
{
    GridPointVector items;
    CPointGrid grid(items);
    EXPECT_EQ(grid.m_CellCount, 0u);
    EXPECT_TRUE(grid.m_CellPoints.empty());
    // Building without items returns its own code, -111, and shows no error box.
    EXPECT_EQ(grid.Build(), -111);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(PointGridTest, MovesItsItemsIntoTheLocalFrameOfItsBasePoint)
{
    g_RunParameters.m_GridMargin = 0.1;
    GridPointVector items = Items({{1000, 1000}, {1010, 1000}});
    CPointGrid grid(items);
    // The base point is the smallest x and y less the margin: 1000 - 0.1 = 999.9. The extent adds
    // the margin on both sides, so 10 + 0.2 = 10.2 by 0 + 0.2 = 0.2.
    ExpectPoint(grid.m_BasePoint.x, grid.m_BasePoint.y, AcGePoint2d(999.9, 999.9));
    ExpectPoint(items[0].x, items[0].y, AcGePoint2d(0.1, 0.1));
    ExpectPoint(items[1].x, items[1].y, AcGePoint2d(10.1, 0.1));
    ExpectPoint(grid.m_Extent.x, grid.m_Extent.y, AcGePoint2d(10.2, 0.2));
    EXPECT_EQ(GetThreadBasePoint(), grid.m_BasePoint);

    // Going back adds the base point: 10.1 + 999.9 = 1010.
    CPointGrid::ToWorld(items, grid.m_BasePoint);
    ExpectPoint(items[1].x, items[1].y, AcGePoint2d(1010, 1000));
    AcGePoint2d p(1, 2);
    // Shifts by the third argument less the second: (4 - 1, -1 - 1) = (3, -2) takes (1, 2) to (4,
    // 0).
    TranslatePoint(p, AcGePoint2d(1, 1), AcGePoint2d(4, -1));
    ExpectPoint(p.x, p.y, AcGePoint2d(4, 0));
}

TEST_F(PointGridTest, OneItemIsFoundAtRadiusZero)
{
    GridPointVector items = Items({{3, 4}});
    CPointGrid grid(items);
    grid.SetQueryPoints(&items);
    GridHitList hits;
    // The distance of the item to itself is 0, and a hit may lie exactly on the radius.
    grid.Query(0, 0.0, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &items[0]);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

struct CellCase {
    const char* name;
    double x, y;
    size_t ix, iy;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class CellIndexTest : public PointGridTest, public ::testing::WithParamInterface<CellCase> {};

// Nine items on a 3 x 3 lattice: extent (2, 2) without a margin, cells 2/3 wide.
TEST_P(CellIndexTest, PutsAPointIntoItsCellAndClampsTheRest)
{
    GridPointVector items;
    for (int i = 0; i < 9; ++i)
        items.push_back(GridPoint{double(i / 3), double(i % 3), boost::any()});
    CPointGrid grid(items);
    ASSERT_EQ(grid.m_CellsPerSide, 3u);
    const CellCase& c = GetParam();
    // The index runs through y within one x column. For "inside", 0.7 / (2/3) = 1.05 gives column
    // 1 and 1.9 / (2/3) = 2.85 gives row 2, so cell 1 * 3 + 2 = 5. The far corner computes to 3
    // and is clamped to 2. A NaN coordinate goes to the last column, not to the first.
    EXPECT_EQ(grid.CellIndex(GridPoint{c.x, c.y, boost::any()}), c.ix * 3 + c.iy);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Points, CellIndexTest,
                         ::testing::Values(CellCase{"origin", 0, 0, 0, 0}, CellCase{"inside", 0.7, 1.9, 1, 2},
                                           CellCase{"far corner", 2, 2, 2, 2}, CellCase{"beyond", 5, 1, 2, 1},
                                           CellCase{"below", -1, -0.5, 0, 0}, CellCase{"nan", kNaN, 0.1, 2, 0}),
                         [](const ::testing::TestParamInfo<CellCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so spaces have to be replaced.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST_F(PointGridTest, FindsAnItemJustAcrossTheCellBoundary)
{
    // Four items: two cells per side of width 2.5; the query in column 0
    // has its neighbour at x 2.6, in column 1.
    GridPointVector items = Items({{2.4, 0}, {2.6, 0}, {0, 5}, {5, 5}});
    CPointGrid grid(items);
    ASSERT_EQ(grid.m_CellsPerSide, 2u);
    ASSERT_NE(grid.CellIndex(items[0]), grid.CellIndex(items[1]));
    grid.SetQueryPoints(&items);
    GridHitList hits;
    // The items are 0.2 apart but 2.5 is the boundary between their columns, so searching the
    // query's own cell alone would miss the second one.
    grid.Query(0, 0.3, hits);
    ASSERT_EQ(hits.size(), 2u);
    // Own cell first, then the ring around it.
    EXPECT_EQ(hits[0], &items[0]);
    EXPECT_EQ(hits[1], &items[1]);
}

class QueryRadiusTest : public PointGridTest, public ::testing::WithParamInterface<double> {};

// Radii within a cell, across several cells and beyond the grid: the hits are
// exactly the items within the radius.
TEST_P(QueryRadiusTest, FindsExactlyTheItemsWithinTheRadius)
{
    g_RunParameters.m_GridMargin = 0.05;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-20.0, 30.0);
    GridPointVector items;
    // Braces evaluate their values from left to right, so x is drawn before y and the data repeats
    // for the fixed seed. The factor 0.3 makes the area wide and flat, about 50 by 15, and so the
    // cells are not square.
    for (int i = 0; i < 400; ++i)
        items.push_back(GridPoint{coordinate(random), coordinate(random) * 0.3, boost::any()});
    // Clusters denser than a cell.
    for (int i = 0; i < 50; ++i)
        items.push_back(GridPoint{5.0 + i * 0.01, 2.0, boost::any()});
    CPointGrid grid(items);
    grid.SetQueryPoints(&items);
    GridHitList hits;
    for (size_t q = 0; q < items.size(); ++q) {
        // One hit list serves all queries, so a hit left over from the previous query would fail
        // the comparison. The radius 100 exceeds the diagonal of the area, about 52, and has to
        // return every item.
        grid.Query(q, GetParam(), hits);
        ASSERT_EQ(AsSet(hits), NearBy(items, q, GetParam())) << "query " << q;
        ASSERT_EQ(AsSet(hits).size(), hits.size()) << "an item twice, query " << q;
    }
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Radii, QueryRadiusTest, ::testing::Values(0.0, 0.02, 0.5, 2.4, 7.0, 100.0));

TEST_F(PointGridTest, CoincidentItemsWithoutMarginAreAllFound)
{
    // All items share one position, so the extent is 0 in both directions and the cells have no
    // width; the query still has to return all five.
    GridPointVector items = Items({{4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}});
    CPointGrid grid(items);
    grid.SetQueryPoints(&items);
    GridHitList hits;
    grid.Query(2, 0.0, hits);
    EXPECT_EQ(hits.size(), 5u);
}

TEST_F(PointGridTest, AQueryPointFarFromEveryItemFindsNothingAndSaysSo)
{
    GridPointVector items = Items({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    CPointGrid grid(items);
    // Query points given separately are not moved by the grid. Here the base point is (0, 0), so
    // both sets use the same coordinates.
    const GridPointVector far = Items({{1000, 1000}});
    grid.SetQueryPoints(&far);
    // The old entry shows that a query without a result empties the list too.
    GridHitList hits{&items[0]};
    grid.Query(0, 0.5, hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"ERROR: querying out in rings found no points at all. "
                                                         L"Point: (1000.000000, 1000.000000)."});
}

TEST_F(PointGridTest, AQueryIndexOutOfRangeIsReportedNotRead)
{
    GridPointVector items = Items({{0, 0}, {1, 1}});
    CPointGrid grid(items);
    GridHitList hits;
    grid.Query(0, 1.0, hits);  // no query points set
    grid.SetQueryPoints(&items);
    // Two query points allow the indices 0 and 1, so 2 is the first one out of range.
    grid.Query(2, 1.0, hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(ErrorBoxTexts(), (std::vector<std::wstring>{L"Error #PO05", L"Error #PO05"}));
}

TEST_F(PointGridTest, QueryCellAndRingReportCellsOutsideTheGrid)
{
    GridPointVector items = Items({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    CPointGrid grid(items);
    grid.SetQueryPoints(&items);
    GridHitList hits{&items[0]};
    // Four items give 2 cells per side, so column 4 does not exist. QueryCell and QueryRing each
    // report this with their own error number.
    EXPECT_EQ(grid.QueryCell(4, 0, 1.0, hits), 0u);
    grid.QueryRing(1, 4, 0, 1.0, hits);
    EXPECT_EQ(ErrorBoxTexts(), (std::vector<std::wstring>{L"Error #PO04", L"Error #PO06"}));
}

TEST_F(PointGridTest, QueryAllKeepsOnlyTheHitsOfTheLastQueryPoint)
{
    GridPointVector items = Items({{0, 0}, {0.1, 0}, {5, 5}, {9, 9}});
    CPointGrid grid(items);
    // The copies are taken after the grid is built and therefore hold local coordinates.
    const GridPointVector queries{items[0], items[3]};
    grid.SetQueryPoints(&queries);
    GridHitList hits;
    // The first query point has two items within 0.5 and the last only itself. A single hit shows
    // that the list starts anew for each query point.
    grid.QueryAll(hits, 0.5);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &items[3]);
}

TEST_F(PointGridTest, ANonFiniteItemIsTracedAndLeavesTheOthersFindable)
{
    g_RunParameters.m_GridMargin = 0.1;
    GridPointVector items = Items({{kNaN, 1}, {5, 5}, {5.05, 5}, {8, std::numeric_limits<double>::infinity()}});
    CPointGrid grid(items);
    // Each coordinate counts by itself: the x of 5 is the smallest finite one, while the y of 1
    // comes from the item whose x is NaN. Less the margin this gives (4.9, 0.9).
    ExpectPoint(grid.m_BasePoint.x, grid.m_BasePoint.y, AcGePoint2d(4.9, 0.9));
    const std::wstring log = cadhost::DebugLogText();
    EXPECT_NE(log.find(L"\nQNAN_1!"), std::wstring::npos);
    EXPECT_NE(log.find(L"\nQNAN!_2"), std::wstring::npos);
    grid.SetQueryPoints(&items);
    GridHitList hits;
    grid.Query(1, 0.1, hits);
    EXPECT_EQ(AsSet(hits), (std::set<const GridPoint*>{&items[1], &items[2]}));
}

TEST_F(PointGridTest, AClearedGridFindsNothingAndCanBeBuiltAgain)
{
    GridPointVector items = Items({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    CPointGrid grid(items);
    grid.SetQueryPoints(&items);
    grid.Clear();
    GridHitList hits;
    grid.Query(0, 1.0, hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(grid.Build(), RESULT_OK);
    // The query points set before Clear still serve, with no second SetQueryPoints. Item 1 lies
    // exactly on the radius of 1, which makes two hits.
    grid.Query(0, 1.0, hits);
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(PointGridTest, EachThreadKeepsTheBasePointOfItsOwnLastGrid)
{
    // A thread that has built no grid starts at the origin.
    std::thread fresh([] { EXPECT_EQ(GetThreadBasePoint(), AcGePoint2d::kOrigin); });
    fresh.join();

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the threads run; the shared
        // counter is atomic because eight threads may raise it at once.
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < 200; ++round) {
                GridPointVector items{GridPoint{double(t), double(round), boost::any()},
                                      GridPoint{t + 1.0, round + 1.0, boost::any()}};
                CPointGrid grid(items);
                // The first item has the smallest x and y, so it is the expected base point. A
                // value shared between threads would soon show the point of another thread's grid.
                if (GetThreadBasePoint() != AcGePoint2d(t, round))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    // This thread built no grid itself, so its base point from the set-up must be untouched by the
    // 1600 grids of the others.
    EXPECT_EQ(GetThreadBasePoint(), AcGePoint2d::kOrigin);
}

}  // namespace
