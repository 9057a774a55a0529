/*
 * Checks the helpers that find, append, erase and move drawing objects by id, and the matrix that
 * places a block reference. Trouble is provoked by holding an object open in a conflicting mode,
 * by giving an unfit id or by making the document lock fail. The outcome is then read from the
 * message boxes, the debug log, the lock events and the state of the objects. Erase and append
 * failures run from tables whose rows pair one trouble with the exact boxes and log text it must
 * give, so a changed message has to be changed in its row too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "job_fixture.h"
#include "job/read/BlockTransform.h"
#include "job/DatabaseUtils.h"

namespace {

class DatabaseUtilsTest : public JobTest {};

TEST_F(DatabaseUtilsTest, FindsBlockRecordsByNameIgnoringCase)
{
    const AcDbObjectId door = cadhost::db::AddBlock(L"Door", AcGePoint3d::kOrigin, {});
    // A Cyrillic name shows that case is folded beyond ASCII: the lookup below differs from it in
    // every letter's case.
    const AcDbObjectId cyrillic = cadhost::db::AddBlock(L"Дверь", AcGePoint3d::kOrigin, {});
    EXPECT_EQ(FindBlockTableRecord(db, L"DOOR"), door);
    EXPECT_EQ(FindBlockTableRecord(db, L"дВЕРЬ"), cyrillic);
    EXPECT_EQ(FindBlockTableRecord(db, L"*model_space"), cadhost::db::ModelSpaceId());
    // The whole name has to match; a leading part of it finds nothing.
    EXPECT_TRUE(FindBlockTableRecord(db, L"Doo").isNull());
    EXPECT_TRUE(FindBlockTableRecord(nullptr, L"Door").isNull());
    EXPECT_TRUE(cadhost::db::DocLockEvents().empty());
}

TEST_F(DatabaseUtilsTest, FindPassesOverErasedRecordsAndOnesThatDoNotOpen)
{
    const AcDbObjectId door = cadhost::db::AddBlock(L"Door", AcGePoint3d::kOrigin, {});
    AcDbObject* held = nullptr;
    // An object open for write can't be opened again, not even for read, so the search can't look
    // at this record and passes over it.
    ASSERT_EQ(acdbOpenObject(held, door, AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(FindBlockTableRecord(db, L"Door").isNull());
    // Closing the record removes the first obstacle, so the second search meets only the erased
    // state.
    held->erase(true);
    held->close();
    EXPECT_TRUE(FindBlockTableRecord(db, L"Door").isNull());
}

TEST_F(DatabaseUtilsTest, EraseObjectErasesUnderTheLock)
{
    const AcDbObjectId line = addLine(0, 0, 1, 0);
    EraseObjectById(line);
    EXPECT_TRUE(line.isErased());
    EXPECT_TRUE(BoxTexts().empty());
    // A successful erase leaves two lock events, as a successful append does; helpers that take no
    // lock leave none.
    EXPECT_EQ(cadhost::db::DocLockEvents().size(), 2u);
}

// The state the line is in when the erase is called; each value but None has a row in the table.
enum class Holder { None, Reader, Writer, Erased, NullId, LockFails };

struct EraseCase {
    const char* name;
    Holder holder;
    // Boxes and trace are compared whole, so an empty value means that nothing may be shown or
    // written.
    std::vector<std::wstring> boxes;
    std::wstring trace;
    bool erased;
};

class EraseFailureTest : public JobTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseFailureTest, ReportsAndLeavesTheObject)
{
    AcDbObjectId line = addLine(0, 0, 1, 0);
    // Stays null in the cases that hold nothing open, and the close after the call is then
    // skipped.
    AcDbObject* held = nullptr;
    switch (GetParam().holder) {
    case Holder::Reader:
        ASSERT_EQ(acdbOpenObject(held, line, AcDb::kForRead), Acad::eOk);
        break;
    case Holder::Writer:
        ASSERT_EQ(acdbOpenObject(held, line, AcDb::kForWrite), Acad::eOk);
        break;
    case Holder::Erased:
        // The line is erased beforehand by the same helper, so the call under test is the second
        // one.
        EraseObjectById(line);
        break;
    case Holder::NullId:
        line.setNull();
        break;
    case Holder::LockFails:
        FailLocks();
        break;
    case Holder::None:
        break;
    }
    // Arranging a case may itself show a box or write to the log, so both are emptied right before
    // the call that is checked.
    cadhost::ClearShownBoxes();
    cadhost::ClearDebugLog();
    EraseObjectById(line);
    // Closed only after the call, so that the conflict lasts all through it.
    if (held)
        held->close();
    EXPECT_EQ(BoxTexts(), GetParam().boxes);
    EXPECT_EQ(cadhost::DebugLogText(), GetParam().trace);
    // A null id has no object to ask, so the erased value in the NullId row is never compared.
    if (!line.isNull()) {
        EXPECT_EQ(line.isErased(), GetParam().erased);
    }
}

// The two holders fail at different steps. A writer blocks the first open, which gives 402-26, and
// an erased line fails with the same box. A reader lets the object be opened for read, but the
// upgrade to write is refused with eHadMultipleReaders, which gives 401-01 and a log line. The
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Erase, EraseFailureTest,
    ::testing::Values(
        EraseCase{"NullId", Holder::NullId, {L"ID IS NOT VALID"}, L"\nInvalid ObjectId: 0", false},
        EraseCase{"OpenForWriteElsewhere", Holder::Writer, {L"Error 402-26"}, L"", false},
        EraseCase{"ReadElsewhere", Holder::Reader, {L"Error 401-01"},
                  L"\nUpgrade open error: " + std::to_wstring(static_cast<int>(Acad::eHadMultipleReaders)), false},
        EraseCase{"AlreadyErased", Holder::Erased, {L"Error 402-26"}, L"", true},
        EraseCase{"LockFails", Holder::LockFails, {}, L"", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseUtilsTest, EraseObjectsErasesEachAndEmptiesTheList)
{
    ObjectIdList ids{addLine(0, 0, 1, 0), addLine(0, 1, 1, 1)};
    // The helper empties the list it is given, so the ids are copied first to check each object
    // afterwards.
    const ObjectIdList copy = ids;
    EraseObjectsById(ids);
    EXPECT_TRUE(ids.empty());
    for (const AcDbObjectId& id : copy)
        EXPECT_TRUE(id.isErased());
}

TEST_F(DatabaseUtilsTest, EraseObjectsWithAFailedLockKeepsTheList)
{
    ObjectIdList ids{addLine(0, 0, 1, 0)};
    FailLocks();
    EraseObjectsById(ids);
    // With no lock nothing is erased, and the list still names what is left to erase.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_FALSE(ids.front().isErased());
}

TEST_F(DatabaseUtilsTest, TransformMovesTheEntitiesThatOpenAndTakesNoLock)
{
    const AcDbObjectId moved = addLine(0, 0, 1, 0), held = addLine(0, 1, 1, 1);
    const AcDbObjectId layer = db->clayer();
    AcDbObject* reader = nullptr;
    ASSERT_EQ(acdbOpenObject(reader, held, AcDb::kForRead), Acad::eOk);
    // The null id and the layer, which is no entity, come before the line that can be moved, so a
    // helper that stopped at the first unusable id would fail here. The last line is held by a
    // reader and can't be opened for write.
    const ObjectIdList ids{AcDbObjectId::kNull, layer, moved, held};
    TransformEntitiesById(ids, AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5)));
    reader->close();
    AcDbObjectPointer<AcDbLine> a(moved, AcDb::kForRead), b(held, AcDb::kForRead);
    // The movable line goes from (0, 0, 0) to (0, 0, 5); the held one keeps its start.
    EXPECT_EQ(a->startPoint(), AcGePoint3d(0, 0, 5));
    EXPECT_EQ(b->startPoint(), AcGePoint3d(0, 1, 0));
    EXPECT_TRUE(cadhost::db::DocLockEvents().empty());
}

TEST_F(DatabaseUtilsTest, AppendAddsTheEntityToTheBlockAndClosesIt)
{
    const AcDbObjectId block = cadhost::db::AddBlock(L"Door", AcGePoint3d::kOrigin, {});
    AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    const AcDbObjectId id = AppendEntityToBlock(block, line);
    ASSERT_FALSE(id.isNull());
    // The database owns the line from here on, so the test may still look at it but doesn't delete
    // it.
    EXPECT_EQ(line->objectId(), id);
    EXPECT_EQ(line->ownerId(), block);
    EXPECT_FALSE(line->isWriteEnabled());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(cadhost::db::DocLockEvents().size(), 2u);
}

// What stands in the way of the append: the block's id, another opening of the block, the entity
// itself or the document lock.
enum class AppendTrouble { NullBlock, NotABlock, BlockReadElsewhere, BlockWrittenElsewhere, Resident, LockFails };

struct AppendCase {
    const char* name;
    AppendTrouble trouble;
    std::vector<std::wstring> boxes;
    std::wstring trace;
};

class AppendFailureTest : public JobTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendFailureTest, GivesTheNullIdAndLeavesTheEntityToTheCaller)
{
    AcDbObjectId block = cadhost::db::AddBlock(L"Door", AcGePoint3d::kOrigin, {});
    AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbObject* held = nullptr;
    AcDbObjectId resident;
    switch (GetParam().trouble) {
    case AppendTrouble::NullBlock:
        block.setNull();
        break;
    case AppendTrouble::NotABlock:
        // A layer record's id is valid and opens, but not as a block table record.
        block = db->clayer();
        break;
    case AppendTrouble::BlockReadElsewhere:
        ASSERT_EQ(acdbOpenObject(held, block, AcDb::kForRead), Acad::eOk);
        break;
    case AppendTrouble::BlockWrittenElsewhere:
        ASSERT_EQ(acdbOpenObject(held, block, AcDb::kForWrite), Acad::eOk);
        break;
    case AppendTrouble::Resident:
        resident = cadhost::db::AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
        break;
    case AppendTrouble::LockFails:
        FailLocks();
        break;
    }
    AcDbObjectId id;
    // This case passes an entity that is already in the database. The fresh line is then never
    // handed over, and the checks on it below hold trivially.
    if (GetParam().trouble == AppendTrouble::Resident) {
        AcDbObjectPointer<AcDbLine> other(resident, AcDb::kForRead);
        id = AppendEntityToBlock(block, other.object());
    } else {
        id = AppendEntityToBlock(block, line);
    }
    if (held)
        held->close();
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(BoxTexts(), GetParam().boxes);
    EXPECT_EQ(cadhost::DebugLogText(), GetParam().trace);
    // After a failed append the line still belongs to the caller, who has to delete it.
    EXPECT_FALSE(line->isDatabaseResident());
    delete line;
}

// Three rows share 402-36 because the block can't be opened as a block record at all. A block held
// by a reader gets further and gives 401-02, here with no log line, unlike the erase. The resident
// entity is refused by the append itself with eAlreadyInDb; its log text ends in a space, which
// the exact comparison needs.
INSTANTIATE_TEST_SUITE_P(
    Append, AppendFailureTest,
    ::testing::Values(AppendCase{"NullBlock", AppendTrouble::NullBlock, {L"Error 402-36"}, L""},
                      AppendCase{"NotABlock", AppendTrouble::NotABlock, {L"Error 402-36"}, L""},
                      AppendCase{"BlockWrittenElsewhere", AppendTrouble::BlockWrittenElsewhere, {L"Error 402-36"}, L""},
                      AppendCase{"BlockReadElsewhere", AppendTrouble::BlockReadElsewhere, {L"Error 401-02"}, L""},
                      AppendCase{"EntityAlreadyResident", AppendTrouble::Resident, {L"Error 400-0011"},
                                 L"\nErrorStatus: " + std::to_wstring(static_cast<int>(Acad::eAlreadyInDb)) + L" "},
                      AppendCase{"LockFails", AppendTrouble::LockFails, {}, L""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseUtilsTest, AppendOfNothingOrANonEntityGivesTheNullIdWithoutLocking)
{
    // An AcDbObject that is no entity. It is refused before any lock is taken, so it never enters
    // the database and may live on the stack.
    AcDbLayerTableRecord layer;
    EXPECT_TRUE(AppendEntityToBlock(cadhost::db::ModelSpaceId(), nullptr).isNull());
    EXPECT_TRUE(AppendEntityToBlock(cadhost::db::ModelSpaceId(), &layer).isNull());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(cadhost::db::DocLockEvents().empty());
}

struct TransformCase {
    const char* name;
    // The origin is the base point of the definition, the position is where the reference is
    // inserted, the rotation is in radians and the scale is the same on all three axes.
    AcGePoint3d origin;
    AcGePoint3d position;
    double rotation;
    double scale;
};

class BlockTransformTest : public JobTest, public ::testing::WithParamInterface<TransformCase> {};

// The definition's base point lands on the reference's position; every other
// point keeps its offset from the base point, rotated and scaled.
TEST_P(BlockTransformTest, TakesTheBasePointToThePosition)
{
    const TransformCase& c = GetParam();
    const AcDbObjectId definition = cadhost::db::AddBlock(L"Door", c.origin, {});
    AcDbBlockReference* made = new AcDbBlockReference(c.position, definition);
    made->setRotation(c.rotation);
    made->setScaleFactors(AcGeScale3d(c.scale, c.scale, c.scale));
    const AcDbObjectId id = cadhost::db::AddEntity(made);
    AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
    AcGeMatrix3d m;
    GetBlockTransform(reference.object(), m);
    EXPECT_TRUE(m.apply(c.origin).isEqualTo(c.position));
    // A second point, one unit along X from the base point, brings out rotation and scale, which
    // the base point alone can't show. With rotation 1.25, scale 0.5 and position (-1, 7, 3) it
    // should land near (-0.842, 7.474, 3).
    const AcGePoint3d offset = c.origin + AcGeVector3d(1, 0, 0);
    const AcGePoint3d expected =
        c.position + AcGeVector3d(std::cos(c.rotation), std::sin(c.rotation), 0) * c.scale;
    EXPECT_TRUE(m.apply(offset).isEqualTo(expected));
    // The host's own matrix serves as a reference only where the base point is the world origin
    // and adds no shift of its own.
    if (c.origin == AcGePoint3d::kOrigin) {
        EXPECT_TRUE(m == reference->blockTransform());
    }
    AcGeMatrix3d byId;
    // The reference is still open for read here; a second open for read is allowed beside it.
    GetBlockTransformById(id, byId);
    EXPECT_TRUE(byId == m);
}

// The second row is a pure shift by (-6, -15, 0), so an error in the base point isn't mixed with
// rotation or scale; the third row combines all of them.
INSTANTIATE_TEST_SUITE_P(
    Transform, BlockTransformTest,
    ::testing::Values(TransformCase{"OriginAtWorldOrigin", AcGePoint3d(0, 0, 0), AcGePoint3d(4, 5, 0), 0.5, 2.0},
                      TransformCase{"ShiftedBasePoint", AcGePoint3d(10, 20, 0), AcGePoint3d(4, 5, 0), 0.0, 1.0},
                      TransformCase{"ShiftedRotatedScaled", AcGePoint3d(10, -3, 2), AcGePoint3d(-1, 7, 3), 1.25, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseUtilsTest, BlockTransformOfAnythingElseLeavesTheMatrix)
{
    // Not the identity, so a helper that reset the matrix on failure would be noticed as well.
    const AcGeMatrix3d given = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3));
    const AcDbObjectId definition = cadhost::db::AddBlock(L"Door", AcGePoint3d(1, 1, 0), {});
    const AcDbObjectId id = cadhost::db::AddEntity(new AcDbBlockReference(AcGePoint3d(4, 5, 0), definition));
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcGeMatrix3d m = given;
    GetBlockTransform(nullptr, m);
    EXPECT_TRUE(m == given);
    GetBlockTransform(&line, m);
    EXPECT_TRUE(m == given);
    // The same refusals by id: an entity of another class, then the null id.
    GetBlockTransformById(addLine(0, 0, 1, 1), m);
    GetBlockTransformById(AcDbObjectId::kNull, m);
    EXPECT_TRUE(m == given);
    // A definition that does not open gives no transform either.
    AcDbObject* held = nullptr;
    // The reference itself can still be opened, but its definition, which holds the base point,
    // can't, so the matrix has to stay as given.
    ASSERT_EQ(acdbOpenObject(held, definition, AcDb::kForWrite), Acad::eOk);
    GetBlockTransformById(id, m);
    held->close();
    EXPECT_TRUE(m == given);
}

}  // namespace
