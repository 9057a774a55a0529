/*
 * Checks how CreateAnonymousGroup turns a list of ids into a group of the drawing. The results are
 * read back from the group dictionary through Groups(), which shows keys, members and their order.
 * The dictionary has to be closed whenever a group is made or read, so the tests that open it
 * themselves close it first, except where the failure to open is the point.
 */
#include <gtest/gtest.h>

#include "job_fixture.h"
#include "frame/ResultCodes.h"
#include "job/output/AnonymousGroup.h"

namespace {

class AnonymousGroupTest : public JobTest {
protected:
    // (key, ids) of every group of the drawing, in dictionary order.
    std::vector<std::pair<std::wstring, std::vector<AcDbObjectId>>> Groups()
    {
        std::vector<std::pair<std::wstring, std::vector<AcDbObjectId>>> out;
        AcDbObjectPointer<AcDbDictionary> dict(db->groupDictionaryId(), AcDb::kForRead);
        for (const auto& entry : dict->entries()) {
            AcDbObjectPointer<AcDbGroup> group(entry.second, AcDb::kForRead);
            // A group that does not open is left out, so it shows up as a wrong count in the size
            // checks.
            if (group.openStatus() != Acad::eOk)
                continue;
            AcDbObjectIdArray ids;
            group->allEntityIds(ids);
            out.emplace_back(entry.first, std::vector<AcDbObjectId>(ids.begin(), ids.end()));
        }
        return out;
    }
};

TEST_F(AnonymousGroupTest, AnEmptyListMakesNoGroup)
{
    CreateAnonymousGroup(ObjectIdVector());
    EXPECT_TRUE(Groups().empty());
}

TEST_F(AnonymousGroupTest, HoldsTheIdsInOrderUnderAnAnonymousNameWithoutALock)
{
    const AcDbObjectId a = addLine(0, 0, 1, 0), b = addLine(0, 1, 1, 1);
    // Given in the reverse of the order of creation, so that list order and drawing order can be
    // told apart.
    CreateAnonymousGroup(ObjectIdVector{b, a});
    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].first.substr(0, 2), L"*A");
    EXPECT_EQ(groups[0].second, (std::vector<AcDbObjectId>{b, a}));
    EXPECT_TRUE(cadhost::db::DocLockEvents().empty());
}

TEST_F(AnonymousGroupTest, GroupsMadeOneAfterTheOtherAreAllKept)
{
    const AcDbObjectId a = addLine(0, 0, 1, 0), b = addLine(0, 1, 1, 1), c = addLine(0, 2, 1, 2);
    CreateAnonymousGroup(ObjectIdVector{a});
    CreateAnonymousGroup(ObjectIdVector{b, c});
    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_NE(groups[0].first, groups[1].first);
}

TEST_F(AnonymousGroupTest, AGroupOfTheDrawingUnderTheTemporaryKeyIsNotReplaced)
{
    const AcDbObjectId mine = addLine(0, 0, 1, 0), theirs = addLine(5, 5, 6, 6);
    {
        // The scope closes the dictionary before CreateAnonymousGroup needs it for writing.
        AcDbObjectPointer<AcDbDictionary> dict(db->groupDictionaryId(), AcDb::kForWrite);
        AcDbGroup* group = new AcDbGroup(L"the drawing's own");
        AcDbObjectId id;
        ASSERT_EQ(dict->setAt(L"TmpGroupName", group, id), Acad::eOk);
        group->append(theirs);
        group->close();
    }
    CreateAnonymousGroup(ObjectIdVector{mine});
    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 2u);
    // The dictionary is in key order and '*' sorts before 'T', so the new group comes first
    // although it was made last.
    EXPECT_EQ(groups[1].first, L"TmpGroupName");
    EXPECT_EQ(groups[1].second, std::vector<AcDbObjectId>{theirs});
    EXPECT_EQ(groups[0].second, std::vector<AcDbObjectId>{mine});
}

TEST_F(AnonymousGroupTest, ADictionaryThatDoesNotOpenMakesNoGroup)
{
    const AcDbObjectId a = addLine(0, 0, 1, 0);
    AcDbObject* held = nullptr;
    // Held for write, the dictionary refuses a second open. It is closed again before Groups()
    // reads it.
    ASSERT_EQ(acdbOpenObject(held, db->groupDictionaryId(), AcDb::kForWrite), Acad::eOk);
    CreateAnonymousGroup(ObjectIdVector{a});
    held->close();
    EXPECT_TRUE(Groups().empty());
}

}  // namespace
