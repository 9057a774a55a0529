#include "db/dbpieces.h"

#include <map>
#include <mutex>

DB_RX_DEFINE_CREATABLE(AcDbRegion, cadhost::db::StoredPiecesEntity)
DB_RX_DEFINE_CREATABLE(AcDbMline, cadhost::db::StoredPiecesEntity)
DB_RX_DEFINE_CREATABLE(AcDbTable, cadhost::db::StoredPiecesEntity)
DB_RX_DEFINE_CREATABLE(AcDbMPolygon, cadhost::db::StoredPiecesEntity)
DB_RX_DEFINE_CREATABLE(AcDbProxyEntity, cadhost::db::StoredPiecesEntity)

namespace cadhost {
namespace db {

DB_RX_DEFINE(StoredPiecesEntity, AcDbEntity)

StoredPiecesEntity::StoredPiecesEntity(const StoredPiecesEntity& other) : AcDbEntity(other)
{
    for (const auto& piece : other.m_pieces)
        if (auto* copy = AcDbEntity::cast(piece->clone()))
            m_pieces.emplace_back(copy);
}

StoredPiecesEntity::~StoredPiecesEntity() = default;

Acad::ErrorStatus StoredPiecesEntity::setPieces(const std::vector<AcDbEntity*>& pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        AcDbEntity* p = pieces[i];
        if (!p || p->isDatabaseResident() || p == this)
            return Acad::eInvalidInput;
        // The same piece twice would be freed twice.
        for (size_t j = 0; j < i; ++j)
            if (pieces[j] == p)
                return Acad::eInvalidInput;
    }
    assertWriteEnabled();
    m_pieces.clear();
    for (AcDbEntity* p : pieces)
        m_pieces.emplace_back(p);
    return Acad::eOk;
}

Acad::ErrorStatus StoredPiecesEntity::explode(AcDbVoidPtrArray& entitySet) const
{
    if (m_pieces.empty())
        return Acad::eNotApplicable;
    for (const auto& piece : m_pieces)
        if (auto* copy = AcDbEntity::cast(piece->clone()))
            entitySet.append(copy);
    return Acad::eOk;
}

Acad::ErrorStatus StoredPiecesEntity::transformBy(const AcGeMatrix3d& xform)
{
    std::vector<std::unique_ptr<AcDbEntity>> moved;
    for (const auto& piece : m_pieces) {
        std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(piece->clone()));
        if (!copy)
            return Acad::eNotApplicable;
        Acad::ErrorStatus es = copy->transformBy(xform);
        if (es != Acad::eOk)
            return es;
        moved.push_back(std::move(copy));
    }
    assertWriteEnabled();
    m_pieces.swap(moved);
    return Acad::eOk;
}

Acad::ErrorStatus StoredPiecesEntity::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents();
    for (const auto& piece : m_pieces) {
        AcDbExtents ext;
        if (piece->getGeomExtents(ext) == Acad::eOk)
            extents.addExt(ext);
    }
    return extents.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}

namespace {

// An entity whose run-time class is one registered by name at run time.
class NamedPiecesEntity : public StoredPiecesEntity {
public:
    explicit NamedPiecesEntity(AcRxClass* cls) : m_class(cls) {}
    AcRxClass* isA() const override { return m_class; }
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
    return it == NamedClasses().end() ? nullptr : new NamedPiecesEntity(it->second);
}

}  // namespace db
}  // namespace cadhost
