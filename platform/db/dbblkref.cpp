#include "db/dbblkref.h"

#include "db/curvegeom.h"
#include "db/dbidtable.h"
#include "db/dbinternal.h"
#include "db/dbsymtb.h"

#include <cmath>

using cadhost::db::ObjectOf;
using cadhost::db::TableLock;
using cadhost::db::TableMutex;

DB_RX_DEFINE_CREATABLE(AcDbBlockReference, AcDbEntity)
DB_RX_DEFINE_CREATABLE(AcDbMInsertBlock, AcDbBlockReference)

namespace {

// Transformed copies of the live entities of a block definition.
Acad::ErrorStatus CopyBlockEntities(AcDbObjectId block, const AcGeMatrix3d& m, AcDbVoidPtrArray& out)
{
    TableLock lock(TableMutex());
    auto* record = AcDbBlockTableRecord::cast(ObjectOf(block));
    if (!record)
        return Acad::eInvalidInput;
    const AcGeMatrix3d full = m * AcGeMatrix3d::translation(-record->origin().asVector());
    for (const AcDbObjectId& id : record->entityIds()) {
        auto* e = AcDbEntity::cast(ObjectOf(id));
        if (!e || e->isErased())
            continue;
        AcDbEntity* copy = nullptr;
        if (e->getTransformedCopy(full, copy) == Acad::eOk && copy)
            out.append(copy);
    }
    return Acad::eOk;
}

// Appends non-resident entities to a block record without opening it.
Acad::ErrorStatus AppendToBlock(AcDbObjectId block, AcDbVoidPtrArray& pieces, AcDbObjectIdArray* ids)
{
    TableLock lock(TableMutex());
    auto* record = AcDbBlockTableRecord::cast(ObjectOf(block));
    if (!record || record->isErased())
        return Acad::eInvalidInput;
    for (void* p : pieces) {
        auto* e = static_cast<AcDbEntity*>(p);
        cadhost::db::ApplyEntityDefaults(e, record->database());
        AcDbObjectId id = cadhost::db::DatabaseAccess::addObject(record->database(), e, block);
        cadhost::db::DatabaseAccess::entities(record).push_back(id);
        e->close();
        if (ids)
            ids->append(id);
    }
    return Acad::eOk;
}

}  // namespace

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : m_block(blockTableRecord), m_position(position)
{
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id)
{
    assertWriteEnabled();
    m_block = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s)
{
    if (s.sx == 0.0 || s.sy == 0.0 || s.sz == 0.0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_scale = s;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle)
{
    assertWriteEnabled();
    m_rotation = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(n);
    return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const
{
    const cadhost::db::PlaneFrame f = cadhost::db::PlaneFrame::ocs(m_normal);
    AcGeMatrix3d ocs;
    ocs.setCoordSystem(AcGePoint3d::kOrigin, f.xAxis, f.yAxis, f.normal);
    AcGeMatrix3d scale;
    scale.entry[0][0] = m_scale.sx;
    scale.entry[1][1] = m_scale.sy;
    scale.entry[2][2] = m_scale.sz;
    return AcGeMatrix3d::translation(m_position.asVector()) * ocs *
           AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * scale;
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& m)
{
    const AcGeVector3d x = m.apply(AcGeVector3d::kXAxis), y = m.apply(AcGeVector3d::kYAxis),
                       z = m.apply(AcGeVector3d::kZAxis);
    if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_position = AcGePoint3d::kOrigin + m.translation();
    m_normal = z.normal();
    const cadhost::db::PlaneFrame f = cadhost::db::PlaneFrame::ocs(m_normal);
    m_rotation = cadhost::db::AngleInFrame(f, x);
    const double handed = m_normal.crossProduct(x.normal()).dotProduct(y) < 0 ? -1.0 : 1.0;
    m_scale = AcGeScale3d(x.length(), handed * y.length(), z.length());
    return Acad::eOk;
}

std::vector<AcGeMatrix3d> AcDbBlockReference::instanceTransforms() const
{
    const AcGeMatrix3d bt = blockTransform();
    if (!m_isArray)
        return {bt};
    std::vector<AcGeMatrix3d> out;
    for (const AcGeMatrix3d& item : m_items)
        out.push_back(bt * item);
    return out;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const
{
    if (m_isArray) {
        // An array explodes into its items, each a reference to the block.
        for (const AcGeMatrix3d& m : instanceTransforms()) {
            auto* item = new AcDbBlockReference(AcGePoint3d::kOrigin, m_block);
            item->setBlockTransform(m);
            item->setPropertiesFrom(this);
            entitySet.append(item);
        }
        return Acad::eOk;
    }
    for (const AcGeMatrix3d& m : instanceTransforms()) {
        Acad::ErrorStatus es = CopyBlockEntities(m_block, m, entitySet);
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explodeToOwnerSpace() const
{
    if (!isDatabaseResident())
        return Acad::eNotInDatabase;
    if (!m_scale.isProportional())
        return Acad::eCannotScaleNonUniformly;
    AcDbVoidPtrArray pieces;
    Acad::ErrorStatus es = explode(pieces);
    if (es == Acad::eOk)
        es = AppendToBlock(ownerId(), pieces, nullptr);
    if (es != Acad::eOk)
        for (void* p : pieces)
            delete static_cast<AcDbEntity*>(p);
    return es;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform)
{
    return setBlockTransform(xform * blockTransform());
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const
{
    AcDbVoidPtrArray pieces;
    explode(pieces);
    extents = AcDbExtents();
    for (void* p : pieces) {
        auto* e = static_cast<AcDbEntity*>(p);
        AcDbExtents ext;
        if (e->getGeomExtents(ext) == Acad::eOk)
            extents.addExt(ext);
        delete e;
    }
    return extents.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}

void AcDbBlockReference::setArrayItems(const std::vector<AcGeMatrix3d>& items)
{
    assertWriteEnabled();
    m_items = items;
    m_isArray = true;
}

// ---- minsert

AcDbMInsertBlock::AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord, Adesk::UInt16 columns,
                                   Adesk::UInt16 rows, double colSpacing, double rowSpacing)
    : AcDbBlockReference(position, blockTableRecord), m_columns(columns), m_rows(rows), m_colSpacing(colSpacing),
      m_rowSpacing(rowSpacing)
{
}

Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 n)
{
    assertWriteEnabled();
    m_columns = n;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 n)
{
    assertWriteEnabled();
    m_rows = n;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setColumnSpacing(double d)
{
    assertWriteEnabled();
    m_colSpacing = d;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRowSpacing(double d)
{
    assertWriteEnabled();
    m_rowSpacing = d;
    return Acad::eOk;
}

std::vector<AcGeMatrix3d> AcDbMInsertBlock::instanceTransforms() const
{
    // Spacing runs along the rotated axes of the reference, unscaled.
    const cadhost::db::PlaneFrame f = cadhost::db::PlaneFrame::ocs(normal());
    const AcGeVector3d along = f.xAxis * std::cos(rotation()) + f.yAxis * std::sin(rotation());
    const AcGeVector3d up = f.normal.crossProduct(along);
    std::vector<AcGeMatrix3d> out;
    const AcGeMatrix3d bt = blockTransform();
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            out.push_back(AcGeMatrix3d::translation(along * (c * m_colSpacing) + up * (r * m_rowSpacing)) * bt);
    return out;
}

// ---- associative arrays

bool AcDbAssocArrayActionBody::isAssociativeArray(const AcDbEntity* entity)
{
    const auto* ref = AcDbBlockReference::cast(entity);
    return ref && ref->isArray();
}

Acad::ErrorStatus AcDbAssocArrayActionBody::explode(AcDbEntity* array, AcDbObjectIdArray& newIds)
{
    if (!isAssociativeArray(array))
        return Acad::eInvalidInput;
    if (!array->isDatabaseResident())
        return Acad::eNotInDatabase;
    AcDbVoidPtrArray items;
    Acad::ErrorStatus es = array->explode(items);
    if (es == Acad::eOk)
        es = AppendToBlock(array->ownerId(), items, &newIds);
    return es;
}
