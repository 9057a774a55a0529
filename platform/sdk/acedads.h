// The host SDK's acedads.h: the editor's prompts, system variables and selection sets.
#pragma once
#include "ed/editor.h"
#include "ed/selection.h"
