// Solids and traces keep their corners, plane, thickness and colour from a
// file ezdxf wrote, through our writer, as both readers see them; short
// records take the defaults a reader of the format gives them.
#include "db/dbhost.h"
#include "db/dbsolid.h"
#include "dxf_ezdxf_trip.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// What a reader saw of one solid or trace, in world coordinates.
struct SeenSolid {
    // DXF entity name, "SOLID" or "TRACE"; the two differ in nothing else that is recorded here.
    std::string kind;
    // Corners in the record's own order, which is not a walk round the outline: "quad" goes (0,0),
    // (2,0), (0,1), (2,1), so the last two are swapped against the perimeter.
    AcGePoint3d corners[4];
    AcGeVector3d normal;
    double thickness = 0;
    int colorIndex = 256;  // 256 by layer
    int rgb = -1;          // a true colour, or -1
};

// One row drives both sides of the test: Attributes turns `expected` into the input for ezdxf, and
// ExpectSeen holds each reading against the same values. The name is the key under which both
// readers file the entity, so it must be unique and free of spaces.
struct SolidCase {
    const char* name;  // also its layer
    const char* make;  // ezdxf's call, with `a` the attributes it must pass on
    SeenSolid expected;
};

const SolidCase kCases[] = {
    {"quad", "msp.add_solid([(0, 0), (2, 0), (0, 1), (2, 1)], dxfattribs=a)",
     {"SOLID", {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}}, {0, 0, 1}, 0, 1}},
    {"triangle", "msp.add_solid([(5, 0), (6, 0), (5, 1)], dxfattribs=a)",
     {"SOLID", {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {5, 1, 0}}, {0, 0, 1}, 0, 256, 0x123456}},
    // OCS corners at elevation 2 under -Z are world (-x, y, -2).
    {"upside_down", "msp.add_solid([(1, 1, 2), (3, 1, 2), (1, 2, 2), (3, 2, 2)], dxfattribs=a)",
     {"SOLID", {{-1, 1, -2}, {-3, 1, -2}, {-1, 2, -2}, {-3, 2, -2}}, {0, 0, -1}, 0.5, 5}},
    {"trace", "msp.add_trace([(10, 0), (12, 0), (10, 1), (12, 1)], dxfattribs=a)",
     {"TRACE", {{10, 0, 0}, {12, 0, 0}, {10, 1, 0}, {12, 1, 0}}, {0, 0, 1}, 0, 3}},
};

// Builds the Python dict from the expected values, so input and expectation cannot drift apart.
// The "trace" row gives {'layer': 'trace', 'color': 3}.
std::string Attributes(const SolidCase& c)
{
    const SeenSolid& e = c.expected;
    std::string a = "{'layer': '" + std::string(c.name) + "'";
    // A true colour wins over an index, and 256 is left out so that the by-layer default is tested
    // as an absent attribute.
    if (e.rgb >= 0)
        a += ", 'true_color': " + std::to_string(e.rgb);
    else if (e.colorIndex != 256)
        a += ", 'color': " + std::to_string(e.colorIndex);
    // Only the sign of z is looked at, so a row may use +Z or -Z as its normal; a tilted plane
    // would need its vector written out here.
    if (e.normal.z < 0)
        a += ", 'extrusion': (0, 0, -1)";
    // to_string writes six decimals, 0.5 becoming 0.500000, and ExpectSeen compares thickness
    // exactly, so a row's thickness must survive that rounding.
    if (e.thickness != 0)
        a += ", 'thickness': " + std::to_string(e.thickness);
    return a + "}";
}

void ExpectSeen(const SeenSolid& seen, const SeenSolid& expected, const std::string& who)
{
    EXPECT_EQ(seen.kind, expected.kind) << who;
    // Corners get a tolerance because they pass through the change between plane and world
    // coordinates.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(seen.corners[i].isEqualTo(expected.corners[i], AcGeTol(1e-12, 1e-12)))
            << who << " corner " << i << ": " << seen.corners[i].x << " " << seen.corners[i].y << " "
            << seen.corners[i].z;
    EXPECT_TRUE(seen.normal.isEqualTo(expected.normal)) << who;
    EXPECT_EQ(seen.thickness, expected.thickness) << who;
    // Only one colour form is compared: for a true colour the index is ignored, so the 256 in the
    // "triangle" row is just a filler.
    if (expected.rgb >= 0)
        EXPECT_EQ(seen.rgb, expected.rgb) << who;
    else
        EXPECT_EQ(seen.colorIndex, expected.colorIndex) << who;
}

