// Curve kinds against the geometry library, explode, block transforms.
#include "curve_samples.h"
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the drawing entities against numbers worked out by hand and against the 2D geometry
// library. The tests build curves, polylines, block references, wipeouts and hatches, then
// evaluate, explode, transform or project them and compare the results. Explode and projection
// hand back raw heap pointers, which the test takes into smart pointers or deletes, while entities
// given to AddEntity or AddBlock pass out of the test's hands. Tests that open database objects
// must close them before they end, because the fixture's teardown fails on anything left open.
// ExpectMatches is the shared check for arcs, circles and ellipses.
const double kPi = 3.141592653589793;

// Every curve answers points, lengths and parameters like the 2D curve the
// engine builds from its defining data (here all lie in the XY plane).
void ExpectMatches(const AcDbCurve& c, const AcGeCurve2d& g)
{
    double s = 0, e = 0;
    ASSERT_EQ(c.getStartParam(s), Acad::eOk);
    ASSERT_EQ(c.getEndParam(e), Acad::eOk);
    // Both sides must use the same parameter range, since each t below is handed unchanged to both
    // curves.
    EXPECT_DOUBLE_EQ(s, g.lowerParam());
    EXPECT_DOUBLE_EQ(e, g.upperParam());
    // Seventeen samples, so that both ends of the range are evaluated as well as the inside.
    for (int i = 0; i <= 16; ++i) {
        const double t = s + (e - s) * i / 16;
        AcGePoint3d p;
        ASSERT_EQ(c.getPointAtParam(t, p), Acad::eOk);
        const AcGePoint2d q = g.evalPoint(t);
        // Compared without a tolerance: the entity has to give exactly the library's result, not
        // merely one close to it.
        EXPECT_EQ(p.x, q.x) << t;
        EXPECT_EQ(p.y, q.y) << t;
        double d = 0;
        ASSERT_EQ(c.getDistAtParam(t, d), Acad::eOk);
        EXPECT_EQ(d, g.length(s, t));
        double back = 0;
        ASSERT_EQ(c.getParamAtPoint(p, back), Acad::eOk);
        // On a closed curve the first and last samples are the same point, so either end parameter
        // is a fair answer and the round trip is checked only in between.
        if (!(c.isClosed() && (i == 0 || i == 16))) {
            EXPECT_NEAR(back, t, 1e-9);
        }
    }
    double t = 0;
    // The point lies far off all the curves passed in here; a point that is not on the curve must
    // be refused, not snapped to the nearest parameter.
    EXPECT_EQ(c.getParamAtPoint(AcGePoint3d(1e3, 1e3, 0), t), Acad::eInvalidInput);
    AcGePoint3d p;
    // Parameters past the end are refused on closed curves too: a circle does not wrap round.
    EXPECT_EQ(c.getPointAtParam(e + 1.0, p), Acad::eInvalidInput);
}

}  // namespace

using Entities = DbTest;

// Each entity is paired with a 2D curve built from the same centre, axes and angles, and
// ExpectMatches compares the two.
TEST_F(Entities, ArcCircleAndEllipseAgreeWithTheGeometryLibrary)
{
    AcDbArc arc(AcGePoint3d(2, 3, 0), 4.0, 5.5, 0.5);  // end below start: runs through zero
    AcGeCircArc2d arc2d(AcGePoint2d(2, 3), 4.0, 5.5, 0.5, AcGeVector2d::kXAxis, false);
    // The entity's end parameter lies above its start, so the 2D arc gets the interval 5.5 to 0.5
    // + 2 pi, about 6.783. The arc thus spans about 1.283 radians across the zero angle.
    arc2d.setInterval(AcGeInterval(5.5, 0.5 + 2 * kPi));
    ExpectMatches(arc, arc2d);

    AcDbCircle circle(AcGePoint3d(-1, 1, 0), AcGeVector3d::kZAxis, 2.5);
    ExpectMatches(circle, AcGeCircArc2d(AcGePoint2d(-1, 1), 2.5));
    EXPECT_TRUE(circle.isClosed());

    // Major axis (3, 4) has length 5, and the ratio 0.4 makes the minor axis 2 long. The angles
    // 0.3 and 2.0 are given as angles, which on an ellipse need not equal the parameters.
    AcDbEllipse ell(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 4, 0), 0.4, 0.3, 2.0);
    double s = 0, e = 0;
    ell.getStartParam(s);
    ell.getEndParam(e);
    EXPECT_GT(e, s);
    // Goes back from parameter to angle, because comparing s itself with 0.3 would confuse the two
    // measures.
    EXPECT_NEAR(ell.angleAtParam(s), 0.3, 1e-12);
    AcGeVector3d mj = ell.majorAxis(), mn = ell.minorAxis();
    AcGeEllipArc2d ell2d(AcGePoint2d(1, 1), AcGeVector2d(mj.x, mj.y), AcGeVector2d(mn.x, mn.y), mj.length(),
                         mn.length(), ell.startAngle(), ell.endAngle());
    // The range comes from the entity itself, so for the ellipse the range check in ExpectMatches
    // proves little; the sampled points and lengths carry the comparison.
    ell2d.setInterval(AcGeInterval(s, e));
    ExpectMatches(ell, ell2d);
}

