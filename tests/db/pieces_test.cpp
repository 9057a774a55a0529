// Compound kinds and classes registered by name: explode answers copies of
// the pieces the host stored.
#include "db_fixture.h"

#include "ge/acge.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A new entity of the kind holding the pieces (a table is a block reference,
// the others share the stored-pieces base).
using Maker = std::function<AcDbEntity*(const std::vector<AcDbEntity*>&)>;

// A template because the table and the stored-pieces kinds each have their own setPieces without a
// common base that declares it. It uses EXPECT since ASSERT cannot be used in a function that
// returns a value.
template <class T>
AcDbEntity* Holding(T* entity, const std::vector<AcDbEntity*>& pieces)
{
    EXPECT_EQ(entity->setPieces(pieces), Acad::eOk);
    return entity;
}

// The class name is checked against what the made entity reports, so it must be the exact
// registered name.
struct Kind {
    const wchar_t* className;
    Maker make;
};

// The two by-name classes are registered before any maker runs, because their makers look the
// class up only when called. Calling this again is harmless: registering a name twice gives the
// same class.
std::vector<Kind> Kinds()
{
    cadhost::db::RegisterEntityClass(L"AcDbZombieEntity");
    cadhost::db::RegisterEntityClass(L"AeccDbAlignment");
    auto named = [](const wchar_t* name) -> Maker {
        return [name](const std::vector<AcDbEntity*>& p) -> AcDbEntity* {
            // Null for a name that was not registered; the maker passes the null on and the test
            // stops at its ASSERT_NE.
            cadhost::db::StoredPiecesEntity* e = cadhost::db::NewRegisteredEntity(name);
            return e ? Holding(e, p) : nullptr;
        };
    };
    // Wraps a lambda that makes a concrete type, so Holding is instantiated with that type and
    // only the result is widened to AcDbEntity.
    auto plain = [](auto make) -> Maker { return [make](const std::vector<AcDbEntity*>& p) { return Holding(make(), p); }; };
    return {
        {L"AcDbRegion", plain([] { return new AcDbRegion; })},
        {L"AcDbMline", plain([] { return new AcDbMline; })},
        {L"AcDbTable", plain([] { return new AcDbTable; })},
        {L"AcDbMPolygon", plain([] { return new AcDbMPolygon; })},
        {L"AcDbProxyEntity", plain([] { return new AcDbProxyEntity; })},
        {L"AcDbZombieEntity", named(L"AcDbZombieEntity")},
        {L"AeccDbAlignment", named(L"AeccDbAlignment")},
    };
}

}  // namespace

using Pieces = DbTest;

TEST_F(Pieces, EveryKindExplodesIntoCopiesOfItsPieces)
{
    for (const Kind& k : Kinds()) {
        // Narrows the class name character by character, which is enough because the names are
        // plain ASCII.
        SCOPED_TRACE(std::string(k.className, k.className + wcslen(k.className)));
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        auto* circle = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.0);
        // From here the entity owns both pieces. The raw line pointer is kept only to compare
        // addresses later.
        AcDbEntity* raw = k.make({line, circle});
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(std::wstring(raw->isA()->name()), k.className);
        EXPECT_EQ(acrxFindClass(k.className), raw->isA());
        EXPECT_TRUE(raw->isKindOf(AcDbEntity::desc()));
        // The database takes the entity over, so raw is not used again and the entity is reached
        // by opening its id.
        AcDbObjectId id = cadhost::db::AddEntity(raw);

        AcDbObjectPointer<AcDbEntity> e(id, AcDb::kForRead);
        ASSERT_EQ(e.openStatus(), Acad::eOk);
        EXPECT_EQ(std::wstring(e->isA()->name()), k.className);
        for (int round = 0; round < 2; ++round) {  // explode leaves the pieces in place
            AcDbVoidPtrArray out;
            ASSERT_EQ(e->explode(out), Acad::eOk);
            ASSERT_EQ(out.length(), 2);
            // The pieces come back in the order stored, line first. They are not in the database,
            // so the caller must free them.
            std::unique_ptr<AcDbEntity> a(static_cast<AcDbEntity*>(out[0])), b(static_cast<AcDbEntity*>(out[1]));
            EXPECT_NE(a.get(), line);
            EXPECT_FALSE(a->isDatabaseResident());
            auto* l = AcDbLine::cast(a.get());
            auto* c = AcDbCircle::cast(b.get());
            ASSERT_NE(l, nullptr);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(l->endPoint(), AcGePoint3d(1, 0, 0));
            EXPECT_EQ(c->radius(), 2.0);
        }
        AcDbExtents ext;
        ASSERT_EQ(e->getGeomExtents(ext), Acad::eOk);
        // The circle at (5, 5) with radius 2 reaches (7, 7), beyond the end of the line at (1, 0).
        EXPECT_EQ(ext.maxPoint(), AcGePoint3d(7, 7, 0));
    }
}

