#include "engine/graph/LoopTrace.h"

#include <cmath>
#include <algorithm>
#include <vector>

#include "gecurv2d.h"
#include "geintrvl.h"
#include "gevec2d.h"
#include "gevec3d.h"
#include "engine/element/KlvElement.h"
#include "frame/Cancellation.h"
#include "frame/DebugTrace.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

// A node's records from the smallest angle to the largest.
typedef std::vector<const CKlvBoundaryNode*> AngleOrder;

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
// Tangents closer than this leave in one direction; how the edges bend, then
// their chords, decide.
const double kSameTangent = 1e-9;
// Curvatures closer than this part of the larger one bend alike.
const double kSameBend = 1e-9;

// The direction in which a record's edge leaves the node that holds it: its
// true tangent, and the chord that GetEndDirection gives to tell apart edges
// that leave along one tangent.
AcGeVector3d LeavingTangent(const CKlvBoundaryNode& record)
{
    const int16_t end = static_cast<int16_t>(1 - record.m_EndFlag);
    const AcGeVector3d tangent = GetEndTangent(record, end);
    return tangent.isZeroLength() ? GetEndDirection(record, end) : tangent;
}

AcGeVector3d LeavingDirection(const CKlvBoundaryNode& record)
{
    return GetEndDirection(record, static_cast<int16_t>(1 - record.m_EndFlag));
}

// Whether the edge has a tangent of its own; for any other (a line) the
// leaving tangent is the leaving direction.
bool HasOwnTangent(const CKlvBoundaryNode& record)
{
    const CKlvElement* element = record.GetElement();
    return element && element->GetCurve() && (element->IsArc() || element->IsSpline() || element->IsEllipticalArc());
}

// Counter-clockwise from u to v seen from +Z, in [0, 2 pi); a direction that
// is not a number counts as 0 so that the order stays an order.
double AngleFromTo(const AcGeVector3d& u, const AcGeVector3d& v)
{
    const double angle = u.angleTo(v, AcGeVector3d::kZAxis);
    return std::isnan(angle) ? 0.0 : angle;
}

// A chord angle from the reference as a turn to the left (above 0) or to the
// right (below 0) of it.
double SignedTurn(double angle) { return angle > kPi ? angle - kTwoPi : angle; }

struct AngledRecord {
    double tangent;
    double curvature;
    double chord;
    size_t group;
    size_t bend;
    size_t rank;
    const CKlvBoundaryNode* record;
};

// How sharply the edge turns as it leaves the node: its signed curvature
// there, above 0 turning to the left; 0 for a line.
double LeavingCurvature(const CKlvBoundaryNode& record)
{
    const CKlvElement* element = record.GetElement();
    if (!element || !element->GetCurve() || element->IsLine())
        return 0.0;
    const int16_t end = static_cast<int16_t>(1 - record.m_EndFlag);
    AcGeInterval interval(1e-12);
    element->GetCurve()->getInterval(interval);
    AcGeVector2dArray derivatives;
    element->GetCurve()->evalPoint(end == 0 ? interval.lowerBound() : interval.upperBound(), 2, derivatives);
    if (derivatives.length() < 2)
        return 0.0;
    const double speed = derivatives[0].length();
    const double curvature = derivatives[0].crossProduct(derivatives[1]) / (speed * speed * speed);
    if (!std::isfinite(curvature))
        return 0.0;
    // Walked from its end, the curve turns the other way.
    return end == 0 ? curvature : -curvature;
}

// Whether two curvatures bend alike: within a hair of the larger one.
bool BendAlike(double a, double b) { return std::fabs(a - b) <= kSameBend * std::fmax(std::fabs(a), std::fabs(b)); }

// The node's records by the angle of their tangents from `reference`; edges
// that leave along one tangent by how sharply they turn, then by the angle
// of their chords; still equal ones keep the set's order, element id
// ascending. A tangent a hair short of a full turn is the reference's own
// direction. Edges that leave along the tangent of `walked`, the element the
// walk came by, lie to its left or right as they turn from it: those to its
// right come a hair short of the full turn, last, as where two arcs touch.
AngleOrder OrderByAngle(const NodeRecordSet& records, const AcGeVector3d& reference,
                        const CKlvBoundaryNode* walked = nullptr)
{
    std::vector<AngledRecord> angled;
    angled.reserve(records.size());
    for (const CKlvBoundaryNode& record : records) {
        const AcGeVector3d direction = LeavingDirection(record);
        double tangent = AngleFromTo(reference, HasOwnTangent(record) ? LeavingTangent(record) : direction);
        if (tangent > kTwoPi - kSameTangent)
            tangent = 0.0;
        angled.push_back(
            {tangent, LeavingCurvature(record), AngleFromTo(reference, direction), 0, 0, angled.size(), &record});
    }
    const auto isWalked = [walked](const AngledRecord& a) { return a.record->m_Element == walked->m_Element; };
    const auto own = walked ? std::find_if(angled.begin(), angled.end(), isWalked) : angled.end();
    if (own != angled.end() && own->tangent <= kSameTangent) {
        const double ownCurvature = own->curvature;
        const double ownTurn = SignedTurn(own->chord);
        for (AngledRecord& a : angled) {
            if (a.tangent > kSameTangent || &a == &*own)
                continue;
            if (BendAlike(a.curvature, ownCurvature) ? SignedTurn(a.chord) < ownTurn : a.curvature < ownCurvature)
                a.tangent = kTwoPi;
        }
    }
    std::stable_sort(angled.begin(), angled.end(),
                     [](const AngledRecord& a, const AngledRecord& b) { return a.tangent < b.tangent; });
    for (size_t i = 1; i < angled.size(); ++i)
        angled[i].group = angled[i].tangent - angled[i - 1].tangent > kSameTangent ? i : angled[i - 1].group;
    std::stable_sort(angled.begin(), angled.end(), [](const AngledRecord& a, const AngledRecord& b) {
        return a.group != b.group ? a.group < b.group : a.curvature < b.curvature;
    });
    for (size_t i = 1; i < angled.size(); ++i) {
        const AngledRecord& before = angled[i - 1];
        const bool alike = angled[i].group == before.group && BendAlike(angled[i].curvature, before.curvature);
        angled[i].bend = alike ? before.bend : i;
    }
    std::sort(angled.begin(), angled.end(), [](const AngledRecord& a, const AngledRecord& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.bend != b.bend)
            return a.bend < b.bend;
        if (a.chord != b.chord)
            return a.chord < b.chord;
        return a.rank < b.rank;
    });
    AngleOrder order;
    for (const AngledRecord& a : angled)
        order.push_back(a.record);
    return order;
}

