// Selection sets and the implied (pickfirst) selection. Entity and set names
// are ads_names; a set lives until acedSSFree.
#pragma once
#include "db/database.h"
#include "ed/adscodes.h"

// Modes used: "_I" the pickfirst set; "_X" every entity of the database;
// "_L" the last entity; "_W"/"_C" with two ads_points in pt1/pt2; a mode with
// ":$" takes two prompts (select, remove) in pt1, with ":K" a keyword list in
// pt2; no mode prompts with "Select objects: ". The filter is not applied.
int acedSSGet(const ACHAR* mode, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss);
int acedSSFree(const ads_name ss);
int acedSSLength(const ads_name ss, Adesk::Int32* length);
int acedSSName(const ads_name ss, Adesk::Int32 index, ads_name entity);
// Adds an entity to a set; with a null set a new one is made (both into result).
int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result);
int acedSSDel(const ads_name entity, const ads_name ss);
int acedSSMemb(const ads_name entity, const ads_name ss);
// A null set clears the pickfirst selection.
int acedSSSetFirst(const ads_name pickfirst, const ads_name grips);
// New sets (RTPICKS result buffers, released with acutRelRb) of the grip and
// pickfirst selections; a null result when there is none.
int acedSSGetFirst(struct resbuf** grips, struct resbuf** pickfirst);

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);

// Called with the global name of a keyword typed at a selection prompt; the
// prompt goes on afterwards with what was selected so far.
typedef struct resbuf* (*AcEdSSGetKwordCallback)(const ACHAR* keyword);
int acedSSSetKwordCallbackPtr(struct resbuf* (*callback)(const ACHAR*));
int acedSSGetKwordCallbackPtr(struct resbuf* (**callback)(const ACHAR*));
