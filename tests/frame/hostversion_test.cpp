/*
 * Runs tables of version texts through the host-version code and compares the numbers and the
 * error boxes that come out. A HostVersion starts from the build record or from given numbers,
 * ReadHostVersion overwrites it from a system variable chosen by its kind, and IsAtLeast compares
 * two such records. The fixture guards the shared host state: boxes are cleared before a test and
 * system variables reset after it. The loops that expect boxes clear them again between cases, so
 * that one case's error cannot pass for the next one's.
 */
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ed/hostcmd.h"
#include "frame/HostVersion.h"
#include "win/hostwin.h"

namespace {

class HostVersionTest : public ::testing::Test {
protected:
    void SetUp() override { cadhost::ClearShownBoxes(); }
    void TearDown() override { cadhost::ResetSysVars(); }

    static std::vector<std::wstring> Boxes()
    {
        std::vector<std::wstring> texts;
        for (const cadhost::ShownBox& box : cadhost::ShownBoxes())
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(HostVersionTest, BuildRecordIsAutoCAD18)
{
    const HostVersion build = GetBuildHostVersion();
    EXPECT_EQ(build.m_Kind, 0u);
    EXPECT_EQ(build.m_Major, 18u);
    EXPECT_EQ(build.m_Minor, 0u);
    EXPECT_TRUE(build.IsAutoCAD());
    EXPECT_TRUE(Boxes().empty());
}

// An unknown name such as XRX raises a box but its numbers still come through, so two parts come
// back instead of three; a bad number empties the list without a box.
TEST_F(HostVersionTest, SplitTexts)
{
    const struct {
        const wchar_t* text;
        std::deque<unsigned> parts;
        const wchar_t* box;
    } cases[] = {
        {L"ARX-18-0", {0, 18, 0}, nullptr},
        {L"brx-13-0", {1, 13, 0}, nullptr},
        {L"ARX-+24-1", {0, 24, 1}, nullptr},
        {L"ARX-18-0-7", {0, 18, 0}, nullptr},
        {L"ARX-18", {}, nullptr},
        {L"", {}, L"Error 510-01"},
        {L"XRX-18-0", {18, 0}, L"Error 510-02"},
        {L"ARX-eighteen-0", {}, nullptr},
        {L"ARX-18-", {}, nullptr},
        {L"ARX--1-0", {}, nullptr},
        {L"ARX-99999999999-0", {}, nullptr},
    };
    for (const auto& c : cases) {
        cadhost::ClearShownBoxes();
        // The stale 42 shows that the old content is dropped even when the text yields nothing, as
        // with "ARX-18".
        std::deque<unsigned> parts{42};
        SplitHostVersionText(c.text, parts);
        EXPECT_EQ(parts, c.parts) << c.text;
        EXPECT_EQ(Boxes(), c.box ? std::vector<std::wstring>{c.box} : std::vector<std::wstring>{}) << c.text;
    }
}

TEST_F(HostVersionTest, ReadsTheRunningReleaseFromACADVER)
{
    const struct {
        const wchar_t* acadver;
        unsigned major, minor;
        bool errorBox;
    } cases[] = {
        {L"24.2s (LMS Tech)", 24, 2, false},
        {L"20.0s (LMS Tech)", 20, 0, false},
        {L"19.1s", 19, 1, false},
        {L"24.12", 24, 1, false},       // only the first character of the second piece
        {L"24", 18, 0, false},          // no "." keeps the build record
        {L"", 18, 0, false},
        {L"abc.1", 18, 0, true},        // no number: the error path, nothing escapes
        {L"24.s", 18, 0, true},
        {L"24.", 18, 0, true},
        {L"99999999999.1", 18, 0, true},
        {L"-3.1", 18, 0, true},
    };
    for (const auto& c : cases) {
        cadhost::ClearShownBoxes();
        cadhost::SetSysVar(L"ACADVER", c.acadver);
        // A fresh record for each case, because a failed read must leave it whole: "24.s" has a
        // good major but still gives 18.0, not 24.0.
        HostVersion version = GetBuildHostVersion();
        EXPECT_NO_THROW(ReadHostVersion(version)) << c.acadver;
        EXPECT_EQ(version.m_Kind, 0u);
        EXPECT_EQ(version.GetMajor(), c.major) << c.acadver;
        EXPECT_EQ(version.m_Minor, c.minor) << c.acadver;
        EXPECT_EQ(Boxes(), c.errorBox ? std::vector<std::wstring>{L"Error 510-03"} : std::vector<std::wstring>{})
            << c.acadver;
    }
}

TEST_F(HostVersionTest, BricsCADReadsVERNUM)
{
    cadhost::SetSysVar(L"_VERNUM", L"21.2.03 (UNICODE)");
    // This number would show up as major 30 if the wrong variable were read.
    cadhost::SetSysVar(L"ACADVER", L"30.0s");
    HostVersion version(1, 13, 0);
    ReadHostVersion(version);
    EXPECT_EQ(version.m_Kind, 1u);
    EXPECT_EQ(version.m_Major, 21u);
    EXPECT_EQ(version.m_Minor, 2u);
}

TEST_F(HostVersionTest, IsAtLeast)
{
    const struct {
        HostVersion a, b;
        bool atLeast;
    } cases[] = {
        {{0, 24, 1}, {0, 24, 0}, true},
        {{0, 24, 0}, {0, 24, 0}, true},
        {{0, 23, 9}, {0, 24, 0}, false},
        {{0, 25, 0}, {0, 24, 3}, true},
        {{1, 21, 0}, {0, 18, 0}, false},
        {{0, 24, 0}, {1, 13, 0}, false},
        {{1, 13, 0}, {1, 13, 5}, true},  // BricsCAD by major alone
        {{1, 12, 9}, {1, 13, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.IsAtLeast(c.b), c.atLeast)
            << c.a.m_Kind << "/" << c.a.m_Major << "." << c.a.m_Minor << " vs " << c.b.m_Kind << "/"
            << c.b.m_Major << "." << c.b.m_Minor;
}

TEST_F(HostVersionTest, HostNames)
{
    EXPECT_EQ(GetHostName(HostVersion(0, 0, 0)), L"AutoCAD");
    EXPECT_EQ(GetHostName(HostVersion(1, 0, 0)), L"BricsCAD");
    EXPECT_EQ(GetHostName(HostVersion(2, 0, 0)), L"");
}

}  // namespace