// A line's parameter runs from 0 to its length, not from 0 to 1. From (1, 1) to (4, 5) the steps
// are 3 and 4, so the end parameter is 5.
TEST_F(Entities, LineParameterIsTheDistance)
{
    AcDbLine line(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0));
    double e = 0, t = 0, d = 0;
    line.getEndParam(e);
    EXPECT_DOUBLE_EQ(e, 5.0);
    AcGePoint3d p;
    // Half of 5 is the midpoint: (1 + 1.5, 1 + 2) = (2.5, 3).
    line.getPointAtParam(2.5, p);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(2.5, 3, 0)));
    EXPECT_EQ(line.getParamAtPoint(AcGePoint3d(2.5, 3, 0), t), Acad::eOk);
    EXPECT_NEAR(t, 2.5, 1e-12);
    // A point 0.1 above the midpoint is off the line and has no parameter.
    EXPECT_EQ(line.getParamAtPoint(AcGePoint3d(2.5, 3.1, 0), t), Acad::eInvalidInput);
    // Distance 6 runs past the length of 5 and is refused, not clamped to the end.
    EXPECT_EQ(line.getParamAtDist(6.0, t), Acad::eInvalidInput);
    line.getDistAtParam(5.0, d);
    EXPECT_DOUBLE_EQ(d, 5.0);
}

// An arc's angles are measured from an x axis derived from its normal alone, so the same angles
// land elsewhere once the normal changes.
TEST_F(Entities, ArcNormalFollowsTheArbitraryAxisRule)
{
    // Normal -Z: the object x axis is -X, so angle 0 lies at -X of the centre.
    AcDbArc arc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0, 0.0, kPi / 2);
    AcGePoint3d s, e;
    arc.getStartPoint(s);
    arc.getEndPoint(e);
    EXPECT_TRUE(s.isEqualTo(AcGePoint3d(-1, 0, 0)));
    // The object y axis is the normal crossed with the x axis: (0, 0, -1) x (-1, 0, 0) = (0, 1,
    // 0), so a quarter turn ends at +Y.
    EXPECT_TRUE(e.isEqualTo(AcGePoint3d(0, 1, 0)));
    // A tilted normal: points stay on the plane through the centre.
    AcDbCircle c(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 1), 2.0);
    AcGePoint3d p;
    c.getPointAtParam(1.0, p);
    // The offset from the centre has no part along the unit normal, so the point is in the
    // circle's plane; the next check puts it at the radius.
    EXPECT_NEAR((p - AcGePoint3d(1, 2, 3)).dotProduct(AcGeVector3d(1, 1, 1).normal()), 0.0, 1e-12);
    EXPECT_NEAR(p.distanceTo(AcGePoint3d(1, 2, 3)), 2.0, 1e-12);
}

