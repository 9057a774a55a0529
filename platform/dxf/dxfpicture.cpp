// The picture of a drawing: model space as the host shows it on a dark
// screen, through Cairo. Curves are drawn from their own parameterisation,
// so arcs, ellipses and polyline bulges stay smooth at any size.
#include "db/acdb.h"
#include "dxf/dxfio.h"
#include "ed/hostio.h"

#include <cairo.h>
#include <unistd.h>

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
        int steps = AcDbLine::cast(c) ? 1 : 256;
        if (const AcDbPolyline* pl = AcDbPolyline::cast(c))
            steps = static_cast<int>(std::ceil(t1 - t0)) * (pl->isOnlyLines() ? 1 : 48);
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
            }
            cairo_set_line_width(m_cr, width);
            cairo_stroke(m_cr);
        } else if (const AcDbPoint* pt = AcDbPoint::cast(e)) {
            cairo_new_path(m_cr);
            to(pt->position(), true);
            cairo_rel_line_to(m_cr, 0, 0);
            cairo_set_line_width(m_cr, 3);
            cairo_stroke(m_cr);
        } else if (AcDbBlockReference::cast(e) && depth < 16) {
            AcDbVoidPtrArray pieces;
            if (e->explode(pieces) != Acad::eOk)
                return;
            for (int i = 0; i < pieces.length(); ++i) {
                std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(pieces[i]));
                if (piece)
                    draw(piece.get(), c, depth + 1);
            }
        }
    }

    std::map<AcDbObjectId, LayerState> layers;

private:
    cairo_t* m_cr;
};

}  // namespace

bool DrawPng(const std::string& path, AcDbDatabase* database, std::wstring& error, int width, int height)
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

}  // namespace cadhost
