/*
 * Finds the point of an element nearest to a given point and records the cut parameter it implies.
 * A spline is searched in two steps: the sample tree gives the nearest sample, then bisection
 * refines the parameter between that sample and one neighbour. The result carries a parameter only
 * from that search; GiveClosestParam uses it directly, or else asks the element for the parameter
 * at the point. Both ways end in AddSplitParam, which keeps non-finite values out of the set.
 */
#include "engine/element/ClosestPointOnElement.h"

#include <boost/geometry.hpp>
#include <iterator>
#include <vector>

#include "gecurv2d.h"
#include "gepnt2d.h"
#include "gevec2d.h"
#include "engine/element/KlvElement.h"
#include "engine/common/NonFinite.h"
#include "engine/run/RunParameters.h"
#include "frame/ErrorBox.h"

namespace {

// Enough halvings to reach the last bit of any double interval: a tolerance
// of zero or not a number must still end the bisection.
const int kMaxHalvings = 200;

double SquaredDistance(const AcGePoint2d& a, const AcGePoint2d& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Halves [lo, hi] towards the side of p until its two end points lie within
// m_ElementalFuzz of each other; the middle parameter.
double BisectTowards(const AcGeCurve2d& curve, double lo, double hi, const AcGePoint2d& p)
{
    // On a curve whose point is (t,0), with lo 0, hi 8 and p (5,0): from mid 4, p lies on the side
    // of hi, so lo becomes 4; from mid 6 it lies on the other side, so hi becomes 6.
    const double fuzz = g_RunParameters.m_ElementalFuzz;
    for (int i = 0; i < kMaxHalvings && !(curve.evalPoint(lo).distanceTo(curve.evalPoint(hi)) <= fuzz); ++i) {
        const double mid = (lo + hi) * 0.5;
        // Adjacent doubles have no value between them, so the interval cannot shrink further.
        if (mid == lo || mid == hi)
            break;
        const AcGePoint2d atMid = curve.evalPoint(mid);
        const AcGeVector2d towardsHigh = curve.evalPoint(hi) - atMid;
        if (towardsHigh.angleTo(p - atMid) < GetHalfPi())
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) * 0.5;
}

void ClosestPointOnSpline(const CKlvElement& element, ClosestPointResult& out, const AcGePoint2d& p)
{
    const AcGeCurve2d* curve = element.GetCurve();
    const ParamEntryList& entries = element.m_ParamEntries;
    if (!curve || entries.empty() || element.m_SampleTree.empty())
        return;
    namespace bgi = boost::geometry::index;
    std::vector<SampleValue> nearest;
    element.m_SampleTree.query(bgi::nearest(SamplePoint(p.x, p.y), 1), std::back_inserter(nearest));
    if (nearest.empty())
        return;
    // The tree's value holds an iterator into m_ParamEntries, so a change to that list that
    // invalidates iterators must be followed by refilling the tree.
    const ParamEntryList::const_iterator entry = nearest.front().second;
    const size_t i = static_cast<size_t>(std::distance(entries.cbegin(), entry));
    const AcGePoint2d sample(nearest.front().first.get<0>(), nearest.front().first.get<1>());
    const double own = entry->first;
    const bool hasPrev = i > 0;
    const bool hasNext = i + 1 < entries.size();
    const double prev = hasPrev ? entries[i - 1].first : own;
    const double next = hasNext ? entries[i + 1].first : own;
    if (prev == next)
        ShowErrorBox(L"Critical Param Error!");

    // Probes one m_ParamTol to either side tell where the distance falls; when both lie farther
    // away than the sample, t stays at the sample's own parameter.
    const double d0 = SquaredDistance(p, sample);
    const double dA = SquaredDistance(p, curve->evalPoint(own - element.m_ParamTol));
    const double dB = SquaredDistance(p, curve->evalPoint(own + element.m_ParamTol));
    double t = own;
    if (hasPrev && hasNext) {
        if (dB > dA) {
            if (dA <= d0)
                t = BisectTowards(*curve, prev, own, p);
        } else if (dB <= d0) {
            t = BisectTowards(*curve, own, next, p);
        }
    } else if (hasPrev && dA <= d0) {
        t = BisectTowards(*curve, prev, own, p);
    } else if (hasNext && dB <= d0) {
        t = BisectTowards(*curve, own, next, p);
    }
    out.parameter = t;
    out.point = curve->evalPoint(t);
}

}  // namespace

void GetClosestPointOnElement(const CKlvElement& element, ClosestPointResult& out, const AcGePoint2d& p)
{
    // Clears what a reused result held, so that no stale parameter reaches GiveClosestParam.
    out.point = AcGePoint2d::kOrigin;
    out.parameter = boost::any();
    if (element.IsPoint()) {
        if (element.GetPointPtr())
            out.point = *element.GetPointPtr();
        return;
    }
    // No point of the element is nearest to a point that is not a number.
    if (IsNonFiniteXY(p))
        return;
    if (element.IsSpline()) {
        ClosestPointOnSpline(element, out, p);
        return;
    }
    if (const AcGeCurve2d* curve = element.GetCurve())
        out.point = curve->closestPointTo(p, gEngineTol);
}

bool AddSplitParam(CKlvElement& element, double t)
{
    if (IsNonFinite(t))
        return false;
    // A parameter that is already in the set still counts as recorded.
    element.m_SplitParams.insert(t);
    return true;
}

bool GiveClosestParam(CKlvElement& element, const ClosestPointResult& closest)
{
    if (closest.parameter.empty()) {
        double t = 0.0;
        return element.GetParamAtPoint(closest.point, t) && AddSplitParam(element, t);
    }
    // The cast needs the exact type: a parameter stored as anything but a double records nothing.
    if (const double* t = boost::any_cast<double>(&closest.parameter))
        return AddSplitParam(element, *t);
    return false;
}
