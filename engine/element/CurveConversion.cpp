/*
 * Copies a spline or an ellipse of the drawing into a new plane curve by dropping the z
 * coordinates. Both functions answer a null entity with null and no message, and the caller owns
 * the curve they allocate. A spline that reports itself null or does not yield its NURBS data
 * brings up an error box before null is returned.
 */
#include "engine/element/CurveConversion.h"

#include "acadstrc.h"
#include "dbelipse.h"
#include "dbspline.h"
#include "gedblar.h"
#include "geell2d.h"
#include "gekvec.h"
#include "genurb2d.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gept2dar.h"
#include "gept3dar.h"
#include "gevec2d.h"
#include "gevec3d.h"
#include "frame/ErrorBox.h"

AcGeNurbCurve2d* SplineToNurbCurve2d(const AcDbSpline* spline)
{
    if (!spline)
        return nullptr;
    if (spline->isNull()) {
        ShowErrorBox(L"Error 33-488");
        return nullptr;
    }
    int degree = 0;
    Adesk::Boolean rational = false, closed = false, periodic = false;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knotValues, weights;
    double controlPtTol = 0.0, knotTol = 0.0;
    if (spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knotValues, weights, controlPtTol,
                             knotTol) != Acad::eOk) {
        ShowErrorBox(L"Error 33-477");
        return nullptr;
    }
    // Degree, knots and weights carry over unchanged, since dropping z from the control points
    // gives exactly the spline's projection onto the XY plane.
    AcGePoint2dArray points;
    for (int i = 0; i < controlPoints.length(); ++i)
        points.append(AcGePoint2d(controlPoints[i].x, controlPoints[i].y));
    const AcGeKnotVector knots(knotValues, AcGeKnotVector::globalKnotTolerance);
    AcGeNurbCurve2d* curve = rational ? new AcGeNurbCurve2d(degree, knots, points, weights, periodic)
                                      : new AcGeNurbCurve2d(degree, knots, points, periodic);
    if (closed)
        curve->makeClosed();
    return curve;
}

AcGeEllipArc2d* EllipseToEllipArc2d(const AcDbEllipse* ellipse)
{
    if (!ellipse)
        return nullptr;
    const AcGePoint3d center = ellipse->center();
    const AcGeVector3d major = ellipse->majorAxis();
    const AcGeVector3d minor = ellipse->minorAxis();
    // The entity's angles are polar angles of its end points; the 2D arc is
    // bounded by parameters, which agree with them only on a circle.
    double startParam = 0.0, endParam = 0.0;
    // With radii 2 and 1, the parameter of 45 degrees gives the point (1.41, 0.71), whose polar
    // angle is about 26.6 degrees.
    ellipse->getStartParam(startParam);
    ellipse->getEndParam(endParam);
    return new AcGeEllipArc2d(AcGePoint2d(center.x, center.y), AcGeVector2d(major.x, major.y),
                              AcGeVector2d(minor.x, minor.y), major.length(), minor.length(), startParam, endParam);
}
