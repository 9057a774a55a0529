/*
 * Turns elements into straight segments and answers whether a stored element's segments intersect
 * a window. `Add` chords an element into `m_Scratch`, sets its box from the result, and then
 * either packs the segments into the shared vertex array or remembers only the element. `m_Ends`,
 * `m_Forms` and `m_FirstBlock` hold one entry per range, so they grow and shrink together. `Meets`
 * reads the packed vertices, through run boxes for long ranges, or chords the remembered element
 * again. That second path writes the mutable buffers although the method is const, and needs the
 * elements to outlive the set.
 */
#include "engine/passes/SegmentIndex.h"

#include <algorithm>
#include <boost/geometry/algorithms/assign.hpp>
#include <boost/geometry/algorithms/expand.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <cmath>
#include <cstring>

#include "gearc2d.h"
#include "gepnt2d.h"
#include "engine/common/NonFinite.h"
#include "engine/element/ChordBands.h"
#include "engine/element/CurveDivision.h"
#include "engine/element/DivisionLimit.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

// The chord points of an arc or circle: a copy whose radius is raised by half
// the height of one chord, so that its chords straddle the true curve, divided
// into `minPieces` or more equal pieces. The copy is `straddling`, made on the
// first call and given each curve in turn: it has no source and no id of its
// own to draw, like a clone, whose division it repeats.
void StraddlingChordPoints(const CKlvElement& element, const double& minPieces,
                           std::unique_ptr<CKlvElement>& straddling, std::vector<double>& params,
                           std::vector<AcGePoint2d>& points)
{
    const double length = element.m_Length;
    // Rounded up, so a piece is never longer than the run's step: length 10 at step 3 gives 4
    // pieces of 2.5. If `minPieces` is 6, it wins below and the pieces shrink to about 1.67.
    double pieces = std::ceil(length / g_RunParameters.m_DivCurveLength);
    if (element.m_ChordStep > g_RunParameters.m_DivCurveLength) {
        // A piece of a curve held to its own bend: as finely as that curve was
        // divided, and never coarser than the arc's own bend allows; a bend
        // that cannot be measured leaves the run's count.
        const double own = SagittaPieces(*element.GetCurve(), false, length, g_RunParameters.m_SubFuzz);
        // With length 100 and a run step of 1 the count starts at 100. A chord step of 20 asks for
        // 5 pieces and a bend of 7.3 for more, so 8 remain.
        if (std::isfinite(own))
            pieces = std::min(pieces, std::ceil(std::max(length / element.m_ChordStep, own)));
    }
    // A step of zero or not a number would give pieces without end.
    if (!std::isfinite(pieces) || pieces < minPieces)
        pieces = minPieces;
    // Never more chords than the curve's own bend needs.
    const double step = LimitDivisionStep(*element.GetCurve(), false, length, length / pieces);
    // `ElementChords` calls this only after checking that one of the two pointers is set, so the
    // dereference relies on that check.
    const AcGeCircArc2d& curve = element.AsArc() ? *element.AsArc() : *element.AsCircle();
    const double r = curve.radius();
    // Never the root of a negative: fewer than three pieces of a whole circle.
    const double rise = r - std::sqrt(std::max(0.0, r * r - step * step * 0.25));
    if (!straddling)
        straddling.reset(CKlvElement::FromCurve(new AcGeCircArc2d(curve), element.GetKind()));
    AcGeCircArc2d& copy = *static_cast<AcGeCircArc2d*>(straddling->GetCurve());
    // Overwriting the whole curve each time starts again from the true radius; otherwise the
    // enlargements of successive elements would add up.
    copy = curve;
    // For r = 5 and step = 6 the rise is 5 - sqrt(25 - 9) = 1 and the copy gets radius 5.5: chord
    // ends lie outside the curve, chord middles inside.
    copy.setRadius(r + 0.5 * rise);
    straddling->m_Kind = element.GetKind();
    // The length is the source curve's, not the enlarged copy's, to agree with the length from
    // which `step` was derived.
    straddling->m_Length = element.m_Length;
    straddling->m_ParamTol = element.m_ParamTol;
    DivideElementToPoints(*straddling, step, params, points);
}

