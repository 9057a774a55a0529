// Reading single entities of every kind: what each gives, under which source,
// and that the drawing is left as it was.
#include <gtest/gtest.h>

#include <functional>

#include "read_fixture.h"
#include "db/dbhatch.h"
#include "job/DatabaseUtils.h"
#include "job/read/EntityClass.h"

namespace {

using Factory = std::function<AcDbEntity*()>;

// One row of the table behind EachKindGivesItsCurvesUnderItsOwnId: how to build an entity and the
// class names reading it must give, in order. An empty list means that the entity is passed over.
// The factory runs when its row is reached, so the entity goes into the drawing made for that row.
struct KindCase {
    const char* name;
    Factory make;
    std::vector<std::wstring> kinds;
};

AcDbPolyline* BulgedPolyline()
{
    auto* pl = new AcDbPolyline();
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means 180 degrees. Over a
    // segment 10 long that is a half circle of radius 5.
    pl->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
    pl->addVertexAt(1, AcGePoint2d(10, 0));
    pl->addVertexAt(2, AcGePoint2d(10, 10));
    // Closing adds the third segment, from (10, 10) back to (0, 0), so the shape reads as arc,
    // line, line.
    pl->setClosed(true);
    return pl;
}

AcGePoint3dArray Points(std::initializer_list<AcGePoint3d> points)
{
    AcGePoint3dArray out;
    for (const AcGePoint3d& p : points)
        out.append(p);
    return out;
}

// Sets what the entity comes apart into when exploded. Returning T* and not the base class lets
// the call stand inside an expression that builds a row.
template <class T>
T* WithPieces(T* entity, const std::vector<AcDbEntity*>& pieces)
{
    entity->setPieces(pieces);
    return entity;
}

AcDbEntity* Invisible(AcDbEntity* entity)
{
    entity->setVisibility(AcDb::kInvisible);
    return entity;
}

// Makes an entity whose class is known by its name alone. The name is registered first because the
// entity is then created from it.
AcDbEntity* Registered(const wchar_t* name, const std::vector<AcDbEntity*>& pieces)
{
    cadhost::db::RegisterEntityClass(name);
    return WithPieces(cadhost::db::NewRegisteredEntity(name), pieces);
}

const std::wstring kLine = L"AcDbLine", kArc = L"AcDbArc", kCircle = L"AcDbCircle", kEllipse = L"AcDbEllipse",
                   kSpline = L"AcDbSpline";

// The rows cover curves kept whole, entities that are exploded, classes matched by name in either
// case, and kinds that give nothing. Nested results count as well: the multi-polygon's piece is
// itself a polyline and has to come out as its segments.
std::vector<KindCase> KindCases()
{
    const AcGePoint3d o = AcGePoint3d::kOrigin;
    return {
        {"line", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)); }, {kLine}},
        {"arc", [o] { return new AcDbArc(o, 2.0, 0.0, 1.0); }, {kArc}},
        {"circle", [o] { return new AcDbCircle(o, AcGeVector3d::kZAxis, 3.0); }, {kCircle}},
        {"ellipse",
         [o] { return new AcDbEllipse(o, AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0.0, 6.283185307179586); },
         {kEllipse}},
        {"polyline with a bulge", [] { return BulgedPolyline(); }, {kArc, kLine, kLine}},
        {"2d polyline",
         [] { return new AcDb2dPolyline(AcDb::k2dSimplePoly, Points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}), 0.0, true); },
         {kLine, kLine, kLine}},
        {"3d polyline",
         [] { return new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {4, 0, 1}, {4, 3, 2}})); },
         {kLine, kLine}},
        {"spline stays whole",
         [] { return new AcDbSpline(Points({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 2, 0}})); },
         {kSpline}},
        {"region", [] { return WithPieces(new AcDbRegion(), {new AcDbLine({0, 0, 0}, {4, 0, 0}), new AcDbArc({2, 0, 0}, 2.0, 0.0, 3.141592653589793)}); },
         {kLine, kArc}},
        {"region with an invisible piece",
         [] { return WithPieces(new AcDbRegion(), {new AcDbLine({0, 0, 0}, {4, 0, 0}), Invisible(new AcDbLine({4, 0, 0}, {4, 4, 0}))}); },
         {kLine}},
        {"multiline", [] { return WithPieces(new AcDbMline(), {new AcDbLine({0, 0, 0}, {4, 0, 0}), new AcDbLine({0, 1, 0}, {4, 1, 0})}); },
         {kLine, kLine}},
        {"multi-polygon explodes its polyline too",
         [] { return WithPieces(new AcDbMPolygon(), {BulgedPolyline()}); },
         {kArc, kLine, kLine}},
        {"table", [] { return WithPieces(new AcDbTable(), {new AcDbLine({0, 0, 0}, {4, 0, 0})}); }, {kLine}},
        {"civil class by name", [] { return Registered(L"AeccDbFeatureLine", {new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0)}); },
         {kCircle}},
        {"class name in another case", [] { return Registered(L"AMGSTDPART", {new AcDbLine({0, 0, 0}, {1, 0, 0})}); },
         {kLine}},
        {"zombie entity", [] { return Registered(L"AcDbZombieEntity", {new AcDbLine({0, 0, 0}, {1, 0, 0})}); },
         {kLine}},
        {"unlisted class", [] { return Registered(L"AeccDbPipe", {new AcDbLine({0, 0, 0}, {1, 0, 0})}); }, {}},
        {"point", [] { return new AcDbPoint(AcGePoint3d(1, 1, 0)); }, {}},
        {"text", [] { return new AcDbText(AcGePoint3d(1, 1, 0), L"text"); }, {}},
        {"hatch", [] { return new AcDbHatch(); }, {}},
        {"dimension", [] { return new AcDbDimension(); }, {}},
        {"invisible line", [] { return Invisible(new AcDbLine({0, 0, 0}, {1, 0, 0})); }, {}},
        {"invisible polyline", [] { return Invisible(BulgedPolyline()); }, {}},
    };
}

