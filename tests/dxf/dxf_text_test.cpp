// Text and multiline text written by ezdxf keep their place, rotation,
// height and plane through our reader and writer, as both readers see them.
#include "db/dbhost.h"
#include "dxf_ezdxf_trip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>

namespace {

// What a reader saw of one text, all in world coordinates.
struct SeenText {
    AcGePoint3d position;
    // `along` is the unit direction of the baseline with rotation and plane already applied, so a
    // text turned by angle and one turned by a direction vector compare alike.
    AcGeVector3d along, normal;
    // The initialisers let a row leave out width and slant when it does not test them.
    double height = 0, widthFactor = 1, obliqueDeg = 0;
};

// The name is written as the text's content and read back as the map key, so it must be unique and
// a single word.
struct TextCase {
    const char* name;  // also the text's string
    const char* kind;  // "TEXT" or "MTEXT"
    const char* attributes;  // ezdxf's dxfattribs
    SeenText expected;
};

const double kHalf = std::sqrt(0.5), kCos30 = std::sqrt(0.75);

// Rows without a height expect 2.5. For -120 degrees the direction is (cos, sin) = (-0.5,
// -0.8660). In "text_upside_down" the 45 degree direction (0.7071, 0.7071) has its x mirrored by
// the -Z plane. The direction (0, 2, 0) is expected back with length one.
const TextCase kCases[] = {
    {"text_plain", "TEXT", "{'insert': (1, 2), 'height': 2}", {{1, 2, 0}, {1, 0, 0}, {0, 0, 1}, 2}},
    {"text_rotated", "TEXT", "{'insert': (3, 4), 'height': 1.5, 'rotation': 30}",
     {{3, 4, 0}, {kCos30, 0.5, 0}, {0, 0, 1}, 1.5}},
    {"text_negative_angle", "TEXT", "{'rotation': -120}", {{0, 0, 0}, {-0.5, -kCos30, 0}, {0, 0, 1}, 2.5}},
    // OCS (2, 3, 1) of -Z is world (-2, 3, -1); its x axis is world -X.
    {"text_upside_down", "TEXT", "{'insert': (2, 3, 1), 'extrusion': (0, 0, -1), 'rotation': 45}",
     {{-2, 3, -1}, {-kHalf, kHalf, 0}, {0, 0, -1}, 2.5}},
    {"text_stretched_and_slanted", "TEXT", "{'width': 0.8, 'oblique': 15, 'rotation': 90}",
     {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.5, 0.8, 15}},
    {"mtext_angle", "MTEXT", "{'insert': (5, 5), 'char_height': 3.5, 'rotation': 60}",
     {{5, 5, 0}, {0.5, kCos30, 0}, {0, 0, 1}, 3.5}},
    {"mtext_direction", "MTEXT", "{'insert': (1, 1, 1), 'char_height': 2, 'text_direction': (0, 2, 0)}",
     {{1, 1, 1}, {0, 1, 0}, {0, 0, 1}, 2}},
    {"mtext_direction_upside_down", "MTEXT", "{'extrusion': (0, 0, -1), 'text_direction': (0, -1, 0)}",
     {{0, 0, 0}, {0, -1, 0}, {0, 0, -1}, 2.5}},
};

void ExpectSeen(const SeenText& seen, const SeenText& expected, const std::string& where)
{
    // Positions and directions go through trigonometry and plane changes, so they get a wider
    // tolerance than height and width factor.
    const AcGeTol tol(1e-9, 1e-9);
    EXPECT_TRUE(seen.position.isEqualTo(expected.position, tol))
        << where << ": at " << seen.position.x << " " << seen.position.y << " " << seen.position.z;
    EXPECT_TRUE(seen.along.isEqualTo(expected.along, tol))
        << where << ": along " << seen.along.x << " " << seen.along.y << " " << seen.along.z;
    EXPECT_TRUE(seen.normal.isEqualTo(expected.normal, tol)) << where;
    EXPECT_NEAR(seen.height, expected.height, 1e-12) << where;
    EXPECT_NEAR(seen.widthFactor, expected.widthFactor, 1e-12) << where;
    EXPECT_NEAR(seen.obliqueDeg, expected.obliqueDeg, 1e-9) << where;
}

// Files each text by its string. The MTEXT rows are looked up in this map too, so they must arrive
// as objects that cast to AcDbText.
std::map<std::string, SeenText> SeenByUs(const std::string& path, const std::string& where)
{
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    EXPECT_TRUE(cadhost::ReadDxf(path, &db, error, report)) << cadhost::ToUtf8(error);
    EXPECT_EQ(report.notReadTotal(), 0) << where << ": " << cadhost::ToUtf8(report.summary());
    std::map<std::string, SeenText> seen;
    AcDbObjectPointer<AcDbBlockTableRecord> model(cadhost::db::ModelSpaceId(&db));
    for (AcDbObjectId id : model->entityIds()) {
        AcDbObjectPointer<AcDbEntity> e(id);
        const AcDbText* t = AcDbText::cast(e.object());
        if (!t)
            continue;
        // The slant is turned from radians into degrees, the unit of the table and of ezdxf: 15
        // degrees is held as about 0.2618.
        SeenText s{t->position(), cadhost::db::AxesOf(*t).along, t->normal(), t->height(), t->widthFactor(),
                   t->oblique() * 180.0 / 3.14159265358979323846};
        seen[cadhost::ToUtf8(t->textString())] = s;
    }
    return seen;
}

// The two kinds need different handling: a TEXT keeps its insert and rotation in its own plane, so
// both go through to_wcs, while an MTEXT insert is already in world coordinates and
// get_text_direction settles angle or vector. MTEXT has no width factor or slant, so 1 and 0 are
// printed to keep the line at thirteen fields.
const char* kPrint = R"(import sys, ezdxf
from ezdxf.math import OCS, Vec3
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    n = Vec3(e.dxf.extrusion)
    if e.dxftype() == 'TEXT':
        ocs = OCS(n)
        p, d = ocs.to_wcs(e.dxf.insert), ocs.to_wcs(Vec3.from_deg_angle(e.dxf.rotation))
        name, h, w, o = e.dxf.text, e.dxf.height, e.dxf.width, e.dxf.oblique
    elif e.dxftype() == 'MTEXT':
        p, d = Vec3(e.dxf.insert), e.get_text_direction().normalize()
        name, h, w, o = e.text, e.dxf.char_height, 1, 0
    else:
        continue
    print(name, *p, *d, *n, h, w, o)
)";

