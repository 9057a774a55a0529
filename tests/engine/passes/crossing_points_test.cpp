// The crossings of the pair search, one item per place: what an item per pair
// and the merge of near split points would leave, without the item per pair.
#include <gtest/gtest.h>

#include <cmath>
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
            GridPoint item;
            item.x = x;
            item.y = y;
            item.payload = SplitPointElements{lines[a], lines[b]};
            perPair.push_back(item);
        }
        // The grid's moves there and back are left out of the comparison:
        // the points are compared as made.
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
        EXPECT_TRUE(KeptItems(crossings.Items()) == expected);
    }
}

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
