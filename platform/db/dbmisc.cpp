#include "db/dbmisc.h"

#include "db/curvegeom.h"

DB_RX_DEFINE_CREATABLE(AcDbPoint, AcDbEntity)
DB_RX_DEFINE_CREATABLE(AcDbText, AcDbEntity)
DB_RX_DEFINE_CREATABLE(AcDbMText, AcDbText)
DB_RX_DEFINE_CREATABLE(AcDbDimension, AcDbText)

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(n);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    m_position = xform.apply(m_position);
    m_normal = cadhost::db::SafeNormal(xform.apply(m_normal));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents(m_position, m_position);
    return Acad::eOk;
}

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, double height)
    : m_position(position), m_text(text ? text : L""), m_height(height)
{
}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text)
{
    assertWriteEnabled();
    m_text = text ? text : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform)
{
    double scale = 1.0;
    cadhost::db::IsUniformScale(xform, scale);
    assertWriteEnabled();
    m_position = xform.apply(m_position);
    m_height *= scale;
    return Acad::eOk;
}

// A box as tall as the text and, roughly, as wide as its characters.
Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const
{
    const double width = 0.6 * m_height * static_cast<double>(m_text.size());
    extents = AcDbExtents(m_position, m_position + AcGeVector3d(width, m_height, 0.0));
    return Acad::eOk;
}
