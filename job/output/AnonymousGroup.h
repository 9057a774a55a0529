// Ties entities together in an anonymous group of the working database.
#pragma once
#include "job/ObjectIdLists.h"

// Takes no document lock: the caller holds one. RESULT_OK in every case.
int CreateAnonymousGroup(const ObjectIdVector& ids);