// Explode makes one line or arc for each segment that has length. Vertex i starts segment i, and a
// closed polyline has one more segment, from its last vertex back to the first.
TEST_F(Entities, PolylineExplodesIntoLinesAndArcsDroppingZeroLengthSegments)
{
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0));
    pl.addVertexAt(1, AcGePoint2d(10, 0), 1.0);   // half circle to (10, 10), counter-clockwise
    pl.addVertexAt(2, AcGePoint2d(10, 10));
    pl.addVertexAt(3, AcGePoint2d(10, 10), -0.5);  // zero length, bulge ignored
    pl.addVertexAt(4, AcGePoint2d(0, 10), -1.0);   // closing half circle, clockwise
    pl.setClosed(true);
    pl.setElevation(2.0);
    double end = 0;
    pl.getEndParam(end);
    // Five vertices and closed make five segments, each one parameter unit long, the zero-length
    // one from vertex 2 to vertex 3 included.
    EXPECT_EQ(end, 5.0);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(pl.explode(pieces), Acad::eOk);
    // Segment 2 gives no piece, so the indexes shift: pieces 0 and 1 come from segments 0 and 1,
    // pieces 2 and 3 from segments 3 and 4.
    ASSERT_EQ(pieces.length(), 4);
    std::vector<std::unique_ptr<AcDbCurve>> own;
    for (void* p : pieces)
        own.emplace_back(static_cast<AcDbCurve*>(p));
    EXPECT_TRUE(own[0]->isKindOf(AcDbLine::desc()));
    auto* arc = AcDbArc::cast(own[1].get());
    ASSERT_NE(arc, nullptr);
    // The chord from (10, 0) to (10, 10) is the diameter of the half circle, which puts the centre
    // at (10, 5) with radius 5; z is the polyline's elevation.
    EXPECT_TRUE(arc->center().isEqualTo(AcGePoint3d(10, 5, 2)));
    EXPECT_NEAR(arc->radius(), 5.0, 1e-12);
    // Counter-clockwise from the bottom at 1.5 pi, through zero, to the top at 0.5 pi: the end
    // angle is below the start.
    EXPECT_NEAR(arc->startAngle(), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(arc->endAngle(), 0.5 * kPi, 1e-12);
    auto* closing = AcDbArc::cast(own[3].get());
    ASSERT_NE(closing, nullptr);
    AcGePoint3d s, e;
    closing->getStartPoint(s);
    closing->getEndPoint(e);
    EXPECT_TRUE(s.isEqualTo(AcGePoint3d(0, 0, 2)));  // clockwise segment reversed
    EXPECT_TRUE(e.isEqualTo(AcGePoint3d(0, 10, 2)));
    // Lengths add up piece by piece.
    double total = 0, sum = 0;
    pl.getDistAtParam(end, total);
    for (auto& c : own) {
        double ce = 0, d = 0;
        c->getEndParam(ce);
        c->getDistAtParam(ce, d);
        sum += d;
    }
    EXPECT_NEAR(total, sum, 1e-9);
    AcGePoint3d mid;
    // Parameter 1.5 is halfway along segment 1, the rightmost point of its half circle: 10 + 5 =
    // 15.
    pl.getPointAtParam(1.5, mid);
    EXPECT_TRUE(mid.isEqualTo(AcGePoint3d(15, 5, 2)));
}

// blockTransform places block coordinates without regard to the base point, while explode first
// moves the base point to the origin. Code that places a block's contents by blockTransform must
// subtract the base point itself.
TEST_F(Entities, BlockTransformLeavesOutTheBasePointThatExplodeUses)
{
    AcDbObjectId block = cadhost::db::AddBlock(L"B", AcGePoint3d(10, 0, 0),
                                               {new AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(11, 0, 0))});
    AcDbBlockReference ref(AcGePoint3d(5, 5, 0), block);
    ref.setRotation(kPi / 2);
    ref.setScaleFactors(AcGeScale3d(2.0));
    const AcGeMatrix3d bt = ref.blockTransform();
    // The block's origin goes straight to the insertion point. With the base point (10, 0) taken
    // off it would land at (5, -15).
    EXPECT_TRUE(bt.apply(AcGePoint3d::kOrigin).isEqualTo(AcGePoint3d(5, 5, 0)));
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(ref.explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 1);
    std::unique_ptr<AcDbLine> line(static_cast<AcDbLine*>(pieces[0]));
    // The base point lands on the insertion point; (11,0) is one unit on, scaled and turned.
    EXPECT_TRUE(line->startPoint().isEqualTo(AcGePoint3d(5, 5, 0)));
    // (11, 0) less the base point is (1, 0); doubled and turned by 90 degrees it is (0, 2), which
    // added to (5, 5) gives (5, 7).
    EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(5, 7, 0)));
}

