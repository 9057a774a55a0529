// The host SDK's geintrvl.h: parameter intervals.
#pragma once
#include "ge/geintrvl.h"
