// What other readers accept is read; what is wrong is named as it is.
#include "db/acdb.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"
#include "dxf_test_util.h"
#include "base/hostio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Circles() { return ReadAll(SourceDir() + "/samples/circles.dxf"); }

// The first circle's radius replaced by the value.
std::string WithRadius(const std::string& value)
{
    // The search for the code starts at the first CIRCLE, so an earlier 40, in the header for
    // instance, is not touched. This relies on the sample having bare line feeds and the code
    // written with one leading space. The pattern is five characters long, so at + 5 is where the
    // value begins, and the newline at end is kept.
    std::string s = Circles();
    size_t at = s.find("\n 40\n", s.find("\nCIRCLE\n"));
    size_t end = s.find('\n', at + 5);
    return s.substr(0, at + 5) + value + s.substr(end);
}

// The name serves as both scratch folder and test name, so it must be unique and hold only
// letters, digits and underscores.
struct Variant {
    const char* name;
    std::string content;
    const char* refusal;  // part of the error line, or null when the file reads as the sample does
};

class TolerantInput : public ::testing::TestWithParam<Variant> {};

// Each call reads into a database of its own, so one file's entities cannot add to another's
// count.
int ReadCount(const std::string& path, std::wstring& error, bool& read)
{
    AcDbDatabase db(true, true);
    cadhost::ReadReport report;
    read = cadhost::ReadDxf(path, &db, error, report);
    return report.entitiesRead;
}

TEST_P(TolerantInput, IsReadOrNamedForWhatIsWrong)
{
    auto dir = ScratchDir(std::string("tolerant_") + GetParam().name);
    auto path = (dir / "in.dxf").string();
    WriteAll(path, GetParam().content);
    std::wstring error;
    bool read = false;
    const int count = ReadCount(path, error, read);
    // A refused file has no count worth comparing, so the case ends once the error text has been
    // matched.
    if (GetParam().refusal) {
        EXPECT_FALSE(read);
        EXPECT_NE(cadhost::ToUtf8(error).find(GetParam().refusal), std::string::npos) << cadhost::ToUtf8(error);
        return;
    }
    ASSERT_TRUE(read) << cadhost::ToUtf8(error);
    bool sampleRead = false;
    EXPECT_EQ(count, ReadCount(SourceDir() + "/samples/circles.dxf", error, sampleRead));
}

// The literal "1\0" "2" is split because "\02" would be a single octal escape, and the length 3
// keeps what follows the NUL. 1e-308 lies below the smallest normal double, about 2.2e-308.
INSTANTIATE_TEST_SUITE_P(
    Dxf, TolerantInput,
    ::testing::Values(Variant{"byte_order_mark", "\xEF\xBB\xBF" + Circles(), nullptr},
                      Variant{"blank_line_after_eof", Circles() + "\n", nullptr},
                      Variant{"ctrl_z_after_eof", Circles() + "\x1A", nullptr},
                      Variant{"subnormal_number", WithRadius("1e-308"), nullptr},
                      Variant{"nul_in_a_value", WithRadius(std::string("1\0" "2", 3)), "NUL byte"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TolerantInput, FolderIsNamedAsOne)
{
    auto dir = ScratchDir("tolerant_dir");
    // The folder bears a drawing's extension, so its name alone does not give it away.
    std::filesystem::create_directories(dir / "drawing.dxf");
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    EXPECT_FALSE(cadhost::ReadDxf((dir / "drawing.dxf").string(), &db, error, report));
    EXPECT_NE(cadhost::ToUtf8(error).find("it is a folder"), std::string::npos) << cadhost::ToUtf8(error);
}

}  // namespace
