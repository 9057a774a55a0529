/*
 * Turns a closed loop into new drawing entities and appends them to the caller's list.
 * LoopVertices first reduces the loop to vertices with bulges, taken from its source element, its
 * single entry or the walk over its entries. CreateLoopEntities then gives the same vertices to
 * the polyline and hatch makers, while the wipeout is cut from the loop's polygon ring. In the
 * walk an entry supplies its leaving end but not its arriving end, so a shared corner is not
 * written twice.
 */
#include "job/output/LoopEntities.h"

#include <cmath>
#include <deque>
#include <iterator>
#include <memory>

#include "acadstrc.h"
#include "dbhatch.h"
#include "dbpl.h"
#include "imgent.h"
#include "engine/graph/BoundaryNode.h"
#include "engine/element/KlvElement.h"
#include "engine/element/ParamIndex.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/Boxes.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "frame/SettingsData.h"

namespace {

typedef LoopBimap::right_map::const_iterator EntryIter;

int16_t OtherEnd(const CKlvBoundaryNode& entry) { return static_cast<int16_t>(1 - entry.m_EndFlag); }

// Where the walk leaves the entry's element: its end opposite the flag.
AcGePoint3d LeavingPoint(const CKlvBoundaryNode& entry) { return GetElementEndPoint(entry, OtherEnd(entry)); }

AcGePoint3d CenterOf(const CKlvElement& element)
{
    const AcGePoint2d c = element.GetCenter();
    return AcGePoint3d(c.x, c.y, 0.0);
}

// The bulge of an arc entry. Arcs merged away after it leave a gap in the
// keys; then, and for the last entry, the bulge spans the arc from where it
// leaves to where the following entry (the first, for the last) leaves.
double ArcEntryBulge(const LoopBimap& entries, const EntryIter& it)
{
    const CKlvBoundaryNode& entry = it->second;
    const CKlvElement& element = *entry.GetElement();
    const EntryIter next = std::next(it);
    // With keys 3, 4 and 7, the entry at 3 takes its element's own bulge. The one at 4 is measured
    // to where 7 leaves, and the one at 7, being last, to where the first entry leaves.
    if (next != entries.right.end() && next->first - it->first <= 1.0f) {
        const double bulge = element.GetBulge();
        // Flag 1 walks the element from end 0 to end 1 and keeps the sign; flag 0 walks it
        // backwards, which reverses the sign of a bulge.
        return entry.m_EndFlag == 1 ? bulge : -bulge;
    }
    const CKlvBoundaryNode& runsTo = next != entries.right.end() ? next->second : entries.right.begin()->second;
    // For flag 0 the two points are swapped in the call below, because the angle is measured
    // counter-clockwise: a quarter arc walked backwards then still measures 90 degrees and not
    // 270.
    const AcGePoint3d from = LeavingPoint(entry);
    const AcGePoint3d to = LeavingPoint(runsTo);
    const AcGePoint3d centre = CenterOf(element);
    // Walked against the arc's own sense, the arc runs clockwise.
    return entry.m_EndFlag == 1 ? ComputeArcBulge(from, to, centre) : -ComputeArcBulge(to, from, centre);
}

void AddIndexVertices(const CKlvBoundaryNode& entry, PolylineVertexList& out)
{
    std::deque<AcGePoint2d> samples;
    QueryElementIndex(*entry.GetElement(), samples);
    const size_t n = samples.size();
    if (n <= 1) {
        ShowErrorBox(L"Error 181-12");
        return;
    }
    // The samples come in the element's order, which may run against the walk. The end that the
    // first sample lies on, within m_SubFuzz, tells which way to read them.
    const AcGePoint3d leaves = LeavingPoint(entry);
    const AcGePoint3d arrives = GetElementEndPoint(entry, entry.m_EndFlag);
    const double tolerance = g_RunParameters.m_SubFuzz;
    // The arriving end is the next entry's first vertex: it is left out.
    if (samples.front().distanceTo(AcGePoint2d(leaves.x, leaves.y)) < tolerance) {
        for (size_t i = 0; i + 1 < n; ++i)
            out.push_back({samples[i].x, samples[i].y, 0.0});
    } else if (samples.front().distanceTo(AcGePoint2d(arrives.x, arrives.y)) < tolerance) {
        // Samples A, B, C, D with A at the arriving end give D, C, B. Stopping at index 1 leaves A
        // out and also keeps the unsigned index from passing below zero.
        for (size_t i = n - 1; i >= 1; --i)
            out.push_back({samples[i].x, samples[i].y, 0.0});
    } else {
        ShowErrorBox(L"Error 181-11");
    }
}

void AddEntryVertices(const LoopBimap& entries, const EntryIter& it, PolylineVertexList& out)
{
    const CKlvBoundaryNode& entry = it->second;
    const CKlvElement* element = entry.GetElement();
    if (!element)
        return;
    // An entry of another kind, like one without an element, adds no vertex, so the outline joins
    // its neighbours directly.
    switch (element->GetKind()) {
    case ELEMENT_LINE: {
        const AcGePoint3d p = LeavingPoint(entry);
        out.push_back({p.x, p.y, 0.0});
        break;
    }
    case ELEMENT_ARC: {
        const AcGePoint3d p = LeavingPoint(entry);
        out.push_back({p.x, p.y, ArcEntryBulge(entries, it)});
        break;
    }
    case ELEMENT_SPLINE:
    case ELEMENT_ELLIPTICAL_ARC:
        AddIndexVertices(entry, out);
        break;
    default:
        break;
    }
}

// The vertices of the loop's outline, clockwise for a traced loop.
PolylineVertexList LoopVertices(const CKlvClosedLoop& loop)
{
    PolylineVertexList vertices;
    // The source element takes precedence over the entries. A single entry has no other entry to
    // run to, and an arc would be measured from a point to itself, so its vertices are queried
    // from the element as well.
    if (loop.m_SourceElement) {
        QueryArcIndex(*loop.m_SourceElement, vertices);
    } else if (loop.m_Entries.size() == 1) {
        if (const CKlvElement* element = loop.m_Entries.right.begin()->second.GetElement())
            QueryArcIndex(*element, vertices);
    } else if (loop.m_Entries.size() > 1) {
        BuildPolylineVertices(loop.m_Entries, vertices);
    }
    return vertices;
}

// A hatch loop: the vertices with the first one repeated at the end.
void AppendHatchLoop(AcDbHatch& hatch, Adesk::Int32 type, const PolylineVertexList& vertices)
{
    if (vertices.empty())
        return;
    AcGePoint2dArray points;
    AcGeDoubleArray bulges;
    for (const PolylineVertex& v : vertices) {
        points.append(AcGePoint2d(v.x, v.y));
        bulges.append(v.bulge);
    }
    // A triangle thus passes 4 points and 4 bulges. No segment starts at the closing point; its
    // bulge keeps the two arrays equally long.
    points.append(points.first());
    bulges.append(bulges.first());
    hatch.appendLoop(type, points, bulges);
}

}  // namespace

