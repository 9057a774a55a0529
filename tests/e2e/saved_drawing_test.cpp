// The boundary command's saved drawings do not drift: generated drawings of
// every benchmark kind, at a size that runs in a moment, and the sample floor
// plan, run through the host and saved, byte for byte as recorded. A change
// that means to alter the outlines records the new checksums with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "../dxf/dxf_test_util.h"
#include "BoundaryInputs.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"
#include "host_runner.h"

namespace {

using bench::DrawingKind;

struct SavedCase {
    const char* name;
    DrawingKind kind;
    int entities;  // 0: the sample floor plan
    uint64_t checksum;
};

void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.name; }

// FNV-1a: any changed byte changes it.
uint64_t Checksum(const std::string& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(value));
    return text;
}

class SavedDrawing : public ::testing::TestWithParam<SavedCase> {};

TEST_P(SavedDrawing, IsSavedAsRecorded)
{
    const SavedCase& c = GetParam();
    const std::filesystem::path folder = FreshFolder(std::string("saved_") + c.name);
    std::string drawing = SourceDir() + "/samples/floor_plan.dxf";
    if (c.entities > 0) {
        drawing = (folder / "in.dxf").string();
        AcDbDatabase* db = cadhost::db::NewWorkingDrawing();
        for (const bench::Shape& shape : bench::MakeDrawing(c.kind, c.entities))
            cadhost::db::AddEntity(bench::ToEntity(shape));
        std::wstring error;
        ASSERT_TRUE(cadhost::WriteDxf(drawing, db, error));
    }
    const std::string saved = (folder / "saved.dxf").string();
    const HostRun run = RunHost({drawing, "--run", "VLMR", "--run", "ALL", "--run", "", "--save", saved}, folder, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Hex(Checksum(ReadAll(saved))), Hex(c.checksum)) << run.output;
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SavedDrawing,
    ::testing::Values(SavedCase{"FloorPlanSample", DrawingKind::FloorPlan, 0, 0x98e9fab4083a0946ull},
                      SavedCase{"Building", DrawingKind::Building, 1500, 0xcf357e9db3331a28ull},
                      SavedCase{"Circles", DrawingKind::Circles, 400, 0x581e9f0d8c2fef2full},
                      SavedCase{"SplineLoops", DrawingKind::SplineLoops, 60, 0xb116f7fd6145bdb5ull},
                      SavedCase{"SplinesEllipses", DrawingKind::SplinesEllipses, 30, 0xa5579c4c2e95403cull},
                      SavedCase{"Grid", DrawingKind::Grid, 60, 0x55b97581d8692950ull},
                      SavedCase{"FloorPlan", DrawingKind::FloorPlan, 400, 0xf9ea9fcfa4c14af8ull}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
