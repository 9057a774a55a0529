// Exploding block references: which kinds the pieces keep under rotation,
// in-plane uniform scale, mirror and uneven scale, and where they land.
#include "curve_samples.h"
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const double kPi = 3.141592653589793;
const AcGePoint3d kBase(3, 2, 0);  // the block's base point, away from the origin

using Owned = std::vector<std::unique_ptr<AcDbEntity>>;

// Takes ownership of the raw pointers that explode hands out. Emptying the array afterwards leaves
// each piece with one owner and lets the same array serve for the next explode.
Owned Take(AcDbVoidPtrArray& pieces)
{
    Owned out;
    for (void* p : pieces)
        out.emplace_back(static_cast<AcDbEntity*>(p));
    pieces.setLogicalLength(0);
    return out;
}

// Narrows character by character, which is right for plain ASCII class names.
std::string ClassOf(const AcRxObject* o)
{
    const std::wstring n = o->isA()->name();
    return std::string(n.begin(), n.end());
}

// Curves that cannot give a closest point are passed over. If none can, or the list is empty, the
// result stays at 1e300 and fails any tolerance check.
double DistanceTo(const std::vector<const AcDbCurve*>& curves, const AcGePoint3d& p)
{
    double best = 1e300;
    for (const AcDbCurve* c : curves) {
        AcGePoint3d q;
        if (c->getClosestPointTo(p, q) == Acad::eOk)
            best = std::min(best, q.distanceTo(p));
    }
    return best;
}

// The pieces cover the original moved by m, and nothing else: every moved
// sample of the original lies on a piece and every sample of a piece, moved
// back, lies on the original.
void ExpectCovers(const AcDbCurve& original, const AcGeMatrix3d& m, const std::vector<const AcDbCurve*>& pieces)
{
    // ASSERT returns from this helper alone; the calling test goes on with its next source.
    ASSERT_FALSE(pieces.empty());
    for (const AcGePoint3d& p : CurveSamples(original))
        EXPECT_LT(DistanceTo(pieces, m.apply(p)), 1e-9) << ClassOf(&original);
    // This direction catches surplus pieces, which the loop above would let through. It needs an
    // invertible map, and the tolerance here is measured at the original's size.
    const AcGeMatrix3d back = m.inverse();
    for (const AcDbCurve* c : pieces)
        for (const AcGePoint3d& p : CurveSamples(*c))
            EXPECT_LT(DistanceTo({&original}, back.apply(p)), 1e-9) << ClassOf(c);
}

// The block of the fixture: a square table top with one rounded edge, a
// round top, a diagonal, a quarter arc and a nested leg turned a quarter.
struct TableBlock {
    // The database receives clones, while the members below stay outside it as unchanged
    // references for the comparisons.
    AcDbObjectId leg, table;
    std::unique_ptr<AcDbPolyline> top;
    std::unique_ptr<AcDbCircle> round;
    std::unique_ptr<AcDbLine> diagonal;
    std::unique_ptr<AcDbArc> quarter;
    std::unique_ptr<AcDbCircle> legCircle;
    std::unique_ptr<AcDbBlockReference> legRef;

