/*
 * Replaces runs of points or curve samples by line and arc elements. BuildElementsFromPoints looks
 * at three points at a time and emits elements directly. The sampled route first thins the
 * samples, then plans pieces that are checked against every sample they pass, and only then
 * creates elements. Both routes append to the caller's list and, when a cancel stops them while
 * appending, delete what they added before throwing.
 */
#include "engine/loop/LineArcApprox.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "gearc2d.h"
#include "gecurv2d.h"
#include "gelnsg2d.h"
#include "gepnt2d.h"
#include "getol.h"
#include "gevec2d.h"
#include "engine/element/CurveDivision.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

// An element of no extent or of points that are not numbers would reach the
// node graph as an edge of no direction.
void AppendUsable(ElementList& out, const std::vector<AcGePoint2d>& points)
{
    if (points.size() == 2 && points.front() == points.back())
        return;
    // The new element belongs to nobody until it is in the list, so an invalid one is deleted
    // here.
    CKlvElement* element = CKlvElement::FromPoints(points);
    if (element->IsValid())
        out.push_back(element);
    else
        delete element;
}

// The list holds plain pointers, so each element is deleted before its slot goes; the first `keep`
// elements are left alone.
void TakeBack(ElementList& out, size_t keep)
{
    while (out.size() > keep) {
        delete out.back();
        out.pop_back();
    }
}

}  // namespace

int BuildElementsFromPoints(std::list<AcGePoint2d>& points, ElementList& out)
{
    if (points.size() < 2)
        return RESULT_FAIL;
    const size_t before = out.size();
    const double subFuzz = g_RunParameters.m_SubFuzz;
    auto p0 = points.begin();
    for (auto p1 = std::next(p0); p1 != points.end(); p1 = std::next(p0)) {
        auto p2 = std::next(p1);
        if (p2 == points.end()) {
            AppendUsable(out, {*p0, *p1});
            break;
        }
        const double d1 = p0->distanceTo(*p1);
        const double d2 = p1->distanceTo(*p2);
        const double ratio = std::max(d1, d2) / std::min(d1, d2);
        // Neighbouring distances of 1 and 3 give a ratio of 3: too uneven for one arc, so only the
        // first stretch becomes a line and p1 starts the next triple. If just one distance is zero
        // the ratio is infinite and takes this branch too.
        if (ratio > 2.5) {
            AppendUsable(out, {*p0, *p1});
            p0 = p1;
        } else {
            const AcGeLineSeg2d chord(*p0, *p2);
            const double h = p1->distanceTo(chord.closestPointTo(*p1, AcGeContext::gTol));
            if (h <= subFuzz) {
                // The middle point is practically on the chord, so one line covers both stretches.
                AppendUsable(out, {*p0, *p2});
            } else if (h >= 0.4 * p0->distanceTo(*p2)) {
                // A middle point this high over the chord is a corner, not a flat arc. The second
                // line is appended before the first, so the list does not follow the order of the
                // points here.
                AppendUsable(out, {*p1, *p2});
                AppendUsable(out, {*p0, *p1});
            } else {
                const AcGeVector2d a = *p0 - *p1;
                const AcGeVector2d b = *p2 - *p1;
                // Every arc runs counter-clockwise from its first point.
                if (a.x * b.y - a.y * b.x <= 0.0)
                    AppendUsable(out, {*p0, *p1, *p2});
                else
                    AppendUsable(out, {*p2, *p1, *p0});
            }
            p0 = p2;
        }
        // The flag is tested by hand because the elements added so far must be deleted before the
        // throw.
        if (g_AbortFlag) {
            TakeBack(out, before);
            throw ABORT_CODE;
        }
    }
    return RESULT_OK;
}

