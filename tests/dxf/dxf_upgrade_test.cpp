// Records of a drawing before R13 in the form of 2000: each code under the
// subclass a reader looks for it in, the old file's handles and what cannot
// be written validly left out, and what has no safe form refused. Records
// that have their markers already (R13 on) keep them and their order.
#include "dxf/dxfupgrade.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using cadhost::dxf::Pairs;
using cadhost::dxf::PairList;
using cadhost::dxf::RawFile;
using cadhost::dxf::UpgradedEntity;

// Records from "code value" lines, a new record at each code 0.
std::vector<Pairs> Records(const std::string& text)
{
    std::vector<Pairs> records;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        int code = std::stoi(line.substr(0, space));
        if (code == 0)
            records.emplace_back();
        records.back().items.emplace_back(code, space == std::string::npos ? "" : line.substr(space + 1));
    }
    return records;
}

// What the save writes besides the defaults, and the kinds the file has class records for.
const cadhost::dxf::TableNames kNames = {{"Romans"}, {"Dashed"}, {"ACME_PART"}};

// What the save keeps of an entity the host reads from the record's text.
cadhost::dxf::ReadAttributes ReadAttributesOf(const std::string& record, const char* version = "AC1009")
{
    const std::vector<Pairs> records = Records(record);
    RawFile raw;
    raw.version = version;
    return cadhost::dxf::KeepReadAttributes(records.front(), raw, kNames);
}

bool Upgrade(const std::string& text, UpgradedEntity& entity, bool attributes = false)
{
    const std::vector<Pairs> records = Records(text);
    std::vector<const Pairs*> pointers;
    for (const Pairs& r : records)
        pointers.push_back(&r);
    RawFile raw;
    raw.version = "AC1009";
    const cadhost::dxf::TableNames& names = kNames;
    return attributes ? cadhost::dxf::UpgradeAttributes(pointers, raw, names, entity)
                      : cadhost::dxf::UpgradeEntity(pointers, raw, names, entity);
}

std::string Body(const PairList& body)
{
    std::string s;
    for (const auto& [code, value] : body)
        s += std::to_string(code) + " " + value + "\n";
    return s;
}

