// The host SDK's dbmain.h: the database, its objects and entities.
#pragma once
#include "db/database.h"
#include "db/dbobject.h"
#include "db/dbentity.h"