namespace {

// The samples kept when every sample dropped is to lie within the tolerance
// of the chord between the kept ones on either side of it.
std::vector<size_t> KeptSamples(const std::vector<AcGePoint2d>& samples, double tolerance)
{
    // Splits spans at their farthest sample, using a stack instead of recursion. The samples must
    // not be empty, which PlanSamplesByArcs ensures.
    std::vector<bool> keep(samples.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<size_t, size_t>> spans{{0, samples.size() - 1}};
    while (!spans.empty()) {
        const std::pair<size_t, size_t> span = spans.back();
        spans.pop_back();
        if (span.second - span.first < 2)
            continue;
        const AcGeLineSeg2d chord(samples[span.first], samples[span.second]);
        size_t farthest = span.first;
        // Starting below zero lets even a distance of 0 pick an inner sample, so both halves are
        // shorter than the span.
        double reach = -1.0;
        for (size_t i = span.first + 1; i < span.second; ++i) {
            const double d = samples[i].distanceTo(chord.closestPointTo(samples[i], AcGeContext::gTol));
            if (d > reach) {
                reach = d;
                farthest = i;
            }
        }
        // With tolerance 0.1, the samples (0,0), (1,0.05), (2,0) lose the middle one; at (1,0.1)
        // it is kept, since a distance equal to the tolerance still splits.
        if (reach < tolerance)
            continue;
        keep[farthest] = true;
        spans.emplace_back(span.first, farthest);
        spans.emplace_back(farthest, span.second);
        PollAbort();
    }
    // Spans are handled out of order, so the marks are read back from the front to give ascending
    // indexes.
    std::vector<size_t> kept;
    for (size_t i = 0; i < samples.size(); ++i)
        if (keep[i])
            kept.push_back(i);
    return kept;
}

// Whether the samples between `from` and `to` lie within the tolerance of
// the chord between them.
bool ChordHolds(const std::vector<AcGePoint2d>& samples, size_t from, size_t to, double tolerance)
{
    const AcGeLineSeg2d chord(samples[from], samples[to]);
    // Written as a negated comparison so that a distance that is not a number fails the test.
    for (size_t i = from + 1; i < to; ++i)
        if (!(samples[i].distanceTo(chord.closestPointTo(samples[i], AcGeContext::gTol)) <= tolerance))
            return false;
    return true;
}

// Whether they lie within the tolerance of the circle through the two and
// `over`.
bool ArcHolds(const std::vector<AcGePoint2d>& samples, size_t from, size_t over, size_t to, double tolerance)
{
    // Measures against the full circle, not only the stretch between the end samples; this also
    // passes when no sample lies between them.
    const AcGeCircArc2d arc(samples[from], samples[over], samples[to]);
    const AcGePoint2d centre = arc.center();
    const double radius = arc.radius();
    for (size_t i = from + 1; i < to; ++i)
        if (!(std::fabs(samples[i].distanceTo(centre) - radius) <= tolerance))
            return false;
    return true;
}

}  // namespace

int PlanSamplesByArcs(const std::vector<AcGePoint2d>& samples, double tolerance, std::vector<CArcPiece>& pieces)
{
    // Cleared before the size check, so a failed plan leaves no pieces behind.
    pieces.clear();
    if (samples.size() < 2)
        return RESULT_FAIL;
    const std::vector<size_t> kept = KeptSamples(samples, tolerance);
    const double subFuzz = g_RunParameters.m_SubFuzz;
    const auto piece = [&pieces](std::initializer_list<AcGePoint2d> points) {
        CArcPiece p;
        for (const AcGePoint2d& point : points)
            p.m_Points[p.m_Count++] = point;
        pieces.push_back(p);
    };
    const auto line = [&](size_t a, size_t b) { piece({samples[a], samples[b]}); };
    size_t k = 0;
    while (k + 1 < kept.size()) {
        const size_t i0 = kept[k], i1 = kept[k + 1];
        if (k + 2 == kept.size()) {
            line(i0, i1);
            break;
        }
        // Thinning only vouches for the chords between neighbouring kept samples. A longer chord
        // or an arc over three of them must be checked again against the samples it passes; if
        // that fails, the two single chords are still within tolerance.
        const size_t i2 = kept[k + 2];
        const AcGePoint2d &p0 = samples[i0], &p1 = samples[i1], &p2 = samples[i2];
        const double d1 = p0.distanceTo(p1);
        const double d2 = p1.distanceTo(p2);
        if (std::max(d1, d2) / std::min(d1, d2) > 2.5) {
            line(i0, i1);
            ++k;
            continue;
        }
        const AcGeLineSeg2d chord(p0, p2);
        const double h = p1.distanceTo(chord.closestPointTo(p1, AcGeContext::gTol));
        // From (0,0) over (2,1) to (4,0) the height 1 is below 0.4 * 4 = 1.6, so an arc is
        // possible. The cross product is (-2)(-1) - (-1)(2) = 4, a clockwise turn, and the piece
        // is stored from (4,0) back to (0,0).
        const AcGeVector2d a = p0 - p1;
        const AcGeVector2d b = p2 - p1;
        if (h <= subFuzz && ChordHolds(samples, i0, i2, tolerance)) {
            line(i0, i2);
        } else if (h > subFuzz && h < 0.4 * p0.distanceTo(p2) && ArcHolds(samples, i0, i1, i2, tolerance)) {
            // Every arc runs counter-clockwise from its first point.
            if (a.x * b.y - a.y * b.x <= 0.0)
                piece({p0, p1, p2});
            else
                piece({p2, p1, p0});
        } else {
            line(i0, i1);
            line(i1, i2);
        }
        k += 2;
        PollAbort();
    }
    return RESULT_OK;
}

void AppendArcPieces(const std::vector<CArcPiece>& pieces, ElementList& out)
{
    const size_t before = out.size();
    for (const CArcPiece& piece : pieces) {
        AppendUsable(out, std::vector<AcGePoint2d>(piece.m_Points, piece.m_Points + piece.m_Count));
        if (g_AbortFlag) {
            TakeBack(out, before);
            throw ABORT_CODE;
        }
    }
}

int FollowSamplesByArcs(const std::vector<AcGePoint2d>& samples, double tolerance, ElementList& out)
{
    // Planning touches only this local vector, so a cancel during it leaves `out` as it was. After
    // a failed plan there is nothing to append.
    std::vector<CArcPiece> pieces;
    const int result = PlanSamplesByArcs(samples, tolerance, pieces);
    AppendArcPieces(pieces, out);
    return result;
}

int ApproximateByArcs(const CKlvElement& element, ElementList& out)
{
    const AcGeCurve2d* curve = element.GetCurve();
    // An element without a curve or parameter entries adds nothing and still gives RESULT_OK, so
    // success does not mean that `out` has grown.
    if (!curve || element.m_ParamEntries.empty())
        return RESULT_OK;
    std::vector<AcGePoint2d> points;
    for (const ParamEntry& entry : element.m_ParamEntries) {
        points.push_back(curve->evalPoint(entry.first));
        PollAbort();
    }
    // A closed curve's index leaves out the end that repeats its start.
    if (element.IsClosed() && !points.empty())
        points.push_back(points.front());
    FollowSamplesByArcs(points, ChainTolerance(), out);
    return RESULT_OK;
}
