// Generated drawings for the boundary benchmarks, as plain shapes, so that the
// same input can go to the plug-in as entities and to a peer library as
// sampled linework. The same kind and count always give the same drawing.
#pragma once
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "db/acdb.h"

namespace bench {

constexpr double kPi = 3.14159265358979323846;

enum class DrawingKind { Grid, Circles, FloorPlan, SplinesEllipses, Building, SplineLoops, LargeCircle, LongSpline };

struct Shape {
    enum Kind { Line, Circle, Arc, Ellipse, Spline } kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; centre of the round shapes
    double radius = 0;                      // circle, arc; the ellipse's major radius
    double ratio = 1;                       // ellipse
    double start = 0, end = 0;              // arc angles (counter-clockwise); the ellipse's major axis angle
    std::vector<AcGePoint2d> fit;           // spline fit points
};

inline Shape LineShape(double x1, double y1, double x2, double y2)
{
    Shape s;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

inline Shape RoundShape(Shape::Kind kind, double x, double y, double radius)
{
    Shape s;
    s.kind = kind;
    s.x1 = x;
    s.y1 = y;
    s.radius = radius;
    return s;
}

// n horizontal and n vertical lines crossing each other; the ends stand out.
inline std::vector<Shape> GridDrawing(int curves)
{
    const int n = std::max(2, curves / 2);
    const double step = 10.0, far = (n - 1) * step + 5.0;
    std::vector<Shape> shapes;
    for (int i = 0; i < n; ++i) {
        shapes.push_back(LineShape(-5.0, i * step, far, i * step));
        shapes.push_back(LineShape(i * step, -5.0, i * step, far));
    }
    return shapes;
}

// Circles and some arcs scattered densely enough to overlap in clusters.
inline std::vector<Shape> CirclesDrawing(int curves)
{
    std::mt19937 rng(11);
    const double side = std::sqrt(static_cast<double>(curves)) * 11.0;
    std::uniform_real_distribution<double> at(0.0, side), radius(3.0, 8.0), angle(0.0, 2 * kPi), sweep(0.5 * kPi, 1.5 * kPi);
    std::vector<Shape> shapes;
    for (int i = 0; i < curves; ++i) {
        const double x = at(rng), y = at(rng);
        Shape s = RoundShape(i % 4 == 3 ? Shape::Arc : Shape::Circle, x, y, radius(rng));
        if (s.kind == Shape::Arc) {
            s.start = angle(rng);
            s.end = s.start + sweep(rng);
        }
        shapes.push_back(s);
    }
    return shapes;
}

// The k + 1 grid lines each way of k rooms of random sizes, from 0.
inline void GridSpacing(int k, double smallest, double largest, std::mt19937& rng, std::vector<double>& xs,
                        std::vector<double>& ys)
{
    std::uniform_real_distribution<double> size(smallest, largest);
    xs.assign(1, 0.0);
    ys.assign(1, 0.0);
    for (int i = 0; i < k; ++i) {
        xs.push_back(xs.back() + size(rng));
        ys.push_back(ys.back() + size(rng));
    }
}

// Rooms of varied size in a tiling; every wall stops `gap` short of the next
// corner, as walls drawn by hand do, so that only the gap closing finds rooms.
inline std::vector<Shape> FloorPlanDrawing(int curves, double gap = 0.002)
{
    const int k = std::max(1, static_cast<int>(std::sqrt(curves / 2.0)));
    std::mt19937 rng(5);
    std::vector<double> xs, ys;
    GridSpacing(k, 6.0, 14.0, rng, xs, ys);
    std::vector<Shape> shapes;
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i < k; ++i)
            shapes.push_back(LineShape(xs[i], ys[j], xs[i + 1] - gap, ys[j]));
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j < k; ++j)
            shapes.push_back(LineShape(xs[i], ys[j], xs[i], ys[j + 1] - gap));
    return shapes;
}

// Rotated ellipses overlapping each other, crossed by wavy open splines.
inline std::vector<Shape> SplinesEllipsesDrawing(int curves)
{
    std::mt19937 rng(3);
    const double side = std::sqrt(static_cast<double>(curves)) * 12.0;
    std::uniform_real_distribution<double> at(0.0, side), major(4.0, 9.0), ratio(0.3, 0.9), angle(0.0, kPi),
        wave(-3.0, 3.0);
    std::vector<Shape> shapes;
    for (int i = 0; i < curves; ++i) {
        if (i % 2 == 0) {
            const double x = at(rng), y = at(rng);
            Shape s = RoundShape(Shape::Ellipse, x, y, major(rng));
            s.ratio = ratio(rng);
            s.start = angle(rng);
            shapes.push_back(s);
        } else {
            // x grows along the fit points: the spline cannot cross itself.
            Shape s;
            s.kind = Shape::Spline;
            const double x = at(rng), y = at(rng);
            for (int p = 0; p < 6; ++p)
                s.fit.emplace_back(x + 5.0 * p, y + wave(rng));
            shapes.push_back(s);
        }
    }
    return shapes;
}

