// Splitting splines and polylines at parameters: pieces in order that meet,
// cover the curve, keep its properties and map its parameters.
#include "db_arrays.h"
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Cuts curves with getSplitCurves and compares the pieces with the original, point by point and by
// total length. Each SplitCase holds a curve, the cut parameters, the spans expected on the
// original and a ParamMap that carries a piece's parameter back to it. The builder functions
// return new curves that the caller must own, and Own does the same for the pieces that come back
// as raw pointers. Two further tests cover bulges and widths at a cut, and requests that leave
// nothing to cut.
double Length(const AcDbCurve& c)
{
    double e = 0, d = -1;
    c.getEndParam(e);
    EXPECT_EQ(c.getDistAtParam(e, d), Acad::eOk);
    return d;
}

// The array holds bare pointers that the caller must delete. Wrapping them at once frees them even
// when an ASSERT leaves the test early. Call it once per array, or two owners would delete the
// same piece.
std::vector<std::unique_ptr<AcDbCurve>> Own(const AcDbVoidPtrArray& pieces)
{
    std::vector<std::unique_ptr<AcDbCurve>> own;
    for (void* p : pieces)
        own.emplace_back(static_cast<AcDbCurve*>(p));
    return own;
}

// The bulge belongs to the segment that starts at this vertex. It is the tangent of a quarter of
// the arc's angle: 0 is straight, 1 a half circle, and a negative value runs clockwise.
struct Vtx {
    double x, y, bulge;
};

AcDbPolyline* Lightweight(std::initializer_list<Vtx> vs, bool closed, double elevation = 0.0,
                          const AcGeVector3d& normal = AcGeVector3d::kZAxis)
{
    auto* pl = new AcDbPolyline();
    unsigned int i = 0;
    for (const Vtx& v : vs)
        pl->addVertexAt(i++, AcGePoint2d(v.x, v.y), v.bulge);
    pl->setClosed(closed);
    pl->setElevation(elevation);
    pl->setNormal(normal);
    return pl;
}

// The vertices are given with z = 0; the height comes from the elevation set on the polyline.
AcDb2dPolyline* TwoD(std::initializer_list<Vtx> vs, bool closed, double elevation, const AcGeVector3d& normal)
{
    auto* pl = new AcDb2dPolyline();
    for (const Vtx& v : vs)
        pl->appendVertex(AcDb2dVertex(AcGePoint3d(v.x, v.y, 0), v.bulge));
    if (closed)
        pl->makeClosed();
    pl->setElevation(elevation);
    pl->setNormal(normal);
    return pl;
}

// The spline is rational exactly when weights are given. The closed flag is passed as false each
// time, so a loop that is not periodic closes only through its first and last control points
// meeting.
AcDbSpline* Spline(int degree, AcGePoint3dArray ctrl, AcGeDoubleArray knots, AcGeDoubleArray weights = AcGeDoubleArray(),
                   bool periodic = false)
{
    return new AcDbSpline(degree, !weights.isEmpty(), false, periodic, ctrl, knots, weights);
}

// Where the parameter s of a piece over [from, to] lies on the original.
// Splines keep the knot values (a piece past the end of a closed curve goes
// on by one period); polyline pieces count their own vertices from 0.
using ParamMap = std::function<double(double from, double to, double s)>;

double SameParam(double, double, double s) { return s; }

// Rebuilds the piece's vertices as parameters on the original and interpolates between them. For a
// span from 0.25 to 3.5 the marks are 0.25, 1, 2, 3, 3.5. A piece parameter of 0.5 lies halfway
// along the first part and gives 0.625; 3.5 lies halfway along the last and gives 3.25.
double VertexParam(double from, double to, double s)
{
    std::vector<double> marks{from};
    // Starting one past the floor and stopping before the end keeps a cut at a vertex from being
    // listed twice: 0.5 to 2 gives 0.5, 1, 2.
    for (double k = std::floor(from) + 1; k < to; k += 1)
        marks.push_back(k);
    marks.push_back(to);
    // The end parameter of a piece equals its number of segments, which would index one segment
    // too far. With marks 0.5, 1, 2 and s = 2, j is held at 1 and the result is 2.
    const size_t j = std::min(static_cast<size_t>(std::floor(s)), marks.size() - 2);
    return marks[j] + (s - j) * (marks[j + 1] - marks[j]);
}

