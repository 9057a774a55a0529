// The host SDK's dbapserv.h: the host application services.
#pragma once
#include "db/database.h"
