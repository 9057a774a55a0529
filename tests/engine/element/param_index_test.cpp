/*
 * Checks that an element's stored samples come back as points in parameter order, and that
 * circles, arcs and closed curves give vertex outlines. Expected points are evaluated straight
 * from the element's curve at the parameters in m_ParamEntries, then compared with what
 * QueryElementIndex and QueryArcIndex deliver. Output containers often start with a dummy entry,
 * so a query that appended where it should replace would fail.
 */
#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <memory>

#include "entity_elements.h"
#include "engine/element/ParamIndex.h"
#include "ge/acge.h"

namespace {

AcDbEllipse* FullEllipse()
{
    // The major axis vector has length 4 and the ratio is 0.5, so the half axes are 4 and 2 about
    // (1, 1). No angles are passed, which leaves the ellipse closed.
    return new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5);
}

// The curve's points at the entries' parameters, in parameter order.
std::deque<AcGePoint2d> EntryPoints(const CKlvElement& element)
{
    std::deque<AcGePoint2d> points;
    for (const ParamEntry& entry : element.m_ParamEntries)
        points.push_back(element.GetCurve()->evalPoint(entry.first));
    return points;
}

TEST_F(ElementTest, IndexPointsAreTheSamplesInParameterOrder)
{
    CKlvElement* spline = FromEntity(CurvedSpline());
    ASSERT_GT(spline->m_ParamEntries.size(), 10u);
    std::deque<AcGePoint2d> points{AcGePoint2d(9, 9)};
    QueryElementIndex(*spline, points);
    EXPECT_EQ(points, EntryPoints(*spline));
    // Without samples the caller's points stay.
    CKlvElement* line = Make(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(1, 0)}));
    QueryElementIndex(*line, points);
    EXPECT_EQ(points, EntryPoints(*spline));
}

TEST_F(ElementTest, ACopysIndexOutlivesTheOriginal)
{
    std::unique_ptr<CKlvElement> original(CKlvElement::FromEntity(Add(FullEllipse())));
    // Taken before the original is destroyed, since it reads the original's curve and entries.
    const std::deque<AcGePoint2d> expected = EntryPoints(*original);
    std::unique_ptr<CKlvElement> copy(CKlvElement::Clone(*original));
    original.reset();
    std::deque<AcGePoint2d> points;
    QueryElementIndex(*copy, points);
    EXPECT_EQ(points, expected);
}

struct Vertex {
    double x, y, bulge;
};

void ExpectVertices(const std::list<PolylineVertex>& actual, const std::vector<Vertex>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    auto it = actual.begin();
    for (const Vertex& v : expected) {
        EXPECT_NEAR(it->x, v.x, 1e-9);
        EXPECT_NEAR(it->y, v.y, 1e-9);
        // Compared exactly: a bulge is the tangent of a quarter of the arc's angle, so a half
        // circle has 1 and a straight side 0.
        EXPECT_EQ(it->bulge, v.bulge);
        ++it;
    }
}

TEST_F(ElementTest, CircleOutlineIsTwoHalfCircles)
{
    std::list<PolylineVertex> vertices{{1, 1, 1}};
    CKlvElement* circle = FromEntity(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
    QueryArcIndex(*circle, vertices);
    ExpectVertices(vertices, {{3, 5, 1.0}, {7, 5, 1.0}});
    // These points span just the upper half of the unit circle, yet the whole circle is expected,
    // from its leftmost point (-1, 0) to (1, 0).
    CKlvElement* arc = Make(CKlvElement::FromPoints({AcGePoint2d(1, 0), AcGePoint2d(0, 1), AcGePoint2d(-1, 0)}));
    QueryArcIndex(*arc, vertices);
    ExpectVertices(vertices, {{-1, 0, 1.0}, {1, 0, 1.0}});
}

TEST_F(ElementTest, ClosedCurveOutlineIsItsSamples)
{
    std::list<PolylineVertex> vertices{{1, 1, 1}};
    CKlvElement* ellipse = FromEntity(FullEllipse());
    ASSERT_TRUE(ellipse->IsClosed());
    QueryArcIndex(*ellipse, vertices);
    std::vector<Vertex> expected;
    for (const AcGePoint2d& p : EntryPoints(*ellipse))
        expected.push_back({p.x, p.y, 0.0});
    ExpectVertices(vertices, expected);
    // An open curve has no outline of its own.
    CKlvElement* spline = FromEntity(CurvedSpline());
    QueryArcIndex(*spline, vertices);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(ElementTest, ClosedCurveWithoutSamplesHasNoOutline)
{
    CKlvElement* ellipse = FromEntity(FullEllipse());
    // Emptied by hand to get a closed curve with nothing to build an outline from; the list must
    // still be cleared and one error shown.
    ellipse->m_ParamEntries.clear();
    std::list<PolylineVertex> vertices{{1, 1, 1}};
    QueryArcIndex(*ellipse, vertices);
    EXPECT_TRUE(vertices.empty());
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"\nError 22-11-09"});
}

}  // namespace
