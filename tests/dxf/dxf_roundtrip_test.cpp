// A drawing with every kind the plug-in reads or makes survives writing and
// reading back; the written file passes ezdxf's audit.
#include "base/text.h"
#include "db/acdb.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// Builds one drawing in the fixture, saves it, reads it into a second database and compares the
// two. SetUp fills model space, paper space, a block, two layers and a group before each test;
// saveAndReload then writes the file and hands back the database read from it. CountKinds and
// IdsOf look into the spaces of either database, so the tests can compare what was built with what
// came back. Two tests also look at the file's text or its audit, and the last looks at the
// directory it was saved into.
constexpr double kPi = 3.14159265358979323846;

// Counts by the name of the runtime class, so an entity that comes back as another class shows up
// as one count too few and one too many. Entities that cannot be opened are left out.
std::map<std::string, int> CountKinds(AcDbDatabase* db, const wchar_t* space = ACDB_MODEL_SPACE)
{
    std::map<std::string, int> counts;
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* record = nullptr;
    table->getAt(space, record, AcDb::kForRead);
    table->close();
    for (AcDbObjectId id : record->entityIds()) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        counts[cadhost::ToUtf8(e->isA()->name())]++;
        e->close();
    }
    record->close();
    return counts;
}

// Matches the exact class, not classes derived from T, and looks at model space alone: the line
// and circle inside block CHAIR are not found. The ids keep the order of the space, which the
// tests use to tell the two polylines apart.
template <class T>
std::vector<AcDbObjectId> IdsOf(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* record = nullptr;
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForRead);
    table->getAt(ACDB_MODEL_SPACE, record, AcDb::kForRead);
    table->close();
    for (AcDbObjectId id : record->entityIds()) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (e->isA() == T::desc())
            ids.push_back(id);
        e->close();
    }
    record->close();
    return ids;
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Naming the directory after the running test keeps the tests from sharing an out.dxf.
        dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        db = cadhost::db::NewWorkingDrawing();
        AcDbObjectId walls = cadhost::db::AddLayer(L"WALLS", db);
        AcDbObjectId hidden = cadhost::db::AddLayer(L"HIDDEN", db);
        {
            AcDbLayerTableRecord* l = nullptr;
            acdbOpenObject(l, hidden, AcDb::kForWrite);
            // Off and locked are set while frozen is left alone, so a mix-up of the three flags
            // shows after reading.
            l->setIsOff(true);
            l->setIsLocked(true);
            AcCmColor c;
            c.setColorIndex(5);
            l->setColor(c);
            l->close();
        }
        auto* line = new AcDbLine(AcGePoint3d(0.1, 0.2, 0), AcGePoint3d(10.3, 0.2, 0));
        line->setLayer(walls);
        AcCmColor rgb;
        rgb.setRGB(0x12, 0x34, 0x56);
        line->setColor(rgb);
        cadhost::db::AddEntity(line);
        // An arc in an object coordinate system upside down.
        cadhost::db::AddEntity(new AcDbArc(AcGePoint3d(3, 4, 0), AcGeVector3d(0, 0, -1), 2.0, 0.25, 2.5));
        // One third has no finite decimal form, so the radius compares equal after reading only if
        // the file holds enough digits.
        auto* circle = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 1.0 / 3.0);
        circle->setLayer(hidden, true, true);
        circle->setColorIndex(1);
        cadhost::db::AddEntity(circle);
        cadhost::db::AddEntity(new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0),
                                               0.4, 0.5, 4.0));
        auto* pl = new AcDbPolyline();
        // The arguments after the point are bulge, start width and end width. A bulge is the
        // tangent of a quarter of the arc's angle: 0.5 bends about 106 degrees, and -1.0 is a half
        // circle turning clockwise. On the last vertex of an open polyline it draws nothing, yet
        // it has to survive.
        pl->addVertexAt(0, AcGePoint2d(0, 0), 0.5, 0.1, 0.2);
        pl->addVertexAt(1, AcGePoint2d(4, 0), 0.0, 0.3, 0.0);
        pl->addVertexAt(2, AcGePoint2d(4, 3), -1.0, 0.0, 0.0);
        cadhost::db::AddEntity(pl);
        auto* closed = new AcDbPolyline();
        closed->addVertexAt(0, AcGePoint2d(10, 10), 0.0);
        closed->addVertexAt(1, AcGePoint2d(12, 10), 1.0);
        closed->addVertexAt(2, AcGePoint2d(12, 12), 0.0);
        closed->setClosed(true);
        closed->setConstantWidth(0.25);
        AcDbObjectId closedId = cadhost::db::AddEntity(closed);
        auto* invisible = new AcDbPoint(AcGePoint3d(7, 8, 9));
        invisible->setVisibility(AcDb::kInvisible);
        cadhost::db::AddEntity(invisible);

        // The base point is off the origin so that losing it in the file would be noticed.
        AcDbObjectId block = cadhost::db::AddBlock(
            L"CHAIR", AcGePoint3d(1, 1, 0),
            {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)),
             new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 0.5)},
            db);
        auto* ref = new AcDbBlockReference(AcGePoint3d(20, 5, 0), block);
        ref->setRotation(kPi / 6);
        ref->setScaleFactors(AcGeScale3d(2, 2, 2));
        cadhost::db::AddEntity(ref);

        auto* hatch = new AcDbHatch();
        hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
        AcGePoint2dArray pts;
        AcGeDoubleArray bulges;
        // The first element names std::tuple so that the list's type can be deduced; the others
        // convert to it. Points and bulges are parallel arrays: the 0.5 at index 1 bends the edge
        // from (2, 0) to (2, 2).
        for (auto [x, y, b] : {std::tuple{0.0, 0.0, 0.0}, {2.0, 0.0, 0.5}, {2.0, 2.0, 0.0}, {0.0, 2.0, 0.0}}) {
            pts.append(AcGePoint2d(x, y));
            bulges.append(b);
        }
        hatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, pts, bulges);
        hatch->evaluateHatch();
        cadhost::db::AddEntity(hatch);

        AcDbWipeout::createImageDefinition();
        auto* wipeout = new AcDbWipeout();
        wipeout->setOrientation(AcGePoint3d(10, 10, 0), AcGeVector3d(2, 0, 0), AcGeVector3d(0, 2, 0));
        AcGePoint2dArray clip;
        // The clip is given relative to the middle of the image: corner (0, 0) becomes (-0.5,
        // -0.5) and (1, 1) becomes (0.5, 0.5), so it covers the whole 2 by 2 square set by the
        // orientation.
        for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
            clip.append(AcGePoint2d(x - 0.5, y - 0.5));
        wipeout->setClipBoundary(AcDb::kPoly, clip);
        AcDbObjectId wipeoutId = cadhost::db::AddEntity(wipeout);

        // The plug-in ties a wipeout and its polyline with an anonymous group.
        AcDbDictionary* groups = nullptr;
        db->getGroupDictionary(groups, AcDb::kForWrite);
        auto* group = new AcDbGroup(L"loop", true);
        AcDbObjectId groupId;
        // The group goes into the dictionary under a passing name first; setAnonymous replaces
        // that name once the members are in.
        groups->setAt(L"TmpGroupName", group, groupId);
        // The wipeout goes in before the polyline, and the test expects it to be the first member
        // after reading.
        group->append(wipeoutId);
        group->append(closedId);
        group->setAnonymous();
        group->close();
        groups->close();

        AcGePoint3dArray fit;
        for (auto [x, y] : {std::pair{30.0, 0.0}, {31.0, 1.0}, {33.0, 0.0}})
            fit.append(AcGePoint3d(x, y, 0));
        // The end tangents are neither derived from the fit points nor both of unit length, so a
        // reader that recomputes or normalises them is caught.
        cadhost::db::AddEntity(new AcDbSpline(fit, AcGeVector3d(0, 1, 0), AcGeVector3d(1, -1, 0)));

        auto* paper = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        table->getAt(ACDB_PAPER_SPACE, paperSpace);
        table->close();
        cadhost::db::AddEntity(paper, paperSpace);
    }

    // Writes the drawing and reads it into a fresh one.
    AcDbDatabase* saveAndReload()
    {
        std::wstring error;
        path = (dir / "out.dxf").string();
        EXPECT_TRUE(cadhost::WriteDxf(path, db, error)) << cadhost::ToUtf8(error);
        reloaded = std::make_unique<AcDbDatabase>(true, true);
        cadhost::ReadReport report;
        EXPECT_TRUE(cadhost::ReadDxf(path, reloaded.get(), error, report)) << cadhost::ToUtf8(error);
        // Anything the reader skipped fails here, even where no test looks at that kind.
        EXPECT_EQ(report.notReadTotal(), 0) << cadhost::ToUtf8(report.summary());
        return reloaded.get();
    }

    std::filesystem::path dir;
    std::string path;
    AcDbDatabase* db = nullptr;
    AcDbObjectId paperSpace;
    std::unique_ptr<AcDbDatabase> reloaded;
};