    // The leg block has to exist first, since legRef needs its id. The order of the list given to
    // the table block fixes the source numbers used in Placement: 0 top, 1 round, 2 diagonal, 3
    // quarter, 4 leg.
    TableBlock()
    {
        // The centre lies off the leg's origin, so a wrong turn of the nested reference shows up
        // as a wrong position.
        legCircle.reset(new AcDbCircle(AcGePoint3d(0.5, 0, 0), AcGeVector3d::kZAxis, 0.1));
        leg = cadhost::db::AddBlock(L"LEG", AcGePoint3d::kOrigin, {clone(legCircle.get())});
        top.reset(new AcDbPolyline);
        top->addVertexAt(0, AcGePoint2d(2, 1));
        top->addVertexAt(1, AcGePoint2d(4, 1));
        // The bulge belongs to the edge that starts at this vertex, from (4, 3) to (2, 3). It is
        // the tangent of a quarter of the arc's angle, so 0.5 means about 106 degrees.
        top->addVertexAt(2, AcGePoint2d(4, 3), 0.5);
        top->addVertexAt(3, AcGePoint2d(2, 3));
        top->setClosed(true);
        round.reset(new AcDbCircle(kBase, AcGeVector3d::kZAxis, 0.6));
        diagonal.reset(new AcDbLine(AcGePoint3d(2, 1, 0), AcGePoint3d(4, 3, 0)));
        quarter.reset(new AcDbArc(kBase, 0.8, 0.25, kPi / 2));
        legRef.reset(new AcDbBlockReference(AcGePoint3d(2, 1, 0), leg));
        legRef->setRotation(kPi / 3);  // not a quarter: quarter turns never shear
        table = cadhost::db::AddBlock(L"TABLE", kBase,
                                      {clone(top.get()), clone(round.get()), clone(diagonal.get()),
                                       clone(quarter.get()), clone(legRef.get())});
    }
    static AcDbEntity* clone(const AcDbEntity* e) { return static_cast<AcDbEntity*>(e->clone()); }
    // The map explode applies to the block's entities.
    static AcGeMatrix3d full(const AcDbBlockReference& ref)
    {
        // The rightmost factor acts first: the base point moves to the origin and from there to
        // the insertion point. For a reference at (5, 0, 0), the point (3, 2, 0) ends at (5, 0,
        // 0).
        return ref.blockTransform() * AcGeMatrix3d::translation(-kBase.asVector());
    }
};

struct Placement {
    const char* name;
    double rotation;
    AcGeScale3d scale;
    // Classes of the pieces in order, and which entity of the block each came from.
    std::vector<std::pair<int, const char*>> pieces;
    // Also tells whether explodeToOwnerSpace is expected to succeed.
    bool keepsKinds;
};

// The first three maps scale x and y by the same amount, a sign aside, so the flat pieces keep
// their kinds even where z differs. The last doubles x alone: the polyline falls into three lines
// and an ellipse in edge order, which makes eight pieces out of five entities.
std::vector<Placement> Placements()
{
    const std::vector<std::pair<int, const char*>> kept = {
        {0, "AcDbPolyline"}, {1, "AcDbCircle"}, {2, "AcDbLine"}, {3, "AcDbArc"}, {4, "AcDbBlockReference"}};
    return {
        {"rotated and scaled in its plane", kPi / 6, AcGeScale3d(1.5, 1.5, 1), kept, true},
        {"scaled alike in all three", 0.4, AcGeScale3d(0.75), kept, true},
        {"mirrored", 0.0, AcGeScale3d(-1, 1, 1), kept, true},
        {"scaled unevenly",
         kPi / 6,
         AcGeScale3d(2, 1, 1),
         {{0, "AcDbLine"},
          {0, "AcDbLine"},
          {0, "AcDbEllipse"},
          {0, "AcDbLine"},
          {1, "AcDbEllipse"},
          {2, "AcDbLine"},
          {3, "AcDbEllipse"},
          {4, "AcDbEllipse"}},  // the turned leg would be sheared: its circle comes instead
         false},
    };
}

}  // namespace

using BlockExplode = DbTest;

