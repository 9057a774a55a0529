#include "db/dbblkref.h"

#include "db/curvegeom.h"
#include "db/dbidtable.h"
#include "db/dbinternal.h"
#include "db/dbsymtb.h"

#include <algorithm>
#include <cmath>
#include <memory>

using cadhost::db::ObjectOf;
using cadhost::db::TableLock;
using cadhost::db::TableMutex;

DB_RX_DEFINE_CREATABLE(AcDbBlockReference, AcDbEntity)
DB_RX_DEFINE_CREATABLE(AcDbMInsertBlock, AcDbBlockReference)

namespace {

// Blocks being exploded (or measured) on this thread: a block that holds a
// reference to itself (a damaged drawing) would otherwise recurse for ever.
class BlockInProgress {
public:
    BlockInProgress(std::vector<AcDbObjectId>& stack, AcDbObjectId block) : m_stack(stack)
    {
        // A block already on the stack leaves m_entered false. The caller has to test entered()
        // and stop, because construction itself reports nothing.
        for (const AcDbObjectId& id : stack)
            if (id == block)
                return;
        stack.push_back(block);
        m_entered = true;
    }
    ~BlockInProgress()
    {
        // Only the guard that pushed may pop. An inner guard refused for the same block would
        // otherwise remove the outer one's entry.
        if (m_entered)
            m_stack.pop_back();
    }
    // A copy would pop the same entry a second time.
    BlockInProgress(const BlockInProgress&) = delete;
    BlockInProgress& operator=(const BlockInProgress&) = delete;
    bool entered() const { return m_entered; }

private:
    std::vector<AcDbObjectId>& m_stack;
    bool m_entered = false;
};

// Two lists are needed because getGeomExtents() calls explode() while its own guard holds the
// block. With one shared list that explode would answer eSelfReference.
thread_local std::vector<AcDbObjectId> g_exploding, g_measuring;

// Frees the pieces from index first onwards and shortens the array to match, so entries the caller
// had before stay untouched. The cast matters, as deleting through void* would run no destructor.
void DeleteFrom(AcDbVoidPtrArray& pieces, int first)
{
    for (int i = first; i < pieces.length(); ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);
    pieces.setLogicalLength(first);
}

// The entity moved by m. With keepKinds only a copy of its own kind will do;
// otherwise a kind the map cannot keep gives what the host gives: another
// kind (circles become ellipses) or, failing that, its pieces moved one by one.
Acad::ErrorStatus AppendTransformed(const AcDbEntity& e, const AcGeMatrix3d& m, bool keepKinds, AcDbVoidPtrArray& out)
{
    AcDbEntity* copy = nullptr;
    // The qualified call bypasses the virtual override, so a class that would answer with another
    // kind, as a circle does with an ellipse, has to report an error instead.
    Acad::ErrorStatus es = keepKinds ? e.AcDbEntity::getTransformedCopy(m, copy) : e.getTransformedCopy(m, copy);
    if (es == Acad::eOk && copy) {
        out.append(copy);
        return Acad::eOk;
    }
    // Only an uneven scale is worth a second try through the pieces; other errors go back as they
    // are.
    if (keepKinds || es != Acad::eCannotScaleNonUniformly)
        return es;
    AcDbVoidPtrArray pieces;
    // An entity that cannot be exploded reports the transform's error, not the one from explode().
    if (e.explode(pieces) != Acad::eOk) {
        DeleteFrom(pieces, 0);
        return es;
    }
    for (void* p : pieces) {
        std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(p));
        // Each piece may be broken down further in the same way. The result is ignored on purpose:
        // a piece that cannot be moved is dropped and the others still count.
        AppendTransformed(*piece, m, false, out);
    }
    return Acad::eOk;
}