int OutputKindFromSettings()
{
    if (!g_pSettings)
        return OUTPUT_POLYLINE;
    // The value 11 is tested first, so the wipeout setting has no effect on a solid hatch.
    // OUTPUT_HATCH_AND_POLYLINE is not reachable from the settings, only by passing the kind to
    // CreateLoopEntities.
    if (g_pSettings->m_output_kind == 11)
        return OUTPUT_SOLID_HATCH;
    return g_pSettings->m_generate_wipeout < 1 ? OUTPUT_POLYLINE : OUTPUT_POLYLINE_AND_WIPEOUT;
}

int CreateLoopEntities(const CKlvClosedLoop& loop, int kind, LoopEntityList& out)
{
    const PolylineVertexList vertices = LoopVertices(loop);
    if (vertices.empty())
        return RESULT_OK;
    switch (kind) {
    case OUTPUT_HATCH_AND_POLYLINE:
        // The hatch precedes the polyline in the list. If the hatch is refused, the polyline is
        // still made.
        CreateSolidHatch(loop, vertices, out);
        CreateLoopPolyline(vertices, out);
        break;
    case OUTPUT_POLYLINE:
        CreateLoopPolyline(vertices, out);
        break;
    case OUTPUT_POLYLINE_AND_WIPEOUT:
        CreateLoopPolyline(vertices, out);
        CreateLoopWipeout(loop.m_Polygon.outer(), out);
        break;
    case OUTPUT_SOLID_HATCH:
        CreateSolidHatch(loop, vertices, out);
        break;
    default:
        break;
    }
    return RESULT_OK;
}

int CreateLoopEntitiesBySettings(const CKlvClosedLoop& loop, LoopEntityList& out)
{
    return CreateLoopEntities(loop, OutputKindFromSettings(), out);
}

