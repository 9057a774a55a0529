// The crossings of the pair search, one item per place: what an item per pair
// and the merge of near split points would leave, without the item per pair.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <iterator>
#include <random>
#include <vector>

#include "entity_elements.h"
#include "engine/element/ElementListOps.h"
#include "engine/passes/CrossingPoints.h"
#include "engine/passes/RedundantElements.h"

namespace {

class CrossingPointsTest : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        g_RunParameters.m_ElementalFuzz = 0.5;
    }
    void TearDown() override
    {
        ClearElementList(m_List);
        ElementTest::TearDown();
    }
    std::vector<ElementList::iterator> Lines(size_t n)
    {
        std::vector<ElementList::iterator> lines;
        for (size_t i = 0; i < n; ++i) {
            m_List.push_back(CKlvElement::FromPoints({AcGePoint2d(0, double(i)), AcGePoint2d(1, double(i))}));
            lines.push_back(std::prev(m_List.end()));
        }
        return lines;
    }
    // The sets of the items that hold elements, in item order, with their points.
    struct Kept {
        double x, y;
        std::vector<int32_t> ids;
        bool operator==(const Kept& o) const { return x == o.x && y == o.y && ids == o.ids; }
    };
    static std::vector<Kept> KeptItems(const GridPointVector& items)
    {
        std::vector<Kept> kept;
        for (const GridPoint& item : items) {
            const SplitPointElements* set = boost::any_cast<SplitPointElements>(&item.payload);
            if (!set || set->empty())
                continue;
            Kept k{item.x, item.y, {}};
            for (const ElementList::iterator& e : *set)
                k.ids.push_back((*e)->m_Id);
            kept.push_back(k);
        }
        return kept;
    }

    static void AddPair(GridPointVector& perPair, double x, double y, const ElementList::iterator& a,
                        const ElementList::iterator& b)
    {
        GridPoint item;
        item.x = x;
        item.y = y;
        item.payload = SplitPointElements{a, b};
        perPair.push_back(item);
    }
    // What the merge of an item per pair keeps. The grid's moves there and
    // back are left out of the comparison: the points are compared as made.
    static std::vector<Kept> MergedAsMade(const GridPointVector& perPair)
    {
        GridPointVector merged = perPair;
        MergeNearPointSets(merged);
        std::vector<Kept> expected = KeptItems(merged);
        for (size_t i = 0, j = 0; i < perPair.size() && j < expected.size(); ++i) {
            if (merged[i].payload.empty() || boost::any_cast<SplitPointElements>(merged[i].payload).empty())
                continue;
            expected[j].x = perPair[i].x;
            expected[j].y = perPair[i].y;
            ++j;
        }
        return expected;
    }

    ElementList m_List;
};

TEST_F(CrossingPointsTest, PairsThroughOnePointMakeOneItemOfAllTheirElements)
{
    const std::vector<ElementList::iterator> lines = Lines(300);
    CCrossingPoints crossings;
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j)
            crossings.Add(5.0 + 1e-9 * double(j % 7), 5.0, lines[i], lines[j]);
    ASSERT_EQ(crossings.Items().size(), 1u);
    EXPECT_EQ(boost::any_cast<SplitPointElements>(crossings.Items()[0].payload).size(), lines.size());
}

TEST_F(CrossingPointsTest, KeepsWhatTheMergeOfAnItemPerPairKeeps)
{
    // Clusters of crossings with neighbours at about the radius, chains of
    // near points among them, and pairs in no order.
    const std::vector<ElementList::iterator> lines = Lines(40);
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> line(0, lines.size() - 1);
    std::uniform_real_distribution<double> jitter(-0.6, 0.6);
    std::uniform_int_distribution<int> cluster(0, 5);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        CCrossingPoints crossings;
        GridPointVector perPair;
        for (int k = 0; k < 300; ++k) {
            const size_t a = line(random), b = line(random);
            if (a == b)
                continue;
            const double x = 3.0 * cluster(random) + jitter(random), y = jitter(random);
            crossings.Add(x, y, lines[a], lines[b]);
            AddPair(perPair, x, y, lines[a], lines[b]);
        }
        EXPECT_TRUE(KeptItems(crossings.Items()) == MergedAsMade(perPair));
    }
}

// Places the crossings of one layout come at: cells far more than the table
// starts with, keys so far from the origin that neighbours fall together,
// and zero of both signs.
struct Layout {
    const char* name;
    std::function<AcGePoint2d(std::mt19937&)> place;
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

class CrossingLayoutTest : public CrossingPointsTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(CrossingLayoutTest, KeepsWhatTheMergeOfAnItemPerPairKeeps)
{
    const std::vector<ElementList::iterator> lines = Lines(40);
    std::mt19937 random(5);
    std::uniform_int_distribution<size_t> line(0, lines.size() - 1);
    CCrossingPoints crossings;
    GridPointVector perPair;
    for (int k = 0; k < 3000; ++k) {
        const size_t a = line(random), b = line(random);
        if (a == b)
            continue;
        const AcGePoint2d at = GetParam().place(random);
        crossings.Add(at.x, at.y, lines[a], lines[b]);
        AddPair(perPair, at.x, at.y, lines[a], lines[b]);
    }
    EXPECT_TRUE(KeptItems(crossings.Items()) == MergedAsMade(perPair));
}

INSTANTIATE_TEST_SUITE_P(Places, CrossingLayoutTest, ::testing::Values(
    Layout{"spread", [](std::mt19937& r) {
        std::uniform_int_distribution<int> cell(0, 400);
        std::uniform_real_distribution<double> jitter(-0.3, 0.3);
        return AcGePoint2d(0.7 * cell(r) + jitter(r), 0.7 * cell(r) + jitter(r));
    }},
    Layout{"far", [](std::mt19937& r) {
        std::uniform_int_distribution<int> step(0, 30);
        return AcGePoint2d(1e17 + 16.0 * step(r), -1e17 - 16.0 * step(r));
    }},
    Layout{"zeros", [](std::mt19937& r) {
        std::uniform_int_distribution<int> pick(0, 3);
        const double values[] = {0.0, -0.0, 0.49, -0.49};
        return AcGePoint2d(values[pick(r)], values[pick(r)]);
    }}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST_F(CrossingPointsTest, PointsThatAreNoNumbersStayItemsOfTheirOwn)
{
    const std::vector<ElementList::iterator> lines = Lines(3);
    const double nan = std::nan("");
    CCrossingPoints crossings;
    crossings.Add(nan, 0.0, lines[0], lines[1]);
    crossings.Add(nan, 0.0, lines[1], lines[2]);
    crossings.Add(0.0, 0.0, lines[0], lines[2]);
    EXPECT_EQ(crossings.Items().size(), 3u);
}

}  // namespace
