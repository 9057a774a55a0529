/*
 * Works out the matrix that places a block definition's entities as a reference shows them.
 * Failure shows only in an unchanged matrix, so callers should pass one with a meaningful start
 * value.
 */
#include "job/read/BlockTransform.h"

#include "acadstrc.h"
#include "dbents.h"
#include "dbid.h"
#include "dbobjptr.h"
#include "dbsymtb.h"
#include "rxobject.h"
#include "frame/ResultCodes.h"

int GetBlockTransform(AcRxObject* object, AcGeMatrix3d& transform)
{
    AcDbBlockReference* reference = AcDbBlockReference::cast(object);
    if (!reference)
        return RESULT_OK;
    AcDbObjectPointer<AcDbBlockTableRecord> definition(reference->blockTableRecord(), AcDb::kForRead);
    if (definition.openStatus() != Acad::eOk)
        return RESULT_OK;
    AcGeMatrix3d m = reference->blockTransform();
    const AcGePoint3d origin = definition->origin();
    if (!origin.isEqualTo(AcGePoint3d::kOrigin, AcGeContext::gTol)) {
        // The base point is turned and scaled as a vector. With base (2,0,0), scale 3 and
        // insertion at (10,0,0), the shift is 6 and the translation becomes 4, so the base lands
        // on 3 * 2 + 4 = 10.
        const AcGeVector3d shift = m.apply(origin.asVector());
        m.setTranslation(m.translation() - shift);
    }
    transform = m;
    return RESULT_OK;
}

int GetBlockTransformById(AcDbObjectId id, AcGeMatrix3d& transform)
{
    AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
    if (reference.openStatus() == Acad::eOk)
        GetBlockTransform(reference.object(), transform);
    return RESULT_OK;
}
