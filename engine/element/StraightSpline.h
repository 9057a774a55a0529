// Whether a spline entity is close enough to its chord to be taken as a line.
#pragma once

class AcDbSpline;

// Open splines only: every point a m_DivCurveLength step along the curve
// lies within m_SubFuzz of the chord.
bool IsStraightSpline(const AcDbSpline* spline);