// The first and last chord points lie on the enlarged radius, so they are replaced by the
// element's own end points where it gives exactly two. Neighbouring chords still share identical
// joints, which lets `Keep` store them as a chain. Fewer than two points give no chord.
void ArcChords(const CKlvElement& element, const std::vector<AcGePoint2d>& chordPoints, Segment2dList& out)
{
    CEndPoints ends;
    const bool pinned = element.GetEndPoints(ends) == RESULT_OK && ends.size() == 2 && chordPoints.size() >= 2;
    for (size_t i = 1; i < chordPoints.size(); ++i) {
        const AcGePoint2d& a = pinned && i == 1 ? ends.front() : chordPoints[i - 1];
        const AcGePoint2d& b = pinned && i + 1 == chordPoints.size() ? ends.back() : chordPoints[i];
        out.emplace_back(a, b);
    }
}

void CircleChords(const std::vector<AcGePoint2d>& chordPoints, Segment2dList& out)
{
    if (chordPoints.empty())
        return;
    for (size_t i = 1; i < chordPoints.size(); ++i)
        out.emplace_back(chordPoints[i - 1], chordPoints[i]);
    // The closing chord ends on the very first point, so n points give n chords and `Keep` can
    // recognise a ring.
    out.emplace_back(chordPoints.back(), chordPoints.front());
}

// The element's segments into `out` (emptied first); the box is the caller's.
void ElementChords(const CKlvElement& element, const double& minArc, const double& minCircle,
                   std::unique_ptr<CKlvElement>& straddling, std::vector<double>& params,
                   std::vector<AcGePoint2d>& points, Segment2dList& out)
{
    out.clear();
    switch (element.GetKind()) {
    case ELEMENT_LINE: {
        CEndPoints ends;
        if (element.GetEndPoints(ends) == RESULT_OK && ends.size() == 2)
            out.emplace_back(ends.front(), ends.back());
        break;
    }
    case ELEMENT_ARC:
        if (element.AsArc()) {
            StraddlingChordPoints(element, minArc, straddling, params, points);
            ArcChords(element, points, out);
        }
        break;
    case ELEMENT_CIRCLE:
        if (element.AsCircle()) {
            StraddlingChordPoints(element, minCircle, straddling, params, points);
            CircleChords(points, out);
        }
        break;
    case ELEMENT_POINT:
        // `out` stays empty here, so `Add` returns 0 and leaves the element's box untouched.
        ShowErrorBox(L"Error 32-46");
        break;
    case ELEMENT_SPLINE:
    case ELEMENT_ELLIPTICAL_ARC:
        BuildChordSegments(element, out);
        break;
    default:
        break;
    }
}

bool IsFiniteChord(const Segment2d& chord) { return !IsNonFiniteXY(chord.first) && !IsNonFiniteXY(chord.second); }

// The same bits: a joint kept once must give back the very points.
bool SamePoint(const AcGePoint2d& a, const AcGePoint2d& b)
{
    // Unlike ==, this tells 0.0 from -0.0 and lets a NaN match its own bit pattern.
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
}

}  // namespace

CChordSet::CChordSet() = default;
// Defined where KlvElement.h is included, because destroying `m_Straddling` needs the complete
// type that the header only forward-declares.
CChordSet::~CChordSet() = default;

size_t CChordSet::Add(CKlvElement& element, const double& minArc, const double& minCircle)
{
    ElementChords(element, minArc, minCircle, m_Straddling, m_Params, m_Points, m_Scratch);
    if (!m_Scratch.empty())
        element.SetBoxFromSegments(m_Scratch);
    if (m_KeepSegments) {
        Keep(m_Scratch);
    } else {
        // The element goes in before `AddEmpty`, which pads `m_Elements` with null when it is
        // shorter than `m_Ends`. In the other order the null would take this range's slot.
        m_Elements.push_back(&element);
        // One pair of minimum counts serves the whole set, so every `Add` in this mode has to pass
        // the same values for `Meets` to rebuild the same segments.
        m_MinArc = minArc;
        m_MinCircle = minCircle;
        AddEmpty();
    }
    return m_Scratch.size();
}

