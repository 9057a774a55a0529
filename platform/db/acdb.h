// The drawing database as a plug-in sees it.
#pragma once
#include "db/acadstrc.h"
#include "db/cmcolor.h"
#include "db/database.h"
#include "db/dbdict.h"
#include "db/dbcurve.h"
#include "db/dbentity.h"
#include "db/dbgroup.h"
#include "db/dbline.h"
#include "db/dbobject.h"
#include "db/dbsymtb.h"
#include "db/doclock.h"
#include "db/rxobject.h"