// A span may run past the end parameter of a closed curve. Cutting a loop over 0 to 1 at 0.3 and
// 0.8 gives 0.3 to 0.8, then 0.8 to 1.3, which crosses the seam and stops at the first cut.
struct SplitCase {
    std::string name;
    std::shared_ptr<AcDbCurve> curve;
    AcGeDoubleArray params;
    std::vector<std::pair<double, double>> spans;  // expected, on the original
    ParamMap map;
};

}  // namespace

using Splits = DbTest;

TEST_F(Splits, PiecesMeetCoverTheCurveAndKeepItsParameters)
{
    // The cosine of 45 degrees, the middle weight that makes a quadratic piece an exact quarter
    // circle.
    const double w = std::sqrt(0.5);
    const AcGePoint3dArray circle = Points({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}, {-1, -1, 0},
                                            {0, -1, 0}, {1, -1, 0}, {1, 0, 0}});
    // The inner knots are doubled, so each quarter is a piece of its own that ends on the circle.
    const AcGeDoubleArray circleKnots = Doubles({0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4});
    const AcGePoint3dArray loop = Points({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {2, -2, 0}, {0, 0, 0}});
    const AcGeDoubleArray loopKnots = Doubles({0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    // Cut lists are unsorted on purpose, and some hold repeats, end values or values outside the
    // range, while the spans are sorted and free of them. In the closed rational case the seam
    // point has weight 1 at the start and 2 at the end, so the piece from 2.5 to 4.5 joins two
    // parts whose weights do not agree there, yet it must still follow the same points at the same
    // parameters.
    const SplitCase cases[] = {
        {"spline: unordered, repeated, at a knot",
         std::shared_ptr<AcDbCurve>(Spline(3, Points({{0, 0, 0}, {1, 2, 1}, {3, 2, -1}, {4, 0, 2}, {6, 1, 0}}),
                                           Doubles({0, 0, 0, 0, 1.5, 4, 4, 4, 4}))),
         Doubles({3.0, 1.0, 1.5, 3.0}), {{0, 1}, {1, 1.5}, {1.5, 3}, {3, 4}}, SameParam},
        {"rational spline: outside and end parameters passed over",
         std::shared_ptr<AcDbCurve>(Spline(2, Points({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), Doubles({0, 0, 0, 1, 1, 1}),
                                           Doubles({1, w, 1}))),
         Doubles({2.0, 0.75, -1.0, 0.25, 1.0, 0.0}), {{0, 0.25}, {0.25, 0.75}, {0.75, 1}}, SameParam},
        {"closed spline: the last piece runs round the seam",
         std::shared_ptr<AcDbCurve>(Spline(3, loop, loopKnots)), Doubles({0.8, 0.3}), {{0.3, 0.8}, {0.8, 1.3}},
         SameParam},
        {"closed spline, one cut: one piece round to it", std::shared_ptr<AcDbCurve>(Spline(3, loop, loopKnots)),
         Doubles({0.6}), {{0.6, 1.6}}, SameParam},
        {"closed spline cut at its seam", std::shared_ptr<AcDbCurve>(Spline(3, loop, loopKnots)),
         Doubles({1.0, 0.5}), {{0, 0.5}, {0.5, 1}}, SameParam},
        {"periodic spline", std::shared_ptr<AcDbCurve>(Spline(3, Points({{0, 0, 0}, {4, 0, 1}, {4, 4, 0}, {0, 4, 1}}),
                                                              Doubles({0, 1, 2, 3, 4}), AcGeDoubleArray(), true)),
         Doubles({2.5, 1.0}), {{1, 2.5}, {2.5, 5}}, SameParam},
        {"rational closed spline, end weights unequal",
         std::shared_ptr<AcDbCurve>(Spline(2, circle, circleKnots, Doubles({1, w, 1, w, 1, w, 1, w, 2}))),
         Doubles({0.5, 2.5}), {{0.5, 2.5}, {2.5, 4.5}}, SameParam},
        {"lightweight: cuts inside arcs and at a vertex",
         std::shared_ptr<AcDbCurve>(Lightweight({{0, 0, 0.5}, {4, 0, 0}, {4, 3, -1.0}, {0, 3, 0}}, false, 2.0)),
         Doubles({2.25, 0.5, 2.0, -1.0, 3.0}), {{0, 0.5}, {0.5, 2}, {2, 2.25}, {2.25, 3}}, VertexParam},
        {"lightweight, tilted and closed: one cut",
         std::shared_ptr<AcDbCurve>(
             Lightweight({{0, 0, 0.5}, {4, 0, 0}, {4, 3, -1.0}, {0, 3, 0.3}}, true, -1.5, AcGeVector3d(1, 2, 3))),
         Doubles({1.5}), {{1.5, 5.5}}, VertexParam},
        {"2D polyline, closed",
         std::shared_ptr<AcDbCurve>(
             TwoD({{0, 0, 0.5}, {4, 0, 0}, {4, 3, -1.0}, {0, 3, 0.3}}, true, 3.0, AcGeVector3d(0, -1, 1))),
         Doubles({3.5, 0.25}), {{0.25, 3.5}, {3.5, 4.25}}, VertexParam},
        {"3D polyline",
         std::shared_ptr<AcDbCurve>(
             new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {0, 0, 1}}))),
         Doubles({2.75, 0.5, 1.0}), {{0, 0.5}, {0.5, 1}, {1, 2.75}, {2.75, 3}}, VertexParam},
        {"3D polyline, closed, cut at its seam",
         std::shared_ptr<AcDbCurve>(
             new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}), true)),
         Doubles({0.0}), {{0, 3}}, VertexParam},
    };
    // The layer has to exist before setLayer can find it by name.
    cadhost::db::AddLayer(L"Cut");
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbCurve& curve = *c.curve;
        ASSERT_EQ(curve.setLayer(L"Cut"), Acad::eOk);
        curve.setColorIndex(5);
        double start = 0, end = 0;
        curve.getStartParam(start);
        curve.getEndParam(end);
        const double period = end - start;
        // Brings a parameter past the end back by one period: with a range of 0 to 1, 1.3 is read
        // at 0.3. One step is enough, as no span reaches further than one period beyond the end.
        // The end itself is not wrapped.
        auto original = [&](double t, AcGePoint3d& p) {
            return curve.getPointAtParam(t > end ? t - period : t, p);
        };
        AcDbVoidPtrArray segments;
        ASSERT_EQ(curve.getSplitCurves(c.params, segments), Acad::eOk);
        const auto pieces = Own(segments);
        // Must stop the test on a mismatch, since the loop indexes the spans by piece.
        ASSERT_EQ(pieces.size(), c.spans.size());
        double total = 0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            SCOPED_TRACE(k);
            const AcDbCurve& piece = *pieces[k];
            EXPECT_EQ(piece.isA(), curve.isA());
            EXPECT_EQ(std::wstring(piece.layer()), L"Cut");
            EXPECT_EQ(piece.colorIndex(), 5);
            const double from = c.spans[k].first, to = c.spans[k].second;
            double s0 = 0, s1 = 0;
            piece.getStartParam(s0);
            piece.getEndParam(s1);
            AcGePoint3d ps, pe, os, oe;
            piece.getStartPoint(ps);
            piece.getEndPoint(pe);
            ASSERT_EQ(original(from, os), Acad::eOk);
            ASSERT_EQ(original(to, oe), Acad::eOk);
            EXPECT_TRUE(ps.isEqualTo(os, AcGeTol(1e-9, 1e-9))) << from;
            EXPECT_TRUE(pe.isEqualTo(oe, AcGeTol(1e-9, 1e-9))) << to;
            // Pieces have to come in order along the curve, each starting where the one before it
            // ends.
            if (k + 1 < pieces.size()) {
                AcGePoint3d next;
                pieces[k + 1]->getStartPoint(next);
                EXPECT_TRUE(pe.isEqualTo(next, AcGeTol(1e-9, 1e-9)));
            }
            // Checks the range of the piece itself: a spline piece starts at its cut value, a
            // polyline piece at 0, and the map must bring both to the span's ends.
            EXPECT_NEAR(c.map(from, to, s0), from, 1e-9);
            EXPECT_NEAR(c.map(from, to, s1), to, 1e-9);
            // Comparing at mapped parameters is stricter than comparing shapes: a piece that
            // traced the right path at another speed would fail here.
            for (int i = 0; i <= 20; ++i) {
                const double s = s0 + (s1 - s0) * i / 20;
                AcGePoint3d p, q;
                ASSERT_EQ(piece.getPointAtParam(s, p), Acad::eOk) << s;
                ASSERT_EQ(original(c.map(from, to, s), q), Acad::eOk) << s;
                EXPECT_TRUE(p.isEqualTo(q, AcGeTol(1e-9, 1e-9))) << s;
            }
            total += Length(piece);
        }
        // The lengths must add up to the whole, which would expose a gap or an overlap between
        // pieces. The tolerance is relative to the curve's length.
        EXPECT_NEAR(total, Length(curve), 1e-8 * Length(curve));
    }
}

