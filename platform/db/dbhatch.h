// Hatches: loops of 2D vertices with bulges in the plane of the normal at an
// elevation, filled with a pattern (the predefined "SOLID" fills).
#pragma once
#include "db/dbentity.h"
#include "ge/gepnt2d.h"

#include <string>
#include <vector>

class AcDbHatch : public AcDbEntity {
    DB_RX_DECLARE(AcDbHatch)
public:
    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
    // Values are bits to be combined, so test them with a mask: an external polyline loop is 1 | 2
    // = 3. kDefault means no bit is set.
    enum HatchLoopType { kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10 };

    AcDbHatch() = default;
    DB_RX_CLONE()

    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    double elevation() const { return m_elevation; }
    Acad::ErrorStatus setElevation(double e);
    bool associative() const { return m_associative; }
    Acad::ErrorStatus setAssociative(bool a);
    Acad::ErrorStatus setPattern(HatchPatternType type, const ACHAR* name);
    HatchPatternType patternType() const { return m_patternType; }
    const ACHAR* patternName() const { return m_patternName.c_str(); }
    bool isSolidFill() const;
    HatchStyle hatchStyle() const { return m_style; }
    Acad::ErrorStatus setHatchStyle(HatchStyle style);

    // A polyline loop: bulges has one entry per vertex, or is empty for straight edges.
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                 const AcGeDoubleArray& bulges);
    int numLoops() const { return static_cast<int>(m_loops.size()); }
    Acad::ErrorStatus getLoopAt(int index, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                AcGeDoubleArray& bulges) const;
    Adesk::Int32 loopTypeAt(int index) const;
    // Later loops move down by one index, so remove several from the highest index to the lowest.
    Acad::ErrorStatus removeLoopAt(int index);
    // Computes the fill; fails without loops.
    Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
    bool isEvaluated() const { return m_evaluated; }

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override { return true; }

private:
    // Holds at least two vertices and exactly one bulge per vertex. Bulge i shapes the edge from
    // vertex i to the next one, wrapping to the first after the last. It is the tangent of a
    // quarter of the arc's angle: 0 is straight, 1 a semicircle.
    struct Loop {
        Adesk::Int32 type = kDefault;
        std::vector<AcGePoint2d> vertices;
        std::vector<double> bulges;
    };
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    // Signed distance of the plane from the world origin along m_normal, so it has meaning only
    // together with that normal; transformBy updates both.
    double m_elevation = 0.0;
    bool m_associative = false;
    HatchPatternType m_patternType = kPreDefined;
    // A new hatch is thus predefined but not solid until setPattern names "SOLID".
    std::wstring m_patternName = L"ANSI31";
    HatchStyle m_style = kNormal;
    std::vector<Loop> m_loops;
    bool m_evaluated = false;
};
