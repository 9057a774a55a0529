/*
 * Gives compound entities their explode, transform and extents from a list of smaller entities
 * they own. StoredPieces does the work; StoredPiecesEntity and AcDbTable forward to it. New pieces
 * pass through check before take, since take becomes their owner without looking at them. A
 * transform builds moved copies to the side and swaps them in only when every one has succeeded.
 * Classes registered by name live in a map under NamedMutex, and NewRegisteredEntity makes
 * entities from it.
 */
#include "db/dbpieces.h"

#include <map>
#include <mutex>

DB_RX_DEFINE_CREATABLE(AcDbRegion, cadhost::db::StoredPiecesEntity)
DB_RX_DEFINE_CREATABLE(AcDbMline, cadhost::db::StoredPiecesEntity)
DB_RX_DEFINE_CREATABLE(AcDbTable, AcDbBlockReference)
DB_RX_DEFINE_CREATABLE(AcDbMPolygon, cadhost::db::StoredPiecesEntity)
DB_RX_DEFINE_CREATABLE(AcDbProxyEntity, cadhost::db::StoredPiecesEntity)

namespace cadhost {
namespace db {

// ---- the stored pieces

StoredPieces::StoredPieces(const StoredPieces& other)
{
    // Each piece has a single owner, so the copy needs clones of its own. A piece whose clone is
    // not an AcDbEntity is left out.
    for (const auto& piece : other.m_pieces)
        if (auto* copy = AcDbEntity::cast(piece->clone()))
            m_pieces.emplace_back(copy);
}

Acad::ErrorStatus StoredPieces::check(const std::vector<AcDbEntity*>& pieces, const AcDbEntity* owner)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        AcDbEntity* p = pieces[i];
        // A resident piece can be reached by its id, and owning it here would delete it while
        // others may look it up. An entity that owned itself would be deleted from within its own
        // destructor.
        if (!p || p->isDatabaseResident() || p == owner)
            return Acad::eInvalidInput;
        // The same piece twice would be freed twice.
        for (size_t j = 0; j < i; ++j)
            if (pieces[j] == p)
                return Acad::eInvalidInput;
    }
    return Acad::eOk;
}

void StoredPieces::take(const std::vector<AcDbEntity*>& pieces)
{
    m_pieces.clear();
    for (AcDbEntity* p : pieces)
        m_pieces.emplace_back(p);
}

// Appends to whatever the array already holds, and the caller owns the copies. The stored pieces
// stay, so the same entity can be exploded again.
Acad::ErrorStatus StoredPieces::explode(AcDbVoidPtrArray& entitySet) const
{
    if (m_pieces.empty())
        return Acad::eNotApplicable;
    for (const auto& piece : m_pieces)
        if (auto* copy = AcDbEntity::cast(piece->clone()))
            entitySet.append(copy);
    return Acad::eOk;
}

Acad::ErrorStatus StoredPieces::transformed(const AcGeMatrix3d& xform, StoredPieces& moved) const
{
    moved.m_pieces.clear();
    for (const auto& piece : m_pieces) {
        std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(piece->clone()));
        if (!copy)
            return Acad::eNotApplicable;
        // If this fails, the smart pointer frees the copy, and moved keeps the pieces done so far;
        // callers drop it and leave their own list untouched.
        Acad::ErrorStatus es = copy->transformBy(xform);
        if (es != Acad::eOk)
            return es;
        moved.m_pieces.push_back(std::move(copy));
    }
    return Acad::eOk;
}

Acad::ErrorStatus StoredPieces::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents();
    for (const auto& piece : m_pieces) {
        AcDbExtents ext;
        // A piece without extents is skipped. The call fails only when no piece has any, so one
        // good piece out of three is enough.
        if (piece->getGeomExtents(ext) == Acad::eOk)
            extents.addExt(ext);
    }
    return extents.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}

// ---- entities made of stored pieces

DB_RX_DEFINE(StoredPiecesEntity, AcDbEntity)

Acad::ErrorStatus StoredPiecesEntity::setPieces(const std::vector<AcDbEntity*>& pieces)
{
    Acad::ErrorStatus es = StoredPieces::check(pieces, this);
    if (es != Acad::eOk)
        return es;
    // Comes after the check, so a refused list leaves no misuse entry.
    assertWriteEnabled();
    m_pieces.take(pieces);
    return Acad::eOk;
}