TEST_F(Pieces, CopiesAndTransformsCarryThePieces)
{
    AcDbRegion region;
    region.setPieces({new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0))});
    // The clone has to copy the pieces themselves. If it shared them, moving the copy by 3 would
    // also move the original, and both would free the same line.
    std::unique_ptr<AcDbRegion> copy(AcDbRegion::cast(region.clone()));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 3, 0))), Acad::eOk);
    AcDbVoidPtrArray a, b;
    region.explode(a);
    copy->explode(b);
    std::unique_ptr<AcDbLine> la(static_cast<AcDbLine*>(a[0])), lb(static_cast<AcDbLine*>(b[0]));
    EXPECT_EQ(la->startPoint(), AcGePoint3d(0, 0, 0));  // the original is untouched
    EXPECT_EQ(lb->startPoint(), AcGePoint3d(0, 3, 0));

    // A piece that refuses the transform leaves every piece where it was.
    AcDbPolyline* pl = new AcDbPolyline;
    pl->addVertexAt(0, AcGePoint2d(0, 0));
    pl->addVertexAt(1, AcGePoint2d(1, 1));
    AcDbMline mline;
    mline.setPieces({new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), pl});
    // A new matrix is the identity, so this stretches x alone. The line could take that but the
    // polyline cannot.
    AcGeMatrix3d uneven;
    uneven.entry[0][0] = 3.0;
    EXPECT_EQ(mline.transformBy(uneven), Acad::eCannotScaleNonUniformly);
    AcDbVoidPtrArray c;
    mline.explode(c);
    ASSERT_EQ(c.length(), 2);
    std::unique_ptr<AcDbLine> lc(static_cast<AcDbLine*>(c[0]));
    delete static_cast<AcDbEntity*>(c[1]);
    // The line is stored ahead of the polyline, so transforming the pieces one after another would
    // already have moved this end to (3, 0, 0) before the refusal.
    EXPECT_EQ(lc->endPoint(), AcGePoint3d(1, 0, 0));

    // A copy of a by-name entity keeps its class.
    cadhost::db::RegisterEntityClass(L"AcDbZombieEntity");
    std::unique_ptr<cadhost::db::StoredPiecesEntity> zombie(cadhost::db::NewRegisteredEntity(L"AcDbZombieEntity"));
    // Many registered classes share one C++ type, so the clone must carry the class descriptor
    // along; the type alone would not tell it.
    std::unique_ptr<AcRxObject> zcopy(zombie->clone());
    EXPECT_EQ(zcopy->isA(), zombie->isA());
}