TEST_F(RoundTrip, KindsAndSpacesSurvive)
{
    AcDbDatabase* back = saveAndReload();
    EXPECT_EQ(CountKinds(back), CountKinds(db));
    EXPECT_EQ(CountKinds(back, ACDB_PAPER_SPACE), CountKinds(db, ACDB_PAPER_SPACE));
    // Two empty maps would compare equal above; this makes sure that the line in paper space is
    // really there.
    EXPECT_EQ(CountKinds(back, ACDB_PAPER_SPACE).size(), 1u);
}

TEST_F(RoundTrip, GeometrySurvivesBitForBit)
{
    AcDbDatabase* back = saveAndReload();
    auto arcs = IdsOf<AcDbArc>(back);
    ASSERT_EQ(arcs.size(), 1u);
    AcDbObjectPointer<AcDbArc> arc(arcs[0]);
    // The file holds this centre in the arc's own coordinate system. With the normal pointing down
    // the x axis is reversed, so (3, 4, 0) is stored as (-3, 4, 0) and has to be turned back.
    EXPECT_EQ(arc->center(), AcGePoint3d(3, 4, 0));
    EXPECT_NEAR(arc->normal().z, -1.0, 0);
    // DXF gives arc angles in degrees, so the way there and back may cost a last bit; hence the
    // tolerance.
    EXPECT_NEAR(arc->startAngle(), 0.25, 1e-12);
    EXPECT_NEAR(arc->endAngle(), 2.5, 1e-12);

    auto circles = IdsOf<AcDbCircle>(back);
    ASSERT_EQ(circles.size(), 1u);
    AcDbObjectPointer<AcDbCircle> circle(circles[0]);
    EXPECT_EQ(circle->radius(), 1.0 / 3.0);

    auto ellipses = IdsOf<AcDbEllipse>(back);
    ASSERT_EQ(ellipses.size(), 1u);
    AcDbObjectPointer<AcDbEllipse> ellipse(ellipses[0]);
    EXPECT_EQ(ellipse->majorAxis(), AcGeVector3d(3, 1, 0));
    EXPECT_EQ(ellipse->radiusRatio(), 0.4);
    EXPECT_NEAR(ellipse->startAngle(), 0.5, 1e-12);
    EXPECT_NEAR(ellipse->endAngle(), 4.0, 1e-12);

    auto polylines = IdsOf<AcDbPolyline>(back);
    ASSERT_EQ(polylines.size(), 2u);
    // The open polyline was added first, so this also relies on the file keeping the order of the
    // entities.
    AcDbObjectPointer<AcDbPolyline> open(polylines[0]);
    ASSERT_EQ(open->numVerts(), 3u);
    double bulge = 0, sw = 0, ew = 0;
    open->getBulgeAt(0, bulge);
    open->getWidthsAt(0, sw, ew);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(sw, 0.1);
    EXPECT_EQ(ew, 0.2);
    open->getBulgeAt(2, bulge);
    EXPECT_EQ(bulge, -1.0);
    EXPECT_FALSE(open->isClosed());
    AcDbObjectPointer<AcDbPolyline> closed(polylines[1]);
    double width = 0;
    EXPECT_TRUE(closed->isClosed());
    // This succeeds for a polyline of one width throughout, unlike the open one with its tapering
    // segments.
    EXPECT_EQ(closed->getConstantWidth(width), Acad::eOk);
    EXPECT_EQ(width, 0.25);

    auto refs = IdsOf<AcDbBlockReference>(back);
    ASSERT_EQ(refs.size(), 1u);
    AcDbObjectPointer<AcDbBlockReference> ref(refs[0]);
    EXPECT_EQ(ref->position(), AcGePoint3d(20, 5, 0));
    EXPECT_NEAR(ref->rotation(), kPi / 6, 1e-12);
    EXPECT_EQ(ref->scaleFactors().sx, 2.0);
    AcDbObjectPointer<AcDbBlockTableRecord> block(ref->blockTableRecord());
    EXPECT_STREQ(block->name(), L"CHAIR");
    EXPECT_EQ(block->origin(), AcGePoint3d(1, 1, 0));
    EXPECT_EQ(block->entityIds().size(), 2u);

    auto hatches = IdsOf<AcDbHatch>(back);
    ASSERT_EQ(hatches.size(), 1u);
    AcDbObjectPointer<AcDbHatch> hatch(hatches[0]);
    EXPECT_TRUE(hatch->isSolidFill());
    ASSERT_EQ(hatch->numLoops(), 1);
    Adesk::Int32 type = 0;
    AcGePoint2dArray pts;
    AcGeDoubleArray bulges;
    hatch->getLoopAt(0, type, pts, bulges);
    ASSERT_EQ(pts.length(), 4);
    EXPECT_EQ(bulges[1], 0.5);

    // A spline through fit points keeps them and its end tangents.
    auto splines = IdsOf<AcDbSpline>(back);
    ASSERT_EQ(splines.size(), 1u);
    AcDbObjectPointer<AcDbSpline> spline(splines[0]);
    AcGePoint3dArray fit;
    int degree = 0;
    double tolerance = 0;
    Adesk::Boolean tangents = false;
    AcGeVector3d start, end;
    ASSERT_EQ(spline->getFitData(fit, degree, tolerance, tangents, start, end), Acad::eOk);
    EXPECT_EQ(fit.length(), 3);
    EXPECT_TRUE(tangents);
    EXPECT_EQ(start, AcGeVector3d(0, 1, 0));
    EXPECT_EQ(end, AcGeVector3d(1, -1, 0));

    auto wipeouts = IdsOf<AcDbWipeout>(back);
    ASSERT_EQ(wipeouts.size(), 1u);
    AcDbObjectPointer<AcDbWipeout> wipeout(wipeouts[0]);
    AcGePoint3dArray corners;
    ASSERT_EQ(wipeout->getVertices(corners), Acad::eOk);
    // The expected corners come from the drawing that was saved, so the test need not work out how
    // clip and orientation combine.
    AcDbObjectPointer<AcDbWipeout> original(IdsOf<AcDbWipeout>(db)[0]);
    AcGePoint3dArray expected;
    original->getVertices(expected);
    ASSERT_EQ(corners.length(), expected.length());
    for (int i = 0; i < corners.length(); ++i)
        EXPECT_TRUE(corners[i].isEqualTo(expected[i])) << i;
}

