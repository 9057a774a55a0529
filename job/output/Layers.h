// The layer operations of a run: the locked layers are unlocked for its time,
// and the output layer is found or made and made usable.
#pragma once
#include <deque>
#include <string>
#include <utility>

#include "acadstrc.h"
#include "dbid.h"
#include "job/ObjectIdLists.h"

class CDivData;

typedef std::pair<AcDbObjectId, std::wstring> LayerRecord;
typedef std::deque<LayerRecord> LayerRecordList;

// The layers in table order; left as they are when the table does not open.
void GetLayerList(LayerRecordList& records);
void RecordLockedLayers(ObjectIdList& out);
// Takes no document lock: it runs where the command holds the document.
void SetLayersLocked(const ObjectIdList& ids, bool locked);
// A new layer with the host's defaults; `out` changes only when it was added.
// Takes no document lock.
Acad::ErrorStatus CreateLayer(const std::wstring& name, AcDbObjectId& out);
// The layer of that name in any case, made usable, or a new one. RESULT_OK.
int FindOrCreateLayer(CDivData* job, const std::wstring& name, AcDbObjectId& out);
// Turns the layer on, thaws, unlocks and unhides it. RESULT_OK.
int MakeLayerUsable(CDivData* job, AcDbObjectId id);
// The output layer into the job's m_LayerId: the current layer, the
// favourite one or, failing both, the product's own, made usable. Called
// only when there is something to write, so that a run that writes nothing
// leaves every layer as it was. RESULT_OK.
int ChooseOutputLayer(CDivData& job);
