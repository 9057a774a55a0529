// Points and distances along splines, whose curve is built and measured once
// per spline and reused: against the geometry library's measure of the whole
// curve, after every kind of change, and from several threads at once.
#include "db_arrays.h"
#include "db_fixture.h"

#include "ge/acge.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A wavy open curve through n points: n - 1 knot spans.
AcGePoint3dArray WavyPoints(int n, double z = 0.0)
{
    AcGePoint3dArray pts;
    for (int i = 0; i < n; ++i)
        pts.append(AcGePoint3d(i * 1.5, std::sin(i * 0.9) * 2.0, z * std::cos(i * 0.7)));
    return pts;
}

// The control data of a spline, as getNurbsData gives it.
struct Nurbs {
    explicit Nurbs(const AcDbSpline& sp)
    {
        sp.getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol);
    }
    int degree = 0;
    Adesk::Boolean rational = false, closed = false, periodic = false;
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots, weights;
    double ctrlTol = 0, knotTol = 0;
};

// A spline of the same data that has never been measured.
std::unique_ptr<AcDbSpline> FreshCopy(const AcDbSpline& sp)
{
    const Nurbs n(sp);
    return std::make_unique<AcDbSpline>(n.degree, n.rational, n.closed, n.periodic, n.ctrl, n.knots, n.weights,
                                        n.ctrlTol, n.knotTol);
}

void Append(std::vector<double>& out, const AcGePoint3d& p)
{
    out.insert(out.end(), {p.x, p.y, p.z});
}

// Total length, the parameters at eleven distances and the distances, points
// and derivatives at eleven parameters, the ends, a closest point and closure.
std::vector<double> Measures(const AcDbSpline& sp)
{
    double s = 0, e = 0, total = 0;
    sp.getStartParam(s);
    sp.getEndParam(e);
    EXPECT_EQ(sp.getDistAtParam(e, total), Acad::eOk);
    std::vector<double> out{total, s, e};
    for (int i = 0; i <= 10; ++i) {
        double t = -1, d = -1;
        EXPECT_EQ(sp.getParamAtDist(total * i / 10, t), Acad::eOk);
        EXPECT_EQ(sp.getDistAtParam(s + (e - s) * i / 10, d), Acad::eOk);
        out.push_back(t);
        out.push_back(d);
        AcGePoint3d p;
        AcGeVector3d v;
        EXPECT_EQ(sp.getPointAtParam(s + (e - s) * i / 10, p), Acad::eOk);
        EXPECT_EQ(sp.getFirstDeriv(s + (e - s) * i / 10, v), Acad::eOk);
        Append(out, p);
        Append(out, AcGePoint3d::kOrigin + v);
    }
    AcGePoint3d start, end, closest;
    sp.getStartPoint(start);
    sp.getEndPoint(end);
    sp.getClosestPointTo(AcGePoint3d(3, 7, 1), closest);
    Append(out, start);
    Append(out, end);
    Append(out, closest);
    out.push_back(sp.isClosed() ? 1.0 : 0.0);
    return out;
}

}  // namespace

using SplineLengths = DbTest;

TEST_F(SplineLengths, DistancesAndParametersAreThoseOfTheWholeCurve)
{
    const double w = std::sqrt(0.5);
    struct Case {
        std::string name;
        AcDbSpline spline;
    };
    Case cases[] = {
        {"fit points, 24 spans", AcDbSpline(WavyPoints(25))},
        {"spatial fit points", AcDbSpline(WavyPoints(12, 3.0))},
        {"rational, uneven knots", AcDbSpline(2, true, false, false,
                                              Points({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}}),
                                              Doubles({5, 5, 5, 5.5, 7, 9, 9, 9}), Doubles({1, w, 1, w, 1}))},
        {"closed fit points", AcDbSpline(Points({{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}, {0, 0, 0}}))},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AcDbSpline& sp = c.spline;
        ASSERT_FALSE(sp.isNull());
        const std::unique_ptr<AcDbSpline> copy = FreshCopy(sp);
        const Nurbs n(sp);
        const AcGeNurbCurve3d g = n.rational ? AcGeNurbCurve3d(n.degree, AcGeKnotVector(n.knots), n.ctrl, n.weights)
                                             : AcGeNurbCurve3d(n.degree, AcGeKnotVector(n.knots), n.ctrl);
        const double s = g.lowerParam(), e = g.upperParam(), total = g.length(s, e);
        // Queries out of order: the spans are looked up, not walked.
        for (int i : {7, 0, 10, 3, 9, 1, 5}) {
            const double t = s + (e - s) * i / 10;
            double d = -1;
            ASSERT_EQ(sp.getDistAtParam(t, d), Acad::eOk);
            EXPECT_NEAR(d, g.length(s, t), 1e-9 * total) << t;
            double back = -1;
            ASSERT_EQ(sp.getParamAtDist(total * i / 10, back), Acad::eOk);
            EXPECT_NEAR(back, g.paramAtLength(s, total * i / 10), 1e-9 * (e - s)) << i;
            ASSERT_EQ(sp.getParamAtDist(d, back), Acad::eOk);
            EXPECT_NEAR(back, t, 1e-7 * (e - s)) << t;
        }
        double t = -1;
        EXPECT_EQ(sp.getParamAtDist(total * 1.01, t), Acad::eInvalidInput);
        EXPECT_EQ(sp.getParamAtDist(std::nan(""), t), Acad::eInvalidInput);
        EXPECT_EQ(sp.getDistAtParam(e + 1.0, t), Acad::eInvalidInput);
        ASSERT_EQ(sp.getParamAtDist(total, t), Acad::eOk);
        EXPECT_EQ(t, e);
        // A spline that never measured before gives the very same numbers.
        EXPECT_EQ(Measures(sp), Measures(*copy));
    }
    AcDbSpline none;
    double d = 0;
    EXPECT_EQ(none.getDistAtParam(0.0, d), Acad::eDegenerateGeometry);
    EXPECT_EQ(none.getParamAtDist(0.0, d), Acad::eDegenerateGeometry);
}

