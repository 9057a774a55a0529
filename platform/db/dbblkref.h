// Block references, minserts and associative arrays. blockTransform() maps
// the block's coordinates to the owner's without the block's base point (the
// host's behaviour); explode and explodeToOwnerSpace do subtract the base point.
//
// Whether a piece keeps its kind depends on how the transform acts in the
// piece's own plane: a block scaled 1.5, 1.5, 1 keeps the circles and
// polylines of its XY plane as they are. explode answers other kinds where
// it must (ellipses for circles and arcs, the pieces of a polyline with
// arcs, of a nested reference that would be sheared); explodeToOwnerSpace
// only takes pieces that keep their kind, or nothing.
#pragma once
#include "db/dbentity.h"
#include "ge/gescl3d.h"

#include <vector>

class AcDbBlockReference : public AcDbEntity {
    DB_RX_DECLARE(AcDbBlockReference)
public:
    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
    DB_RX_CLONE()

    AcDbObjectId blockTableRecord() const { return m_block; }
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);
    AcGeScale3d scaleFactors() const { return m_scale; }
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& s);
    double rotation() const { return m_rotation; }
    Acad::ErrorStatus setRotation(double angle);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    AcGeMatrix3d blockTransform() const;
    // Takes position, normal, rotation and scale from a matrix; a matrix
    // whose axes are not at right angles (a reference's transform never
    // shears) is refused with eCannotScaleNonUniformly.
    Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& m);

    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    // Appends the pieces to the block that owns the reference. When a piece
    // would not keep its kind (a circle that would become an ellipse),
    // nothing is appended and the answer is eCannotScaleNonUniformly.
    virtual Acad::ErrorStatus explodeToOwnerSpace() const;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    // Host side: an associative array is a block reference whose items are the
    // block placed at these transforms (relative to the reference's own).
    const std::vector<AcGeMatrix3d>& arrayItems() const { return m_items; }
    void setArrayItems(const std::vector<AcGeMatrix3d>& items);
    bool isArray() const { return m_isArray; }

protected:
    // The transforms from block to owner coordinates of every instance shown.
    virtual std::vector<AcGeMatrix3d> instanceTransforms() const;
    // What explodeToOwnerSpace appends, owned by the caller.
    virtual Acad::ErrorStatus ownerSpacePieces(AcDbVoidPtrArray& pieces) const;

private:
    Acad::ErrorStatus instancePieces(AcDbVoidPtrArray& pieces, bool keepKinds) const;
    AcDbObjectId m_block;
    AcGePoint3d m_position;
    AcGeScale3d m_scale;
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    std::vector<AcGeMatrix3d> m_items;
    bool m_isArray = false;
};

class AcDbMInsertBlock : public AcDbBlockReference {
    DB_RX_DECLARE(AcDbMInsertBlock)
public:
    AcDbMInsertBlock() = default;
    AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord, Adesk::UInt16 columns,
                     Adesk::UInt16 rows, double colSpacing, double rowSpacing);
    DB_RX_CLONE()
    Adesk::UInt16 columns() const { return m_columns; }
    Adesk::UInt16 rows() const { return m_rows; }
    double columnSpacing() const { return m_colSpacing; }
    double rowSpacing() const { return m_rowSpacing; }
    Acad::ErrorStatus setColumns(Adesk::UInt16 n);
    Acad::ErrorStatus setRows(Adesk::UInt16 n);
    Acad::ErrorStatus setColumnSpacing(double d);
    Acad::ErrorStatus setRowSpacing(double d);

protected:
    std::vector<AcGeMatrix3d> instanceTransforms() const override;

private:
    Adesk::UInt16 m_columns = 1, m_rows = 1;
    double m_colSpacing = 0.0, m_rowSpacing = 0.0;
};

class AcDbAssocArrayActionBody {
public:
    static bool isAssociativeArray(const AcDbEntity* entity);
    // Appends one block reference per item to the array's owner block.
    static Acad::ErrorStatus explode(AcDbEntity* array, AcDbObjectIdArray& newIds);
};