// Exploding into owner space appends the parts to the drawing and opens only one level, whereas
// plain explode returns loose pieces to the caller.
TEST_F(Entities, NestedBlocksExplodeIntoOwnerSpaceAndUnevenScaleIsRefused)
{
    AcDbObjectId inner = cadhost::db::AddBlock(L"Inner", AcGePoint3d::kOrigin,
                                               {new AcDbCircle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 1.0)});
    AcDbObjectId outer = cadhost::db::AddBlock(L"Outer", AcGePoint3d::kOrigin,
                                               {new AcDbBlockReference(AcGePoint3d(10, 0, 0), inner)});
    AcDbObjectId refId = cadhost::db::AddEntity(new AcDbBlockReference(AcGePoint3d(0, 100, 0), outer));
    {
        AcDbObjectPointer<AcDbBlockReference> ref(refId, AcDb::kForRead);
        ASSERT_EQ(ref->explodeToOwnerSpace(), Acad::eOk);
    }
    {
        AcDbObjectPointer<AcDbBlockTableRecord> ms(db->currentSpaceId(), AcDb::kForRead);
        // The exploded reference stays in place beside the new one: explodeToOwnerSpace adds the
        // parts but does not erase its source.
        ASSERT_EQ(ms->entityIds().size(), 2u);
        AcDbObjectPointer<AcDbBlockReference> nested(ms->entityIds()[1], AcDb::kForRead);
        ASSERT_EQ(nested.openStatus(), Acad::eOk);
        AcDbVoidPtrArray pieces;
        nested->explode(pieces);
        ASSERT_EQ(pieces.length(), 1);
        std::unique_ptr<AcDbCircle> circle(static_cast<AcDbCircle*>(pieces[0]));
        // The offsets of all levels add up: circle (1, 0) + nested reference (10, 0) + outer
        // reference (0, 100) = (11, 100).
        EXPECT_TRUE(circle->center().isEqualTo(AcGePoint3d(11, 100, 0)));
    }

    AcDbBlockReference uneven(AcGePoint3d::kOrigin, inner);
    uneven.setScaleFactors(AcGeScale3d(1, 2, 1));
    // This reference is both unevenly scaled and outside any drawing, so the status also shows
    // which condition is reported first.
    EXPECT_EQ(uneven.explodeToOwnerSpace(), Acad::eNotInDatabase);
    // The clone is a heap object that the drawing can take over; the reference on the stack is
    // not.
    AcDbObjectId unevenId = cadhost::db::AddEntity(static_cast<AcDbEntity*>(uneven.clone()));
    AcDbObjectPointer<AcDbBlockReference> u(unevenId, AcDb::kForRead);
    ASSERT_EQ(u.openStatus(), Acad::eOk);
    EXPECT_EQ(u->explodeToOwnerSpace(), Acad::eCannotScaleNonUniformly);
    // Plain explode still works: the circle becomes an ellipse.
    AcDbVoidPtrArray stretched;
    ASSERT_EQ(u->explode(stretched), Acad::eOk);
    ASSERT_EQ(stretched.length(), 1);
    std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(stretched[0]));
    auto* ell = AcDbEllipse::cast(piece.get());
    ASSERT_NE(ell, nullptr);
    // The unit circle keeps 1 along x and becomes 2 along y, so the major axis is 2 and the ratio
    // 1 / 2.
    EXPECT_NEAR(ell->majorAxis().length(), 2.0, 1e-12);
    EXPECT_NEAR(ell->radiusRatio(), 0.5, 1e-12);
}

// An array reference breaks up into one plain reference per item matrix, and a minsert into one
// copy of the block's contents per grid cell.
TEST_F(Entities, ArraysExplodeIntoItemsAndMinsertsRepeat)
{
    AcDbObjectId block =
        cadhost::db::AddBlock(L"Item", AcGePoint3d::kOrigin, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    auto* array = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
    array->setArrayItems({AcGeMatrix3d::kIdentity, AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))});
    AcDbObjectId arrayId = cadhost::db::AddEntity(array);
    AcDbObjectPointer<AcDbBlockReference> a(arrayId, AcDb::kForRead);
    EXPECT_TRUE(AcDbAssocArrayActionBody::isAssociativeArray(a));
    AcDbObjectIdArray items;
    ASSERT_EQ(AcDbAssocArrayActionBody::explode(a, items), Acad::eOk);
    ASSERT_EQ(items.length(), 2);
    AcDbObjectPointer<AcDbBlockReference> second(items[1], AcDb::kForRead);
    // The parts are ordinary references, so they are not taken for arrays again.
    EXPECT_FALSE(AcDbAssocArrayActionBody::isAssociativeArray(second));
    EXPECT_TRUE(second->position().isEqualTo(AcGePoint3d(5, 0, 0)));

    AcDbMInsertBlock grid(AcGePoint3d(0, 0, 0), block, 3, 2, 10.0, 20.0);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(grid.explode(pieces), Acad::eOk);
    // 3 times 2 cells with one line each.
    EXPECT_EQ(pieces.length(), 6);
    std::unique_ptr<AcDbLine> last(static_cast<AcDbLine*>(pieces[5]));
    // The last cell is two steps of 10 and one step of 20 from the insertion point, so its line
    // starts at (20, 20).
    EXPECT_TRUE(last->startPoint().isEqualTo(AcGePoint3d(20, 20, 0)));
    // The sixth piece already belongs to the smart pointer above; only the other five are deleted
    // by hand.
    for (int i = 0; i < 5; ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);
    EXPECT_TRUE(grid.isKindOf(AcDbBlockReference::desc()));
    // isKindOf accepts a minsert as a block reference, so code that must tell them apart has to
    // compare isA.
    EXPECT_NE(grid.isA(), AcDbBlockReference::desc());
}

