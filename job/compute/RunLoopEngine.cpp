#include "job/compute/RunLoopEngine.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/geometry.hpp>
#include <boost/thread/thread.hpp>
#include <atomic>
#include <cstdint>
#include <exception>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

#include <windows.h>
#include "engine/passes/ClosedElements.h"
#include "engine/element/ElementListOps.h"
#include "engine/passes/FirstPass.h"
#include "engine/hull/HullRegistry.h"
#include "engine/element/KlvElement.h"
#include "engine/loop/LineArcApprox.h"
#include "engine/graph/LoopEars.h"
#include "engine/graph/LoopPieces.h"
#include "engine/graph/LoopTrace.h"
#include "engine/graph/NodeGraph.h"
#include "engine/passes/SecondPass.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/DebugTrace.h"
#include "frame/Globals.h"
#include "frame/HostVersion.h"
#include "frame/ResultCodes.h"
#include "job/compute/DisjointLoops.h"
#include "job/compute/EnclosingLoops.h"
#include "job/DivData.h"

namespace {

// Splines and elliptical arcs become lines and arcs, appended at the end.
void ApproximateCurvedElements(ElementList& work)
{
    ElementList approximated;
    for (auto it = work.begin(); it != work.end();) {
        const ElementKind kind = (*it)->GetKind();
        if (kind != ELEMENT_SPLINE && kind != ELEMENT_ELLIPTICAL_ARC) {
            ++it;
            continue;
        }
        try {
            ApproximateByArcs(**it, approximated);
        } catch (...) {
            ClearElementList(approximated);
            throw;
        }
        delete *it;
        it = work.erase(it);
    }
    work.splice(work.end(), approximated);
}

void DropSources(ElementList& elements)
{
    for (CKlvElement* element : elements)
        element->m_Source = boost::any();
}

// An arc that closes on itself is a full circle and a boundary of its own.
void MoveClosedArcsAsCircles(ElementList& work, ElementList& closed)
{
    for (auto it = work.begin(); it != work.end();) {
        auto next = std::next(it);
        if ((*it)->IsArc() && (*it)->IsClosed()) {
            (*it)->ArcToCircle();
            closed.splice(closed.end(), work, it);
        }
        it = next;
    }
    for (CKlvElement* element : closed)
        if (element->IsArc() && element->IsClosed())
            element->ArcToCircle();
}

// Loops cut from one walk share its number, which no other walk of the
// process has, on any thread.
uint64_t NewWalkNumber()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// A collapsed curve or a degenerate ellipse gives a loop of no area. A ring
// narrower on average (twice its area over its length) than the flatness
// tolerance is a hair along curves that lie within the tolerances of one
// another, as the gap closing can leave between the ends of dense lines: no
// region either.
bool EnclosesArea(const CKlvClosedLoop& loop)
{
    const double fuzz = g_RunParameters.m_ElementalFuzz;
    if (!(loop.m_Area > fuzz * fuzz))
        return false;
    const double length = boost::geometry::perimeter(loop.m_Polygon);
    return !(2.0 * loop.m_Area < g_RunParameters.m_SubFuzz * length);
}

// The records of the closed elements. A closed spline or ellipse is followed
// by a closed run of lines and arcs, as an open one is, not by chords of its
// samples; the runs are appended to `chains`, which the records refer to.
void AddClosedElementLoops(ElementList& closed, ElementList& chains, std::list<CKlvClosedLoop>& out)
{
    for (CKlvElement* element : closed) {
        const ElementKind kind = element->GetKind();
        ElementList chain;
        try {
            if (kind == ELEMENT_SPLINE || kind == ELEMENT_ELLIPTICAL_ARC)
                ApproximateByArcs(*element, chain);
            out.push_back(chain.size() > 1 ? CKlvClosedLoop::FromClosedChain(chain, element->GetStartPoint())
                                           : CKlvClosedLoop::FromClosedElement(*element));
        } catch (...) {
            ClearElementList(chain);
            throw;
        }
        chains.splice(chains.end(), chain);
        if (!EnclosesArea(out.back()))
            out.pop_back();
    }
}

}  // namespace

void TraceGraphLoops(BoundaryNodeMap& graph, std::list<CKlvClosedLoop>& loops)
{
    LoopBimap loop;
    CEnclosingLoops enclosing(loops);
    while (!graph.empty()) {
        // The node count tells whether a pass took anything out: a record
        // goes only with all the records of a node the loop visits, and the
        // pruning drops that emptied node.
        const size_t before = graph.size();
        const bool closed = TraceLoop(graph, loop) == RESULT_OK;
        RemoveLoopFromGraph(graph, loop);
        if (closed) {
            CutLoopEars(loop);
            std::vector<LoopBimap> pieces = SplitAtRepeatedNodes(loop);
            const uint64_t walk = pieces.size() > 1 ? NewWalkNumber() : 0;
            for (LoopBimap& piece : pieces) {
                if (piece.size() < 2)
                    continue;
                loops.push_back(CKlvClosedLoop::FromTracedLoop(piece));
                loops.back().m_Walk = walk;
                // Counter-clockwise: not an outline of the tracer's; no wider
                // than the elemental tolerance: no outline at all.
                if (EnclosesArea(loops.back()))
                    enclosing.Add(loops.back());
                else
                    loops.pop_back();
            }
        }
        loop.clear();
        if (!graph.empty())
            RemoveEnclosedComponents(graph, enclosing);
        PollAbort();
        // A graph that breaks the tracer's invariants can give a pass that
        // takes nothing out; tracing it again would never end.
        if (!graph.empty() && graph.size() == before)
            break;
    }
}

