// The objects a run reads from the selection, each under the id of the
// selected entity it came from. The base owns its objects; none of them is in
// the drawing.
#pragma once
#include <list>

#include <boost/bimap.hpp>
#include <boost/bimap/multiset_of.hpp>
#include <boost/bimap/set_of.hpp>

#include "dbid.h"
#include "rxobject.h"

// Left: source ids, many pieces to one source. Right: the objects, each once.
typedef boost::bimaps::bimap<boost::bimaps::multiset_of<AcDbObjectId>, boost::bimaps::set_of<AcRxObject*>>
    ObjectBase;
typedef ObjectBase::value_type ObjectRelation;

// One relation of the base as the plane functions hand it around; moving an
// entry between lists leaves its object where it is.
typedef ObjectBase::left_iterator ObjectEntry;
typedef std::list<ObjectEntry> ObjectEntryList;

// Objects between the explode functions, owned by whoever holds the list.
typedef std::list<AcRxObject*> ObjectList;

// The object of an entry.
inline AcRxObject* EntryObject(const ObjectEntry& entry) { return entry->second; }

// Takes the object into the base; false (and the object stays the caller's)
// when it is null or there already.
bool InsertObject(ObjectBase& base, AcDbObjectId source, AcRxObject* object);
// Deletes every object of the base and empties it.
void DeleteObjects(ObjectBase& base);
// Deletes every object of the list that is not in a database, and empties it.
void DeleteObjects(ObjectList& objects);
// Every relation of the base as an entry, in source-id order.
ObjectEntryList EntriesOf(ObjectBase& base);
