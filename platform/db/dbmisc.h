// Points, and the kinds the boundary search passes over: text, multiline text
// and dimensions (kept with their position so they can be selected and moved).
#pragma once
#include "db/dbentity.h"

#include <string>

// An entity known by its position alone.
class AcDbPoint : public AcDbEntity {
    DB_RX_DECLARE(AcDbPoint)
public:
    AcDbPoint() = default;
    explicit AcDbPoint(const AcGePoint3d& position) : m_position(position) {}
    DB_RX_CLONE()
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d m_position;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

class AcDbText : public AcDbEntity {
    DB_RX_DECLARE(AcDbText)
public:
    AcDbText() = default;
    AcDbText(const AcGePoint3d& position, const ACHAR* text, double height = 1.0);
    DB_RX_CLONE()
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);
    const ACHAR* textString() const { return m_text.c_str(); }
    Acad::ErrorStatus setTextString(const ACHAR* text);
    double height() const { return m_height; }
    Acad::ErrorStatus setHeight(double height);
    // The baseline's angle about the position, in radians from the x axis of
    // the object coordinate system of the normal.
    double rotation() const { return m_rotation; }
    Acad::ErrorStatus setRotation(double rotation);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    // Characters stretched along the baseline, and slanted by the oblique
    // angle (radians, at most 85 degrees either way).
    double widthFactor() const { return m_widthFactor; }
    Acad::ErrorStatus setWidthFactor(double factor);
    double oblique() const { return m_oblique; }
    Acad::ErrorStatus setOblique(double angle);
    // Any map that does not flatten the text's plane keeps it exactly: a
    // mirror turns its normal over, a shear or uneven scale goes into its
    // oblique angle and width factor.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

protected:
    // Without `shaped` the width factor and oblique angle stay as they are.
    Acad::ErrorStatus mapFrame(const AcGeMatrix3d& xform, bool shaped);

private:
    AcGePoint3d m_position;
    std::wstring m_text;
    double m_height = 1.0;
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
};

// Multiline text hangs from its position (its top left corner). Its
// characters are never stretched or slanted.
class AcDbMText : public AcDbText {
    DB_RX_DECLARE(AcDbMText)
public:
    AcDbMText() = default;
    DB_RX_CLONE()
    double textHeight() const { return height(); }
    Acad::ErrorStatus setTextHeight(double height) { return setHeight(height); }
    // The baseline's direction in world coordinates; a direction along the
    // normal has no angle and is refused.
    AcGeVector3d direction() const;
    Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

namespace cadhost {
namespace db {

// The unit directions of a text in world coordinates: along its baseline,
// and up its characters (square to the baseline, in the text's plane).
struct TextAxes {
    AcGeVector3d along, up;
};
TextAxes AxesOf(const AcDbText& text);

// The unit vector of a normal; false for a zero or non-finite one.
bool UnitNormal(const AcGeVector3d& n, AcGeVector3d& unit);

}  // namespace db
}  // namespace cadhost

class AcDbDimension : public AcDbText {
    DB_RX_DECLARE(AcDbDimension)
public:
    AcDbDimension() = default;
    DB_RX_CLONE()
};
