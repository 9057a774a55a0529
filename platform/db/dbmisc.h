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
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d m_position;
    std::wstring m_text;
    double m_height = 1.0;
};

class AcDbMText : public AcDbText {
    DB_RX_DECLARE(AcDbMText)
public:
    AcDbMText() = default;
    DB_RX_CLONE()
};

class AcDbDimension : public AcDbText {
    DB_RX_DECLARE(AcDbDimension)
public:
    AcDbDimension() = default;
    DB_RX_CLONE()
};