std::map<std::string, SeenText> SeenByEzdxf(const std::filesystem::path& dir, const std::string& path)
{
    std::map<std::string, SeenText> seen;
    std::istringstream lines(EzdxfPrints(dir, kPrint, path));
    std::string name;
    SeenText s;
    // A line counts only if all thirteen fields parse; the first one that does not ends the loop.
    while (lines >> name >> s.position.x >> s.position.y >> s.position.z >> s.along.x >> s.along.y >> s.along.z >>
           s.normal.x >> s.normal.y >> s.normal.z >> s.height >> s.widthFactor >> s.obliqueDeg)
        seen[name] = s;
    return seen;
}

TEST(DxfText, RotationHeightAndPlaneSurviveBothReaders)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    auto dir = ScratchDir("text_rotation");
    std::string body;
    // The first letter of the kind picks the call, so "text_plain" becomes
    // msp.add_text('text_plain', dxfattribs={...}).
    for (const TextCase& c : kCases)
        body += std::string(c.kind[0] == 'M' ? "msp.add_mtext" : "msp.add_text") + "('" + c.name +
                "', dxfattribs=" + c.attributes + ")\n";
    EzdxfTrip trip;
    TripThroughEzdxf(dir, body, trip);
    // A fatal failure in the helper does not end this test by itself.
    if (HasFatalFailure())
        return;
    // Three readings are held against one table: the file before our writer, ezdxf's view of what
    // we wrote, and our own view of it. Together they show whether reading or writing lost a
    // value.
    auto read = SeenByUs(trip.in, "read"), ezdxf = SeenByEzdxf(dir, trip.out), back = SeenByUs(trip.out, "read back");
    for (const TextCase& c : kCases)
        ExpectEachReading(read, ezdxf, back, c.name, [&](const SeenText& seen, const std::string& who) {
            ExpectSeen(seen, c.expected, std::string(c.name) + ", " + who);
        });
}

}  // namespace
