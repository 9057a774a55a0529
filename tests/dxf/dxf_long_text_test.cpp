// Texts longer than a line as written: a drawing of a code page writes the
// characters it lacks as escapes, and still every line is one a reader takes.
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

std::wstring OnlyMText(AcDbDatabase& db)
{
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
    table->close();
    std::wstring text;
    for (AcDbObjectId id : space->entityIds()) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (AcDbMText* m = AcDbMText::cast(e))
            text = m->textString();
        e->close();
    }
    space->close();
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

}  // namespace
