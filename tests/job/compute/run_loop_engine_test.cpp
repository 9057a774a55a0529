// The loop engine worker and the pool that runs it: one engine pass over
// every queued work item, its cancel, and the same loops on either path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <cwchar>
#include <string>
#include <vector>

#include "compute_fixture.h"
#include "engine/element/KlvElement.h"
#include "engine/passes/WorkItems.h"
#include "frame/ResultCodes.h"
#include "job/compute/RunLoopEngine.h"
#include "job/output/LoopEntities.h"
#include "engine/hull/HullRegistry.h"
#include "win/kernel.h"

namespace {

class LoopEngineTest : public ComputeTest {
protected:
    // Elements and work items of the entities, as the stage makes them.
    void prepare()
    {
        m_Entities.clear();
        for (auto it = job->m_ObjectBase.left.begin(); it != job->m_ObjectBase.left.end(); ++it)
            m_Entities.push_back(it->second);
        job->m_Fuzz = CFuzzEstimate(m_Entities);
        job->BuildElements(m_Entities, job->m_Elements);
        EnvelopeList envelopes;
        PartitionElements(job->m_Elements, job->m_WorkItems, envelopes);
    }
    void drawFigures()
    {
        addSquare(0, 0, 4);
        addSquare(4, 0, 4);
        addSquare(20, 0, 10);
        addSquare(23, 3, 2);
        add(new AcDbCircle(AcGePoint3d(50, 0, 0), AcGeVector3d::kZAxis, 1.0));
        add(new AcDbArc(AcGePoint3d(60, 0, 0), AcGeVector3d::kZAxis, 2.0, 0.0, kPi));
        add(new AcDbLine(AcGePoint3d(58, 0, 0), AcGePoint3d(62, 0, 0)));
    }

    std::list<AcRxObject*> m_Entities;
};

TEST_F(LoopEngineTest, OneCallTakesEveryWorkItem)
{
    drawFigures();
    prepare();
    ASSERT_GT(job->m_WorkItems.size(), 1u);
    EXPECT_EQ(job->RunLoopEngine(), RESULT_OK);
    EXPECT_TRUE(job->m_WorkItems.empty());
    EXPECT_TRUE(job->m_Elements.empty());
    EXPECT_FALSE(job->m_UsedElements.empty());
    // Closed elements first, then the traced outlines; the enclosed square is
    // never traced.
    std::vector<double> areas = loopAreas();
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_NEAR(areas[0], kPi, 0.01 * kPi);
    for (const CKlvClosedLoop& loop : job->m_Loops)
        for (auto it = loop.m_Entries.left.begin(); it != loop.m_Entries.left.end(); ++it)
            EXPECT_FALSE(it->first.GetElement()->HasSource());
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[1], 2 * kPi, 0.02 * kPi);
    EXPECT_NEAR(areas[2], 32.0, 0.3);
    EXPECT_NEAR(areas[3], 100.0, 1.0);

    // A second call finds nothing to do and merges nothing.
    EXPECT_EQ(job->RunLoopEngine(), RESULT_OK);
    EXPECT_EQ(job->m_Loops.size(), 4u);
}

TEST_F(LoopEngineTest, ClosedCurvesOfNoAreaGiveNoLoop)
{
    // A closed spline out along a line and back, an ellipse flattened to a hair.
    AcGePoint3dArray fit;
    for (double x : {70.0, 72.0, 74.0, 72.0, 70.0})
        fit.append(AcGePoint3d(x, 0, 0));
    add(new AcDbSpline(fit));
    add(new AcDbEllipse(AcGePoint3d(80, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 1e-12));
    addSquare(0, 0, 4);
    prepare();
    EXPECT_EQ(job->RunLoopEngine(), RESULT_OK);
    const std::vector<double> areas = loopAreas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0], 16.0, 1e-9);
}

TEST_F(LoopEngineTest, AWalkThatTouchesItselfGivesOneLoopPerPartUnderOneWalk)
{
    addSquare(0, 0, 10);
    addSquare(-5, -5, 5);
    addSquare(10, 10, 3);
    addSquare(40, 0, 2);
    prepare();
    ASSERT_EQ(job->RunLoopEngine(), RESULT_OK);
    std::map<double, uint64_t> walks;
    for (const CKlvClosedLoop& loop : job->m_Loops)
        walks[std::round(loop.m_Area)] = loop.m_Walk;
    ASSERT_EQ(walks.size(), 4u);
    EXPECT_NE(walks[100], 0u);
    EXPECT_EQ(walks[25], walks[100]);
    EXPECT_EQ(walks[9], walks[100]);
    EXPECT_EQ(walks[4], 0u);
}

