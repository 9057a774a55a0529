#include "engine/common/ArcSagitta.h"

#include <cmath>

#include "gepnt2d.h"
#include "gevec3d.h"

double ArcSagitta(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& center)
{
    const AcGeVector3d u(p0.x - center.x, p0.y - center.y, 0.0);
    const AcGeVector3d v(p1.x - center.x, p1.y - center.y, 0.0);
    const double angle = u.angleTo(v, AcGeVector3d::kZAxis);
    const double r = p0.distanceTo(center);
    const double k = p0.distanceTo(p1);
    // A chord of a half circle is a diameter: rounding may put it a hair
    // above 2r, which must not turn the height into NaN.
    const double h = std::sqrt(std::fmax(0.0, r * r - k * k * 0.25));
    double s = r - h;
    if (angle > 3.141592653589793)
        s = 2.0 * r - s;
    return s;
}
