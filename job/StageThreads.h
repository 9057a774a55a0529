// Starting one stage of the job on a thread of its own.
#pragma once
#include <boost/thread/thread.hpp>

class CDivData;

typedef void (*StageProc)(CDivData* job);

// Starts the stage on the job, moves the thread into `slot` and sets its
// priority; a priority the scheduler refuses is only traced. Does not wait.
void StartStageThread(CDivData* job, StageProc proc, boost::thread& slot, int priority, const char* failureTrace);