// A mirror must keep the arc's start and end in their roles, while a map that would turn the arc
// into an ellipse is refused.
TEST_F(Entities, TransformsKeepArcsOnTheirPoints)
{
    AcDbArc arc(AcGePoint3d(1, 0, 0), 2.0, 0.0, kPi / 2);
    // A new matrix is the identity, so one changed entry makes the whole map.
    AcGeMatrix3d mirror;
    mirror.entry[0][0] = -1.0;  // x -> -x
    AcGePoint3d s0, e0;
    arc.getStartPoint(s0);
    arc.getEndPoint(e0);
    ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
    AcGePoint3d s1, e1;
    arc.getStartPoint(s1);
    arc.getEndPoint(e1);
    EXPECT_TRUE(s1.isEqualTo(AcGePoint3d(-s0.x, s0.y, 0), AcGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(e1.isEqualTo(AcGePoint3d(-e0.x, e0.y, 0), AcGeTol(1e-9, 1e-9)));
    // A mirror reverses the sense of rotation. Turning the normal to -Z keeps the start (3, 0) to
    // (-3, 0) and the end (1, 2) to (-1, 2) without swapping them.
    EXPECT_LT(arc.normal().z, 0.0);
    AcGeMatrix3d uneven;
    uneven.entry[1][1] = 3.0;
    EXPECT_EQ(arc.transformBy(uneven), Acad::eCannotScaleNonUniformly);
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0));
    pl.addVertexAt(1, AcGePoint2d(1, 0));
    // Refused although this polyline is a single straight segment: the test is on the map, not on
    // whether bulges are present.
    EXPECT_EQ(pl.transformBy(uneven), Acad::eCannotScaleNonUniformly);
    ASSERT_EQ(pl.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 4))), Acad::eOk);
    EXPECT_DOUBLE_EQ(pl.elevation(), 4.0);
}

