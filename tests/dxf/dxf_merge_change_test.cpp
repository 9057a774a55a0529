// The verbatim save writes an entity from the database only when something
// the writer sees in it has changed, down to the last bit of a coordinate;
// an entity opened for writing and left as it was keeps its record as read.
#include "base/text.h"
#include "db/acdb.h"
#include "dxf/dxfio.h"
#include "dxf/dxfkept.h"
#include "dxf_ezdxf_trip.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Puts one change to a line and checks through ezdxf whether the save copied that line's record or
// wrote a new one. A script makes two lines with extension data, the drawing is read together with
// its kept input, and the change goes to the line on layer "changed". The extension data is the
// marker: still there means the record came from the input, gone means it was written from the
// database. The line on layer "other" is the control and has to come out as it went in.
struct ChangeCase {
    const char* name;
    std::function<void(AcDbLine*)> change;
    bool rewritten;  // then the record loses the extension data the host does not model
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class MergeChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(MergeChange, OnlyAChangedEntityIsWrittenAnew)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    const auto dir = ScratchDir(std::string("merge_change_") + GetParam().name);
    WriteAll(dir / "make.py", R"(import sys, ezdxf
doc = ezdxf.new('R2000')
doc.appids.new('KEEPER')
msp = doc.modelspace()
for name, y in (('changed', 0.0), ('other', 10.0)):
    line = msp.add_line((0.1, y), (10.3, y + 0.7), dxfattribs={'layer': name})
    line.set_xdata('KEEPER', [(1000, name)])
doc.saveas(sys.argv[1])
)");
    const std::string in = (dir / "in.dxf").string(), out = (dir / "out.dxf").string();
    PyRun made = RunPython("'" + (dir / "make.py").string() + "' '" + in + "'");
    ASSERT_EQ(made.status, 0) << made.output;

    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    cadhost::dxf::KeptDrawing kept;
    ASSERT_TRUE(cadhost::ReadDxf(in, &db, error, report, &kept)) << cadhost::ToUtf8(error);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.currentSpaceId(), AcDb::kForRead), Acad::eOk);
    int seen = 0;
    for (AcDbObjectId id : space->entityIds()) {
        AcDbLine* line = nullptr;
        // Both lines are opened for writing, the control too, so opening and closing alone must
        // not count as a change.
        ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
        if (std::wstring(line->layer()) == L"changed") {
            GetParam().change(line);
            ++seen;
        }
        line->close();
    }
    space->close();
    // Without this, a layer name lost in reading would leave the change unapplied, and the cases
    // that expect no rewriting would pass for nothing.
    ASSERT_EQ(seen, 1);
    ASSERT_TRUE(cadhost::WriteDxf(out, &db, error, &kept)) << cadhost::ToUtf8(error);

    // Python's repr prints the digits that read back as the same double, so std::stod below
    // recovers the coordinate to its last bit.
    const std::string printed = EzdxfPrints(dir, R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for line in sorted(doc.modelspace().query('LINE'), key=lambda e: e.dxf.layer):
    print(line.dxf.layer, repr(line.dxf.end.x), line.dxf.color, line.has_xdata('KEEPER'))
)",
                                            out);
    std::map<std::string, std::vector<std::string>> lines;
    std::istringstream in2(printed);
    for (std::string layer, x, colour, xdata; in2 >> layer >> x >> colour >> xdata;)
        lines[layer] = {x, colour, xdata};
    ASSERT_EQ(lines.size(), 2u) << printed;
    // The probe has the ends the script gave the changed line and takes the same change, so the
    // expected x needs no column in the cases: 10.3 for "untouched", the next double above it for
    // "last_bit_of_x".
    AcDbLine probe(AcGePoint3d(0.1, 0, 0), AcGePoint3d(10.3, 0.7, 0));
    GetParam().change(&probe);
    EXPECT_EQ(std::stod(lines["changed"][0]), probe.endPoint().x) << printed;
    EXPECT_EQ(lines["changed"][2], GetParam().rewritten ? "False" : "True") << printed;
    // The other line is always the input's record.
    EXPECT_EQ(lines["other"], (std::vector<std::string>{"10.3", "256", "True"})) << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MergeChange,
    ::testing::Values(ChangeCase{"untouched", [](AcDbLine*) {}, false},
                      ChangeCase{"same_value_set", [](AcDbLine* l) { l->setEndPoint(l->endPoint()); }, false},
                      ChangeCase{"last_bit_of_x",
                                 [](AcDbLine* l) {
                                     AcGePoint3d p = l->endPoint();
                                     // Near 10.3 neighbouring doubles lie about 1.8e-15 apart, so
                                     // a comparison with a tolerance, or too few digits written,
                                     // would miss this step.
                                     p.x = std::nextafter(p.x, 100.0);
                                     l->setEndPoint(p);
                                 },
                                 true},
                      ChangeCase{"colour", [](AcDbLine* l) { l->setColorIndex(3); }, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
