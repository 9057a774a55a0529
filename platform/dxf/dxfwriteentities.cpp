// One entity as DXF: the common part (handle, owner, layer, colour,
// visibility), then the kind's own subclass data; an entity read from a
// drawing saved from the database also gets what the database does not
// hold of it (linetype, text style, extension data...) as it was read.
#include "dxf/dxfwriter.h"

#include "base/text.h"
#include "db/dbdim.h"

#include "ge/geplane.h"

#include <cmath>

namespace cadhost {
namespace dxf {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Degrees(double radians) { return radians * 180.0 / kPi; }

// Starts the record, so WriteEntity calls it only after the checks that may refuse the entity:
// what is written here is not taken back.
void Common(const Out& out, const WriteContext& cx, const AcDbEntity* e, const char* kind, Adesk::UInt64 owner,
            bool paperSpace)
{
    out.dxfString(0, kind);
    out.handle64(5, cx.handleOf(e->objectId()));
    // The 330 inside the braces names the group; the 330 after them is the owner. The braces are
    // what tells the two apart.
    auto group = cx.groupOf.find(e->objectId());
    if (group != cx.groupOf.end()) {
        out.dxfString(102, "{ACAD_REACTORS");
        out.handle64(330, group->second);
        out.dxfString(102, "}");
    }
    out.handle64(330, owner);
    out.dxfString(100, "AcDbEntity");
    if (paperSpace)
        out.dxfInt(67, 1);
    auto layer = cx.layerNames.find(e->layerId());
    out.wide(8, layer != cx.layerNames.end() ? layer->second : std::wstring(L"0"));
    AcCmColor color = e->color();
    if (color.isByColor()) {
        // The index goes out beside the true colour, for readers that know only code 62. Code 420
        // packs the channels: red 255, green 128, blue 0 give 16711680 + 32768 = 16744448. It is
        // left out for formats before 2000.
        out.dxfInt(62, color.colorIndex());
        if (!out.before2000())
            out.dxfInt(420, (color.red() << 16) | (color.green() << 8) | color.blue());
    } else if (!color.isByLayer()) {
        // A colour by layer does not get here and writes nothing, because that is what a missing
        // code 62 means.
        out.dxfInt(62, color.colorIndex());
    }
    // These pairs belong to the AcDbEntity part, so they must go out before the kind's own
    // subclass marker.
    if (const ReadAttributes* read = cx.readAttributesOf(e->objectId()))
        WriteKeptPairs(out, read->common);
    if (e->visibility() == AcDb::kInvisible)
        out.dxfInt(60, 1);
}

// The comparison is exact on purpose of the format: a missing normal is read as 0, 0, 1, so even a
// slightly tilted one has to be written.
bool IsDefaultNormal(const AcGeVector3d& n) { return n.x == 0.0 && n.y == 0.0 && n.z == 1.0; }

// Both ends stay in world coordinates whatever the normal is, unlike the centre of a circle or the
// position of a text.
void Line(const Out& out, const AcDbLine* e)
{
    out.dxfString(100, "AcDbLine");
    if (e->thickness() != 0.0)
        out.dxfReal(39, e->thickness());
    out.point(10, e->startPoint());
    out.point(11, e->endPoint());
    if (!IsDefaultNormal(e->normal()))
        out.normal(e->normal());
}

// Serves arcs as well as circles, as an arc's record begins with the AcDbCircle part. The centre
// is turned from world coordinates into the system of the normal.
void Circle(const Out& out, const AcGePoint3d& center, const AcGeVector3d& n, double radius)
{
    out.dxfString(100, "AcDbCircle");
    out.point(10, WorldToOcs(n, center));
    out.dxfReal(40, radius);
    if (!IsDefaultNormal(n))
        out.normal(n);
}

void Ellipse(const Out& out, const AcDbEllipse* e)
{
    out.dxfString(100, "AcDbEllipse");
    out.point(10, e->center());
    AcGeVector3d m = e->majorAxis();
    // The major axis is a vector from the centre, not a point in the drawing, and its length gives
    // the size of the ellipse.
    out.point(11, AcGePoint3d(m.x, m.y, m.z));
    out.normal(e->normal());
    out.dxfReal(40, e->radiusRatio());
    // The range starts as the whole ellipse, in case a getter leaves its value alone. The
    // parameters stay in radians, while the angles of arcs, texts and inserts go through Degrees.
    double t0 = 0.0, t1 = 2.0 * kPi;
    e->getStartParam(t0);
    e->getEndParam(t1);
    out.dxfReal(41, t0);
    out.dxfReal(42, t1);
}

void Polyline(const Out& out, const WriteContext& cx, const AcDbPolyline* e)
{
    out.dxfString(100, "AcDbPolyline");
    const unsigned int n = e->numVerts();
    out.dxfInt(90, static_cast<int>(n));
    out.dxfInt(70, (e->isClosed() ? 1 : 0) | ReadPolylineFlags(cx, e));
    double constant = 0.0;
    const bool isConstant = e->getConstantWidth(constant) == Acad::eOk;
    // Where the widths vary this is 0 and each vertex brings its own below.
    out.dxfReal(43, isConstant ? constant : 0.0);
    // The vertices are written with x and y only, so the elevation is given once for all of them.
    if (e->elevation() != 0.0)
        out.dxfReal(38, e->elevation());
    WriteReadThickness(out, cx, e);
    for (unsigned int i = 0; i < n; ++i) {
        AcGePoint2d p;
        double bulge = 0.0, sw = 0.0, ew = 0.0;
        e->getPointAt(i, p);
        e->getBulgeAt(i, bulge);
        e->getWidthsAt(i, sw, ew);
        // The point opens a vertex, and the widths and bulge that follow belong to it, so it has
        // to come first. Zero widths and bulges are left out.
        out.point2(10, p.x, p.y);
        if (!isConstant && (sw != 0.0 || ew != 0.0)) {
            out.dxfReal(40, sw);
            out.dxfReal(41, ew);
        }
        if (bulge != 0.0)
            out.dxfReal(42, bulge);
    }
    if (!IsDefaultNormal(e->normal()))
        out.normal(e->normal());
}

// Writes the loops as the database holds them, as points with bulges. Hatch calls it only where no
// boundary was kept from the file.
void HatchLoops(const Out& out, const AcDbHatch* e)
{
    out.dxfInt(91, e->numLoops());
    for (int k = 0; k < e->numLoops(); ++k) {
        Adesk::Int32 type = 0;
        AcGePoint2dArray pts;
        AcGeDoubleArray bulges;
        e->getLoopAt(k, type, pts, bulges);
        bool hasBulge = false;
        for (int i = 0; i < bulges.length(); ++i)
            hasBulge = hasBulge || bulges[i] != 0.0;
        // The polyline bit is forced on whatever the stored type says, because the points and
        // bulges below are the polyline form of a loop.
        out.dxfInt(92, type | AcDbHatch::kPolyline);
        out.dxfInt(72, hasBulge ? 1 : 0);
        out.dxfInt(73, 1);
        out.dxfInt(93, pts.length());
        for (int i = 0; i < pts.length(); ++i) {
            // Once one bulge in the loop is not zero, each vertex gets a code 42, as code 72
            // announces. A short array is filled up with zeros: with 4 points and 2 bulges the
            // last two points get 0.
            out.point2(10, pts[i].x, pts[i].y);
            if (hasBulge)
                out.dxfReal(42, i < bulges.length() ? bulges[i] : 0.0);
        }
        // No source objects are named for the loop, so their count is 0.
        out.dxfInt(97, 0);
    }
}

void Hatch(const Out& out, const WriteContext& cx, const AcDbHatch* e)
{
    out.dxfString(100, "AcDbHatch");
    // Only z counts here, as the elevation; the loop points are 2D.
    out.point(10, AcGePoint3d(0.0, 0.0, e->elevation()));
    out.normal(e->normal());
    std::wstring name = e->patternName();
    out.wide(2, name.empty() ? std::wstring(L"SOLID") : name);
    out.dxfInt(70, e->isSolidFill() ? 1 : 0);
    out.dxfInt(71, e->associative() ? 1 : 0);
    const ReadAttributes* read = cx.readAttributesOf(e->objectId());
    // A kept boundary replaces all that HatchLoops would write, including the loop count, so just
    // one of the two may run.
    if (read && !read->boundary.empty())
        WriteKeptPairs(out, read->boundary);
    else
        HatchLoops(out, e);
    out.dxfInt(75, e->hatchStyle());
    out.dxfInt(76, e->patternType());
    // A kept pattern brings its angle, scale and lines. A solid fill skips both branches, having
    // no pattern to describe.
    if (!e->isSolidFill() && read && !read->pattern.empty()) {
        WriteKeptPairs(out, read->pattern);
    } else if (!e->isSolidFill()) {
        // The database holds no pattern lines; one line at 45 degrees stands for them.
        out.dxfReal(52, 0.0);
        out.dxfReal(41, 1.0);
        out.dxfInt(77, 0);
        out.dxfInt(78, 1);
        // The line is continuous, with no dashes, and repeats at an offset of about -0.0884,
        // 0.0884. That offset is at right angles to 45 degrees and 0.125 long, which is the gap
        // between the lines.
        out.dxfReal(53, 45.0);
        out.dxfReal(43, 0.0);
        out.dxfReal(44, 0.0);
        out.dxfReal(45, -0.0883883476483184);
        out.dxfReal(46, 0.0883883476483185);
        out.dxfInt(79, 0);
    }
    // The count of seed points, of which none are written.
    out.dxfInt(98, 0);
}

void Wipeout(const Out& out, const WriteContext& cx, const AcDbWipeout* e)
{
    out.dxfString(100, "AcDbWipeout");
    out.dxfInt(90, 0);
    AcGePoint3d origin;
    AcGeVector3d u, v;
    e->getOrientation(origin, u, v);
    out.point(10, origin);
    out.point(11, AcGePoint3d(u.x, u.y, u.z));
    out.point(12, AcGePoint3d(v.x, v.y, v.z));
    // The image counts as one pixel by one, so the vectors u and v, each the size of a pixel, span
    // the whole frame.
    out.point2(13, 1.0, 1.0);
    // The image definition comes from the context, so wipeouts written with the same context share
    // one.
    out.handle64(340, cx.imageDef);
    out.dxfInt(70, 7);
    out.dxfInt(280, 1);
    out.dxfInt(281, 50);
    out.dxfInt(282, 50);
    out.dxfInt(283, 0);
    out.dxfHex(360, 0);
    const AcGePoint2dArray& pts = e->clipBoundary();
    // A rectangle is given by two opposite corners and a polygon by all its vertices, which is why
    // WriteEntity refuses a boundary of fewer than 2 points.
    out.dxfInt(71, e->clipBoundaryType() == AcDb::kRect ? 1 : 2);
    out.dxfInt(91, pts.length());
    for (int i = 0; i < pts.length(); ++i)
        out.point2(14, pts[i].x, pts[i].y);
}

void Insert(const Out& out, const WriteContext& cx, const AcDbBlockReference* e)
{
    out.dxfString(100, "AcDbBlockReference");
    // Announces that attribute records follow the insert; they are not written here. The flag must
    // be set only where they do follow, since a reader goes on until their SEQEND.
    if (cx.withAttributes.count(e->objectId()))
        out.dxfInt(66, 1);
    auto name = cx.blockNames.find(e->blockTableRecord());
    out.wide(2, name != cx.blockNames.end() ? name->second : std::wstring());
    AcGeVector3d n = e->normal();
    // The insertion point is in the coordinate system of the normal, so it is converted like a
    // circle's centre.
    out.point(10, WorldToOcs(n, e->position()));
    AcGeScale3d s = e->scaleFactors();
    out.dxfReal(41, s.sx);
    out.dxfReal(42, s.sy);
    out.dxfReal(43, s.sz);
    out.dxfReal(50, Degrees(e->rotation()));
    // An array of inserts is a block reference too and comes through the same branch of
    // WriteEntity; only its grid of columns and rows is added here.
    if (const AcDbMInsertBlock* m = AcDbMInsertBlock::cast(e)) {
        out.dxfInt(70, m->columns());
        out.dxfInt(71, m->rows());
        out.dxfReal(44, m->columnSpacing());
        out.dxfReal(45, m->rowSpacing());
    }
    if (!IsDefaultNormal(n))
        out.normal(n);
}

void Text(const Out& out, const WriteContext& cx, const AcDbText* e, bool multiline)
{
    const ReadAttributes* read = cx.readAttributesOf(e->objectId());
    // Empty where nothing was kept from a file or the style is the default. Code 7 is then left
    // out and readers take the default style.
    const std::wstring style = read ? FromUtf8(read->style) : std::wstring();
    std::wstring text = e->textString();
    const AcGeVector3d n = e->normal();
    if (multiline) {
        out.dxfString(100, "AcDbMText");
        // A multiline text keeps its position in world coordinates; a single-line text below has
        // it converted.
        out.point(10, e->position());
        // A height of zero or less is written as 1, so that the record has a usable size.
        out.dxfReal(40, e->height() > 0.0 ? e->height() : 1.0);
        // Long contents go in pieces of 250 characters, the last one under code 1;
        // fewer where a code page writes them as escapes of up to 14 bytes each.
        for (size_t n; (n = out.wideFit(text, 250)) < text.size(); text.erase(0, n))
            out.wide(3, text.substr(0, n));
        // Written even for an empty text. When all characters fit, 600 of them go out as 250 and
        // 250 under code 3 and 100 here; exactly 250 go out here alone.
        out.wide(1, text);
        if (!style.empty())
            out.wide(7, style);
        if (read)
            WriteKeptPairs(out, read->layout);
        if (!IsDefaultNormal(n))
            out.normal(n);
        // The direction vector, as the host writes it, in place of an angle.
        if (e->rotation() != 0.0)
            out.point(11, AcGePoint3d::kOrigin + AcDbMText::cast(e)->direction());
        return;
    }
    out.dxfString(100, "AcDbText");
    out.point(10, WorldToOcs(n, e->position()));
    out.dxfReal(40, e->height() > 0.0 ? e->height() : 1.0);
    // A single-line text has no code for further pieces, so no more than the first 255 characters
    // are written.
    out.wide(1, text.substr(0, 255));
    if (e->rotation() != 0.0)
        out.dxfReal(50, Degrees(e->rotation()));
    if (e->widthFactor() != 1.0)
        out.dxfReal(41, e->widthFactor());
    if (e->oblique() != 0.0)
        out.dxfReal(51, Degrees(e->oblique()));
    if (!style.empty())
        out.wide(7, style);
    WriteReadThickness(out, cx, e);
    if (read)
        WriteKeptPairs(out, read->layout);
    if (!IsDefaultNormal(n))
        out.normal(n);
    // The format wants the subclass marker twice in a TEXT: the vertical justification belongs to
    // this second part. The marker is written even when there is nothing to put after it.
    out.dxfString(100, "AcDbText");
    if (read)
        WriteKeptPairs(out, read->layoutAfter);
}

}  // namespace

// Expresses a world point in the axes that DXF derives from a normal alone, so a reader can find
// the same axes again. The normal must have length 1. With normal 0, 0, -1 the axes are -1, 0, 0
// and 0, 1, 0, and the point 2, 3, 4 becomes -2, 3, -4.
AcGePoint3d WorldToOcs(const AcGeVector3d& n, const AcGePoint3d& p)
{
    if (IsDefaultNormal(n))
        return p;
    AcGeVector3d ax = AcGePlane::arbitraryXAxis(n);
    AcGeVector3d ay = n.crossProduct(ax);
    AcGeVector3d v(p.x, p.y, p.z);
    return AcGePoint3d(v.dotProduct(ax), v.dotProduct(ay), v.dotProduct(n));
}

// Picks the kind by trying casts in turn, then writes the common part, the kind's data and the
// extension data. It returns false for an entity it cannot write, and does so before any output,
// so the caller never finds half a record.
bool WriteEntity(const Out& out, const WriteContext& cx, const AcDbEntity* e, Adesk::UInt64 owner, bool paperSpace)
{
    if (const AcDbLine* line = AcDbLine::cast(e)) {
        Common(out, cx, e, "LINE", owner, paperSpace);
        Line(out, line);
    } else if (const AcDbArc* arc = AcDbArc::cast(e)) {
        Common(out, cx, e, "ARC", owner, paperSpace);
        Circle(out, arc->center(), arc->normal(), arc->radius());
        // The thickness belongs to the AcDbCircle part, so it must come before the AcDbArc marker.
        WriteReadThickness(out, cx, e);
        out.dxfString(100, "AcDbArc");
        out.dxfReal(50, Degrees(arc->startAngle()));
        out.dxfReal(51, Degrees(arc->endAngle()));
    } else if (const AcDbCircle* circle = AcDbCircle::cast(e)) {
        Common(out, cx, e, "CIRCLE", owner, paperSpace);
        Circle(out, circle->center(), circle->normal(), circle->radius());
        WriteReadThickness(out, cx, e);
    } else if (const AcDbEllipse* ellipse = AcDbEllipse::cast(e)) {
        Common(out, cx, e, "ELLIPSE", owner, paperSpace);
        Ellipse(out, ellipse);
    } else if (const AcDbPolyline* pl = AcDbPolyline::cast(e)) {
        Common(out, cx, e, "LWPOLYLINE", owner, paperSpace);
        Polyline(out, cx, pl);
    } else if (const AcDbSpline* spline = AcDbSpline::cast(e)) {
        // Fit data alone is enough to write a spline; only one with neither form is refused.
        if (spline->isNull() && !spline->hasFitData())
            return false;
        Common(out, cx, e, "SPLINE", owner, paperSpace);
        WriteSpline(out, spline);
    } else if (const AcDb2dPolyline* pl2 = AcDb2dPolyline::cast(e)) {
        // A polyline without vertices is refused here, before its header and SEQEND could go out
        // around nothing.
        if (pl2->numVerts() == 0)
            return false;
        Common(out, cx, e, "POLYLINE", owner, paperSpace);
        Write2dPolyline(out, cx, pl2, paperSpace);
    } else if (const AcDb3dPolyline* pl3 = AcDb3dPolyline::cast(e)) {
        if (pl3->numVerts() == 0)
            return false;
        Common(out, cx, e, "POLYLINE", owner, paperSpace);
        Write3dPolyline(out, cx, pl3, paperSpace);
    } else if (const AcDbHatch* hatch = AcDbHatch::cast(e)) {
        Common(out, cx, e, "HATCH", owner, paperSpace);
        Hatch(out, cx, hatch);
    } else if (const AcDbWipeout* wipeout = AcDbWipeout::cast(e)) {
        if (wipeout->clipBoundary().length() < 2)
            return false;
        Common(out, cx, e, "WIPEOUT", owner, paperSpace);
        Wipeout(out, cx, wipeout);
    } else if (const AcDbBlockReference* ref = AcDbBlockReference::cast(e)) {
        // An insert must name a block, so one whose block has no name in the context is refused.
        // Insert can then count on finding it.
        if (cx.blockNames.find(ref->blockTableRecord()) == cx.blockNames.end())
            return false;
        Common(out, cx, e, "INSERT", owner, paperSpace);
        Insert(out, cx, ref);
    } else if (const AcDbPoint* point = AcDbPoint::cast(e)) {
        Common(out, cx, e, "POINT", owner, paperSpace);
        out.dxfString(100, "AcDbPoint");
        out.point(10, point->position());
        WriteReadThickness(out, cx, e);
        if (!IsDefaultNormal(point->normal()))
            out.normal(point->normal());
        // For a point the kept layout holds its angle.
        if (const ReadAttributes* read = cx.readAttributesOf(e->objectId()))
            WriteKeptPairs(out, read->layout);
    } else if (const AcDbDimension* dimension = AcDbDimension::cast(e)) {
        if (!cadhost::db::DimensionData::cast(e))
            return false;  // a bare dimension has no definition to write
        Common(out, cx, e, "DIMENSION", owner, paperSpace);
        WriteDimension(out, cx, dimension);
    } else if (const auto* quad = cadhost::db::FilledQuad::cast(e)) {
        // Traces and solids share one form and differ only in the name of the record.
        Common(out, cx, e, AcDbTrace::cast(e) ? "TRACE" : "SOLID", owner, paperSpace);
        WriteSolid(out, quad);
    } else if (const AcDbMText* mtext = AcDbMText::cast(e)) {
        // A multiline text also passes as an AcDbText, as the call to Text shows, so it has to be
        // tried first; otherwise it would be written as a single-line TEXT.
        Common(out, cx, e, "MTEXT", owner, paperSpace);
        Text(out, cx, mtext, true);
    } else if (const AcDbText* text = AcDbText::cast(e)) {
        Common(out, cx, e, "TEXT", owner, paperSpace);
        Text(out, cx, text, false);
    } else {
        return false;
    }
    // Extension data closes a record, so it comes after all the kind's own codes.
    if (!AcDb2dPolyline::cast(e) && !AcDb3dPolyline::cast(e))
        WriteExtensionData(out, cx, e);  // a polyline's goes before its vertices
    return true;
}

}  // namespace dxf
}  // namespace cadhost
