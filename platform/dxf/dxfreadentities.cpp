/*
 * Turns the records of a DXF file into host entities, with one builder per kind of entity. A
 * builder takes the record's pairs, some also a struct of numbers already parsed, and returns a
 * raw pointer that the caller owns, or null where the record gives no usable entity. Centres and
 * insertion points stored in the entity's own plane pass through OcsToWorld first. Hatch
 * boundaries are read in strict file order by ReadHatchLoop through a Cursor, because the same
 * codes recur there with different meanings; the other builders look values up by code or scan the
 * pairs.
 */
#include "dxf/dxfreadentities.h"

#include "base/text.h"
#include "ge/geplane.h"

#include <cmath>
#include <memory>

namespace cadhost {
namespace dxf {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The records give arc, text and insert angles in degrees, while the host classes and the C math
// functions take radians. Ellipse parameters are radians in the file already, so MakeEllipse does
// not use this.
double Radians(double degrees) { return degrees * kPi / 180.0; }

// Bulge of an arc edge of a hatch from its sweep.
double BulgeOf(double startDeg, double endDeg, bool ccw)
{
    // A remainder, not a loop: huge angles would never move by 360.
    double sweep = std::fmod(std::fmod(endDeg, 360.0) - std::fmod(startDeg, 360.0), 360.0);
    // Brings the sweep into the range above 0 up to 360: from 350 to 10 the remainder is -340,
    // which becomes 20.
    if (sweep <= 0.0)
        sweep += 360.0;
    // A bulge is the tangent of a quarter of the sweep: 180 degrees gives 1, 90 degrees about
    // 0.414. The sign carries the direction, negative for clockwise.
    double b = std::tan(Radians(sweep) / 4.0);
    return ccw ? b : -b;
}

// Forward-only position in a record's pairs. It refers to the pairs without copying them, so the
// record must outlive it.
struct Cursor {
    const Pairs& p;
    size_t i;
    bool at(int code) const { return i < p.items.size() && p.items[i].first == code; }
    // Neither this nor integer() checks the code or the end of the record; call them only after
    // at() or done() has shown that a pair is there.
    double real() { return ToReal(p.items[i++].second); }
    int integer() { return ToInt(p.items[i++].second); }
    // Takes the value of `code` when it is next, else the fallback.
    double optReal(int code, double fallback)
    {
        return at(code) ? real() : fallback;
    }
    int optInt(int code, int fallback) { return at(code) ? integer() : fallback; }
    // Stops on the pair itself, not after it. When the code is absent the cursor ends up at the
    // end of the record, which done() reports.
    void skipTo(int code)
    {
        while (i < p.items.size() && p.items[i].first != code)
            ++i;
    }
    bool done() const { return i >= p.items.size(); }
};

// One boundary loop of a hatch as vertices and bulges; edge loops are
// joined edge to edge (ellipse and spline edges as chords).
bool ReadHatchLoop(Cursor& c, Adesk::Int32& type, AcGePoint2dArray& pts, AcGeDoubleArray& bulges)
{
    // The cursor must stand on the loop's 92. On success it is left just after the loop, where the
    // next loop or the hatch style begins; on false its position has no use and MakeHatch gives up
    // the whole hatch.
    if (!c.at(92))
        return false;
    type = c.integer();
    if (type & AcDbHatch::kPolyline) {
        // Here 72 says whether bulges follow; in an edge loop below the same code is the kind of
        // edge.
        int hasBulge = c.optInt(72, 0);
        // The closed flag is read only to move past it.
        c.optInt(73, 1);
        if (!c.at(93))
            return false;
        int n = c.integer();
        for (int k = 0; k < n; ++k) {
            if (!c.at(10))
                return false;
            double x = c.real();
            // A missing 20 gives 0 and leaves the cursor where it is, so the next code is still
            // tested properly.
            double y = c.optReal(20, 0.0);
            double b = hasBulge ? c.optReal(42, 0.0) : 0.0;
            pts.append(AcGePoint2d(x, y));
            bulges.append(b);
        }
    } else {
        if (!c.at(93))
            return false;
        int edges = c.integer();
        for (int k = 0; k < edges; ++k) {
            if (!c.at(72))
                return false;
            int et = c.integer();
            if (et == 1) {
                double x0 = c.optReal(10, 0), y0 = c.optReal(20, 0);
                // The end point is dropped because the next edge starts there, and the last edge
                // runs back to the first vertex. Four edges of a square thus give four vertices.
                c.optReal(11, 0);
                c.optReal(21, 0);
                pts.append(AcGePoint2d(x0, y0));
                bulges.append(0.0);
            } else if (et == 2) {
                double cx = c.optReal(10, 0), cy = c.optReal(20, 0), r = c.optReal(40, 0);
                double a0 = c.optReal(50, 0), a1 = c.optReal(51, 360);
                bool ccw = c.optInt(73, 1) != 0;
                // Clockwise edges keep their angles counter-clockwise, mirrored.
                double s = ccw ? a0 : -a0;
                pts.append(AcGePoint2d(cx + r * std::cos(Radians(s)), cy + r * std::sin(Radians(s))));
                // One bulge cannot describe a full turn, since the tangent of 90 degrees has no
                // finite value. Two vertices half a turn apart, each with a bulge of 1 or -1, give
                // the circle.
                if (std::fabs(a1 - a0) >= 360.0 - 1e-9) {
                    // A full circle as two half circles.
                    double sign = ccw ? 1.0 : -1.0;
                    bulges.append(sign);
                    double s2 = s + sign * 180.0;
                    pts.append(AcGePoint2d(cx + r * std::cos(Radians(s2)), cy + r * std::sin(Radians(s2))));
                    bulges.append(sign);
                } else {
                    // For a clockwise edge from 0 to 90 the vertex lies at angle 0 and the bulge
                    // is about -0.414, so the arc ends at -90.
                    bulges.append(BulgeOf(a0, a1, ccw));
                }
            } else if (et == 3) {
                double cx = c.optReal(10, 0), cy = c.optReal(20, 0), mx = c.optReal(11, 1), my = c.optReal(21, 0);
                double ratio = c.optReal(40, 1), a0 = c.optReal(50, 0), a1 = c.optReal(51, 360);
                bool ccw = c.optInt(73, 1) != 0;
                // Makes the parameter run forward: 270 to 90 becomes 270 to 450, a half turn.
                if (a1 <= a0)
                    a1 += 360.0;
                const int steps = 32;
                // The end parameter itself is not reached, as the next edge begins at that point.
                for (int s = 0; s < steps; ++s) {
                    double t = Radians(a0 + (a1 - a0) * s / steps);
                    if (!ccw)
                        t = -t;
                    // The minor axis is the major axis turned a quarter left and scaled by the
                    // ratio. With major (2, 0), ratio 0.5 and t at 90 degrees, the point is (0, 1)
                    // from the centre.
                    pts.append(AcGePoint2d(cx + mx * std::cos(t) - ratio * my * std::sin(t),
                                           cy + my * std::cos(t) + ratio * mx * std::sin(t)));
                    bulges.append(0.0);
                }
            } else if (et == 4) {
                // Degree, flags, knots, weights, fit points and tangents are consumed only to
                // bring the cursor to the next edge; the chords use the control points alone.
                c.optInt(94, 3);
                c.optInt(73, 0);
                c.optInt(74, 0);
                int nk = c.optInt(95, 0), nc = c.optInt(96, 0);
                for (int q = 0; q < nk && c.at(40); ++q)
                    c.real();
                for (int q = 0; q < nc && c.at(10); ++q) {
                    double x = c.real(), y = c.optReal(20, 0);
                    c.optReal(42, 1);
                    // The last control point is left to the next edge, which starts there.
                    if (q + 1 < nc) {
                        pts.append(AcGePoint2d(x, y));
                        bulges.append(0.0);
                    }
                }
                if (c.at(97)) {
                    int nf = c.integer();
                    for (int q = 0; q < nf && c.at(11); ++q) {
                        c.real();
                        c.optReal(21, 0);
                    }
                }
                // The tangents are optional, and each is skipped only if it comes next in this
                // order.
                for (int code : {12, 22, 13, 23})
                    c.optReal(code, 0);
            } else {
                return false;
            }
        }
    }
    // Handles of the boundary's source objects are stepped over; otherwise the next loop would not
    // find its 92.
    if (c.at(97)) {
        int sources = c.integer();
        for (int k = 0; k < sources && c.at(330); ++k)
            ++c.i;
    }
    // Two vertices are enough because bulges can enclose an area, as in the full circle above.
    return pts.length() >= 2;
}

}  // namespace

// Converts a point from the plane coordinates that go with normal n. With n (0, 0, -1) the x axis
// is (-1, 0, 0) and the y axis (0, 1, 0), so (1, 2, 3) becomes (-1, 2, -3).
AcGePoint3d OcsToWorld(const AcGeVector3d& n, const AcGePoint3d& p)
{
    // For an upward normal the two systems coincide, whatever the length of n.
    if (n.x == 0.0 && n.y == 0.0 && n.z > 0.0)
        return p;
    AcGeVector3d ax = AcGePlane::arbitraryXAxis(n);
    AcGeVector3d ay = n.crossProduct(ax);
    return AcGePoint3d(ax.x * p.x + ay.x * p.y + n.x * p.z, ax.y * p.x + ay.y * p.y + n.y * p.z,
                       ax.z * p.x + ay.z * p.y + n.z * p.z);
}

AcDbEntity* MakeLine(const DL_LineData& d, const Pairs& p)
{
    // Line ends are world points even when the normal is tilted, so they are not converted.
    auto e = std::make_unique<AcDbLine>(AcGePoint3d(d.x1, d.y1, p.elevated(30, d.z1)),
                                        AcGePoint3d(d.x2, d.y2, p.elevated(31, d.z2)));
    e->setNormal(p.normal());
    e->setThickness(p.real(39, 0.0));
    return e.release();
}

AcDbEntity* MakeArc(const DL_ArcData& d, const Pairs& p)
{
    // Written as a negation so that a NaN radius is refused too.
    if (!(d.radius > 0.0))
        return nullptr;
    AcGeVector3d n = p.normal();
    const AcGePoint3d center = OcsToWorld(n, AcGePoint3d(d.cx, d.cy, p.elevated(30, d.cz)));
    auto e = std::make_unique<AcDbArc>(center, n, d.radius, Radians(d.angle1), Radians(d.angle2));
    return e.release();
}

AcDbEntity* MakeCircle(const DL_CircleData& d, const Pairs& p)
{
    if (!(d.radius > 0.0))
        return nullptr;
    AcGeVector3d n = p.normal();
    return new AcDbCircle(OcsToWorld(n, AcGePoint3d(d.cx, d.cy, p.elevated(30, d.cz))), n, d.radius);
}

AcDbEntity* MakeEllipse(const DL_EllipseData& d, const Pairs& p)
{
    AcGeVector3d major(d.mx, d.my, d.mz);
    // A ratio a hair over 1 is taken as rounding and clamped to 1 below; a larger one is refused.
    if (major.length() <= 0.0 || !(d.ratio > 0.0) || d.ratio > 1.0 + 1e-9)
        return nullptr;
    auto e = std::make_unique<AcDbEllipse>();
    if (e->set(AcGePoint3d(d.cx, d.cy, d.cz), p.normal(), major, std::min(d.ratio, 1.0)) != Acad::eOk)
        return nullptr;
    double t0 = d.angle1, t1 = d.angle2;
    // The full range from 0 to 2 pi is left as set() made it; only a partial ellipse gets its
    // parameters.
    if (std::fabs(t1 - t0 - 2.0 * kPi) > 1e-12 || t0 != 0.0) {
        if (e->setEndParam(t1) != Acad::eOk || e->setStartParam(t0) != Acad::eOk)
            return nullptr;
    }
    return e.release();
}

AcDbEntity* MakePoint(const DL_PointData& d, const Pairs& p)
{
    auto e = std::make_unique<AcDbPoint>(AcGePoint3d(d.x, d.y, p.elevated(30, d.z)));
    e->setNormal(p.normal());
    return e.release();
}

AcDbEntity* MakeLwPolyline(const Pairs& p)
{
    auto e = std::make_unique<AcDbPolyline>();
    unsigned int n = 0;
    bool haveVertex = false, vertexWidths = false;
    AcGePoint2d pt;
    double bulge = 0.0, sw = 0.0, ew = 0.0;
    // A vertex is complete only when the next 10 or the end of the record arrives, so flush stores
    // the one in progress and clears bulge and widths for its successor. Before the first 10 it
    // stores nothing.
    auto flush = [&]() {
        if (haveVertex)
            e->addVertexAt(n++, pt, bulge, sw, ew);
        bulge = sw = ew = 0.0;
    };
    for (size_t i = p.after("AcDbPolyline"); i < p.items.size(); ++i) {
        const int code = p.items[i].first;
        const std::string& v = p.items[i].second;
        if (code == 10) {
            flush();
            haveVertex = true;
            pt = AcGePoint2d(ToReal(v), 0.0);
        } else if (code == 20) {
            pt.y = ToReal(v);
        } else if (code == 40) {
            sw = ToReal(v);
            // Even a width of 0 counts as given, and keeps the constant width from being applied.
            vertexWidths = true;
        } else if (code == 41) {
            ew = ToReal(v);
            vertexWidths = true;
        } else if (code == 42) {
            bulge = ToReal(v);
        }
    }
    // Stores the last vertex, which no further 10 follows.
    flush();
    if (n == 0)
        return nullptr;
    // Widths of the vertices win over the constant width (writers put 43 in any case).
    if (const std::string* w = p.find(43); w && !vertexWidths)
        e->setConstantWidth(ToReal(*w));
    e->setElevation(p.real(38, 0.0));
    e->setNormal(p.normal());
    e->setClosed((p.integer(70, 0) & 1) != 0);
    return e.release();
}

AcDbEntity* MakeHatch(const Pairs& p)
{
    size_t start = p.after("AcDbHatch");
    if (start == 0)
        return nullptr;
    auto e = std::make_unique<AcDbHatch>();
    e->setNormal(p.normal());
    e->setElevation(p.real(30, 0.0, start));
    std::string name = p.text(2, "SOLID");
    int patternType = p.integer(76, 1);
    if (patternType < 0 || patternType > 2)
        patternType = 1;
    e->setPattern(static_cast<AcDbHatch::HatchPatternType>(patternType), FromUtf8(name).c_str());
    e->setAssociative(p.integer(71, 0) != 0);
    Cursor c{p, start};
    // 91 holds the number of loops, and the boundary data starts right after it.
    c.skipTo(91);
    if (c.done())
        return nullptr;
    int loops = c.integer();
    for (int k = 0; k < loops; ++k) {
        Adesk::Int32 type = 0;
        AcGePoint2dArray pts;
        AcGeDoubleArray bulges;
        if (!ReadHatchLoop(c, type, pts, bulges))
            return nullptr;
        // The loop goes in as a polyline whatever the file had, since ReadHatchLoop has turned
        // edges into vertices and bulges.
        if (e->appendLoop(type | AcDbHatch::kPolyline, pts, bulges) != Acad::eOk)
            return nullptr;
    }
    // Read through the cursor, so it is found only directly after the last loop.
    int style = c.optInt(75, 0);
    if (style >= 0 && style <= 2)
        e->setHatchStyle(static_cast<AcDbHatch::HatchStyle>(style));
    if (e->numLoops() == 0)
        return nullptr;
    // Comes last because the fill depends on the pattern, style and loops set above.
    e->evaluateHatch();
    return e.release();
}

AcDbEntity* MakeWipeout(const Pairs& p)
{
    size_t start = p.after("AcDbWipeout");
    if (start == 0)
        start = p.after("AcDbRasterImage");
    if (start == 0)
        return nullptr;
    auto e = std::make_unique<AcDbWipeout>();
    AcGePoint3d origin = p.point(10, start);
    AcGeVector3d u = p.point(11, start) - AcGePoint3d::kOrigin;
    AcGeVector3d v = p.point(12, start) - AcGePoint3d::kOrigin;
    if (!e->setOrientation(origin, u, v))
        return nullptr;
    int type = p.integer(71, 2, start);
    AcGePoint2dArray pts;
    // A clip vertex counts only when its 24 directly follows its 14. The bound i + 1 keeps the
    // look at the next pair inside the record.
    for (size_t i = start; i + 1 < p.items.size(); ++i)
        if (p.items[i].first == 14 && p.items[i + 1].first == 24)
            pts.append(AcGePoint2d(ToReal(p.items[i].second), ToReal(p.items[i + 1].second)));
    if (e->setClipBoundary(type == 1 ? AcDb::kRect : AcDb::kPoly, pts) != Acad::eOk)
        return nullptr;
    return e.release();
}

AcDbEntity* MakeText(const Pairs& p)
{
    const bool multiline = p.kind() == "MTEXT";
    std::string text;
    // Multiline contents come in pieces under code 3 (a dimension's 3 is its style).
    if (multiline)
        for (const auto& item : p.items)
            if (item.first == 3)
                text += item.second;
    // Code 1 holds the final piece, so it goes after those under 3.
    text += p.text(1);
    const AcGeVector3d n = p.normal();
    std::unique_ptr<AcDbText> e;
    if (multiline) {
        auto m = std::make_unique<AcDbMText>();
        // Multiline text stores its position in world coordinates; single-line text stores it in
        // its plane and needs OcsToWorld.
        m->setPosition(p.point(10));
        m->setNormal(n);
        // The direction vector, when there is one, wins over the angle.
        if (!p.find(11) || m->setDirection(p.point(11) - AcGePoint3d::kOrigin) != Acad::eOk)
            m->setRotation(Radians(p.real(50, 0.0)));
        e = std::move(m);
    } else {
        e = std::make_unique<AcDbText>();
        e->setPosition(OcsToWorld(n, p.elevatedPoint(10)));
        e->setNormal(n);
        e->setRotation(Radians(p.real(50, 0.0)));
        e->setWidthFactor(p.real(41, 1.0));
        e->setOblique(Radians(p.real(51, 0.0)));
    }
    // A height, factor or slant out of range keeps its default.
    e->setHeight(p.real(40, 1.0));
    e->setTextString(FromUtf8(text).c_str());
    return e.release();
}

AcDbEntity* MakeInsert(const Pairs& p, const std::function<AcDbObjectId(const std::string&)>& block)
{
    std::string name = p.text(2);
    if (name.empty())
        return nullptr;
    AcDbObjectId id = block(name);
    if (id.isNull())
        return nullptr;
    AcGeVector3d n = p.normal();
    AcGePoint3d position = OcsToWorld(n, p.elevatedPoint(10));
    std::unique_ptr<AcDbBlockReference> e;
    // Limiting to 1 through 32767 keeps the casts to 16 bits below from wrapping: 0 becomes 1 and
    // 40000 becomes 32767.
    int cols = std::max(1, std::min(32767, p.integer(70, 1)));
    int rows = std::max(1, std::min(32767, p.integer(71, 1)));
    // Files of this century write minserts as inserts with rows and columns.
    if (p.kind() == "MINSERT" || cols > 1 || rows > 1) {
        e = std::make_unique<AcDbMInsertBlock>(position, id, static_cast<Adesk::UInt16>(cols),
                                               static_cast<Adesk::UInt16>(rows), p.real(44, 0.0), p.real(45, 0.0));
    } else {
        e = std::make_unique<AcDbBlockReference>(position, id);
    }
    double sx = p.real(41, 1.0), sy = p.real(42, 1.0), sz = p.real(43, 1.0);
    // A zero factor would flatten the block and leave no inverse transform. Negative factors pass,
    // as they mirror it.
    if (sx == 0.0 || sy == 0.0 || sz == 0.0)
        return nullptr;
    if (e->setScaleFactors(AcGeScale3d(sx, sy, sz)) != Acad::eOk)
        return nullptr;
    e->setNormal(n);
    e->setRotation(Radians(p.real(50, 0.0)));
    return e.release();
}

}  // namespace dxf
}  // namespace cadhost
