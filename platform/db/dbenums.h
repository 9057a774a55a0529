// Enumerations shared by the database classes.
#pragma once

namespace AcDb {

enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Visibility { kVisible = 0, kInvisible = 1 };
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
// The numbering differs from Poly2dType: quadratic is 1 here but 2 there, so casting between the
// two would turn a quadratic spline into a fit curve.
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
// AcDbWipeout refuses kInvalid as a boundary type and yields no vertices under it.
enum ClipBoundaryType { kInvalid = 0, kRect = 1, kPoly = 2 };

}  // namespace AcDb