// Reads the buffer left by `Add`, so ask before `Compact` empties it or an elements-only `Meets`
// refills it. No segments at all also gives true, so the count needs its own check.
bool CChordSet::LastIsFinite() const { return std::all_of(m_Scratch.begin(), m_Scratch.end(), IsFiniteChord); }

// Three joined segments take 4 vertices as a chain, 3 as a ring and 6 as pairs. A single segment
// is a chain of two.
void CChordSet::Keep(const Segment2dList& segments)
{
    bool chain = !segments.empty();
    for (size_t i = 1; i < segments.size() && chain; ++i)
        chain = SamePoint(segments[i - 1].second, segments[i].first);
    const bool ring = chain && segments.size() >= 2 && SamePoint(segments.back().second, segments.front().first);
    if (chain) {
        for (const Segment2d& segment : segments)
            m_Vertices.push_back(segment.first);
        if (!ring)
            m_Vertices.push_back(segments.back().second);
    } else {
        for (const Segment2d& segment : segments) {
            m_Vertices.push_back(segment.first);
            m_Vertices.push_back(segment.second);
        }
    }
    m_Ends.push_back(m_Vertices.size());
    m_Forms.push_back(ring ? FORM_RING : chain ? FORM_CHAIN : FORM_PAIRS);
    // Comes last because `AddBlocks` reads the new range through `m_Ends` and `m_Forms`.
    AddBlocks(m_Ends.size() - 1);
}

void CChordSet::AddBlocks(size_t range)
{
    const size_t count = Count(range);
    // Below 64 segments no boxes are made. A range of 70 gets three, over segments 0-31, 32-63 and
    // 64-69.
    if (count < 2 * kBlockChords) {
        m_FirstBlock.push_back(kNoBlocks);
        return;
    }
    m_FirstBlock.push_back(m_Blocks.size());
    for (size_t i = 0; i < count; i += kBlockChords) {
        const size_t end = std::min(count, i + kBlockChords);
        Box2d box;
        // An inverted box lets the first `expand` set both corners; a box starting at the origin
        // would wrongly include it.
        boost::geometry::assign_inverse(box);
        bool finite = true;
        for (size_t k = i; k < end && finite; ++k) {
            const Segment2d chord = Chord(range, k);
            finite = IsFiniteChord(chord);
            boost::geometry::expand(box, chord.first);
            boost::geometry::expand(box, chord.second);
        }
        // What a segment that is not a number meets is its own test's to say.
        if (!finite)
            box = Box2d(AcGePoint2d(-INFINITY, -INFINITY), AcGePoint2d(INFINITY, INFINITY));
        m_Blocks.push_back(box);
    }
}

// Valid only for a range that has run boxes, which `Meets` checks first. `block` advances in the
// loop header, so it stays in step with `i` when a run is skipped.
bool CChordSet::MeetsByBlocks(size_t range, const Box2d& window) const
{
    const size_t count = Count(range);
    const Box2d* block = m_Blocks.data() + m_FirstBlock[range];
    for (size_t i = 0; i < count; i += kBlockChords, ++block) {
        if (!boost::geometry::intersects(*block, window))
            continue;
        const size_t end = std::min(count, i + kBlockChords);
        for (size_t k = i; k < end; ++k)
            if (boost::geometry::intersects(Chord(range, k), window))
                return true;
    }
    return false;
}

void CChordSet::AddEmpty()
{
    m_Ends.push_back(m_Vertices.size());
    m_Forms.push_back(FORM_PAIRS);
    m_FirstBlock.push_back(kNoBlocks);
    // Keeps `m_Elements` indexed by range; `Meets` answers false for the null.
    if (!m_KeepSegments && m_Elements.size() < m_Ends.size())
        m_Elements.push_back(nullptr);
}