// The walk's way back into the element just walked.
AcGeVector3d ArrivingTangent(const CKlvBoundaryNode& record)
{
    const AcGeVector3d tangent = GetEndTangent(record, record.m_EndFlag);
    return tangent.isZeroLength() ? GetEndDirection(record, record.m_EndFlag) : tangent;
}

bool IsSet(const CKlvBoundaryNode& record) { return record.m_Element != ElementList::iterator(); }

}  // namespace

int FindStartEdge(const BoundaryNodeMap& graph, CKlvBoundaryNode& closing, CKlvBoundaryNode& first)
{
    if (graph.empty()) {
        ShowErrorBox(L"Internal Error #107");
        return RESULT_OK;
    }
    const NodeRecordSet& start = graph.begin()->second;
    if (start.empty()) {
        ShowErrorBox(L"Internal Error #119-1");
        return RESULT_OK;
    }
    // From -X counter-clockwise: down pi/2, right pi, up 3 pi/2.
    const AngleOrder order = OrderByAngle(start, AcGeVector3d(-1.0, 0.0, 0.0));
    first = *order.back();
    const CKlvBoundaryNode& lowest = *order.front();
    const BoundaryNodeMap::const_iterator far = graph.find(lowest.m_OtherNodeId);
    if (far == graph.end()) {
        ShowErrorBox(L"Internal Error #131-1");
        return RESULT_OK;
    }
    const NodeRecordSet::const_iterator twin = far->second.find(lowest);
    if (twin == far->second.end()) {
        ShowErrorBox(L"Internal Error #138-1");
        return RESULT_OK;
    }
    closing = *twin;
    return RESULT_OK;
}

int NextEdgeAtNode(const BoundaryNodeMap& graph, const CKlvBoundaryNode& current, CKlvBoundaryNode& next)
{
    const BoundaryNodeMap::const_iterator reached = graph.find(current.m_OtherNodeId);
    // A node without records is as much a dead end as a missing one.
    if (reached == graph.end() || reached->second.empty()) {
        DebugTrace(L"\nErr TrueNode: %i", static_cast<int>(current.m_OtherNodeId));
        ShowErrorBox(L"Internal Error #108");
        return -111;
    }
    // Back into the element just walked: its record comes at angle 0.
    const AngleOrder order = OrderByAngle(reached->second, ArrivingTangent(current), &current);
    AngleOrder::const_iterator chosen = std::prev(order.end());
    if ((*chosen)->m_Element == current.m_Element && chosen != order.begin())
        --chosen;
    next = **chosen;
    return RESULT_OK;
}

int TraceLoop(BoundaryNodeMap& graph, LoopBimap& loop)
{
    loop.clear();
    bool closed = false;
    try {
        CKlvBoundaryNode closing, first;
        FindStartEdge(graph, closing, first);
        if (!IsSet(closing) || !IsSet(first))
            return RESULT_OK;
        loop.insert(LoopBimap::value_type(closing, 0.0f));
        // A first node of one edge leaves no loop to walk.
        if (!loop.insert(LoopBimap::value_type(first, 1.0f)).second)
            return RESULT_OK;
        CKlvBoundaryNode current = first;
        float key = 2.0f;
        for (;;) {
            CKlvBoundaryNode next;
            if (NextEdgeAtNode(graph, current, next) != RESULT_OK)
                break;
            if (loop.insert(LoopBimap::value_type(next, key)).second) {
                current = next;
                key += 1.0f;
                PollAbort();
                continue;
            }
            const LoopBimap::left_const_iterator met = loop.left.find(next);
            // Refused for its key: past 2 to the 24th entries the keys stop
            // growing, and the walk ends with what it has.
            if (met == loop.left.end())
                break;
            const bool sameWay = met->first.m_EndFlag == next.m_EndFlag;
            if (sameWay) {
                // Only the closing edge may be walked again the same way: any
                // other leaves the walk a lead-in that is no outline.
                closed = met->second == 0.0f;
                break;
            }
            // Met again the other way, over a bridge: the loop is what the
            // walk made after crossing it, which ends where it began; the
            // lead-in stays in the graph.
            loop.right.erase(loop.right.begin(), loop.right.upper_bound(met->second));
            closed = true;
            break;
        }
    } catch (int& code) {
        RethrowAbort(code, [&] { loop.clear(); });
    }
    return closed ? RESULT_OK : RESULT_FAIL;
}
