/*
 * Checks the geometric queries on single elements, on pairs of elements and on boundary records
 * against values that can be worked out by hand. Elements are built from points or from database
 * entities, and a linked element is measured in the parameters of its entity, such as angles for
 * an arc. The fixture keeps the elements passed through Make and FromEntity, while the tests that
 * remove short elements use a local list and delete the survivors themselves. Some tests also read
 * the debug log or the error boxes, since part of the behaviour shows only there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "entity_elements.h"
#include "engine/graph/BoundaryNode.h"
#include "engine/element/ElementOrder.h"
#include "engine/element/ElementQueries.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"

namespace {

class QueryTest : public ElementTest {
protected:
    CKlvElement* Line(double x1, double y1, double x2, double y2)
    {
        return Make(CKlvElement::FromPoints({AcGePoint2d(x1, y1), AcGePoint2d(x2, y2)}));
    }
    // Centred on the origin and running counterclockwise between two angles in radians. The
    // element stays linked, so its parameters are those angles.
    CKlvElement* LinkedArc(double radius, double start, double end)
    {
        return FromEntity(new AcDbArc(AcGePoint3d(0, 0, 0), radius, start, end));
    }
    CKlvElement* Point(double x, double y) { return Make(CKlvElement::FromPoint(AcGePoint2d(x, y))); }
};

// A NaN coordinate fails too, because a NaN distance is not less than the tolerance.
void ExpectNear(const AcGePoint2d& actual, const AcGePoint2d& expected, double tol = 1e-9)
{
    EXPECT_LT(actual.distanceTo(expected), tol) << "(" << actual.x << ", " << actual.y << ") instead of ("
                                                << expected.x << ", " << expected.y << ")";
}

TEST_F(QueryTest, PointsAtParametersComeFromTheEntityWhenLinked)
{
    CKlvElement* line = Line(0, 0, 4, 2);
    // A line made from points runs from 0 to 1, so 0.25 is a quarter of the way to (4, 2).
    ExpectNear(line->GetPointAtParam(0.25), AcGePoint2d(1, 0.5));
    CKlvElement* arc = LinkedArc(2, 0, kPi);
    ExpectNear(arc->GetPointAtParam(kPi / 2), AcGePoint2d(0, 2));
    // The entity refuses a parameter outside its range: the origin.
    EXPECT_EQ(arc->GetPointAtParam(4.0), AcGePoint2d::kOrigin);
    // A point ignores the parameter, while an element without geometry answers with the origin.
    // The origin can therefore be a real position or a refusal, and the result alone does not tell
    // which.
    EXPECT_EQ(Point(3, 4)->GetPointAtParam(7), AcGePoint2d(3, 4));
    EXPECT_EQ(Make(CKlvElement::FromPoints({}))->GetPointAtParam(0), AcGePoint2d::kOrigin);
}

TEST_F(QueryTest, ParametersAtPointsOnlyForPointsOnTheCurve)
{
    double t = -1;
    CKlvElement* line = Line(0, 0, 4, 2);
    EXPECT_TRUE(line->GetParamAtPoint(AcGePoint2d(2, 1), t));
    EXPECT_NEAR(t, 0.5, 1e-12);
    // About 0.09 off the line, so it is refused and not projected onto the line.
    EXPECT_FALSE(line->GetParamAtPoint(AcGePoint2d(2, 1.1), t));
    CKlvElement* arc = LinkedArc(2, 0, kPi);
    EXPECT_TRUE(arc->GetParamAtPoint(AcGePoint2d(0, 2), t));
    EXPECT_NEAR(t, kPi / 2, 1e-9);
    // On the full circle, but outside the upper half that the arc covers.
    EXPECT_FALSE(arc->GetParamAtPoint(AcGePoint2d(0, -2), t));
    // Refused even at its own position: a point has no parameter.
    EXPECT_FALSE(Point(1, 1)->GetParamAtPoint(AcGePoint2d(1, 1), t));
}

// Status and points are listed separately because they do not go together: a point reports
// RESULT_FAIL yet delivers its position, and an element without geometry reports RESULT_OK and
// delivers nothing.
struct EndCase {
    const char* name;
    std::function<AcRxObject*()> make;
    int status;
    std::vector<AcGePoint2d> points;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndPointsTest : public QueryTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndPointsTest, GivesBothEndsOfACurveAndTheOnePointOfAPoint)
{
    CKlvElement* element = FromEntity(GetParam().make());
    // Three stale entries, more than any case expects, so a call that did not empty the container
    // would show up in the size.
    std::deque<AcGePoint2d> ends{AcGePoint2d(9, 9), AcGePoint2d(9, 9), AcGePoint2d(9, 9)};
    EXPECT_EQ(element->GetEndPoints(ends), GetParam().status);
    // Has to stop the test on a mismatch, since the loop below indexes both containers with one
    // counter.
    ASSERT_EQ(ends.size(), GetParam().points.size());
    for (size_t i = 0; i < ends.size(); ++i)
        ExpectNear(ends[i], GetParam().points[i]);
    if (ends.size() == 2) {
        ExpectNear(element->GetStartPoint(), ends.front());
        ExpectNear(element->GetEndPoint(), ends.back());
    }
    // The in-place form gives the same, whatever it held before.
    CEndPoints held;
    held.push_back(AcGePoint2d(9, 9));
    EXPECT_EQ(element->GetEndPoints(held), GetParam().status);
    ASSERT_EQ(held.size(), ends.size());
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(held[i] == ends[i]);
}

// The arc has its centre at (1, 1) and radius 2, so from 0 to 90 degrees it runs from (3, 1) to
// (1, 3). The z of the point case is dropped.
INSTANTIATE_TEST_SUITE_P(Ends, EndPointsTest, ::testing::Values(
    EndCase{"point", [] { return new AcDbPoint(AcGePoint3d(1, 2, 3)); }, RESULT_FAIL, {{1, 2}}},
    EndCase{"line", [] { return new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(5, 6, 0)); }, RESULT_OK,
            {{1, 2}, {5, 6}}},
    EndCase{"linked_arc", [] { return new AcDbArc(AcGePoint3d(1, 1, 0), 2, 0, kPi / 2); }, RESULT_OK, {{3, 1}, {1, 3}}},
    EndCase{"linked_spline", [] { return SplineThrough({{0, 0}, {3, 2}, {6, 0}}); }, RESULT_OK, {{0, 0}, {6, 0}}},
    EndCase{"nothing", [] { return new AcDbText(AcGePoint3d(1, 1, 0), L"x"); }, RESULT_OK, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, MidPointIsAtTheMiddleParameterButAtHalfTheLengthOfASpline)
{
    // A point has no middle: the answer is (0, 0), not its own position.
    EXPECT_EQ(GetMidPoint(*Point(3, 4)), AcGePoint2d(0, 0));
    ExpectNear(GetMidPoint(*Line(0, 0, 4, 2)), AcGePoint2d(2, 1));
    ExpectNear(GetMidPoint(*LinkedArc(1, 0, kPi)), AcGePoint2d(0, 1));

    // A spline whose parameter does not follow its length.
    CKlvElement* spline = FromEntity(SplineThrough({{0, 0}, {1, 1}, {10, 0}}));
    ASSERT_EQ(spline->GetKind(), ELEMENT_SPLINE);
    // The entity behind the element just made is the last one registered, so no other entity may
    // be created between the two lines.
    const AcDbCurve* entity = AcDbCurve::cast(m_Entities.back());
    double end = 0, length = 0;
    entity->getEndParam(end);
    // The expected point is worked out on the entity itself: the distance at the end parameter is
    // the whole length, and the point at half of it is the middle.
    entity->getDistAtParam(end, length);
    AcGePoint3d half;
    entity->getPointAtDist(length / 2, half);
    ExpectNear(GetMidPoint(*spline), AcGePoint2d(half.x, half.y), 1e-6);
    // The same from the 2D curve of an element without a source.
    CKlvElement* copy = Make(CKlvElement::Clone(*spline));
    ExpectNear(GetMidPoint(*copy), AcGePoint2d(half.x, half.y), 1e-6);

    // An elliptical arc: the point at the middle parameter, not at half its length.
    CKlvElement* ellipse = FromEntity(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis,
                                                      AcGeVector3d(4, 0, 0), 0.25, 0, kPi / 2));
    // The half axes are 4 and 4 * 0.25 = 1, and the middle of 0 to 90 degrees is 45, which gives
    // about (2.83, 0.71).
    ExpectNear(GetMidPoint(*ellipse), AcGePoint2d(4 * std::cos(kPi / 4), std::sin(kPi / 4)));
}

TEST_F(QueryTest, CentresOfArcsCirclesAndEllipses)
{
    ExpectNear(FromEntity(new AcDbArc(AcGePoint3d(1, 2, 0), 1, 0, 1))->GetCenter(), AcGePoint2d(1, 2));
    ExpectNear(FromEntity(new AcDbCircle(AcGePoint3d(3, 4, 0), AcGeVector3d::kZAxis, 1))->GetCenter(),
               AcGePoint2d(3, 4));
    ExpectNear(FromEntity(new AcDbEllipse(AcGePoint3d(5, 6, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5))
                   ->GetCenter(),
               AcGePoint2d(5, 6));
    // A kind without a centre answers with the origin, as the parameter query does.
    EXPECT_EQ(Line(1, 1, 2, 2)->GetCenter(), AcGePoint2d::kOrigin);
}

TEST_F(QueryTest, BulgeFollowsTheArcsSweep)
{
    // The bulge is the tangent of a quarter of the sweep: 90 degrees give tan(22.5) = 0.414, 180
    // give tan(45) = 1 and 270 give tan(67.5) = 2.414.
    EXPECT_NEAR(LinkedArc(1, 0, kPi / 2)->GetBulge(), std::tan(kPi / 8), 1e-12);
    EXPECT_NEAR(LinkedArc(1, 0, kPi)->GetBulge(), 1, 1e-12);
    EXPECT_NEAR(LinkedArc(1, 0, 1.5 * kPi)->GetBulge(), std::tan(3 * kPi / 8), 1e-9);
    EXPECT_EQ(Line(0, 0, 1, 1)->GetBulge(), 0);
    // A full turn would need the tangent of 90 degrees, which has no finite value; a circle
    // answers 0 like a line.
    EXPECT_EQ(FromEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1))->GetBulge(), 0);
    // A quarter turned clockwise bulges the other way.
    CKlvElement* clockwise = Make(CKlvElement::FromPoints(
        {AcGePoint2d(0, 1), AcGePoint2d(std::sqrt(0.5), std::sqrt(0.5)), AcGePoint2d(1, 0)}));
    EXPECT_NEAR(clockwise->GetBulge(), -std::tan(kPi / 8), 1e-12);
}

TEST_F(QueryTest, ClosedElements)
{
    EXPECT_TRUE(FromEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1))->IsClosed());
    EXPECT_FALSE(LinkedArc(1, 0, kPi)->IsClosed());
    EXPECT_FALSE(Line(0, 0, 1, 0)->IsClosed());
    EXPECT_FALSE(Point(0, 0)->IsClosed());
    EXPECT_TRUE(FromEntity(SplineThrough({{0, 0}, {1, 0}, {1, 1}, {0, 0}}))->IsClosed());
    // Establishes that the trace is absent so far. Otherwise the search after the almost closed
    // arc could find an older entry.
    EXPECT_EQ(cadhost::DebugLogText().find(L"ARC_WRONG"), std::wstring::npos);
    // Ends that meet within 1e-8: closed, and traced as an arc that should not be one.
    CKlvElement* almost = Make(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1, 0, 2 * kPi - 1e-9),
                                                      ELEMENT_ARC));
    EXPECT_TRUE(almost->IsClosed());
    EXPECT_NE(cadhost::DebugLogText().find(L"\n---ARC_WRONG-2--"), std::wstring::npos);
    // On a unit circle the gap is about as wide as the missing angle: 1e-6 exceeds the closing
    // distance of 1e-8, the 1e-9 above does not.
    CKlvElement* open = Make(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1, 0, 2 * kPi - 1e-6),
                                                    ELEMENT_ARC));
    EXPECT_FALSE(open->IsClosed());
}

TEST_F(QueryTest, CrossingLinesGiveOneParameterEach)
{
    std::list<double> first, second;
    EXPECT_TRUE(IntersectElements(*Line(0, 0, 4, 4), *Line(0, 4, 4, 0), first, second));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(first.front(), 0.5, 1e-12);
    EXPECT_NEAR(second.front(), 0.5, 1e-12);
    // The lists are appended to.
    EXPECT_TRUE(IntersectElements(*Line(-4, 0, 4, 0), *LinkedArc(2, 0, kPi), first, second));
    const std::vector<double> firstParams(first.begin(), first.end()), secondParams(second.begin(), second.end());
    const std::vector<double> expectedFirst{0.5, 0.25, 0.75}, expectedSecond{0.5, kPi, 0};
    ASSERT_EQ(firstParams.size(), 3u);
    ASSERT_EQ(secondParams.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(firstParams[i], expectedFirst[i], 1e-12) << i;
        EXPECT_NEAR(secondParams[i], expectedSecond[i], 1e-12) << i;
    }
    // Parallel lines: the answer is false and neither list gains an entry.
    EXPECT_FALSE(IntersectElements(*Line(0, 0, 1, 0), *Line(0, 1, 1, 1), first, second));
    EXPECT_EQ(first.size(), 3u);
}

// The vectors a caller reuses get what the lists get, in the same order and
// appended; a pair that does not cross leaves them as they were.
TEST_F(QueryTest, VectorsGetTheCrossingsTheListsGet)
{
    // One crossing, two crossings, none, and a curve with a point, which together cover the ways
    // the lists can grow.
    const struct {
        CKlvElement* a;
        CKlvElement* b;
    } pairs[] = {{Line(0, 0, 4, 4), Line(0, 4, 4, 0)},
                 {Line(-4, 0, 4, 0), LinkedArc(2, 0, kPi)},
                 {Line(0, 0, 1, 0), Line(0, 1, 1, 1)},
                 {Line(0, 0, 10, 0), Point(3, 2)}};
    // The starting values differ from each other and have to survive in front, which shows that
    // results are appended and not assigned.
    std::vector<double> firstVector{9}, secondVector{8};
    std::list<double> firstList{9}, secondList{8};
    for (const auto& pair : pairs) {
        EXPECT_EQ(IntersectElements(*pair.a, *pair.b, firstVector, secondVector),
                  IntersectElements(*pair.a, *pair.b, firstList, secondList));
        EXPECT_EQ(firstVector, std::vector<double>(firstList.begin(), firstList.end()));
        EXPECT_EQ(secondVector, std::vector<double>(secondList.begin(), secondList.end()));
    }
    // The starting value plus 1, 2, 0 and 1 results.
    EXPECT_EQ(firstVector.size(), 5u);
}

TEST_F(QueryTest, APointIsMetAtTheCurvesClosestPoint)
{
    std::list<double> first, second{7};
    // The closest point to (3, 2) is (3, 0), at 3/10 of the line. The point lies 2 away and still
    // counts as met, so no tolerance applies here.
    EXPECT_TRUE(IntersectElements(*Line(0, 0, 10, 0), *Point(3, 2), first, second));
    EXPECT_EQ(first, std::list<double>{0.3});
    // Only the curve gets a parameter. After such a pair the two lists no longer match index by
    // index.
    EXPECT_EQ(second, std::list<double>{7});
    EXPECT_TRUE(cadhost::ShownBoxes().empty());
}

TEST_F(QueryTest, APointCannotIntersect)
{
    std::list<double> first, second;
    // The same kinds of element in the other order: the curve has to be the first argument,
    // otherwise the call reports an error box and adds nothing.
    EXPECT_FALSE(IntersectElements(*Point(3, 2), *Line(0, 0, 10, 0), first, second));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"Critical elemental error!"});
    // Neither can an element without geometry, though silently.
    EXPECT_FALSE(IntersectElements(*Line(0, 0, 1, 0), *Make(CKlvElement::FromPoints({})), first, second));
}

class NodeQueryTest : public QueryTest {
protected:
    // The record stores a position in the list, not a pointer. Positions taken earlier therefore
    // have to stay valid while later calls append more elements.
    CKlvBoundaryNode Record(CKlvElement* element, int16_t flag = 1)
    {
        m_List.push_back(element);
        return CKlvBoundaryNode(7, std::prev(m_List.end()), flag, boost::any());
    }
    ElementList m_List;  // does not own: the fixture does
};

TEST_F(NodeQueryTest, EndPointsOfTheRecordsElement)
{
    const CKlvBoundaryNode line = Record(Line(1, 2, 5, 2));
    EXPECT_EQ(GetElementEndPoint(line, 0), AcGePoint3d(1, 2, 0));
    EXPECT_EQ(GetElementEndPoint(line, 1), AcGePoint3d(5, 2, 0));
    // Only 0 and 1 name an end. Any other index here, like a record without an element, yields the
    // origin.
    EXPECT_EQ(GetElementEndPoint(line, 2), AcGePoint3d::kOrigin);
    EXPECT_EQ(GetElementEndPoint(Record(Point(3, 3)), 1), AcGePoint3d(3, 3, 0));
    EXPECT_EQ(GetElementEndPoint(CKlvBoundaryNode(), 0), AcGePoint3d::kOrigin);
}

TEST_F(NodeQueryTest, DirectionsPointIntoTheElement)
{
    const CKlvBoundaryNode line = Record(Line(1, 2, 5, 5));
    // The direction is not of unit length: for a line it is the full vector to the other end, (5,
    // 5) - (1, 2) = (4, 3).
    EXPECT_EQ(GetEndDirection(line, 0), AcGeVector3d(4, 3, 0));
    EXPECT_EQ(GetEndDirection(line, 1), AcGeVector3d(-4, -3, 0));
    // A semicircle from (1, 0): a quarter of the range in is the point at 45 degrees.
    const CKlvBoundaryNode arc = Record(LinkedArc(1, 0, kPi));
    // The point at 45 degrees minus the start (1, 0), about (-0.29, 0.71).
    const AcGeVector3d atStart = GetEndDirection(arc, 0);
    EXPECT_NEAR(atStart.x, std::cos(kPi / 4) - 1, 1e-12);
    EXPECT_NEAR(atStart.y, std::sin(kPi / 4), 1e-12);
    // Seen from the end (-1, 0), a quarter of the range back is 135 degrees, which gives about
    // (0.29, 0.71).
    const AcGeVector3d atEnd = GetEndDirection(arc, 1);
    EXPECT_NEAR(atEnd.x, std::cos(3 * kPi / 4) + 1, 1e-12);
    EXPECT_NEAR(atEnd.y, std::sin(3 * kPi / 4), 1e-12);
    const CKlvBoundaryNode spline = Record(FromEntity(SplineThrough({{0, 0}, {2, 2}, {4, 0}})));
    // Only the signs are checked: the spline bows upwards, so it leaves its start to the upper
    // right and its end to the left.
    EXPECT_GT(GetEndDirection(spline, 0).y, 0);
    EXPECT_GT(GetEndDirection(spline, 0).x, 0);
    EXPECT_LT(GetEndDirection(spline, 1).x, 0);
    // No direction at a circle or a point.
    const CKlvBoundaryNode circle = Record(FromEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1)));
    // The zero vector stands for no direction, so a caller that normalises the result has to test
    // for it first.
    EXPECT_EQ(GetEndDirection(circle, 0), AcGeVector3d(0, 0, 0));
    EXPECT_EQ(GetEndDirection(Record(Point(1, 1)), 0), AcGeVector3d(0, 0, 0));
}

TEST_F(NodeQueryTest, RecordsCopyTheirPayloadAndOrderByElementId)
{
    const CKlvBoundaryNode empty;
    EXPECT_TRUE(empty.m_Payload.empty());
    EXPECT_EQ(empty.m_OtherNodeId, -1);
    EXPECT_EQ(empty.GetElement(), nullptr);
    EXPECT_EQ(empty.GetEndFlag(), 0);

    // Ids follow the order of creation, while the list below takes the two the other way round. An
    // ordering by list position would therefore give a different result from one by id.
    CKlvElement* older = Line(0, 0, 1, 0);
    CKlvElement* newer = Line(0, 0, 0, 1);
    m_List.push_back(newer);
    CKlvBoundaryNode second(3, std::prev(m_List.end()), 1, boost::any(std::string("node")));
    m_List.push_back(older);
    const CKlvBoundaryNode first(4, std::prev(m_List.end()), 0, boost::any());
    CKlvBoundaryNode copy(second);
    // Changing the source after the copy shows that the copy holds a payload of its own.
    second.m_Payload = 5;
    EXPECT_EQ(boost::any_cast<std::string>(copy.m_Payload), "node");
    EXPECT_EQ(copy.GetElement(), newer);
    EXPECT_EQ(copy.GetEndFlag(), 1);
    EXPECT_EQ(copy.m_OtherNodeId, 3);
    copy = first;
    EXPECT_TRUE(copy.m_Payload.empty());
    EXPECT_EQ(copy.GetElement(), older);

    std::set<CKlvBoundaryNode, IterSetNodeComp> node{second, first};
    EXPECT_EQ(node.begin()->GetElement(), older);
    // One record per element: a second record of the same element is the same key.
    EXPECT_FALSE(node.insert(CKlvBoundaryNode(9, first.m_Element, 1, boost::any())).second);
}

TEST_F(NodeQueryTest, PositionsOrderByElementId)
{
    CKlvElement* a = Line(0, 0, 1, 0);
    CKlvElement* b = Line(0, 0, 2, 0);
    m_List.push_back(b);
    m_List.push_back(a);
    const auto posB = m_List.begin();
    const auto posA = std::next(posB);
    // The comparator takes list positions and looks through them at the ids: posA comes later in
    // the list, yet its element was made first.
    EXPECT_TRUE(CKlvElement::ElementComparator2()(posA, posB));
    EXPECT_FALSE(CKlvElement::ElementComparator2()(posB, posA));
    const ElementIdCharLess byIdAndCode;
    // The id decides and the code only breaks ties, so code 1 of the older element precedes code 0
    // of the newer one. A pair is not less than itself, which ordered containers rely on.
    EXPECT_TRUE(byIdAndCode({posA, 1}, {posB, 0}));
    EXPECT_TRUE(byIdAndCode({posA, -1}, {posA, 0}));
    EXPECT_FALSE(byIdAndCode({posA, 0}, {posA, 0}));
}

TEST_F(QueryTest, ShortCurvesAreRemovedAndPointsKept)
{
    ElementList list;
    // The result is a count of removed elements except for an empty list, which gives the failure
    // code. A filled list with nothing to remove gives 0.
    EXPECT_EQ(RemoveShortElements(list), RESULT_FAIL);
    CKlvElement* longLine = CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(1, 0)});
    CKlvElement* point = CKlvElement::FromPoint(AcGePoint2d(5, 5));
    list.push_back(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(1e-5, 0)}));  // exactly the fuzz
    list.push_back(longLine);
    list.push_back(CKlvElement::FromPoints({AcGePoint2d(2, 2), AcGePoint2d(2, 2)}));
    // A point has length 0 as well, so the removal has to go by kind before it goes by length.
    list.push_back(point);
    list.push_back(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(0, 2e-5)}));
    // Makes sure that the limit itself is tested: if rounding had moved the length off 1e-5, the
    // count below would say nothing about the equal case.
    ASSERT_EQ(list.front()->GetLength(), 1e-5);
    // Removed are the line of exactly 1e-5 and the one of length 0. The line of 2e-5, the long
    // line and the point remain.
    EXPECT_EQ(RemoveShortElements(list), 2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front(), longLine);
    EXPECT_EQ(*std::next(list.begin()), point);
    EXPECT_EQ(RemoveShortElements(list), 0);
    // These elements were not registered with the fixture, so the survivors are deleted here.
    for (CKlvElement* element : list)
        delete element;
}

TEST_F(QueryTest, CancellingStopsTheRemovalAfterTheCurrentElement)
{
    ElementList list;
    list.push_back(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(0, 0)}));
    list.push_back(CKlvElement::FromPoints({AcGePoint2d(1, 1), AcGePoint2d(1, 1)}));
    g_AbortFlag = true;
    // EXPECT_THROW checks only the type, so the inner handler checks the value and throws it on.
    EXPECT_THROW(
        {
            try {
                RemoveShortElements(list);
            } catch (int code) {
                EXPECT_EQ(code, ABORT_CODE);
                throw;
            }
        },
        int);
    // The flag is global and would cancel whatever reads it next.
    g_AbortFlag = false;
    EXPECT_EQ(list.size(), 1u);  // the first was removed, then the flag was read
    for (CKlvElement* element : list)
        delete element;
}

}  // namespace
