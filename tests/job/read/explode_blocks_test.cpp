// Block references, arrays and external references read through the
// temporary block record: pieces in the reference's place, under the right
// source, and the drawing's blocks untouched.
#include <gtest/gtest.h>

#include "read_fixture.h"
#include "db/dbfailure.h"
#include "frame/ResultCodes.h"
#include "job/read/ExplodeBlocks.h"

namespace {

const double kHalfPi = 1.5707963267948966;

class ExplodeBlocksTest : public ReadTest {
public:
    AcDbObjectId addBlock(const std::wstring& name, std::vector<AcDbEntity*> entities,
                          const AcGePoint3d& origin = AcGePoint3d::kOrigin)
    {
        return cadhost::db::AddBlock(name, origin, entities);
    }
    AcDbObjectId addArray(AcDbObjectId block, const AcGePoint3d& at, const std::vector<AcGeVector3d>& offsets,
                          AcDbObjectId owner = AcDbObjectId::kNull)
    {
        auto* array = new AcDbBlockReference(at, block);
        std::vector<AcGeMatrix3d> items;
        for (const AcGeVector3d& v : offsets)
            items.push_back(AcGeMatrix3d::translation(v));
        array->setArrayItems(items);
        return addEntity(array, owner);
    }
    static void MakeExternal(AcDbObjectId block)
    {
        AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForWrite);
        record->setPathName(L"C:\\drawings\\site.dwg");
    }
    static AcDbObjectId FirstEntity(AcDbObjectId block)
    {
        AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForRead);
        return record->entityIds().front();
    }
    // Reads and checks that the drawing was left alone.
    std::vector<ReadPiece> readChecked()
    {
        const std::wstring before = drawingSnapshot();
        std::vector<ReadPiece> pieces = readAll();
        EXPECT_EQ(drawingSnapshot(), before);
        EXPECT_TRUE(TempBlockHoldsNothing());
        return pieces;
    }
};

TEST_F(ExplodeBlocksTest, AReferenceGivesItsCurvesInItsPlace)
{
    // Base point (1,1); turned a quarter, scaled 2, placed at (10,5).
    const AcDbObjectId block = addBlock(
        L"B", {line(1, 1, 3, 1), new AcDbCircle(AcGePoint3d(2, 2, 0), AcGeVector3d::kZAxis, 0.5)}, {1, 1, 0});
    const AcDbObjectId reference = addReference(block, {10, 5, 0}, kHalfPi, AcGeScale3d(2.0));
    const std::vector<ReadPiece> pieces = readChecked();
    ASSERT_EQ(Kinds(pieces), (std::vector<std::wstring>{L"AcDbLine", L"AcDbCircle"}));
    EXPECT_TRUE(HasSegment(pieces, {10, 5, 0}, {10, 9, 0}));
    const AcDbCircle* circle = AcDbCircle::cast(pieces[1].object);
    EXPECT_TRUE(Near(circle->center(), {8, 7, 0}, 1e-9));
    EXPECT_NEAR(circle->radius(), 1.0, 1e-12);
    for (const ReadPiece& piece : pieces)
        EXPECT_EQ(piece.source, reference);
}

TEST_F(ExplodeBlocksTest, NestedBlocksTakeEveryTransformOnTheWay)
{
    const AcDbObjectId inner = addBlock(L"Inner", {line(0, 0, 1, 0)});
    const AcDbObjectId outer = addBlock(L"Outer", {line(0, 0, 0, 1)});
    addReference(inner, {5, 0, 0}, kHalfPi, AcGeScale3d(1.0), outer);
    const AcDbObjectId reference = addReference(outer, {100, 0, 0}, 0.0, AcGeScale3d(3.0));
    const std::vector<ReadPiece> pieces = readChecked();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(HasSegment(pieces, {100, 0, 0}, {100, 3, 0}));
    EXPECT_TRUE(HasSegment(pieces, {115, 0, 0}, {115, 3, 0}));
    EXPECT_EQ(pieces[1].source, reference);
}