// Reads the file into a fresh database and files what it finds by layer name. The checks inside
// are EXPECT because ASSERT cannot be used in a function that returns a value.
std::map<std::string, SeenSolid> SeenByUs(const std::string& path, const std::string& who)
{
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    EXPECT_TRUE(cadhost::ReadDxf(path, &db, error, report)) << cadhost::ToUtf8(error);
    EXPECT_EQ(report.notReadTotal(), 0) << who << ": " << cadhost::ToUtf8(report.summary());
    std::map<std::string, SeenSolid> seen;
    AcDbObjectPointer<AcDbBlockTableRecord> model(cadhost::db::ModelSpaceId(&db));
    for (AcDbObjectId id : model->entityIds()) {
        AcDbObjectPointer<AcDbEntity> e(id);
        // This cast admits solids and traces alike; other entities are skipped, and the AcDbTrace
        // cast below then tells the two apart.
        const auto* q = cadhost::db::FilledQuad::cast(e.object());
        if (!q)
            continue;
        SeenSolid s;
        s.kind = AcDbTrace::cast(q) ? "TRACE" : "SOLID";
        for (Adesk::UInt16 i = 0; i < 4; ++i)
            q->getPointAt(i, s.corners[i]);
        s.normal = q->normal();
        s.thickness = q->thickness();
        const AcCmColor color = q->color();
        s.colorIndex = color.colorIndex();
        // Packs the bytes as ezdxf's true_color does: 0x12, 0x34 and 0x56 give 0x123456. For other
        // colours rgb stays -1.
        if (color.isByColor())
            s.rgb = (color.red() << 16) | (color.green() << 8) | color.blue();
        seen[cadhost::ToUtf8(q->layer())] = s;
    }
    return seen;
}

// Prints one line for each entity: layer, type, twelve corner coordinates, three of the normal,
// thickness, colour index and true colour or -1. SeenByEzdxf reads the fields by position, so both
// must change together. Corners are stored in the entity's own plane, hence to_wcs.
const char* kPrint = R"(import sys, ezdxf
from ezdxf.math import OCS
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() in ('SOLID', 'TRACE'):
        ocs = OCS(e.dxf.extrusion)
        corners = [c for i in range(4) for c in ocs.to_wcs(e.dxf.get('vtx%d' % i))]
        print(e.dxf.layer, e.dxftype(), *corners, *e.dxf.extrusion, e.dxf.thickness, e.dxf.color,
              e.dxf.get('true_color', -1))
)";

std::map<std::string, SeenSolid> SeenByEzdxf(const std::filesystem::path& dir, const std::string& path)
{
    std::map<std::string, SeenSolid> seen;
    std::istringstream lines(EzdxfPrints(dir, kPrint, path));
    std::string name;
    // Fields are split at whitespace, and the loop ends when no further name can be read.
    while (lines >> name) {
        SeenSolid s;
        lines >> s.kind;
        for (AcGePoint3d& c : s.corners)
            lines >> c.x >> c.y >> c.z;
        lines >> s.normal.x >> s.normal.y >> s.normal.z >> s.thickness >> s.colorIndex >> s.rgb;
        seen[name] = s;
    }
    return seen;
}

TEST(DxfSolid, CornersPlaneAndColourSurviveBothReaders)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    auto dir = ScratchDir("solids");
    std::string body;
    for (const SolidCase& c : kCases)
        body += "a = " + Attributes(c) + "\n" + c.make + "\n";
    EzdxfTrip trip;
    TripThroughEzdxf(dir, body, trip);
    // An ASSERT in the helper leaves only the helper, so the test has to stop itself before it
    // uses a half-filled trip.
    if (HasFatalFailure())
        return;
    // Three SOLID rows and one TRACE row in kCases; a new row changes these counts.
    EXPECT_NE(trip.audit.find("SOLID=3 TRACE=1"), std::string::npos) << trip.audit;
    auto read = SeenByUs(trip.in, "read"), ezdxf = SeenByEzdxf(dir, trip.out), back = SeenByUs(trip.out, "read back");
    for (const SolidCase& c : kCases)
        ExpectEachReading(read, ezdxf, back, c.name, [&](const SeenSolid& seen, const std::string& who) {
            ExpectSeen(seen, c.expected, std::string(c.name) + ", " + who);
        });
}

// Three corners leave the fourth at the third; a height given once is the
// elevation of every corner; a record without corners is a point at the origin.
TEST(DxfSolid, ShortRecordsTakeTheDefaults)
{
    auto dir = ScratchDir("short_solids");
    const std::string path = (dir / "in.dxf").string();
    // The first record gives z (group 30) only with its first corner and has no fourth corner
    // (group 13), so (0, 1) with height 4 is expected twice, as corners three and four.
    WriteAll(path, "0\nSECTION\n2\nENTITIES\n"
                   "0\nSOLID\n8\nthree\n10\n0\n20\n0\n30\n4\n11\n1\n21\n0\n12\n0\n22\n1\n"
                   "0\nTRACE\n8\nnone\n"
                   "0\nENDSEC\n0\nEOF\n");
    auto seen = SeenByUs(path, "read");
    ASSERT_EQ(seen.size(), 2u);
    // Thickness 0 and colour 256 are not spelled out here: they come from SeenSolid's initialisers
    // and are compared as well.
    ExpectSeen(seen["three"], {"SOLID", {{0, 0, 4}, {1, 0, 4}, {0, 1, 4}, {0, 1, 4}}, {0, 0, 1}}, "three");
    ExpectSeen(seen["none"], {"TRACE", {}, {0, 0, 1}}, "none");
}

}  // namespace
