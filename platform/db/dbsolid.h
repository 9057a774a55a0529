// Two-dimensional solids and traces: a filled outline of four corners in a
// plane, drawn 0-1-3-2 (the third and fourth corners cross over), three
// corners when the last two coincide. The boundary search passes them over;
// they are kept so that a drawing saved again still has them (dimension
// arrowheads are solids).
#pragma once
#include "db/dbentity.h"

namespace cadhost {
namespace db {

// What a solid and a trace share; each is its own class, as in the host.
class FilledQuad : public AcDbEntity {
    DB_RX_DECLARE(FilledQuad)
public:
    // Corners 0 to 3 in world coordinates; other indexes are eInvalidIndex.
    Acad::ErrorStatus getPointAt(Adesk::UInt16 index, AcGePoint3d& point) const;
    Acad::ErrorStatus setPointAt(Adesk::UInt16 index, const AcGePoint3d& point);
    // The extrusion along the normal (negative: against it).
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);

    // Corners move with any map; the normal stays square to their plane
    // (turned over by a mirror) and the thickness follows the extrusion.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

protected:
    FilledQuad() = default;
    FilledQuad(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

private:
    AcGePoint3d m_points[4];
    double m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

}  // namespace db
}  // namespace cadhost

#define DB_FILLED_QUAD_KIND(CLS)                                                             \
    class CLS : public cadhost::db::FilledQuad {                                             \
        DB_RX_DECLARE(CLS)                                                                   \
    public:                                                                                  \
        CLS() = default;                                                                     \
        CLS(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2)             \
            : FilledQuad(p0, p1, p2, p2)                                                     \
        {                                                                                    \
        }                                                                                    \
        CLS(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) \
            : FilledQuad(p0, p1, p2, p3)                                                     \
        {                                                                                    \
        }                                                                                    \
        DB_RX_CLONE()                                                                        \
    };

DB_FILLED_QUAD_KIND(AcDbSolid)
DB_FILLED_QUAD_KIND(AcDbTrace)
