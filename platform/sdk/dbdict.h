// The host SDK's dbdict.h: dictionaries.
#pragma once
#include "db/dbdict.h"