TEST_F(RoundTrip, PropertiesLayersAndGroupsSurvive)
{
    AcDbDatabase* back = saveAndReload();
    auto lines = IdsOf<AcDbLine>(back);
    ASSERT_EQ(lines.size(), 1u);
    AcDbObjectPointer<AcDbLine> line(lines[0]);
    EXPECT_STREQ(line->layer(), L"WALLS");
    EXPECT_TRUE(line->color().isByColor());
    EXPECT_EQ(line->color().red(), 0x12);
    EXPECT_EQ(line->color().blue(), 0x56);
    AcDbObjectPointer<AcDbCircle> circle(IdsOf<AcDbCircle>(back)[0]);
    EXPECT_EQ(circle->colorIndex(), 1);
    AcDbObjectPointer<AcDbPoint> point(IdsOf<AcDbPoint>(back)[0]);
    EXPECT_EQ(point->visibility(), AcDb::kInvisible);

    // The layer is reached through the circle, which shows as well that the circle still refers to
    // it.
    AcDbObjectPointer<AcDbLayerTableRecord> hidden(circle->layerId());
    EXPECT_STREQ(hidden->name(), L"HIDDEN");
    EXPECT_TRUE(hidden->isOff());
    EXPECT_TRUE(hidden->isLocked());
    EXPECT_FALSE(hidden->isFrozen());
    // DXF marks a layer that is off by a negative colour number, so 5 is stored as -5; the reader
    // has to take the sign as the flag and still give back 5.
    EXPECT_EQ(hidden->color().colorIndex(), 5);

    // The anonymous group comes back with both of its entities.
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(back->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(groups->numEntries(), 1u);
    AcDbObjectPointer<AcDbGroup> group(groups->entries().front().second);
    groups->close();
    EXPECT_TRUE(group->isAnonymous());
    EXPECT_STREQ(group->description(), L"loop");
    AcDbObjectIdArray members;
    group->allEntityIds(members);
    ASSERT_EQ(members.length(), 2);
    EXPECT_EQ(members[0], IdsOf<AcDbWipeout>(back)[0]);

    std::string text = ReadAll(path);
    // The line breaks on both sides demand a whole line, so a longer name such as ACAD_GROUP does
    // not count.
    EXPECT_NE(text.find("\nGROUP\n"), std::string::npos);
    EXPECT_NE(text.find("\nIMAGEDEF\n"), std::string::npos);
}

TEST_F(RoundTrip, SavedDrawingPassesEzdxfAudit)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    saveAndReload();
    PyRun run = RunPython(SourceDir() + "/tests/dxf/audit.py '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // The output is searched as well as the status, so an error that the script merely prints also
    // fails the test.
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("groups 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("WIPEOUT=1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("HATCH=1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("LWPOLYLINE=2"), std::string::npos) << run.output;
}

TEST_F(RoundTrip, SaveOverAnExistingFileLeavesNoTemporaryFiles)
{
    // The old file makes the save replace something. Afterwards a single regular file may remain,
    // and it must no longer hold the old text.
    WriteAll(dir / "out.dxf", "old");
    saveAndReload();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
    EXPECT_NE(ReadAll(dir / "out.dxf"), "old");
}

}  // namespace