Acad::ErrorStatus StoredPiecesEntity::explode(AcDbVoidPtrArray& entitySet) const
{
    return m_pieces.explode(entitySet);
}

Acad::ErrorStatus StoredPiecesEntity::transformBy(const AcGeMatrix3d& xform)
{
    StoredPieces moved;
    Acad::ErrorStatus es = m_pieces.transformed(xform, moved);
    if (es != Acad::eOk)
        return es;
    assertWriteEnabled();
    // The old pieces are now in moved and are deleted when it goes out of scope.
    m_pieces.swap(moved);
    return Acad::eOk;
}

Acad::ErrorStatus StoredPiecesEntity::getGeomExtents(AcDbExtents& extents) const
{
    return m_pieces.getGeomExtents(extents);
}

namespace {

// An entity whose run-time class is one registered by name at run time.
class NamedPiecesEntity : public StoredPiecesEntity {
public:
    explicit NamedPiecesEntity(AcRxClass* cls) : m_class(cls) {}
    // One C++ type serves every registered name; this override makes an entity report its own
    // class, which the open-object report also prints.
    AcRxClass* isA() const override { return m_class; }
    // The copy constructor takes m_class along with copies of the pieces, so a clone reports the
    // same class.
    AcRxObject* clone() const override { return new NamedPiecesEntity(*this); }

private:
    AcRxClass* m_class;
};

std::mutex& NamedMutex()
{
    static std::mutex m;
    return m;
}

// Never destroyed, so the classes stay reachable until the program ends.
std::map<std::wstring, AcRxClass*>& NamedClasses()
{
    static auto* classes = new std::map<std::wstring, AcRxClass*>;
    return *classes;
}

}  // namespace

AcRxClass* RegisterEntityClass(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    // Built-ins first, outside our lock: the look-up registers them.
    AcRxClass* known = acrxFindClass(name.c_str());
    std::lock_guard<std::mutex> lock(NamedMutex());
    // The map is asked before known is judged, so a name registered here earlier gives its class
    // even if the look-up found it too. Of two threads adding one name, the second finds the first
    // one's entry.
    auto it = NamedClasses().find(name);
    if (it != NamedClasses().end())
        return it->second;
    if (known)
        return nullptr;
    // Like every class description, it lives as long as the program.
    auto* cls = new AcRxClass(name.c_str(), StoredPiecesEntity::desc());
    NamedClasses().emplace(name, cls);
    return cls;
}

StoredPiecesEntity* NewRegisteredEntity(const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(NamedMutex());
    auto it = NamedClasses().find(name);
    // The new entity has no pieces, so its explode answers eNotApplicable until setPieces is
    // called.
    return it == NamedClasses().end() ? nullptr : new NamedPiecesEntity(it->second);
}

}  // namespace db
}  // namespace cadhost

// ---- proxies

Acad::ErrorStatus AcDbProxyEntity::setOriginalClassName(const ACHAR* name)
{
    assertWriteEnabled();
    // A string cannot be assigned from a null pointer, so null is stored as an empty name.
    m_originalClass = name ? name : L"";
    return Acad::eOk;
}

// ---- tables

Acad::ErrorStatus AcDbTable::setPieces(const std::vector<AcDbEntity*>& pieces)
{
    Acad::ErrorStatus es = cadhost::db::StoredPieces::check(pieces, this);
    if (es != Acad::eOk)
        return es;
    assertWriteEnabled();
    m_pieces.take(pieces);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::explode(AcDbVoidPtrArray& entitySet) const { return m_pieces.explode(entitySet); }

// The pieces are kept in world coordinates, so their copies need no placing by the block
// reference.
Acad::ErrorStatus AcDbTable::ownerSpacePieces(AcDbVoidPtrArray& pieces) const { return m_pieces.explode(pieces); }

Acad::ErrorStatus AcDbTable::transformBy(const AcGeMatrix3d& xform)
{
    cadhost::db::StoredPieces moved;
    Acad::ErrorStatus es = m_pieces.transformed(xform, moved);
    if (es != Acad::eOk)
        return es;
    // The pieces are already moved to the side here, so a refusal by either part leaves the table
    // as it was. The swap comes last because it cannot fail.
    es = AcDbBlockReference::transformBy(xform);
    if (es != Acad::eOk)
        return es;
    m_pieces.swap(moved);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::getGeomExtents(AcDbExtents& extents) const { return m_pieces.getGeomExtents(extents); }