// Runs each placement through count, classes and covered geometry, then checks exact vertices,
// radii and normals where the kinds are kept. The reference stays out of the database, as explode
// does not need it there.
TEST_F(BlockExplode, PiecesKeepTheirKindWhenTheMapIsUniformInTheirPlane)
{
    TableBlock b;
    for (const Placement& pl : Placements()) {
        SCOPED_TRACE(pl.name);
        AcDbBlockReference ref(AcGePoint3d(5, 0, 0), b.table);
        ASSERT_EQ(ref.setRotation(pl.rotation), Acad::eOk);
        ASSERT_EQ(ref.setScaleFactors(pl.scale), Acad::eOk);
        const AcGeMatrix3d m = TableBlock::full(ref);
        AcDbVoidPtrArray raw;
        ASSERT_EQ(ref.explode(raw), Acad::eOk);
        Owned pieces = Take(raw);
        // Has to stop the test on a mismatch, because the loops below use one index for both
        // lists.
        ASSERT_EQ(pieces.size(), pl.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(ClassOf(pieces[i].get()), pl.pieces[i].second) << i;

        // Geometry, source by source; a nested reference is compared through its own explode.
        const AcDbCurve* sources[] = {b.top.get(), b.round.get(), b.diagonal.get(), b.quarter.get(),
                                      b.legCircle.get()};
        // The nested reference's own transform acts first, then the map of the table. The leg's
        // base is the origin, so no further shift is needed.
        const AcGeMatrix3d legMap = m * b.legRef->blockTransform();
        // Several pieces may share a source, as the four parts of the polyline do, so they are
        // gathered and compared together.
        for (int src = 0; src < 5; ++src) {
            std::vector<const AcDbCurve*> mine;
            // Owns the pieces of a nested reference. The pointers in mine refer to them, so it
            // must live until ExpectCovers is done.
            Owned nested;
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (pl.pieces[i].first != src)
                    continue;
                if (auto* r = AcDbBlockReference::cast(pieces[i].get())) {
                    EXPECT_TRUE(r->blockTransform().isEqualTo(legMap, AcGeTol(1e-12, 1e-12)));
                    AcDbVoidPtrArray inner;
                    ASSERT_EQ(r->explode(inner), Acad::eOk);
                    for (auto& e : Take(inner))
                        nested.push_back(std::move(e));
                    for (auto& e : nested)
                        mine.push_back(AcDbCurve::cast(e.get()));
                } else {
                    mine.push_back(AcDbCurve::cast(pieces[i].get()));
                }
            }
            ExpectCovers(*sources[src], src == 4 ? legMap : m, mine);
        }
        if (!pl.keepsKinds)
            continue;
        // In the placements that get here sx and sy have the same size, so one factor serves all
        // radii: 0.6 becomes 0.9 at a scale of 1.5, and the mirror's -1 counts as 1.
        const double s = std::fabs(pl.scale.sx);
        auto* top = AcDbPolyline::cast(pieces[0].get());
        ASSERT_EQ(top->numVerts(), 4u);
        EXPECT_TRUE(top->isClosed());
        for (unsigned int i = 0; i < 4; ++i) {
            AcGePoint3d was, now;
            b.top->getPointAt(i, was);
            top->getPointAt(i, now);
            EXPECT_TRUE(now.isEqualTo(m.apply(was), AcGeTol(1e-12, 1e-12))) << i;
            double bulge = 0;
            top->getBulgeAt(i, bulge);
            // A bulge is a ratio and does not grow with the scale. It keeps its sign under the
            // mirror too, because the normal turns over with the plane.
            EXPECT_NEAR(bulge, i == 2 ? 0.5 : 0.0, 1e-12) << i;
        }
        auto* round = AcDbCircle::cast(pieces[1].get());
        // The circle sits on the block's base point, so its centre lands exactly on the insertion
        // point.
        EXPECT_TRUE(round->center().isEqualTo(AcGePoint3d(5, 0, 0)));
        EXPECT_NEAR(round->radius(), 0.6 * s, 1e-12);
        auto* quarter = AcDbArc::cast(pieces[3].get());
        EXPECT_NEAR(quarter->radius(), 0.8 * s, 1e-12);
        AcGePoint3d was, now;
        b.quarter->getStartPoint(was);
        quarter->getStartPoint(now);
        EXPECT_TRUE(now.isEqualTo(m.apply(was), AcGeTol(1e-12, 1e-12)));
        // A mirror turns the plane over; the arc keeps its sense about the new normal.
        EXPECT_EQ(quarter->normal().z < 0, pl.scale.sx < 0);
        EXPECT_EQ(top->normal().z < 0, pl.scale.sx < 0);
    }
}

