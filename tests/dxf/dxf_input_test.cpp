// Drawings written by another program read correctly; files that are not
// DXF, damaged or truncated are refused with one clear line.
#include "base/hostio.h"
#include "db/acdb.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The content is a std::string and not a C string because the binary case holds zero bytes. The
// name also becomes part of the scratch folder and of the test's name, so it must be unique and
// use only letters, digits and underscores.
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
    // The message must have no line break at all, not even at its end.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// Cuts the sample at half its bytes, wherever that falls, so the cut may come in the middle of a
// record or even of a line.
std::string Truncated()
{
    std::string s = Sample("floor_plan.dxf");
    return s.substr(0, s.size() / 2);
}

// Replaces the first centre x of the first circle. The search pattern "\n 10\n" is five characters
// long, so at + 5 is where the value starts and the next line break is where it ends. The sample
// has to write the code with one leading blank, or nothing is found.
std::string WithNan()
{
    std::string s = Sample("circles.dxf");
    size_t at = s.find("\nCIRCLE\n");
    at = s.find("\n 10\n", at);
    size_t end = s.find('\n', at + 5);
    return s.substr(0, at + 5) + "nan" + s.substr(end);
}

// Cuts just before the last EOF, so all the drawing data is there and only the closing mark is
// gone. Searching from the end avoids an earlier match.
std::string WithoutEnd()
{
    std::string s = Sample("circles.dxf");
    return s.substr(0, s.rfind("EOF"));
}

// The binary case gives its length, 24, because a string built from the literal alone would stop
// at the first zero byte. In "bad_code" the word abc stands where a group code is due.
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

// Damaged splines and polylines: the file is refused with one line, or the
// damaged entity is left out and counted, and what follows it is read.
struct DamagedCurve {
    const char* name;
    std::string entities;  // records of the ENTITIES section, then one LINE
    const char* refusal;   // part of the error line, or null when the file is read
};

class DamagedCurves : public ::testing::TestWithParam<DamagedCurve> {};

// Puts the records into an ENTITIES section and adds one good LINE after them. That line shows
// whether the reader finds its place again after the damage.
std::string Entities(const std::string& records)
{
    return "0\nSECTION\n2\nENTITIES\n" + records + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
}

// The counts are only what the record declares: it holds 8 knots and 4 points whatever is passed.
// A cubic with 4 points needs 4 + 3 + 1 = 8 knots, so Spline(8, 4) is sound. Spline(9, 4) declares
// one knot too many, and adding "40\n2\n" as `extra` makes the count true but no longer fits the
// degree.
std::string Spline(int knots, int points, const std::string& extra = "", int degree = 3)
{
    std::string s = "0\nSPLINE\n8\n0\n100\nAcDbSpline\n70\n8\n71\n" + std::to_string(degree) + "\n72\n" + std::to_string(knots) + "\n73\n" +
                    std::to_string(points) + "\n74\n0\n" + extra;
    for (int k : {0, 0, 0, 0, 1, 1, 1, 1})
        s += "40\n" + std::to_string(k) + "\n";
    // The points zigzag: (0, 0), (1, 1), (2, 0), (3, 1).
    for (int i = 0; i < 4; ++i)
        s += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 2) + "\n30\n0\n";
    return s;
}

const char* kVertex = "0\nVERTEX\n8\n0\n10\n1\n20\n2\n";

TEST_P(DamagedCurves, GiveOneLineOrAreCounted)
{
    auto dir = ScratchDir(std::string("damaged_") + GetParam().name);
    auto path = (dir / "in.dxf").string();
    WriteAll(path, Entities(GetParam().entities));
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    const bool read = cadhost::ReadDxf(path, &db, error, report);
    // With a refusal text the whole file must fail; the counts are not looked at then, since a
    // failed read promises nothing about them.
    if (GetParam().refusal) {
        EXPECT_FALSE(read);
        EXPECT_NE(cadhost::ToUtf8(error).find(GetParam().refusal), std::string::npos) << cadhost::ToUtf8(error);
        return;
    }
    ASSERT_TRUE(read) << cadhost::ToUtf8(error);
    // Exactly one entity lost and one read: the damaged one and the LINE that Entities() puts
    // behind it. Vertices of a broken polyline must not be counted as entities of their own.
    EXPECT_EQ(report.notReadTotal(), 1) << cadhost::ToUtf8(report.summary());
    EXPECT_EQ(report.entitiesRead, 1) << cadhost::ToUtf8(report.summary());
}