// Transformed copies of the live entities of a block definition. Without
// keepKinds an entity that cannot be moved at all is left out, as the host
// leaves it out.
Acad::ErrorStatus CopyBlockEntities(AcDbObjectId block, const AcGeMatrix3d& m, bool keepKinds, AcDbVoidPtrArray& out)
{
    // Exploding a sheared nested reference comes back into this function on the same thread with
    // the lock held, so the mutex has to allow re-entry.
    TableLock lock(TableMutex());
    auto* record = AcDbBlockTableRecord::cast(ObjectOf(block));
    if (!record)
        return Acad::eInvalidInput;
    BlockInProgress guard(g_exploding, block);
    if (!guard.entered())
        return Acad::eSelfReference;
    // The base point is subtracted before the reference's matrix acts. With base point (2,0,0) and
    // a plain reference at (10,0,0), a block point (5,0,0) lands at (13,0,0).
    const AcGeMatrix3d full = m * AcGeMatrix3d::translation(-record->origin().asVector());
    for (const AcDbObjectId& id : record->entityIds()) {
        auto* e = AcDbEntity::cast(ObjectOf(id));
        if (!e || e->isErased())
            continue;
        Acad::ErrorStatus es = AppendTransformed(*e, full, keepKinds, out);
        // With keepKinds the first failure ends the copy. The copies made so far stay in out, and
        // instancePieces() removes them.
        if (es != Acad::eOk && keepKinds)
            return es;
    }
    return Acad::eOk;
}

// Appends non-resident entities to a block record without opening it.
Acad::ErrorStatus AppendToBlock(AcDbObjectId block, AcDbVoidPtrArray& pieces, AcDbObjectIdArray* ids)
{
    TableLock lock(TableMutex());
    auto* record = AcDbBlockTableRecord::cast(ObjectOf(block));
    // This is the only failure exit and it comes before the first piece is added, so on an error
    // the caller still owns every piece and may delete them.
    if (!record || record->isErased())
        return Acad::eInvalidInput;
    for (void* p : pieces) {
        auto* e = static_cast<AcDbEntity*>(p);
        cadhost::db::ApplyEntityDefaults(e, record->database());
        AcDbObjectId id = cadhost::db::DatabaseAccess::addObject(record->database(), e, block);
        cadhost::db::DatabaseAccess::entities(record).push_back(id);
        e->close();
        if (ids)
            ids->append(id);
    }
    return Acad::eOk;
}

}  // namespace

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : m_block(blockTableRecord), m_position(position)
{
}

// The id is not checked here. For a plain reference a wrong one shows up as eInvalidInput when the
// block's entities are copied.
Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id)
{
    assertWriteEnabled();
    m_block = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s)
{
    // A zero factor would flatten the block, and setBlockTransform() could not recover an axis
    // from such a matrix.
    if (s.sx == 0.0 || s.sy == 0.0 || s.sz == 0.0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_scale = s;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle)
{
    assertWriteEnabled();
    m_rotation = angle;
    return Acad::eOk;
}

// The stored rotation is kept but is measured in the frame of the new normal, so the block's
// direction in the world can change with it.
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(n);
    return Acad::eOk;
}