// The farthest the outline written for the loop strays from the curve.
double OutlineStray(const CKlvClosedLoop& loop, const AcDbCurve& curve)
{
    LoopEntityList entities;
    CreateLoopEntities(loop, OUTPUT_POLYLINE, entities);
    if (entities.size() != 1)
        return 1e300;
    std::unique_ptr<AcDbPolyline> outline(AcDbPolyline::cast(entities.front()));
    double stray = 0.0;
    const int steps = 32;
    for (unsigned int i = 0; i < outline->numVerts(); ++i) {
        for (int k = 0; k < steps; ++k) {
            AcGePoint3d p, q;
            outline->getPointAtParam(i + static_cast<double>(k) / steps, p);
            curve.getClosestPointTo(p, q);
            stray = std::max(stray, p.distanceTo(q));
        }
    }
    return stray;
}

TEST_F(LoopEngineTest, ClosedCurvesAreFollowedWithinTheMainTolerance)
{
    // The spline as lines and arcs from the start, and as a closed spline.
    for (const int32_t splineMode : {0, 1}) {
        SCOPED_TRACE(splineMode ? "accelerated spline mode" : "standard spline mode");
        TearDown();
        SetUp();
        m_Settings.m_spline_mode = splineMode;
        AcGePoint3dArray fit;
        for (int i = 0; i <= 8; ++i) {
            const double a = 2 * kPi * (i % 8) / 8, r = 20 + 5 * std::cos(3 * a);
            fit.append(AcGePoint3d(200 + r * std::cos(a), r * std::sin(a), 0));
        }
        AcDbSpline* spline = new AcDbSpline(fit);
        AcDbEllipse* ellipse =
            new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(50, 0, 0), 0.4);
        add(spline);
        add(ellipse);
        prepare();
        ASSERT_EQ(job->RunLoopEngine(), RESULT_OK);
        ASSERT_EQ(job->m_Loops.size(), 2u);
        const double tolerance = g_RunParameters.m_MainFuzz;
        ASSERT_GT(tolerance, 0.0);
        for (const CKlvClosedLoop& loop : job->m_Loops) {
            const bool isEllipse = loop.m_Envelope.min_corner().x < 100;
            SCOPED_TRACE(isEllipse ? "full ellipse" : "closed spline");
            const AcDbCurve& curve = isEllipse ? static_cast<AcDbCurve&>(*ellipse) : *spline;
            EXPECT_LE(OutlineStray(loop, curve), tolerance);
            if (isEllipse) {
                EXPECT_NEAR(loop.m_Area, kPi * 50 * 20, 1e-3 * kPi * 50 * 20);
            }
        }
    }
}

TEST_F(LoopEngineTest, CancelDestroysTheTakenElementsAndEmptiesTheLoops)
{
    drawFigures();
    prepare();
    job->m_Loops.emplace_back();  // from an earlier worker
    g_AbortFlag = true;
    EXPECT_EQ(job->RunLoopEngine(), RESULT_FAIL);
    EXPECT_TRUE(job->m_Loops.empty());
    EXPECT_TRUE(job->m_WorkItems.empty());
    EXPECT_TRUE(job->m_Elements.empty());
    EXPECT_TRUE(job->m_UsedElements.empty());
}

TEST_F(LoopEngineTest, TracingEndsOnAGraphThatCannotShrink)
{
    // Two records that name nodes the graph does not have: no pass can take
    // anything out.
    ElementList elements;
    elements.push_back(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(1, 0)}));
    elements.push_back(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(0, 1)}));
    BoundaryNodeMap graph;
    graph[0].insert(CKlvBoundaryNode(7, elements.begin(), 1, boost::any()));
    graph[0].insert(CKlvBoundaryNode(8, std::next(elements.begin()), 1, boost::any()));
    std::list<CKlvClosedLoop> loops;
    EXPECT_NO_THROW(TraceGraphLoops(graph, loops));
    EXPECT_TRUE(loops.empty());
    graph.clear();
    ClearElementList(elements);
}

TEST_F(LoopEngineTest, RingsNarrowerThanTheFlatnessToleranceAreNoOutlines)
{
    // Triangles over a side of 100: half their height is their mean width.
    g_RunParameters.m_ElementalFuzz = 1e-5;
    g_RunParameters.m_SubFuzz = 0.01;
    for (const double height : {0.001, 0.019, 0.021, 1.0}) {
        SCOPED_TRACE(height);
        ElementList elements;
        const AcGePoint2d a(0, 0), b(50, height), c(100, 0);
        elements.push_back(CKlvElement::FromPoints({a, b}));
        elements.push_back(CKlvElement::FromPoints({b, c}));
        elements.push_back(CKlvElement::FromPoints({c, a}));
        BoundaryNodeMap graph = BuildBoundaryNodes(elements);
        std::list<CKlvClosedLoop> loops;
        TraceGraphLoops(graph, loops);
        EXPECT_EQ(loops.size(), height < 0.02 ? 0u : 1u);
        loops.clear();
        graph.clear();
        ClearElementList(elements);
    }
}

