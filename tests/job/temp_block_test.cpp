#include <gtest/gtest.h>

#include <string>

#include "db/acdb.h"

#include "job_fixture.h"
#include "frame/ResultCodes.h"
#include "job/DatabaseUtils.h"
#include "job/TempBlockRecord.h"

namespace {

class TempBlockTest : public JobTest {};

TEST_F(TempBlockTest, EnsureAddsANamedRecordUnderTheDocumentLock)
{
    EnsureTempBlockRecord(L"Klv_Tmp_Btr_1");
    ASSERT_FALSE(g_TempBlockId.isNull());
    EXPECT_EQ(FindBlockTableRecord(db, L"Klv_Tmp_Btr_1"), g_TempBlockId);
    const auto events = cadhost::db::DocLockEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].acquired);
    EXPECT_EQ(events[0].status, Acad::eOk);
    EXPECT_EQ(cadhost::db::DocLockDepth(db), 0);
    EXPECT_TRUE(BoxTexts().empty());
}

struct NameClashCase {
    const char* name;
    // Draws the user's blocks; the block the job must take is returned, null
    // when a new record of `made` must be added.
    AcDbObjectId (*draw)();
    const wchar_t* made;
};

AcDbObjectId AddReference(AcDbObjectId block, AcDbObjectId owner = AcDbObjectId::kNull)
{
    return cadhost::db::AddEntity(new AcDbBlockReference(AcGePoint3d::kOrigin, block), owner);
}

TEST_F(TempBlockTest, ARecordOfTheNameIsTakenOnlyWhenNothingShowsIt)
{
    const NameClashCase cases[] = {
        {"a leftover in any case is taken without locking",
         [] { return cadhost::db::AddBlock(L"KLV_TMP_BTR_1", AcGePoint3d::kOrigin, {}); }, nullptr},
        {"a leftover whose reference was erased is taken",
         [] {
             const AcDbObjectId block = cadhost::db::AddBlock(L"Klv_Tmp_Btr_1", AcGePoint3d::kOrigin, {});
             AcDbObjectPointer<AcDbEntity> reference(AddReference(block), AcDb::kForWrite);
             reference->erase(true);
             return block;
         },
         nullptr},
        {"the user's block shown in model space: the next name",
         [] {
             AddReference(cadhost::db::AddBlock(L"klv_tmp_btr_1", AcGePoint3d::kOrigin, {}));
             return AcDbObjectId::kNull;
         },
         L"Klv_Tmp_Btr_2"},
        {"the user's block shown inside another block: the next name",
         [] {
             const AcDbObjectId user = cadhost::db::AddBlock(L"Klv_Tmp_Btr_1", AcGePoint3d::kOrigin, {});
             AddReference(user, cadhost::db::AddBlock(L"Outer", AcGePoint3d::kOrigin, {}));
             return AcDbObjectId::kNull;
         },
         L"Klv_Tmp_Btr_2"},
        {"two names in use, a leftover under the third",
         [] {
             AddReference(cadhost::db::AddBlock(L"Klv_Tmp_Btr_1", AcGePoint3d::kOrigin, {}));
             AddReference(cadhost::db::AddBlock(L"Klv_Tmp_Btr_2", AcGePoint3d::kOrigin, {}));
             return cadhost::db::AddBlock(L"Klv_Tmp_Btr_3", AcGePoint3d::kOrigin, {});
         },
         nullptr},
    };
    for (const NameClashCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const AcDbObjectId expected = c.draw();
        cadhost::db::ClearDocLockEvents();
        EnsureTempBlockRecord(L"Klv_Tmp_Btr_1");
        ASSERT_FALSE(g_TempBlockId.isNull());
        if (c.made) {
            EXPECT_EQ(FindBlockTableRecord(db, c.made), g_TempBlockId);
            AcDbObjectPointer<AcDbBlockTableRecord> record(g_TempBlockId, AcDb::kForRead);
            std::wstring name;
            record->getName(name);
            EXPECT_EQ(name, c.made);
        } else {
            EXPECT_EQ(g_TempBlockId, expected);
            EXPECT_TRUE(cadhost::db::DocLockEvents().empty());
        }
        EXPECT_TRUE(BoxTexts().empty());
    }
}

TEST_F(TempBlockTest, EnsureMakesAFreshRecordWhenTheOldOneWasErased)
{
    const AcDbObjectId first = addTempBlock();
    ClearTempBlock(true);
    // An erased record keeps its id, so a test for null alone would take the old one for usable.
    ASSERT_TRUE(IsErased(first));
    EnsureTempBlockRecord(L"Klv_Tmp_Btr_1");
    EXPECT_NE(g_TempBlockId, first);
    EXPECT_FALSE(IsErased(g_TempBlockId));
}

