// What the reading stage does with an object of each class.
#pragma once
#include "rxobject.h"

#define CLASS_IGNORE 0
#define CLASS_EXPLODE 100
#define CLASS_KEEP 101

// By the exact class: derived classes (a minsert, say) are ignored.
int ClassifyEntityClass(AcRxObject* object);
