// The picture of a drawing: model space as the host shows it on a dark
// screen, through Cairo. Curves are drawn from their own parameterisation,
// so arcs, ellipses, splines and polyline bulges stay smooth at any size;
// 3D curves are seen from above.
#include "base/hostio.h"
#include "base/text.h"
#include "db/acdb.h"
#include "db/dbdim.h"
#include "db/dbsolid.h"
#include "dxf/dxfio.h"
#include "dxf/dxfmtext.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace cadhost {

namespace {

struct Rgb {
    double r = 1, g = 1, b = 1;
};

const Rgb kBackground{0.13, 0.15, 0.18};

Rgb FromColor(const AcCmColor& c)
{
    if (c.isByColor())
        return {c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0};
    Adesk::UInt16 index = c.colorIndex();
    if (index < 1 || index > 255 || index == 7)
        return {1, 1, 1};  // white on a dark screen
    Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index));
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

struct LayerState {
    bool shown = true;
    Rgb color;
};

class Painter {
public:
    Painter(cairo_t* cr) : m_cr(cr) {}

    double scale = 1, ox = 0, oy = 0;
    int height = 0;

    void to(const AcGePoint3d& p, bool move)
    {
        double x = ox + (p.x) * scale, y = height - (oy + p.y * scale);
        if (move)
            cairo_move_to(m_cr, x, y);
        else
            cairo_line_to(m_cr, x, y);
    }

    // The entity's colour, with "by block" taken from the reference it is in.
    Rgb colorOf(const AcDbEntity* e, const Rgb& block)
    {
        AcCmColor c = e->color();
        if (c.isByBlock())
            return block;
        if (c.isByLayer()) {
            auto it = layers.find(e->layerId());
            return it == layers.end() ? Rgb{} : it->second.color;
        }
        return FromColor(c);
    }

    bool shown(const AcDbEntity* e) const
    {
        if (e->visibility() != AcDb::kVisible)
            return false;
        auto it = layers.find(e->layerId());
        return it == layers.end() || it->second.shown;
    }

    void curvePath(const AcDbCurve* c)
    {
        double t0 = 0, t1 = 0;
        if (c->getStartParam(t0) != Acad::eOk || c->getEndParam(t1) != Acad::eOk || !(t1 >= t0))
            return;
        // Segments of about two-thirds of a pixel keep curves smooth; a small
        // circle of a large drawing needs a dozen, not hundreds.
        AcDbExtents box;
        const double pixels = c->getGeomExtents(box) == Acad::eOk
                                  ? (box.maxPoint() - box.minPoint()).length() * scale : 1e6;
        const int fine = static_cast<int>(std::min(1e6, std::max(8.0, std::ceil(pixels * 1.5))));
        // A long line's parameter range is its length: counted only as far as steps go.
        const int spans = static_cast<int>(std::min(std::ceil(t1 - t0), 200000.0));
        // Polylines sample each segment alike, so every vertex is met exactly.
        const int perSpan = std::max(1, std::min(48, fine / std::max(1, spans)));
        int steps = AcDbLine::cast(c) ? 1 : std::min(256, fine);
        if (const AcDbPolyline* pl = AcDbPolyline::cast(c))
            steps = spans * (pl->isOnlyLines() ? 1 : perSpan);
        else if (AcDb2dPolyline::cast(c))
            steps = spans * perSpan;
        else if (AcDb3dPolyline::cast(c))
            steps = spans;
        else if (const AcDbSpline* sp = AcDbSpline::cast(c))
            steps = std::min(std::max(256, 32 * sp->numKnots()), std::max(fine, 4 * sp->numKnots()));
        steps = std::max(1, std::min(steps, 200000));
        for (int i = 0; i <= steps; ++i) {
            AcGePoint3d p;
            double t = i == steps ? t1 : t0 + (t1 - t0) * i / steps;
            if (c->getPointAtParam(t, p) == Acad::eOk)
                to(p, i == 0);
        }
        if (c->isClosed())
            cairo_close_path(m_cr);
    }

