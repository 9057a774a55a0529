// Splitting arcs, circles and ellipses at parameters: the pieces run in
// order, meet at the cuts, cover the curve, and answer at each of their
// parameters the point the curve answers at the matching one.
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 2 * kPi;
const AcGeTol kTight(1e-9, 1e-9);

struct Span {
    double from, to;  // in the curve's parameters; `to` may pass the end of a closed curve
};

struct Case {
    const char* name;
    std::function<AcDbCurve*()> make;
    // Cuts relative to the curve's start parameter, so that the cases read alike.
    std::vector<double> cuts;
    std::vector<Span> spans;  // relative too (an open curve's last ends at its end); empty: nothing cuts it
    const char* pieceClass;
};

double Length(const AcDbCurve& c)
{
    double e = 0, d = 0;
    c.getEndParam(e);
    c.getDistAtParam(e, d);
    return d;
}

// The curve's point at a parameter, taken round once more on a closed curve.
AcGePoint3d At(const AcDbCurve& c, double t)
{
    double s = 0, e = 0;
    c.getStartParam(s);
    c.getEndParam(e);
    if (c.isClosed() && t > e)
        t -= e - s;
    AcGePoint3d p;
    EXPECT_EQ(c.getPointAtParam(t, p), Acad::eOk) << t;
    return p;
}

AcDbCurve* Tilted(AcDbCurve* c)
{
    c->transformBy(AcGeMatrix3d::rotation(0.9, AcGeVector3d(1, -2, 0.5).normal(), AcGePoint3d(1, 1, 1)));
    return c;
}

std::vector<Case> Cases()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto circle = [] { return new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2.0); };
    auto arc = [] { return new AcDbArc(AcGePoint3d(1, 2, 0), 2.0, 5.5, 0.5); };  // through the zero angle
    auto fullEllipse = [] {
        return new AcDbEllipse(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.5, 1.0, 1.0 + 2 * kPi);
    };
    auto ellipseArc = [] {
        return new AcDbEllipse(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.5, 1.0, 4.0);
    };
    auto ellipseThroughZero = [] {
        return new AcDbEllipse(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.5, 5.0, 1.0);
    };
    return {
        {"circle at one parameter", circle, {1.0}, {{1.0, 1.0 + kTwoPi}}, "AcDbArc"},
        {"circle at 0 and pi", circle, {0.0, kPi}, {{0.0, kPi}, {kPi, kTwoPi}}, "AcDbArc"},
        {"circle, unordered, out of range, the end as the start",
         circle,
         {kPi, nan, 7.0, 0.5, kTwoPi, -1.0, 0.5},
         {{0.0, 0.5}, {0.5, kPi}, {kPi, kTwoPi}},
         "AcDbArc"},
        {"circle nowhere", circle, {7.0, -1.0, nan}, {}, "AcDbArc"},
        {"tilted circle", [=] { return Tilted(circle()); }, {0.3, 4.0}, {{0.3, 4.0}, {4.0, 0.3 + kTwoPi}}, "AcDbArc"},
        {"arc through zero", arc, {0.9, 0.4, -0.5, 2.0}, {{0.0, 0.4}, {0.4, 0.9}, {0.9, 0.0}}, "AcDbArc"},
        {"arc at its ends only", arc, {0.0, kTwoPi - 5.0}, {}, "AcDbArc"},
        {"tilted arc", [=] { return Tilted(arc()); }, {0.6}, {{0.0, 0.6}, {0.6, 0.0}}, "AcDbArc"},
        {"full ellipse starting above zero", fullEllipse, {3.0, 1.0}, {{1.0, 3.0}, {3.0, 1.0 + kTwoPi}}, "AcDbEllipse"},
        {"full ellipse at its start", fullEllipse, {kTwoPi, 2.0}, {{0.0, 2.0}, {2.0, kTwoPi}}, "AcDbEllipse"},
        {"elliptical arc", ellipseArc, {1.5, 0.5, 9.0}, {{0.0, 0.5}, {0.5, 1.5}, {1.5, 0.0}}, "AcDbEllipse"},
        {"elliptical arc through zero", ellipseThroughZero, {1.2}, {{0.0, 1.2}, {1.2, 0.0}}, "AcDbEllipse"},
    };
}

}  // namespace

using CurveSplit = DbTest;

TEST_F(CurveSplit, PiecesRunInOrderAndCoverTheCurve)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AcDbCurve> curve(c.make());
        double s = 0, e = 0;
        curve->getStartParam(s);
        curve->getEndParam(e);
        std::vector<Span> spans = c.spans;
        if (!spans.empty() && !curve->isClosed())
            spans.back().to = e - s;  // open curves: the last piece ends where the curve does
        AcGeDoubleArray params;
        for (double t : c.cuts)
            params.append(s + t);
        AcDbVoidPtrArray raw;
        raw.append(nullptr);  // what the caller had stays first
        const Acad::ErrorStatus es = curve->getSplitCurves(params, raw);
        ASSERT_NE(raw.length(), 0);
        EXPECT_EQ(raw[0], nullptr);
        std::vector<std::unique_ptr<AcDbCurve>> pieces;
        for (int i = 1; i < raw.length(); ++i)
            pieces.emplace_back(static_cast<AcDbCurve*>(raw[i]));
        if (spans.empty()) {
            EXPECT_EQ(es, Acad::eInvalidInput);
            EXPECT_TRUE(pieces.empty());
            continue;
        }
        ASSERT_EQ(es, Acad::eOk);
        ASSERT_EQ(pieces.size(), spans.size());
        double total = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            const AcDbCurve& p = *pieces[i];
            EXPECT_EQ(std::wstring(p.isA()->name()), std::wstring(c.pieceClass, c.pieceClass + strlen(c.pieceClass)));
            const double from = s + spans[i].from, to = s + spans[i].to;
            AcGePoint3d a, b;
            p.getStartPoint(a);
            p.getEndPoint(b);
            EXPECT_TRUE(a.isEqualTo(At(*curve, from), kTight));
            EXPECT_TRUE(b.isEqualTo(At(*curve, to), kTight));
            if (i + 1 < pieces.size()) {
                AcGePoint3d next;
                pieces[i + 1]->getStartPoint(next);
                EXPECT_TRUE(b.isEqualTo(next, kTight));
            }
            double ps = 0, pe = 0;
            p.getStartParam(ps);
            p.getEndParam(pe);
            EXPECT_NEAR(pe - ps, to - from, 1e-12);
            EXPECT_GE(ps, 0.0);  // angles stay in the first turn
            EXPECT_LT(ps, kTwoPi);
            for (int k = 0; k <= 8; ++k) {
                const double u = (pe - ps) * k / 8;
                AcGePoint3d q;
                ASSERT_EQ(p.getPointAtParam(ps + u, q), Acad::eOk);
                EXPECT_TRUE(q.isEqualTo(At(*curve, from + u), kTight)) << u;
            }
            total += Length(p);
        }
        EXPECT_NEAR(total, Length(*curve), 1e-9);
    }
}
