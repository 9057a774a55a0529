// Compound kinds the plug-in only explodes: regions, multilines, tables,
// multi-polygons, proxies and classes the host registers by name (civil and
// mechanical objects, zombies). They share one mechanism: the host stores the
// pieces, and explode answers copies of them. A table is a block reference
// in the host's hierarchy, so it keeps its pieces beside the reference data.
#pragma once
#include "db/dbblkref.h"
#include "db/dbentity.h"

#include <memory>
#include <string>
#include <vector>

namespace cadhost {
namespace db {

// The pieces a compound entity owns; a copy copies them.
class StoredPieces {
public:
    StoredPieces() = default;
    StoredPieces(const StoredPieces& other);
    StoredPieces& operator=(const StoredPieces&) = delete;

    // Null or database-resident pieces, the owner itself, or one piece given
    // twice are refused (eInvalidInput).
    static Acad::ErrorStatus check(const std::vector<AcDbEntity*>& pieces, const AcDbEntity* owner);
    void take(const std::vector<AcDbEntity*>& pieces);
    int size() const { return static_cast<int>(m_pieces.size()); }
    // Copies of the pieces; eNotApplicable when there are none.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
    // Transformed copies into `moved`, all or none.
    Acad::ErrorStatus transformed(const AcGeMatrix3d& xform, StoredPieces& moved) const;
    void swap(StoredPieces& other) { m_pieces.swap(other.m_pieces); }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    const std::vector<std::unique_ptr<AcDbEntity>>& pieces() const { return m_pieces; }

private:
    std::vector<std::unique_ptr<AcDbEntity>> m_pieces;
};

class StoredPiecesEntity : public AcDbEntity {
    DB_RX_DECLARE(StoredPiecesEntity)
public:
    StoredPiecesEntity() = default;

    // Host side: the entity takes the pieces and drops what it had; refused
    // pieces (see StoredPieces::check) leave it as it was and are not taken.
    Acad::ErrorStatus setPieces(const std::vector<AcDbEntity*>& pieces);
    int numPieces() const { return m_pieces.size(); }

    // Copies of the stored pieces; eNotApplicable when none are stored (the
    // host has nothing to show for the object).
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    // All pieces or none: a piece that refuses the transform leaves every piece as it was.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

protected:
    const StoredPieces& storedPieces() const { return m_pieces; }

private:
    StoredPieces m_pieces;
};

// Registers an entity class under a host class name, derived from
// StoredPiecesEntity. A name registered before gives the same class; a name
// of a built-in class or an empty name gives null.
AcRxClass* RegisterEntityClass(const std::wstring& name);
// A new entity of a class registered by RegisterEntityClass, owned by the
// caller; null for any other name.
StoredPiecesEntity* NewRegisteredEntity(const std::wstring& name);

}  // namespace db
}  // namespace cadhost

#define DB_STORED_PIECES_KIND(CLS)                   \
    class CLS : public cadhost::db::StoredPiecesEntity { \
        DB_RX_DECLARE(CLS)                           \
    public:                                          \
        CLS() = default;                             \
        DB_RX_CLONE()                                \
    };

DB_STORED_PIECES_KIND(AcDbMline)
DB_STORED_PIECES_KIND(AcDbMPolygon)

class AcDbRegion : public cadhost::db::StoredPiecesEntity {
    DB_RX_DECLARE(AcDbRegion)
public:
    AcDbRegion() = default;
    DB_RX_CLONE()
    // The area inside the boundary when the pieces are curves that join end
    // to end into one closed loop in one plane; eNotApplicable otherwise
    // (regions with holes or several faces included).
    virtual Acad::ErrorStatus getArea(double& area) const;
};

// An object of a class this host does not know, kept with its graphics.
class AcDbProxyEntity : public cadhost::db::StoredPiecesEntity {
    DB_RX_DECLARE(AcDbProxyEntity)
public:
    AcDbProxyEntity() = default;
    DB_RX_CLONE()
    // The name of the class the object was made with; empty when not known.
    const ACHAR* originalClassName() const { return m_originalClass.c_str(); }
    // Host side, when a drawing is read.
    Acad::ErrorStatus setOriginalClassName(const ACHAR* name);

private:
    std::wstring m_originalClass;
};

class AcDbTable : public AcDbBlockReference {
    DB_RX_DECLARE(AcDbTable)
public:
    AcDbTable() = default;
    DB_RX_CLONE()

    // Host side, as StoredPiecesEntity::setPieces: the table's graphics in
    // world coordinates.
    Acad::ErrorStatus setPieces(const std::vector<AcDbEntity*>& pieces);
    int numPieces() const { return m_pieces.size(); }

    // Copies of the stored pieces, not the block's entities.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    // Moves the pieces and the reference data together, all or nothing.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

protected:
    Acad::ErrorStatus ownerSpacePieces(AcDbVoidPtrArray& pieces) const override;

private:
    cadhost::db::StoredPieces m_pieces;
};
