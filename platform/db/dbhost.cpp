/*
 * Sets up the working drawing and fills it with layers, blocks and entities, handing back ids and
 * closing the tables and records it opens. A null database stands for the host's working one.
 * AddBlock passes its entities on to AddEntity, which owns them from then on, so the caller must
 * not delete a new entity after the call.
 */
#include "db/dbhost.h"

#include "db/doclock.h"
#include "db/dbsymtb.h"

namespace cadhost {
namespace db {
namespace {

AcDbDatabase* Or(AcDbDatabase* database)
{
    return database ? database : acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

AcDbDatabase* NewWorkingDrawing()
{
    AcDbDatabase* old = acdbHostApplicationServices()->workingDatabase();
    auto* fresh = new AcDbDatabase(true);
    // The new database takes over before the old one is deleted, so the host's working pointer
    // does not dangle. ForgetDocument comes before the delete because it is given the old pointer.
    acdbHostApplicationServices()->setWorkingDatabase(fresh);
    ForgetDocument(old);
    delete old;
    return fresh;
}

AcDbObjectId ModelSpaceId(AcDbDatabase* database)
{
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (Or(database)->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
        table->getAt(ACDB_MODEL_SPACE, id);
        table->close();
    }
    return id;
}

AcDbObjectId AddEntity(AcDbEntity* entity, AcDbObjectId block)
{
    AcDbObjectId id;
    if (!entity || entity->isDatabaseResident())
        return id;
    // The default is looked up in the working database, so an entity meant for another drawing
    // needs an explicit block id.
    if (block.isNull())
        block = ModelSpaceId();
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, block, AcDb::kForWrite) == Acad::eOk) {
        if (record->appendAcDbEntity(id, entity) == Acad::eOk)
            entity->close();
        record->close();
    }
    if (id.isNull())
        delete entity;  // the caller gave it up
    return id;
}

AcDbObjectId AddLayer(const std::wstring& name, AcDbDatabase* database)
{
    AcDbLayerTable* table = nullptr;
    AcDbObjectId id;
    if (Or(database)->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return id;
    if (table->getAt(name.c_str(), id) != Acad::eOk) {
        auto* record = new AcDbLayerTableRecord();
        record->setName(name.c_str());
        if (table->add(id, record) == Acad::eOk)
            record->close();
        else
            delete record;
    }
    table->close();
    return id;
}

AcDbObjectId AddBlock(const std::wstring& name, const AcGePoint3d& origin, const std::vector<AcDbEntity*>& entities,
                      AcDbDatabase* database)
{
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (Or(database)->getBlockTable(table, AcDb::kForWrite) == Acad::eOk) {
        // An existing block keeps its own base point: the origin is used only on creation, while
        // the entities are added in either case.
        if (table->getAt(name.c_str(), id) != Acad::eOk) {
            auto* record = new AcDbBlockTableRecord();
            record->setName(name.c_str());
            record->setOrigin(origin);
            if (table->add(id, record) == Acad::eOk)
                record->close();
            else
                delete record;
        }
        table->close();
    }
    for (AcDbEntity* e : entities) {
        if (!id.isNull())
            AddEntity(e, id);
        else if (e && !e->isDatabaseResident())
            delete e;  // no block to take it, and never model space instead
    }
    return id;
}

std::wstring HandleText(AcDbObjectId id)
{
    // A 64-bit handle prints as at most 16 hexadecimal digits, so 32 characters leave room for the
    // terminator.
    wchar_t buffer[32];
    id.handle().getIntoAsciiBuffer(buffer, 32);
    return buffer;
}

}  // namespace db
}  // namespace cadhost