// Runs through the wipeout calls with good and bad input and again with failures switched on, then
// takes a hatch from empty to evaluated.
TEST_F(Entities, WipeoutAndHatchCalls)
{
    AcDbWipeout w;
    EXPECT_EQ(AcDbWipeout::createImageDefinition(), Acad::eOk);
    EXPECT_TRUE(w.setOrientation(AcGePoint3d(-0.5, 0.5, 0), AcGeVector3d::kXAxis, -AcGeVector3d::kYAxis));
    AcGePoint2dArray ring;
    // The ring closes itself by repeating its first point, so a triangle has four entries, and
    // getVertices below returns all four.
    for (auto p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 3), AcGePoint2d(0, 0)})
        ring.append(p);
    ASSERT_EQ(w.setClipBoundary(AcDb::kPoly, ring), Acad::eOk);
    AcGePoint3dArray world;
    w.getVertices(world);
    ASSERT_EQ(world.length(), 4);
    EXPECT_TRUE(world[2].isEqualTo(AcGePoint3d(4, 3, 0)));  // the orientation the plug-in uses is the identity
    AcGePoint2dArray two;
    two.append(AcGePoint2d(0, 0));
    two.append(AcGePoint2d(0, 0));
    // Two points that coincide enclose nothing and cannot be a clip boundary.
    EXPECT_EQ(w.setClipBoundary(AcDb::kPoly, two), Acad::eInvalidInput);
    // These switches stay on until the fixture clears them at teardown. The ring accepted above is
    // refused below, so the refusal comes from the switch and not from the data.
    cadhost::db::SetFailure(cadhost::db::Failure::WipeoutImageDefinition, true);
    cadhost::db::SetFailure(cadhost::db::Failure::WipeoutOrientation, true);
    cadhost::db::SetFailure(cadhost::db::Failure::WipeoutClipBoundary, true);
    EXPECT_NE(AcDbWipeout::createImageDefinition(), Acad::eOk);
    EXPECT_FALSE(w.setOrientation(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis));
    EXPECT_NE(w.setClipBoundary(AcDb::kPoly, ring), Acad::eOk);

    AcDbHatch h;
    // A hatch with no loop yet has nothing to evaluate.
    EXPECT_EQ(h.evaluateHatch(), Acad::eInvalidInput);
    h.setPattern(AcDbHatch::kPreDefined, L"SOLID");
    EXPECT_TRUE(h.isSolidFill());
    AcGeDoubleArray bulges;
    // One bulge per ring entry; the value at index 1 bends the edge from (4, 0) to (4, 3).
    for (int i = 0; i < 4; ++i)
        bulges.append(i == 1 ? 1.0 : 0.0);
    ASSERT_EQ(h.appendLoop(AcDbHatch::kExternal, ring, bulges), Acad::eOk);
    EXPECT_EQ(h.evaluateHatch(), Acad::eOk);
    Adesk::Int32 type = 0;
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    ASSERT_EQ(h.getLoopAt(0, type, v, b), Acad::eOk);
    // The loop type is a set of flags, so it is tested by bit and not by equality.
    EXPECT_TRUE(type & AcDbHatch::kExternal);
    EXPECT_EQ(b[1], 1.0);
}

// A hatch takes a map that scales its own plane evenly, whatever that map does along the normal,
// and refuses one that stretches the plane.
TEST_F(Entities, HatchFollowsMapsThatKeepItsPlaneInShape)
{
    AcGePoint2dArray ring;
    for (auto p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 3)})
        ring.append(p);
    AcGeDoubleArray bulges;
    for (double b : {0.0, 0.5, 0.0})
        bulges.append(b);
    // Turning about (1, 1) and not the origin also shifts the ring, so a map applied without its
    // translation would show up.
    AcGeMatrix3d rotation = AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0));
    auto scaling = [](double x, double y, double z) { return AcGeMatrix3d().setToScaling(AcGeScale3d(x, y, z)); };
    struct Case {
        const char* name;
        AcGeMatrix3d map;
        Acad::ErrorStatus status;
    } cases[] = {
        {"scaled in its plane only", scaling(1.5, 1.5, 1.0) * rotation, Acad::eOk},
        {"moved up", AcGeMatrix3d::translation(AcGeVector3d(0, 0, 2)), Acad::eOk},
        {"stretched in its plane", scaling(2.0, 1.0, 1.0), Acad::eCannotScaleNonUniformly},
    };
    // Each case maps a hatch of its own, so no case starts from the result of another.
    for (const Case& c : cases) {
        AcDbHatch h;
        h.setPattern(AcDbHatch::kPreDefined, L"SOLID");
        ASSERT_EQ(h.appendLoop(AcDbHatch::kExternal, ring, bulges), Acad::eOk);
        ASSERT_EQ(h.transformBy(c.map), c.status) << c.name;
        if (c.status != Acad::eOk)
            continue;
        Adesk::Int32 type = 0;
        AcGePoint2dArray v;
        AcGeDoubleArray b;
        ASSERT_EQ(h.getLoopAt(0, type, v, b), Acad::eOk);
        ASSERT_EQ(v.length(), 3) << c.name;
        // A bulge depends only on the angle its arc spans, which an even scaling, a turn or a
        // shift leaves at 0.5.
        EXPECT_EQ(b[1], 0.5) << c.name;
        for (int i = 0; i < 3; ++i) {
            // The hatch stores 2D vertices and one elevation. The ring point is raised to z = 0
            // and mapped in 3D; x and y must match the vertex and z the elevation, which is 2 for
            // the case moved up.
            AcGePoint3d expected = c.map.apply(AcGePoint3d(ring[i].x, ring[i].y, 0));
            EXPECT_NEAR(v[i].x, expected.x, 1e-12) << c.name << " vertex " << i;
            EXPECT_NEAR(v[i].y, expected.y, 1e-12) << c.name << " vertex " << i;
            EXPECT_NEAR(h.elevation(), expected.z, 1e-12) << c.name;
        }
    }
}