TEST_F(Splits, ArcPartsGetTheirOwnBulgeAndWidthsRunAlongTheSegment)
{
    std::unique_ptr<AcDbPolyline> pl(Lightweight({{0, 0, 1.0}, {4, 0, 0}, {4, 3, 0}}, false));
    // The width runs from 1 to 3 along the first segment, so at the cut in its middle it is 2.
    // Both pieces must show that value on their side.
    ASSERT_EQ(pl->setWidthsAt(0, 1.0, 3.0), Acad::eOk);
    AcDbVoidPtrArray segments;
    ASSERT_EQ(pl->getSplitCurves(Doubles({0.5}), segments), Acad::eOk);
    const auto pieces = Own(segments);
    ASSERT_EQ(pieces.size(), 2u);
    auto* first = AcDbPolyline::cast(pieces[0].get());
    auto* second = AcDbPolyline::cast(pieces[1].get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A half circle cut in the middle: two quarter circles.
    const double quarter = std::tan(3.141592653589793 / 8);
    double b = 0, sw = 0, ew = 0;
    // Half the arc does not mean half the bulge: a quarter circle has tan(22.5 degrees), about
    // 0.4142, where the half circle had 1.
    first->getBulgeAt(0, b);
    EXPECT_NEAR(b, quarter, 1e-12);
    second->getBulgeAt(0, b);
    EXPECT_NEAR(b, quarter, 1e-12);
    second->getBulgeAt(1, b);
    EXPECT_EQ(b, 0.0);
    first->getWidthsAt(0, sw, ew);
    EXPECT_EQ(sw, 1.0);
    EXPECT_EQ(ew, 2.0);
    second->getWidthsAt(0, sw, ew);
    EXPECT_EQ(sw, 2.0);
    EXPECT_EQ(ew, 3.0);
    // The cut point, then the original vertices (4,0) and (4,3).
    EXPECT_EQ(second->numVerts(), 3u);
    AcGePoint2d v;
    second->getPointAt(1, v);
    EXPECT_EQ(v, AcGePoint2d(4, 0));  // whole vertices are kept as they were
}

TEST_F(Splits, NothingToCutIsAnErrorAndAppendsNothing)
{
    // Each of these curves runs from 0 to 1, so one set of bad parameter lists serves them all.
    std::vector<std::shared_ptr<AcDbCurve>> curves{
        std::shared_ptr<AcDbCurve>(Spline(2, Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), Doubles({0, 0, 0, 1, 1, 1}))),
        std::shared_ptr<AcDbCurve>(Lightweight({{0, 0, 0.5}, {4, 0, 0}}, false)),
        std::shared_ptr<AcDbCurve>(TwoD({{0, 0, 0.5}, {4, 0, 0}}, false, 0.0, AcGeVector3d::kZAxis)),
        std::shared_ptr<AcDbCurve>(new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {1, 1, 1}}))),
    };
    // No parameters, only the two ends, not a number, and only values outside the range, one of
    // them just past the end.
    const AcGeDoubleArray bad[] = {AcGeDoubleArray(), Doubles({0.0, 1.0}), Doubles({std::nan("")}),
                                   Doubles({-5.0, 100.0, 1.0 + 1e-3})};
    for (const auto& c : curves) {
        SCOPED_TRACE(c->isA()->name());
        for (const AcGeDoubleArray& params : bad) {
            // A fresh array for each call, so that a length of 0 proves the failed call added
            // nothing.
            AcDbVoidPtrArray segments;
            EXPECT_EQ(c->getSplitCurves(params, segments), Acad::eInvalidInput);
            EXPECT_EQ(segments.length(), 0);
        }
    }
    // Curves with no geometry at all.
    std::vector<std::shared_ptr<AcDbCurve>> empty{std::make_shared<AcDbSpline>(), std::make_shared<AcDbPolyline>(),
                                                  std::make_shared<AcDb2dPolyline>(),
                                                  std::make_shared<AcDb3dPolyline>()};
    for (const auto& c : empty) {
        SCOPED_TRACE(c->isA()->name());
        AcDbVoidPtrArray segments;
        // Only failure is required here; which error an empty curve reports is left open.
        EXPECT_NE(c->getSplitCurves(Doubles({0.5}), segments), Acad::eOk);
        EXPECT_EQ(segments.length(), 0);
    }
}