// Invisible references show nothing, at the top or inside a block, as
// invisible entities give nothing.
TEST_F(ExplodeBlocksTest, InvisibleReferencesGiveNothing)
{
    const AcDbObjectId inner = addBlock(L"Inner", {line(0, 0, 1, 0)});
    const AcDbObjectId outer = addBlock(L"Outer", {line(0, 0, 0, 1)});
    const AcDbObjectId hiddenInner = addReference(inner, {5, 0, 0}, 0.0, AcGeScale3d(1.0), outer);
    addReference(outer, {100, 0, 0}, 0.0, AcGeScale3d(1.0));
    const AcDbObjectId hidden = addReference(inner, {200, 0, 0}, 0.0, AcGeScale3d(1.0));
    for (const AcDbObjectId& id : {hiddenInner, hidden}) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
        entity->setVisibility(AcDb::kInvisible);
    }
    const std::vector<ReadPiece> pieces = readChecked();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(HasSegment(pieces, {100, 0, 0}, {100, 1, 0}));
}

TEST_F(ExplodeBlocksTest, WhatEachReferenceGives)
{
    struct Case {
        const char* name;
        std::function<void(ExplodeBlocksTest&)> build;
        size_t pieces;
    };
    const std::vector<Case> cases = {
        {"minsert", [](ExplodeBlocksTest& t) {
             const AcDbObjectId b = t.addBlock(L"M", {line(0, 0, 1, 0)});
             t.addEntity(new AcDbMInsertBlock(AcGePoint3d::kOrigin, b, 2, 2, 5, 5));
         }, 0},
        {"minsert inside a block", [](ExplodeBlocksTest& t) {
             const AcDbObjectId m = t.addBlock(L"M", {line(0, 0, 1, 0)});
             const AcDbObjectId b = t.addBlock(L"Holder", {line(0, 0, 0, 1)});
             t.addEntity(new AcDbMInsertBlock(AcGePoint3d::kOrigin, m, 2, 2, 5, 5), b);
             t.addReference(b, AcGePoint3d::kOrigin);
         }, 1},
        {"circle scaled unevenly", [](ExplodeBlocksTest& t) {
             const AcDbObjectId b = t.addBlock(L"C", {new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1)});
             t.addReference(b, AcGePoint3d::kOrigin, 0.0, AcGeScale3d(1, 2, 1));
         }, 0},
        {"lines scaled unevenly keep their kind", [](ExplodeBlocksTest& t) {
             const AcDbObjectId b = t.addBlock(L"L", {line(0, 0, 1, 1)});
             t.addReference(b, AcGePoint3d::kOrigin, 0.0, AcGeScale3d(1, 2, 1));
         }, 1},
        {"block of nothing", [](ExplodeBlocksTest& t) {
             t.addReference(t.addBlock(L"Empty", {}), AcGePoint3d::kOrigin);
         }, 0},
        {"block holding only a point and text", [](ExplodeBlocksTest& t) {
             t.addReference(t.addBlock(L"Marks", {new AcDbPoint(AcGePoint3d::kOrigin),
                                                  new AcDbText(AcGePoint3d::kOrigin, L"x")}),
                            AcGePoint3d::kOrigin);
         }, 0},
        {"invisible entity in a block", [](ExplodeBlocksTest& t) {
             AcDbLine* hidden = line(0, 0, 1, 0);
             hidden->setVisibility(AcDb::kInvisible);
             t.addReference(t.addBlock(L"Hidden", {hidden, line(0, 1, 1, 1)}), AcGePoint3d::kOrigin);
         }, 1},
        {"polyline and region in a block", [](ExplodeBlocksTest& t) {
             auto* pl = new AcDbPolyline();
             pl->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
             pl->addVertexAt(1, AcGePoint2d(4, 0));
             pl->addVertexAt(2, AcGePoint2d(4, 4));
             auto* region = new AcDbRegion();
             region->setPieces({line(0, 0, 1, 0), line(1, 0, 1, 1)});
             t.addReference(t.addBlock(L"Compound", {pl, region}), {3, 3, 0}, 1.0);
         }, 4},
        {"block that holds itself", [](ExplodeBlocksTest& t) {
             const AcDbObjectId a = t.addBlock(L"Self", {line(0, 0, 1, 0)});
             t.addReference(a, {2, 0, 0}, 0.0, AcGeScale3d(1.0), a);
             t.addReference(a, AcGePoint3d::kOrigin);
         }, 1},
        {"two blocks that hold each other", [](ExplodeBlocksTest& t) {
             const AcDbObjectId a = t.addBlock(L"A", {line(0, 0, 1, 0)});
             const AcDbObjectId b = t.addBlock(L"B", {line(0, 1, 1, 1)});
             t.addReference(b, {0, 2, 0}, 0.0, AcGeScale3d(1.0), a);
             t.addReference(a, {0, 2, 0}, 0.0, AcGeScale3d(1.0), b);
             t.addReference(a, AcGePoint3d::kOrigin);
         }, 2},
        // Its line is read as it comes; the computation stage drops it.
        {"reference at a position that is not a number", [](ExplodeBlocksTest& t) {
             t.addReference(t.addBlock(L"N", {line(0, 0, 1, 0)}), AcGePoint3d(std::nan(""), 0, 0));
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job.reset();
        db = cadhost::db::NewWorkingDrawing();
        job = std::make_unique<CDivData>();
        c.build(*this);
        EXPECT_EQ(readChecked().size(), c.pieces);
    }
}

TEST_F(ExplodeBlocksTest, AnArrayGivesTheCurvesOfEveryItem)
{
    const AcDbObjectId cell = addBlock(L"Cell", {line(0, 0, 1, 0)});
    const AcDbObjectId array = addArray(cell, {0, 10, 0}, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    const std::vector<ReadPiece> pieces = readChecked();
    ASSERT_EQ(pieces.size(), 3u);
    for (double x : {0.0, 5.0, 10.0})
        EXPECT_TRUE(HasSegment(pieces, {x, 10, 0}, {x + 1, 10, 0})) << x;
    for (const ReadPiece& piece : pieces)
        EXPECT_EQ(piece.source, array);
}

TEST_F(ExplodeBlocksTest, ArraysInsideArraysAndBlocksAreReached)
{
    const AcDbObjectId cell = addBlock(L"Cell", {line(0, 0, 1, 0)});
    const AcDbObjectId row = addBlock(L"Row", {});
    addArray(cell, AcGePoint3d::kOrigin, {{0, 0, 0}, {0, 2, 0}}, row);
    addArray(row, {0, 0, 0}, {{0, 0, 0}, {20, 0, 0}});
    // The same row as a plain block, placed at (0, 50).
    addReference(row, {0, 50, 0});
    const std::vector<ReadPiece> pieces = readChecked();
    ASSERT_EQ(pieces.size(), 6u);
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 2, 0), AcGePoint3d(20, 0, 0),
                                 AcGePoint3d(20, 2, 0), AcGePoint3d(0, 50, 0), AcGePoint3d(0, 52, 0)})
        EXPECT_TRUE(HasSegment(pieces, p, p + AcGeVector3d(1, 0, 0))) << p.x << "," << p.y;
}