// Each change after a first measure: the spline then measures and answers
// point queries as a new spline of its new data does, and no longer as before.
TEST_F(SplineLengths, EveryChangeOfTheCurveIsMeasuredAnew)
{
    struct Change {
        std::string name;
        std::function<void(AcDbSpline&)> apply;
    };
    const Change changes[] = {
        {"control data",
         [](AcDbSpline& sp) {
             ASSERT_EQ(sp.setNurbsData(3, false, false, false, WavyPoints(6), Doubles({0, 0, 0, 0, 1, 3, 4, 4, 4, 4}),
                                       AcGeDoubleArray()),
                       Acad::eOk);
         }},
        {"fit points", [](AcDbSpline& sp) { ASSERT_EQ(sp.setFitData(WavyPoints(9, 1.0), 3), Acad::eOk); }},
        {"fit points and tangents",
         [](AcDbSpline& sp) {
             ASSERT_EQ(sp.setFitData(WavyPoints(12), 3, 0.0, AcGeVector3d(0, 5, 0), AcGeVector3d(5, 0, 0)),
                       Acad::eOk);
         }},
        {"scaled", [](AcDbSpline& sp) { ASSERT_EQ(sp.transformBy(AcGeMatrix3d::scaling(2.5)), Acad::eOk); }},
        {"stretched",
         [](AcDbSpline& sp) {
             AcGeMatrix3d m;
             m(1, 1) = 3.0;
             ASSERT_EQ(sp.transformBy(m), Acad::eOk);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        AcDbSpline sp(WavyPoints(12));
        const std::vector<double> before = Measures(sp);
        change.apply(sp);
        const std::vector<double> after = Measures(sp);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, Measures(*FreshCopy(sp)));
    }

    // A copy measures its own curve: a projection, made from a copy whose
    // control points are then moved, has the projected length.
    AcDbSpline spatial(WavyPoints(12, 3.0));
    const std::vector<double> spatialMeasures = Measures(spatial);
    AcDbCurve* projected = nullptr;
    ASSERT_EQ(spatial.getOrthoProjectedCurve(AcGePlane::kXYPlane, projected), Acad::eOk);
    std::unique_ptr<AcDbSpline> flat(AcDbSpline::cast(projected));
    ASSERT_TRUE(flat);
    EXPECT_LT(Measures(*flat)[0], spatialMeasures[0]);
    EXPECT_EQ(Measures(*flat), Measures(*FreshCopy(*flat)));
    std::unique_ptr<AcDbSpline> clone(static_cast<AcDbSpline*>(spatial.clone()));
    clone->transformBy(AcGeMatrix3d::scaling(0.5));
    EXPECT_NEAR(Measures(*clone)[0], spatialMeasures[0] * 0.5, 1e-9 * spatialMeasures[0]);
    EXPECT_EQ(Measures(spatial), spatialMeasures);
}

// Readers on several threads may be the first to measure one spline.
TEST_F(SplineLengths, ConcurrentReadersOfOneSplineAgree)
{
    const AcGePoint3dArray pts = WavyPoints(40);
    const std::vector<double> expected = Measures(AcDbSpline(pts));
    for (int round = 0; round < 4; ++round) {
        const AcDbSpline shared(pts);
        std::atomic<int> waiting{8};
        std::vector<std::vector<double>> results(8);
        std::vector<std::thread> readers;
        for (int i = 0; i < 8; ++i) {
            readers.emplace_back([&, i] {
                for (--waiting; waiting.load() > 0;)
                    std::this_thread::yield();
                results[static_cast<size_t>(i)] = Measures(shared);
            });
        }
        for (std::thread& reader : readers)
            reader.join();
        for (const std::vector<double>& r : results)
            EXPECT_EQ(r, expected);
    }
}
