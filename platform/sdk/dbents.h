// The host SDK's dbents.h: the basic entities.
#pragma once
#include "db/dbline.h"
#include "db/dbarc.h"
#include "db/dbblkref.h"
#include "db/dbmisc.h"
#include "db/dbpoly.h"
