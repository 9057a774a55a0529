// Conversion of one DXF entity record into a new database entity (not yet in
// a database, owned by the caller); null when the record's data is unusable.
#pragma once
#include "db/acdb.h"
#include "dxf/dxfpairs.h"

#include <dxflib/dl_entities.h>

#include <functional>
#include <vector>

namespace cadhost {
namespace dxf {

// Object coordinates of the normal to world coordinates (the arbitrary-axis rule).
AcGePoint3d OcsToWorld(const AcGeVector3d& normal, const AcGePoint3d& p);

AcDbEntity* MakeLine(const DL_LineData& d, const Pairs& p);
AcDbEntity* MakeArc(const DL_ArcData& d, const Pairs& p);
AcDbEntity* MakeCircle(const DL_CircleData& d, const Pairs& p);
AcDbEntity* MakeEllipse(const DL_EllipseData& d, const Pairs& p);
AcDbEntity* MakePoint(const DL_PointData& d, const Pairs& p);

AcDbEntity* MakeLwPolyline(const Pairs& p);
AcDbEntity* MakeSpline(const Pairs& p);
// POLYLINE with its VERTEX records: a 2D or 3D polyline; null for meshes.
AcDbEntity* MakeOldPolyline(const Pairs& head, const std::vector<Pairs>& vertices);
AcDbEntity* MakeHatch(const Pairs& p);
AcDbEntity* MakeWipeout(const Pairs& p);
AcDbEntity* MakeText(const Pairs& p);
// SOLID and TRACE.
AcDbEntity* MakeSolid(const Pairs& p);
// The dimension kind of its type; `block` finds its block of graphics by name.
AcDbEntity* MakeDimension(const Pairs& p, const std::function<AcDbObjectId(const std::string&)>& block);
// INSERT and MINSERT; `block` finds or makes the definition by its file name.
AcDbEntity* MakeInsert(const Pairs& p, const std::function<AcDbObjectId(const std::string&)>& block);

}  // namespace dxf
}  // namespace cadhost