TEST_F(TempBlockTest, EnsureWithAFailedLockMakesNothingAndForgetsTheRecordOfAnEarlierRun)
{
    const AcDbObjectId earlier = addTempBlock();
    ClearTempBlock(true);
    // From here on locks fail, while g_TempBlockId may still name the record just erased.
    FailLocks();
    EnsureTempBlockRecord(L"Klv_Tmp_Btr_1");
    EXPECT_TRUE(g_TempBlockId.isNull());
    EXPECT_TRUE(FindBlockTableRecord(db, L"Klv_Tmp_Btr_1").isNull());
    // Nothing is left to clear, and nothing is reported about the old record.
    EXPECT_EQ(ClearTempBlock(true), 0);
    EXPECT_TRUE(IsTempBlockEmpty());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(IsErased(earlier));
}

TEST_F(TempBlockTest, ClearErasesEveryEntityAndCountsThem)
{
    const AcDbObjectId block = addTempBlock();
    const AcDbObjectId a = addLine(0, 0, 1, 0, block), b = addLine(0, 0, 0, 1, block);
    // Goes to model space, to show that clearing touches only what the temporary block holds.
    const AcDbObjectId outside = addLine(0, 0, 2, 2);
    EXPECT_FALSE(IsTempBlockEmpty());
    // False keeps the record itself, so the block can be filled again.
    EXPECT_EQ(ClearTempBlock(false), 2);
    EXPECT_TRUE(IsErased(a));
    EXPECT_TRUE(IsErased(b));
    EXPECT_FALSE(IsErased(outside));
    EXPECT_FALSE(IsErased(block));
    EXPECT_TRUE(IsTempBlockEmpty());
    // Entities already erased are not counted again.
    EXPECT_EQ(ClearTempBlock(false), 0);
    EXPECT_TRUE(BoxTexts().empty());
}

// The count covers entities only, not the record: FullErased expects 3 and EmptyErased expects 0,
// though the record is erased in both.
struct ClearCase {
    const char* name;
    int entities;
    bool eraseRecord;
    int count;
};

