/*
 * Turns a curve into straight segments and takes a bounding box from such segments. Samples come
 * first, as pairs of point and parameter: a spline evaluates its parameter entries and thins them,
 * another curve reads the points its entries link to. Two consecutive samples then yield a chord
 * and its pushed copy, appended to the caller's list.
 */
#include "engine/element/ChordBands.h"

#include <algorithm>
#include <cfloat>
#include <list>
#include <utility>

#include "gecurv2d.h"
#include "gelnsg2d.h"
#include "gepnt2d.h"
#include "getol.h"
#include "gevec2d.h"
#include "engine/element/ChordThinning.h"
#include "frame/DebugTrace.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"

namespace {

// A sample point with its curve parameter.
typedef std::pair<AcGePoint2d, double> Sample;
// A list, because thinning erases the middle sample while the iterators to its neighbours stay in
// use.
typedef std::list<Sample> SampleList;

void AppendBands(const AcGeCurve2d& curve, const SampleList& samples, Segment2dList& out)
{
    // On an empty list std::next(a) below would step past the end; a lone sample has no chord.
    if (samples.size() < 2)
        return;
    for (auto a = samples.begin(), b = std::next(a); b != samples.end(); ++a, ++b) {
        const AcGePoint2d& pa = a->first;
        const AcGePoint2d& pb = b->first;
        out.emplace_back(pa, pb);
        // The bulge is measured at the middle parameter. For the chord (0,0)-(10,0) and a curve
        // point (5,1), the foot is (5,0), the push (0,1.4) and the second segment
        // (0,1.4)-(10,1.4).
        const AcGePoint2d middle = curve.evalPoint((a->second + b->second) * 0.5);
        const AcGePoint2d foot = AcGeLineSeg2d(pa, pb).closestPointTo(middle, AcGeContext::gTol);
        const AcGeVector2d push = (middle - foot) * 1.4;
        out.emplace_back(pa + push, pb + push);
    }
}

void SplineSamples(const CKlvElement& element, SampleList& samples)
{
    const AcGeCurve2d& curve = *element.GetCurve();
    for (const ParamEntry& entry : element.m_ParamEntries)
        samples.emplace_back(curve.evalPoint(entry.first), entry.first);
    // With fewer than three samples this returns RESULT_FAIL and leaves the list untouched, so the
    // result needs no check.
    ThinByChords(
        samples, ChainTolerance(), [](const Sample& s) { return s.first; },
        [](SampleList& list, SampleList::iterator at) { return list.erase(at); });
}

// The samples the index links designate; an entry without a usable link
// stands for no sample.
void IndexedSamples(const CKlvElement& element, SampleList& samples)
{
    for (const ParamEntry& entry : element.m_ParamEntries) {
        const SampleTree::const_iterator* link = boost::any_cast<SampleTree::const_iterator>(&entry.second);
        if (!link) {
            DebugTrace(L"\nEmpty!");
            continue;
        }
        const SamplePoint& p = (*link)->first;
        samples.emplace_back(AcGePoint2d(p.get<0>(), p.get<1>()), entry.first);
    }
}

}  // namespace

int BuildChordSegments(const CKlvElement& element, Segment2dList& out)
{
    if (!element.GetCurve())
        return RESULT_OK;
    SampleList samples;
    if (element.IsSpline())
        SplineSamples(element, samples);
    else
        IndexedSamples(element, samples);
    AppendBands(*element.GetCurve(), samples, out);
    return RESULT_OK;
}

void CKlvElement::SetBoxFromSegments(const Segment2dList& segments)
{
    // Without segments the old box stays; the inverted start values below would otherwise be
    // stored as the box.
    if (segments.empty())
        return;
    AcGePoint2d low(DBL_MAX, DBL_MAX);
    AcGePoint2d high(-DBL_MAX, -DBL_MAX);
    for (const Segment2d& segment : segments) {
        for (const AcGePoint2d& p : {segment.first, segment.second}) {
            low.set(std::min(low.x, p.x), std::min(low.y, p.y));
            high.set(std::max(high.x, p.x), std::max(high.y, p.y));
        }
    }
    m_BoxMin = low;
    m_BoxMax = high;
}
