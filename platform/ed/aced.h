// The host runtime and editor as a module includes them.
#pragma once
#include "ed/adscodes.h"
#include "ed/editor.h"
#include "ed/rxregistry.h"