TEST_F(ExplodeBlocksTest, AnExternalReferenceIsReadFromItsDefinition)
{
    struct Case {
        const char* name;
        AcGePoint3d origin;
        AcGeScale3d scale;
        bool read;
    };
    const std::vector<Case> cases = {
        {"uniform scale", {0, 0, 0}, AcGeScale3d(2.0), true},
        {"base point off the origin", {1, 0, 0}, AcGeScale3d(2.0), true},
        {"uneven scale", {0, 0, 0}, AcGeScale3d(1, 2, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job.reset();
        db = cadhost::db::NewWorkingDrawing();
        job = std::make_unique<CDivData>();
        const AcDbObjectId inner = addBlock(L"Inner", {line(0, 0, 1, 0)});
        const AcGeVector3d shift = c.origin.asVector();
        const AcDbObjectId site = addBlock(L"Site", {line(0 + shift.x, 0, 1 + shift.x, 0)}, c.origin);
        const AcDbObjectId nested = addReference(inner, AcGePoint3d(0, 5, 0) + shift, 0.0, AcGeScale3d(1.0), site);
        const AcDbObjectId own = FirstEntity(site);
        MakeExternal(site);
        addReference(site, {10, 0, 0}, 0.0, c.scale);

        const std::vector<ReadPiece> pieces = readChecked();
        if (!c.read) {
            EXPECT_TRUE(pieces.empty());
            continue;
        }
        ASSERT_EQ(pieces.size(), 2u);
        for (const ReadPiece& piece : pieces) {
            if (piece.source == own)
                EXPECT_TRUE(HasSegment({piece}, {10, 0, 0}, {12, 0, 0}));
            else if (piece.source == nested)
                EXPECT_TRUE(HasSegment({piece}, {10, 10, 0}, {12, 10, 0}));
            else
                ADD_FAILURE() << "piece under a foreign source";
        }
    }
}

TEST_F(ExplodeBlocksTest, AnExternalReferenceThatHoldsItselfIsReadOnce)
{
    const AcDbObjectId site = addBlock(L"Site", {line(0, 0, 1, 0)});
    addReference(site, {0, 5, 0}, 0.0, AcGeScale3d(1.0), site);
    MakeExternal(site);
    addReference(site, AcGePoint3d::kOrigin);
    EXPECT_EQ(readChecked().size(), 1u);
}

TEST_F(ExplodeBlocksTest, TheCountIsWhatTheTemporaryRecordGaveUp)
{
    const AcDbObjectId inner = addBlock(L"Inner", {line(0, 0, 1, 0)});
    const AcDbObjectId block =
        addBlock(L"B", {line(0, 0, 0, 1), new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0)});
    addReference(inner, {3, 0, 0}, 0.0, AcGeScale3d(1.0), block);
    const AcDbObjectId reference = addReference(block, AcGePoint3d::kOrigin);
    ObjectList pieces;
    EXPECT_EQ(ExplodeBlockReferenceToTemp(reference, pieces), 3);
    EXPECT_EQ(pieces.size(), 3u);
    DeleteObjects(pieces);
    EXPECT_TRUE(TempBlockHoldsNothing());
}

TEST_F(ExplodeBlocksTest, OnlyPlainReferencesAreExplodedThroughTheRecord)
{
    const AcDbObjectId block = addBlock(L"B", {line(0, 0, 1, 0)});
    const AcDbObjectId minsert = addEntity(new AcDbMInsertBlock(AcGePoint3d::kOrigin, block, 2, 1, 5, 5));
    const AcDbObjectId lineId = addLine(0, 0, 1, 0);
    ObjectList pieces;
    EXPECT_EQ(ExplodeBlockReferenceToTemp(minsert, pieces), 0);
    EXPECT_EQ(ExplodeBlockReferenceToTemp(lineId, pieces), 0);
    EXPECT_EQ(ExplodeBlockReferenceToTemp(AcDbObjectId(), pieces), 0);
    EXPECT_TRUE(pieces.empty());
}

TEST_F(ExplodeBlocksTest, FailuresOfTheHostLeaveTheReferenceOut)
{
    const AcDbObjectId block = addBlock(L"B", {line(0, 0, 1, 0)});
    const AcDbObjectId reference = addReference(block, AcGePoint3d::kOrigin);
    for (cadhost::db::Failure failure : {cadhost::db::Failure::DeepClone, cadhost::db::Failure::DocLock}) {
        cadhost::db::SetFailure(failure, true);
        ObjectList pieces;
        EXPECT_EQ(ExplodeBlockReferenceToTemp(reference, pieces), 0);
        EXPECT_TRUE(pieces.empty());
        cadhost::db::SetFailure(failure, false);
    }
    cadhost::db::SetFailure(cadhost::db::Failure::DeepClone, true);
    addLine(5, 5, 6, 5);
    EXPECT_EQ(Kinds(readChecked()), (std::vector<std::wstring>{L"AcDbLine"}));
    cadhost::db::SetFailure(cadhost::db::Failure::DeepClone, false);
}

// A line that refuses to be erased, and so do its copies.
class CStubbornLine : public AcDbLine {
public:
    using AcDbLine::AcDbLine;
    AcRxObject* clone() const override { return new CStubbornLine(*this); }

protected:
    Acad::ErrorStatus subErase(bool) override { return Acad::eNotApplicable; }
};

TEST_F(ExplodeBlocksTest, APieceLeftInTheRecordIsNotTakenAgainByTheNextReference)
{
    const AcDbObjectId block =
        addBlock(L"B", {new CStubbornLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), line(0, 0, 0, 1)});
    const AcDbObjectId first = addReference(block, AcGePoint3d(0, 0, 0));
    const AcDbObjectId second = addReference(block, AcGePoint3d(10, 0, 0));
    const AcDbObjectId third = addReference(block, AcGePoint3d(20, 0, 0));
    const std::vector<ReadPiece> pieces = readAll();
    // Each reference gives its own two lines, in its own place.
    ASSERT_EQ(pieces.size(), 6u);
    for (const AcDbObjectId& reference : {first, second, third}) {
        const double x = reference == first ? 0 : reference == second ? 10 : 20;
        SCOPED_TRACE(x);
        EXPECT_TRUE(HasSegment(pieces, {x, 0, 0}, {x + 1, 0, 0}));
        EXPECT_TRUE(HasSegment(pieces, {x, 0, 0}, {x, 1, 0}));
        int count = 0;
        for (const ReadPiece& piece : pieces) {
            if (piece.source != reference)
                continue;
            ++count;
            EXPECT_NEAR(std::min(piece.start.x, piece.end.x), x, 1e-9);
        }
        EXPECT_EQ(count, 2);
    }
    // One box for each piece that would not go, not one more per reference.
    EXPECT_EQ(BoxTexts().size(), 3u);
}

