// The dimension kinds as a drawing file holds them: the points that define
// the dimension, its style and the anonymous block of graphics the host made
// for it. The boundary search passes dimensions over; they are kept so that
// a drawing saved again still has them. Moving one moves its points; its
// block is the host's to regenerate and is left as it is.
#pragma once
#include "db/dbmisc.h"

#include <string>

namespace cadhost {
namespace db {

class DimensionData : public AcDbDimension {
    DB_RX_DECLARE(DimensionData)
public:
    // The definition points by their place in the file: 10 (on the dimension
    // line or arc), 13 and 14 (extension lines), 15 (centre, chord point),
    // 16 (arc point of a two-line angle).
    enum Point { kDefinition = 0, kFirst = 1, kSecond = 2, kThird = 3, kFourth = 4, kNumPoints = 5 };
    AcGePoint3d point(Point which) const { return m_points[which]; }
    Acad::ErrorStatus setPoint(Point which, const AcGePoint3d& p);

    AcDbObjectId dimBlockId() const { return m_block; }
    Acad::ErrorStatus setDimBlockId(AcDbObjectId block);
    const ACHAR* dimensionStyleName() const { return m_style.c_str(); }
    Acad::ErrorStatus setDimensionStyleName(const ACHAR* name);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    // Rotation of a rotated dimension, oblique angle of extension lines,
    // leader length of a radius or diameter (radians, drawing units).
    double rotation() const { return m_rotation; }
    double oblique() const { return m_oblique; }
    double leaderLength() const { return m_leader; }
    Acad::ErrorStatus setRotation(double r);
    Acad::ErrorStatus setOblique(double a);
    Acad::ErrorStatus setLeaderLength(double l);
    // An ordinate dimension measures along X (else along Y).
    bool isUsingXAxis() const { return m_xAxis; }
    Acad::ErrorStatus useXAxis(bool x);

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

protected:
    DimensionData() = default;

private:
    AcGePoint3d m_points[kNumPoints];
    AcDbObjectId m_block;
    std::wstring m_style;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_rotation = 0.0, m_oblique = 0.0, m_leader = 0.0;
    bool m_xAxis = false;
};

}  // namespace db
}  // namespace cadhost

#define DB_DIMENSION_KIND(CLS)                   \
    class CLS : public cadhost::db::DimensionData { \
        DB_RX_DECLARE(CLS)                       \
    public:                                      \
        CLS() = default;                         \
        DB_RX_CLONE()                            \
    };

DB_DIMENSION_KIND(AcDbRotatedDimension)
DB_DIMENSION_KIND(AcDbAlignedDimension)
DB_DIMENSION_KIND(AcDb2LineAngularDimension)
DB_DIMENSION_KIND(AcDbDiametricDimension)
DB_DIMENSION_KIND(AcDbRadialDimension)
DB_DIMENSION_KIND(AcDb3PointAngularDimension)
DB_DIMENSION_KIND(AcDbOrdinateDimension)
