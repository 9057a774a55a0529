// A drawing of many small curves: reading and writing it as DXF, drawing its
// picture and selecting all of it at the prompt, per entity count.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "base/hostio.h"
#include "db/acdb.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"
#include "ed/selection.h"

namespace {

// Lines, circles and closed polylines scattered over a square: the mix of a
// plan with many small parts. The same seed gives the same drawing.
AcDbDatabase* MakeDrawing(int count)
{
    AcDbDatabase* db = cadhost::db::NewWorkingDrawing();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0.0, 1000.0), off(-5.0, 5.0), radius(0.5, 3.0);
    // Of every eight entities one is a polyline, one a circle and six are lines, so a count of
    // 1000 gives 125 polylines, 125 circles and 750 lines.
    for (int i = 0; i < count; ++i) {
        const AcGePoint3d p(at(rng), at(rng), 0.0);
        switch (i % 8) {
        case 0: {
            auto* pl = new AcDbPolyline();
            // Five vertices, each within 5 units of p along both axes. The bulge of 0.4 on the
            // third vertex turns the segment after it into an arc of 4 * atan(0.4), about 87
            // degrees, so each outline mixes straight and curved parts.
            for (unsigned k = 0; k < 5; ++k)
                pl->addVertexAt(k, AcGePoint2d(p.x + off(rng), p.y + off(rng)), k == 2 ? 0.4 : 0.0);
            pl->setClosed(true);
            cadhost::db::AddEntity(pl);
            break;
        }
        case 1:
            cadhost::db::AddEntity(new AcDbCircle(p, AcGeVector3d::kZAxis, radius(rng)));
            break;
        default:
            cadhost::db::AddEntity(new AcDbLine(p, p + AcGeVector3d(off(rng), off(rng), 0.0)));
        }
    }
    return db;
}

// Named by the process: a benchmark run and the test suite's may overlap.
std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name)).string();
}

void BM_WriteDxf(benchmark::State& state)
{
    AcDbDatabase* db = MakeDrawing(static_cast<int>(state.range(0)));
    const std::string path = TempPath("bench_write.dxf");
    std::wstring error;
    for (auto _ : state)
        benchmark::DoNotOptimize(cadhost::WriteDxf(path, db, error));
    // Counts entities, not passes, so the rates for 1000 and 100000 entities can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}

void BM_ReadDxf(benchmark::State& state)
{
    const std::string path = TempPath("bench_read.dxf");
    std::wstring error;
    // Written once ahead of the loop, so that the timing covers no writing.
    cadhost::WriteDxf(path, MakeDrawing(static_cast<int>(state.range(0))), error);
    for (auto _ : state) {
        cadhost::ReadReport report;
        // Each pass reads into a new drawing, or the entities of earlier passes would pile up.
        // Making that empty drawing is part of the measured time.
        benchmark::DoNotOptimize(cadhost::ReadDxf(path, cadhost::db::NewWorkingDrawing(), error, report));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}

void BM_DrawPng(benchmark::State& state)
{
    AcDbDatabase* db = MakeDrawing(static_cast<int>(state.range(0)));
    const std::string path = TempPath("bench_picture.png");
    std::wstring error;
    for (auto _ : state)
        benchmark::DoNotOptimize(cadhost::DrawPng(path, db, error));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}

// ALL typed at a selection prompt, then Enter.
void BM_SelectAllAtPrompt(benchmark::State& state)
{
    // The returned pointer is not needed: MakeDrawing has made this the working drawing, which the
    // prompt selects from.
    MakeDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Queued anew in each pass, because the prompt uses the lines up; the empty one is the
        // Enter that ends the selection.
        cadhost::PushInputLines({L"ALL", L""});
        ads_name ss = {0, 0};
        benchmark::DoNotOptimize(acedSSGet(L"_:$", nullptr, nullptr, nullptr, ss));
        // The set is released and the transcript cleared within the pass, so that neither
        // accumulates over the iterations; both are timed along with the selection.
        acedSSFree(ss);
        cadhost::ClearTranscript();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_WriteDxf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDxf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPng)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllAtPrompt)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