int BuildPolylineVertices(const LoopBimap& entries, PolylineVertexList& out)
{
    if (entries.empty())
        return RESULT_OK;
    try {
        for (EntryIter it = entries.right.begin(); it != entries.right.end(); ++it) {
            // An entry's vertices are gathered apart and spliced in as a whole, which moves the
            // list nodes without copying them.
            PolylineVertexList made;
            AddEntryVertices(entries, it, made);
            out.splice(out.end(), made);
            PollAbort();
        }
    } catch (int code) {
        // The lambda empties the list on a cancel, so that the caller is not left with part of an
        // outline.
        RethrowAbort(code, [&] { out.clear(); });
    }
    return RESULT_OK;
}

double ComputeArcBulge(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& centre)
{
    // A bulge is the tangent of a quarter of the swept angle: a half circle gives tan(45 degrees)
    // = 1, a quarter circle about 0.414. The Z axis as reference makes the angle run
    // counter-clockwise from 0 to a full turn, so arcs beyond a half circle keep their true sweep.
    const double bulge = std::tan((start - centre).angleTo(end - centre, AcGeVector3d::kZAxis) * 0.25);
    return std::isfinite(bulge) ? bulge : 0.0;
}

int CreateLoopPolyline(const PolylineVertexList& vertices, LoopEntityList& out)
{
    if (vertices.empty())
        return RESULT_OK;
    AcDbPolyline* polyline = new AcDbPolyline(static_cast<unsigned int>(vertices.size()));
    unsigned int index = 0;
    for (const PolylineVertex& v : vertices) {
        polyline->addVertexAt(index, AcGePoint2d(v.x, v.y), 0.0, -1.0, -1.0, 0);
        polyline->setBulgeAt(index, v.bulge);
        ++index;
    }
    // Closing draws the segment from the last vertex back to the first with the last vertex's
    // bulge. Unlike a hatch loop, the polyline therefore does not repeat its first vertex.
    polyline->setClosed(true);
    out.push_back(polyline);
    return RESULT_OK;
}

int CreateSolidHatch(const CKlvClosedLoop& loop, const PolylineVertexList& vertices, LoopEntityList& out)
{
    if (vertices.empty())
        return RESULT_OK;
    // The unique_ptr deletes the hatch if it is refused below; ownership passes to the list only
    // after the evaluation has succeeded.
    std::unique_ptr<AcDbHatch> hatch(new AcDbHatch());
    hatch->setNormal(AcGeVector3d::kZAxis);
    hatch->setElevation(0.0);
    hatch->setAssociative(false);
    hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    hatch->setHatchStyle(AcDbHatch::kNormal);
    AppendHatchLoop(*hatch, AcDbHatch::kExternal, vertices);
    // With the normal hatch style the fill alternates at each boundary inwards, so an island
    // within the outer loop stays empty.
    for (const IslandOutline& island : loop.m_Islands)
        AppendHatchLoop(*hatch, AcDbHatch::kDefault, island);
    // A hatch whose outer loop was refused would fill nothing.
    if (hatch->evaluateHatch(false) != Acad::eOk)
        return RESULT_OK;
    out.push_back(hatch.release());
    return RESULT_OK;
}

int CreateLoopWipeout(const LoopRing& outerRing, LoopEntityList& out)
{
    // A wipeout depends on an image definition being present, so this comes before the entity is
    // made.
    if (AcDbWipeout::createImageDefinition() != Acad::eOk)
        return RESULT_OK;
    std::unique_ptr<AcDbWipeout> wipeout(new AcDbWipeout());
    wipeout->setDatabaseDefaults();
    // One unit per pixel with the pixel centres on whole coordinates: the
    // boundary's pixel coordinates are then the plane's.
    const AcGePoint3d& o = AcGePoint3d::kOrigin;
    if (!wipeout->setOrientation(AcGePoint3d(o.x - 0.5, o.y + 0.5, o.z), AcGeVector3d::kXAxis, -AcGeVector3d::kYAxis))
        return RESULT_OK;
    AcGePoint2dArray boundary;
    // The ring's points go in unchanged: plane point (3, 2) is pixel coordinate (3, 2). A
    // polygonal clip boundary has to end on its first point, which the closed ring already does.
    for (const AcGePoint2d& p : outerRing)
        boundary.append(p);
    if (wipeout->setClipBoundary(AcDb::kPoly, boundary) != Acad::eOk)
        return RESULT_OK;
    out.push_back(wipeout.release());
    return RESULT_OK;
}