int CDivData::RunLoopEngine()
{
    ClearThreadHulls();
    ElementList work, closed, chains;
    {
        boost::mutex::scoped_lock lock(m_WorkItemsMutex);
        while (!m_WorkItems.empty()) {
            for (const ElementList::iterator& position : m_WorkItems.back())
                work.splice(work.end(), m_Elements, position);
            m_WorkItems.pop_back();
        }
    }
    std::list<CKlvClosedLoop> loops;
    BoundaryNodeMap graph;
    try {
        RunElementStages1(work);
        MoveClosedElements(work, closed);
        RemoveDuplicateClosedElements(closed);
        RunElementStages2(work, &m_Fuzz);
        ApproximateCurvedElements(work);
        DropSources(work);
        DropSources(closed);
        MoveClosedArcsAsCircles(work, closed);
        graph = BuildBoundaryNodes(work);
        TraceGraphLoops(graph, loops);
        std::list<CKlvClosedLoop> closedLoops;
        AddClosedElementLoops(closed, chains, closedLoops);
        loops.splice(loops.begin(), closedLoops);
        boost::mutex::scoped_lock lock(m_ResultsMutex);
        m_Loops.splice(m_Loops.end(), loops);
        m_UsedElements.splice(m_UsedElements.end(), chains);
        m_UsedElements.splice(m_UsedElements.end(), closed);
        m_UsedElements.splice(m_UsedElements.end(), work);
    } catch (int& code) {
        // The graph and the loops refer to the elements: they go first.
        graph.clear();
        loops.clear();
        if (code == ABORT_CODE) {
            ClearElementList(work);
            ClearElementList(closed);
            ClearElementList(chains);
            boost::mutex::scoped_lock lock(m_ResultsMutex);
            m_Loops.clear();
            return RESULT_FAIL;
        }
        // The elements are kept with the used ones, so that none is lost.
        boost::mutex::scoped_lock lock(m_ResultsMutex);
        m_UsedElements.splice(m_UsedElements.end(), closed);
        m_UsedElements.splice(m_UsedElements.end(), work);
        m_UsedElements.splice(m_UsedElements.end(), chains);
    } catch (...) {
        // Anything else (memory running out, say) is the stage's to report;
        // the elements taken stay with the job, which frees them.
        graph.clear();
        loops.clear();
        {
            boost::mutex::scoped_lock lock(m_ResultsMutex);
            m_UsedElements.splice(m_UsedElements.end(), closed);
            m_UsedElements.splice(m_UsedElements.end(), work);
            m_UsedElements.splice(m_UsedElements.end(), chains);
        }
        throw;
    }
    return RESULT_OK;
}

void RunLoopEngineTask(CDivData* job)
{
    job->RunLoopEngine();
}

void RunLoopEngineWorkers(CDivData& job)
{
    HostVersion host = GetBuildHostVersion();
    ReadHostVersion(host);
    if (!host.IsAutoCAD() || host.GetMajor() < 20) {
        // Every call takes all queued items, so one call does the work.
        while (!job.m_WorkItems.empty())
            job.RunLoopEngine();
        return;
    }
    // A failure on a pool thread is kept and passed on once every thread has
    // ended: thrown out of a pool thread it would end the host.
    boost::mutex failureMutex;
    std::exception_ptr failure;
    boost::asio::io_context queue;
    auto guard = boost::asio::make_work_guard(queue);
    boost::thread_group threads;
    // However this function is left, no thread may outlive the queue it runs.
    struct CPoolJoin {
        decltype(guard)& m_Guard;
        boost::thread_group& m_Threads;
        ~CPoolJoin()
        {
            m_Guard.reset();
            m_Threads.join_all();
        }
    } join{guard, threads};
    const unsigned count = boost::thread::hardware_concurrency();
    // A count the system cannot tell is 0: one thread still has to run.
    for (unsigned i = 0; i < (count > 0 ? count : 1u); ++i) {
        try {
            threads.create_thread([&queue] { queue.run(); });
        } catch (const boost::thread_resource_error&) {
            break;
        }
    }
    const int items = static_cast<int>(job.m_WorkItems.size());
    DebugTrace(L"\nThreadCounter: <%d>, ListSize: <%d>", static_cast<int>(count), items);
    for (int i = 0; i < items; ++i) {
        boost::asio::post(queue, [&job, &failureMutex, &failure] {
            try {
                RunLoopEngineTask(&job);
            } catch (...) {
                boost::mutex::scoped_lock lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        });
    }
    guard.reset();
    // Without a thread of its own the queue is drained here.
    if (threads.size() == 0)
        queue.run();
    threads.join_all();
    if (failure)
        std::rethrow_exception(failure);
}