TEST_F(Pieces, BadCallsAnswerErrors)
{
    AcDbProxyEntity proxy;
    AcDbVoidPtrArray out;
    EXPECT_EQ(proxy.explode(out), Acad::eNotApplicable);  // nothing stored
    AcDbExtents ext;
    EXPECT_EQ(proxy.getGeomExtents(ext), Acad::eInvalidExtents);

    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    // One bad piece refuses the whole list, and the line stays with the caller.
    EXPECT_EQ(proxy.setPieces({line, nullptr}), Acad::eInvalidInput);
    // The same pointer twice would give one line two owners, and it would be deleted twice.
    EXPECT_EQ(proxy.setPieces({line, line}), Acad::eInvalidInput);
    EXPECT_EQ(proxy.numPieces(), 0);
    AcDbObjectId resident = cadhost::db::AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
    {
        AcDbObjectPointer<AcDbLine> r(resident, AcDb::kForRead);
        // A resident line already belongs to the database, so an entity cannot take it as a piece
        // as well.
        EXPECT_EQ(proxy.setPieces({r.object()}), Acad::eInvalidInput);
    }
    EXPECT_EQ(proxy.setPieces({line}), Acad::eOk);  // refused calls took nothing
    EXPECT_EQ(proxy.numPieces(), 1);

    EXPECT_EQ(cadhost::db::RegisterEntityClass(L""), nullptr);
    // Names of built-in classes cannot be registered, whether the class is a plain one or one that
    // stores pieces.
    EXPECT_EQ(cadhost::db::RegisterEntityClass(L"AcDbLine"), nullptr);
    EXPECT_EQ(cadhost::db::RegisterEntityClass(L"AcDbRegion"), nullptr);
    AcRxClass* once = cadhost::db::RegisterEntityClass(L"AcmPartRef");
    ASSERT_NE(once, nullptr);
    // Registering a name again returns the first descriptor, so ids and pointers that use the
    // class stay good.
    EXPECT_EQ(cadhost::db::RegisterEntityClass(L"AcmPartRef"), once);
    // Only registered names can be made this way; AcDbLine is a known class but not a registered
    // one.
    EXPECT_EQ(cadhost::db::NewRegisteredEntity(L"AcDbLine"), nullptr);
    EXPECT_EQ(cadhost::db::NewRegisteredEntity(L"NoSuchClass"), nullptr);

    // A registered entity opened as the wrong class is refused.
    AcDbObjectId id = cadhost::db::AddEntity(cadhost::db::NewRegisteredEntity(L"AcmPartRef"));
    AcDbLine* wrong = nullptr;
    EXPECT_EQ(acdbOpenObject(wrong, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
}

TEST_F(Pieces, ATableIsABlockReferenceThatExplodesIntoItsPieces)
{
    auto* table = new AcDbTable;
    ASSERT_EQ(table->setPieces({new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0))}), Acad::eOk);
    // Setting the position does not move the stored pieces; only transformBy does. That is why the
    // expected line end below has no trace of the (1, 1) set here.
    table->setPosition(AcGePoint3d(1, 1, 0));
    EXPECT_TRUE(table->isKindOf(AcDbBlockReference::desc()));
    EXPECT_NE(table->isA(), AcDbBlockReference::desc());  // the job tells them apart by exact class
    // The table has its own storage of pieces, so code that looks for StoredPiecesEntity will not
    // find tables.
    EXPECT_FALSE(table->isKindOf(cadhost::db::StoredPiecesEntity::desc()));
    ASSERT_EQ(table->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0))), Acad::eOk);
    EXPECT_TRUE(table->position().isEqualTo(AcGePoint3d(1, 6, 0)));
    AcGeMatrix3d stretch;
    stretch.entry[0][0] = 2.0;
    ASSERT_EQ(table->transformBy(stretch), Acad::eOk);  // unturned: the reference takes it too
    AcDbObjectId id = cadhost::db::AddEntity(table);

    AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
    ASSERT_EQ(ref.openStatus(), Acad::eOk);
    AcDbVoidPtrArray out;
    ASSERT_EQ(ref->explode(out), Acad::eOk);
    ASSERT_EQ(out.length(), 1);
    std::unique_ptr<AcDbLine> line(static_cast<AcDbLine*>(out[0]));
    // The end (2, 0) moved up by 5 is (2, 5), and the stretch doubles x to give (4, 5).
    EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(4, 5, 0)));
    ASSERT_EQ(ref->explodeToOwnerSpace(), Acad::eOk);
    ref.close();
    AcDbObjectPointer<AcDbBlockTableRecord> ms(db->currentSpaceId(), AcDb::kForRead);
    // The table stays and the new line is appended after it, so the line is the second id.
    ASSERT_EQ(ms->entityIds().size(), 2u);
    AcDbObjectPointer<AcDbLine> appended(ms->entityIds()[1], AcDb::kForRead);
    ASSERT_EQ(appended.openStatus(), Acad::eOk);
    EXPECT_TRUE(appended->endPoint().isEqualTo(AcGePoint3d(4, 5, 0)));
}