// A building block beside a district. The block is a grid of rooms: walls
// drawn full length along every grid line cross at X junctions, a partition
// in every other room meets its two walls at T junctions, and every room
// holds a square column and a door (its leaf and swing arc hinged on the
// wall). The district is a field of square pairs, each pair overlapping into
// one outline. About half of the entities go to each.
inline std::vector<Shape> BuildingDrawing(int entities)
{
    const int half = std::max(16, entities / 2);
    const int k = std::max(1, static_cast<int>(std::sqrt(half / 6.5)));
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    std::vector<double> xs, ys;
    GridSpacing(k, 5.0, 9.0, rng, xs, ys);
    std::vector<Shape> shapes;
    for (int j = 0; j <= k; ++j)
        shapes.push_back(LineShape(xs[0], ys[j], xs[k], ys[j]));
    for (int i = 0; i <= k; ++i)
        shapes.push_back(LineShape(xs[i], ys[0], xs[i], ys[k]));
    auto square = [&shapes](double x, double y, double side) {
        shapes.push_back(LineShape(x, y, x + side, y));
        shapes.push_back(LineShape(x + side, y, x + side, y + side));
        shapes.push_back(LineShape(x + side, y + side, x, y + side));
        shapes.push_back(LineShape(x, y + side, x, y));
    };
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
            const double x0 = xs[i], y0 = ys[j], x1 = xs[i + 1], y1 = ys[j + 1];
            if ((i + j) % 2 == 0) {
                const double mid = 0.5 * (x0 + x1);
                shapes.push_back(LineShape(mid, y0, mid, y1));
            }
            square(x0 + 0.8, y0 + 0.8, 0.6);
            const double hinge = x1 - 1.6, leaf = 0.9;
            shapes.push_back(LineShape(hinge, y0, hinge, y0 + leaf));
            Shape swing = RoundShape(Shape::Arc, hinge, y0, leaf);
            swing.start = 0.0;
            swing.end = 0.5 * kPi;
            shapes.push_back(swing);
        }
    const int pairs = std::max(1, half / 8);
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pairs)))));
    const double left = xs[k] + 20.0;
    for (int p = 0; p < pairs; ++p) {
        const double x = left + (p % columns) * 10.0, y = (p / columns) * 10.0;
        square(x, y, 4.0 + jitter(rng));
        square(x + 2.0, y + 1.0 + jitter(rng), 3.0 + jitter(rng));
    }
    return shapes;
}

// Separate closed loops, each of two splines through five fit points that
// meet at their ends: an upper and a lower wave.
inline std::vector<Shape> SplineLoopsDrawing(int curves)
{
    const int loops = std::max(1, curves / 2);
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(loops)))));
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> height(1.0, 2.5);
    std::vector<Shape> shapes;
    for (int l = 0; l < loops; ++l) {
        const double x = (l % columns) * 12.0, y = (l / columns) * 12.0, length = 8.0;
        for (double side : {1.0, -1.0}) {
            Shape s;
            s.kind = Shape::Spline;
            s.fit.emplace_back(x, y);
            for (int p = 1; p < 4; ++p)
                s.fit.emplace_back(x + length * p / 4.0, y + side * height(rng));
            s.fit.emplace_back(x + length, y);
            shapes.push_back(s);
        }
    }
    return shapes;
}

// One circle of radius 10,000 around unit lines scattered well inside it.
inline std::vector<Shape> LargeCircleDrawing(int curves)
{
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> at(-6000.0, 6000.0), angle(0.0, 2 * kPi);
    std::vector<Shape> shapes{RoundShape(Shape::Circle, 0.0, 0.0, 10000.0)};
    for (int i = 1; i < curves; ++i) {
        const double x = at(rng), y = at(rng), a = angle(rng);
        shapes.push_back(LineShape(x, y, x + std::cos(a), y + std::sin(a)));
    }
    return shapes;
}

