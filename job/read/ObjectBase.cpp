#include "job/read/ObjectBase.h"
#include "dbid.h"
#include "dbmain.h"
#include "rxobject.h"

bool InsertObject(ObjectBase& base, AcDbObjectId source, AcRxObject* object)
{
    return object && base.insert(ObjectRelation(source, object)).second;
}

void DeleteObjects(ObjectBase& base)
{
    for (const ObjectRelation& relation : base)
        delete relation.right;
    base.clear();
}

void DeleteObjects(ObjectList& objects)
{
    for (AcRxObject* object : objects) {
        const AcDbObject* resident = AcDbObject::cast(object);
        if (!resident || !resident->isDatabaseResident())
            delete object;
    }
    objects.clear();
}

ObjectEntryList EntriesOf(ObjectBase& base)
{
    ObjectEntryList entries;
    for (ObjectEntry it = base.left.begin(); it != base.left.end(); ++it)
        entries.push_back(it);
    return entries;
}