class ClearRecordTest : public JobTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearRecordTest, ErasesTheRecordOnlyWhenAsked)
{
    const AcDbObjectId block = addTempBlock();
    for (int i = 0; i < GetParam().entities; ++i)
        addLine(0, i, 1, i, block);
    EXPECT_EQ(ClearTempBlock(GetParam().eraseRecord), GetParam().count);
    EXPECT_EQ(IsErased(block), GetParam().eraseRecord);
    EXPECT_TRUE(BoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Clear, ClearRecordTest,
                         ::testing::Values(ClearCase{"EmptyKept", 0, false, 0}, ClearCase{"EmptyErased", 0, true, 0},
                                           ClearCase{"FullKept", 3, false, 3}, ClearCase{"FullErased", 3, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempBlockTest, ClearWithAFailedLockReportsItAndErasesNothing)
{
    const AcDbObjectId block = addTempBlock();
    const AcDbObjectId line = addLine(0, 0, 1, 0, block);
    // Set after the drawing is done, so that only the clearing meets the failure.
    FailLocks();
    // Asks for the record to go as well, yet without the lock neither it nor its line may be
    // touched.
    EXPECT_EQ(ClearTempBlock(true), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Open error #4208"});
    EXPECT_FALSE(IsErased(line));
    EXPECT_FALSE(IsErased(block));
}

struct HeldRecordCase {
    const char* name;
    AcDb::OpenMode heldFor;
    // The message boxes expected, in order; empty when the failure is silent.
    std::vector<std::wstring> boxes;
};

class HeldRecordTest : public JobTest, public ::testing::WithParamInterface<HeldRecordCase> {};

// A record open elsewhere is left whole: one open for write does not open
// here, one that others read cannot be written.
TEST_P(HeldRecordTest, ClearLeavesTheRecordAndItsEntities)
{
    const AcDbObjectId block = addTempBlock();
    const AcDbObjectId line = addLine(0, 0, 1, 0, block);
    AcDbObject* held = nullptr;
    // The test keeps the record open across the call in the mode of the case, as another user of
    // the drawing would.
    ASSERT_EQ(acdbOpenObject(held, block, GetParam().heldFor), Acad::eOk);
    EXPECT_EQ(ClearTempBlock(true), 0);
    held->close();
    EXPECT_EQ(BoxTexts(), GetParam().boxes);
    EXPECT_FALSE(IsErased(line));
    EXPECT_FALSE(IsErased(block));
}

// Only the write hold is reported. With the read hold the call shows no box, so the zero it
// returns is the only sign to its caller that nothing was erased.
INSTANTIATE_TEST_SUITE_P(Held, HeldRecordTest,
                         ::testing::Values(HeldRecordCase{"ForWrite", AcDb::kForWrite, {L"Upgrade open error #4108"}},
                                           HeldRecordCase{"ForRead", AcDb::kForRead, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempBlockTest, ClearReportsEachEntityItCannotEraseAndGoesOn)
{
    const AcDbObjectId block = addTempBlock();
    const AcDbObjectId written = addLine(0, 0, 1, 0, block);
    const AcDbObjectId read = addLine(0, 1, 1, 1, block);
    const AcDbObjectId free = addLine(0, 2, 1, 2, block);
    AcDbObject* writer = nullptr;
    AcDbObject* reader = nullptr;
    // An entity open for write cannot be opened by others at all, while one open for read can be
    // read but not erased. The two holds therefore fail in different ways and give different
    // texts.
    ASSERT_EQ(acdbOpenObject(writer, written, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(reader, read, AcDb::kForRead), Acad::eOk);
    // Only the third line can be erased. It was drawn last, so the count of 1 also shows that the
    // two failures did not end the loop.
    EXPECT_EQ(ClearTempBlock(false), 1);
    writer->close();
    reader->close();
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"Error 402-53", L"Error 401-05"}));
    EXPECT_FALSE(IsErased(written));
    EXPECT_FALSE(IsErased(read));
    EXPECT_TRUE(IsErased(free));
}

TEST_F(TempBlockTest, FunctionsWithoutARecordGiveTheirEmptyResults)
{
    ObjectIdList ids;
    ObjectIdSet set;
    EXPECT_EQ(CollectTempBlockEntityIds(nullptr, ids, false), RESULT_FAIL);
    CollectTempBlockEntities(set);
    EXPECT_EQ(ClearTempBlock(true), 0);
    EXPECT_TRUE(IsTempBlockEmpty());
    EXPECT_TRUE(FindTempBlockEntityOfClass(AcDbLine::desc()).isNull());
    EraseTempBlockArrays();
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TempBlockTest, IsEmptyAnswersTrueWhenItCannotLook)
{
    const AcDbObjectId block = addTempBlock();
    addLine(0, 0, 1, 0, block);
    FailLocks();
    // The block does hold a line here, so true can also mean that the block could not be read;
    // callers cannot take it as proof that it is empty.
    EXPECT_TRUE(IsTempBlockEmpty());
    // Locks work again, so the next answer depends on the record that does not open and not on the
    // lock.
    FailLocks(false);
    AcDbObject* held = nullptr;
    ASSERT_EQ(acdbOpenObject(held, block, AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(IsTempBlockEmpty());
    held->close();
    // With the record free again the same block gives the true answer.
    EXPECT_FALSE(IsTempBlockEmpty());
}

// Fills the block with one entity each of four classes, in a fixed order that the collecting tests
// rely on. The door definition is a block of its own and not part of the contents.
class TempBlockContentsTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        definition = cadhost::db::AddBlock(L"Door", AcGePoint3d::kOrigin,
                                           {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
        block = addTempBlock();
        line = addLine(0, 0, 1, 0, block);
        // Drawn before the plain reference on purpose: a search that accepted derived classes
        // would meet this one first and return it.
        minsert = cadhost::db::AddEntity(
            new AcDbMInsertBlock(AcGePoint3d(5, 0, 0), definition, 2, 2, 1.0, 1.0), block);
        reference = cadhost::db::AddEntity(new AcDbBlockReference(AcGePoint3d(9, 0, 0), definition), block);
        circle = cadhost::db::AddEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0), block);
    }
    AcDbObjectId definition, block, line, minsert, reference, circle;
};

TEST_F(TempBlockContentsTest, FindsTheFirstEntityOfTheExactClass)
{
    // The minsert derives from the block reference but is not one.
    EXPECT_EQ(FindTempBlockEntityOfClass(AcDbBlockReference::desc()), reference);
    EXPECT_EQ(FindTempBlockEntityOfClass(AcDbMInsertBlock::desc()), minsert);
    // Line and circle both derive from AcDbCurve, but a base class matches neither.
    EXPECT_EQ(FindTempBlockEntityOfClass(AcDbCurve::desc()), AcDbObjectId::kNull);
    // No class finds nothing here, unlike in CollectTempBlockEntityIds, where a null class stands
    // for every entity.
    EXPECT_EQ(FindTempBlockEntityOfClass(nullptr), AcDbObjectId::kNull);
}

TEST_F(TempBlockContentsTest, FindsNoReferenceAmongOtherEntities)
{
    // The minsert is still in the block and must not be returned in place of the reference.
    EraseObjectById(reference);
    EXPECT_TRUE(FindTempBlockEntityOfClass(AcDbBlockReference::desc()).isNull());
}

TEST_F(TempBlockContentsTest, FindWithAFailedLockFindsNothing)
{
    FailLocks();
    EXPECT_TRUE(FindTempBlockEntityOfClass(AcDbLine::desc()).isNull());
}

struct CollectCase {
    const char* name;
    // A pointer to the desc function, or null for no class; it is called only when the test runs,
    // not when the cases are built.
    AcRxClass* (*type)();
    // Turns the choice round: entities of the class are left out and the others are taken.
    bool exclude;
    std::vector<int> expected;  // indexes into line, minsert, reference, circle
};

class CollectTest : public TempBlockContentsTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(CollectTest, AppendsTheIdsOfTheChosenClassInOrder)
{
    const AcDbObjectId all[] = {line, minsert, reference, circle};
    // An id already in the list, of a line outside the block. It must stay in front, as the helper
    // appends and does not clear.
    const AcDbObjectId before = addLine(7, 7, 8, 8);
    ObjectIdList ids{before};
    EXPECT_EQ(CollectTempBlockEntityIds(GetParam().type ? GetParam().type() : nullptr, ids, GetParam().exclude),
              RESULT_OK);
    ObjectIdList expected{before};
    // Turns indexes into ids: AllButReferences has 0, 1 and 3, so the list must be the earlier id,
    // then line, minsert and circle.
    for (int i : GetParam().expected)
        expected.push_back(all[i]);
    EXPECT_EQ(ids, expected);
}

// Without a class the exclude flag has no effect, so both of the first cases give all four.
// AcDbCurve is the exact class of none of them: choosing it gives nothing and excluding it leaves
// everything.
INSTANTIATE_TEST_SUITE_P(
    Collect, CollectTest,
    ::testing::Values(CollectCase{"Every", nullptr, false, {0, 1, 2, 3}},
                      CollectCase{"EveryAlsoWithExclude", nullptr, true, {0, 1, 2, 3}},
                      CollectCase{"References", &AcDbBlockReference::desc, false, {2}},
                      CollectCase{"AllButReferences", &AcDbBlockReference::desc, true, {0, 1, 3}},
                      CollectCase{"NoBaseClassMatch", &AcDbCurve::desc, false, {}},
                      CollectCase{"AllButABaseClass", &AcDbCurve::desc, true, {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempBlockContentsTest, CollectPassesOverErasedEntitiesAndOnesThatDoNotOpen)
{
    EraseObjectById(line);
    AcDbObject* held = nullptr;
    // Held for write, the circle cannot be opened to learn its class, so it is left out even
    // though every class is asked for.
    ASSERT_EQ(acdbOpenObject(held, circle, AcDb::kForWrite), Acad::eOk);
    ObjectIdList ids;
    CollectTempBlockEntityIds(nullptr, ids, false);
    held->close();
    EXPECT_EQ(ids, (ObjectIdList{minsert, reference}));
}

TEST_F(TempBlockContentsTest, CollectWithAFailedLockCollectsNothing)
{
    FailLocks();
    ObjectIdList ids;
    ObjectIdSet set;
    EXPECT_EQ(CollectTempBlockEntityIds(nullptr, ids, false), RESULT_OK);
    CollectTempBlockEntities(set);
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(set.empty());
}

TEST_F(TempBlockContentsTest, CollectsEveryIdIntoASet)
{
    ObjectIdSet set{definition};
    CollectTempBlockEntities(set);
    EXPECT_EQ(set, (ObjectIdSet{definition, line, minsert, reference, circle}));
}

TEST_F(TempBlockContentsTest, EraseArraysErasesOnlyAssociativeArrays)
{
    AcDbBlockReference* array = new AcDbBlockReference(AcGePoint3d(0, 5, 0), definition);
    array->setArrayItems({AcGeMatrix3d(), AcGeMatrix3d::translation(AcGeVector3d(2, 0, 0))});
    const AcDbObjectId arrayId = cadhost::db::AddEntity(array, block);
    EraseTempBlockArrays();
    EXPECT_TRUE(IsErased(arrayId));
    EXPECT_FALSE(IsErased(reference));
    EXPECT_FALSE(IsErased(minsert));
    EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