TEST_F(ExplodeBlocksTest, ACancelStopsAfterTheReferenceAtHand)
{
    const AcDbObjectId block = addBlock(L"B", {line(0, 0, 1, 0)});
    const AcDbObjectId first = addReference(block, AcGePoint3d::kOrigin);
    const AcDbObjectId second = addReference(block, {5, 0, 0});
    g_AbortFlag = true;
    ObjectBase base;
    int code = 0;
    try {
        ExplodeBlockReference(ObjectIdList{first, second}, base);
    } catch (int thrown) {
        code = thrown;
    }
    g_AbortFlag = false;
    EXPECT_EQ(code, ABORT_CODE);
    EXPECT_EQ(base.left.count(second), 0u);
    DeleteObjects(base);
}

TEST_F(ExplodeBlocksTest, AWholeDrawingIsReadWithoutChangingIt)
{
    const AcDbObjectId inner = addBlock(L"Inner", {line(0, 0, 1, 0), new AcDbArc(AcGePoint3d::kOrigin, 1, 0, 1)});
    const AcDbObjectId outer = addBlock(L"Outer", {line(0, 0, 0, 1)}, {0.5, 0.5, 0});
    addReference(inner, {2, 0, 0}, 0.3, AcGeScale3d(1.5), outer);
    addReference(outer, {10, 10, 0}, 1.2, AcGeScale3d(2.0));
    addEntity(new AcDbMInsertBlock(AcGePoint3d::kOrigin, inner, 3, 3, 2, 2));
    addArray(inner, {0, 30, 0}, {{0, 0, 0}, {4, 0, 0}});
    auto* region = new AcDbRegion();
    region->setPieces({line(0, 0, 2, 0), line(2, 0, 2, 2), line(2, 2, 0, 0)});
    addEntity(region);
    AcGePoint3dArray fit;
    fit.append(AcGePoint3d(0, 0, 0));
    fit.append(AcGePoint3d(1, 2, 0));
    fit.append(AcGePoint3d(3, 1, 0));
    addEntity(new AcDbSpline(fit));
    AcDbLine* hidden = line(0, 0, 9, 9);
    hidden->setVisibility(AcDb::kInvisible);
    addEntity(hidden);
    const size_t before = db->numObjects();

    const std::vector<ReadPiece> pieces = readChecked();
    // Outer: its line and Inner's two; the array: two items of two; the
    // region's three; the spline.
    EXPECT_EQ(pieces.size(), 3u + 4u + 3u + 1u);
    // Copies made while exploding stay, erased, in the job's own record only.
    AcDbObjectPointer<AcDbBlockTableRecord> temp(g_TempBlockId, AcDb::kForRead);
    EXPECT_EQ(db->numObjects() - before, temp->entityIds().size());
}

}  // namespace
