/*
 * Checks the helpers that measure a curve, read its end points and compare two points within a
 * tolerance. Lengths and comparisons run from tables whose rows become separate tests, while the
 * end point tests stand alone because they also read the debug log. The common rule is that a
 * query without an answer does no harm: a length becomes 0 and end points keep the values the
 * caller put in. Only a real curve that fails leaves a trace in the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "job_fixture.h"
#include "job/compute/CurveQueries.h"

namespace {

class CurveQueriesTest : public JobTest {};

struct LengthCase {
    const char* name;
    // A function and not a finished object, because the table is built when the tests are
    // registered, before any fixture has been set up.
    AcRxObject* (*make)();
    double length;
};

AcRxObject* MakeLine() { return new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0)); }
// A quarter turn at radius 2 measures 2 * pi / 2 = pi.
AcRxObject* MakeArc() { return new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, 0.0, M_PI / 2); }
AcRxObject* MakeCircle() { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0); }
AcRxObject* MakePolyline()
{
    // The polyline stays open, so its length is 3 + 4 = 7 without the closing side of 5.
    AcDbPolyline* p = new AcDbPolyline();
    p->addVertexAt(0, AcGePoint2d(0, 0));
    p->addVertexAt(1, AcGePoint2d(3, 0));
    p->addVertexAt(2, AcGePoint2d(3, 4));
    return p;
}
AcRxObject* MakeEmptyPolyline() { return new AcDbPolyline(); }
AcRxObject* MakePoint() { return new AcDbPoint(AcGePoint3d(1, 1, 1)); }
AcRxObject* MakeNothing() { return nullptr; }

class CurveLengthTest : public CurveQueriesTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(CurveLengthTest, MeasuresFromStartToEnd)
{
    // The pointer may be null, as in the last case, and is passed on as it is: the length of
    // nothing is 0.
    std::unique_ptr<AcRxObject> object(GetParam().make());
    EXPECT_NEAR(GetEntityCurveLength(object.get()), GetParam().length, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Length, CurveLengthTest,
                         ::testing::Values(LengthCase{"Line", MakeLine, 5.0}, LengthCase{"Arc", MakeArc, M_PI},
                                           LengthCase{"Circle", MakeCircle, 2 * M_PI},
                                           LengthCase{"Polyline", MakePolyline, 7.0},
                                           LengthCase{"EmptyPolyline", MakeEmptyPolyline, 0.0},
                                           LengthCase{"NotACurve", MakePoint, 0.0},
                                           LengthCase{"Null", MakeNothing, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurveQueriesTest, EndPointsOfACurve)
{
    AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    AcGePoint3d start, end;
    GetCurveEndPoints(&line, start, end);
    EXPECT_EQ(start, AcGePoint3d(1, 2, 3));
    EXPECT_EQ(end, AcGePoint3d(4, 5, 6));
    AcGePoint3d s2, e2;
    GetEntityCurveEndPoints(&line, s2, e2);
    EXPECT_EQ(s2, start);
    EXPECT_EQ(e2, end);
    // A successful query writes nothing to the log.
    EXPECT_EQ(cadhost::DebugLogText(), L"");
}

TEST_F(CurveQueriesTest, EndPointsThatCannotBeHadKeepTheCallersValuesAndAreTraced)
{
    // A polyline without vertices is a curve but has no end points. The start and the end are
    // asked for and reported separately, so one failure does not hide the other.
    AcDbPolyline empty;
    const AcGePoint3d given(7, 8, 9);
    AcGePoint3d start = given, end = given;
    GetCurveEndPoints(&empty, start, end);
    EXPECT_EQ(start, given);
    EXPECT_EQ(end, given);
    const std::wstring log = cadhost::DebugLogText();
    // The log texts are matched letter by letter, so a change of their wording has to be made here
    // as well.
    EXPECT_NE(log.find(L"\nError Getting SatartPoint 11: "), std::wstring::npos);
    EXPECT_NE(log.find(L"\nError Getting EndPoint 11: "), std::wstring::npos);
}

// An object that is no curve, or none at all, is passed over silently, unlike the empty polyline
// above, whose failure is traced.
TEST_F(CurveQueriesTest, EntityEndPointsOfAnythingButACurveChangeNothing)
{
    AcDbPoint point(AcGePoint3d(1, 1, 1));
    const AcGePoint3d given(7, 8, 9);
    AcGePoint3d start = given, end = given;
    GetEntityCurveEndPoints(&point, start, end);
    GetEntityCurveEndPoints(nullptr, start, end);
    EXPECT_EQ(start, given);
    EXPECT_EQ(end, given);
    EXPECT_EQ(cadhost::DebugLogText(), L"");
}

struct WithinCase {
    AcGePoint3d b;
    double tol;
    bool within;
};

class PointWithinTest : public ::testing::TestWithParam<WithinCase> {};

TEST_P(PointWithinTest, TakesTheToleranceInclusive)
{
    EXPECT_EQ(IsPointWithin(AcGePoint3d(0, 0, 0), GetParam().b, GetParam().tol), GetParam().within);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Within, PointWithinTest,
                         ::testing::Values(WithinCase{AcGePoint3d(3, 4, 0), 5.0, true},
                                           WithinCase{AcGePoint3d(3, 4, 0), 4.999, false},
                                           WithinCase{AcGePoint3d(0, 0, 0), 0.0, true},
                                           WithinCase{AcGePoint3d(3, 4, 0), kNaN, false},
                                           WithinCase{AcGePoint3d(kNaN, 0, 0), 1.0, false}));

}  // namespace
