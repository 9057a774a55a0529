// The system's htmlhelp.h: HTML Help.
#pragma once
#include "win/htmlhelp.h"