    // A hatch loop; loops are taken in the plane of the drawing (the usual +Z normal).
    void bulgePath(const AcGePoint2dArray& pts, const AcGeDoubleArray& bulges)
    {
        const int n = pts.length();
        for (int i = 0; i < n; ++i) {
            AcGePoint2d a = pts[i], b = pts[(i + 1) % n];
            double bulge = i < bulges.length() ? bulges[i] : 0.0;
            if (i == 0)
                to(AcGePoint3d(a.x, a.y, 0), true);
            if (bulge == 0.0) {
                to(AcGePoint3d(b.x, b.y, 0), false);
                continue;
            }
            // The centre lies off the chord's midpoint by half the chord over tan(sweep / 2).
            double sweep = 4.0 * std::atan(bulge);
            double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
            if (chord == 0.0)
                continue;
            double radius = std::fabs(chord / (2.0 * std::sin(sweep / 2.0)));
            double d = chord / 2.0 / std::tan(sweep / 2.0);
            double cx = (a.x + b.x) / 2 - dy / chord * d;
            double cy = (a.y + b.y) / 2 + dx / chord * d;
            double a0 = std::atan2(a.y - cy, a.x - cx);
            const int steps = 48;
            for (int k = 1; k <= steps; ++k) {
                double t = a0 + sweep * k / steps;
                to(AcGePoint3d(cx + radius * std::cos(t), cy + radius * std::sin(t), 0), false);
            }
        }
        cairo_close_path(m_cr);
    }

    void draw(const AcDbEntity* e, const Rgb& block, int depth)
    {
        if (!shown(e))
            return;
        Rgb c = colorOf(e, block);
        cairo_set_source_rgb(m_cr, c.r, c.g, c.b);
        if (const AcDbHatch* h = AcDbHatch::cast(e)) {
            cairo_new_path(m_cr);
            for (int k = 0; k < h->numLoops(); ++k) {
                Adesk::Int32 type;
                AcGePoint2dArray pts;
                AcGeDoubleArray bulges;
                h->getLoopAt(k, type, pts, bulges);
                cairo_new_sub_path(m_cr);
                bulgePath(pts, bulges);
            }
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            // A pattern's lines are not kept: a pattern shows as a faint fill.
            if (!h->isSolidFill())
                cairo_set_source_rgba(m_cr, c.r, c.g, c.b, 0.35);
            cairo_fill(m_cr);
        } else if (const AcDbWipeout* w = AcDbWipeout::cast(e)) {
            AcGePoint3dArray v;
            if (w->getVertices(v) != Acad::eOk || v.length() < 3)
                return;
            cairo_new_path(m_cr);
            for (int i = 0; i < v.length(); ++i)
                to(v[i], i == 0);
            cairo_close_path(m_cr);
            cairo_set_source_rgb(m_cr, kBackground.r, kBackground.g, kBackground.b);
            cairo_fill(m_cr);
        } else if (const AcDbCurve* curve = AcDbCurve::cast(e)) {
            cairo_new_path(m_cr);
            curvePath(curve);
            double width = 1.5;
            if (const AcDbPolyline* pl = AcDbPolyline::cast(e)) {
                double w = 0;
                if (pl->getConstantWidth(w) == Acad::eOk)
                    width = std::max(width, w * scale);
            } else if (const AcDb2dPolyline* pl2 = AcDb2dPolyline::cast(e)) {
                if (pl2->defaultStartWidth() == pl2->defaultEndWidth())
                    width = std::max(width, pl2->defaultStartWidth() * scale);
            }
            cairo_set_line_width(m_cr, width);
            cairo_stroke(m_cr);
        } else if (AcDbDimension::cast(e)) {
            // A dimension shows the graphics of its block, placed as they are.
            const auto* dim = cadhost::db::DimensionData::cast(e);
            AcDbBlockTableRecord* block = nullptr;
            if (!dim || depth >= 16 || acdbOpenObject(block, dim->dimBlockId(), AcDb::kForRead) != Acad::eOk)
                return;
            std::vector<AcDbObjectId> ids = block->entityIds();
            block->close();
            for (AcDbObjectId id : ids) {
                AcDbEntity* piece = nullptr;
                if (!spendPiece() || acdbOpenObject(piece, id, AcDb::kForRead) != Acad::eOk)
                    continue;
                draw(piece, c, depth + 1);
                piece->close();
            }
        } else if (const AcDbText* t = AcDbText::cast(e)) {
            text(t);
        } else if (const auto* q = db::FilledQuad::cast(e)) {
            quad(q);
        } else if (const AcDbPoint* pt = AcDbPoint::cast(e)) {
            cairo_new_path(m_cr);
            to(pt->position(), true);
            cairo_rel_line_to(m_cr, 0, 0);
            cairo_set_line_width(m_cr, 3);
            cairo_stroke(m_cr);
        } else if (AcDbBlockReference::cast(e) && depth < 16) {
            if (piecesLeft == 0) {
                leftOut = true;
                return;
            }
            std::unique_ptr<AcDbEntity> bounded(boundedArray(e));
            AcDbVoidPtrArray pieces;
            if ((bounded ? bounded.get() : e)->explode(pieces) != Acad::eOk)
                return;
            for (int i = 0; i < pieces.length(); ++i) {
                std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(pieces[i]));
                if (piece && spendPiece())
                    draw(piece.get(), c, depth + 1);
            }
        }
    }

    std::map<AcDbObjectId, LayerState> layers;

    // Blocks inserting one another a few times each multiply into more
    // pieces than a picture can draw in good time: past a budget of pieces
    // of references and dimensions the rest is left out, and the picture
    // says so. The budget grows with what the drawing holds, so that a
    // drawing kept in one large block draws whole; only the multiplying is cut.
    static constexpr long kLeastPieces = 100000;
    static constexpr long kPiecesPerEntity = 4;
    long pieceBudget = kLeastPieces;
    long piecesLeft = kLeastPieces;
    bool leftOut = false;

    void budgetFor(long entities)
    {
        pieceBudget = std::max(kLeastPieces, std::min(entities, LONG_MAX / kPiecesPerEntity) * kPiecesPerEntity);
        piecesLeft = pieceBudget;
    }

