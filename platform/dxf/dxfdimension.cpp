// Dimensions: the kind by the type in the file, its definition points, style
// and block of graphics, read and written back the same.
#include "base/text.h"
#include "db/dbdim.h"
#include "dxf/dxfreadentities.h"
#include "dxf/dxfwriter.h"

#include <memory>

namespace cadhost {
namespace dxf {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Data = cadhost::db::DimensionData;

// WriteDimension indexes this by type, so row n must hold type n.
const struct {
    int type;
    const char* subclass;
} kKinds[] = {{0, "AcDbRotatedDimension"},   {1, "AcDbAlignedDimension"}, {2, "AcDb2LineAngularDimension"},
              {3, "AcDbDiametricDimension"}, {4, "AcDbRadialDimension"},  {5, "AcDb3PointAngularDimension"},
              {6, "AcDbOrdinateDimension"}};

// The numbers must agree with TypeOf and kKinds. Seven, the one other value three bits can hold,
// gives null and the dimension is not made.
Data* NewOfType(int type)
{
    switch (type) {
    case 0: return new AcDbRotatedDimension();
    case 1: return new AcDbAlignedDimension();
    case 2: return new AcDb2LineAngularDimension();
    case 3: return new AcDbDiametricDimension();
    case 4: return new AcDbRadialDimension();
    case 5: return new AcDb3PointAngularDimension();
    case 6: return new AcDbOrdinateDimension();
    default: return nullptr;
    }
}

// The inverse of NewOfType; whatever matches none of the six casts counts as ordinate.
int TypeOf(const Data* d)
{
    if (AcDbRotatedDimension::cast(d)) return 0;
    if (AcDbAlignedDimension::cast(d)) return 1;
    if (AcDb2LineAngularDimension::cast(d)) return 2;
    if (AcDbDiametricDimension::cast(d)) return 3;
    if (AcDbRadialDimension::cast(d)) return 4;
    if (AcDb3PointAngularDimension::cast(d)) return 5;
    return 6;
}

// The file's codes of the definition points, in the order of Data::Point.
const int kPointCodes[Data::kNumPoints] = {10, 13, 14, 15, 16};

}  // namespace

// Fills one data object whatever the kind; a value missing from the record gets the default given
// here. The caller owns the result.
AcDbEntity* MakeDimension(const Pairs& p, const std::function<AcDbObjectId(const std::string&)>& block)
{
    const int flags = p.integer(70, 0);
    // The low three bits hold the kind and the rest are flags: 102 is 64 + 32 + 6, an ordinate
    // dimension measured along X.
    std::unique_ptr<Data> e(NewOfType(flags & 7));
    if (!e)
        return nullptr;
    const AcGeVector3d n = p.normal();
    // A point the record lacks keeps what the constructor gave it.
    for (int i = 0; i < Data::kNumPoints; ++i)
        if (p.find(kPointCodes[i]))
            e->setPoint(static_cast<Data::Point>(i), p.point(kPointCodes[i]));
    // Code 11 is stored in the coordinate system of the normal and must be converted; the
    // definition points above are used as read.
    e->setPosition(OcsToWorld(n, p.point(11)));
    e->setTextString(FromUtf8(p.text(1)).c_str());
    e->setDimensionStyleName(FromUtf8(p.text(3, "Standard")).c_str());
    e->setNormal(n);
    // The file holds degrees and the entity radians, so 90 becomes about 1.5708; WriteDimension
    // converts back.
    e->setRotation(p.real(50, 0.0) * kPi / 180.0);
    e->setOblique(p.real(52, 0.0) * kPi / 180.0);
    e->setLeaderLength(p.real(40, 0.0));
    e->useXAxis((flags & 64) != 0);
    std::string name = p.text(2);
    if (!name.empty())
        e->setDimBlockId(block(name));
    return e.release();
}

// Writes only the part specific to dimensions, from the AcDbDimension marker on. False means the
// entity does not carry the data needed, and nothing was written.
bool WriteDimension(const Out& out, const WriteContext& cx, const AcDbDimension* dimension)
{
    const Data* e = Data::cast(dimension);
    if (!e)
        return false;
    const int type = TypeOf(e);
    out.dxfString(100, "AcDbDimension");
    // A block without a known name leaves out both code 2 and flag 32, which must agree.
    auto block = cx.blockNames.find(e->dimBlockId());
    if (block != cx.blockNames.end())
        out.wide(2, block->second);
    out.point(10, e->point(Data::kDefinition));
    const AcGeVector3d n = e->normal();
    out.point(11, WorldToOcs(n, e->position()));
    // 32: the block belongs to this dimension alone.
    out.dxfInt(70, type | (block != cx.blockNames.end() ? 32 : 0) | (type == 6 && e->isUsingXAxis() ? 64 : 0));
    out.wide(1, e->textString());
    if (const ReadAttributes* read = cx.readAttributesOf(dimension->objectId()))
        WriteKeptPairs(out, read->layout);
    out.wide(3, e->dimensionStyleName());
    // The default normal is left out, and only an exact 0,0,1 counts as default.
    if (!(n.x == 0.0 && n.y == 0.0 && n.z == 1.0))
        out.normal(n);
    // Rotated and aligned dimensions share the aligned subclass. A rotated one adds its angle and
    // then its own marker, in that order.
    if (type <= 1) {
        out.dxfString(100, "AcDbAlignedDimension");
        out.point(13, e->point(Data::kFirst));
        out.point(14, e->point(Data::kSecond));
        if (e->oblique() != 0.0)
            out.dxfReal(52, e->oblique() * 180.0 / kPi);
        if (type == 0) {
            out.dxfReal(50, e->rotation() * 180.0 / kPi);
            out.dxfString(100, "AcDbRotatedDimension");
        }
        return true;
    }
    out.dxfString(100, kKinds[type].subclass);
    switch (type) {
    case 2:
        // Subtracting 12 turns a code into its place in Data::Point, as kPointCodes orders them:
        // 13 is 1 and 16 is 4.
        for (int code : {13, 14, 15, 16})
            out.point(code, e->point(static_cast<Data::Point>(code - 12)));
        break;
    case 3:
    case 4:
        out.point(15, e->point(Data::kThird));
        out.dxfReal(40, e->leaderLength());
        break;
    case 5:
        for (int code : {13, 14, 15})
            out.point(code, e->point(static_cast<Data::Point>(code - 12)));
        break;
    // Only type 6 gets here, since 0 and 1 returned above.
    default:
        out.point(13, e->point(Data::kFirst));
        out.point(14, e->point(Data::kSecond));
        break;
    }
    return true;
}

}  // namespace dxf
}  // namespace cadhost