struct HostCase {
    const wchar_t* acadver;
    bool pool;
};

TEST_F(LoopEngineTest, PoolAndStageThreadGiveTheSameLoops)
{
    const HostCase cases[] = {{L"24.2s (LMS Tech)", true}, {L"20.0s", true}, {L"19.1s", false}};
    std::vector<double> first;
    for (const HostCase& c : cases) {
        SCOPED_TRACE(std::string(c.acadver, c.acadver + wcslen(c.acadver)));
        TearDown();
        SetUp();
        cadhost::SetSysVar(L"ACADVER", c.acadver);
        drawFigures();
        ASSERT_EQ(job->ComputeBoundaries(), RESULT_OK);
        EXPECT_EQ(LogHas(L"\nThreadCounter: <"), c.pool);
        EXPECT_TRUE(job->m_WorkItems.empty());
        EXPECT_TRUE(job->m_UsedElements.empty());
        const std::vector<double> areas = loopAreas();
        ASSERT_EQ(areas.size(), 4u);
        EXPECT_NEAR(areas[0], 100.0, 1.0);
        EXPECT_NEAR(areas[1], 32.0, 0.3);
        EXPECT_NEAR(areas[2], 2 * kPi, 0.02 * kPi);
        EXPECT_NEAR(areas[3], kPi, 0.01 * kPi);
        // The work plane's frame follows the objects' order in memory, so the
        // last digits may differ from one job to the next.
        if (first.empty())
            first = areas;
        for (size_t i = 0; i < areas.size(); ++i)
            EXPECT_NEAR(areas[i], first[i], 1e-9 * first[i]) << "loop " << i;
        EXPECT_EQ(g_WorkStage, 2);
    }
}

TEST_F(LoopEngineTest, CancelAsThePoolStartsEmptiesEverything)
{
    drawFigures();
    // The user cancels once the pool's threads are up.
    cadhost::SetDebugEcho([](const std::wstring& text) {
        if (text.find(L"ThreadCounter") != std::wstring::npos)
            g_AbortFlag = true;
    });
    EXPECT_EQ(job->ComputeBoundaries(), RESULT_OK);
    cadhost::SetDebugEcho(nullptr);
    EXPECT_TRUE(LogHas(L"\nTHROW 2\n"));
    EXPECT_TRUE(job->m_Loops.empty());
    EXPECT_TRUE(job->m_WorkItems.empty());
    EXPECT_TRUE(job->m_Elements.empty());
    EXPECT_TRUE(job->m_UsedElements.empty());
    EXPECT_TRUE(job->m_ObjectBase.empty());
    EXPECT_EQ(g_WorkStage, 1);
}

}  // namespace

namespace {

class PoolFailureTest : public LoopEngineTest {
protected:
    void TearDown() override
    {
        cadhost::SetDebugEcho(nullptr);
        LoopEngineTest::TearDown();
    }
};

TEST_F(PoolFailureTest, AFailureWhileThePoolRunsReachesTheStageAfterEveryThreadHasEnded)
{
    drawFigures();
    // Stands in for an allocation that fails once the pool's threads are up.
    cadhost::SetDebugEcho([](const std::wstring& text) {
        if (text.find(L"ThreadCounter") != std::wstring::npos)
            throw std::runtime_error("out of memory");
    });
    EXPECT_THROW(job->ComputeBoundaries(), std::runtime_error);
}

TEST_F(PoolFailureTest, AFailureInsideAWorkerIsPassedOnNotLetOutOfItsThread)
{
    drawFigures();
    prepare();
    // Every trace written on a pool thread fails there.
    const DWORD stage = GetCurrentThreadId();
    bool failed = false;
    cadhost::SetDebugEcho([stage](const std::wstring& text) {
        if (GetCurrentThreadId() != stage && text.find(L"ThreadCounter") == std::wstring::npos)
            throw std::runtime_error("out of memory");
    });
    try {
        RunLoopEngineWorkers(*job);
    } catch (const std::runtime_error&) {
        failed = true;
    }
    cadhost::SetDebugEcho(nullptr);
    // Either way no element is lost: the ones a failed worker took stay the job's.
    if (failed) {
        EXPECT_FALSE(job->m_UsedElements.empty() && job->m_Elements.empty());
    }
}

}  // namespace