struct FormCase {
    const char* name;
    const char* records;
    std::vector<const char*> bodies;  // of each record, "code value" lines
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class UpgradedForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(UpgradedForm, PutsEachCodeUnderItsSubclass)
{
    UpgradedEntity entity;
    ASSERT_TRUE(Upgrade(GetParam().records, entity));
    ASSERT_EQ(entity.records.size(), GetParam().bodies.size());
    for (size_t i = 0; i < entity.records.size(); ++i)
        EXPECT_EQ(Body(entity.records[i].body), GetParam().bodies[i]) << "record " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UpgradedForm,
    ::testing::Values(
        // The prompt, tag and flags belong to the definition, the rest to the text (its style is saved).
        FormCase{"attdef", "0 ATTDEF\n5 2A\n8 NOTES\n10 1.0\n20 2.0\n30 0.0\n40 2.5\n1 default\n3 Prompt\n"
                           "2 TAG\n70 0\n73 8\n7 ROMANS\n72 1\n11 1.0\n21 2.0\n31 0.0\n74 2",
                 {"100 AcDbEntity\n8 NOTES\n100 AcDbText\n10 1.0\n20 2.0\n30 0.0\n40 2.5\n"
                  "1 default\n7 ROMANS\n72 1\n11 1.0\n21 2.0\n31 0.0\n"
                  "100 AcDbAttributeDefinition\n3 Prompt\n2 TAG\n70 0\n73 8\n74 2\n"}},
        // Handles and reactors of the old file go; linetypes the save has no record of fall back to the layer's.
        FormCase{"face_common_part", "0 3DFACE\n5 2B\n102 {ACAD_REACTORS\n330 1F\n102 }\n330 1F\n6 HIDDEN\n62 3\n"
                                     "10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n12 1\n22 1\n32 0\n13 1\n23 1\n33 0",
                 {"100 AcDbEntity\n8 0\n62 3\n100 AcDbFace\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n"
                  "12 1\n22 1\n32 0\n13 1\n23 1\n33 0\n"}},
        // Extension data stays, a handle in it as the file's for the save to resolve.
        FormCase{"xdata_kept", "0 SHAPE\n8 S\n6 DASHED\n10 1\n20 1\n30 0\n40 2\n2 BOX\n1001 OTHER\n1000 kept",
                 {"100 AcDbEntity\n8 S\n6 DASHED\n100 AcDbShape\n10 1\n20 1\n30 0\n40 2\n2 BOX\n"
                  "1001 OTHER\n1000 kept\n"}},
        FormCase{"xdata_with_handles", "0 SOLID\n8 \n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n12 0\n22 1\n32 0\n13 0\n23 1\n"
                                       "33 0\n1001 OTHER\n1005 2A",
                 {"100 AcDbEntity\n8 0\n100 AcDbTrace\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n12 0\n"
                  "22 1\n32 0\n13 0\n23 1\n33 0\n1001 OTHER\n1005 2A\n"}},
        // An elevation of before R11 raises the points that have no z of their own, and goes.
        FormCase{"elevated_face", "0 3DFACE\n8 0\n38 5.0\n10 0\n20 0\n11 1\n21 0\n31 2\n12 1\n22 1\n13 0\n23 1",
                 {"100 AcDbEntity\n8 0\n100 AcDbFace\n10 0\n20 0\n30 5.0\n11 1\n21 0\n31 2\n12 1\n22 1\n"
                  "32 5.0\n13 0\n23 1\n33 5.0\n"}},
        FormCase{"elevated_shape", "0 SHAPE\n8 0\n38 5.0\n10 1\n20 1\n40 2\n2 BOX",
                 {"100 AcDbEntity\n8 0\n100 AcDbShape\n10 1\n20 1\n30 5.0\n40 2\n2 BOX\n"}},
        FormCase{"zero_elevation", "0 SHAPE\n8 0\n38 0\n10 1\n20 1\n40 2\n2 BOX",
                 {"100 AcDbEntity\n8 0\n100 AcDbShape\n10 1\n20 1\n40 2\n2 BOX\n"}},
        // The angles belong to the arc, the vertical alignment to the text's second part.
        FormCase{"arc", "0 ARC\n8 A\n10 5\n20 5\n30 0\n40 0\n50 0\n51 90",
                 {"100 AcDbEntity\n8 A\n100 AcDbCircle\n10 5\n20 5\n30 0\n40 0\n100 AcDbArc\n50 0\n51 90\n"}},
        FormCase{"text", "0 TEXT\n8 T\n10 0\n20 0\n30 0\n40 0\n1 flat\n72 1\n11 1\n21 0\n31 0\n73 2",
                 {"100 AcDbEntity\n8 T\n100 AcDbText\n10 0\n20 0\n30 0\n40 0\n1 flat\n72 1\n11 1\n21 0\n31 0\n"
                  "100 AcDbText\n73 2\n"}},
        FormCase{"polyface", "0 POLYLINE\n8 M\n66 1\n10 0\n20 0\n30 0\n70 64\n71 3\n72 1\n0 VERTEX\n8 M\n"
                             "10 0\n20 0\n30 0\n70 192\n0 VERTEX\n8 M\n10 1\n20 0\n30 0\n70 192\n0 VERTEX\n"
                             "8 M\n10 1\n20 1\n30 0\n70 192\n0 VERTEX\n8 M\n10 0\n20 0\n30 0\n70 128\n71 1\n"
                             "72 2\n73 3\n0 SEQEND\n8 M",
                 {"100 AcDbEntity\n8 M\n100 AcDbPolyFaceMesh\n66 1\n10 0\n20 0\n30 0\n70 64\n71 3\n72 1\n",
                  "100 AcDbEntity\n8 M\n100 AcDbVertex\n100 AcDbPolyFaceMeshVertex\n10 0\n20 0\n30 0\n70 192\n",
                  "100 AcDbEntity\n8 M\n100 AcDbVertex\n100 AcDbPolyFaceMeshVertex\n10 1\n20 0\n30 0\n70 192\n",
                  "100 AcDbEntity\n8 M\n100 AcDbVertex\n100 AcDbPolyFaceMeshVertex\n10 1\n20 1\n30 0\n70 192\n",
                  "100 AcDbEntity\n8 M\n100 AcDbFaceRecord\n10 0\n20 0\n30 0\n70 128\n71 1\n72 2\n73 3\n",
                  "100 AcDbEntity\n8 M\n"}},
        FormCase{"polygon_mesh", "0 POLYLINE\n8 M\n66 1\n70 16\n71 2\n72 1\n0 VERTEX\n8 M\n10 0\n20 0\n30 0\n"
                                 "70 64\n0 VERTEX\n8 M\n10 1\n20 0\n30 1\n70 64\n0 SEQEND\n8 M",
                 {"100 AcDbEntity\n8 M\n100 AcDbPolygonMesh\n66 1\n70 16\n71 2\n72 1\n",
                  "100 AcDbEntity\n8 M\n100 AcDbVertex\n100 AcDbPolygonMeshVertex\n10 0\n20 0\n30 0\n70 64\n",
                  "100 AcDbEntity\n8 M\n100 AcDbVertex\n100 AcDbPolygonMeshVertex\n10 1\n20 0\n30 1\n70 64\n",
                  "100 AcDbEntity\n8 M\n"}},
        // Marked already: the order stays; handle, owner, reactors and extension dictionary go.
        FormCase{"marked_face", "0 3DFACE\n5 2B\n102 {ACAD_REACTORS\n330 1F\n102 }\n102 {ACAD_XDICTIONARY\n"
                                "360 2C\n102 }\n330 1F\n100 AcDbEntity\n8 F\n6 HIDDEN\n62 3\n100 AcDbFace\n"
                                "10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n12 1\n22 1\n32 0\n13 1\n23 1\n33 0\n"
                                "1001 OTHER\n1000 kept",
                 {"100 AcDbEntity\n8 F\n62 3\n100 AcDbFace\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n"
                  "12 1\n22 1\n32 0\n13 1\n23 1\n33 0\n1001 OTHER\n1000 kept\n"}},
        // Without a layer it is on 0; an elevation of its own is kept, and so is a handle in its
        // extension data, for the save to resolve.
        FormCase{"marked_solid3d", "0 3DSOLID\n100 AcDbEntity\n100 AcDbModelerGeometry\n70 1\n38 2.5\n"
                                   "1001 OTHER\n1005 2A",
                 {"100 AcDbEntity\n8 0\n100 AcDbModelerGeometry\n70 1\n38 2.5\n1001 OTHER\n1005 2A\n"}},
        FormCase{"marked_leader", "0 LEADER\n100 AcDbEntity\n8 0\n100 AcDbLeader\n3 Standard\n71 1\n76 2\n"
                                  "10 0\n20 0\n30 0\n10 5\n20 5\n30 0",
                 {"100 AcDbEntity\n8 0\n100 AcDbLeader\n3 Standard\n71 1\n76 2\n10 0\n20 0\n30 0\n"
                  "10 5\n20 5\n30 0\n"}},
        FormCase{"marked_polyface", "0 POLYLINE\n100 AcDbEntity\n8 M\n100 AcDbPolyFaceMesh\n66 1\n70 64\n"
                                    "0 VERTEX\n100 AcDbEntity\n8 M\n100 AcDbVertex\n100 AcDbPolyFaceMeshVertex\n"
                                    "10 0\n20 0\n30 0\n70 192\n0 SEQEND\n100 AcDbEntity\n8 M",
                 {"100 AcDbEntity\n8 M\n100 AcDbPolyFaceMesh\n66 1\n70 64\n",
                  "100 AcDbEntity\n8 M\n100 AcDbVertex\n100 AcDbPolyFaceMeshVertex\n10 0\n20 0\n30 0\n70 192\n",
                  "100 AcDbEntity\n8 M\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpgradedForm, AttributesOfAnInsertGoUnderTheirSubclassesAndEndWithTheSequence)
{
    UpgradedEntity entity;
    // A style the save does not write falls back to the default.
    ASSERT_TRUE(Upgrade("0 ATTRIB\n8 0\n10 1\n20 1\n30 0\n40 2\n1 900\n7 GOTHIC\n2 WIDTH\n70 0\n"
                        "0 SEQEND\n8 0", entity, true));
    ASSERT_EQ(entity.records.size(), 2u);
    EXPECT_EQ(Body(entity.records[0].body),
              "100 AcDbEntity\n8 0\n100 AcDbText\n10 1\n20 1\n30 0\n40 2\n1 900\n100 AcDbAttribute\n2 WIDTH\n70 0\n");
    EXPECT_FALSE(Upgrade("0 ATTRIB\n8 0\n10 1\n20 1\n30 0\n40 2\n1 900\n2 WIDTH", entity, true)) << "no SEQEND";
}

TEST(UpgradedForm, ViewportTakesItsViewFromTheExtensionData)
{
    const std::string view = "1001 ACAD\n1000 MVIEW\n1002 {\n"
                             "1070 16\n1010 1\n1020 2\n1030 3\n1010 0\n1020 0\n1030 1\n1040 10\n1040 40\n"
                             "1040 20\n1040 15\n"
                             "1040 50\n1040 0\n1040 0\n1070 0\n1070 500\n1070 1\n1070 3\n1070 1\n1070 0\n"
                             "1070 0\n1070 0\n"
                             "1040 0\n1040 0\n1040 0\n1040 10\n1040 10\n1040 5\n1040 5\n1070 0\n1002 {\n";
    const std::string head = "0 VIEWPORT\n67 1\n8 0\n10 50\n20 50\n30 0\n40 80\n41 60\n68 1\n69 2\n" + view;
    UpgradedEntity entity;
    ASSERT_TRUE(Upgrade(head + "1002 }\n1002 }", entity));
    EXPECT_EQ(Body(entity.records[0].body),
              "100 AcDbEntity\n67 1\n8 0\n100 AcDbViewport\n10 50\n20 50\n30 0\n40 80\n41 60\n68 1\n69 2\n"
              "12 20\n22 15\n13 0\n23 0\n14 10\n24 10\n15 5\n25 5\n16 0\n26 0\n36 1\n17 1\n27 2\n37 3\n"
              "42 50\n43 0\n44 0\n45 40\n50 0\n51 10\n72 500\n90 480\n1 \n281 0\n71 0\n");
    // The layers it freezes, by name for the save to give their handles.
    ASSERT_TRUE(Upgrade(head + "1003 HIDDEN\n1003 NOTES\n1002 }\n1002 }", entity));
    const std::string body = Body(entity.records[0].body);
    EXPECT_NE(body.find("72 500\n331 HIDDEN\n331 NOTES\n90 480\n"), std::string::npos) << body;
    EXPECT_EQ(entity.layers.count("HIDDEN"), 1u);
    EXPECT_TRUE(entity.records[0].layersByName);
    EXPECT_FALSE(Upgrade(head + "1003 HIDDEN\n1002 }", entity)) << "the data is not closed";
    EXPECT_FALSE(Upgrade("0 VIEWPORT\n8 0\n10 50\n20 50\n30 0\n40 80\n41 60\n68 1\n69 2", entity)) << "no view";
    // Raised by an elevation before R11: its centre takes it, the view codes do not.
    const std::string raised = "0 VIEWPORT\n67 1\n8 0\n38 5\n10 50\n20 50\n40 80\n41 60\n68 1\n69 2\n" + view;
    ASSERT_TRUE(Upgrade(raised + "1002 }\n1002 }", entity));
    EXPECT_EQ(Body(entity.records[0].body),
              "100 AcDbEntity\n67 1\n8 0\n100 AcDbViewport\n10 50\n20 50\n30 5\n40 80\n41 60\n68 1\n69 2\n"
              "12 20\n22 15\n13 0\n23 0\n14 10\n24 10\n15 5\n25 5\n16 0\n26 0\n36 1\n17 1\n27 2\n37 3\n"
              "42 50\n43 0\n44 0\n45 40\n50 0\n51 10\n72 500\n90 480\n1 \n281 0\n71 0\n");
    // One of R13 or R14 has its markers, and the same view.
    ASSERT_TRUE(Upgrade("0 VIEWPORT\n5 3A\n330 1B\n100 AcDbEntity\n67 1\n8 0\n100 AcDbViewport\n10 50\n20 50\n"
                        "30 0\n40 80\n41 60\n68 1\n69 2\n" + view + "1002 }\n1002 }",
                        entity));
    EXPECT_EQ(Body(entity.records[0].body),
              "100 AcDbEntity\n67 1\n8 0\n100 AcDbViewport\n10 50\n20 50\n30 0\n40 80\n41 60\n68 1\n69 2\n"
              "12 20\n22 15\n13 0\n23 0\n14 10\n24 10\n15 5\n25 5\n16 0\n26 0\n36 1\n17 1\n27 2\n37 3\n"
              "42 50\n43 0\n44 0\n45 40\n50 0\n51 10\n72 500\n90 480\n1 \n281 0\n71 0\n");
}

TEST(UpgradedForm, RefusesWhatHasNoSafeForm)
{
    UpgradedEntity entity;
    for (const char* records : {
             "0 3DLINE\n8 0\n10 0\n20 0\n30 0\n11 1\n21 1\n31 1",
             "0 POLYLINE\n8 0\n66 1\n70 0\n0 VERTEX\n8 0\n10 0\n20 0\n0 SEQEND\n8 0",  // a plain polyline
             "0 POLYLINE\n8 0\n66 1\n70 64\n0 VERTEX\n8 0\n10 0\n20 0\n70 192",        // no SEQEND
             "0 3DFACE\n8 0\n10 0\n20 0\n30 0\n0 SEQEND\n8 0",                         // followers it has not
             "0 INSERT\n8 0\n2 B\n10 0\n20 0\n0 VERTEX\n8 0\n0 SEQEND\n8 0",
             // Marked: a kind that needs a class record the file and the save lack, one whose content
             // lives in objects, a viewport without its view, markers out of place.
             "0 OTHER_PART\n100 AcDbEntity\n8 0\n100 AcDbOtherPart\n70 1",
             "0 IMAGE\n100 AcDbEntity\n8 0\n100 AcDbRasterImage\n10 0\n20 0\n30 0\n340 2F",
             "0 VIEWPORT\n100 AcDbEntity\n67 1\n8 0\n100 AcDbViewport\n10 0\n20 0\n30 0",
             "0 3DFACE\n100 AcDbFace\n8 0\n10 0\n20 0\n30 0",
             "0 POLYLINE\n100 AcDbEntity\n8 0\n100 AcDb2dPolyline\n66 1\n70 0\n0 VERTEX\n100 AcDbEntity\n"
             "8 0\n100 AcDbVertex\n100 AcDb2dVertex\n10 0\n20 0\n0 SEQEND\n100 AcDbEntity\n8 0",
         })
        EXPECT_FALSE(Upgrade(records, entity)) << records;
}

// A record of R13 on keeps its references as handles of the file for the
// save to resolve, notes the dimension style a leader names, and is kept
// where its kind needs a class record the file or the save has.
TEST(UpgradedForm, KeepsReferencesStylesAndKindsWithClassRecords)
{
    struct Case {
        const char* records;
        const char* body;
        const char* handle;
    };
    for (const Case& c : {
             Case{"0 LEADER\n5 3F\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbLeader\n3 Arrows\n340 2F",
                  "100 AcDbEntity\n8 0\n100 AcDbLeader\n3 Arrows\n340 2F\n", "3F"},
             Case{"0 MESH\n100 AcDbEntity\n8 0\n100 AcDbSubDMesh\n71 2",
                  "100 AcDbEntity\n8 0\n100 AcDbSubDMesh\n71 2\n", ""},
             Case{"0 ACME_PART\n5 0040\n100 AcDbEntity\n8 0\n100 AcDbAcmePart\n70 1\n360 41",
                  "100 AcDbEntity\n8 0\n100 AcDbAcmePart\n70 1\n360 41\n", "40"},
             Case{"0 VIEWPORT\n100 AcDbEntity\n67 1\n8 0\n100 AcDbViewport\n10 0\n20 0\n30 0\n40 8\n41 6\n"
                  "68 1\n69 2\n12 0\n22 0\n331 2A\n90 0",
                  "100 AcDbEntity\n67 1\n8 0\n100 AcDbViewport\n10 0\n20 0\n30 0\n40 8\n41 6\n68 1\n69 2\n"
                  "12 0\n22 0\n331 2A\n90 0\n", ""},
         }) {
        UpgradedEntity entity;
        ASSERT_TRUE(Upgrade(c.records, entity)) << c.records;
        ASSERT_EQ(entity.records.size(), 1u);
        EXPECT_EQ(Body(entity.records[0].body), c.body);
        EXPECT_EQ(entity.records[0].handle, c.handle) << c.records;
        EXPECT_FALSE(entity.records[0].layersByName) << c.records;
    }
    UpgradedEntity leader;
    ASSERT_TRUE(Upgrade("0 LEADER\n100 AcDbEntity\n8 0\n100 AcDbLeader\n3 Arrows", leader));
    EXPECT_EQ(leader.dimStyles, std::set<std::string>{"Arrows"});
    PairList record;
    EXPECT_TRUE(cadhost::dxf::StandardClass("MULTILEADER", record));
    EXPECT_FALSE(cadhost::dxf::StandardClass("LINE", record)) << "a kind of 2000 needs none";
}

// Of a record the host reads, what its database does not hold: only values
// other than the defaults (so that a drawing without them saves as before),
// and only a linetype or style the save writes.
TEST(ReadAttributes, KeepsWhatDiffersFromTheDefaultsAndNamesWhatTheSaveWrites)
{
    struct Case {
        const char* record;
        const char* common;
        const char* style;
        const char* xdata;
        std::set<std::string> appIds;
        const char* thickness = "";
    };
    for (const Case& c : {
             Case{"0 LINE\n5 2A\n8 0\n6 DASHED\n48 2.5\n10 0\n20 0\n11 1\n21 1", "6 DASHED\n48 2.5\n", "", "", {}},
             Case{"0 LINE\n8 0\n6 BYLAYER\n48 1.0\n370 -1\n10 0\n20 0", "", "", "", {}},
             Case{"0 CIRCLE\n8 0\n6 BYBLOCK\n370 50\n40 1", "6 BYBLOCK\n370 50\n", "", "", {}},
             Case{"0 CIRCLE\n8 0\n6 HIDDEN\n40 1", "", "", "", {}},  // a linetype the save does not write
             Case{"0 TEXT\n8 0\n1 note\n7 ROMANS", "", "ROMANS", "", {}},
             Case{"0 TEXT\n8 0\n1 note\n7 STANDARD", "", "", "", {}},
             Case{"0 TEXT\n8 0\n1 note\n7 OTHER", "", "", "", {}},
             Case{"0 MTEXT\n100 AcDbEntity\n8 0\n6 Dashed\n100 AcDbMText\n1 note\n7 Romans", "6 Dashed\n",
                  "Romans", "", {}},
             Case{"0 CIRCLE\n8 0\n39 2.5\n40 1", "", "", "", {}, "2.5"},
             Case{"0 POLYLINE\n8 0\n66 1\n39 0.0\n70 1", "", "", "", {}},
             Case{"0 ARC\n8 0\n40 1\n1001 OTHERAPP\n1000 x\n1005 2B\n1001 MORE\n1070 3", "", "",
                  "1001 OTHERAPP\n1000 x\n1005 2B\n1001 MORE\n1070 3\n", {"OTHERAPP", "MORE"}},
         }) {
        const cadhost::dxf::ReadAttributes read = ReadAttributesOf(c.record);
        EXPECT_EQ(Body(read.common), c.common) << c.record;
        EXPECT_EQ(read.style, c.style) << c.record;
        EXPECT_EQ(Body(read.xdata), c.xdata) << c.record;
        EXPECT_EQ(read.appIds, c.appIds) << c.record;
        EXPECT_EQ(read.thickness, c.thickness) << c.record;
    }
}

TEST(ReadAttributes, KeepTheLayoutOfTextsThatIsNotTheDefault)
{
    struct Case {
        const char* record;
        const char* layout;
        const char* after;
    };
    for (const Case& c : {
             Case{"0 TEXT\n8 0\n10 1\n20 1\n1 left\n11 5\n21 5", "", ""},  // a point no justification uses
             Case{"0 TEXT\n8 0\n10 1\n20 1\n1 c\n72 1\n11 5\n21 6\n31 2", "72 1\n11 5\n21 6\n31 2\n", ""},
             Case{"0 TEXT\n8 0\n38 4\n10 1\n20 1\n1 raised\n11 5\n21 6\n73 3", "11 5\n21 6\n31 4\n", "73 3\n"},
             Case{"0 TEXT\n8 0\n10 1\n20 1\n1 m\n71 4\n72 0\n73 0", "71 4\n", ""},
             Case{"0 MTEXT\n100 AcDbEntity\n8 0\n100 AcDbMText\n10 0\n20 0\n41 30\n71 5\n72 1\n44 1.5\n1 w",
                  "41 30\n71 5\n44 1.5\n", ""},
             Case{"0 MTEXT\n100 AcDbEntity\n8 0\n100 AcDbMText\n10 0\n20 0\n41 0\n71 1\n1 w", "", ""},
             // A dimension's text placement, where it differs from what a reader takes without it.
             Case{"0 DIMENSION\n100 AcDbEntity\n8 0\n100 AcDbDimension\n2 *D1\n10 0\n20 0\n70 0\n71 5\n72 1\n"
                  "41 1.0\n53 0\n51 0\n1 <>\n100 AcDbAlignedDimension\n13 0\n23 0",
                  "", ""},
             Case{"0 DIMENSION\n100 AcDbEntity\n8 0\n100 AcDbDimension\n2 *D1\n10 0\n20 0\n70 0\n71 1\n53 30\n"
                  "1 <>\n100 AcDbAlignedDimension\n41 7",
                  "71 1\n53 30\n", ""},
             Case{"0 POINT\n8 0\n10 1\n20 1\n50 30", "50 30\n", ""},
             Case{"0 POINT\n8 0\n10 1\n20 1\n50 0", "", ""},
         }) {
        const cadhost::dxf::ReadAttributes read = ReadAttributesOf(c.record);
        EXPECT_EQ(Body(read.layout), c.layout) << c.record;
        EXPECT_EQ(Body(read.layoutAfter), c.after) << c.record;
    }
}

// A hatch's pattern lines and curved loops, which the database does not
// hold, as the file gave them; a loop's links to the entities it came from,
// handles of the file, are not kept.
TEST(ReadAttributes, KeepWhatAHatchDrawsThatTheDatabaseDoesNot)
{
    const std::string head = "0 HATCH\n100 AcDbEntity\n8 0\n100 AcDbHatch\n10 0\n20 0\n30 0\n210 0\n220 0\n230 1\n";
    const std::string square = "91 1\n92 3\n72 1\n73 1\n93 3\n10 0\n20 0\n42 0.5\n10 5\n20 0\n42 0\n10 5\n20 5\n42 0\n97 0\n";
    const std::string curved = "91 1\n92 1\n93 2\n72 3\n10 5\n20 5\n11 2\n21 0\n40 0.5\n50 0\n51 180\n73 1\n"
                               "72 1\n10 3\n20 5\n11 7\n21 5\n97 1\n330 2F\n";
    const std::string lines = "52 30\n41 2\n77 0\n78 1\n53 75\n43 0\n44 0\n45 -6.1\n46 1.6\n79 2\n49 1\n49 -0.5\n";
    struct Case {
        std::string record, pattern, boundary;
    };
    for (const Case& c : {
             Case{head + "2 SOLID\n70 1\n71 0\n" + square + "75 0\n76 1\n98 0", "", ""},
             Case{head + "2 ANSI31\n70 0\n71 0\n" + square + "75 1\n76 1\n" + lines + "47 0.1\n98 1\n10 1\n20 1",
                  lines, ""},
             Case{head + "2 ANSI31\n70 0\n71 0\n" + square + "75 0\n76 1\n98 0", "", ""},  // no lines to keep
             Case{head + "2 SOLID\n70 1\n71 1\n" + curved + "75 0\n76 1\n98 0", "",
                  "91 1\n92 1\n93 2\n72 3\n10 5\n20 5\n11 2\n21 0\n40 0.5\n50 0\n51 180\n73 1\n"
                  "72 1\n10 3\n20 5\n11 7\n21 5\n97 0\n"},
         }) {
        const cadhost::dxf::ReadAttributes read = ReadAttributesOf(c.record, "AC1015");
        EXPECT_EQ(Body(read.pattern), c.pattern) << c.record;
        EXPECT_EQ(Body(read.boundary), c.boundary) << c.record;
    }
}

// Numbers a file gave are written again as they are unless other readers
// would refuse their form.
TEST(PortableValue, RewritesOnlyRealsThatAreNotPlainDecimals)
{
    using cadhost::dxf::PortableValue;
    const std::pair<const char*, const char*> reals[] = {
        {"2.5", "2.5"}, {"  -1.5e-3 ", "  -1.5e-3 "}, {"1.", "1."}, {".5", ".5"}, {"+7E+2", "+7E+2"},
        {"0x1p1", "2.0"}, {" 0x1p2 ", "4.0"}, {"1e", "1.0"}, {"0X.8p1", "1.0"}};
    for (const auto& [in, out] : reals)
        EXPECT_EQ(PortableValue(39, in), out) << in;
    // Codes of integers and of text are left alone.
    EXPECT_EQ(PortableValue(70, " 0x10"), " 0x10");
    EXPECT_EQ(PortableValue(1, "0x1p1"), "0x1p1");
    EXPECT_EQ(PortableValue(1040, "0x1p3"), "8.0");
}

}  // namespace
