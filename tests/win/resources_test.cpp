// Resources compiled into the test module (tests/fixtures/test_module.rcl) and
// found through the module's handle; its version information; the resource compiler.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../fixtures/host_state.h"
#include "win/win32.h"

namespace {

namespace fs = std::filesystem;

// Checks resource lookup and version queries on a prebuilt test module, then runs the resource
// compiler as a separate process and inspects the image it writes. The lookup tests go from a file
// path to a module handle and from there to the resource bytes, which are compared with the source
// file or text. The version tests load one block in their fixture and query it by key. The
// compiler tests write a list and its inputs to a scratch folder, compile them, and check the exit
// status or the bytes of out.res.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

// The path is made canonical before it becomes a handle, so links and relative parts don't matter.
// The file must exist, as fs::canonical throws otherwise.
HMODULE TestModule() { return cadhost::ModuleForPath(fs::canonical(VLMR_TEST_MODULE).wstring()); }

std::string ResourceData(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return "<none>";
    HGLOBAL loaded = LoadResource(module, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    EXPECT_NE(data, nullptr);
    return std::string(data, SizeofResource(module, found));
}

TEST(Resources, FoundByIdAndTypeWithTheirBytes)
{
    const HMODULE module = TestModule();
    EXPECT_EQ(ResourceData(module, MAKEINTRESOURCEW(101), RT_RCDATA),
              ReadFile(fs::path(VLMR_FIXTURES_DIR) / "test_data.bin"));
    EXPECT_EQ(ResourceData(module, MAKEINTRESOURCEW(7), L"PNG"), "not a picture, really");
    const std::string version = ResourceData(module, MAKEINTRESOURCEW(1), RT_VERSION);
    EXPECT_NE(version.find("FileVersion=2.3.4\n"), std::string::npos) << version;
    // Any @ left over would be a placeholder that the build didn't fill in.
    EXPECT_EQ(version.find('@'), std::string::npos) << version;
}

TEST(Resources, MissingOnesAreNotFound)
{
    const HMODULE module = TestModule();
    struct Case {
        HMODULE module;
        LPCWSTR name;
        LPCWSTR type;
    };
    // The first four cases change one part of a lookup in a module that does have resources: the
    // id, the type, a type given as text, and a name given as text. The last two use a module
    // without version information and a path with no file. All six must end in the same error.
    const Case cases[] = {
        {module, MAKEINTRESOURCEW(102), RT_RCDATA},
        {module, MAKEINTRESOURCEW(101), RT_DIALOG},
        {module, MAKEINTRESOURCEW(7), L"BMP"},
        {module, L"NAMED", RT_RCDATA},
        {cadhost::ModuleForPath(fs::canonical(VLMR_TEST_MODULE_NOENTRY).wstring()), MAKEINTRESOURCEW(1), RT_VERSION},
        {cadhost::ModuleForPath(L"/no/such/file.arx"), MAKEINTRESOURCEW(1), RT_VERSION},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
    EXPECT_EQ(SizeofResource(module, nullptr), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

class VersionInfo : public ::testing::Test {
protected:
    // The size is asked for first because the block has to be allocated by the caller. A fatal
    // failure here keeps the test body from running, so the tests can rely on a filled block.
    void SetUp() override
    {
        path = fs::canonical(VLMR_TEST_MODULE).wstring();
        // Starts at 99 to prove that the call sets the handle to 0.
        DWORD handle = 99;
        size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        EXPECT_EQ(handle, 0u);
        ASSERT_GT(size, 0u);
        block.assign(size, 0);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    }
    std::wstring Query(const std::wstring& key, UINT* lengthOut = nullptr)
    {
        LPVOID value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(block.data(), key.c_str(), &value, &length))
            return L"<none>";
        if (lengthOut)
            *lengthOut = length;
        return static_cast<const wchar_t*>(value);
    }
    std::wstring path;
    DWORD size = 0;
    std::vector<char> block;
};

TEST_F(VersionInfo, TranslationNamesTheStringTable)
{
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // The length is in bytes here: two 16-bit values, language and code page. Written as hex
    // digits in that order they form 041904E3, the table name used in the string keys.
    ASSERT_EQ(length, 4u);
    const WORD* pair = static_cast<const WORD*>(value);
    EXPECT_EQ(pair[0], 0x0419);
    EXPECT_EQ(pair[1], 0x04E3);
}

TEST_F(VersionInfo, StringsComeFromTheVersionText)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
    };
    // Keys match in any case, both in the table name and in the string name. Another table, a
    // string the version text lacks, and Translation, which belongs under VarFileInfo, are not
    // found.
    const Case cases[] = {
        {L"\\StringFileInfo\\041904E3\\FileVersion", L"2.3.4"},
        {L"\\StringFileInfo\\041904e3\\fileversion", L"2.3.4"},
        {L"\\StringFileInfo\\041904E3\\ProductVersion", L"2.3.4 (2.3.4)"},
        {L"\\StringFileInfo\\041904E3\\ProductName", L"Test module"},
        {L"\\StringFileInfo\\041904E3\\Comments", L"Модуль для тестов"},
        {L"\\StringFileInfo\\040904B0\\FileVersion", L"<none>"},
        {L"\\StringFileInfo\\041904E3\\CompanyName", L"<none>"},
        {L"\\StringFileInfo\\041904E3\\Translation", L"<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query(c.key), c.value) << cadhost::ToUtf8(c.key);
    UINT length = 0;
    Query(L"\\StringFileInfo\\041904E3\\FileVersion", &length);
    EXPECT_EQ(length, 6u);  // characters with the terminating zero
}

TEST_F(VersionInfo, ShortBufferAndFilesWithoutVersionFail)
{
    // One byte too small is already refused; there is no partial copy reported as success.
    std::vector<char> small(size - 1);
    SetLastError(0);
    EXPECT_FALSE(GetFileVersionInfoW(path.c_str(), 0, size - 1, small.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_FALSE(GetFileVersionInfoW(path.c_str(), 0, size, nullptr));
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSizeW(fs::canonical(VLMR_TEST_MODULE_NOENTRY).wstring().c_str(), &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeW(L"/no/such/file.arx", &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeW(nullptr, &handle), 0u);
    // The buffer of the refused call doesn't pass as a version block, and neither does one that
    // merely starts with a V. Null output pointers are accepted on this path.
    EXPECT_FALSE(VerQueryValueW(small.data(), L"\\VarFileInfo\\Translation", nullptr, nullptr));
    const char notABlock[16] = "VXXX";
    LPVOID value = nullptr;
    EXPECT_FALSE(VerQueryValueW(notABlock, L"\\VarFileInfo\\Translation", &value, nullptr));
}

// The resource compiler run on a list of its own in a scratch folder.
class ResourceCompiler : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the folder
        // each time.
        folder = fs::temp_directory_path() / ("vlmr_rescomp_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before Compile starts the other process.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Returns the status from std::system, so only zero against nonzero is meaningful. The
    // arguments are NAME=value pairs, which the shell splits at spaces. Error text is discarded.
    int Compile(const std::string& arguments)
    {
        const std::string command = std::string(VLMR_RESCOMP) + " " + (folder / "list.rcl").string() + " " +
                                    (folder / "out.res").string() + " " + arguments + " 2>/dev/null";
        return std::system(command.c_str());
    }
    fs::path folder;
};

TEST_F(ResourceCompiler, WritesTheImageAndFillsPlaceholders)
{
    Write("list.rcl", "# comment\n\nVERSIONINFO 1 v.txt\nRCDATA 300 d.bin\n");
    Write("v.txt", "FileVersion=@VERSION@\nSelf=@SELF@\nOther=@OTHER@\n");
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a".
    Write("d.bin", std::string("a\0b", 3));
    ASSERT_EQ(Compile("VERSION=1.2.3 SELF=x@SELF@y"), 0);
    const std::string image = ReadFile(folder / "out.res");
    // The header takes 12 bytes and each entry 48, so the entries start at 12 and 60 and the
    // smallest image for two is 108 bytes.
    ASSERT_GE(image.size(), 12u + 2 * 48);
    EXPECT_EQ(image.substr(0, 8), "VRES0001");
    // Byte 8 holds the number of entries. The comment and the blank line in the list don't count.
    EXPECT_EQ(image[8], 2);
    // Numeric types are stored as text with a number sign: 16 is RT_VERSION and 10 is RT_RCDATA.
    EXPECT_EQ(image.substr(12, 3), std::string("#16", 3));
    EXPECT_EQ(image.substr(60, 4), std::string("#10\0", 4));
    // A value holding its own placeholder is put in once; unknown placeholders stay.
    EXPECT_NE(image.find("FileVersion=1.2.3\nSelf=x@SELF@y\nOther=@OTHER@\n"), std::string::npos);
    // The data of the last entry ends the image, with its zero byte intact and no padding after
    // it.
    EXPECT_EQ(image.substr(image.size() - 3), std::string("a\0b", 3));
}

TEST_F(ResourceCompiler, RefusesBadLines)
{
    struct Case {
        const char* list;
    };
    // In order: a file that doesn't exist, an id that is no number, an id beyond 16 bits, a line
    // without a file, and a type name of 36 characters. As d.bin does exist, the later cases can
    // fail only because of the line itself.
    const Case cases[] = {
        {"RCDATA 1 missing.bin\n"},
        {"RCDATA one d.bin\n"},
        {"RCDATA 70000 d.bin\n"},
        {"RCDATA 1\n"},
        {"AVERYLONGTYPENAMEOFMORETHANTHIRTYTWO 1 d.bin\n"},
    };
    Write("d.bin", "x");
    for (const Case& c : cases) {
        Write("list.rcl", c.list);
        EXPECT_NE(Compile(""), 0) << c.list;
    }
}

// Names from an included header compile to the image of their numbers.
TEST_F(ResourceCompiler, ReadsNamesFromIncludedHeaders)
{
    Write("ids.h", "#pragma once\n// ids\n#define IDD_BOX 206  // a box\n#define IDC_TEXT 0x442\n"
                   "#define IDC_NAME \"x\"\n#define TEXT_STYLE 0x1000\n#define IDD_BOX 206\n");
    Write("d.bin", "x");
    Write("named.dlg", "SIZE 10 10\nCONTROL Static IDC_TEXT \"a\" 1 2 3 4 WS_GROUP | TEXT_STYLE\n");
    // 1090 is 0x442, the value of IDC_TEXT, so both dialog files describe the same control.
    Write("numbered.dlg", "SIZE 10 10\nCONTROL Static 1090 \"a\" 1 2 3 4 WS_GROUP | 0x1000\n");
    Write("list.rcl", "DIALOG 206 numbered.dlg\nRCDATA 206 d.bin\n");
    ASSERT_EQ(Compile(""), 0);
    // The first image has to be read now, because the next Compile writes to the same out.res.
    const std::string numbered = ReadFile(folder / "out.res");
    Write("list.rcl", "#include \"ids.h\"\nDIALOG IDD_BOX named.dlg\nRCDATA IDD_BOX d.bin\n");
    ASSERT_EQ(Compile(""), 0);
    // Equality of the whole image also shows that neither the names nor the dialog's file name
    // leave a trace in it.
    EXPECT_EQ(ReadFile(folder / "out.res"), numbered);

    // These reuse ids.h, named.dlg and d.bin from above, so each list fails for its include line
    // or its name and not for a missing input. A text define such as IDC_NAME is harmless in the
    // header and is refused only when used as an id.
    const char* const bad[] = {
        "DIALOG IDD_BOX named.dlg\n",                        // not included
        "#include \"ids.h\"\nRCDATA IDC_NAME d.bin\n",    // defined as no number
        "#include \"missing.h\"\nRCDATA 1 d.bin\n",
        "#include ids.h\nRCDATA 1 d.bin\n",
        "#include \"ids.h\" more\nRCDATA 1 d.bin\n",
        "#include \"ids.h\"\n#include \"other.h\"\nRCDATA 1 d.bin\n",  // IDD_BOX again, another value
    };
    // Gives IDD_BOX the value 207 against 206 in ids.h. Repeating a define is accepted only while
    // the value stays the same.
    Write("other.h", "#define IDD_BOX 207\n");
    for (const char* list : bad) {
        Write("list.rcl", list);
        EXPECT_NE(Compile(""), 0) << list;
    }
}

}  // namespace
