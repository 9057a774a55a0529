// Elements are built and queried on several worker threads at once; the only
// shared state they touch is the id counter and the end-point mutex.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "entity_elements.h"
#include "engine/graph/BoundaryNode.h"
#include "engine/element/ElementId.h"
#include "engine/element/ElementQueries.h"

namespace {

// What one thread finds out about one element.
struct Answers {
    AcGePoint2d start, end, middle;
    AcGePoint3d recordEnd;
    AcGeVector3d direction;
    std::list<double> crossings;
    bool operator==(const Answers& o) const
    {
        // The crossings are compared as exact doubles and in order, so a thread must reach the
        // very same numbers.
        return start == o.start && end == o.end && middle == o.middle && recordEnd == o.recordEnd &&
               direction == o.direction && crossings == o.crossings;
    }
};

// The position must be the place of this element in its list: the boundary record is given the
// position and not the element, and the answers have to be about one and the same element.
Answers Ask(const CKlvElement& element, const CKlvElement& crossing, const ElementList::iterator& position)
{
    Answers a;
    a.start = element.GetStartPoint();
    a.end = element.GetEndPoint();
    a.middle = GetMidPoint(element);
    const CKlvBoundaryNode record(0, position, 1, boost::any());
    a.recordEnd = GetElementEndPoint(record, 1);
    a.direction = GetEndDirection(record, 0);
    std::list<double> other;
    IntersectElements(element, crossing, a.crossings, other);
    return a;
}

class ElementThreadsTest : public ElementTest {};

TEST_F(ElementThreadsTest, WorkersBuildAndQueryElementsAtOnce)
{
    // Four entities a turn, 24 in all, of four different curve types.
    for (int i = 0; i < 6; ++i) {
        AddLine(i, -1, i + 3, 4);
        Add(new AcDbArc(AcGePoint3d(i, 0, 0), 2 + i, 0.1 * i, kPi));
        Add(SplineThrough({{0.0 + i, 0}, {1.0 + i, 3}, {4.0 + i, -1}}));
        Add(new AcDbEllipse(AcGePoint3d(i, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.4, 0, 4));
    }
    std::unique_ptr<CKlvElement> crossing(CKlvElement::FromPoints({AcGePoint2d(-5, 0.5), AcGePoint2d(15, 0.5)}));

    // The answers of one thread alone, to compare with.
    std::vector<Answers> expected;
    {
        ElementList list;
        // Runs before any worker starts, so these answers cannot be affected by other threads.
        for (auto source = m_Entities.begin(); source != m_Entities.end(); ++source) {
            list.push_back(CKlvElement::FromEntity(source));
            expected.push_back(Ask(*list.back(), *crossing, std::prev(list.end())));
        }
        for (CKlvElement* element : list)
            delete element;
    }

    const int threads = 8;
    const int rounds = 5;
    // Both vectors get their full size before the threads start, and each worker writes to its own
    // slot only, so they need no lock.
    std::vector<std::vector<int32_t>> ids(threads);
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w) {
        // The index w is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the workers, which are joined below.
        workers.emplace_back([&, w] {
            for (int round = 0; round < rounds; ++round) {
                ElementList list;
                size_t i = 0;
                for (auto source = m_Entities.begin(); source != m_Entities.end(); ++source, ++i) {
                    list.push_back(CKlvElement::FromEntity(source));
                    ids[w].push_back(list.back()->GetId());
                    if (!(Ask(*list.back(), *crossing, std::prev(list.end())) == expected[i]))
                        ++mismatches[w];
                    // A clone draws an id of its own, so each entity accounts for two ids in a
                    // round.
                    list.push_back(CKlvElement::Clone(*list.back()));
                    ids[w].push_back(list.back()->GetId());
                }
                // The ids are already recorded, so whatever is removed here does not change the
                // count below.
                RemoveShortElements(list);
                for (CKlvElement* element : list)
                    delete element;
            }
        });
    }
    // All workers must have finished before their ids and mismatches are read.
    for (std::thread& worker : workers)
        worker.join();

    std::vector<int32_t> all;
    for (int w = 0; w < threads; ++w) {
        EXPECT_EQ(mismatches[w], 0) << "thread " << w;
        // Each thread sees its own ids grow.
        EXPECT_TRUE(std::is_sorted(ids[w].begin(), ids[w].end()));
        all.insert(all.end(), ids[w].begin(), ids[w].end());
    }
    // Sorting puts equal ids side by side, where adjacent_find can see them.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an id was drawn twice";
    // With 24 entities this is 8 * 5 * 2 * 24 = 1920 ids.
    EXPECT_EQ(all.size(), size_t(threads * rounds * 2) * m_Entities.size());
    // The counter holds the last id handed out, not the next one, so it equals the largest id the
    // workers drew.
    EXPECT_EQ(static_cast<uint32_t>(all.back()), gElementIdCounter.load());
}

}  // namespace