class ReadSelectionTest : public ReadTest {};

TEST_F(ReadSelectionTest, EachKindGivesItsCurvesUnderItsOwnId)
{
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.name);
        // The old job goes before the drawing is replaced, because destroying a job erases its
        // temporary block in the drawing it was made for. The new job comes after, so that its
        // block lies in the new drawing.
        job.reset();
        db = cadhost::db::NewWorkingDrawing();
        job = std::make_unique<CDivData>();
        const AcDbObjectId id = addEntity(c.make());
        ASSERT_FALSE(id.isNull());
        // Taken once the entity is in and before the read, so a difference at the end can come
        // from reading alone.
        const std::wstring before = drawingSnapshot();

        const std::vector<ReadPiece> pieces = readAll();
        std::vector<std::wstring> kinds = Kinds(pieces);
        // The comparison is by position: for the bulged polyline, arc, line, line passes and line,
        // arc, line does not.
        EXPECT_EQ(kinds, c.kinds);
        for (const ReadPiece& piece : pieces) {
            EXPECT_EQ(piece.source, id);
            // The base must hold copies or exploded pieces, not entities that still live in the
            // drawing.
            EXPECT_FALSE(AcDbEntity::cast(piece.object)->isDatabaseResident());
        }
        EXPECT_EQ(drawingSnapshot(), before);
        EXPECT_TRUE(TempBlockHoldsNothing());
    }
}

