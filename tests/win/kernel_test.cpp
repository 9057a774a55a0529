// Kernel calls: module file names, environment expansion, the debug log,
// the thread's last error, system information.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../fixtures/host_state.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/wformat.h"

namespace {

// Checks the Win32 kernel calls that the host provides on a POSIX system, taking its expected
// values from that system: /proc/self/exe, the environment and sysconf. Most failure checks set
// the last error to a known value, make the call and then read the error back, so the error can
// only come from that call. State that outlives a test is put back: the environment fixture
// restores variables, the log fixture detaches the echo, and the module test forgets the module it
// registered.
std::wstring Executable() { return std::filesystem::read_symlink("/proc/self/exe").wstring(); }

TEST(GetModuleFileNameW, CutsToTheBufferAsWindowsDoes)
{
    const std::wstring path = Executable();
    const DWORD n = static_cast<DWORD>(path.size());
    ASSERT_GT(n, 2u);
    struct Case {
        DWORD size;
        DWORD returned;
        DWORD lastError;
        std::wstring text;
    };
    // With a path of n characters, n + 1 is the smallest size that holds it with its zero. At size
    // n the call returns n, the buffer size, and keeps n - 1 characters. A return value equal to
    // the size therefore means the path was cut, while a full copy returns n for a larger size.
    const Case cases[] = {
        {n + 10, n, ERROR_SUCCESS, path},
        {n + 1, n, ERROR_SUCCESS, path},
        {n, n, ERROR_INSUFFICIENT_BUFFER, path.substr(0, n - 1)},
        {n - 1, n - 1, ERROR_INSUFFICIENT_BUFFER, path.substr(0, n - 2)},
        {1, 1, ERROR_INSUFFICIENT_BUFFER, L""},
    };
    for (const Case& c : cases) {
        // The largest case passes n + 10, so n + 12 elements leave room to read buffer[c.size],
        // the first element the call must not touch.
        std::vector<wchar_t> buffer(n + 12, L'#');
        // An arbitrary starting error proves that a successful call resets it to ERROR_SUCCESS and
        // doesn't merely leave it alone.
        SetLastError(12345);
        EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), c.size), c.returned) << c.size;
        EXPECT_EQ(GetLastError(), c.lastError) << c.size;
        EXPECT_EQ(std::wstring(buffer.data()), c.text) << c.size;
        EXPECT_EQ(buffer[c.size], L'#') << "written past the buffer of " << c.size;
    }
    wchar_t none[4] = {L'#'};
    // Size zero has no room even for the terminator, so nothing is written and the result is 0.
    EXPECT_EQ(GetModuleFileNameW(nullptr, none, 0), 0u);
    EXPECT_EQ(none[0], L'#');
}

