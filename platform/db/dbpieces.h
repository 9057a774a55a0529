// Compound kinds the plug-in only explodes: regions, multilines, tables,
// multi-polygons, proxies and classes the host registers by name (civil and
// mechanical objects, zombies). They share one mechanism: the host stores the
// pieces, and explode answers copies of them.
#pragma once
#include "db/dbentity.h"

#include <memory>
#include <string>
#include <vector>

namespace cadhost {
namespace db {

class StoredPiecesEntity : public AcDbEntity {
    DB_RX_DECLARE(StoredPiecesEntity)
public:
    StoredPiecesEntity() = default;
    StoredPiecesEntity(const StoredPiecesEntity& other);
    ~StoredPiecesEntity() override;

    // Host side: the entity takes the pieces and drops what it had. Null or
    // database-resident pieces, or one given twice, are refused (eInvalidInput) and nothing is taken.
    Acad::ErrorStatus setPieces(const std::vector<AcDbEntity*>& pieces);
    int numPieces() const { return static_cast<int>(m_pieces.size()); }

    // Copies of the stored pieces; eNotApplicable when none are stored (the
    // host has nothing to show for the object).
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    // All pieces or none: a piece that refuses the transform leaves every piece as it was.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    std::vector<std::unique_ptr<AcDbEntity>> m_pieces;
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

DB_STORED_PIECES_KIND(AcDbRegion)
DB_STORED_PIECES_KIND(AcDbMline)
DB_STORED_PIECES_KIND(AcDbTable)
DB_STORED_PIECES_KIND(AcDbMPolygon)
DB_STORED_PIECES_KIND(AcDbProxyEntity)
