// The host SDK's acdocman.h: documents and their locks.
#pragma once
#include "db/doclock.h"
