// Solids and traces: four corners in the object coordinate system of the
// normal, their heights the elevation; three corners leave the fourth at
// the third.
#include "db/dbsolid.h"
#include "dxf/dxfreadentities.h"
#include "dxf/dxfwriter.h"

#include <memory>

namespace cadhost {
namespace dxf {

namespace {

const int kCornerCodes[4] = {10, 11, 12, 13};

}  // namespace

AcDbEntity* MakeSolid(const Pairs& p)
{
    std::unique_ptr<cadhost::db::FilledQuad> e;
    if (p.kind() == "TRACE")
        e = std::make_unique<AcDbTrace>();
    else
        e = std::make_unique<AcDbSolid>();
    const AcGeVector3d n = p.normal();
    // Writers that give the elevation once give it with the first corner.
    const double elevation = p.elevated(30, p.real(30, 0.0));
    AcGePoint3d corner;
    for (int i = 0; i < 4; ++i) {
        const int code = kCornerCodes[i];
        if (p.find(code))
            corner = AcGePoint3d(p.real(code), p.real(code + 10), p.real(code + 20, elevation));
        e->setPointAt(static_cast<Adesk::UInt16>(i), OcsToWorld(n, corner));
    }
    e->setThickness(p.real(39, 0.0));
    e->setNormal(n);
    return e.release();
}

void WriteSolid(const Out& out, const cadhost::db::FilledQuad* e)
{
    out.dxfString(100, "AcDbTrace");
    if (e->thickness() != 0.0)
        out.dxfReal(39, e->thickness());
    const AcGeVector3d n = e->normal();
    for (int i = 0; i < 4; ++i) {
        AcGePoint3d corner;
        e->getPointAt(static_cast<Adesk::UInt16>(i), corner);
        out.point(kCornerCodes[i], WorldToOcs(n, corner));
    }
    if (!(n.x == 0.0 && n.y == 0.0 && n.z == 1.0))
        out.normal(n);
}

}  // namespace dxf
}  // namespace cadhost
