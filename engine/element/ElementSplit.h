// Cutting one element into pieces at curve parameters; the pieces are new
// elements appended to an output list, the element cut is left to the caller.
#pragma once
#include <deque>
#include <list>

#include "engine/element/ElementList.h"

class AcGeCurve2d;
class AcRxObject;
class CKlvElement;

typedef std::list<double> ParamList;

// Cuts the element at its m_SplitParams and empties them in every case.
// RESULT_FAIL when it has no curve or no stored parameter.
int SplitElementAtStoredParams(CKlvElement& element, ElementList& out);

// RESULT_OK when pieces were appended to `out` (a line is always replaced,
// by one copy when no interior parameter survives), RESULT_FAIL when nothing
// was split. Parameters outside the element's interval or not finite name no
// point of it and are ignored.
int SplitElementIntoPieces(CKlvElement& element, ParamList& params, ElementList& out);

// Sorts the parameters and drops those closer than `tolerance` to the last
// one kept; the first and the last always survive. RESULT_FAIL when empty.
int SortAndThinParams(const AcGeCurve2d* curve, ParamList& params, const double& tolerance);
// The same with a tolerance given as a length along the curve; the last entry
// has no protection.
int SortAndThinParamsByLength(const AcGeCurve2d* curve, ParamList& params, const double& length);
// A length along the curve in parameter units; infinite on a curve without
// length, where every parameter names the same point.
double LengthToParamTol(const AcGeCurve2d& curve, double length);

// Pieces [lower, p1], ..., [pn, upper] of a 2D curve at ascending parameters,
// each a new curve of the input's class and parameterisation; the input is
// never deleted. RESULT_OK when at least one piece was appended.
int SplitElementAtParams(const AcGeCurve2d* curve, ParamList& params, std::deque<AcGeCurve2d*>& out);

// The host's split of a drawing curve at ascending parameters; the pieces are
// new curves outside any database, owned by the caller.
int SplitCurveByArray(AcRxObject* entity, ParamList& params, std::list<AcRxObject*>& out);