// Uses explode as the yardstick for explodeToOwnerSpace: the same pieces in the same order, or a
// refusal that adds nothing.
TEST_F(BlockExplode, OwnerSpaceTakesThePiecesOnlyWhenEveryOneKeepsItsKind)
{
    TableBlock b;
    for (const Placement& pl : Placements()) {
        SCOPED_TRACE(pl.name);
        auto* ref = new AcDbBlockReference(AcGePoint3d(5, 0, 0), b.table);
        ref->setRotation(pl.rotation);
        ref->setScaleFactors(pl.scale);
        // The reference needs an owner here, because that is where its pieces are to go.
        AcDbObjectId id = cadhost::db::AddEntity(ref);
        // Counted anew for each placement, as the references and pieces of earlier rounds stay in
        // the space. The inner block closes the record before new entities are added to it.
        size_t before = 0;
        {
            AcDbObjectPointer<AcDbBlockTableRecord> ms(db->currentSpaceId(), AcDb::kForRead);
            before = ms->entityIds().size();
        }
        AcDbObjectPointer<AcDbBlockReference> r(id, AcDb::kForRead);
        ASSERT_EQ(r.openStatus(), Acad::eOk);
        AcDbVoidPtrArray raw;
        ASSERT_EQ(r->explode(raw), Acad::eOk);
        Owned exploded = Take(raw);
        const Acad::ErrorStatus es = r->explodeToOwnerSpace();
        r.close();
        AcDbObjectPointer<AcDbBlockTableRecord> ms(db->currentSpaceId(), AcDb::kForRead);
        const std::vector<AcDbObjectId> ids = ms->entityIds();
        if (!pl.keepsKinds) {
            EXPECT_EQ(es, Acad::eCannotScaleNonUniformly);
            // The refusal is all or nothing: not even the pieces that could have kept their kind
            // are added.
            EXPECT_EQ(ids.size(), before);
            continue;
        }
        ASSERT_EQ(es, Acad::eOk);
        // The count before already includes the reference, so this also shows that exploding
        // leaves it in place.
        ASSERT_EQ(ids.size(), before + exploded.size());
        for (size_t i = 0; i < exploded.size(); ++i) {
            // New entities follow the old ones, so the piece with index i is found at before + i.
            AcDbObjectPointer<AcDbEntity> e(ids[before + i], AcDb::kForRead);
            ASSERT_EQ(e.openStatus(), Acad::eOk);
            EXPECT_EQ(e->isA(), exploded[i]->isA());
            AcDbExtents a, c;
            e->getGeomExtents(a);
            exploded[i]->getGeomExtents(c);
            EXPECT_TRUE(a.minPoint().isEqualTo(c.minPoint()) && a.maxPoint().isEqualTo(c.maxPoint()));
        }
    }
}

TEST_F(BlockExplode, MinsertsAndArraysFollowTheSameRule)
{
    TableBlock b;
    // Every instance of a grid explodes like a single reference in its place.
    AcDbMInsertBlock grid(AcGePoint3d(5, 0, 0), b.table, 2, 1, 10.0, 0.0);
    grid.setRotation(kPi / 6);
    grid.setScaleFactors(AcGeScale3d(1.5, 1.5, 1));
    AcDbVoidPtrArray raw;
    ASSERT_EQ(grid.explode(raw), Acad::eOk);
    Owned pieces = Take(raw);
    // Two instances of five entities each. The second starts at index 5 with its polyline, and its
    // circle follows at 6.
    ASSERT_EQ(pieces.size(), 10u);
    auto* second = AcDbCircle::cast(pieces[6].get());
    ASSERT_NE(second, nullptr);
    // The spacing of 10 runs along the turned row and is not multiplied by the scale of 1.5: the
    // centre is near (13.66, 5, 0). The radius does scale, from 0.6 to 0.9.
    EXPECT_TRUE(second->center().isEqualTo(AcGePoint3d(5 + 10 * std::cos(kPi / 6), 10 * std::sin(kPi / 6), 0)));
    EXPECT_NEAR(second->radius(), 0.9, 1e-12);
    EXPECT_TRUE(AcDbPolyline::cast(pieces[5].get()) != nullptr);

    // Array items turned inside an unevenly scaled array cannot be references:
    // they come as pieces, and the owner space refuses them.
    const AcGeMatrix3d turned = AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d::kZAxis, AcGePoint3d(3, 2, 0));
    // With 1.5 the array is scaled alike in x and y and both items stay references; with 1.0 the
    // turned item becomes an ellipse.
    for (double sy : {1.5, 1.0}) {
        SCOPED_TRACE(sy);
        auto* array = new AcDbBlockReference(AcGePoint3d(0, 0, 0), b.leg);
        array->setScaleFactors(AcGeScale3d(1.5, sy, 1));
        array->setArrayItems({AcGeMatrix3d::kIdentity, turned});
        AcDbObjectId id = cadhost::db::AddEntity(array);
        AcDbObjectPointer<AcDbBlockReference> a(id, AcDb::kForRead);
        ASSERT_EQ(a->explode(raw), Acad::eOk);
        Owned items = Take(raw);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(ClassOf(items[0].get()), "AcDbBlockReference");
        EXPECT_EQ(ClassOf(items[1].get()), sy == 1.5 ? "AcDbBlockReference" : "AcDbEllipse");
        // The item is placed within the array first and the array's own transform follows;
        // swapping the factors would turn the item after the uneven scale.
        const AcGeMatrix3d itemMap = a->blockTransform() * turned;
        if (auto* item = AcDbBlockReference::cast(items[1].get())) {
            EXPECT_TRUE(item->blockTransform().isEqualTo(itemMap, AcGeTol(1e-12, 1e-12)));
        } else {
            ExpectCovers(*b.legCircle, itemMap, {AcDbCurve::cast(items[1].get())});
        }
        EXPECT_EQ(a->explodeToOwnerSpace(), sy == 1.5 ? Acad::eOk : Acad::eCannotScaleNonUniformly);
    }
}

