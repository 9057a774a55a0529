// Makes every built-in class known by name before the first look-up.
#include "db/acdb.h"
#include "db/dbdim.h"
#include "db/dbsolid.h"

namespace cadhost {
namespace db {

// Touches the descriptor of each class listed below. A new built-in class has to be added to the
// list to be covered by this call.
void RegisterBuiltinClasses()
{
    // A function-local static is initialised once, even when several threads arrive together, so
    // repeated calls cost next to nothing.
    static const bool done = [] {
        // The array exists for the desc() calls in its initialiser. These run from left to right,
        // so AcDbEntity comes before AcDbCurve, and AcDbCurve before AcDbLine.
        const AcRxClass* classes[] = {
            AcDbObject::desc(), AcDbEntity::desc(), AcDbDatabase::desc(), AcDbSymbolTable::desc(),
            AcDbSymbolTableRecord::desc(), AcDbBlockTable::desc(), AcDbBlockTableRecord::desc(),
            AcDbLayerTable::desc(), AcDbLayerTableRecord::desc(), AcDbDictionary::desc(), AcDbGroup::desc(), AcDbCurve::desc(), AcDbLine::desc(),
            AcDbArc::desc(), AcDbCircle::desc(), AcDbEllipse::desc(), AcDbPolyline::desc(), AcDbBlockReference::desc(),
            AcDbMInsertBlock::desc(), AcDbHatch::desc(), AcDbWipeout::desc(),
            AcDbPoint::desc(), AcDbText::desc(), AcDbMText::desc(), AcDbDimension::desc(),
            AcDbVertex::desc(), AcDb2dVertex::desc(), AcDb3dPolylineVertex::desc(), AcDb2dPolyline::desc(),
            AcDb3dPolyline::desc(), StoredPiecesEntity::desc(), AcDbRegion::desc(), AcDbMline::desc(),
            AcDbTable::desc(), AcDbMPolygon::desc(), AcDbProxyEntity::desc(), AcDbSpline::desc(),
            DimensionData::desc(), AcDbRotatedDimension::desc(), AcDbAlignedDimension::desc(),
            AcDb2LineAngularDimension::desc(), AcDbDiametricDimension::desc(), AcDbRadialDimension::desc(),
            AcDb3PointAngularDimension::desc(), AcDbOrdinateDimension::desc(), FilledQuad::desc(),
            AcDbSolid::desc(), AcDbTrace::desc(),
        };
        // Always true; it gives the lambda a value to store and makes use of the array.
        return sizeof(classes) > 0;
    }();
    (void)done;
}

}  // namespace db
}  // namespace cadhost
