#include <cmath>
#include <iterator>
#include <list>
#include <vector>

#include "acadstrc.h"
#include "dbcurve.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbspline.h"
#include "rxobject.h"
#include "engine/element/KlvElement.h"
#include "engine/loop/LineArcApprox.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"
#include "frame/SettingsData.h"
#include "job/compute/CurveGeometryCheck.h"
#include "job/compute/SplineSamples.h"
#include "job/DivData.h"

namespace {

void Gather(std::vector<double>& numbers, const AcGePoint3d& p)
{
    numbers.push_back(p.x);
    numbers.push_back(p.y);
    numbers.push_back(p.z);
}

void Gather(std::vector<double>& numbers, const AcGeVector3d& v)
{
    numbers.push_back(v.x);
    numbers.push_back(v.y);
    numbers.push_back(v.z);
}

void GatherSplineData(const AcDbSpline& spline, std::vector<double>& numbers)
{
    if (spline.isNull())
        return;
    int degree = 0;
    Adesk::Boolean rational = false, closed = false, periodic = false;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knots, weights;
    double controlPtTol = 0.0, knotTol = 0.0;
    if (spline.getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol,
                            knotTol) != Acad::eOk)
        return;
    for (const AcGePoint3d& p : controlPoints)
        Gather(numbers, p);
    for (double knot : knots)
        numbers.push_back(knot);
    for (double weight : weights)
        numbers.push_back(weight);
    numbers.push_back(controlPtTol);
    numbers.push_back(knotTol);
}

// Standard spline mode: the spline as lines and arcs through its division
// points, which the engine handles faster and more robustly than the spline,
// each within the thinning tolerance of the points it passes over. Where the
// spline's own bend let it be divided more coarsely than the run asks, its
// arcs are chorded no finer than it was divided.
void AppendSplineApproximation(const CSplineSamples& samples, ElementList& out)
{
    const auto last = out.empty() ? out.end() : std::prev(out.end());
    AppendArcPieces(samples.m_Pieces, out);
    if (!(samples.m_Step > g_RunParameters.m_DivCurveLength))
        return;
    for (auto it = last == out.end() ? out.begin() : std::next(last); it != out.end(); ++it)
        (*it)->m_ChordStep = samples.m_Step;
}

// Splines sampled before their elements are made: enough to keep every
// helper busy, few enough that the samples waiting stay small.
constexpr size_t kSplinesAhead = 256;

}  // namespace

bool CollectCurveGeometry(const AcRxObject* object)
{
    const AcDbCurve* curve = AcDbCurve::cast(object);
    if (!curve)
        return false;
    std::vector<double> numbers;
    AcGePoint3d point;
    if (curve->getStartPoint(point) == Acad::eOk)
        Gather(numbers, point);
    if (curve->getEndPoint(point) == Acad::eOk)
        Gather(numbers, point);
    if (const AcDbArc* arc = AcDbArc::cast(curve)) {
        numbers.push_back(arc->startAngle());
        numbers.push_back(arc->endAngle());
        numbers.push_back(arc->radius());
        Gather(numbers, arc->center());
    } else if (const AcDbCircle* circle = AcDbCircle::cast(curve)) {
        numbers.push_back(circle->radius());
        Gather(numbers, circle->center());
    } else if (const AcDbEllipse* ellipse = AcDbEllipse::cast(curve)) {
        Gather(numbers, ellipse->minorAxis());
        Gather(numbers, ellipse->majorAxis());
        Gather(numbers, ellipse->center());
    } else if (const AcDbSpline* spline = AcDbSpline::cast(curve)) {
        GatherSplineData(*spline, numbers);
    }
    if (numbers.empty())
        return false;
    for (double number : numbers)
        if (!std::isfinite(number))
            return false;
    return true;
}

int CDivData::BuildElements(const std::list<AcRxObject*>& entities, ElementList& out)
{
    // Elements keep the position of their entity in the list, which the
    // caller keeps alive and unchanged while they exist.
    std::list<AcRxObject*>& sources = const_cast<std::list<AcRxObject*>&>(entities);
    const bool accelerated = g_pSettings && g_pSettings->m_spline_mode == 1;
    std::vector<const AcDbSpline*> splines;
    if (!accelerated) {
        for (AcRxObject* entity : sources)
            if (const AcDbSpline* spline = AcDbSpline::cast(entity))
                splines.push_back(spline);
    }
    // The splines are sampled on helper threads while their elements are
    // made here, in the order of the entities.
    CSplineSampler sampler(splines, ChainTolerance(), kSplinesAhead);
    CSplineSamples samples;
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        if (!accelerated && AcDbSpline::cast(*it)) {
            sampler.Next(samples);
            AppendSplineApproximation(samples, out);
        } else {
            out.push_back(CKlvElement::FromEntity(it));
        }
    }
    return RESULT_OK;
}
