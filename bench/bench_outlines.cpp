// The boundary command as a user runs it, side by side with GEOS on the same
// linework. Per generated drawing: the host program opens it, runs the
// command on every entity and saves the outlines (timed from its start to
// its exit, with its peak resident memory), and once more only opens and
// saves it, which leaves the command's own time (cmd_s); then GEOS nodes,
// polygonizes and unites the linework, arcs and splines as chords, in this
// process. The counters give the entities, both outline counts and total
// areas, the times and their ratios, the host's seconds per thousand
// entities and its peak memory.
//
// The host is stopped past VLMR_BENCH_SECONDS (default 300) or when it holds
// more than VLMR_BENCH_MAX_MB resident (default 3000); the row then says so
// with host_stopped=1 instead of the figures of a finished run. With
// VLMR_BENCH_KEEP naming a folder, the drawings are kept there as
// <drawing>_<entities>_in.dxf and, when the host finished, saved as
// <drawing>_<entities>.dxf, for profiling and for comparing the outputs of
// two builds.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BoundaryInputs.h"
#include "GeosOutlines.h"
#include "db/acdb.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"

namespace {

using bench::DrawingKind;
namespace fs = std::filesystem;

double EnvNumber(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atof(text) : fallback;
}

std::string HostProgram()
{
    const char* bin = std::getenv("VLMR_BIN_DIR");
    return std::string(bin ? bin : VLMR_BIN_DIR_DEFAULT) + "/cadhost";
}

struct HostResult {
    bool finished = false;
    double seconds = 0.0;
    double peakBytes = 0.0;
};

long ResidentPages(pid_t pid)
{
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

// Runs the host on the drawing in `folder`, with the command or without it,
// saving the result beside it.
// This process must be small: a child's peak memory counts what it held
// before it became the host.
HostResult RunHostWatched(const fs::path& folder, bool command)
{
    const std::string program = HostProgram(), drawing = (folder / "in.dxf").string(),
                      saved = (folder / "saved.dxf").string(), log = (folder / "host.log").string(),
                      appData = "APPDATA=" + (folder / "appdata").string();
    std::vector<std::string> args{program, drawing, "--run", "VLMR", "--run", "ALL", "--run", "", "--save", saved};
    if (!command)
        args = {program, drawing, "--save", saved};
    const double limitSeconds = EnvNumber("VLMR_BENCH_SECONDS", 300.0);
    const long limitPages = static_cast<long>(EnvNumber("VLMR_BENCH_MAX_MB", 3000.0) * 1e6 / sysconf(_SC_PAGESIZE));
    HostResult result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen("/dev/null", "r", stdin))
            _exit(126);
        dup2(fileno(stdout), fileno(stderr));
        putenv(const_cast<char*>(appData.c_str()));
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    bool stopped = false;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!stopped && (elapsed > limitSeconds || ResidentPages(pid) > limitPages)) {
            kill(pid, SIGKILL);
            stopped = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    result.finished = !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(saved);
    return result;
}

const char* const kHostRunOption = "--host-run";

// The host is started by a fresh copy of this program, which writes what it
// measured into the folder.
HostResult RunHostCommand(const fs::path& folder, bool command)
{
    HostResult result;
    const fs::path report = folder / "host_run.txt";
    fs::remove(report);
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        std::string self = "/proc/self/exe", option = kHostRunOption, where = folder.string(),
                    what = command ? "command" : "open-save";
        char* argv[] = {self.data(), option.data(), where.data(), what.data(), nullptr};
        execv(self.c_str(), argv);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(report);
    int finished = 0;
    if (in >> result.seconds >> result.peakBytes >> finished)
        result.finished = finished != 0;
    return result;
}

int HostRunMain(const fs::path& folder, const std::string& what)
{
    const HostResult result = RunHostWatched(folder, what == "command");
    std::ofstream out(folder / "host_run.txt");
    out.precision(17);
    out << result.seconds << ' ' << result.peakBytes << ' ' << (result.finished ? 1 : 0) << '\n';
    return out ? 0 : 1;
}

void WriteDrawing(const std::vector<bench::Shape>& shapes, const fs::path& path)
{
    AcDbDatabase* db = cadhost::db::NewWorkingDrawing();
    for (const bench::Shape& shape : shapes)
        cadhost::db::AddEntity(bench::ToEntity(shape));
    std::wstring error;
    cadhost::WriteDxf(path.string(), db, error);
}

// The outlines the command wrote: the polylines of the saved drawing (the
// generated drawings hold none of their own).
bench::Outlines SavedOutlines(const fs::path& path)
{
    bench::Outlines result;
    std::wstring error;
    cadhost::ReadReport report;
    if (!cadhost::ReadDxf(path.string(), cadhost::db::NewWorkingDrawing(), error, report))
        return result;
    AcDbObjectPointer<AcDbBlockTableRecord> space(cadhost::db::ModelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    if (space.openStatus() != Acad::eOk || space->newIterator(it) != Acad::eOk)
        return result;
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        double area = 0.0;
        if (AcDbPolyline* outline = AcDbPolyline::cast(entity); outline && outline->getArea(area) == Acad::eOk) {
            ++result.count;
            result.area += area;
        }
        entity->close();
    }
    delete it;
    return result;
}

void BM_CommandVsGeos(benchmark::State& state, DrawingKind kind, const char* name)
{
    const int requested = static_cast<int>(state.range(0));
    const std::vector<bench::Shape> shapes = bench::MakeDrawing(kind, requested);
    const fs::path folder = fs::temp_directory_path() / ("vlmr_bench_" + std::to_string(getpid()) + "_" + name + "_" +
                                                         std::to_string(requested));
    fs::remove_all(folder);
    fs::create_directories(folder / "appdata");
    WriteDrawing(shapes, folder / "in.dxf");
    HostResult host;
    for (auto _ : state) {
        host = RunHostCommand(folder, true);
        state.SetIterationTime(host.seconds);
    }
    const bench::Outlines ours = host.finished ? SavedOutlines(folder / "saved.dxf") : bench::Outlines();
    if (const char* keep = std::getenv("VLMR_BENCH_KEEP"); keep && *keep) {
        std::error_code error;
        fs::create_directories(keep, error);
        const std::string stem = std::string(name) + "_" + std::to_string(requested);
        fs::copy_file(folder / "in.dxf", fs::path(keep) / (stem + "_in.dxf"), fs::copy_options::overwrite_existing, error);
        if (host.finished)
            fs::copy_file(folder / "saved.dxf", fs::path(keep) / (stem + ".dxf"), fs::copy_options::overwrite_existing,
                          error);
    }
    // The host opening and saving the drawing without the command: what the
    // command itself takes is the difference.
    const HostResult openSave = RunHostCommand(folder, false);
    fs::remove_all(folder);

    bench::CGeos h;
    GEOSGeometry* linework = bench::Linework(h, shapes);
    const auto start = std::chrono::steady_clock::now();
    const bench::Outlines geos = bench::OuterOutlines(h, linework);
    const double geosSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    GEOSGeom_destroy_r(h, linework);

    const double entities = static_cast<double>(shapes.size());
    state.counters["entities"] = entities;
    state.counters["outlines"] = ours.count;
    state.counters["area"] = ours.area;
    state.counters["geos_outlines"] = geos.count;
    state.counters["geos_area"] = geos.area;
    state.counters["host_s"] = host.seconds;
    state.counters["geos_s"] = geosSeconds;
    state.counters["host/geos"] = geosSeconds > 0.0 ? host.seconds / geosSeconds : 0.0;
    const double commandSeconds = host.seconds - openSave.seconds;
    state.counters["cmd_s"] = commandSeconds;
    state.counters["cmd/geos"] = geosSeconds > 0.0 ? commandSeconds / geosSeconds : 0.0;
    state.counters["s/1k_ent"] = host.seconds / (entities / 1000.0);
    state.counters["peak_MB"] = host.peakBytes / 1e6;
    state.counters["KB/ent"] = host.peakBytes / 1e3 / entities;
    if (!host.finished)
        state.counters["host_stopped"] = 1;
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int entities : {1000, 10000, 60000})
        b->Arg(entities);
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_CommandVsGeos, building, DrawingKind::Building, "building")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CommandVsGeos, circles, DrawingKind::Circles, "circles")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CommandVsGeos, splines, DrawingKind::SplineLoops, "splines")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CommandVsGeos, large_circle, DrawingKind::LargeCircle, "large_circle")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CommandVsGeos, long_spline, DrawingKind::LongSpline, "long_spline")->Apply(Sizes);

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == kHostRunOption)
        return HostRunMain(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
