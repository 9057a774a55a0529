// The drawing entities of one finished loop: a closed polyline, a polyline
// with a wipeout, or a solid hatch, made in the XY frame and not yet in the
// drawing.
#pragma once
#include <list>

#include "dbmain.h"
#include "engine/loop/ClosedLoop.h"
#include "engine/graph/LoopBimap.h"
#include "engine/loop/LoopPolygon.h"
#include "engine/loop/PolylineVertex.h"

// New entities that no database holds yet; whoever holds the list owns them.
typedef std::list<AcDbEntity*> LoopEntityList;
typedef std::list<PolylineVertex> PolylineVertexList;

// What a loop becomes.
enum LoopOutputKind {
    OUTPUT_HATCH_AND_POLYLINE = 0,
    OUTPUT_POLYLINE = 1,
    OUTPUT_POLYLINE_AND_WIPEOUT = 2,
    OUTPUT_SOLID_HATCH = 3
};

// The kind the settings ask for; a polyline without settings.
int OutputKindFromSettings();

// Appends the loop's entities of the kind; nothing for a loop without
// vertices or an unknown kind. RESULT_OK; a cancel throws ABORT_CODE with
// nothing appended.
int CreateLoopEntities(const CKlvClosedLoop& loop, int kind, LoopEntityList& out);
int CreateLoopEntitiesBySettings(const CKlvClosedLoop& loop, LoopEntityList& out);

// The corners of a traced loop in walking order (clockwise round an outline),
// each with the bulge of the segment that starts there. RESULT_OK; a cancel
// empties `out` and throws ABORT_CODE.
int BuildPolylineVertices(const LoopBimap& entries, PolylineVertexList& out);
// The bulge of the arc about the centre from start counter-clockwise to end;
// 0 where the angle cannot be measured.
double ComputeArcBulge(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& centre);

// Each appends at most one entity and returns RESULT_OK.
int CreateLoopPolyline(const PolylineVertexList& vertices, LoopEntityList& out);
// The vertices as the outer loop, the loop's islands as inner loops.
int CreateSolidHatch(const CKlvClosedLoop& loop, const PolylineVertexList& vertices, LoopEntityList& out);
// Through the closed counter-clockwise ring; nothing when the drawing refuses
// the wipeout's definition, placement or boundary.
int CreateLoopWipeout(const LoopRing& outerRing, LoopEntityList& out);
