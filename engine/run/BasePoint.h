// The base point of the grid last built on each engine thread, so that a
// stage can bring the grid's local results back into the work plane's frame.
#pragma once
#include <map>

#include <windows.h>
#include "gepnt2d.h"

// Thread id (GetCurrentThreadId) to base point. Read and written only through
// the functions below, which lock it: grids are built on several threads at once.
typedef std::map<DWORD, AcGePoint2d> ThreadBasePointMap;

// Inserts or overwrites the calling thread's entry.
void SetThreadBasePoint(const AcGePoint2d& point);
// The calling thread's entry; the origin when it has none.
AcGePoint2d GetThreadBasePoint();
// Forgets every thread's entry; done before the worker threads of a run start.
void ClearThreadBasePoints();
