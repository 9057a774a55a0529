// The line and circle drawings of the command benchmarks through GEOS in the
// same process: the linework noded, polygonized and the faces united, which
// is what the computation stage does with its own engine. Before the timing,
// both are run once on each input and their outer outlines compared.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "BenchJob.h"
#include "GeosOutlines.h"
#include "engine/run/RunParameters.h"

namespace {

using bench::CGeos;
using bench::DrawingKind;
using bench::Outlines;
using bench::OuterOutlines;
using bench::OuterUnion;

// The GEOS outlines counted once more with those less than `gap` apart as
// one: the command closes such gaps.
int OutlinesAcrossGaps(GEOSContextHandle_t h, const GEOSGeometry* linework, double gap)
{
    GEOSGeometry* outer = OuterUnion(h, linework);
    if (!outer)
        return 0;
    // The part pointers are borrowed from outer, which is therefore destroyed only after the pair
    // loop.
    struct Box {
        const GEOSGeometry* part;
        double x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < GEOSGetNumGeometries_r(h, outer); ++i) {
        Box b{GEOSGetGeometryN_r(h, outer, i), 0, 0, 0, 0};
        GEOSGeom_getXMin_r(h, b.part, &b.x0);
        GEOSGeom_getYMin_r(h, b.part, &b.y0);
        GEOSGeom_getXMax_r(h, b.part, &b.x1);
        GEOSGeom_getYMax_r(h, b.part, &b.y1);
        boxes.push_back(b);
    }
    std::vector<size_t> root(boxes.size());
    for (size_t i = 0; i < root.size(); ++i)
        root[i] = i;
    // Follows the parents to the representative of a group, shortening the path on the way.
    auto find = [&root](size_t i) {
        while (root[i] != i)
            i = root[i] = root[root[i]];
        return i;
    };
    int count = static_cast<int>(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            // Boxes further apart than the gap cannot hold parts within it, which spares the
            // costly distance call. With a gap of 0.1, a box ending at x = 5 and one starting at x
            // = 5.2 are skipped.
            if (a.x0 > b.x1 + gap || b.x0 > a.x1 + gap || a.y0 > b.y1 + gap || b.y0 > a.y1 + gap)
                continue;
            double distance = 0.0;
            // The count drops only when two separate groups join. Three parts all close to each
            // other go from 3 to 2 to 1, and the third pair, already in one group, changes
            // nothing. Parts linked through a chain also count as one.
            if (GEOSDistance_r(h, a.part, b.part, &distance) && distance < gap && find(i) != find(j)) {
                root[find(i)] = find(j);
                --count;
            }
        }
    GEOSGeom_destroy_r(h, outer);
    return count;
}

// The command's outlines of the same shapes.
Outlines OurOutlines(const std::vector<bench::Shape>& shapes)
{
    // The result is copied into plain numbers before the job, and its loops with it, is destroyed.
    bench::CBenchJob job;
    job.Fill(shapes);
    job->ComputeBoundaries();
    return {static_cast<int>(job->m_Loops.size()), job.LoopArea()};
}

// Loop counts equal and total areas within 0.5 per cent (circles are chords in GEOS).
void CompareWithCommand(benchmark::State& state, const char* input, const std::vector<bench::Shape>& shapes,
                        const GEOSGeometry* linework, const Outlines& geos)
{
    const Outlines ours = OurOutlines(shapes);
    // Read after the command has run, so this is the value that run left in the global parameters.
    const double gap = g_RunParameters.m_MainFuzz;
    // The lower bound avoids a division by zero when GEOS finds no area; no loops on either side
    // then still counts as agreement.
    const double scale = std::max(std::fabs(geos.area), 1e-12);
    // For a GEOS area of 1000 ours may lie between 995 and 1005. The 256 chords themselves lose
    // only about 0.01 per cent of a circle.
    const bool agree = ours.count == geos.count && std::fabs(ours.area - geos.area) <= 5e-3 * scale;
    state.counters["our_loops"] = ours.count;
    state.counters["area_ratio"] = ours.area / scale;
    state.counters["agree"] = agree ? 1 : 0;
    if (!agree)
        std::fprintf(stderr, "MISMATCH %s/%d: ours %d loops, area %.6g; GEOS %d outlines, area %.6g\n",
                     input, static_cast<int>(state.range(0)), ours.count, ours.area, geos.count, geos.area);
    // Closing gaps can only lower the GEOS count, so the recount can explain a difference only
    // when the command found fewer.
    if (!agree && ours.count < geos.count) {
        CGeos h;
        std::fprintf(stderr, "  GEOS outlines with gaps under the run tolerance %.4g closed: %d\n", gap,
                     OutlinesAcrossGaps(h, linework, gap));
    }
}

void BM_GeosOutlines(benchmark::State& state, DrawingKind kind, const char* input)
{
    const std::vector<bench::Shape> shapes = bench::MakeDrawing(kind, static_cast<int>(state.range(0)));
    CGeos h;
    GEOSGeometry* linework = bench::Linework(h, shapes);
    const Outlines geos = OuterOutlines(h, linework);
    CompareWithCommand(state, input, shapes, linework, geos);
    for (auto _ : state)
        benchmark::DoNotOptimize(OuterOutlines(h, linework));
    GEOSGeom_destroy_r(h, linework);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["curves"] = static_cast<double>(state.range(0));
    state.counters["outlines"] = geos.count;
    state.counters["outlines/s"] =
        benchmark::Counter(geos.count * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// The sizes repeat those of the computation stage benchmarks, largest included, so the times can
// be set side by side.
BENCHMARK_CAPTURE(BM_GeosOutlines, grid, DrawingKind::Grid, "grid")
    ->Arg(20)->Arg(100)->Arg(200)->Arg(400)->Arg(600)
    ->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK_CAPTURE(BM_GeosOutlines, circles, DrawingKind::Circles, "circles")
    ->Arg(50)->Arg(200)->Arg(800)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->MinTime(0.1);

BENCHMARK_MAIN();
