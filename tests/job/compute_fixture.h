// A job whose object base the test fills by hand, as stage 1 would have, with
// the program-wide engine state of a fresh run and put back afterwards.
#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "job_fixture.h"
#include "ed/hostcmd.h"
#include "engine/element/ElementListOps.h"
#include "engine/run/RunParameters.h"
#include "frame/Globals.h"
#include "frame/PlaneTolerance.h"
#include "frame/SettingsData.h"
#include "job/DivData.h"
#include "job/read/ObjectBase.h"
#include "job/plane/PlaneTransform.h"

constexpr double kPi = 3.14159265358979323846;

// A test may call TearDown and then SetUp in its own body to run several cases, each on a fresh
// job.
class ComputeTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // Saved before anything is changed. A second SetUp with no TearDown between would save
        // &m_Settings as the old pointer, and g_pSettings would then outlive the fixture.
        m_SavedParameters = g_RunParameters;
        m_SavedEngineTol = gEngineTol;
        m_SavedClosureTol = gClosureTol;
        m_SavedSettings = g_pSettings;
        g_pSettings = &m_Settings;
        g_PlaneTol = AcGeTol(0.001, 0.001);
        g_AbortFlag = false;
        job = std::make_unique<CDivData>();
        // The stage a job has reached once its object base is filled. Tests expect 2 after
        // ComputeBoundaries has run through and 1 after a cancel.
        g_WorkStage = 1;
        g_WorkPlane = AcGePlane();
        cadhost::ClearDebugLog();
    }
    void TearDown() override
    {
        // A test's echo may throw or set the abort flag, so it is dropped before the cleanup
        // starts.
        cadhost::SetDebugEcho(nullptr);
        // What a run left behind goes before the job.
        if (job) {
            // Loop entries refer to elements, so the loops go before the elements are destroyed.
            job->m_Loops.clear();
            ClearElementList(job->m_Elements);
            ClearElementList(job->m_UsedElements);
        }
        job.reset();
        g_AbortFlag = false;
        g_WorkStage = 0;
        g_pSettings = m_SavedSettings;
        g_RunParameters = m_SavedParameters;
        gEngineTol = m_SavedEngineTol;
        gClosureTol = m_SavedClosureTol;
        cadhost::ResetSysVars();
        JobTest::TearDown();
    }

public:
    // The object joins the base as a piece of the selected entity `source`.
    AcRxObject* add(AcRxObject* object, Adesk::Int64 source = 0)
    {
        AcDbObjectId id;
        id.setFromOldId(source);
        InsertObject(job->m_ObjectBase, id, object);
        return object;
    }
    // Four separate lines, counterclockwise, each starting at the very point where the last one
    // ended: (20, 0) with side 10 runs through (30, 0), (30, 10) and (20, 10).
    std::vector<AcDbLine*> addSquare(double x, double y, double side, double z = 0.0)
    {
        const AcGePoint3d a(x, y, z), b(x + side, y, z), c(x + side, y + side, z), d(x, y + side, z);
        std::vector<AcDbLine*> lines = {new AcDbLine(a, b), new AcDbLine(b, c), new AcDbLine(c, d),
                                        new AcDbLine(d, a)};
        for (AcDbLine* line : lines)
            add(line);
        return lines;
    }
    // Keeps the order of m_Loops; a test that doesn't care about the order sorts the result.
    std::vector<double> loopAreas() const
    {
        std::vector<double> areas;
        for (const CKlvClosedLoop& loop : job->m_Loops)
            areas.push_back(loop.m_Area);
        return areas;
    }
    static bool LogHas(const std::wstring& text) { return cadhost::DebugLogText().find(text) != std::wstring::npos; }

    CSettingsData m_Settings;
    std::unique_ptr<CDivData> job;

private:
    CRunParameters m_SavedParameters;
    AcGeTol m_SavedEngineTol;
    AcGeTol m_SavedClosureTol;
    CSettingsData* m_SavedSettings = nullptr;
};