namespace {

// A line that reports its own deletion.
class WatchedLine : public AcDbLine {
public:
    explicit WatchedLine(bool& gone) : AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), m_gone(gone) {}
    // The destructor is virtual, so deletion through a base class pointer sets the flag too.
    ~WatchedLine() override { m_gone = true; }

private:
    bool& m_gone;
};

}  // namespace

// AddEntity owns a new entity from the call on, whether it succeeds or not, so callers must not
// delete it after a null id.
TEST_F(Entities, AddEntityDeletesWhatItCannotAppend)
{
    AcDbObjectId line = addLine(0, 0, 1, 1);
    // The block is made empty and then erased, which leaves an id that is not null but no longer
    // names a usable block.
    AcDbObjectId erasedBlock = cadhost::db::AddBlock(L"Gone", AcGePoint3d::kOrigin, {});
    {
        AcDbObjectPointer<AcDbBlockTableRecord> b(erasedBlock, AcDb::kForWrite);
        ASSERT_EQ(b->erase(true), Acad::eOk);
    }
    struct Case {
        const char* name;
        AcDbObjectId block;
    } cases[] = {{"not a block", line}, {"an erased block", erasedBlock}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool gone = false;
        EXPECT_TRUE(cadhost::db::AddEntity(new WatchedLine(gone), c.block).isNull());
        EXPECT_TRUE(gone);
    }
    bool kept = false;
    AcDbObjectId id = cadhost::db::AddEntity(new WatchedLine(kept));
    EXPECT_FALSE(id.isNull());
    EXPECT_FALSE(kept);
    {
        // A resident entity is not the caller's to give: left alone.
        AcDbObjectPointer<AcDbLine> resident(id, AcDb::kForRead);
        // The entity is already in the drawing, so the call returns null but must not delete it;
        // the flag is read again once the pointer has closed.
        EXPECT_TRUE(cadhost::db::AddEntity(resident.object()).isNull());
    }
    EXPECT_FALSE(kept);
    EXPECT_TRUE(cadhost::db::AddEntity(nullptr).isNull());

    // A block that cannot be made takes nothing, and model space gets none of it.
    bool dropped = false;
    {
        // Holding the block table open for write keeps AddBlock from adding its record. The raw
        // pointer does not close itself, hence the explicit close.
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        EXPECT_TRUE(cadhost::db::AddBlock(L"Busy", AcGePoint3d::kOrigin, {new WatchedLine(dropped)}).isNull());
        table->close();
    }
    // The failed AddBlock deletes the entities it was handed, as AddEntity does.
    EXPECT_TRUE(dropped);
    AcDbObjectPointer<AcDbBlockTableRecord> ms(db->currentSpaceId(), AcDb::kForRead);
    // Only the first line and the kept one are there: no refused entity was put into model space
    // instead.
    EXPECT_EQ(ms->entityIds().size(), 2u);
}

