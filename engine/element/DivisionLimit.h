// How many pieces a division of one curve may have. The division lengths come
// from the other curves of the drawing, so one large curve among small ones
// would otherwise be cut into millions of pieces; its own bend says how many
// chords keep within the run's straightness tolerance of it.
#pragma once

class AcDbCurve;
class AcGeCurve2d;

// Below this a division is never held back, so that drawings of curves of
// like sizes divide exactly as asked.
constexpr double kDivisionFloorPieces = 16384.0;
// No division of one curve goes beyond this.
constexpr double kDivisionCapPieces = 131072.0;

// Pieces equally spaced in parameter (`byLength` false) or in length (of the
// curve's `length`) whose chords stay within `tolerance` of the curve: a piece of the curve with the
// second derivative M strays h * h * M / 8 from its chord (for a circle of
// radius R, pi * sqrt(R / 2 tolerance) to the turn). Not finite when the
// curve's bend cannot be measured or the tolerance is not above 0.
double SagittaPieces(const AcGeCurve2d& curve, bool byLength, double length, double tolerance);

// The most pieces a division of the curve may have in this run: the sagitta
// pieces at m_SubFuzz, within [floor, kDivisionCapPieces].
double DivisionPieceLimit(const AcGeCurve2d& curve, bool byLength, double length,
                          double floor = kDivisionFloorPieces);

// `step`, or the longer one that divides `length` into the limit of pieces;
// a step of zero or less stays as it is.
double LimitDivisionStep(const AcGeCurve2d& curve, bool byLength, double length, double step);

// `step` for one of the arcs along a ring of `ringLength`: the floor is the
// ring's, each arc holding its share of it, since a large curve stands in a
// ring as thousands of arcs and the floor of each would add up to millions of
// points. An arc that is the whole ring divides as LimitDivisionStep does.
double LimitRingArcStep(const AcGeCurve2d& curve, double length, double ringLength, double step);

// The same for a drawing curve divided by length: a spline by its plane
// curve; any other curve, one the plane curve of which cannot be made, to
// at most kDivisionCapPieces.
double LimitCurveDivisionStep(const AcDbCurve& curve, double length, double step);
