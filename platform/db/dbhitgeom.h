// Host side: how an entity meets a rectangle of the XY plane, for window and
// crossing selection and for drawing.
#pragma once
#include "db/dbentity.h"
#include "ge/gepnt2d.h"

namespace cadhost {
namespace db {

// Entirely inside the box (boundary included).
bool EntityInWindow(const AcDbEntity* entity, const AcGePoint2d& lo, const AcGePoint2d& hi);
// Inside the box or touching it anywhere.
bool EntityTouchesBox(const AcDbEntity* entity, const AcGePoint2d& lo, const AcGePoint2d& hi);

}  // namespace db
}  // namespace cadhost
