// Window tests on the segments of a chord set: ranges long enough to be
// tested run by run must answer as their segments one by one do.
#include <gtest/gtest.h>

#include <boost/geometry/algorithms/intersects.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "entity_elements.h"
#include "engine/passes/SegmentIndex.h"
#include "engine/run/RunParameters.h"
#include "ge/acge.h"

namespace {

class ChordSetTest : public ElementTest {
protected:
    CKlvElement* Circle(double x, double y, double r)
    {
        return FromEntity(new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, r));
    }
    CKlvElement* Arc(double r, double start, double end)
    {
        return FromEntity(new AcDbArc(AcGePoint3d(0, 0, 0), r, start, end));
    }
    CKlvElement* Line(double x1, double y1, double x2, double y2)
    {
        return FromEntity(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
    }
    static bool OneByOne(const CChordSet& set, size_t range, const Box2d& window)
    {
        for (size_t i = 0; i < set.Count(range); ++i)
            if (boost::geometry::intersects(set.Chord(range, i), window))
                return true;
        return false;
    }
    static Box2d Window(double x, double y, double w, double h)
    {
        return Box2d(AcGePoint2d(x, y), AcGePoint2d(x + w, y + h));
    }
};

TEST_F(ChordSetTest, LongRangesAnswerAsTheirSegmentsDo)
{
    CChordSet set;
    // A ring, an open chain and a lone segment, with enough pieces for runs.
    ASSERT_GE(set.Add(*Circle(0, 0, 100), 4, 2000), 2000u);
    ASSERT_GE(set.Add(*Arc(50, 0.3, 2.9), 700, 700), 700u);
    set.Add(*Line(-10, -10, 10, 10), 4, 8);
    ASSERT_EQ(set.Size(), 3u);

    // Windows inside the circle, across it, outside, on a vertex, and thin
    // ones that lie in a run's box but between its chords and the centre.
    std::vector<Box2d> windows{Window(-10, -10, 20, 20), Window(95, -1, 10, 2), Window(200, 200, 5, 5),
                               Window(-99.9, -0.01, 0.02, 0.02), Window(99.9999, -1e-9, 1e-9, 2e-9)};
    const Segment2d first = set.Chord(0, 0);
    windows.push_back(Window(first.first.x, first.first.y, 0, 0));
    std::mt19937 rng(5);
    // Most near the circle or the arc, so that both answers come often.
    std::uniform_real_distribution<double> angle(0, 7), offset(-0.5, 0.5), size(0, 0.1), at(-120, 120);
    for (int i = 0; i < 3000; ++i) {
        const double r = (i % 3 == 0 ? 100 : 50) + offset(rng), a = angle(rng);
        windows.push_back(i % 5 == 4 ? Window(at(rng), at(rng), size(rng), size(rng))
                                     : Window(r * std::cos(a), r * std::sin(a), size(rng), size(rng)));
    }
    int meets = 0;
    for (const Box2d& window : windows) {
        for (size_t range = 0; range < set.Size(); ++range) {
            const bool expected = OneByOne(set, range, window);
            ASSERT_EQ(set.Meets(range, window), expected) << range << " at " << window.min_corner().x << ", "
                                                          << window.min_corner().y;
            meets += expected;
        }
    }
    // Both answers are well represented.
    EXPECT_GT(meets, 50);
    EXPECT_LT(meets, 3 * static_cast<int>(windows.size()) - 50);
}

TEST_F(ChordSetTest, ARangeTakenBackTakesItsRunsAlong)
{
    CChordSet set;
    set.Add(*Line(0, 0, 1, 0), 4, 8);
    set.Add(*Circle(0, 0, 100), 4, 2000);
    set.DropLast();
    set.Add(*Circle(500, 0, 10), 4, 500);
    set.Compact();
    ASSERT_EQ(set.Size(), 2u);
    EXPECT_TRUE(set.Meets(1, Window(509, -1, 2, 2)));
    EXPECT_FALSE(set.Meets(1, Window(99, -1, 2, 2)));
    EXPECT_TRUE(set.Meets(0, Window(0.5, -1, 0, 2)));
}

}  // namespace