// Read from right to left: scale, rotate about Z, tilt into the normal's frame, move. With
// position (10,0,0), a quarter turn, scale 2 and normal Z, block point (1,0,0) goes to (2,0,0),
// (0,2,0) and finally (10,2,0).
AcGeMatrix3d AcDbBlockReference::blockTransform() const
{
    const cadhost::db::PlaneFrame f = cadhost::db::PlaneFrame::ocs(m_normal);
    AcGeMatrix3d ocs;
    ocs.setCoordSystem(AcGePoint3d::kOrigin, f.xAxis, f.yAxis, f.normal);
    AcGeMatrix3d scale;
    scale.entry[0][0] = m_scale.sx;
    scale.entry[1][1] = m_scale.sy;
    scale.entry[2][2] = m_scale.sz;
    return AcGeMatrix3d::translation(m_position.asVector()) * ocs *
           AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * scale;
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& m)
{
    const AcGeVector3d x = m.apply(AcGeVector3d::kXAxis), y = m.apply(AcGeVector3d::kYAxis),
                       z = m.apply(AcGeVector3d::kZAxis);
    const double lx = x.length(), ly = y.length(), lz = z.length();
    const AcGeVector3d t = m.translation();
    // The negated comparison also refuses NaN lengths, which a plain test for zero would let
    // through.
    if (!(lx > 0.0 && ly > 0.0 && lz > 0.0) || !std::isfinite(lx * ly * lz) ||
        !std::isfinite(t.x + t.y + t.z))
        return Acad::eInvalidInput;
    // Slack on the cosine between two axes; multiplying by the lengths below makes the test
    // independent of scale.
    const double slack = 1e-10;
    if (std::fabs(x.dotProduct(y)) > slack * lx * ly || std::fabs(x.dotProduct(z)) > slack * lx * lz ||
        std::fabs(y.dotProduct(z)) > slack * ly * lz)
        return Acad::eCannotScaleNonUniformly;
    // All checks come before this point, so a refused matrix leaves the reference unchanged.
    assertWriteEnabled();
    m_position = AcGePoint3d::kOrigin + m.translation();
    m_normal = z.normal();
    const cadhost::db::PlaneFrame f = cadhost::db::PlaneFrame::ocs(m_normal);
    m_rotation = cadhost::db::AngleInFrame(f, x);
    // The x and z factors come out positive, so a mirror is carried by y alone. Mirroring x,
    // diag(-1,1,1), becomes half a turn with scale (1,-1,1), which is the same map.
    const double handed = m_normal.crossProduct(x.normal()).dotProduct(y) < 0 ? -1.0 : 1.0;
    m_scale = AcGeScale3d(lx, handed * ly, lz);
    return Acad::eOk;
}

// Items act in block space before the reference's own transform: with scale 2, an item moved by 3
// along x appears 6 away. An array without items yields no matrices.
std::vector<AcGeMatrix3d> AcDbBlockReference::instanceTransforms() const
{
    const AcGeMatrix3d bt = blockTransform();
    if (!m_isArray)
        return {bt};
    std::vector<AcGeMatrix3d> out;
    for (const AcGeMatrix3d& item : m_items)
        out.push_back(bt * item);
    return out;
}

