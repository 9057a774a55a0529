// A boundary job set up as a command run sets it up, without its dialog and
// stage threads: a fresh working drawing, default settings, the job made on
// the calling thread.
#pragma once
#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "BoundaryInputs.h"
#include "db/dbhost.h"
#include "engine/element/ElementListOps.h"
#include "frame/Globals.h"
#include "frame/PlaneTolerance.h"
#include "frame/SettingsData.h"
#include "job/DivData.h"
#include "job/read/ObjectBase.h"
#include "job/plane/PlaneTransform.h"
#include "win/hostwin.h"

namespace bench {

class CBenchJob {
public:
    explicit CBenchJob(bool freshDrawing = true)
    {
        if (freshDrawing)
            cadhost::db::NewWorkingDrawing();
        cadhost::ClearDebugLog();
        g_pSettings = &m_Settings;
        g_PlaneTol = AcGeTol(0.001, 0.001);
        g_AbortFlag = false;
        g_WorkPlane = AcGePlane();
        m_Job = std::make_unique<CDivData>();
        m_Job->m_OwnerBlockId = cadhost::db::ModelSpaceId();
    }
    ~CBenchJob()
    {
        Release();
        g_pSettings = nullptr;
    }
    CBenchJob(const CBenchJob&) = delete;
    CBenchJob& operator=(const CBenchJob&) = delete;

    // The shapes join the base as the pieces stage 1 would have read.
    void Fill(const std::vector<Shape>& shapes)
    {
        g_WorkStage = 1;
        for (const Shape& shape : shapes)
            InsertObject(m_Job->m_ObjectBase, AcDbObjectId(), ToEntity(shape));
    }
    // The loops refer to the elements, so they go first.
    void Release()
    {
        if (!m_Job)
            return;
        m_Job->m_Loops.clear();
        ClearElementList(m_Job->m_Elements);
        ClearElementList(m_Job->m_UsedElements);
        m_Job.reset();
    }
    double LoopArea() const
    {
        double area = 0.0;
        for (const CKlvClosedLoop& loop : m_Job->m_Loops)
            area += std::fabs(loop.m_Area);
        return area;
    }
    CDivData& operator*() { return *m_Job; }
    CDivData* operator->() { return m_Job.get(); }

private:
    CSettingsData m_Settings;
    std::unique_ptr<CDivData> m_Job;
};

// Bytes the allocator hands out right now.
inline double HeapInUse()
{
    return static_cast<double>(mallinfo2().uordblks);
}

}  // namespace bench
