// Files before R11 give an entity's points in 2D and its height once, as its
// elevation: the points read stand at that height, unless they give a z of
// their own, and stay there through a save.
#include "base/text.h"
#include "db/acdb.h"
#include "db/dbhost.h"
#include "db/dbsolid.h"
#include "dxf/dxfio.h"
#include "dxf/dxfkept.h"
#include "dxf_ezdxf_trip.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Each entity sits alone on a layer that names its case, and Heights() uses that layer as its key.
// Group 38 carries the elevation of 5. Only "own_z" has a group 30, and only for its first point,
// so one line shows both rules. Block B is there for the INSERT to refer to.
const char* const kElevated = R"(0
SECTION
2
HEADER
9
$ACADVER
1
AC1009
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
8
0
2
B
70
0
10
0
20
0
0
ENDBLK
8
0
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
line
38
5.0
10
0
20
0
11
10
21
0
0
LINE
8
own_z
38
5.0
10
0
20
0
30
1.0
11
10
21
0
0
CIRCLE
8
circle
38
5.0
10
0
20
0
40
3
0
ARC
8
arc
38
5.0
10
0
20
0
40
3
50
0
51
90
0
POINT
8
point
38
5.0
10
1
20
1
0
TEXT
8
text
38
5.0
10
0
20
0
40
1
1
note
0
INSERT
8
insert
38
5.0
2
B
10
3
20
3
0
SOLID
8
solid
38
5.0
10
0
20
0
11
1
21
0
12
0
22
1
13
1
23
1
0
ENDSEC
0
EOF
)";

// The z of every defining point of each entity, by layer.
std::map<std::string, std::vector<double>> Heights(AcDbDatabase& db)
{
    std::map<std::string, std::vector<double>> heights;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.currentSpaceId(), AcDb::kForRead), Acad::eOk);
    // The expectation above does not stop the function, so a space that failed to open must be
    // caught before it is used.
    if (!space)
        return heights;
    for (AcDbObjectId id : space->entityIds()) {
        AcDbEntity* e = nullptr;
        // An entity that cannot be opened adds no entry, and the comparison with the expected map
        // then fails for its layer.
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        // A reference into the map, filled by the branch that fits. Most branches replace the
        // whole list, so two such entities on one layer would leave just the later one's heights.
        std::vector<double>& z = heights[cadhost::ToUtf8(e->layer())];
        if (const AcDbLine* line = AcDbLine::cast(e)) {
            z = {line->startPoint().z, line->endPoint().z};
        } else if (const AcDbArc* arc = AcDbArc::cast(e)) {
            z = {arc->center().z};
        } else if (const AcDbCircle* circle = AcDbCircle::cast(e)) {
            z = {circle->center().z};
        } else if (const AcDbPoint* point = AcDbPoint::cast(e)) {
            z = {point->position().z};
        } else if (const AcDbText* text = AcDbText::cast(e)) {
            z = {text->position().z};
        } else if (const AcDbBlockReference* insert = AcDbBlockReference::cast(e)) {
            z = {insert->position().z};
        } else if (const auto* solid = cadhost::db::FilledQuad::cast(e)) {
            // The corners are appended in turn, so a solid gives four values and one corner left
            // at 0 shows up.
            for (Adesk::UInt16 i = 0; i < 4; ++i) {
                AcGePoint3d p;
                solid->getPointAt(i, p);
                z.push_back(p.z);
            }
        }
        // Reached from every branch, so each opened entity is closed before the next one; the
        // space itself stays open until the loop ends.
        e->close();
    }
    space->close();
    return heights;
}

TEST(DxfElevation, RaisesThePointsThatHaveNoHeightOfTheirOwn)
{
    const auto dir = ScratchDir("elevation");
    const std::string in = (dir / "in.dxf").string(), out = (dir / "out.dxf").string();
    WriteAll(in, kElevated);
    // In "own_z" the start keeps its 1 and the end, which has no z, is raised to 5. Comparing
    // whole maps also catches a missing or unexpected layer.
    const std::map<std::string, std::vector<double>> expected{
        {"line", {5, 5}},   {"own_z", {1, 5}},    {"circle", {5}}, {"arc", {5}},
        {"point", {5}},     {"text", {5}},        {"insert", {5}}, {"solid", {5, 5, 5, 5}}};
    std::wstring error;
    cadhost::ReadReport report;
    AcDbDatabase db(true, true);
    ASSERT_TRUE(cadhost::ReadDxf(in, &db, error, report)) << cadhost::ToUtf8(error);
    EXPECT_EQ(Heights(db), expected);

    ASSERT_TRUE(cadhost::WriteDxf(out, &db, error)) << cadhost::ToUtf8(error);
    // A second, new database, so the heights can only come from the file just written.
    AcDbDatabase again(true, true);
    ASSERT_TRUE(cadhost::ReadDxf(out, &again, error, report)) << cadhost::ToUtf8(error);
    EXPECT_EQ(Heights(again), expected);
}

}  // namespace

namespace {

// A height or thickness given as a hexadecimal number, which the reader
// takes, is saved as a decimal that other readers take too.
TEST(DxfElevation, NumbersInOtherFormsAreSavedAsDecimals)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    const auto dir = ScratchDir("elevation_hex");
    const std::string in = (dir / "in.dxf").string(), out = (dir / "out.dxf").string();
    // The numbers are hexadecimal floats: 0x1p1 is 2, 0x1p2 is 4 and 0x1p3 is 8. The one in the
    // TEXT also has blanks around it. The text has a second, alignment point, which must be raised
    // as well as the first.
    WriteAll(in, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                 "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n39\n0x1p1\n40\n3\n"
                 "0\nTEXT\n8\n0\n38\n 0x1p2 \n10\n1\n20\n1\n40\n1\n1\nnote\n72\n1\n11\n5\n21\n5\n"
                 "0\n3DFACE\n8\n0\n38\n0x1p3\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n"
                 "0\nENDSEC\n0\nEOF\n");
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    // The same object goes to the reader and then to the writer, so what the first puts in it can
    // reach the second. It has to live across both calls.
    cadhost::dxf::KeptDrawing kept;
    ASSERT_TRUE(cadhost::ReadDxf(in, &db, error, report, &kept)) << cadhost::ToUtf8(error);
    ASSERT_TRUE(cadhost::WriteDxf(out, &db, error, &kept)) << cadhost::ToUtf8(error);
    const std::string printed = EzdxfPrints(dir, R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == 'CIRCLE':
        print('circle', e.dxf.thickness)
    elif e.dxftype() == 'TEXT':
        print('text', e.dxf.insert.z, e.dxf.align_point.z)
    else:
        print('face', e.dxf.vtx0.z, e.dxf.vtx2.z)
)",
                                            out);
    // The face is checked at two corners, since each corner is stored with its own z. Exact text
    // is enough because 2, 4 and 8 print without rounding.
    EXPECT_EQ(printed, "circle 2.0\ntext 4.0 4.0\nface 8.0 8.0\n");
}

}  // namespace