// One spline 10,000 long through waves 500 wide and 300 high, closed by
// three lines under it, above unit lines scattered further down.
inline std::vector<Shape> LongSplineDrawing(int curves)
{
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> x(0.0, 10000.0), y(-3000.0, -500.0), angle(0.0, 2 * kPi);
    Shape spline;
    spline.kind = Shape::Spline;
    for (int k = 0; k <= 20; ++k)
        spline.fit.emplace_back(500.0 * k, k % 2 ? 300.0 : 0.0);
    std::vector<Shape> shapes{spline, LineShape(0.0, 0.0, 0.0, -100.0), LineShape(0.0, -100.0, 10000.0, -100.0),
                              LineShape(10000.0, -100.0, 10000.0, 0.0)};
    for (int i = 4; i < curves; ++i) {
        const double x0 = x(rng), y0 = y(rng), a = angle(rng);
        shapes.push_back(LineShape(x0, y0, x0 + std::cos(a), y0 + std::sin(a)));
    }
    return shapes;
}

inline std::vector<Shape> MakeDrawing(DrawingKind kind, int curves)
{
    switch (kind) {
    case DrawingKind::Grid:
        return GridDrawing(curves);
    case DrawingKind::Circles:
        return CirclesDrawing(curves);
    case DrawingKind::FloorPlan:
        return FloorPlanDrawing(curves);
    case DrawingKind::SplinesEllipses:
        return SplinesEllipsesDrawing(curves);
    case DrawingKind::Building:
        return BuildingDrawing(curves);
    case DrawingKind::SplineLoops:
        return SplineLoopsDrawing(curves);
    case DrawingKind::LargeCircle:
        return LargeCircleDrawing(curves);
    case DrawingKind::LongSpline:
        return LongSplineDrawing(curves);
    }
    return {};
}

inline AcDbEntity* ToEntity(const Shape& s)
{
    const AcGePoint3d centre(s.x1, s.y1, 0.0);
    switch (s.kind) {
    case Shape::Line:
        return new AcDbLine(centre, AcGePoint3d(s.x2, s.y2, 0.0));
    case Shape::Circle:
        return new AcDbCircle(centre, AcGeVector3d::kZAxis, s.radius);
    case Shape::Arc:
        return new AcDbArc(centre, s.radius, s.start, s.end);
    case Shape::Ellipse: {
        const AcGeVector3d axis(s.radius * std::cos(s.start), s.radius * std::sin(s.start), 0.0);
        return new AcDbEllipse(centre, AcGeVector3d::kZAxis, axis, s.ratio, 0.0, 2 * kPi);
    }
    case Shape::Spline: {
        AcGePoint3dArray points;
        for (const AcGePoint2d& p : s.fit)
            points.append(AcGePoint3d(p.x, p.y, 0.0));
        return new AcDbSpline(points);
    }
    }
    return nullptr;
}

// The shape as a polyline: lines as they are, round shapes with `perCircle`
// chords to the full turn (a circle's last point repeats its first), splines
// with a quarter of that.
inline std::vector<AcGePoint2d> Sample(const Shape& s, int perCircle = 256)
{
    std::vector<AcGePoint2d> points;
    if (s.kind == Shape::Line) {
        points = {AcGePoint2d(s.x1, s.y1), AcGePoint2d(s.x2, s.y2)};
    } else if (s.kind == Shape::Circle || s.kind == Shape::Arc) {
        const double from = s.kind == Shape::Circle ? 0.0 : s.start;
        const double sweep = s.kind == Shape::Circle ? 2 * kPi : s.end - s.start;
        const int chords = std::max(4, static_cast<int>(std::ceil(perCircle * sweep / (2 * kPi))));
        for (int i = 0; i <= chords; ++i) {
            const double a = from + sweep * (i == chords ? 1.0 : static_cast<double>(i) / chords);
            points.emplace_back(s.x1 + s.radius * std::cos(a), s.y1 + s.radius * std::sin(a));
        }
        if (s.kind == Shape::Circle)
            points.back() = points.front();
    } else {
        // Splines and ellipses through the entity's own parameters.
        AcDbEntity* entity = ToEntity(s);
        const AcDbCurve* curve = AcDbCurve::cast(entity);
        double from = 0.0, to = 0.0;
        if (curve && curve->getStartParam(from) == Acad::eOk && curve->getEndParam(to) == Acad::eOk) {
            const int chords = s.kind == Shape::Ellipse ? perCircle : perCircle / 4;
            for (int i = 0; i <= chords; ++i) {
                AcGePoint3d p;
                if (curve->getPointAtParam(from + (to - from) * i / chords, p) == Acad::eOk)
                    points.emplace_back(p.x, p.y);
            }
        }
        delete entity;
    }
    return points;
}

}  // namespace bench
