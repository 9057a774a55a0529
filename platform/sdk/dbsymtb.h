// The host SDK's dbsymtb.h: symbol tables.
#pragma once
#include "db/dbsymtb.h"