TEST_F(Pieces, AProxyKnowsItsOriginalClass)
{
    AcDbProxyEntity proxy;
    EXPECT_EQ(std::wstring(proxy.originalClassName()), L"");
    ASSERT_EQ(proxy.setOriginalClassName(L"AcDbSurveyPoint"), Acad::eOk);
    std::unique_ptr<AcDbProxyEntity> copy(AcDbProxyEntity::cast(proxy.clone()));
    EXPECT_EQ(std::wstring(copy->originalClassName()), L"AcDbSurveyPoint");
    // The original class name is only data on the proxy; the copy is still a proxy by class.
    EXPECT_EQ(copy->isA(), AcDbProxyEntity::desc());
    ASSERT_EQ(proxy.setOriginalClassName(nullptr), Acad::eOk);
    EXPECT_EQ(std::wstring(proxy.originalClassName()), L"");
}

TEST_F(Pieces, ARegionMeasuresItsBoundaryLoop)
{
    // Builds fresh pieces on each call because each region takes over the ones it is given.
    auto square = [](bool reverseFirst) {
        std::vector<AcDbEntity*> p;
        auto* first = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
        // Turned round, the first line ends at (0, 0), where the second piece does not start. The
        // loop can be followed only if the direction of the first piece is worked out too.
        if (reverseFirst)
            first->reverseCurve();
        p.push_back(first);
        p.push_back(new AcDbLine(AcGePoint3d(4, 0, 0), AcGePoint3d(4, 4, 0)));
        // A half circle bulging out over the top, running against the loop.
        p.push_back(new AcDbArc(AcGePoint3d(2, 4, 0), 2.0, 0.0, 3.141592653589793));
        // The arc ends at (0, 4), but this line starts at (0, 0), so it has to be walked from its
        // end to its start.
        p.push_back(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0)));
        return p;
    };
    // The square gives 16 and the half disc of radius 2 gives 2 pi, about 22.28 in all.
    const double withCap = 16.0 + 0.5 * 3.141592653589793 * 4.0;
    // A rotation keeps the area, but the loop no longer lies flat, so it has to be measured in its
    // own plane.
    const AcGeMatrix3d tilt = AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 0).normal(), AcGePoint3d(5, 0, 0));
    // A null move leaves the region where it was built. Cases that fail expect an area of zero.
    struct Case {
        const char* name;
        std::vector<AcDbEntity*> pieces;
        const AcGeMatrix3d* move;
        Acad::ErrorStatus status;
        double area;
    } cases[] = {
        {"square with a round cap", square(false), nullptr, Acad::eOk, withCap},
        {"first piece running backwards", square(true), nullptr, Acad::eOk, withCap},
        {"in a tilted plane", square(false), &tilt, Acad::eOk, withCap},
        {"one circle", {new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 3.0)}, nullptr, Acad::eOk,
         9.0 * 3.141592653589793},
        {"open chain",
         {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0))},
         nullptr, Acad::eNotApplicable, 0.0},
        {"two loops",
         {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3.0),
          new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0)},
         nullptr, Acad::eNotApplicable, 0.0},
        {"nothing stored", {}, nullptr, Acad::eNotApplicable, 0.0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbRegion region;
        ASSERT_EQ(region.setPieces(c.pieces), Acad::eOk);
        if (c.move) {
            ASSERT_EQ(region.transformBy(*c.move), Acad::eOk);
        }
        // Starts at a value that no case expects, so getArea must write the result even when it
        // fails, and then write zero.
        double area = -1.0;
        // An open chain, two separate loops and an empty region all answer eNotApplicable. Two
        // circles, one inside the other, are not taken as a ring.
        EXPECT_EQ(region.getArea(area), c.status);
        EXPECT_NEAR(area, c.area, 1e-9);
    }
}
