// Texts longer than a line as written: a drawing of a code page writes the
// characters it lacks as escapes, and still every line is one a reader takes;
// a line is as long as the text it decodes to.
#include "base/text.h"
#include "db/acdb.h"
#include "dxf/dxfio.h"
#include "dxf/dxfkept.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 280 emoji in a drawing of 2000 in ANSI_1252, each as its two escapes.
std::string EmojiMText()
{
    std::string chunk;
    for (int i = 0; i < 70; ++i)
        chunk += "\\U+D83D\\U+DE00";
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n"
                    "0\nSECTION\n2\nENTITIES\n0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n";
    for (int i = 0; i < 3; ++i)
        s += "3\n" + chunk + "\n";
    return s + "1\n" + chunk + "\n0\nENDSEC\n0\nEOF\n";
}

// Calls `take` with each entity of model space.
template <class Take>
void EachEntity(AcDbDatabase& db, Take take)
{
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
    table->close();
    for (AcDbObjectId id : space->entityIds()) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        take(e);
        e->close();
    }
    space->close();
}

std::wstring OnlyMText(AcDbDatabase& db)
{
    std::wstring text;
    EachEntity(db, [&](AcDbEntity* e) {
        if (AcDbMText* m = AcDbMText::cast(e))
            text = m->textString();
    });
    return text;
}

TEST(DxfLongText, MTextOfEscapesSavesInLinesAReaderTakesAndReadsBackWhole)
{
    auto dir = ScratchDir("long_mtext");
    WriteAll(dir / "in.dxf", EmojiMText());
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    cadhost::dxf::KeptDrawing kept;
    ASSERT_TRUE(cadhost::ReadDxf((dir / "in.dxf").string(), &db, error, report, &kept)) << cadhost::ToUtf8(error);
    const std::wstring text = OnlyMText(db);
    ASSERT_EQ(text, std::wstring(280, L'\U0001F600'));

    ASSERT_TRUE(cadhost::WriteDxf((dir / "out.dxf").string(), &db, error, &kept)) << cadhost::ToUtf8(error);
    AcDbDatabase again(true, true);
    cadhost::ReadReport againReport;
    ASSERT_TRUE(cadhost::ReadDxf((dir / "out.dxf").string(), &again, error, againReport)) << cadhost::ToUtf8(error);
    EXPECT_EQ(OnlyMText(again), text);
}

// A line whose layer's name is `name`, in a drawing without a header (ANSI_1252).
std::string LineOnLayer(const std::string& name)
{
    return "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n" + name + "\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
}

std::wstring OnlyLayer(AcDbDatabase& db)
{
    std::wstring name;
    EachEntity(db, [&](AcDbEntity* e) { name = e->layer(); });
    return name;
}

std::string Times(int n, const std::string& s)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct LongName {
    const char* name;
    std::string layer;      // the layer's name as the file stores it
    std::wstring expected;  // as read; empty when the file is refused
};

void PrintTo(const LongName& c, std::ostream* os) { *os << c.name; }

class DxfLongLayerName : public ::testing::TestWithParam<LongName> {};

// A drawing that reads saves into one that reads again with the same name;
// one whose name is too long for a line, decoded, is refused by that line.
TEST_P(DxfLongLayerName, ReadsAndSavesWhatReadsBackOrIsRefusedByItsLine)
{
    auto dir = ScratchDir(std::string("long_layer_") + GetParam().name);
    WriteAll(dir / "in.dxf", LineOnLayer(GetParam().layer));
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    cadhost::dxf::KeptDrawing kept;
    const bool read = cadhost::ReadDxf((dir / "in.dxf").string(), &db, error, report, &kept);
    if (GetParam().expected.empty()) {
        EXPECT_FALSE(read);
        EXPECT_NE(cadhost::ToUtf8(error).find("line 8 is too long for a DXF file"), std::string::npos)
            << cadhost::ToUtf8(error);
        return;
    }
    ASSERT_TRUE(read) << cadhost::ToUtf8(error);
    ASSERT_EQ(OnlyLayer(db), GetParam().expected);
    ASSERT_TRUE(cadhost::WriteDxf((dir / "out.dxf").string(), &db, error, &kept)) << cadhost::ToUtf8(error);
    AcDbDatabase again(true, true);
    cadhost::ReadReport againReport;
    ASSERT_TRUE(cadhost::ReadDxf((dir / "out.dxf").string(), &again, error, againReport)) << cadhost::ToUtf8(error);
    EXPECT_EQ(OnlyLayer(again), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dxf, DxfLongLayerName,
    ::testing::Values(
        // Bytes the code page lacks read as U+FFFD, saved as escapes seven times as long.
        LongName{"unknown_bytes_saved_as_escapes", Times(115, "Q") + Times(156, "\x81"),
                 std::wstring(115, L'Q') + std::wstring(156, L'\uFFFD')},
        LongName{"escapes_longer_than_a_line", Times(200, "\\U+0416"), std::wstring(200, L'\u0416')},
        LongName{"escapes_too_many_for_a_line_decoded", Times(1300, "\\U+0416"), std::wstring()},
        LongName{"high_bytes_longer_than_a_line_once_decoded", Times(400, "\x80"), std::wstring()},
        // 400 of them hold 1,200 bytes as U+FFFD: read, they could not be saved into a line.
        LongName{"unknown_bytes_longer_than_a_line_as_held", Times(400, "\x81"), std::wstring()},
        LongName{"plain_text_longer_than_a_line_beside_an_escape", Times(1100, "X") + "\\U+0416", std::wstring()}),
    [](const auto& info) { return std::string(info.param.name); });

// Escapes of line breaks stay as written: decoded, they would split the
// value's line, and what follows in it (here a coordinate the file check
// never saw as one) would reach the library as pairs of their own.
TEST(DxfLongText, EscapedLineBreaksSplitNoLine)
{
    auto dir = ScratchDir("escaped_line_breaks");
    WriteAll(dir / "in.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n8\n"
                             "A\\U+000A10\\U+000D\\U+000A1e999\n0\nENDSEC\n0\nEOF\n");
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    ASSERT_TRUE(cadhost::ReadDxf((dir / "in.dxf").string(), &db, error, report)) << cadhost::ToUtf8(error);
    int lines = 0;
    EachEntity(db, [&](AcDbEntity* e) {
        if (AcDbLine* line = AcDbLine::cast(e)) {
            ++lines;
            EXPECT_EQ(line->startPoint().x, 0.0);
            EXPECT_EQ(std::wstring(e->layer()).find_first_of(L"\r\n"), std::wstring::npos);
        }
    });
    EXPECT_EQ(lines, 1);
}

}  // namespace
