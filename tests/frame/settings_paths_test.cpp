// Where settings files go: through a symbolic link into its target, the link
// staying a link; an empty profile variable counts as none.
#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "frame/AtomicFile.h"
#include "win/win32.h"

namespace {

namespace fs = boost::filesystem;

std::string Read(const fs::path& p)
{
    std::ifstream in(p.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SettingsPaths, WritesTheTargetOfALink)
{
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("vlmr-link-%%%%%%%%");
    fs::create_directories(folder / "real");
    const fs::path target = folder / "real" / "settings.bin";
    { std::ofstream(target.string()) << "old"; }
    const fs::path link = folder / "settings.bin";
    // The link text is relative and counts from the link's own folder, not from the working
    // directory, so the writer has to resolve it that way.
    fs::create_symlink(fs::path("real") / "settings.bin", link);
    ASSERT_TRUE(ReplaceFileAtomically(link, [](std::ostream& out) { out << "new"; }));
    // Renaming a new file over the link itself would have turned it into a regular file and left
    // the target old.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
    fs::remove_all(folder);
}

TEST(SettingsPaths, EmptyProfileVariableIsTakenAsUnset)
{
    const char* saved = std::getenv("APPDATA");
    // A copy, because changing the variable may invalidate the pointer from getenv.
    const std::string keep = saved ? saved : "";
    ::setenv("APPDATA", "", 1);
    ::setenv("XDG_CONFIG_HOME", "/tmp/vlmr-xdg", 1);
    wchar_t buffer[260] = {};
    ASSERT_GT(ExpandEnvironmentStringsW(L"%APPDATA%", buffer, 260), 0u);
    // The empty APPDATA must not expand to nothing; XDG_CONFIG_HOME steps in.
    EXPECT_EQ(std::wstring(buffer), L"/tmp/vlmr-xdg");
    ::unsetenv("XDG_CONFIG_HOME");
    if (saved)
        ::setenv("APPDATA", keep.c_str(), 1);
    else
        ::unsetenv("APPDATA");
}

}  // namespace