Acad::ErrorStatus AcDbBlockReference::instancePieces(AcDbVoidPtrArray& pieces, bool keepKinds) const
{
    // Marks where this call's pieces begin, so a failure removes those and not what the caller
    // already had.
    const int first = pieces.length();
    for (const AcGeMatrix3d& m : instanceTransforms()) {
        Acad::ErrorStatus es = Acad::eOk;
        if (m_isArray) {
            // An array explodes into its items, each a reference to the block;
            // an item the reference's scale would shear can only give its pieces.
            std::unique_ptr<AcDbBlockReference> item(new AcDbBlockReference(AcGePoint3d::kOrigin, m_block));
            // The item stays a plain reference because its array flag is never set, so exploding
            // it later gives the block's entities.
            es = item->setBlockTransform(m);
            if (es == Acad::eOk) {
                item->setPropertiesFrom(this);
                pieces.append(item.release());
                continue;
            }
            if (keepKinds || es != Acad::eCannotScaleNonUniformly) {
                DeleteFrom(pieces, first);
                return es;
            }
        }
        es = CopyBlockEntities(m_block, m, keepKinds, pieces);
        if (es != Acad::eOk) {
            DeleteFrom(pieces, first);
            return es;
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const
{
    return instancePieces(entitySet, false);
}

Acad::ErrorStatus AcDbBlockReference::ownerSpacePieces(AcDbVoidPtrArray& pieces) const
{
    return instancePieces(pieces, true);
}

// All or nothing: the pieces are complete before any is added to the owner block. The reference
// itself is not erased.
Acad::ErrorStatus AcDbBlockReference::explodeToOwnerSpace() const
{
    if (!isDatabaseResident())
        return Acad::eNotInDatabase;
    AcDbVoidPtrArray pieces;
    Acad::ErrorStatus es = ownerSpacePieces(pieces);
    if (es == Acad::eOk)
        es = AppendToBlock(ownerId(), pieces, nullptr);
    if (es != Acad::eOk)
        DeleteFrom(pieces, 0);
    return es;
}

// Array items need no update, since they are relative to the transform changed here. A shearing
// result is refused and changes nothing.
Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform)
{
    return setBlockTransform(xform * blockTransform());
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents();
    // The copies of a minsert are translates of one another: its four corner
    // copies span them all, without exploding rows times columns copies.
    const AcDbMInsertBlock* array = AcDbMInsertBlock::cast(this);
    if (array && (array->columns() > 2 || array->rows() > 2)) {
        std::unique_ptr<AcDbMInsertBlock> corners(static_cast<AcDbMInsertBlock*>(array->clone()));
        corners->setColumns(std::min<Adesk::UInt16>(array->columns(), 2));
        corners->setRows(std::min<Adesk::UInt16>(array->rows(), 2));
        corners->setColumnSpacing(array->columnSpacing() * std::max(array->columns() - 1, 1));
        corners->setRowSpacing(array->rowSpacing() * std::max(array->rows() - 1, 1));
        return corners->getGeomExtents(extents);
    }
    BlockInProgress guard(g_measuring, m_block);
    if (!guard.entered())
        return Acad::eInvalidExtents;
    AcDbVoidPtrArray pieces;
    explode(pieces);
    extents = AcDbExtents();
    for (void* p : pieces) {
        auto* e = static_cast<AcDbEntity*>(p);
        AcDbExtents ext;
        if (e->getGeomExtents(ext) == Acad::eOk)
            extents.addExt(ext);
        delete e;
    }
    return extents.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}

// The flag, not the number of items, makes the reference an array, so an empty list gives an array
// that shows nothing.
void AcDbBlockReference::setArrayItems(const std::vector<AcGeMatrix3d>& items)
{
    assertWriteEnabled();
    m_items = items;
    m_isArray = true;
}

// ---- minsert

AcDbMInsertBlock::AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord, Adesk::UInt16 columns,
                                   Adesk::UInt16 rows, double colSpacing, double rowSpacing)
    : AcDbBlockReference(position, blockTableRecord), m_columns(columns), m_rows(rows), m_colSpacing(colSpacing),
      m_rowSpacing(rowSpacing)
{
}

Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 n)
{
    assertWriteEnabled();
    m_columns = n;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 n)
{
    assertWriteEnabled();
    m_rows = n;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setColumnSpacing(double d)
{
    assertWriteEnabled();
    m_colSpacing = d;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRowSpacing(double d)
{
    assertWriteEnabled();
    m_rowSpacing = d;
    return Acad::eOk;
}

// Explode reaches this through the virtual call and copies the block's entities once per cell.
// Zero rows or columns give no cells.
std::vector<AcGeMatrix3d> AcDbMInsertBlock::instanceTransforms() const
{
    // Spacing runs along the rotated axes of the reference, unscaled.
    const cadhost::db::PlaneFrame f = cadhost::db::PlaneFrame::ocs(normal());
    const AcGeVector3d along = f.xAxis * std::cos(rotation()) + f.yAxis * std::sin(rotation());
    const AcGeVector3d up = f.normal.crossProduct(along);
    std::vector<AcGeMatrix3d> out;
    const AcGeMatrix3d bt = blockTransform();
    // The offset is applied after bt, so scale does not stretch it. With scale 2, a quarter turn,
    // normal Z and column spacing 5, the second column sits 5 along world Y, not 10.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            out.push_back(AcGeMatrix3d::translation(along * (c * m_colSpacing) + up * (r * m_rowSpacing)) * bt);
    return out;
}

// ---- associative arrays

bool AcDbAssocArrayActionBody::isAssociativeArray(const AcDbEntity* entity)
{
    const auto* ref = AcDbBlockReference::cast(entity);
    return ref && ref->isArray();
}

// Adds the items to the array's owner block and their ids to newIds. The array stays in place.
Acad::ErrorStatus AcDbAssocArrayActionBody::explode(AcDbEntity* array, AcDbObjectIdArray& newIds)
{
    if (!isAssociativeArray(array))
        return Acad::eInvalidInput;
    if (!array->isDatabaseResident())
        return Acad::eNotInDatabase;
    AcDbVoidPtrArray items;
    Acad::ErrorStatus es = array->explode(items);
    if (es == Acad::eOk)
        es = AppendToBlock(array->ownerId(), items, &newIds);
    return es;
}
