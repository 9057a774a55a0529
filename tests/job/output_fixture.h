// Loops made by the engine's own functions from elements the test owns, for
// the output into a fresh drawing; tolerances and settings of a typical run.
#pragma once
#include <gtest/gtest.h>

#include <list>

#include "../engine/engine_fixture.h"
#include "job_fixture.h"
#include "engine/loop/ClosedLoop.h"
#include "engine/element/ElementListOps.h"
#include "engine/element/KlvElement.h"
#include "engine/graph/LoopTrace.h"
#include "engine/graph/NodeGraph.h"
#include "engine/run/RunParameters.h"
#include "frame/Globals.h"
#include "frame/SettingsData.h"
#include "ge/acge.h"
#include "job/output/LoopEntities.h"
#include "job/plane/PlaneTransform.h"

class OutputTest : public JobTest {
public:
    void SetUp() override
    {
        JobTest::SetUp();
        m_SavedParameters = g_RunParameters;
        m_SavedSettings = g_pSettings;
        m_SavedPlane = g_WorkPlane;
        m_SavedEngineTol = gEngineTol;
        m_SavedClosureTol = gClosureTol;
        g_RunParameters = CRunParameters();
        SetTypicalTolerances();
        g_pSettings = &m_Settings;
        g_WorkPlane = AcGePlane::kXYPlane;
        g_AbortFlag = false;
    }
    void TearDown() override
    {
        g_AbortFlag = false;
        for (ElementList& figure : m_Figures)
            ClearElementList(figure);
        g_RunParameters = m_SavedParameters;
        gEngineTol = m_SavedEngineTol;
        gClosureTol = m_SavedClosureTol;
        g_pSettings = m_SavedSettings;
        g_WorkPlane = m_SavedPlane;
        JobTest::TearDown();
    }


    // Each figure's elements in a list of their own, which its loop's entries point into.
    void NewFigure() { m_Figures.emplace_back(); }
    CKlvElement* Append(CKlvElement* element)
    {
        if (m_Figures.empty())
            NewFigure();
        m_Figures.back().push_back(element);
        return element;
    }
    CKlvElement* Line(double x1, double y1, double x2, double y2)
    {
        return Append(CKlvElement::FromCurve(new AcGeLineSeg2d(AcGePoint2d(x1, y1), AcGePoint2d(x2, y2)), ELEMENT_LINE));
    }
    // Counter-clockwise from the start to the end angle.
    CKlvElement* Arc(double cx, double cy, double radius, double start, double end)
    {
        return Append(
            CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(cx, cy), radius, start, end), ELEMENT_ARC));
    }
    CKlvElement* Circle(double cx, double cy, double radius)
    {
        return Append(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(cx, cy), radius), ELEMENT_CIRCLE));
    }
    void Square(double x, double y, double side)
    {
        Line(x, y, x + side, y);
        Line(x + side, y, x + side, y + side);
        Line(x + side, y + side, x, y + side);
        Line(x, y + side, x, y);
    }
    // The record of the first loop the tracer finds in the current figure;
    // the next elements start a new figure.
    CKlvClosedLoop TraceFigure()
    {
        BoundaryNodeMap graph = BuildBoundaryNodes(m_Figures.back());
        LoopBimap loop;
        TraceLoop(graph, loop);
        NewFigure();
        return CKlvClosedLoop::FromTracedLoop(loop);
    }
    CKlvClosedLoop SquareLoop(double x, double y, double side)
    {
        NewFigure();
        Square(x, y, side);
        return TraceFigure();
    }
    CKlvClosedLoop CircleLoop(double cx, double cy, double radius)
    {
        NewFigure();
        CKlvElement* circle = Circle(cx, cy, radius);
        NewFigure();
        return CKlvClosedLoop::FromClosedElement(*circle);
    }

    // The element's position in its figure's list, as loop entries hold it.
    ElementList::iterator PositionOf(const CKlvElement* element)
    {
        for (ElementList& figure : m_Figures)
            for (ElementList::iterator it = figure.begin(); it != figure.end(); ++it)
                if (*it == element)
                    return it;
        return ElementList::iterator();
    }

    CSettingsData m_Settings;

private:
    std::list<ElementList> m_Figures;
    CRunParameters m_SavedParameters;
    AcGeTol m_SavedEngineTol;
    AcGeTol m_SavedClosureTol;
    CSettingsData* m_SavedSettings = nullptr;
    AcGePlane m_SavedPlane;
};

// Deletes entities that never reached the drawing.
struct EntityListOwner {
    ~EntityListOwner()
    {
        for (AcDbEntity* entity : list)
            delete entity;
    }
    LoopEntityList list;
};
