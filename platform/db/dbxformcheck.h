// Whether a transform keeps a planar curve of its kind. Circles, arcs and
// lightweight polylines live in a plane: what decides is how the map acts on
// that plane, not on the whole space (a block scaled 1.5, 1.5, 1 still maps
// its XY plane by one factor).
#pragma once
#include "ge/gemat3d.h"

namespace cadhost {
namespace db {

// True when the map scales every direction of the plane with this normal by
// one factor (a similarity of the plane onto its image, mirrors included);
// scale is that factor. Whatever it does across the plane does not count.
bool IsSimilarityInPlane(const AcGeMatrix3d& m, const AcGeVector3d& normal, double& scale);

}  // namespace db
}  // namespace cadhost
