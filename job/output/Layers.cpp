/*
 * Reads, creates and changes the layer records of the working database, and picks the layer that a
 * run's output goes to. ChooseOutputLayer passes a layer name to FindOrCreateLayer, which searches
 * the list read by GetLayerList and turns to CreateLayer when no name matches. RecordLockedLayers
 * gathers ids in the form SetLayersLocked takes, so the same list can serve to unlock the layers
 * and to lock them again.
 */
#include "job/output/Layers.h"

#include <memory>

#include "acadstrc.h"
#include "acdocman.h"
#include "dbapserv.h"
#include "dbid.h"
#include "dbmain.h"
#include "dbobjptr.h"
#include "dbsymtb.h"
#include "frame/Boxes.h"
#include "frame/ResultCodes.h"
#include "frame/UnicodeText.h"
#include "frame/DebugTrace.h"
#include "frame/Globals.h"
#include "frame/SettingsData.h"
#include "job/DivData.h"

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

void GetLayerList(LayerRecordList& records)
{
    AcDbLayerTable* table = nullptr;
    if (WorkingDatabase()->getLayerTable(table, AcDb::kForRead) != Acad::eOk || !table)
        return;
    records.clear();
    AcDbLayerTableIterator* raw = nullptr;
    // The iterator and its step both skip erased records, so the name of a deleted layer is not
    // found.
    if (table->newIterator(raw, true, true) == Acad::eOk && raw) {
        std::unique_ptr<AcDbLayerTableIterator> it(raw);
        for (; !it->done(); it->step(true, true)) {
            AcDbObjectId id;
            if (it->getRecordId(id) != Acad::eOk)
                continue;
            AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
            std::wstring name;
            if (layer.openStatus() == Acad::eOk && layer->getName(name) == Acad::eOk)
                records.push_back(LayerRecord(id, name));
        }
    }
    table->close();
}

void RecordLockedLayers(ObjectIdList& out)
{
    out.clear();
    LayerRecordList records;
    GetLayerList(records);
    for (const LayerRecord& record : records) {
        if (record.first.isNull())
            continue;
        AcDbObjectPointer<AcDbLayerTableRecord> layer(record.first, AcDb::kForRead);
        if (layer.openStatus() != Acad::eOk) {
            ShowErrorBox(L"PointerObject error #1238");
            continue;
        }
        if (layer->isLocked())
            out.push_back(record.first);
    }
}

void SetLayersLocked(const ObjectIdList& ids, bool locked)
{
    for (const AcDbObjectId& id : ids) {
        if (id.isNull())
            continue;
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
        if (layer.openStatus() != Acad::eOk) {
            ShowErrorBox(L"PointerObject error #1338");
            continue;
        }
        // A layer that refuses the upgrade to write is passed over without a message, and the
        // remaining ids are still handled.
        if (layer->upgradeOpen() != Acad::eOk)
            continue;
        layer->setIsLocked(locked);
    }
}

Acad::ErrorStatus CreateLayer(const std::wstring& name, AcDbObjectId& out)
{
    AcDbLayerTable* table = nullptr;
    Acad::ErrorStatus es = WorkingDatabase()->getLayerTable(table, AcDb::kForRead);
    if (es != Acad::eOk || !table)
        return es != Acad::eOk ? es : Acad::eNullObjectPointer;
    es = table->upgradeOpen();
    if (es != Acad::eOk) {
        DebugTrace(L"\nupgradeOpen error: %d", static_cast<int>(es));
        table->close();
        return es;
    }
    std::unique_ptr<AcDbLayerTableRecord> layer(new AcDbLayerTableRecord());
    AcDbObjectId id;
    es = layer->setName(name.c_str());
    if (es == Acad::eOk)
        es = table->add(id, layer.get());
    // After a failure the unique_ptr still owns the record and deletes it. After a successful add
    // the database owns it, so it is released and closed, not deleted.
    if (es != Acad::eOk) {
        DebugTrace(L"\npNewLayer error: %d", static_cast<int>(es));
    } else {
        layer.release()->close();
        out = id;
    }
    table->close();
    return es;
}

int FindOrCreateLayer(CDivData* job, const std::wstring& name, AcDbObjectId& out)
{
    LayerRecordList records;
    GetLayerList(records);
    for (const LayerRecord& record : records) {
        if (EqualsNoCase(record.second, name)) {
            out = record.first;
            MakeLayerUsable(job, out);
            return RESULT_OK;
        }
    }
    // The status is dropped: when no layer could be made, `out` keeps the value it came with.
    // ChooseOutputLayer therefore tests the id and not the return value.
    CreateLayer(name, out);
    return RESULT_OK;
}

int MakeLayerUsable(CDivData*, AcDbObjectId id)
{
    // Declared before the layer pointer, the lock is released after the record has been closed.
    AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
    if (lock.lockStatus() != Acad::eOk)
        return RESULT_OK;
    AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
    if (layer.openStatus() != Acad::eOk || layer->upgradeOpen() != Acad::eOk)
        return RESULT_OK;
    if (layer->isOff())
        layer->setIsOff(false);
    if (layer->isFrozen())
        layer->setIsFrozen(false);
    if (layer->isLocked())
        layer->setIsLocked(false);
    if (layer->isHidden())
        layer->setIsHidden(false);
    layer->downgradeOpen();
    return RESULT_OK;
}

int ChooseOutputLayer(CDivData& job)
{
    // A mode other than 0 or 1 assigns no layer here. With mode 2 and a null m_LayerId, the test
    // below then picks the layer named g_ProductName; an id already set stays. A favourite layer
    // that could not be made ends there too if the id is still null.
    if (!g_pSettings || g_pSettings->m_layer_mode == 0) {
        job.m_LayerId = acdbHostApplicationServices()->workingDatabase()->clayer();
        MakeLayerUsable(&job, job.m_LayerId);
    } else if (g_pSettings->m_layer_mode == 1) {
        FindOrCreateLayer(&job, g_pSettings->m_favorite_layer_name, job.m_LayerId);
    }
    if (job.m_LayerId.isNull())
        FindOrCreateLayer(&job, g_ProductName, job.m_LayerId);
    return RESULT_OK;
}
