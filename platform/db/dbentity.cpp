/*
 * Holds the layer, colour and visibility that entities share, the base answers for geometric
 * operations, and the box type used for extents. Setters run their checks first and call
 * assertWriteEnabled just before storing, so a refused call leaves the entity as it was. The layer
 * is kept as an id, and its name is looked up through the object table when asked for. A derived
 * kind overrides the geometric calls it supports; getTransformedCopy builds on two of these, clone
 * and transformBy.
 */
#include "db/dbentity.h"

#include "db/dbidtable.h"
#include "db/dbinternal.h"
#include "db/dbsymtb.h"

#include <cfloat>

using cadhost::db::ObjectOf;
using cadhost::db::TableLock;
using cadhost::db::TableMutex;

DB_RX_DEFINE(AcDbEntity, AcDbObject)

// ---- extents

AcDbExtents::AcDbExtents() : m_min(DBL_MAX, DBL_MAX, DBL_MAX), m_max(-DBL_MAX, -DBL_MAX, -DBL_MAX) {}

// Going through addPoint sorts the corners per axis, so (5,0,0) and (1,2,0) give min (1,0,0) and
// max (5,2,0); set() refuses such a pair instead.
AcDbExtents::AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : AcDbExtents()
{
    addPoint(min);
    addPoint(max);
}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max)
{
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return Acad::eInvalidExtents;
    m_min = min;
    m_max = max;
    return Acad::eOk;
}

// The empty box starts with min at DBL_MAX and max at -DBL_MAX, so the first point replaces both
// without a special case.
void AcDbExtents::addPoint(const AcGePoint3d& p)
{
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
}

void AcDbExtents::addExt(const AcDbExtents& other)
{
    // An empty box still holds the huge start values; adding those as points would blow this box
    // up to the whole number range.
    if (!other.isValid())
        return;
    addPoint(other.m_min);
    addPoint(other.m_max);
}

void AcDbExtents::expandBy(const AcGeVector3d& v)
{
    addPoint(m_min + v);
    addPoint(m_max + v);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& m)
{
    if (!isValid())
        return;
    AcDbExtents out;
    // The bits of i pick min or max per axis, giving the eight corners: i = 5 is max x, min y, max
    // z. Two corners are not enough under rotation: a unit square turned 45 degrees about Z needs
    // a box about 1.414 wide.
    for (int i = 0; i < 8; ++i) {
        AcGePoint3d c((i & 1) ? m_max.x : m_min.x, (i & 2) ? m_max.y : m_min.y, (i & 4) ? m_max.z : m_min.z);
        out.addPoint(m.apply(c));
    }
    *this = out;
}

// ---- entity

AcDbEntity::AcDbEntity(const AcDbEntity& other)
    : AcDbObject(other), m_layer(other.m_layer), m_color(other.m_color), m_visibility(other.m_visibility)
{
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool)
{
    if (!other)
        return Acad::eNullEntityPointer;
    // The layer id is copied without the checks setLayer makes, so the source's layer is taken as
    // it stands.
    assertWriteEnabled();
    m_layer = other->m_layer;
    m_color = other->m_color;
    m_visibility = other->m_visibility;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool)
{
    assertWriteEnabled();
    m_color = color;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool doSubents)
{
    // The index is tried on a temporary, so a refused one leaves m_color alone. A good one goes
    // through the virtual setColor, where an override also sees it.
    AcCmColor c;
    Acad::ErrorStatus es = c.setColorIndex(index);
    return es != Acad::eOk ? es : setColor(c, doSubents);
}

// The returned pointer refers to m_layerName and holds only until the next layer() call on this
// entity or its destruction. Copy the text to keep it longer.
const ACHAR* AcDbEntity::layer() const
{
    TableLock lock(TableMutex());
    auto* record = AcDbLayerTableRecord::cast(ObjectOf(m_layer));
    m_layerName = record ? record->name() : L"";
    return m_layerName.c_str();
}

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name, bool doSubents, bool allowHiddenLayer)
{
    if (!name || !*name)
        return Acad::eInvalidInput;
    // An entity not yet in a database has its layer names resolved in the working database.
    AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
    auto* table = AcDbLayerTable::cast(ObjectOf(db->layerTableId()));
    AcDbObjectId id;
    if (!table || table->getAt(name, id) != Acad::eOk)
        return Acad::eKeyNotFound;
    return setLayer(id, doSubents, allowHiddenLayer);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layer, bool, bool allowHiddenLayer)
{
    if (layer.isNull())
        return Acad::eNullObjectId;
    cadhost::db::Stub s = cadhost::db::LookupStub(layer);
    auto* record = s.object ? AcDbLayerTableRecord::cast(s.object) : nullptr;
    if (!record)
        return Acad::eInvalidLayer;
    if (record->isErased())
        return Acad::eWasErased;
    // An entity outside any database skips this test and may take a layer from any of them.
    if (database() && s.database != database())
        return Acad::eWrongDatabase;
    if (record->isHidden() && !allowHiddenLayer)
        return Acad::eInvalidLayer;
    assertWriteEnabled();
    m_layer = layer;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool)
{
    assertWriteEnabled();
    m_visibility = visibility;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setDatabaseDefaults()
{
    return setDatabaseDefaults(database() ? database() : acdbHostApplicationServices()->workingDatabase());
}

Acad::ErrorStatus AcDbEntity::setDatabaseDefaults(AcDbDatabase* database)
{
    if (!database)
        return Acad::eNoDatabase;
    // Fields are written directly, so the current layer is taken even if hidden, and setLayer
    // overrides do not run. Visibility is kept.
    assertWriteEnabled();
    m_layer = database->clayer();
    m_color = database->cecolor();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const
{
    copy = nullptr;
    auto* c = static_cast<AcDbEntity*>(clone());
    if (!c)
        return Acad::eNotApplicable;
    // A kind that keeps the base transformBy gets eNotApplicable here; the clone is then deleted
    // and copy stays null, so the caller owns something only on eOk.
    Acad::ErrorStatus es = c->transformBy(xform);
    if (es != Acad::eOk) {
        delete c;
        return es;
    }
    copy = c;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

// Leaves the argument untouched. Selection tests read this status as a miss.
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity& planarity) const
{
    planarity = AcDb::kNonPlanar;
    return Acad::eNotApplicable;
}

bool AcDbEntity::isPlanar() const { return false; }

namespace cadhost {
namespace db {

void ApplyEntityDefaults(AcDbEntity* entity, AcDbDatabase* database)
{
    // Fills in only a missing layer; hidden layers are allowed because the current one may be
    // hidden.
    if (entity->layerId().isNull())
        entity->setLayer(database->clayer(), false, true);
}

bool IsOnLockedLayer(const AcDbObject* o)
{
    auto* entity = AcDbEntity::cast(o);
    if (!entity)
        return false;
    auto* record = AcDbLayerTableRecord::cast(ObjectOf(entity->layerId()));
    return record && record->isLocked();
}

}  // namespace db
}  // namespace cadhost