void CChordSet::DropLast()
{
    if (m_Ends.empty())
        return;
    m_Ends.pop_back();
    m_Forms.pop_back();
    // Run boxes are appended in range order, so cutting back to this range's first box removes its
    // boxes alone.
    if (m_FirstBlock.back() != kNoBlocks)
        m_Blocks.resize(m_FirstBlock.back());
    m_FirstBlock.pop_back();
    if (m_Elements.size() > m_Ends.size())
        m_Elements.pop_back();
    // With the last end popped, the new last end is where the dropped range began.
    m_Vertices.resize(m_Ends.empty() ? 0 : m_Ends.back());
}

void CChordSet::Compact()
{
    m_Vertices.shrink_to_fit();
    m_Ends.shrink_to_fit();
    m_Forms.shrink_to_fit();
    m_FirstBlock.shrink_to_fit();
    m_Blocks.shrink_to_fit();
    m_Elements.shrink_to_fit();
    // Assigning a new list releases the buffer, whereas `clear` would keep its capacity.
    m_Scratch = Segment2dList();
}

size_t CChordSet::Count(size_t range) const
{
    const size_t vertices = m_Ends[range] - First(range);
    switch (m_Forms[range]) {
    case FORM_CHAIN:
        // `Keep` makes a chain only from at least one segment, hence two vertices, so this cannot
        // wrap below zero.
        return vertices - 1;
    case FORM_RING:
        return vertices;
    default:
        return vertices / 2;
    }
}

Segment2d CChordSet::Chord(size_t range, size_t i) const
{
    const AcGePoint2d* v = m_Vertices.data() + First(range);
    switch (m_Forms[range]) {
    case FORM_CHAIN:
        return Segment2d(v[i], v[i + 1]);
    case FORM_RING:
        // In a ring of 10 vertices, segment 9 runs from `v[9]` back to `v[0]`.
        return Segment2d(v[i], i + 1 < Count(range) ? v[i + 1] : v[0]);
    default:
        return Segment2d(v[2 * i], v[2 * i + 1]);
    }
}

// Chooses the form once per range instead of once per segment as `Chord` does, and stops at the
// first hit.
template <class Test>
bool CChordSet::AnyChord(size_t range, Test test) const
{
    const AcGePoint2d* v = m_Vertices.data() + First(range);
    const size_t count = Count(range);
    switch (m_Forms[range]) {
    case FORM_CHAIN:
        for (size_t i = 0; i < count; ++i)
            if (test(Segment2d(v[i], v[i + 1])))
                return true;
        return false;
    case FORM_RING:
        for (size_t i = 0; i + 1 < count; ++i)
            if (test(Segment2d(v[i], v[i + 1])))
                return true;
        return count > 0 && test(Segment2d(v[count - 1], v[0]));
    default:
        for (size_t i = 0; i < count; ++i)
            if (test(Segment2d(v[2 * i], v[2 * i + 1])))
                return true;
        return false;
    }
}

bool CChordSet::Meets(size_t range, const Box2d& window) const
{
    const auto meets = [&window](const Segment2d& chord) { return boost::geometry::intersects(chord, window); };
    if (m_KeepSegments) {
        // Run boxes could wrongly rule out segments when the window has a non-finite corner, so
        // such a window is tested against each segment.
        const bool finiteWindow = !IsNonFiniteXY(window.min_corner()) && !IsNonFiniteXY(window.max_corner());
        if (m_FirstBlock[range] != kNoBlocks && finiteWindow)
            return MeetsByBlocks(range, window);
        return AnyChord(range, meets);
    }
    if (!m_Elements[range])
        return false;
    ElementChords(*m_Elements[range], m_MinArc, m_MinCircle, m_Straddling, m_Params, m_Points, m_Scratch);
    return std::any_of(m_Scratch.begin(), m_Scratch.end(), meets);
}

// Uses a temporary set holding only range 0, so entries get the same chords, and the element the
// same box, as through `CChordSet::Add`. An element without segments adds no entries and still
// returns `RESULT_OK`.
int DividePointItem(const ElementList::iterator& position, SegmentEntryList& entries, size_t trait,
                    const double& minArc, const double& minCircle)
{
    CChordSet chords;
    const size_t count = chords.Add(**position, minArc, minCircle);
    for (size_t i = 0; i < count; ++i)
        entries.emplace_back(chords.Chord(0, i), trait);
    return RESULT_OK;
}
