// Intersection of each pair of curve kinds and projection of a point onto each kind.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ge/acge.h"

namespace {

// The values serve as benchmark arguments and as indexes into kNames, so both lists must keep the
// same order; kKinds stays last because it is the number of kinds.
enum Kind { kLine, kArc, kEllipse, kNurbs, kKinds };
const char* const kNames[kKinds] = {"Line", "Arc", "Ellipse", "Nurbs"};

// Shapes placed so that every pair crosses a few times.
std::unique_ptr<AcGeCurve2d> makeCurve(int kind, double shift)
{
    // The shift moves the whole shape: 0.7 puts its centre at (0.7, 0.21).
    AcGePoint2d c(shift, 0.3 * shift);
    switch (kind) {
    case kLine:
        return std::make_unique<AcGeLineSeg2d>(c + AcGeVector2d(-6, -1), c + AcGeVector2d(6, 1.5));
    case kArc:
        return std::make_unique<AcGeCircArc2d>(c, 3.0, 0.2, 5.8);
    case kEllipse:
        // The two axis vectors are perpendicular, as -0.3 + 0.3 = 0, and tilt the ellipse by about
        // 17 degrees.
        return std::make_unique<AcGeEllipArc2d>(c, AcGeVector2d(1, 0.3), AcGeVector2d(-0.3, 1), 4.0, 2.0);
    default: {
        AcGePoint2dArray pts;
        const double xs[] = {-6, -4, -2, 0, 2, 4, 6};
        const double ys[] = {-3, 4, -4, 3, -4, 4, -2};
        for (int i = 0; i < 7; ++i)
            pts.append(c + AcGeVector2d(xs[i], ys[i]));
        // A cubic with 7 control points needs 7 + 3 + 1 = 11 knots. The four equal knots at each
        // end make the curve start and end on its outer control points.
        double k[] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
        return std::make_unique<AcGeNurbCurve2d>(3, AcGeKnotVector(11, k), pts);
    }
    }
}

void BM_Intersect(benchmark::State& state)
{
    std::unique_ptr<AcGeCurve2d> a = makeCurve(static_cast<int>(state.range(0)), 0.0);
    // Shifted so that two curves of the same kind do not coincide. Two line segments keep the same
    // direction (12, 2.5) and so run parallel, about 0.06 apart.
    std::unique_ptr<AcGeCurve2d> b = makeCurve(static_cast<int>(state.range(1)), 0.7);
    int points = 0;
    for (auto _ : state) {
        // Constructed inside the loop, so that each pass computes the intersection afresh.
        AcGeCurveCurveInt2d x(*a, *b);
        points = x.numIntPoints();
        benchmark::DoNotOptimize(points);
    }
    state.SetLabel(std::string(kNames[state.range(0)]) + "-" + kNames[state.range(1)] + " " +
                   std::to_string(points) + " pts");
}

void BM_SelfIntersectNurbs(benchmark::State& state)
{
    std::unique_ptr<AcGeCurve2d> a = makeCurve(kNurbs, 0.0);
    // A separate object with the same geometry: the two curves coincide along their whole length,
    // unlike the shifted pairs above.
    std::unique_ptr<AcGeCurve2d> b(a->copy());
    for (auto _ : state) {
        AcGeCurveCurveInt2d x(*a, *b);
        benchmark::DoNotOptimize(x.numIntPoints());
    }
}

void BM_ClosestPoint(benchmark::State& state)
{
    std::unique_ptr<AcGeCurve2d> c = makeCurve(static_cast<int>(state.range(0)), 0.0);
    std::vector<AcGePoint2d> queries;
    // x runs evenly from -7 to 7 while y jumps about between -2.5 and 2.5. As 37 is odd, i * 37 %
    // 64 takes each value from 0 to 63 once: i = 1 gives 37 and y = 0.44, i = 2 gives 10 and y =
    // -1.71.
    for (int i = 0; i < 64; ++i)
        queries.emplace_back(-7.0 + 14.0 * i / 63.0, 5.0 * ((i * 37) % 64) / 63.0 - 2.5);
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index and works only while the number of queries is a power of two,
        // here 64.
        AcGePoint2d p = c->closestPointTo(queries[i++ & 63]);
        benchmark::DoNotOptimize(p);
    }
    state.SetLabel(kNames[state.range(0)]);
}

void BM_Length(benchmark::State& state)
{
    std::unique_ptr<AcGeCurve2d> c = makeCurve(static_cast<int>(state.range(0)), 0.0);
    AcGeInterval r;
    c->getInterval(r);
    for (auto _ : state)
        benchmark::DoNotOptimize(c->length(r.lowerBound(), r.upperBound()));
    state.SetLabel(kNames[state.range(0)]);
}

// A space cubic with unequal spans, as a spline entity would hold it.
AcGeNurbCurve3d spaceNurbs()
{
    AcGePoint3dArray pts;
    const double xs[] = {-6, -4, -2, 0, 2, 4, 6};
    const double ys[] = {-3, 4, -4, 3, -4, 4, -2};
    // z grows as 0, 0.5, 2 and so on up to 18, which keeps the curve out of any single plane.
    for (int i = 0; i < 7; ++i)
        pts.append(AcGePoint3d(xs[i], ys[i], 0.5 * i * i));
    double k[] = {0, 0, 0, 0, 0.5, 2, 3, 4, 4, 4, 4};
    return AcGeNurbCurve3d(3, AcGeKnotVector(11, k), pts);
}

void BM_ClosestPointNurbs3d(benchmark::State& state)
{
    const AcGeNurbCurve3d c = spaceNurbs();
    std::vector<AcGePoint3d> queries;
    for (int i = 0; i < 64; ++i)
        queries.emplace_back(-7.0 + 14.0 * i / 63.0, 5.0 * ((i * 37) % 64) / 63.0 - 2.5, 0.3 * (i % 32));
    size_t i = 0;
    for (auto _ : state) {
        AcGePoint3d p = c.closestPointTo(queries[i++ & 63]);
        benchmark::DoNotOptimize(p);
    }
}

void BM_LengthNurbs3d(benchmark::State& state)
{
    const AcGeNurbCurve3d c = spaceNurbs();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.length(c.lowerParam(), c.upperParam()));
}

void pairs(benchmark::internal::Benchmark* b)
{
    // Starting j at i takes each unordered pair once, 10 for the four kinds.
    for (int i = 0; i < kKinds; ++i)
        for (int j = i; j < kKinds; ++j)
            b->Args({i, j});
}

}  // namespace

BENCHMARK(BM_Intersect)->Apply(pairs);
BENCHMARK(BM_SelfIntersectNurbs);
BENCHMARK(BM_ClosestPoint)->DenseRange(0, kKinds - 1);
BENCHMARK(BM_Length)->DenseRange(0, kKinds - 1);
BENCHMARK(BM_ClosestPointNurbs3d);
BENCHMARK(BM_LengthNurbs3d);

BENCHMARK_MAIN();