TEST_F(BlockExplode, AReferenceIsNeverSheared)
{
    TableBlock b;
    AcDbBlockReference ref(AcGePoint3d(1, 2, 3), b.table);
    ref.setRotation(kPi / 6);
    ref.setScaleFactors(AcGeScale3d(-1, 2, 1));
    const AcGeMatrix3d bt = ref.blockTransform();
    // Rebuilds a reference from the matrix alone. The mirror and the uneven scale have to survive
    // the split into position, rotation and scale factors.
    AcDbBlockReference again(AcGePoint3d::kOrigin, b.table);
    ASSERT_EQ(again.setBlockTransform(bt), Acad::eOk);
    EXPECT_TRUE(again.blockTransform().isEqualTo(bt, AcGeTol(1e-12, 1e-12)));

    AcGeMatrix3d stretch;
    // Stretches along the world's x axis, while the reference is turned by 30 degrees. Its axes
    // would no longer be perpendicular, which rotation and scale factors cannot express.
    stretch.entry[0][0] = 2.0;
    EXPECT_EQ(ref.transformBy(stretch), Acad::eCannotScaleNonUniformly);
    // A refused transform must leave the reference as it was.
    EXPECT_TRUE(ref.blockTransform().isEqualTo(bt));
    AcGeMatrix3d flat;
    // Flattens z, so the matrix has no inverse; this is reported with a different error from
    // shearing.
    flat.entry[2][2] = 0.0;
    EXPECT_EQ(ref.transformBy(flat), Acad::eInvalidInput);
    EXPECT_TRUE(ref.blockTransform().isEqualTo(bt));
}

TEST_F(BlockExplode, ABlockHoldingItselfExplodesOnce)
{
    // A damaged drawing: the block holds a turned reference to itself.
    AcDbObjectId self = cadhost::db::AddBlock(
        L"SELF", AcGePoint3d::kOrigin, {new AcDbCircle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 0.5)});
    auto* inner = new AcDbBlockReference(AcGePoint3d(4, 0, 0), self);
    inner->setRotation(0.3);
    // Added afterwards, because the inner reference needs the id of the block that is to hold it.
    cadhost::db::AddEntity(inner, self);
    for (double sy : {1.0, 3.0}) {
        SCOPED_TRACE(sy);
        AcDbBlockReference ref(AcGePoint3d::kOrigin, self);
        ref.setScaleFactors(AcGeScale3d(1, sy, 1));
        AcDbVoidPtrArray raw;
        ASSERT_EQ(ref.explode(raw), Acad::eOk);
        Owned pieces = Take(raw);
        // Evenly: the circle and the nested reference. Unevenly the nested one
        // would be sheared, and its own pieces lead back to itself: left out.
        ASSERT_EQ(pieces.size(), sy == 1.0 ? 2u : 1u);
        EXPECT_EQ(ClassOf(pieces[0].get()), sy == 1.0 ? "AcDbCircle" : "AcDbEllipse");
        AcDbExtents ext;
        // The extents must come to an end as well, although the block leads back to itself.
        EXPECT_EQ(ref.getGeomExtents(ext), Acad::eOk);
        // The circle around x = 1 with radius 0.5 begins at 0.5. Both scales leave x alone and the
        // nested copy lies further right, so the value holds in both rounds.
        EXPECT_NEAR(ext.minPoint().x, 0.5, 1e-12);
    }
}