// Wrong counts, a bad degree or a missing SEQEND cost only the entity, while a huge declared count
// or a number that is not finite refuses the file. The polyface mesh is not damaged at all; it is
// a kind that is counted as not read.
INSTANTIATE_TEST_SUITE_P(
    Dxf, DamagedCurves,
    ::testing::Values(
        DamagedCurve{"knots_not_matching_their_count", Spline(9, 4), nullptr},
        DamagedCurve{"knots_not_fitting_the_degree", Spline(9, 4, "40\n2\n"), nullptr},
        DamagedCurve{"weights_not_matching", Spline(8, 4, "41\n1\n41\n2\n"), nullptr},
        DamagedCurve{"degree_zero", Spline(8, 4, "", 0), nullptr},
        DamagedCurve{"huge_knot_count", Spline(2000000000, 4), "declares 2000000000"},
        DamagedCurve{"huge_vertex_count", "0\nLWPOLYLINE\n8\n0\n90\n1500000000\n10\n0\n20\n0\n", "declares"},
        DamagedCurve{"nan_control_point", Spline(8, 4, "10\nnan\n20\n0\n30\n0\n"), "not a finite number"},
        DamagedCurve{"vertex_without_seqend",
                     std::string("0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n") + kVertex + kVertex, nullptr},
        DamagedCurve{"nan_vertex", std::string("0\nPOLYLINE\n8\n0\n70\n0\n") + kVertex +
                                       "0\nVERTEX\n8\n0\n10\nnan\n20\n2\n0\nSEQEND\n",
                     "not a finite number"},
        DamagedCurve{"polyface_mesh", std::string("0\nPOLYLINE\n8\n0\n70\n64\n") + kVertex + "0\nSEQEND\n",
                     nullptr}),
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
    // Every statement feeds a check below. The circle has its normal turned to -Z, one line takes
    // its colour from an index and the other from a true colour, the hatch has one path of each
    // kind, and one circle goes to the paper layout instead of model space.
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
    // The host holds this database as its working drawing, so the test uses the pointer but does
    // not delete it.
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    std::wstring error;
    cadhost::ReadReport report;
    // Cleared just before the read, so that a "not read" found later can only come from this file.
    cadhost::ClearTranscript();
    ASSERT_TRUE(cadhost::ReadDxf(path, db, error, report)) << cadhost::ToUtf8(error);
    EXPECT_EQ(report.notReadTotal(), 0) << cadhost::ToUtf8(report.summary());
    EXPECT_EQ(cadhost::ToUtf8(cadhost::TranscriptText()).find("not read"), std::string::npos);

    std::map<std::string, int> kinds;
    // Serves only to show that a circle was met. The circle is closed at the end of its turn in
    // the loop, so the pointer must not be followed afterwards.
    AcDbCircle* upside = nullptr;
    double textHeight = 0.0;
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
            // Tells the two lines apart: the one with the true colour 0x00FF00 has full green, the
            // other has index 3 and lies on the frozen layer.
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
            // Loop 1 is the path built from edges: line, quarter arc, line, which makes three
            // points with the arc starting at the second.
            h->getLoopAt(1, type, pts, bulges);
            ASSERT_EQ(pts.length(), 3);
            // A bulge is the tangent of a quarter of the arc's angle, so 90 degrees gives tan(22.5
            // degrees), about 0.414.
            EXPECT_NEAR(bulges[1], std::tan(3.14159265358979 / 8), 1e-12);
        }
        // The exact class is compared because a cast to AcDbText would also accept multiline text.
        if (e->isA() == AcDbText::desc())
            textHeight = AcDbText::cast(e.object())->height();
        if (AcDbBlockReference* r = AcDbBlockReference::cast(e.object())) {
            AcDbObjectPointer<AcDbBlockTableRecord> block(r->blockTableRecord());
            // The block's base point must come back as its origin, or the reference would be drawn
            // shifted.
            EXPECT_EQ(block->origin(), AcGePoint3d(1, 0, 0));
            EXPECT_EQ(block->entityIds().size(), 1u);
        }
    }
    EXPECT_NE(upside, nullptr);
    // Just the two lines of model space; the line inside block B belongs to the block's own record
    // and is not met by this loop.
    EXPECT_EQ(kinds["AcDbLine"], 2);
    EXPECT_EQ(kinds["AcDbBlockReference"], 1);
    EXPECT_EQ(kinds["AcDbPolyline"], 1);
    EXPECT_EQ(kinds["AcDbHatch"], 1);
    EXPECT_EQ(kinds["AcDbText"], 1);
    EXPECT_EQ(textHeight, 2.5);  // ezdxf's default height
    EXPECT_EQ(kinds["AcDbSpline"], 1);
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForRead);
    AcDbObjectId paper;
    table->getAt(ACDB_PAPER_SPACE, paper);
    table->close();
    AcDbObjectPointer<AcDbBlockTableRecord> paperSpace(paper);
    // The circle added to Layout1 must land in paper space and not among the model's entities.
    EXPECT_EQ(paperSpace->entityIds().size(), 1u);
    AcDbObjectPointer<AcDbLayerTableRecord> off;
    AcDbLayerTable* layers = nullptr;
    db->getLayerTable(layers, AcDb::kForRead);
    AcDbObjectId offId;
    layers->getAt(L"OFF", offId);
    layers->close();
    // Opened only now because the id comes from the layer table, which is closed first.
    off.open(offId);
    EXPECT_TRUE(off->isOff());
    // DXF marks a layer as off by making its colour number negative. The reader must turn the sign
    // into the off state and still give the colour as 6.
    EXPECT_EQ(off->color().colorIndex(), 6);
}

}  // namespace
