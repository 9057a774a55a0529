// Dividing curves and elements into parameter samples and thinning them.
#pragma once
#include <deque>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include "gepnt2d.h"

class AcDbCurve;
class AcRxObject;
class CKlvElement;

// A point with an object it owns: thinning deletes the object of an entry it removes.
typedef std::pair<AcGePoint2d, AcRxObject*> PointEntry;
typedef std::list<PointEntry> PointEntryList;

// The start parameter, the parameters every m_DivCurveLength of length while
// below the curve's length, and the end parameter unless the curve is closed;
// a long curve is divided by the longer step its own bend allows (see
// LimitCurveDivisionStep). `usedStep`, when given, gets the step divided by.
// Null leaves the parameters as they are. RESULT_OK.
int GetCurveDivisionParams(const AcDbCurve* curve, std::deque<double>& params, double* usedStep = nullptr);

// The bounds of the element's 2D curve (the upper one only when the element
// is open) and samples equally spaced in parameter about `step` of length
// apart; the last one at least 0.9 of a spacing before the upper bound.
void DivideElementByLength(const CKlvElement& element, const double& step, std::set<double>& params);
// The element's points at the parameters of DivideElementByLength, in
// ascending parameter; `params` is a buffer the caller may reuse and holds
// their parameters after.
void DivideElementToPoints(const CKlvElement& element, const double& step, std::vector<double>& params,
                           std::vector<AcGePoint2d>& points);

// Drops parameters whose curve point lies within m_MainFuzz of the chord of
// its neighbours, in passes; RESULT_FAIL for fewer than three parameters.
int SimplifyCurveParams(const CKlvElement& element, std::set<double>& params);
// The same for points, with the given tolerance.
int SimplifyPointList(std::list<AcGePoint2d>& points, const double& tolerance);
int SimplifyPointEntries(PointEntryList& entries, const double& tolerance);
