// The boundary command on generated drawings, per input size: the computation
// stage alone, the output stage alone, and the whole run from the selection of
// every entity of the drawing to the outlines written into it.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <list>
#include <vector>

#include "BenchJob.h"
#include "db/dbhost.h"
#include "ed/selection.h"

namespace {

using bench::CBenchJob;
using bench::DrawingKind;

void SetCounters(benchmark::State& state, double loops, double heldBytes = -1.0)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["curves"] = static_cast<double>(state.range(0));
    state.counters["loops"] = loops;
    state.counters["loops/s"] = benchmark::Counter(loops * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    if (heldBytes >= 0.0)
        state.counters["held_MB"] = heldBytes / 1e6;
}

void BM_Compute(benchmark::State& state, DrawingKind kind)
{
    const std::vector<bench::Shape> shapes = bench::MakeDrawing(kind, static_cast<int>(state.range(0)));
    double loops = 0.0, held = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CBenchJob job;
            job.Fill(shapes);
            const double before = bench::HeapInUse();
            state.ResumeTiming();
            benchmark::DoNotOptimize(job->ComputeBoundaries());
            state.PauseTiming();
            // What the stage holds on to for the output stage.
            held = bench::HeapInUse() - before;
            loops = static_cast<double>(job->m_Loops.size());
        }
        state.ResumeTiming();
    }
    SetCounters(state, loops, held);
}

// The stage runs once; each iteration writes a copy of its loops, which
// refer to the job's elements, into the same drawing.
void BM_Write(benchmark::State& state, DrawingKind kind)
{
    CBenchJob job;
    job.Fill(bench::MakeDrawing(kind, static_cast<int>(state.range(0))));
    job->ComputeBoundaries();
    const std::list<CKlvClosedLoop> loops = job->m_Loops;
    for (auto _ : state) {
        state.PauseTiming();
        job->m_Loops = loops;
        state.ResumeTiming();
        benchmark::DoNotOptimize(job->WriteResults());
    }
    SetCounters(state, static_cast<double>(loops.size()));
}

// Stage 1 to 3 as the stage threads run them one after the other.
void BM_WholeRun(benchmark::State& state, DrawingKind kind)
{
    const std::vector<bench::Shape> shapes = bench::MakeDrawing(kind, static_cast<int>(state.range(0)));
    double loops = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        cadhost::db::NewWorkingDrawing();
        for (const bench::Shape& shape : shapes)
            cadhost::db::AddEntity(bench::ToEntity(shape));
        state.ResumeTiming();
        {
            CBenchJob job(false);
            acedSSGet(L"_X", nullptr, nullptr, nullptr, job->m_SelectionSet);
            job->ReadSelectionSet(job->m_SelectionSet, job->m_ObjectBase);
            if (!job->m_ObjectBase.empty())
                g_WorkStage = 1;
            job->ComputeBoundaries();
            loops = static_cast<double>(job->m_Loops.size());
            benchmark::DoNotOptimize(job->WriteResults());
        }
    }
    SetCounters(state, loops);
}

void Sizes(benchmark::internal::Benchmark* b, std::initializer_list<int> curves)
{
    for (int count : curves)
        b->Arg(count);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);
}

// A grid of n lines each way has n^2 crossings, and splines and ellipses cost
// some milliseconds per curve: their sizes stay smaller. The largest size of
// each drawing is timed in the computation stage alone, which keeps a run of
// the program under a minute.
void GridSizes(benchmark::internal::Benchmark* b) { Sizes(b, {20, 100, 200, 400}); }
void CurveSizes(benchmark::internal::Benchmark* b) { Sizes(b, {50, 200, 800, 2000}); }
void FreeCurveSizes(benchmark::internal::Benchmark* b) { Sizes(b, {10, 25, 50, 100}); }
void LargestSize(benchmark::internal::Benchmark* b, int largest)
{
    b->Arg(largest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Compute, grid, DrawingKind::Grid)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_Compute, circles, DrawingKind::Circles)->Apply(CurveSizes);
BENCHMARK_CAPTURE(BM_Compute, floor_plan, DrawingKind::FloorPlan)->Apply(CurveSizes);
BENCHMARK_CAPTURE(BM_Compute, splines_ellipses, DrawingKind::SplinesEllipses)->Apply(FreeCurveSizes);
BENCHMARK_CAPTURE(BM_Compute, grid, DrawingKind::Grid)->Apply([](auto* b) { LargestSize(b, 600); });
BENCHMARK_CAPTURE(BM_Compute, circles, DrawingKind::Circles)->Apply([](auto* b) { LargestSize(b, 4000); });
BENCHMARK_CAPTURE(BM_Compute, floor_plan, DrawingKind::FloorPlan)->Apply([](auto* b) { LargestSize(b, 4000); });
BENCHMARK_CAPTURE(BM_Compute, splines_ellipses, DrawingKind::SplinesEllipses)
    ->Apply([](auto* b) { LargestSize(b, 200); });
BENCHMARK_CAPTURE(BM_Write, grid, DrawingKind::Grid)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_Write, circles, DrawingKind::Circles)->Apply(CurveSizes);
BENCHMARK_CAPTURE(BM_Write, floor_plan, DrawingKind::FloorPlan)->Apply(CurveSizes);
BENCHMARK_CAPTURE(BM_Write, splines_ellipses, DrawingKind::SplinesEllipses)->Apply(FreeCurveSizes);
BENCHMARK_CAPTURE(BM_WholeRun, grid, DrawingKind::Grid)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_WholeRun, circles, DrawingKind::Circles)->Apply(CurveSizes);
BENCHMARK_CAPTURE(BM_WholeRun, floor_plan, DrawingKind::FloorPlan)->Apply(CurveSizes);
BENCHMARK_CAPTURE(BM_WholeRun, splines_ellipses, DrawingKind::SplinesEllipses)->Apply(FreeCurveSizes);

BENCHMARK_MAIN();
