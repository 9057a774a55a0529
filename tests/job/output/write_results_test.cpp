/*
 * Fills a job's m_Loops by hand, runs WriteResults and reads the drawing back to see which
 * entities, layers, colours, groups and document locks came out. Loops come from the base fixture
 * as squares and circles at different x positions, so an entity can be traced back to its loop by
 * its extents. The tests steer the call through m_Settings and through globals such as g_WorkPlane
 * and g_AbortFlag. A run uses up the loops it writes, so a test that calls WriteResults again
 * pushes new loops first and counts from the entities already present.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "output_fixture.h"
#include "db/dbfailure.h"
#include "frame/ResultCodes.h"
#include "job/DivData.h"

namespace {

// Holds one job that writes into model space, on a layer that already exists. Tests compare entity
// layers with m_Layer, so the name given to AddLayer and the favourite name in the settings have
// to stay the same.
class WriteResultsTest : public OutputTest {
public:
    void SetUp() override
    {
        // The base goes first: it points g_pSettings at m_Settings and resets the tolerances, the
        // work plane and the abort flag.
        OutputTest::SetUp();
        m_Job = std::make_unique<CDivData>();
        m_Job->m_OwnerBlockId = cadhost::db::ModelSpaceId();
        m_Layer = cadhost::db::AddLayer(L"Boundaries");
        m_Settings.m_layer_mode = 1;
        m_Settings.m_favorite_layer_name = L"Boundaries";
        // Cleared as the last step, so a test sees just the lock events that follow the set-up.
        cadhost::db::ClearDocLockEvents();
    }
    void TearDown() override
    {
        // The job goes before the base puts the saved settings, tolerances and plane back, so it
        // does not outlive the state it ran with.
        m_Job.reset();
        OutputTest::TearDown();
    }

    // With combine set, a loop's wipeout and polyline are also expected to end up in one group.
    // Both flags stay set for later WriteResults calls of the same test.
    void WithWipeouts(bool combine)
    {
        m_Settings.m_generate_wipeout = 1;
        m_Settings.m_combine_wipeout = combine ? 1 : 0;
    }
    // The live entities of model space in the order they were added.
    std::vector<AcDbObjectId> Written()
    {
        // Erased ids are skipped, so an entity that was added and then erased counts as not
        // written.
        std::vector<AcDbObjectId> ids;
        AcDbObjectPointer<AcDbBlockTableRecord> space(cadhost::db::ModelSpaceId(), AcDb::kForRead);
        for (const AcDbObjectId& id : space->entityIds())
            if (!id.isErased())
                ids.push_back(id);
        return ids;
    }
    // Takes the count from before a call and returns what was added after it. This works because
    // Written keeps the order of adding, and as long as nothing older is erased in between.
    std::vector<AcDbObjectId> WrittenSince(size_t before)
    {
        const std::vector<AcDbObjectId> all = Written();
        // The clamp keeps the start iterator inside the vector: with before = 5 and 3 live
        // entities the result is empty.
        return std::vector<AcDbObjectId>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())),
                                         all.end());
    }
    // Gives the exact class of each live entity in the order of Written, so one comparison checks
    // both kind and order.
    std::vector<AcRxClass*> WrittenClasses()
    {
        std::vector<AcRxClass*> classes;
        for (const AcDbObjectId& id : Written()) {
            AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            classes.push_back(entity->isA());
        }
        return classes;
    }
    // The entity ids of every group, in dictionary order.
    std::vector<std::vector<AcDbObjectId>> Groups()
    {
        std::vector<std::vector<AcDbObjectId>> out;
        AcDbObjectPointer<AcDbDictionary> dict(db->groupDictionaryId(), AcDb::kForRead);
        for (const auto& entry : dict->entries()) {
            // An entry that does not open as a group is passed over, so the size of the result is
            // the number of readable groups.
            AcDbObjectPointer<AcDbGroup> group(entry.second, AcDb::kForRead);
            if (group.openStatus() != Acad::eOk)
                continue;
            AcDbObjectIdArray ids;
            group->allEntityIds(ids);
            out.emplace_back(ids.begin(), ids.end());
        }
        return out;
    }
    // The smallest x of the entity's extents: which loop it came from.
    static double MinX(const AcDbObjectId& id)
    {
        // Works for wipeouts and polylines alike. A square made with SquareLoop(10, 0, 2) gives
        // 10, its left edge, whichever of its entities is asked.
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        AcDbExtents extents;
        entity->getGeomExtents(extents);
        return extents.minPoint().x;
    }
    size_t AcquiredLocks()
    {
        // The event list holds releases too; they add 0, so one lock taken and released counts
        // once.
        size_t n = 0;
        for (const auto& e : cadhost::db::DocLockEvents())
            n += e.acquired ? 1 : 0;
        return n;
    }

    AcDbObjectId FindLayer(const std::wstring& name)
    {
        AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
        // Starts as a null id and is returned that way if the table does not open; callers test
        // for a missing layer with isNull.
        AcDbObjectId id;
        if (table.openStatus() == Acad::eOk)
            table->getAt(name.c_str(), id);
        return id;
    }

    std::unique_ptr<CDivData> m_Job;
    AcDbObjectId m_Layer;
};

// An empty list is a failure, unlike a list whose loops are all marked, which gives RESULT_OK in
// the next test.
TEST_F(WriteResultsTest, NoLoopsWriteNothing)
{
    EXPECT_EQ(m_Job->WriteResults(), RESULT_FAIL);
    EXPECT_TRUE(Written().empty());
}

TEST_F(WriteResultsTest, TheOutputLayerFollowsTheSettingsAndIsMadeOnlyWhenALoopIsWritten)
{
    const struct {
        const char* name;
        uint8_t mode;
        std::wstring favourite;
        std::wstring expected;
    } cases[] = {
        {"current layer", 0, L"Chosen", L"0"},
        {"chosen layer, made when missing", 1, L"Chosen", L"Chosen"},
        {"no layer mode: the product's layer", 7, L"Chosen", L"Velmora"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand to give each case a new job and fresh fixture state, since a layer made by
        // one case would spoil the check for a missing layer in the next. The pairs still match:
        // the first TearDown answers the framework's SetUp, and the last SetUp is answered by the
        // framework's TearDown.
        TearDown();
        SetUp();
        // Has to follow SetUp, which puts the mode back to 1 and the name back to Boundaries.
        m_Settings.m_layer_mode = c.mode;
        m_Settings.m_favorite_layer_name = c.favourite;
        // Only loops the choice dropped: nothing to write, no layer made.
        m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
        m_Job->m_Loops.back().SetMarked();
        EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
        EXPECT_TRUE(m_Job->m_LayerId.isNull());
        // Layer 0 exists in any drawing, so its absence can't be asked for.
        if (c.expected != L"0") {
            EXPECT_TRUE(FindLayer(c.expected).isNull());
        }
        // The same job runs again with an unmarked loop. One entity in total shows that the marked
        // loop was not written by either call.
        m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
        EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
        ASSERT_FALSE(m_Job->m_LayerId.isNull());
        EXPECT_EQ(FindLayer(c.expected), m_Job->m_LayerId);
        const std::vector<AcDbObjectId> ids = Written();
        ASSERT_EQ(ids.size(), 1u);
        AcDbObjectPointer<AcDbEntity> polyline(ids.front(), AcDb::kForRead);
        EXPECT_EQ(polyline->layerId(), m_Job->m_LayerId);
    }
}

TEST_F(WriteResultsTest, EachLoopBecomesAClosedPolylineOnTheOutputLayer)
{
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
    m_Job->m_Loops.push_back(SquareLoop(10, 0, 2));
    m_Job->m_Loops.push_back(CircleLoop(20, 0, 1));
    // Marked loops are left out of the drawing but still leave the list: three loops go in, two
    // polylines come out and m_Loops ends empty.
    m_Job->m_Loops.back().SetMarked();

    EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
    EXPECT_TRUE(m_Job->m_Loops.empty());
    const std::vector<AcDbObjectId> ids = Written();
    ASSERT_EQ(ids.size(), 2u);
    for (const AcDbObjectId& id : ids) {
        AcDbObjectPointer<AcDbPolyline> polyline(id, AcDb::kForRead);
        ASSERT_EQ(polyline.openStatus(), Acad::eOk);
        EXPECT_TRUE(polyline->isClosed());
        // Four vertices for four sides: the last side comes from the closed flag, not from a
        // repeated first point.
        EXPECT_EQ(polyline->numVerts(), 4u);
        EXPECT_EQ(polyline->layerId(), m_Layer);
        EXPECT_EQ(polyline->normal(), AcGeVector3d::kZAxis);
        // Starts at an impossible width, so a getter that sets nothing can't pass the check below.
        double width = -1.0;
        EXPECT_EQ(polyline->getConstantWidth(width), Acad::eOk);
        EXPECT_DOUBLE_EQ(width, 0.1);
        AcCmColor red;
        // The test sets neither width nor colour, so a change to the values the writer falls back
        // on shows up here.
        red.setRGB(255, 0, 0);
        EXPECT_EQ(polyline->color(), red);
    }
    EXPECT_TRUE(Groups().empty());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(WriteResultsTest, TheHatchSettingIgnoresTheWipeout)
{
    // Kind 11 gives one solid hatch per loop. Wipeouts and grouping are both switched on, yet two
    // loops yield exactly two hatches, with no wipeout, polyline or group.
    m_Settings.m_output_kind = 11;
    WithWipeouts(true);
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
    m_Job->m_Loops.push_back(CircleLoop(20, 0, 1));
    EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
    EXPECT_EQ(WrittenClasses(), (std::vector<AcRxClass*>{AcDbHatch::desc(), AcDbHatch::desc()}));
    for (const AcDbObjectId& id : Written()) {
        AcDbObjectPointer<AcDbHatch> hatch(id, AcDb::kForRead);
        EXPECT_TRUE(hatch->isSolidFill());
        EXPECT_EQ(hatch->layerId(), m_Layer);
    }
    EXPECT_TRUE(Groups().empty());
}

TEST_F(WriteResultsTest, TheWipeoutGoesInBeforeItsPolylineAndCombinedBothAreGrouped)
{
    for (const bool combine : {true, false}) {
        SCOPED_TRACE(combine ? "combined" : "separate");
        // Both rounds write into the same drawing, so entities and groups are counted against what
        // the round before left.
        const size_t before = Written().size();
        const size_t groupsBefore = Groups().size();
        WithWipeouts(combine);
        m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));

        EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
        const std::vector<AcDbObjectId> ids = WrittenSince(before);
        ASSERT_EQ(ids.size(), 2u);
        AcDbObjectPointer<AcDbWipeout> wipeout(ids[0], AcDb::kForRead);
        ASSERT_EQ(wipeout.openStatus(), Acad::eOk);
        EXPECT_EQ(wipeout->layerId(), m_Layer);
        AcDbObjectPointer<AcDbPolyline> polyline(ids[1], AcDb::kForRead);
        EXPECT_EQ(polyline.openStatus(), Acad::eOk);
        const auto groups = Groups();
        if (combine) {
            ASSERT_EQ(groups.size(), groupsBefore + 1);
            // The group has to list the wipeout first as well, in the same order as the entities
            // went into model space.
            EXPECT_EQ(groups.back(), ids);
        } else {
            EXPECT_EQ(groups.size(), groupsBefore);
        }
    }
}

TEST_F(WriteResultsTest, TheGroupIsMadeUnderADocumentLock)
{
    WithWipeouts(true);
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
    std::thread stage([this] { m_Job->WriteResults(); });
    // Read before join, because a joined std::thread reports the id of no thread and the
    // comparison below would fail.
    const std::thread::id stageId = stage.get_id();
    stage.join();
    ASSERT_EQ(Groups().size(), 1u);
    // One lock for the output layer, one for each of the two appends, one
    // for the group.
    EXPECT_EQ(AcquiredLocks(), 4u);
    for (const auto& e : cadhost::db::DocLockEvents())
        EXPECT_EQ(e.thread, stageId);
    // A depth of zero shows that the locks counted above were all released again.
    EXPECT_EQ(cadhost::db::DocLockDepth(db), 0);
}

TEST_F(WriteResultsTest, ALoopWithoutItsWipeoutIsNotGrouped)
{
    WithWipeouts(true);
    // Makes the wipeout fail while its polyline succeeds. The polyline is still written and the
    // result stays RESULT_OK, but no group is made for a single entity.
    cadhost::db::SetFailure(cadhost::db::Failure::WipeoutClipBoundary, true);
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
    EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
    EXPECT_EQ(WrittenClasses(), std::vector<AcRxClass*>{AcDbPolyline::desc()});
    EXPECT_TRUE(Groups().empty());
}

// One colour mode with the stored favourite value and the colour the entity must carry.
struct ColorCase {
    uint8_t mode;
    uint32_t favorite;
    AcCmColor expected;
};

AcCmColor Rgb(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b)
{
    AcCmColor color;
    color.setRGB(r, g, b);
    return color;
}

AcCmColor Index(Adesk::UInt16 index)
{
    AcCmColor color;
    color.setColorIndex(index);
    return color;
}

TEST_F(WriteResultsTest, TheColourFollowsTheColourMode)
{
    // Sets the drawing's current colour, which mode 0 has to pick up in place of the favourite.
    db->setCecolor(Index(3));
    // The favourite holds red in its lowest byte: 0x00332211 gives red 0x11, green 0x22, blue
    // 0x33, and 255 is pure red. A mode without a rule of its own, here 9, leaves the colour as a
    // new AcCmColor has it.
    const ColorCase cases[] = {
        {0, 255, Index(3)},
        {1, 255, Rgb(255, 0, 0)},
        {1, 0x00332211, Rgb(0x11, 0x22, 0x33)},
        {9, 255, AcCmColor()},
    };
    for (const ColorCase& c : cases) {
        const size_t before = Written().size();
        m_Settings.m_color_mode = c.mode;
        m_Settings.m_favorite_color_value = c.favorite;
        m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
        m_Job->WriteResults();
        const std::vector<AcDbObjectId> ids = WrittenSince(before);
        ASSERT_EQ(ids.size(), 1u) << int(c.mode);
        AcDbObjectPointer<AcDbEntity> entity(ids[0], AcDb::kForRead);
        EXPECT_EQ(entity->color(), c.expected) << int(c.mode) << ", " << c.favorite;
    }
}

TEST_F(WriteResultsTest, ARandomColourIsSharedByTheEntitiesOfALoop)
{
    m_Settings.m_color_mode = 2;
    WithWipeouts(true);
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
    m_Job->m_Loops.push_back(SquareLoop(10, 0, 2));
    m_Job->WriteResults();
    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 2u);
    // Compares colours within a loop's group and not between the two groups, since two random
    // picks may happen to be equal.
    for (const auto& group : groups) {
        ASSERT_EQ(group.size(), 2u);
        AcDbObjectPointer<AcDbEntity> first(group[0], AcDb::kForRead);
        AcDbObjectPointer<AcDbEntity> second(group[1], AcDb::kForRead);
        EXPECT_TRUE(first->color().isByColor());
        EXPECT_EQ(first->color(), second->color());
    }
}

TEST_F(WriteResultsTest, TheEntitiesAreMovedOntoTheWorkPlane)
{
    // A plane standing at x = 3 and facing along X. Loops are traced in 2D, so a square that
    // stayed on the XY plane would show x values of 0 and 4 where 3 is expected.
    g_WorkPlane = AcGePlane(AcGePoint3d(3, 0, 0), AcGeVector3d::kXAxis);
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
    m_Job->WriteResults();
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 4));
    // The second run repeats the square as a hatch, so both output kinds are checked against the
    // same plane; ids[0] is the polyline and ids[1] the hatch.
    m_Settings.m_output_kind = 11;
    m_Job->WriteResults();

    const std::vector<AcDbObjectId> ids = Written();
    ASSERT_EQ(ids.size(), 2u);
    AcDbObjectPointer<AcDbPolyline> polyline(ids[0], AcDb::kForRead);
    ASSERT_EQ(polyline.openStatus(), Acad::eOk);
    EXPECT_TRUE(polyline->normal().isParallelTo(AcGeVector3d::kXAxis));
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
        AcGePoint3d p;
        polyline->getPointAt(i, p);
        EXPECT_NEAR(p.x, 3.0, 1e-9);
    }
    AcDbObjectPointer<AcDbHatch> hatch(ids[1], AcDb::kForRead);
    ASSERT_EQ(hatch.openStatus(), Acad::eOk);
    EXPECT_TRUE(hatch->normal().isParallelTo(AcGeVector3d::kXAxis));
}

TEST_F(WriteResultsTest, LooseEntitiesGoInSmallestFirstAndGroupsLargestFirstAfterThem)
{
    WithWipeouts(true);
    // The areas are 9, 4 and 1, with x = 0, 10 and 20 telling the loops apart.
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 3));
    m_Job->m_Loops.push_back(SquareLoop(10, 0, 2));
    // Without a ring its wipeout is refused: the middle loop stays loose.
    m_Job->m_Loops.back().m_Polygon.clear();
    m_Job->m_Loops.push_back(SquareLoop(20, 0, 1));

    EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
    const std::vector<AcDbObjectId> ids = Written();
    EXPECT_EQ(WrittenClasses(), (std::vector<AcRxClass*>{AcDbPolyline::desc(), AcDbWipeout::desc(),
                                                          AcDbPolyline::desc(), AcDbWipeout::desc(),
                                                          AcDbPolyline::desc()}));
    ASSERT_EQ(ids.size(), 5u);
    // The loose polyline at 10 comes first although its area lies between the others. Then come
    // the groups, area 9 at x = 0 before area 1 at x = 20, each as wipeout and polyline.
    const double origins[] = {10, 0, 0, 20, 20};
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_NEAR(MinX(ids[i]), origins[i], 1e-9) << i;
    EXPECT_EQ(Groups().size(), 2u);

    // Without wipeouts all are loose: smallest first.
    m_Settings.m_generate_wipeout = 0;
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 3));
    m_Job->m_Loops.push_back(SquareLoop(10, 0, 2));
    m_Job->m_Loops.push_back(SquareLoop(20, 0, 1));
    m_Job->WriteResults();
    const std::vector<AcDbObjectId> loose = WrittenSince(ids.size());
    ASSERT_EQ(loose.size(), 3u);
    EXPECT_NEAR(MinX(loose[0]), 20, 1e-9);
    EXPECT_NEAR(MinX(loose[1]), 10, 1e-9);
    EXPECT_NEAR(MinX(loose[2]), 0, 1e-9);
}

TEST_F(WriteResultsTest, ACancelWritesNothingAndKeepsTheLoopsNotReached)
{
    WithWipeouts(true);
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 3));
    m_Job->m_Loops.push_back(SquareLoop(10, 0, 2));
    // Its vertices come without a poll, so its entities are made first.
    m_Job->m_Loops.push_back(CircleLoop(20, 0, 0.5));
    // Set before the call, so the first poll already sees the cancel.
    g_AbortFlag = true;

    EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(Groups().empty());
    // The circle, last in the list, is used up although nothing of it reaches the drawing. The two
    // squares remain, the last with area 2 * 2 = 4. A cancel still returns RESULT_OK.
    ASSERT_EQ(m_Job->m_Loops.size(), 2u);
    EXPECT_NEAR(m_Job->m_Loops.back().GetArea(), 4.0, 1e-12);
    // No lock at all means that the output layer, which takes one of its own, is not looked up
    // before the entities are made.
    EXPECT_TRUE(cadhost::db::DocLockEvents().empty());
}

TEST_F(WriteResultsTest, EntitiesTheBlockRefusesAreDroppedOneByOne)
{
    WithWipeouts(true);
    // Without an owner block each append fails, while making the entities still works.
    m_Job->m_OwnerBlockId.setNull();
    m_Job->m_Loops.push_back(SquareLoop(0, 0, 3));
    m_Job->m_Loops.push_back(CircleLoop(20, 0, 1));

    EXPECT_EQ(m_Job->WriteResults(), RESULT_OK);
    EXPECT_TRUE(m_Job->m_Loops.empty());
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(Groups().empty());
    // Every entity was offered and refused on its own.
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>(4, L"Error 402-36"));
}

}  // namespace
