// AcDbEntity: an object with a place in a block: layer, colour, visibility,
// and the geometric operations every kind answers (transform, explode, plane,
// extents). Kinds that do not support an operation answer eNotApplicable.
#pragma once
#include "db/cmcolor.h"
#include "db/database.h"
#include "ge/gemat3d.h"

#include <string>

class AcGePlane;

class AcDbExtents {
public:
    AcDbExtents();
    AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max);
    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);
    void addPoint(const AcGePoint3d& p);
    void addExt(const AcDbExtents& other);
    void expandBy(const AcGeVector3d& v);
    void transformBy(const AcGeMatrix3d& m);
    // False until a point has been added.
    bool isValid() const { return m_min.x <= m_max.x; }

private:
    AcGePoint3d m_min, m_max;
};

class AcDbEntity : public AcDbObject {
    DB_RX_DECLARE(AcDbEntity)
public:
    AcDbEntity() = default;
    AcDbEntity(const AcDbEntity& other);

    AcDbObjectId blockId() const { return ownerId(); }

    AcCmColor color() const { return m_color; }
    Adesk::UInt16 colorIndex() const { return m_color.colorIndex(); }
    // doSubents also colours the entity's own sub-objects (vertices, attributes).
    virtual Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
    virtual Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);

    // The layer's name (owned by the entity), or an empty string without a layer.
    const ACHAR* layer() const;
    AcDbObjectId layerId() const { return m_layer; }
    // A hidden layer is refused unless allowHiddenLayer; an unknown name is eKeyNotFound.
    virtual Acad::ErrorStatus setLayer(const ACHAR* name, bool doSubents = true, bool allowHiddenLayer = false);
    virtual Acad::ErrorStatus setLayer(AcDbObjectId layer, bool doSubents = true, bool allowHiddenLayer = false);

    AcDb::Visibility visibility() const { return m_visibility; }
    virtual Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);

    // Current layer and colour of the working database (or of `database`).
    Acad::ErrorStatus setDatabaseDefaults();
    Acad::ErrorStatus setDatabaseDefaults(AcDbDatabase* database);

    virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    // A transformed copy owned by the caller; kinds that cannot take the
    // transform as they are may answer another kind (a circle scaled unevenly
    // becomes an ellipse).
    virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const;
    // Pieces owned by the caller, not in any database.
    virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;
    virtual bool isPlanar() const;

    // Copies layer, colour and visibility (explode pieces take their parent's).
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);

private:
    AcDbObjectId m_layer;
    AcCmColor m_color;
    AcDb::Visibility m_visibility = AcDb::kVisible;
    mutable std::wstring m_layerName;
};
