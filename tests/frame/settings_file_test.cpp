/*
 * Checks the settings file down to its bytes, then how loading treats damaged files and how saving
 * replaces them. A record goes out through SaveSettings, which adjusts some values and writes to
 * the paths in the context's list, or through ArchiveOf, which skips those adjustments and so can
 * produce files that a save would not. The small helpers patch or read numbers at fixed offsets in
 * such bytes, and LoadSettings must then yield the stored values or defaults. The global
 * g_SettingsFormatValue is shared state: a load sets it and a later save writes it.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <boost/archive/basic_archive.hpp>

#include "frame/AtomicFile.h"
#include "settings_fixture.h"

namespace {

// Appends the value in this machine's byte order, with no padding between fields, which is how the
// archive stores numbers too.
template <typename T>
void Put(std::string& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

template <typename T>
void PutAt(std::string& bytes, size_t offset, T value)
{
    std::memcpy(&bytes[offset], &value, sizeof(T));
}

// Copies instead of casting a pointer, because offsets such as 49 and 107 are not aligned for
// eight-byte types. The bytes must extend past the offset by at least the size of T.
template <typename T>
T GetAt(const std::string& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::string ArchiveOf(const CSettingsData& record)
{
    std::ostringstream out(std::ios::binary);
    WriteSettingsArchive(out, record);
    return out.str();
}

using SettingsFileTest = SettingsContextTest;

TEST_F(SettingsFileTest, DefaultRecordMakesTheDocumentedFile)
{
    Context().SaveSettings(CSettingsData());

    std::string expected;
    // The archive opens with the length of its signature text, 22, so the signature starts at byte
    // 8 and the library version at byte 30.
    Put<uint64_t>(expected, 22);
    expected += "serialization::archive";
    Put<uint16_t>(expected, static_cast<uint16_t>(boost::archive::BOOST_ARCHIVE_VERSION()));
    // Four type sizes, of one byte each, sit at bytes 32 to 35; the one for long is therefore byte
    // 33.
    for (unsigned char size : {sizeof(int), sizeof(long), sizeof(float), sizeof(double)})
        expected += static_cast<char>(size);
    Put<int32_t>(expected, 1);
    expected += '\0';            // no tracking
    // This is byte 41. The format value follows at 45, the tolerance at 49 and the width at 57;
    // other tests patch or read the file at 41, 45 and 49.
    Put<uint32_t>(expected, 8);  // class version
    Put<float>(expected, 1.3f);
    Put<double>(expected, 0.001);
    Put<double>(expected, 0.1);
    expected += '\1';
    expected += '\1';
    for (int32_t v : {255, 10, 0, 1, 1, 2})
        Put<int32_t>(expected, v);
    // The two reserved texts, at bytes 91 and 99, are bare zero lengths, which puts the length of
    // the layer name at 107.
    Put<uint64_t>(expected, 0);
    Put<uint64_t>(expected, 0);
    Put<uint64_t>(expected, 7);
    // An ASCII character becomes its own byte and a zero, the UTF-16 form with the low byte first.
    for (char c : std::string("Velmora")) {
        expected += c;
        expected += '\0';
    }
    Put<int32_t>(expected, 0);
    Put<int32_t>(expected, 0);

    const std::string file = ReadBytes(SettingsFile());
    ASSERT_EQ(file.size(), 137u);
    EXPECT_EQ(file, expected);
    EXPECT_EQ(GetAt<uint64_t>(file, 107), 7u);
    EXPECT_EQ(sizeof(long), 8u) << "this platform's header says 8 for long";
    EXPECT_EQ(static_cast<unsigned char>(file[33]), sizeof(long));
}

TEST_F(SettingsFileTest, EveryFieldSurvivesTheRoundTrip)
{
    CSettingsData changed = ChangedRecord();
    Context().SaveSettings(changed);

    // The name is framed in UTF-16 units: eight characters, nine units.
    const std::string file = ReadBytes(SettingsFile());
    EXPECT_EQ(GetAt<uint64_t>(file, 107), 9u);
    // The default name takes 7 x 2 = 14 bytes and this one 9 x 2 = 18, so the file grows from 137
    // to 141.
    EXPECT_EQ(file.size(), 137u - 14u + 18u);

    CSettingsData loaded;
    Context().LoadSettings(&loaded);
    ExpectSameFields(loaded, changed);

    StartRun(1033);  // the next command run sees it too
    ExpectSameFields(*g_pSettings, changed);
}

TEST_F(SettingsFileTest, ReservedTextsAreWrittenEmptyAndClearedOnLoad)
{
    CSettingsData record;
    record.m_reserved1 = L"first";
    record.m_reserved2 = L"second";
    Context().SaveSettings(record);
    const std::string saved = ReadBytes(SettingsFile());
    EXPECT_EQ(GetAt<uint64_t>(saved, 91), 0u);
    EXPECT_EQ(GetAt<uint64_t>(saved, 99), 0u);

    // A file from elsewhere that holds them: they do not travel on.
    WriteBytes(SettingsFile(), ArchiveOf(record));
    CSettingsData loaded;
    // Stale text in the target record must go as well, not merely the text in the file.
    loaded.m_reserved1 = L"stale";
    Context().LoadSettings(&loaded);
    EXPECT_EQ(loaded.m_reserved1, L"");
    EXPECT_EQ(loaded.m_reserved2, L"");
    EXPECT_EQ(loaded.m_favorite_layer_name, L"Velmora");
}

// The floor is 0.0001. NaN compares false with everything, so a plain test for being too small
// would let it through to the file.
TEST_F(SettingsFileTest, SaveClampsTheStoredToleranceOnly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value, stored;
    } cases[] = {
        {0.00005, 0.0001}, {0.0, 0.0001}, {-3.0, 0.0001}, {nan, 0.0001},
        {0.0001, 0.0001}, {0.00011, 0.00011}, {0.5, 0.5},
    };
    for (const auto& c : cases) {
        g_pSettings->m_custom_tol_value = c.value;
        Context().SaveSettings(*g_pSettings);
        const std::string file = ReadBytes(SettingsFile());
        ASSERT_EQ(file.size(), 137u);
        EXPECT_EQ(GetAt<double>(file, 49), c.stored) << c.value;
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(g_pSettings->m_custom_tol_value));
        else
            EXPECT_EQ(g_pSettings->m_custom_tol_value, c.value) << "the global record is not clamped";
    }
    g_pSettings->m_custom_tol_value = 0.00005;
    Context().SaveSettings(*g_pSettings);
    StartRun(1033);
    EXPECT_EQ(g_pSettings->m_custom_tol_value, 0.0001);
}

TEST_F(SettingsFileTest, RejectedFilesLeaveDefaultsAndTheFormatValue)
{
    std::string good = ArchiveOf(ChangedRecord());
    // Differs from the default 1.3, so a rejected file that still hands over its format value is
    // noticed.
    PutAt<float>(good, 45, 2.5f);
    const size_t nameAt = 107;
    auto withVersion = [&good](uint32_t version) {
        std::string bytes = good;
        PutAt<uint32_t>(bytes, 41, version);
        return bytes;
    };
    auto withNameLength = [&good](uint64_t length) {
        std::string bytes = good;
        PutAt<uint64_t>(bytes, nameAt, length);
        return bytes;
    };
    // A fixed formula instead of random bytes, so that a failure can be repeated. The first eight
    // bytes read as a huge signature length.
    std::string garbage(good.size(), '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 73 + 41) & 0xFF);
    std::string signature = good;
    // Byte 8 is the first letter of the signature, straight after its length.
    signature[8] = 'X';
    std::string signatureLength = good;
    PutAt<uint64_t>(signatureLength, 0, uint64_t(1) << 40);

    // A cut at 107 + 8 + 5 = 120 leaves two whole name units and half of a third. A name of 2 to
    // the 62nd units is beyond any memory, while 4000 units is a believable length that needs 8000
    // bytes and runs out in this small file.
    const struct {
        const char* name;
        bool present;
        std::string bytes;
        bool wrongVersionTrace;
    } cases[] = {
        {"missing", false, "", false},
        {"empty", true, "", false},
        {"cut inside the name", true, good.substr(0, nameAt + 8 + 5), false},
        {"cut before the last integer", true, good.substr(0, good.size() - 2), false},
        {"garbage", true, garbage, false},
        {"foreign signature", true, signature, false},
        {"absurd signature length", true, signatureLength, false},
        {"class version 7", true, withVersion(7), true},
        {"class version 9", true, withVersion(9), true},
        {"absurd name length", true, withNameLength(uint64_t(1) << 62), false},
        {"name length past the end", true, withNameLength(4000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadhost::ClearDebugLog();
        boost::system::error_code error;
        boost::filesystem::remove(SettingsFile(), error);
        if (c.present)
            WriteBytes(SettingsFile(), c.bytes);
        CSettingsData record;
        Context().LoadSettings(&record);
        // The fields of the good file differ from the defaults, so a record filled halfway before
        // the failure would show here.
        ExpectSameFields(record, CSettingsData());
        EXPECT_EQ(g_SettingsFormatValue, 1.3f);
        // Versions 7 and 9 are both refused: an older file is not converted.
        EXPECT_EQ(cadhost::DebugLogText().find(L"\nWrong file Version") != std::wstring::npos,
                  c.wrongVersionTrace);
        EXPECT_TRUE(cadhost::ShownBoxes().empty()) << "nothing is shown";
    }

    // The same file whole is accepted, and its format value then carries on.
    WriteBytes(SettingsFile(), good);
    CSettingsData record;
    Context().LoadSettings(&record);
    ExpectSameFields(record, ChangedRecord());
    EXPECT_EQ(g_SettingsFormatValue, 2.5f);
    Context().SaveSettings(record);
    EXPECT_EQ(GetAt<float>(ReadBytes(SettingsFile()), 45), 2.5f);
}

TEST_F(SettingsFileTest, DamagedValuesFallBackFieldByField)
{
    const struct {
        const char* name;
        void (*damage)(CSettingsData&);
        void (*expect)(const CSettingsData&);
    } cases[] = {
        {"NaN tolerance", [](CSettingsData& s) { s.m_custom_tol_value = std::nan(""); },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_custom_tol_value, 0.001); }},
        {"absurd tolerance", [](CSettingsData& s) { s.m_custom_tol_value = 1e300; },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_custom_tol_value, 0.001); }},
        {"infinite width", [](CSettingsData& s) { s.m_polyline_width = std::numeric_limits<double>::infinity(); },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_polyline_width, 0.1); }},
        {"negative width", [](CSettingsData& s) { s.m_polyline_width = -1.0; },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_polyline_width, 0.1); }},
        {"colour above 24 bits", [](CSettingsData& s) { s.m_favorite_color_value = 0x1000000; },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_favorite_color_value, 255u); }},
        {"empty layer name", [](CSettingsData& s) { s.m_favorite_layer_name.clear(); },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_favorite_layer_name, L"Velmora"); }},
        {"illegal layer name", [](CSettingsData& s) { s.m_favorite_layer_name = L"a:b"; },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_favorite_layer_name, L"Velmora"); }},
        {"unknown tolerance mode", [](CSettingsData& s) { s.m_tolerance_mode = 7; },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_tolerance_mode, 10); }},
        {"unknown colour mode", [](CSettingsData& s) { s.m_color_mode = 9; },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_color_mode, 1); }},
        {"unknown layer mode", [](CSettingsData& s) { s.m_layer_mode = 4; },
         [](const CSettingsData& s) { EXPECT_EQ(s.m_layer_mode, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from changed values, so the expected default proves a fallback and not merely an
        // untouched field.
        CSettingsData damaged = ChangedRecord();
        c.damage(damaged);
        WriteBytes(SettingsFile(), ArchiveOf(damaged));
        CSettingsData record;
        Context().LoadSettings(&record);
        c.expect(record);
        // The other fields are kept.
        EXPECT_EQ(record.m_output_kind, 11);
        EXPECT_EQ(record.m_spline_mode, 1);
    }
}

TEST_F(SettingsFileTest, PathListIsReadFromTheLast)
{
    const boost::filesystem::path second = Folder() / "second.settings";
    Context().GetSettingsPathList().push_back(second);
    CSettingsData first;
    first.m_output_kind = 11;
    CSettingsData last;
    last.m_spline_mode = 1;
    WriteBytes(SettingsFile(), ArchiveOf(first));
    WriteBytes(second, ArchiveOf(last));

    CSettingsData record;
    Context().LoadSettings(&record);
    EXPECT_EQ(record.m_spline_mode, 1);
    // The last readable entry wins as a whole: 2 is the default, not the 11 held by the first
    // file, so nothing is merged.
    EXPECT_EQ(record.m_output_kind, 2);

    // An unreadable last entry makes the load step back to the one before it.
    WriteBytes(second, "damaged");
    CSettingsData fallback;
    Context().LoadSettings(&fallback);
    EXPECT_EQ(fallback.m_output_kind, 11);
    EXPECT_EQ(fallback.m_spline_mode, 0);

    // The save writes every entry.
    Context().SaveSettings(ChangedRecord());
    EXPECT_EQ(ReadBytes(second), ReadBytes(SettingsFile()));
}

TEST_F(SettingsFileTest, WriteFailureIsReportedAndTheOtherEntriesWritten)
{
    std::list<boost::filesystem::path>& paths = Context().GetSettingsPathList();
    paths.push_front(Folder() / "no such folder" / "Velmora.settings");
    Context().SaveSettings(CSettingsData());
    const std::vector<std::wstring> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"Error 105-01"), std::wstring::npos);
    EXPECT_NE(boxes[0].find(L"no such folder"), std::wstring::npos);
    EXPECT_EQ(ReadBytes(SettingsFile()).size(), 137u);
}

TEST_F(SettingsFileTest, SaveLeavesNoTemporaryBehind)
{
    Context().SaveSettings(CSettingsData());
    Context().SaveSettings(ChangedRecord());
    size_t entries = 0;
    // A temporary left beside the settings file would be a second entry in this folder.
    for (const auto& entry : boost::filesystem::directory_iterator(SettingsFile().parent_path())) {
        EXPECT_EQ(entry.path().filename(), SettingsFile().filename());
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(AtomicFileTest, FailureMidwayKeepsTheOldFile)
{
    namespace fs = boost::filesystem;
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("vlmr-atomic-%%%%%%%%");
    fs::create_directories(folder);
    const fs::path target = folder / "file.bin";
    ASSERT_TRUE(ReplaceFileAtomically(target, [](std::ostream& out) { out << "old content"; }));

    // The writer has already put out some bytes when it throws; the exception is turned into false
    // and must not reach the caller.
    EXPECT_FALSE(ReplaceFileAtomically(target, [](std::ostream& out) {
        out << "new";
        throw std::runtime_error("disk full");
    }));
    EXPECT_EQ(SettingsContextTest::ReadBytes(target), "old content");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // A missing parent folder is a failure, not something to create.
    EXPECT_FALSE(ReplaceFileAtomically(folder / "missing" / "file.bin", [](std::ostream& out) { out << "x"; }));
    fs::remove_all(folder);
}

}  // namespace
