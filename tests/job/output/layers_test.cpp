/*
 * Checks the helpers that list, lock, create, find and free up layers, by reading the layer table
 * back after each call. A fresh drawing has just the layer "0", which is also the current one, so
 * expected lists start with it. Failures are provoked by holding a layer or the layer table open,
 * which makes the helper's own open or upgrade fail, or by making document locks fail. A held
 * object has to be closed before the drawing is read back, since the reading helpers open the same
 * objects. Creating layers and switching their locks must take no document lock, while
 * MakeLayerUsable must take one.
 */
#include <gtest/gtest.h>

#include "job_fixture.h"
#include "job/output/Layers.h"

namespace {

// The order of the flags matters, as the tests write states in bare braces: {false, false, true,
// false} is a layer that is locked and nothing else. With all four false the layer is usable.
struct LayerState {
    bool off, frozen, locked, hidden;
    bool operator==(const LayerState& o) const
    {
        return off == o.off && frozen == o.frozen && locked == o.locked && hidden == o.hidden;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints states in words when a check
// fails, so it must stay in the namespace of LayerState.
void PrintTo(const LayerState& s, std::ostream* os)
{
    *os << (s.off ? "off " : "on ") << (s.frozen ? "frozen " : "thawed ") << (s.locked ? "locked " : "unlocked ")
        << (s.hidden ? "hidden" : "shown");
}

class LayersTest : public JobTest {
protected:
    AcDbObjectId addLayer(const std::wstring& name, LayerState state = {false, false, false, false})
    {
        const AcDbObjectId id = cadhost::db::AddLayer(name);
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForWrite);
        layer->setIsOff(state.off);
        layer->setIsFrozen(state.frozen);
        layer->setIsLocked(state.locked);
        layer->setIsHidden(state.hidden);
        return id;
    }
    // Needs the layer not to be open for write, so tests that hold one close it first.
    static LayerState StateOf(AcDbObjectId id)
    {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
        return {layer->isOff(), layer->isFrozen(), layer->isLocked(), layer->isHidden()};
    }
    static bool IsLocked(AcDbObjectId id) { return StateOf(id).locked; }
    static std::wstring NameOf(AcDbObjectId id)
    {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
        std::wstring name;
        layer->getName(name);
        return name;
    }
    // Counts through GetLayerList, which leaves out layers that do not open and fills in nothing
    // when the table does not. Two counts can be compared only if nothing is held during either.
    static int LayerCount()
    {
        LayerRecordList records;
        GetLayerList(records);
        return static_cast<int>(records.size());
    }
};

TEST_F(LayersTest, ListsTheLayersInTableOrderWithoutErasedOnes)
{
    const AcDbObjectId walls = addLayer(L"Walls"), gone = addLayer(L"Gone"), doors = addLayer(L"Doors");
    {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(gone, AcDb::kForWrite);
        layer->erase(true);
    }
    // Starts with an outdated record, to show that old entries go and that names come from the
    // table.
    LayerRecordList records{LayerRecord(walls, L"stale")};
    GetLayerList(records);
    EXPECT_EQ(records, (LayerRecordList{LayerRecord(db->clayer(), L"0"), LayerRecord(walls, L"Walls"),
                                        LayerRecord(doors, L"Doors")}));
}

TEST_F(LayersTest, ListLeavesOutLayersThatDoNotOpenAndKeepsTheRecordsWhenTheTableDoesNot)
{
    const AcDbObjectId walls = addLayer(L"Walls");
    AcDbObject* held = nullptr;
    // A layer open for write cannot be opened again, even to read its name, so just "0" is left.
    ASSERT_EQ(acdbOpenObject(held, walls, AcDb::kForWrite), Acad::eOk);
    LayerRecordList records;
    GetLayerList(records);
    held->close();
    EXPECT_EQ(records, (LayerRecordList{LayerRecord(db->clayer(), L"0")}));

    // Now the table itself is held. The old records must survive, so the list may be emptied only
    // once the table is open.
    ASSERT_EQ(acdbOpenObject(held, db->layerTableId(), AcDb::kForWrite), Acad::eOk);
    const LayerRecordList before{LayerRecord(walls, L"kept")};
    records = before;
    GetLayerList(records);
    held->close();
    EXPECT_EQ(records, before);
}

TEST_F(LayersTest, RecordsTheLockedLayersInTableOrder)
{
    const AcDbObjectId a = addLayer(L"A", {false, false, true, false});
    addLayer(L"B");
    // Off and frozen as well as locked: the other flags must not keep a locked layer out of the
    // list.
    const AcDbObjectId c = addLayer(L"C", {true, true, true, false});
    // The null id stands for an earlier recording, which has to be replaced and not added to.
    ObjectIdList locked{AcDbObjectId::kNull};
    RecordLockedLayers(locked);
    EXPECT_EQ(locked, (ObjectIdList{a, c}));
}

TEST_F(LayersTest, RecordingWithoutLockedLayersGivesAnEmptyList)
{
    addLayer(L"A");
    ObjectIdList locked{addLayer(L"B")};
    RecordLockedLayers(locked);
    EXPECT_TRUE(locked.empty());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(LayersTest, SetsTheLockOfEveryListedLayerWithoutALock)
{
    const AcDbObjectId a = addLayer(L"A"), b = addLayer(L"B"), other = addLayer(L"Other");
    // The null id sits in the middle, so it must be passed over without a box and without ending
    // the walk before b.
    const ObjectIdList ids{a, AcDbObjectId::kNull, b};
    SetLayersLocked(ids, true);
    EXPECT_TRUE(IsLocked(a));
    EXPECT_TRUE(IsLocked(b));
    EXPECT_FALSE(IsLocked(other));
    SetLayersLocked(ids, false);
    EXPECT_FALSE(IsLocked(a));
    EXPECT_FALSE(IsLocked(b));
    EXPECT_TRUE(cadhost::db::DocLockEvents().empty());
    EXPECT_TRUE(BoxTexts().empty());
}

// One way of holding a layer open, with what is expected of it: recorded tells whether
// RecordLockedLayers still lists the held layer, and setBoxes are the texts shown when its lock is
// then to be changed.
struct HeldLayerCase {
    const char* name;
    AcDb::OpenMode heldFor;
    bool recorded;
    std::vector<std::wstring> setBoxes;
};

class HeldLayerTest : public LayersTest, public ::testing::WithParamInterface<HeldLayerCase> {};

// A layer open for write elsewhere is not even listed, and setting its lock
// reports it; one that others read is recorded but cannot be written, and is
// passed over quietly. The other layers are done all the same.
TEST_P(HeldLayerTest, IsPassedOverAndTheOthersAreDone)
{
    const AcDbObjectId held = addLayer(L"Held", {false, false, true, false});
    const AcDbObjectId free = addLayer(L"Free", {false, false, true, false});
    AcDbObject* holder = nullptr;
    ASSERT_EQ(acdbOpenObject(holder, held, GetParam().heldFor), Acad::eOk);
    ObjectIdList locked;
    RecordLockedLayers(locked);
    const ObjectIdList expected = GetParam().recorded ? ObjectIdList{held, free} : ObjectIdList{free};
    EXPECT_EQ(locked, expected);
    EXPECT_TRUE(BoxTexts().empty());
    // Both ids are passed by hand and not taken from the recording, so the held layer is met here
    // even in the case where it was not recorded.
    SetLayersLocked(ObjectIdList{held, free}, false);
    // Closed before the checks, because IsLocked opens the layer itself.
    holder->close();
    EXPECT_EQ(BoxTexts(), GetParam().setBoxes);
    EXPECT_TRUE(IsLocked(held));
    EXPECT_FALSE(IsLocked(free));
}

INSTANTIATE_TEST_SUITE_P(Held, HeldLayerTest,
                         ::testing::Values(HeldLayerCase{"ForWrite", AcDb::kForWrite, false,
                                                         {L"PointerObject error #1338"}},
                                           HeldLayerCase{"ForRead", AcDb::kForRead, true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayersTest, CreatesALayerWithTheHostsDefaultsWithoutALock)
{
    AcDbObjectId id;
    EXPECT_EQ(CreateLayer(L"Outlines", id), Acad::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(NameOf(id), L"Outlines");
    EXPECT_EQ(StateOf(id), (LayerState{false, false, false, false}));
    EXPECT_TRUE(cadhost::db::DocLockEvents().empty());
}

// One way for CreateLayer to fail, with the start of the debug log it must leave. An empty trace
// matches any log, so that case makes no claim about the log.
struct CreateFailureCase {
    const char* name;
    const wchar_t* layerName;
    // An int and not an open mode, so that -1 can mean none; kForRead is 0, hence the test for >=
    // 0.
    int heldFor;  // -1: table not held
    std::wstring trace;
};

class CreateFailureTest : public LayersTest, public ::testing::WithParamInterface<CreateFailureCase> {};

TEST_P(CreateFailureTest, ReportsTheFailureAndLeavesTheIdAsItWas)
{
    const int layers = LayerCount();
    AcDbObject* holder = nullptr;
    if (GetParam().heldFor >= 0) {
        ASSERT_EQ(acdbOpenObject(holder, db->layerTableId(), static_cast<AcDb::OpenMode>(GetParam().heldFor)),
                  Acad::eOk);
    }
    const AcDbObjectId before = db->clayer();
    // Starts as a real id, so that both overwriting it and setting it to null would be noticed.
    AcDbObjectId id = before;
    const Acad::ErrorStatus es = CreateLayer(GetParam().layerName, id);
    if (holder)
        holder->close();
    EXPECT_NE(es, Acad::eOk);
    EXPECT_EQ(id, before);
    EXPECT_EQ(LayerCount(), layers);
    EXPECT_EQ(cadhost::DebugLogText().substr(0, GetParam().trace.size()), GetParam().trace);
}

// The cases stop at successive steps. Held for write, the table does not open at all; held for
// read, it opens but cannot be upgraded; with the table free, the empty name is refused at the new
// layer.
INSTANTIATE_TEST_SUITE_P(
    Create, CreateFailureTest,
    ::testing::Values(CreateFailureCase{"TableOpenForWrite", L"New", AcDb::kForWrite, L""},
                      CreateFailureCase{"TableReadElsewhere", L"New", AcDb::kForRead, L"\nupgradeOpen error: "},
                      CreateFailureCase{"EmptyName", L"", -1, L"\npNewLayer error: "}),
    [](const auto& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    const wchar_t* existing;
    const wchar_t* wanted;
    bool found;
};

class FindOrCreateTest : public LayersTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindOrCreateTest, UsesALayerOfTheNameInAnyCaseElseMakesOne)
{
    // The existing layer has all four flags set, so the clear state checked at the end proves that
    // a found layer is made usable as well.
    const AcDbObjectId existing = addLayer(GetParam().existing, {true, true, true, true});
    const int layers = LayerCount();
    AcDbObjectId out;
    FindOrCreateLayer(nullptr, GetParam().wanted, out);
    ASSERT_FALSE(out.isNull());
    if (GetParam().found) {
        EXPECT_EQ(out, existing);
        EXPECT_EQ(LayerCount(), layers);
    } else {
        EXPECT_NE(out, existing);
        EXPECT_EQ(NameOf(out), GetParam().wanted);
        EXPECT_EQ(LayerCount(), layers + 1);
    }
    EXPECT_EQ(StateOf(out), (LayerState{false, false, false, false}));
}

// A comparison that folds only ASCII letters would pass OtherCase, but would make a second layer
// in the Cyrillic case.
INSTANTIATE_TEST_SUITE_P(Find, FindOrCreateTest,
                         ::testing::Values(FindCase{"SameName", L"Outlines", L"Outlines", true},
                                           FindCase{"OtherCase", L"Outlines", L"OUTLINES", true},
                                           FindCase{"OtherCaseCyrillic", L"Контуры", L"КОНТУРЫ", true},
                                           FindCase{"NoSuchLayer", L"Outlines", L"Velmora", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayersTest, AFailedCreationLeavesTheIdAsItWas)
{
    AcDbObject* holder = nullptr;
    // Held for read, the table can still be searched but takes no new layer, so the failure falls
    // on the creation and not on the search.
    ASSERT_EQ(acdbOpenObject(holder, db->layerTableId(), AcDb::kForRead), Acad::eOk);
    AcDbObjectId out;
    FindOrCreateLayer(nullptr, L"Velmora", out);
    holder->close();
    EXPECT_TRUE(out.isNull());
}

class UsableTest : public LayersTest, public ::testing::WithParamInterface<LayerState> {};

TEST_P(UsableTest, TurnsOnThawsUnlocksAndShowsTheLayerUnderTheLock)
{
    const AcDbObjectId id = addLayer(L"Out", GetParam());
    // Cleared here so that the events counted below come from MakeLayerUsable alone.
    cadhost::db::ClearDocLockEvents();
    MakeLayerUsable(nullptr, id);
    EXPECT_EQ(StateOf(id), (LayerState{false, false, false, false}));
    // The count is the same for the layer that is usable from the start: the lock is taken even
    // when no flag has to change.
    EXPECT_EQ(cadhost::db::DocLockEvents().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Usable, UsableTest,
                         ::testing::Values(LayerState{false, false, false, false}, LayerState{true, false, false, false},
                                           LayerState{false, true, false, false}, LayerState{false, false, true, false},
                                           LayerState{false, false, false, true}, LayerState{true, true, true, true}));

TEST_F(LayersTest, UsableChangesNothingWhenTheLockFailsOrTheIdIsNoLayer)
{
    const LayerState unusable{true, true, true, true};
    const AcDbObjectId id = addLayer(L"Out", unusable);
    FailLocks();
    MakeLayerUsable(nullptr, id);
    EXPECT_EQ(StateOf(id), unusable);
    // Locks work again from here on, so it is the id that stops the next two calls: one is null,
    // the other belongs to a line.
    FailLocks(false);
    MakeLayerUsable(nullptr, AcDbObjectId::kNull);
    MakeLayerUsable(nullptr, addLine(0, 0, 1, 1));
    EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
