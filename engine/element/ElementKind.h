// What an element's geometry is: the kind of its 2D curve, or a point.
#pragma once
#include <cstdint>

enum ElementKind : int16_t {
    ELEMENT_NONE = -1,           // nothing could be made (failed conversion, unknown class)
    ELEMENT_LINE = 0,            // AcGeLineSeg2d
    ELEMENT_ARC = 1,             // AcGeCircArc2d, an arc
    ELEMENT_CIRCLE = 2,          // AcGeCircArc2d, a full circle
    ELEMENT_POINT = 3,           // no curve, an AcGePoint2d
    ELEMENT_SPLINE = 4,          // AcGeNurbCurve2d
    ELEMENT_ELLIPTICAL_ARC = 5,  // AcGeEllipArc2d, an arc or a full ellipse
};