// Projects each curve along the plane's normal and checks the class of the result, its points and
// its ends. A parallel plane keeps the kind, a slanted one turns circles and arcs into ellipses,
// and a projection that collapses gives no curve.
TEST_F(Entities, CurvesProjectOntoPlanesPointByPoint)
{
    // Every curve lies in one plane tilted about the X axis by 0.6.
    const AcGeMatrix3d tilt =
        AcGeMatrix3d::translation(AcGeVector3d(0, 0, 7)) * AcGeMatrix3d::rotation(0.6, AcGeVector3d::kXAxis);
    auto tilted = [&](AcDbCurve* c) {
        c->transformBy(tilt);
        return std::shared_ptr<AcDbCurve>(c);
    };
    const AcGeVector3d own = tilt.apply(AcGeVector3d::kZAxis);
    const AcGePlane xy(AcGePoint3d(0, 0, -2), AcGeVector3d::kZAxis);
    // Lies 3 units along the curves' normal but faces the other way, so a result that took its
    // direction from the plane's normal would run backwards.
    const AcGePlane parallel(tilt.apply(AcGePoint3d(0, 0, 3)), -own);
    // Its normal lies in the curves' plane, so the planes are perpendicular and a circle, arc or
    // ellipse is flattened onto a straight segment.
    const AcGePlane across(AcGePoint3d(1, 1, 1), tilt.apply(AcGeVector3d::kYAxis));
    struct Case {
        const char* name;
        std::shared_ptr<AcDbCurve> curve;
        const AcGePlane* plane;
        const char* kind;  // null: the projection collapses
    } cases[] = {
        {"line onto XY", tilted(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0))), &xy, "AcDbLine"},
        {"line onto its parallel", tilted(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0))), &parallel, "AcDbLine"},
        {"line along the normal", std::make_shared<AcDbLine>(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 5)), &xy, nullptr},
        {"circle onto XY", tilted(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2.0)), &xy, "AcDbEllipse"},
        {"circle onto its parallel", tilted(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2.0)), &parallel,
         "AcDbCircle"},
        {"circle across", tilted(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2.0)), &across, nullptr},
        {"arc onto XY", tilted(new AcDbArc(AcGePoint3d(1, 2, 0), 2.0, 5.5, 1.0)), &xy, "AcDbEllipse"},
        {"arc onto its parallel", tilted(new AcDbArc(AcGePoint3d(1, 2, 0), 2.0, 5.5, 1.0)), &parallel, "AcDbArc"},
        {"arc across", tilted(new AcDbArc(AcGePoint3d(1, 2, 0), 2.0, 5.5, 1.0)), &across, nullptr},
        {"ellipse onto XY",
         tilted(new AcDbEllipse(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.5, 1.0, 4.0)), &xy,
         "AcDbEllipse"},
        {"ellipse onto its parallel",
         tilted(new AcDbEllipse(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.5, 1.0, 4.0)),
         &parallel, "AcDbEllipse"},
        {"ellipse across",
         tilted(new AcDbEllipse(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.5)), &across,
         nullptr},
    };
    const AcGeTol tight(1e-9, 1e-9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as null so that a collapsed projection can be checked for leaving no curve
        // behind.
        AcDbCurve* raw = nullptr;
        const Acad::ErrorStatus es = c.curve->getOrthoProjectedCurve(*c.plane, raw);
        // Takes ownership before the first check, so the curve is freed however the iteration
        // ends.
        std::unique_ptr<AcDbCurve> projected(raw);
        if (!c.kind) {
            EXPECT_EQ(es, Acad::eNotApplicable);
            EXPECT_EQ(raw, nullptr);
            continue;
        }
        ASSERT_EQ(es, Acad::eOk);
        ASSERT_NE(projected, nullptr);
        const std::wstring kind(c.kind, c.kind + strlen(c.kind));
        EXPECT_EQ(std::wstring(projected->isA()->name()), kind);
        // For each of the 25 source samples, the nearest point of the projected curve must be the
        // sample's own projection.
        for (const AcGePoint3d& p : CurveSamples(*c.curve)) {
            AcGePoint3d q;
            projected->getClosestPointTo(c.plane->closestPointTo(p), q);
            EXPECT_TRUE(q.isEqualTo(c.plane->closestPointTo(p), tight));
        }
        for (const AcGePoint3d& q : CurveSamples(*projected))
            EXPECT_TRUE(c.plane->isOn(q, tight));
        // An open curve must keep its direction, start to start and end to end, even on the plane
        // that faces the other way.
        if (!c.curve->isClosed()) {
            AcGePoint3d s0, e0, s1, e1;
            c.curve->getStartPoint(s0);
            c.curve->getEndPoint(e0);
            projected->getStartPoint(s1);
            projected->getEndPoint(e1);
            EXPECT_TRUE(s1.isEqualTo(c.plane->closestPointTo(s0), tight));
            EXPECT_TRUE(e1.isEqualTo(c.plane->closestPointTo(e0), tight));
        }
        // Only the parallel plane gives a circle, and there the radius is unchanged.
        if (auto* circle = AcDbCircle::cast(projected.get())) {
            EXPECT_DOUBLE_EQ(circle->radius(), 2.0);
        }
        if (std::string(c.name) == "circle onto XY") {
            auto* e = AcDbEllipse::cast(projected.get());
            EXPECT_NEAR(e->majorAxis().length(), 2.0, 1e-12);
            // The diameter along the tilt axis keeps its length and the one across it shrinks by
            // cos 0.6, from radius 2 to about 1.65.
            EXPECT_NEAR(e->radiusRatio(), std::cos(0.6), 1e-12);
            EXPECT_TRUE(e->center().isEqualTo(AcGePoint3d(tilt.apply(AcGePoint3d(1, 2, 0)).x,
                                                          tilt.apply(AcGePoint3d(1, 2, 0)).y, -2)));
        }
    }
}
