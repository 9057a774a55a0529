#include "db/dbxformcheck.h"

#include "db/curvegeom.h"

#include <cmath>

namespace cadhost {
namespace db {

bool IsSimilarityInPlane(const AcGeMatrix3d& m, const AcGeVector3d& normal, double& scale)
{
    const PlaneFrame f = PlaneFrame::ocs(normal);
    const AcGeVector3d x = m.apply(f.xAxis), y = m.apply(f.yAxis);
    const double lx = x.length(), ly = y.length();
    scale = lx;
    if (!(lx > 0.0 && ly > 0.0) || !std::isfinite(lx) || !std::isfinite(ly))
        return false;
    // Relative tolerances: rotations by arbitrary angles round in the last bits.
    return std::fabs(lx - ly) <= 1e-10 * std::fmax(lx, ly) && std::fabs(x.dotProduct(y)) <= 1e-10 * lx * ly;
}

}  // namespace db
}  // namespace cadhost