TEST_F(ReadSelectionTest, APolylineGivesOneCurvePerSegmentEndToEnd)
{
    const AcDbObjectId id = addEntity(BulgedPolyline());
    const std::vector<ReadPiece> pieces = readAll();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(HasSegment(pieces, {0, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(HasSegment(pieces, {10, 0, 0}, {10, 10, 0}));
    // The closing segment, which is there only because the polyline is closed.
    EXPECT_TRUE(HasSegment(pieces, {10, 10, 0}, {0, 0, 0}));
    // The bulge of 1 is a half circle bowing to the right of the segment.
    const AcDbArc* arc = AcDbArc::cast(pieces[0].object);
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(Near(arc->center(), AcGePoint3d(5, 0, 0), 1e-9));
    EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
    AcGePoint3d mid;
    double a = 0, b = 0;
    arc->getStartParam(a);
    arc->getEndParam(b);
    // Halfway between the start and end parameters lies the middle of the arc.
    arc->getPointAtParam((a + b) / 2, mid);
    // Centre, radius and ends are the same for the half circle above the segment and the one below
    // it. The middle point tells them apart: (5, -5) is below, while (5, 5) would mean the bulge
    // was turned the wrong way.
    EXPECT_TRUE(Near(mid, AcGePoint3d(5, -5, 0), 1e-9));
    for (const ReadPiece& piece : pieces)
        EXPECT_EQ(piece.source, id);
}

TEST_F(ReadSelectionTest, AKeptCurveIsACloneWithTheSameGeometry)
{
    const AcDbObjectId id = addEntity(new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)));
    const std::vector<ReadPiece> pieces = readAll();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(Near(pieces[0].start, {1, 2, 3}));
    EXPECT_TRUE(Near(pieces[0].end, {4, 5, 6}));
    // Equal ends alone would also fit the drawing's own line, so the id is compared to show that
    // the piece is another object.
    EXPECT_NE(AcDbEntity::cast(pieces[0].object)->objectId(), id);
}

TEST_F(ReadSelectionTest, PiecesAreOrderedBySourceAndManyShareOne)
{
    const AcDbObjectId first = addEntity(BulgedPolyline());
    const AcDbObjectId second = addLine(20, 0, 30, 0);
    readAll();
    // One source id may stand for many pieces; here each of the three segments is filed under the
    // polyline.
    EXPECT_EQ(job->m_ObjectBase.left.count(first), 3u);
    EXPECT_EQ(job->m_ObjectBase.left.count(second), 1u);
    // The left view is sorted by id and not by the order of reading, so the smaller id comes first
    // whichever entity was read first.
    EXPECT_EQ(job->m_ObjectBase.left.begin()->first, first < second ? first : second);
}

// Four entities go in and three pieces come out: the polyline without vertices has no segment to
// give, while the line with a NaN end, the line of zero length and the empty spline are kept. Only
// the kinds are compared, since a NaN coordinate equals nothing, not even itself.
TEST_F(ReadSelectionTest, NonFiniteAndDegenerateCurvesAreReadAsTheyAre)
{
    const double nan = std::nan("");
    addEntity(new AcDbLine(AcGePoint3d(nan, 0, 0), AcGePoint3d(1, 0, 0)));
    addEntity(new AcDbLine(AcGePoint3d(2, 2, 0), AcGePoint3d(2, 2, 0)));
    auto* empty = new AcDbPolyline();
    addEntity(empty);
    addEntity(new AcDbSpline());
    // The computation stage drops what is unusable; reading keeps it whole.
    EXPECT_EQ(Kinds(readAll()), (std::vector<std::wstring>{kLine, kLine, kSpline}));
}

TEST_F(ReadSelectionTest, APickfirstSetIsReadAndWhatNoLongerOpensIsSkipped)
{
    const AcDbObjectId kept = addLine(0, 0, 1, 0);
    const AcDbObjectId gone = addLine(1, 0, 2, 0);
    // This line is in model space but not in the pickfirst set, so it must not turn up among the
    // pieces.
    addLine(5, 5, 6, 5);
    cadhost::SetPickfirst({kept, gone});
    ads_name set = {0, 0};
    // "_I" asks for the implied selection, the one set as pickfirst above.
    ASSERT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, set), RTNORM);
    // Erased after the set was made, so the set still names an entity that can no longer be
    // opened. Reading has to pass over it and go on.
    EraseObjectById(gone);
    job->ReadSelectionSet(set, job->m_ObjectBase);
    acedSSFree(set);
    const std::vector<ReadPiece> pieces = Pieces(job->m_ObjectBase);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].source, kept);
}

