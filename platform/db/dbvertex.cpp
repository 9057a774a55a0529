/*
 * Holds the data of polyline vertices, whose setters refuse unusable numbers before asserting
 * write access and storing the value, so a refused call changes nothing.
 */
#include "db/dbvertex.h"

#include <cmath>

DB_RX_DEFINE(AcDbVertex, AcDbEntity)
DB_RX_DEFINE_CREATABLE(AcDb2dVertex, AcDbVertex)
DB_RX_DEFINE_CREATABLE(AcDb3dPolylineVertex, AcDbVertex)

AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth, double,
                           Adesk::Int32)
    : m_position(position), m_bulge(bulge), m_startWidth(startWidth), m_endWidth(endWidth)
{
}

Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setBulge(double bulge)
{
    // Refuses NaN and both infinities. Zero and negative bulges are accepted.
    if (!std::isfinite(bulge))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setStartWidth(double w)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with negative widths. A width of 0 passes.
    if (!(w >= 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_startWidth = w;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setEndWidth(double w)
{
    if (!(w >= 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_endWidth = w;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}
