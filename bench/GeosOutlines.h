// GEOS on the benchmarks' generated drawings: the linework noded,
// polygonized and the faces united, which is what the boundary command does
// with its own engine, and the outer outlines counted and measured.
#pragma once
#include <geos_c.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "BoundaryInputs.h"

namespace bench {

inline void GeosMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

class CGeos {
public:
    CGeos() : m_Handle(GEOS_init_r())
    {
        GEOSContext_setErrorHandler_r(m_Handle, GeosMessage);
    }
    ~CGeos() { GEOS_finish_r(m_Handle); }
    CGeos(const CGeos&) = delete;
    CGeos& operator=(const CGeos&) = delete;
    operator GEOSContextHandle_t() const { return m_Handle; }

private:
    GEOSContextHandle_t m_Handle;
};

// The shapes as one multi-linestring, curves sampled finely.
inline GEOSGeometry* Linework(GEOSContextHandle_t h, const std::vector<bench::Shape>& shapes)
{
    std::vector<GEOSGeometry*> lines;
    for (const bench::Shape& shape : shapes) {
        const std::vector<AcGePoint2d> points = bench::Sample(shape);
        GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(h, static_cast<unsigned>(points.size()), 2);
        for (unsigned i = 0; i < points.size(); ++i)
            GEOSCoordSeq_setXY_r(h, sequence, i, points[i].x, points[i].y);
        lines.push_back(GEOSGeom_createLineString_r(h, sequence));
    }
    return GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size()));
}

struct Outlines {
    int count = 0;
    double area = 0.0;
};

// Noded, polygonized and united; the outer rings of the union's polygons
// united once more, so that a part inside another's hole counts in that one,
// as the command keeps only outlines no other outline encloses.
inline GEOSGeometry* OuterUnion(GEOSContextHandle_t h, const GEOSGeometry* linework)
{
    GEOSGeometry* outer = nullptr;
    GEOSGeometry* noded = GEOSNode_r(h, linework);
    if (!noded)
        return outer;
    const GEOSGeometry* nodedPtr = noded;
    GEOSGeometry* faces = GEOSPolygonize_r(h, &nodedPtr, 1);
    GEOSGeometry* merged = faces ? GEOSUnaryUnion_r(h, faces) : nullptr;
    if (merged) {
        std::vector<GEOSGeometry*> shells;
        const int parts = GEOSGetNumGeometries_r(h, merged);
        for (int i = 0; i < parts; ++i) {
            const GEOSGeometry* polygon = GEOSGetGeometryN_r(h, merged, i);
            if (GEOSGeomTypeId_r(h, polygon) != GEOS_POLYGON)
                continue;
            GEOSGeometry* ring = GEOSGeom_clone_r(h, GEOSGetExteriorRing_r(h, polygon));
            shells.push_back(GEOSGeom_createPolygon_r(h, ring, nullptr, 0));
        }
        GEOSGeometry* collection =
            GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, shells.data(), static_cast<unsigned>(shells.size()));
        outer = GEOSUnaryUnion_r(h, collection);
        GEOSGeom_destroy_r(h, collection);
        GEOSGeom_destroy_r(h, merged);
    }
    if (faces)
        GEOSGeom_destroy_r(h, faces);
    GEOSGeom_destroy_r(h, noded);
    return outer;
}

inline Outlines OuterOutlines(GEOSContextHandle_t h, const GEOSGeometry* linework)
{
    Outlines result;
    if (GEOSGeometry* outer = OuterUnion(h, linework)) {
        result.count = GEOSGetNumGeometries_r(h, outer);
        GEOSArea_r(h, outer, &result.area);
        GEOSGeom_destroy_r(h, outer);
    }
    return result;
}

}  // namespace bench