TEST_F(ReadSelectionTest, ACancelLeavesTheBaseEmpty)
{
    addEntity(BulgedPolyline());
    addLine(0, 0, 1, 0);
    // Raised on the job that SetUp made. Replacing the job after this line would lower the flag
    // again, as AJobClearsAnEarlierCancel shows.
    g_AbortFlag = true;
    EXPECT_TRUE(readAll().empty());
}

// The user cancels while the polyline is being exploded.
class CCancellingPolyline : public AcDbPolyline {
public:
    // The class declares no runtime class of its own, so isA() still answers AcDbPolyline and the
    // entity is exploded like any other polyline. The override is the hook that raises the flag in
    // the middle of a read.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override
    {
        g_AbortFlag = true;
        // The explode itself still succeeds, so its pieces exist when the cancel is noticed, and
        // they too must be gone from the result.
        return AcDbPolyline::explode(entitySet);
    }
};

TEST_F(ReadSelectionTest, ACancelWhileReadingIsSeenBeforeTheNextEntity)
{
    CCancellingPolyline* polyline = new CCancellingPolyline();
    // The vertices are (0, 0), (1, 1) and (2, 4), which make two segments.
    for (unsigned int i = 0; i < 3; ++i)
        polyline->addVertexAt(i, AcGePoint2d(i, i * i));
    addEntity(polyline);
    // These two lines stand for the work still waiting. A reader that looked at the flag only
    // before it started would put them in the base.
    addLine(0, 0, 1, 0);
    addLine(5, 0, 6, 0);
    EXPECT_TRUE(readAll().empty());
}

TEST_F(ReadSelectionTest, AJobClearsAnEarlierCancel)
{
    addLine(0, 0, 1, 0);
    g_AbortFlag = true;
    // The flag is still up when the old job goes. The one line read afterwards proves that
    // replacing the job lowered it.
    job.reset();
    job = std::make_unique<CDivData>();
    EXPECT_EQ(readAll().size(), 1u);
}

// AcDbMInsertBlock derives from AcDbBlockReference and each is looked up by its own class. None of
// these objects is in a drawing, so classification works from the class alone.
TEST_F(ReadSelectionTest, ClassificationIsByTheExactClass)
{
    AcDbLine lineObject;
    AcDbPolyline polyline;
    AcDbMInsertBlock minsert;
    AcDbBlockReference reference;
    AcDbPoint point;
    EXPECT_EQ(ClassifyEntityClass(&lineObject), CLASS_KEEP);
    EXPECT_EQ(ClassifyEntityClass(&polyline), CLASS_EXPLODE);
    EXPECT_EQ(ClassifyEntityClass(&minsert), CLASS_IGNORE);
    EXPECT_EQ(ClassifyEntityClass(&reference), CLASS_IGNORE);
    EXPECT_EQ(ClassifyEntityClass(&point), CLASS_IGNORE);
    // A null pointer is a valid argument and is ignored.
    EXPECT_EQ(ClassifyEntityClass(nullptr), CLASS_IGNORE);
    // The descriptor is a runtime object too, but its own class is not AcDbLine, so it is ignored
    // although the class it describes is kept.
    EXPECT_EQ(ClassifyEntityClass(AcDbLine::desc()), CLASS_IGNORE);
}

TEST_F(ReadSelectionTest, RepeatedNamesAfterManyRunsClassifyAlike)
{
    job.reset();
    job = std::make_unique<CDivData>();
    job.reset();
    job = std::make_unique<CDivData>();
    // SetUp emptied the list, and three jobs have been made since: its own and the two above. The
    // count must be the same as after one job and not grow with each.
    EXPECT_EQ(g_ExplodeClassNames.size(), 21u);
    cadhost::db::RegisterEntityClass(L"AcmPartList");
    std::unique_ptr<AcDbEntity> part(cadhost::db::NewRegisteredEntity(L"AcmPartList"));
    EXPECT_EQ(ClassifyEntityClass(part.get()), CLASS_EXPLODE);
}

}  // namespace
