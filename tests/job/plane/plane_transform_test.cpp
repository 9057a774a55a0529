// Curves taken from their plane into the XY plane and back, and lines, arcs
// and circles turned to face the work plane's normal.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "plane_fixture.h"
#include "frame/ResultCodes.h"
#include "job/DivData.h"
#include "job/plane/PlaneTransform.h"

namespace {

const double kPi = 3.141592653589793;

class PlaneTransformTest : public PlaneTest {
protected:
    void TearDown() override
    {
        g_WorkPlane = AcGePlane::kXYPlane;
        PlaneTest::TearDown();
    }
    // Points along the curve, start to end.
    static std::vector<AcGePoint3d> Samples(const AcDbCurve& curve, int count = 9)
    {
        double a = 0, b = 0;
        curve.getStartParam(a);
        curve.getEndParam(b);
        std::vector<AcGePoint3d> out;
        for (int i = 0; i < count; ++i) {
            AcGePoint3d p;
            curve.getPointAtParam(a + (b - a) * i / (count - 1), p);
            out.push_back(p);
        }
        return out;
    }
    // True when every sample of one lies on the other's samples, in some order.
    static bool SamePoints(const std::vector<AcGePoint3d>& a, const std::vector<AcGePoint3d>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!a[i].isEqualTo(b[i], AcGeTol(1e-9, 1e-9)) && !a[i].isEqualTo(b[b.size() - 1 - i], AcGeTol(1e-9, 1e-9)))
                return false;
        return true;
    }
};

struct TransformCase {
    const char* name;
    AcGePlane plane;
};

TEST_F(PlaneTransformTest, CurvesOfAPlaneComeIntoTheXYPlaneAndGoBack)
{
    const std::vector<TransformCase> cases = {
        {"tilted plane", AcGePlane(AcGePoint3d(3, -2, 7), AcGeVector3d(1, 2, 2).normal())},
        {"plane facing down", AcGePlane(AcGePoint3d(0, 0, 4), AcGeVector3d(0, 0, -1))},
        {"upright plane", AcGePlane(AcGePoint3d(1, 1, 1), AcGeVector3d::kXAxis)},
        {"raised XY plane", AcGePlane(AcGePoint3d(5, 5, -3), AcGeVector3d::kZAxis)},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteObjects(base);
        AcGePoint3d o;
        AcGeVector3d u, v;
        c.plane.getCoordSystem(o, u, v);
        const AcGeVector3d n = c.plane.normal();
        auto* pl = new AcDbPolyline();
        pl->addVertexAt(0, AcGePoint2d(0, 0), 0.4);
        pl->addVertexAt(1, AcGePoint2d(3, 1));
        pl->setNormal(n);
        pl->setElevation((o - AcGePoint3d::kOrigin).dotProduct(n));
        ObjectEntryList list = entries({
            Line(o + u, o + u * 4 + v * 2),
            new AcDbArc(o + v, n, 2.0, 0.5, 4.0),
            new AcDbCircle(o - u * 3, n, 1.5),
            new AcDbEllipse(o, n, u * 3, 0.5, 0.0, 2 * kPi),
            pl,
        });
        std::vector<std::vector<AcGePoint3d>> before;
        for (const ObjectEntry& entry : list)
            before.push_back(Samples(*AcDbCurve::cast(EntryObject(entry))));

        CDivData::TransformObjectsToXYPlane(list, c.plane);
        size_t k = 0;
        for (const ObjectEntry& entry : list) {
            const std::vector<AcGePoint3d> flat = Samples(*AcDbCurve::cast(EntryObject(entry)));
            for (size_t i = 0; i < flat.size(); ++i) {
                EXPECT_NEAR(flat[i].z, 0.0, 1e-9);
                // In the plane's own frame: along u, along v.
                const AcGeVector3d d = before[k][i] - o;
                EXPECT_NEAR(flat[i].x, d.dotProduct(u), 1e-9);
                EXPECT_NEAR(flat[i].y, d.dotProduct(v), 1e-9);
            }
            ++k;
        }
        g_WorkPlane = c.plane;
        k = 0;
        for (const ObjectEntry& entry : list) {
            TransformEntityFromXYPlane(EntryObject(entry));
            EXPECT_TRUE(SamePoints(Samples(*AcDbCurve::cast(EntryObject(entry))), before[k++]));
        }
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PlaneTransformTest, SomethingThatIsNoEntityIsReportedOnTheWayInOnly)
{
    EXPECT_EQ(TransformEntityToXYPlane(nullptr, AcGePlane::kXYPlane), RESULT_OK);
    EXPECT_EQ(TransformEntityToXYPlane(AcDbLine::desc(), AcGePlane::kXYPlane), RESULT_OK);
    TransformEntityFromXYPlane(nullptr);
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"Error 402-50", L"Error 402-50"}));
}

struct ArcCase {
    const char* name;
    AcGeVector3d normal;  // the arc's; the wanted one is its reverse
    double start, end;
};

TEST_F(PlaneTransformTest, AnArcTurnedToTheOtherNormalCoversTheSamePoints)
{
    const std::vector<ArcCase> cases = {
        {"facing down, first quarter", {0, 0, -1}, 0.0, kPi / 2},
        {"facing down, across the seam", {0, 0, -1}, 3 * kPi / 2, kPi / 2},
        {"facing down, ending at the seam", {0, 0, -1}, kPi, 2 * kPi - 1e-12},
        {"tilted", AcGeVector3d(1, 1, -1).normal(), 0.3, 2.5},
        {"upright", {0, -1, 0}, 1.0, 5.0},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbArc arc(AcGePoint3d(2, 3, 4), c.normal, 1.5, c.start, c.end);
        const std::vector<AcGePoint3d> before = Samples(arc);
        const double sweep = arc.totalAngle();
        NormalizeCurveOrientation(&arc, -c.normal);
        EXPECT_TRUE(arc.normal().isCodirectionalTo(-c.normal));
        EXPECT_NEAR(arc.totalAngle(), sweep, 1e-9);
        EXPECT_GE(arc.startAngle(), 0.0);
        EXPECT_LT(arc.startAngle(), 2 * kPi);
        EXPECT_LT(arc.endAngle(), 2 * kPi);
        EXPECT_TRUE(SamePoints(Samples(arc), before));
    }
}

TEST_F(PlaneTransformTest, LinesAndCirclesTakeTheNormalAndOthersAreLeftAlone)
{
    const AcGeVector3d up = AcGeVector3d::kZAxis;
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    line.setNormal(-up);
    AcDbCircle circle(AcGePoint3d(1, 2, 0), -up, 2.0);
    AcDbEllipse ellipse(AcGePoint3d::kOrigin, -up, AcGeVector3d(2, 0, 0), 0.5, 0.0, 2 * kPi);
    AcDbArc facing(AcGePoint3d::kOrigin, up, 1.0, 0.5, 1.5);
    for (AcRxObject* object : std::vector<AcRxObject*>{&line, &circle, &ellipse, &facing, nullptr})
        NormalizeCurveOrientation(object, up);
    EXPECT_TRUE(line.normal().isEqualTo(up));
    EXPECT_TRUE(line.startPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(circle.normal().isEqualTo(up));
    EXPECT_TRUE(circle.center().isEqualTo(AcGePoint3d(1, 2, 0)));
    EXPECT_DOUBLE_EQ(circle.radius(), 2.0);
    EXPECT_TRUE(ellipse.normal().isEqualTo(-up));
    EXPECT_DOUBLE_EQ(facing.startAngle(), 0.5);
    EXPECT_DOUBLE_EQ(facing.endAngle(), 1.5);
}

}  // namespace
