// A table is read with its cells' block of graphics as its pieces, placed
// where the table stands, so that exploding it gives what the drawing shows.
#include "db/acdb.h"
#include "db/dbhost.h"
#include "db/dbpieces.h"
#include "dxf/dxfio.h"
#include "base/hostio.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

namespace {

// Gives one LINE record on layer 0 with z 0 at both ends. The handle is printed in hex, so 0x30
// becomes "30", and the owner 20 is the one the BLOCK record carries too.
std::string Line(int handle, double x0, double y0, double x1, double y1)
{
    char buffer[256];
    // %g keeps six significant digits, enough for the small whole coordinates used here; a longer
    // value would be rounded.
    std::snprintf(buffer, sizeof buffer,
                  "0\nLINE\n5\n%X\n330\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n%g\n20\n%g\n30\n0\n11\n%g\n21\n%g\n31\n0\n",
                  handle, x0, y0, x1, y1);
    return buffer;
}

TEST(DxfTable, ExplodesIntoItsBlockOfGraphicsAtItsPosition)
{
    auto dir = ScratchDir("table");
    // The outline of a 10 by 5 rectangle with a corner at the origin. Handles 30 to 33 stay clear
    // of 21, 22 and 40, which the block's records and the table use.
    std::string grid = Line(0x30, 0, 0, 10, 0) + Line(0x31, 10, 0, 10, 5) + Line(0x32, 10, 5, 0, 5) +
                       Line(0x33, 0, 5, 0, 0);
    // The table finds its graphics by the name *T1 under AcDbBlockReference and stands at (100,
    // 50), while the block's base point is the origin.
    WriteAll(dir / "in.dxf",
             "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
             "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n21\n330\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*T1\n"
             "70\n1\n10\n0\n20\n0\n30\n0\n3\n*T1\n" +
                 grid +
                 "0\nENDBLK\n5\n22\n330\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n"
                 "0\nSECTION\n2\nENTITIES\n0\nACAD_TABLE\n5\n40\n330\n1F\n100\nAcDbEntity\n8\n0\n"
                 "100\nAcDbBlockReference\n2\n*T1\n10\n100\n20\n50\n30\n0\n100\nAcDbTable\n280\n0\n91\n1\n92\n1\n"
                 "0\nENDSEC\n0\nEOF\n");
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    ASSERT_TRUE(cadhost::ReadDxf((dir / "in.dxf").string(), &db, error, report)) << cadhost::ToUtf8(error);
    EXPECT_EQ(report.notReadTotal(), 0) << cadhost::ToUtf8(report.summary());
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, cadhost::db::ModelSpaceId(&db), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> ids = model->entityIds();
    // The ids are held in a vector of their own, so the record can be closed before the table is
    // opened.
    model->close();
    ASSERT_EQ(ids.size(), 1u);
    AcDbTable* table = nullptr;
    ASSERT_EQ(acdbOpenObject(table, ids[0], AcDb::kForRead), Acad::eOk);
    AcDbVoidPtrArray pieces;
    // The pieces come back as new objects that belong to the caller, hence the delete in the loop
    // below.
    EXPECT_EQ(table->explode(pieces), Acad::eOk);
    table->close();
    ASSERT_EQ(pieces.length(), 4);
    AcDbExtents box;
    for (int i = 0; i < pieces.length(); ++i) {
        auto* e = static_cast<AcDbEntity*>(pieces[i]);
        AcDbExtents one;
        EXPECT_EQ(e->getGeomExtents(one), Acad::eOk);
        box.addExt(one);
        delete e;
    }
    // The block's corners (0, 0) and (10, 5) moved by (100, 50) give (100, 50) and (110, 55);
    // pieces left in block coordinates would fail here.
    EXPECT_NEAR(box.minPoint().x, 100.0, 1e-9);
    EXPECT_NEAR(box.minPoint().y, 50.0, 1e-9);
    EXPECT_NEAR(box.maxPoint().x, 110.0, 1e-9);
    EXPECT_NEAR(box.maxPoint().y, 55.0, 1e-9);
}

}  // namespace
