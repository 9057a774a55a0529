// Compound kinds and classes registered by name: explode answers copies of
// the pieces the host stored.
#include "dbfixture.h"

#include "ge/acge.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Kind {
    const wchar_t* className;
    std::function<cadhost::db::StoredPiecesEntity*()> make;
};

std::vector<Kind> Kinds()
{
    cadhost::db::RegisterEntityClass(L"AcDbZombieEntity");
    cadhost::db::RegisterEntityClass(L"AeccDbAlignment");
    auto named = [](const wchar_t* name) { return [name] { return cadhost::db::NewRegisteredEntity(name); }; };
    return {
        {L"AcDbRegion", [] { return new AcDbRegion; }},
        {L"AcDbMline", [] { return new AcDbMline; }},
        {L"AcDbTable", [] { return new AcDbTable; }},
        {L"AcDbMPolygon", [] { return new AcDbMPolygon; }},
        {L"AcDbProxyEntity", [] { return new AcDbProxyEntity; }},
        {L"AcDbZombieEntity", named(L"AcDbZombieEntity")},
        {L"AeccDbAlignment", named(L"AeccDbAlignment")},
    };
}

}  // namespace

using Pieces = DbTest;

TEST_F(Pieces, EveryKindExplodesIntoCopiesOfItsPieces)
{
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(std::string(k.className, k.className + wcslen(k.className)));
        cadhost::db::StoredPiecesEntity* raw = k.make();
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(std::wstring(raw->isA()->name()), k.className);
        EXPECT_EQ(acrxFindClass(k.className), raw->isA());
        EXPECT_TRUE(raw->isKindOf(AcDbEntity::desc()));
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        auto* circle = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.0);
        ASSERT_EQ(raw->setPieces({line, circle}), Acad::eOk);
        AcDbObjectId id = cadhost::db::AddEntity(raw);

        AcDbObjectPointer<AcDbEntity> e(id, AcDb::kForRead);
        ASSERT_EQ(e.openStatus(), Acad::eOk);
        EXPECT_EQ(std::wstring(e->isA()->name()), k.className);
        for (int round = 0; round < 2; ++round) {  // explode leaves the pieces in place
            AcDbVoidPtrArray out;
            ASSERT_EQ(e->explode(out), Acad::eOk);
            ASSERT_EQ(out.length(), 2);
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
        EXPECT_EQ(ext.maxPoint(), AcGePoint3d(7, 7, 0));
    }
}

TEST_F(Pieces, CopiesAndTransformsCarryThePieces)
{
    AcDbRegion region;
    region.setPieces({new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0))});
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
    AcGeMatrix3d uneven;
    uneven.entry[0][0] = 3.0;
    EXPECT_EQ(mline.transformBy(uneven), Acad::eCannotScaleNonUniformly);
    AcDbVoidPtrArray c;
    mline.explode(c);
    ASSERT_EQ(c.length(), 2);
    std::unique_ptr<AcDbLine> lc(static_cast<AcDbLine*>(c[0]));
    delete static_cast<AcDbEntity*>(c[1]);
    EXPECT_EQ(lc->endPoint(), AcGePoint3d(1, 0, 0));

    // A copy of a by-name entity keeps its class.
    cadhost::db::RegisterEntityClass(L"AcDbZombieEntity");
    std::unique_ptr<cadhost::db::StoredPiecesEntity> zombie(cadhost::db::NewRegisteredEntity(L"AcDbZombieEntity"));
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
    EXPECT_EQ(proxy.setPieces({line, nullptr}), Acad::eInvalidInput);
    EXPECT_EQ(proxy.setPieces({line, line}), Acad::eInvalidInput);
    EXPECT_EQ(proxy.numPieces(), 0);
    AcDbObjectId resident = cadhost::db::AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
    {
        AcDbObjectPointer<AcDbLine> r(resident, AcDb::kForRead);
        EXPECT_EQ(proxy.setPieces({r.object()}), Acad::eInvalidInput);
    }
    EXPECT_EQ(proxy.setPieces({line}), Acad::eOk);  // refused calls took nothing
    EXPECT_EQ(proxy.numPieces(), 1);

    EXPECT_EQ(cadhost::db::RegisterEntityClass(L""), nullptr);
    EXPECT_EQ(cadhost::db::RegisterEntityClass(L"AcDbLine"), nullptr);
    EXPECT_EQ(cadhost::db::RegisterEntityClass(L"AcDbRegion"), nullptr);
    AcRxClass* once = cadhost::db::RegisterEntityClass(L"AcmPartRef");
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(cadhost::db::RegisterEntityClass(L"AcmPartRef"), once);
    EXPECT_EQ(cadhost::db::NewRegisteredEntity(L"AcDbLine"), nullptr);
    EXPECT_EQ(cadhost::db::NewRegisteredEntity(L"NoSuchClass"), nullptr);

    // A registered entity opened as the wrong class is refused.
    AcDbObjectId id = cadhost::db::AddEntity(cadhost::db::NewRegisteredEntity(L"AcmPartRef"));
    AcDbLine* wrong = nullptr;
    EXPECT_EQ(acdbOpenObject(wrong, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
}
