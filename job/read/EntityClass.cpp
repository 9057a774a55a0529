/*
 * Sorts an object into keep, explode or ignore, first by class descriptor and then by class name.
 */
#include "job/read/EntityClass.h"

#include "dbelipse.h"
#include "dbents.h"
#include "dbmain.h"
#include "dbpl.h"
#include "dbregion.h"
#include "dbspline.h"
#include "dbtable.h"
#include "rxobject.h"
#include "job/read/ExplodeClassNames.h"

int ClassifyEntityClass(AcRxObject* object)
{
    // The cast also turns away a null object, so isA() can be called below.
    if (!AcDbEntity::cast(object))
        return CLASS_IGNORE;
    AcRxClass* type = object->isA();
    if (type == AcDbLine::desc() || type == AcDbArc::desc() || type == AcDbCircle::desc() ||
        type == AcDbEllipse::desc())
        return CLASS_KEEP;
    if (type == AcDb2dPolyline::desc() || type == AcDb3dPolyline::desc() || type == AcDbPolyline::desc() ||
        type == AcDbRegion::desc() || type == AcDbSpline::desc() || type == AcDbMline::desc() ||
        type == AcDbTable::desc() || type == AcDbMPolygon::desc())
        return CLASS_EXPLODE;
    // Comes last, so a listed name can add a class to those exploded but cannot override one that
    // is kept.
    if (type && IsExplodeClassName(type->name()))
        return CLASS_EXPLODE;
    return CLASS_IGNORE;
}
