// Every engine test starts from the tolerances of load time, its own settings
// record and empty box and debug records, and leaves the program-wide state
// as it found it.
#pragma once
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "db/acdb.h"
#include "engine/run/RunParameters.h"
#include "frame/SettingsData.h"
#include "win/hostwin.h"

constexpr double kPi = 3.14159265358979323846;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedParameters = g_RunParameters;
        m_SavedEngineTol = gEngineTol;
        m_SavedClosureTol = gClosureTol;
        m_SavedSettings = g_pSettings;
        g_RunParameters = CRunParameters();
        gEngineTol = AcGeContext::gTol;
        gClosureTol = AcGeContext::gTol;
        g_pSettings = &m_Settings;
        cadhost::ClearShownBoxes();
        cadhost::ClearDebugLog();
    }
    void TearDown() override
    {
        g_RunParameters = m_SavedParameters;
        gEngineTol = m_SavedEngineTol;
        gClosureTol = m_SavedClosureTol;
        g_pSettings = m_SavedSettings;
        cadhost::ClearShownBoxes();
        cadhost::ClearDebugLog();
    }
    // The entity list of a run; the test owns the entities.
    std::list<AcRxObject*>::iterator Add(AcRxObject* entity)
    {
        m_Owned.emplace_back(entity);
        m_Entities.push_back(entity);
        return std::prev(m_Entities.end());
    }
    std::list<AcRxObject*>::iterator AddLine(double x1, double y1, double x2, double y2)
    {
        return Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
    }
    std::vector<std::wstring> ErrorBoxTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& box : cadhost::ShownBoxes())
            texts.push_back(box.text);
        return texts;
    }

    CSettingsData m_Settings;
    std::list<AcRxObject*> m_Entities;
    std::vector<std::unique_ptr<AcRxObject>> m_Owned;

private:
    CRunParameters m_SavedParameters;
    AcGeTol m_SavedEngineTol;
    AcGeTol m_SavedClosureTol;
    CSettingsData* m_SavedSettings = nullptr;
};

// Tolerances of a typical run, as an estimate over curves of length 18 gives.
inline void SetTypicalTolerances()
{
    g_RunParameters.m_ElementalFuzz = 1e-5;
    g_RunParameters.m_MainFuzz = 0.01;
    g_RunParameters.m_SubFuzz = 0.001;
    g_RunParameters.m_AbsoluteFuzz = 0.01;
    g_RunParameters.m_DivCurveLength = 0.07;
    g_RunParameters.m_DivPolygonLength = 0.09;
    g_RunParameters.m_CappedAbsoluteFuzz = 0.01;
    g_RunParameters.m_GridMargin = 0.14;
    gEngineTol = AcGeTol(1e-5, 1e-5);
    gClosureTol = AcGeTol(1e-8, 1e-8);
}

inline AcGePoint3dArray Points3d(std::initializer_list<AcGePoint3d> points)
{
    AcGePoint3dArray array;
    for (const AcGePoint3d& p : points)
        array.append(p);
    return array;
}