private:
    bool spendPiece()
    {
        if (piecesLeft == 0) {
            leftOut = true;
            return false;
        }
        --piecesLeft;
        return true;
    }

    // An array of more copies than a picture can show draws its first rows and
    // columns only, and says so: every copy would be exploded in memory at once.
    static constexpr int kMaxSide = 100;
    static AcDbEntity* boundedArray(const AcDbEntity* e)
    {
        const AcDbMInsertBlock* m = AcDbMInsertBlock::cast(e);
        if (!m || static_cast<long>(m->columns()) * m->rows() <= static_cast<long>(kMaxSide) * kMaxSide)
            return nullptr;
        auto* copy = static_cast<AcDbMInsertBlock*>(m->clone());
        const Adesk::UInt16 columns = std::min<Adesk::UInt16>(m->columns(), kMaxSide);
        const Adesk::UInt16 rows = std::min<Adesk::UInt16>(m->rows(), kMaxSide);
        copy->setColumns(columns);
        copy->setRows(rows);
        TranscriptWrite(L"The picture shows " + std::to_wstring(columns) + L" x " + std::to_wstring(rows) + L" of the " +
                        std::to_wstring(m->columns()) + L" x " + std::to_wstring(m->rows()) +
                        L" copies of an array.\n");
        return copy;
    }

    // Text at its height from its baseline; multiline text hangs from its
    // position (top left), a line every 5/3 of the height. The characters
    // are laid out in the text's own axes and seen from above.
    void text(const AcDbText* t)
    {
        const bool multiline = AcDbMText::cast(t) != nullptr;
        const std::wstring plain =
            multiline ? dxf::PlainMText(t->textString()) : dxf::PlainText(t->textString());
        const double h = t->height();
        if (!(h * scale >= 1.0) || plain.empty())
            return;  // too small to read at this scale
        const db::TextAxes axes = db::AxesOf(*t);
        const double widthFactor = multiline ? 1.0 : t->widthFactor();
        const AcGeVector3d along = axes.along * widthFactor;
        const AcGeVector3d up = axes.up + axes.along * (multiline ? 0.0 : std::tan(t->oblique()));
        // Text units (x along, y down, in drawing units) to pixels.
        const AcGePoint3d p = t->position();
        cairo_matrix_t m;
        cairo_matrix_init(&m, scale * along.x, -scale * along.y, -scale * up.x, scale * up.y, ox + p.x * scale,
                          height - (oy + p.y * scale));
        cairo_matrix_t inverse = m;
        if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
            return;  // seen edge on
        cairo_save(m_cr);
        cairo_transform(m_cr, &m);
        cairo_select_font_face(m_cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        // The font's size is its em; a capital is about 0.72 of it.
        cairo_set_font_size(m_cr, h / 0.72);
        const double first = multiline ? h : 0.0;
        size_t start = 0;
        for (int line = 0; start <= plain.size(); ++line) {
            size_t end = plain.find(L'\n', start);
            std::string utf8 = ToUtf8(plain.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
            cairo_move_to(m_cr, 0.0, first + line * h * 5.0 / 3.0);
            cairo_show_text(m_cr, utf8.c_str());
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
        cairo_new_path(m_cr);
        cairo_restore(m_cr);
    }

    // The corners in the order 0-1-3-2: the third and fourth cross over.
    void quad(const db::FilledQuad* q)
    {
        cairo_new_path(m_cr);
        const Adesk::UInt16 order[4] = {0, 1, 3, 2};
        for (int i = 0; i < 4; ++i) {
            AcGePoint3d corner;
            q->getPointAt(order[i], corner);
            to(corner, i == 0);
        }
        cairo_close_path(m_cr);
        cairo_fill_preserve(m_cr);
        // A solid seen edge on, or with its corners in a line, still shows.
        cairo_set_line_width(m_cr, 1.0);
        cairo_stroke(m_cr);
    }

    cairo_t* m_cr;
};

bool Draw(const std::string& path, AcDbDatabase* database, std::wstring& error, int width, int height)
{
    namespace fs = std::filesystem;
    if (!database) {
        error = L"no drawing to draw";
        return false;
    }
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), &cairo_destroy);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        error = L"cannot draw " + FromUtf8(path) + L": out of memory";
        return false;
    }
    Painter painter(cr.get());
    painter.height = height;
    AcDbLayerTable* layers = nullptr;
    if (database->getLayerTable(layers, AcDb::kForRead) == Acad::eOk) {
        for (AcDbObjectId id : layers->recordIds()) {
            AcDbLayerTableRecord* r = nullptr;
            if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk)
                continue;
            painter.layers[id] = LayerState{!r->isOff() && !r->isFrozen(), FromColor(r->color())};
            r->close();
        }
        layers->close();
    }
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* model = nullptr;
    AcDbBlockTable* table = nullptr;
    if (database->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
        if (table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead) == Acad::eOk) {
            ids = model->entityIds();
            model->close();
        }
        long entities = 0;
        for (AcDbObjectId id : table->recordIds()) {
            AcDbBlockTableRecord* block = nullptr;
            if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk)
                continue;
            entities += static_cast<long>(block->entityIds().size());
            block->close();
        }
        painter.budgetFor(entities);
        table->close();
    }
    // Fit the extents of what is shown, with a margin of a twentieth.
    AcDbExtents extents;
    for (AcDbObjectId id : ids) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents x;
        if (painter.shown(e) && e->getGeomExtents(x) == Acad::eOk && x.isValid() &&
            std::isfinite(x.minPoint().x) && std::isfinite(x.maxPoint().x))
            extents.addExt(x);
        e->close();
    }
    cairo_set_source_rgb(cr.get(), kBackground.r, kBackground.g, kBackground.b);
    cairo_paint(cr.get());
    if (extents.isValid()) {
        double w = std::max(extents.maxPoint().x - extents.minPoint().x, 1e-9);
        double h = std::max(extents.maxPoint().y - extents.minPoint().y, 1e-9);
        const double margin = 0.05;
        painter.scale = std::min(width * (1 - 2 * margin) / w, height * (1 - 2 * margin) / h);
        painter.ox = (width - w * painter.scale) / 2 - extents.minPoint().x * painter.scale;
        painter.oy = (height - h * painter.scale) / 2 - extents.minPoint().y * painter.scale;
        cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        for (AcDbObjectId id : ids) {
            AcDbEntity* e = nullptr;
            if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
                continue;
            painter.draw(e, Rgb{}, 0);
            e->close();
        }
        if (painter.leftOut)
            TranscriptWrite(L"The picture draws the first " + std::to_wstring(painter.pieceBudget) +
                            L" pieces of block references and dimensions and leaves out the rest.\n");
    }
    cairo_surface_flush(surface.get());
    fs::path temp = fs::path(path);
    temp += ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    if (cairo_surface_write_to_png(surface.get(), temp.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        fs::remove(temp, ec);
        error = L"cannot write " + FromUtf8(path);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = L"cannot write " + FromUtf8(path) + L": " + FromUtf8(ec.message());
        return false;
    }
    return true;
}

}  // namespace

bool DrawPng(const std::string& path, AcDbDatabase* database, std::wstring& error, int width, int height)
{
    const bool drawn = Draw(path, database, error, width, height);
    // Cairo and fontconfig keep the fonts they load for the life of the
    // process, where leak checkers take them for leaks: with nothing of
    // Cairo's left, both let them go (the next picture loads them again).
    cairo_debug_reset_static_data();
    FcFini();
    return drawn;
}

}  // namespace cadhost
