// Drawings written by another program read correctly; files that are not
// DXF, damaged or truncated are refused with one clear line.
#include "db/acdb.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"
#include "dxf_test_util.h"
#include "ed/hostio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct BadInput {
    const char* name;
    std::string content;
    const char* reason;  // part of the error line
};

std::string Sample(const char* name) { return ReadAll(SourceDir() + "/samples/" + name); }

class BadFiles : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadFiles, AreRefusedWithOneLine)
{
    auto dir = ScratchDir(std::string("bad_") + GetParam().name);
    auto path = (dir / "in.dxf").string();
    WriteAll(path, GetParam().content);
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    EXPECT_FALSE(cadhost::ReadDxf(path, &db, error, report));
    std::string line = cadhost::ToUtf8(error);
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

std::string Truncated()
{
    std::string s = Sample("floor_plan.dxf");
    return s.substr(0, s.size() / 2);
}

std::string WithNan()
{
    std::string s = Sample("circles.dxf");
    size_t at = s.find("\nCIRCLE\n");
    at = s.find("\n 10\n", at);
    size_t end = s.find('\n', at + 5);
    return s.substr(0, at + 5) + "nan" + s.substr(end);
}

std::string WithoutEnd()
{
    std::string s = Sample("circles.dxf");
    return s.substr(0, s.rfind("EOF"));
}

INSTANTIATE_TEST_SUITE_P(
    Dxf, BadFiles,
    ::testing::Values(BadInput{"empty", "", "not a DXF file"},
                      BadInput{"text", "hello world\nthis is not a drawing\n", "not a DXF file"},
                      BadInput{"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x01", 24), "binary"},
                      BadInput{"truncated", Truncated(), "truncated"},
                      BadInput{"nan", WithNan(), "not a finite number"},
                      BadInput{"no_eof", WithoutEnd(), "truncated"},
                      BadInput{"long_line", "0\nSECTION\n2\n" + std::string(5000, 'X') + "\n", "too long"},
                      BadInput{"bad_code", "0\nSECTION\n2\nENTITIES\nabc\nLINE\n0\nENDSEC\n0\nEOF\n",
                               "is not a group code"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DxfInput, MissingFileIsAnError)
{
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    EXPECT_FALSE(cadhost::ReadDxf("/nonexistent/x.dxf", &db, error, report));
    EXPECT_NE(cadhost::ToUtf8(error).find("cannot open"), std::string::npos);
}

// A drawing made by ezdxf with the kinds and properties other programs write.
TEST(DxfInput, ReadsDrawingWrittenByEzdxf)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    auto dir = ScratchDir("ezdxf");
    auto path = (dir / "in.dxf").string();
    WriteAll(dir / "make.py", R"(import sys, ezdxf
doc = ezdxf.new('R2013')
msp = doc.modelspace()
doc.layers.add('FROZEN', color=4).freeze()
doc.layers.add('OFF', color=6).off()
b = doc.blocks.new('B', base_point=(1, 0))
b.add_line((0, 0), (1, 0))
msp.add_blockref('B', (5, 5), dxfattribs={'rotation': 90, 'xscale': 2, 'yscale': 2})
msp.add_line((0, 0), (1, 2), dxfattribs={'layer': 'FROZEN', 'color': 3})
msp.add_circle((2, 3, 0), 4, dxfattribs={'extrusion': (0, 0, -1)})
msp.add_lwpolyline([(0, 0, 0.5, 0.5, 1), (2, 0, 0, 0, 0)], format='xyseb')
h = msp.add_hatch(color=2)
h.paths.add_polyline_path([(0, 0, 0), (1, 0, 0.5), (1, 1, 0)], is_closed=True)
e = h.paths.add_edge_path()
e.add_line((5, 5), (6, 5)); e.add_arc((5, 5), 1, 0, 90); e.add_line((5, 6), (5, 5))
msp.add_text('note')
msp.add_spline([(0, 0), (1, 1), (2, 0)])
msp.add_line((0, 0), (0, 1), dxfattribs={'true_color': 0x00FF00})
doc.layout('Layout1').add_circle((0, 0), 1)
doc.saveas(sys.argv[1])
)");
    PyRun make = RunPython("'" + (dir / "make.py").string() + "' '" + path + "'");
    ASSERT_EQ(make.status, 0) << make.output;

    cadhost::db::NewWorkingDrawing();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    std::wstring error;
    cadhost::ReadReport report;
    cadhost::ClearTranscript();
    ASSERT_TRUE(cadhost::ReadDxf(path, db, error, report)) << cadhost::ToUtf8(error);
    // Splines have no database kind yet: counted, reported once.
    EXPECT_EQ(cadhost::ToUtf8(report.summary()), "1 entity not read: SPLINE 1");
    EXPECT_NE(cadhost::ToUtf8(cadhost::TranscriptText()).find("1 entity not read: SPLINE 1"), std::string::npos);

    std::map<std::string, int> kinds;
    AcDbCircle* upside = nullptr;
    AcDbObjectPointer<AcDbBlockTableRecord> model(cadhost::db::ModelSpaceId(db));
    for (AcDbObjectId id : model->entityIds()) {
        AcDbObjectPointer<AcDbEntity> e(id);
        kinds[cadhost::ToUtf8(e->isA()->name())]++;
        if (AcDbCircle* c = AcDbCircle::cast(e.object())) {
            // OCS (2, 3, 0) of -Z is world (-2, 3, 0).
            EXPECT_EQ(c->center(), AcGePoint3d(-2, 3, 0));
            EXPECT_EQ(c->normal(), AcGeVector3d(0, 0, -1));
            upside = c;
        }
        if (AcDbLine* l = AcDbLine::cast(e.object())) {
            if (l->color().isByColor())
                EXPECT_EQ(l->color().green(), 0xFF);
            else {
                EXPECT_EQ(l->colorIndex(), 3);
                AcDbObjectPointer<AcDbLayerTableRecord> layer(l->layerId());
                EXPECT_TRUE(layer->isFrozen());
            }
        }
        if (AcDbHatch* h = AcDbHatch::cast(e.object())) {
            ASSERT_EQ(h->numLoops(), 2);
            Adesk::Int32 type;
            AcGePoint2dArray pts;
            AcGeDoubleArray bulges;
            h->getLoopAt(1, type, pts, bulges);
            ASSERT_EQ(pts.length(), 3);
            EXPECT_NEAR(bulges[1], std::tan(3.14159265358979 / 8), 1e-12);
        }
        if (AcDbBlockReference* r = AcDbBlockReference::cast(e.object())) {
            AcDbObjectPointer<AcDbBlockTableRecord> block(r->blockTableRecord());
            EXPECT_EQ(block->origin(), AcGePoint3d(1, 0, 0));
            EXPECT_EQ(block->entityIds().size(), 1u);
        }
    }
    EXPECT_NE(upside, nullptr);
    EXPECT_EQ(kinds["AcDbLine"], 2);
    EXPECT_EQ(kinds["AcDbBlockReference"], 1);
    EXPECT_EQ(kinds["AcDbPolyline"], 1);
    EXPECT_EQ(kinds["AcDbHatch"], 1);
    EXPECT_EQ(kinds["AcDbText"], 1);
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForRead);
    AcDbObjectId paper;
    table->getAt(ACDB_PAPER_SPACE, paper);
    table->close();
    AcDbObjectPointer<AcDbBlockTableRecord> paperSpace(paper);
    EXPECT_EQ(paperSpace->entityIds().size(), 1u);
    AcDbObjectPointer<AcDbLayerTableRecord> off;
    AcDbLayerTable* layers = nullptr;
    db->getLayerTable(layers, AcDb::kForRead);
    AcDbObjectId offId;
    layers->getAt(L"OFF", offId);
    layers->close();
    off.open(offId);
    EXPECT_TRUE(off->isOff());
    EXPECT_EQ(off->color().colorIndex(), 6);
}

}  // namespace
