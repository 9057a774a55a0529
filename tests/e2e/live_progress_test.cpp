// On a terminal the host shows the status box's changing lines on one line
// of standard error, rewritten in place; the transcript stays as it is.
#include "host_runner.h"
#include "../dxf/dxf_test_util.h"

#include <gtest/gtest.h>

namespace {

TEST(LiveProgress, ATerminalSeesTheStatusAndClockOnOneLineAndTheTranscriptDoesNot)
{
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no script(1) to give the host a terminal";
    auto dir = FreshFolder("live_progress");
    const auto transcript = dir / "transcript.txt", terminal = dir / "terminal.txt";
    const char* s = std::getenv("VLMR_SOURCE_DIR");
    const std::string drawing = std::string(s ? s : VLMR_SOURCE_DIR_DEFAULT) + "/samples/floor_plan.dxf";
    const std::string host = "APPDATA=" + Quote(dir.string()) + " " + Quote(BinDir() + "/cadhost") + " " +
                             Quote(drawing) + " --run VLMR --run ALL --run '' >" + Quote(transcript.string());
    const std::string command =
        "script -qec " + Quote(host) + " " + Quote(terminal.string()) + " >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string seen = ReadAll(terminal), said = ReadAll(transcript);
    EXPECT_NE(seen.find("\r\x1b[KVELMORA | "), std::string::npos) << seen;
    EXPECT_NE(seen.find("Elapsed time"), std::string::npos) << seen;
    EXPECT_NE(said.find("[Dialog] VELMORA: #206"), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_EQ(said.find("Elapsed time"), std::string::npos) << said;
}

}  // namespace
