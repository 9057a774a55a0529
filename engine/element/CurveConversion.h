// Host splines and ellipses as geometry-library 2D curves in the XY frame.
#pragma once

class AcDbEllipse;
class AcDbSpline;
class AcGeEllipArc2d;
class AcGeNurbCurve2d;

// A new curve owned by the caller, or null (with the error box) when the
// spline has no control data.
AcGeNurbCurve2d* SplineToNurbCurve2d(const AcDbSpline* spline);
// A new curve owned by the caller, over the ellipse's parameter range.
AcGeEllipArc2d* EllipseToEllipArc2d(const AcDbEllipse* ellipse);