TEST(GetModuleHandleW, KnowsTheExecutableAndLoadedFiles)
{
    HMODULE exe = GetModuleHandleW(nullptr);
    ASSERT_NE(exe, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), exe);
    wchar_t buffer[4096];
    ASSERT_GT(GetModuleFileNameW(exe, buffer, 4096), 0u);
    EXPECT_EQ(buffer, Executable());

    // A file the host knows, by its name in any case or by its path.
    HMODULE module = cadhost::ModuleForPath(L"/opt/vlmr/Kernel_Test.ARX");
    EXPECT_EQ(GetModuleHandleW(L"kernel_test.arx"), module);
    EXPECT_EQ(GetModuleHandleW(L"/opt/vlmr/Kernel_Test.ARX"), module);
    // 25 is the length of the path without its zero. The spelling comes back as registered, though
    // the lookup by name ignored case.
    ASSERT_EQ(GetModuleFileNameW(module, buffer, 4096), 25u);
    EXPECT_STREQ(buffer, L"/opt/vlmr/Kernel_Test.ARX");
    // From here the handle is only a stale value: neither the name nor the handle finds the module
    // again, and both calls report the same error.
    cadhost::ForgetModule(module);
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleW(L"kernel_test.arx"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleFileNameW(module, buffer, 4096), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(GetProcAddress, FindsTheMonitorFunctionsOfUser32Only)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    ASSERT_NE(user32, nullptr);
    using MonitorFromWindowFn = HMONITOR (*)(HWND, DWORD);
    using GetMonitorInfoFn = BOOL (*)(HMONITOR, LPMONITORINFO);
    // The step through void (*)() avoids the compiler's warning about casting between unlike
    // function types. The alias must match the real signature, as nothing checks it at the call.
    auto monitorFromWindow = reinterpret_cast<MonitorFromWindowFn>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "MonitorFromWindow")));
    auto getMonitorInfo = reinterpret_cast<GetMonitorInfoFn>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetMonitorInfoA")));
    ASSERT_NE(monitorFromWindow, nullptr);
    ASSERT_NE(getMonitorInfo, nullptr);
    MONITORINFO info{};
    // The size has to be filled in before the call, because GetMonitorInfo uses it to tell which
    // structure it was given.
    info.cbSize = sizeof info;
    ASSERT_TRUE(getMonitorInfo(monitorFromWindow(nullptr, MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_EQ(info.rcWork.right - info.rcWork.left, GetSystemMetrics(SM_CXSCREEN));
    // Export names are matched by exact case, so the lowercase spelling fails. MessageBoxW shows
    // that user32 here answers for chosen names only.
    for (const char* name : {"monitorfromwindow", "MessageBoxW", ""}) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(user32, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    EXPECT_EQ(GetProcAddress(GetModuleHandleW(nullptr), "MonitorFromWindow"), nullptr);
}

// Sets or unsets environment variables for one test and restores them after.
class EnvironmentTest : public ::testing::Test {
protected:
    // Passing null for the value unsets the variable. The old value is saved only on the first
    // change of a name, so a test may set the same variable several times and still get back what
    // was there before it.
    void Set(const char* name, const char* value)
    {
        if (!saved.count(name)) {
            const char* old = std::getenv(name);
            // An empty optional means the variable didn't exist, which differs from one that was
            // set to an empty string. TearDown needs the difference to choose between unsetenv and
            // setenv.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    void TearDown() override
    {
        for (auto& [name, value] : saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }
    // Meant for results that fit 1024 characters with the zero. The returned count includes that
    // zero, so an empty text gives 1 and a return of 0 is always a failure here.
    static std::wstring Expand(const wchar_t* text)
    {
        wchar_t buffer[1024];
        DWORD n = ExpandEnvironmentStringsW(text, buffer, 1024);
        EXPECT_GT(n, 0u);
        EXPECT_EQ(n, std::wcslen(buffer) + 1);
        return buffer;
    }
    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(EnvironmentTest, ExpandsKnownAndKeepsUnknownVariables)
{
    Set("VLMR_TEST_A", "alpha");
    Set("VLMR_TEST_CYR", "Слой");
    Set("VLMR_TEST_NONE", nullptr);
    struct Case {
        const wchar_t* source;
        const wchar_t* expected;
    };
    // An unknown name keeps both of its percent signs, and its closing one must not open another
    // name. In "%VLMR_TEST_NONE% %VLMR_TEST_A%" such a mistake would pair up the signs around the
    // space and leave the second variable unexpanded. A lone sign and an empty pair also stay as
    // they are.
    const Case cases[] = {
        {L"%VLMR_TEST_A%\\x", L"alpha\\x"},
        {L"<%VLMR_TEST_A%%VLMR_TEST_A%>", L"<alphaalpha>"},
        {L"%VLMR_TEST_CYR%", L"Слой"},
        {L"%VLMR_TEST_NONE%\\x", L"%VLMR_TEST_NONE%\\x"},
        {L"%VLMR_TEST_NONE% %VLMR_TEST_A%", L"%VLMR_TEST_NONE% alpha"},
        {L"100%", L"100%"},
        {L"%%", L"%%"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.source), c.expected) << cadhost::ToUtf8(c.source);
}

TEST_F(EnvironmentTest, ReturnsTheSizeAndWritesOnlyWhenItFits)
{
    Set("VLMR_TEST_A", "alpha");
    const wchar_t* source = L"[%VLMR_TEST_A%]";  // "[alpha]": 7 characters and the zero
    wchar_t buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // A null buffer of size 0 asks for the needed size. The answer is 8 in all three calls,
    // whether or not the text fits.
    EXPECT_EQ(ExpandEnvironmentStringsW(source, nullptr, 0), 8u);
    // One element short: the result alone doesn't signal failure, so a caller has to compare it
    // with the size it passed.
    EXPECT_EQ(ExpandEnvironmentStringsW(source, buffer, 7), 8u);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(ExpandEnvironmentStringsW(source, buffer, 8), 8u);
    EXPECT_STREQ(buffer, L"[alpha]");
    EXPECT_EQ(buffer[8], L'#');
    SetLastError(0);
    EXPECT_EQ(ExpandEnvironmentStringsW(nullptr, buffer, 16), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The steps depend on each other, as each removes the source that won the step before: APPDATA
// itself, then XDG_CONFIG_HOME, then HOME with /.config added. An empty XDG_CONFIG_HOME counts as
// unset. With no source left, the name stays unexpanded like any unknown variable.
TEST_F(EnvironmentTest, AppDataFallsBackToTheConfigurationFolder)
{
    Set("APPDATA", "/roaming/user");
    Set("XDG_CONFIG_HOME", "/xdg/config");
    Set("HOME", "/home/user");
    EXPECT_EQ(Expand(L"%APPDATA%\\Velmora"), L"/roaming/user\\Velmora");
    Set("APPDATA", nullptr);
    EXPECT_EQ(Expand(L"%APPDATA%\\Velmora"), L"/xdg/config\\Velmora");
    EXPECT_EQ(Expand(L"%AppData%"), L"/xdg/config");
    Set("XDG_CONFIG_HOME", "");
    EXPECT_EQ(Expand(L"%APPDATA%"), L"/home/user/.config");
    Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(Expand(L"%APPDATA%"), L"/home/user/.config");
    Set("HOME", nullptr);
    EXPECT_EQ(Expand(L"%APPDATA%"), L"%APPDATA%");
}

class DebugLogTest : public HostStateTest {
protected:
    // The echo set by a test may capture that test's local variables by reference. They are gone
    // by now, so the echo must be detached before anything else can write to the log.
    void TearDown() override
    {
        cadhost::SetDebugEcho(nullptr);
        HostStateTest::TearDown();
    }
};

TEST_F(DebugLogTest, KeepsEveryLineFromSeveralThreadsInThreadOrder)
{
    const int kThreads = 8, kLines = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // Alternating the wide and narrow calls shows that both feed one log and keep
                // their order relative to each other.
                if (i % 2)
                    OutputDebugStringW(cadhost::FormatWide(L"T%d:%03d;", t, i).c_str());
                else
                    OutputDebugStringA(cadhost::ToUtf8(cadhost::FormatWide(L"T%d:%03d;", t, i)).c_str());
            }
        });
    for (auto& th : threads)
        th.join();
    const std::wstring log = cadhost::DebugLogText();
    // Each piece is 7 characters: T, one digit, a colon, three digits and a semicolon. 8 threads
    // by 250 lines by 7 gives 14000, so a lost or torn piece changes the total. The width holds
    // only for thread numbers below 10 and lines below 1000.
    ASSERT_EQ(log.size(), static_cast<size_t>(kThreads * kLines) * 7);
    for (int t = 0; t < kThreads; ++t) {
        size_t last = 0;
        for (int i = 0; i < kLines; ++i) {
            size_t at = log.find(cadhost::FormatWide(L"T%d:%03d;", t, i));
            ASSERT_NE(at, std::wstring::npos) << t << ":" << i;
            EXPECT_TRUE(i == 0 || at > last) << t << ":" << i;
            last = at;
        }
    }
}

TEST_F(DebugLogTest, NarrowTextIsUtf8AndTheEchoSeesEachPiece)
{
    std::vector<std::wstring> echoed;
    cadhost::SetDebugEcho([&](const std::wstring& text) { echoed.push_back(text); });
    OutputDebugStringA("Путь: <a>\n");
    OutputDebugStringW(L"second");
    // A null text adds nothing to the log and doesn't reach the echo, as the two expected pieces
    // below show.
    OutputDebugStringA(nullptr);
    OutputDebugStringW(nullptr);
    EXPECT_EQ(cadhost::DebugLogText(), L"Путь: <a>\nsecond");
    EXPECT_EQ(echoed, (std::vector<std::wstring>{L"Путь: <a>\n", L"second"}));
    cadhost::ClearDebugLog();
    EXPECT_EQ(cadhost::DebugLogText(), L"");
}

TEST(LastError, BelongsToEachThread)
{
    SetLastError(5);
    // Starting from 99 proves that the 0 was read in the new thread, which begins with no error
    // although this thread has already set 5.
    DWORD seen = 99, afterSet = 0;
    std::thread other([&] {
        seen = GetLastError();
        SetLastError(7);
        afterSet = GetLastError();
    });
    other.join();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(afterSet, 7u);
    EXPECT_EQ(GetLastError(), 5u);
}

TEST(SystemInfo, DescribesThisMachine)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    // The mask has one low bit per processor: 4 processors give (1 << 4) - 1 = 15. From 64 on, the
    // shift would be undefined for a 64-bit value.
    if (info.dwNumberOfProcessors < 64) {
        EXPECT_EQ(info.dwActiveProcessorMask, (DWORD_PTR(1) << info.dwNumberOfProcessors) - 1);
    }
    GetSystemInfo(nullptr);  // no crash
}

TEST(FileAttributes, TellFoldersFilesAndNothing)
{
    EXPECT_EQ(GetFileAttributesW(VLMR_FIXTURES_DIR_W), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(VLMR_FIXTURES_DIR_W L"/test_data.bin"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(VLMR_FIXTURES_DIR_W L"/missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
