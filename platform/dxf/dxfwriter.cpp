// Writing: the drawing as an AutoCAD 2000 DXF file, the tables, blocks,
// entities and objects (groups, layouts, the wipeouts' image definition)
// that other readers expect, written to a temporary file and renamed.
#include "dxf/dxfwriter.h"

#include "base/hostio.h"
#include "db/dbdim.h"
#include "dxf/dxfio.h"
#include "dxf/dxfkept.h"
#include "dxf/dxfreadgroups.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <vector>

namespace cadhost {
namespace dxf {

// Turns an open database, together with what a reader kept that the database cannot hold, into one
// complete DXF file. The two WriteDxf functions are the way in: they either hand the work to
// WriteMerged or run Drawing over a temporary file. Drawing works in two passes: gather copies the
// tables, lists the entities and settles the handles, then write puts out the sections from that
// plan. The handle counter and the WriteContext are the state the two passes share, so gather has
// to succeed before write runs. The functions ahead of Drawing each write one kind of record from
// plain arguments and need no Drawing.
void WriteRecordHead(const Out& out, const char* kind, Adesk::UInt64 h, Adesk::UInt64 table, const char* subclass)
{
    out.dxfString(0, kind);
    // In a DIMSTYLE record group 5 has another meaning in the format, so the handle goes under 105
    // there; a reader would otherwise take it for a dimension setting.
    out.handle64(std::strcmp(kind, "DIMSTYLE") == 0 ? 105 : 5, h);
    out.handle64(330, table);
    out.dxfString(100, "AcDbSymbolTableRecord");
    out.dxfString(100, subclass);
}

// The layer's state is spread over two groups: frozen and locked are bits of 70 (frozen and locked
// together give 1 | 4 = 5), while off is the sign of the colour in 62. A red layer that is off is
// written as -1.
void WriteLayerRecord(const Out& out, const std::wstring& name, const AcCmColor& color, bool off, bool frozen,
                      bool locked, Adesk::UInt64 h, Adesk::UInt64 table, const std::string& linetype)
{
    WriteRecordHead(out, "LAYER", h, table, "AcDbLayerTableRecord");
    out.wide(2, name);
    out.dxfInt(70, (frozen ? 1 : 0) | (locked ? 4 : 0));
    // Colours given neither by index nor by RGB value fall to 7, and so do indexes outside 1 to
    // 255. Index 0 could not carry the minus sign that marks a layer as off.
    int index = color.isByColor() || color.isByACI() ? color.colorIndex() : 7;
    if (index < 1 || index > 255)
        index = 7;
    out.dxfInt(62, off ? -index : index);
    // The exact colour goes out beside the index, packed as 0xRRGGBB: red 255, green 128, blue 0
    // gives 16711680 + 32768 + 0 = 16744448.
    if (color.isByColor() && !out.before2000())
        out.dxfInt(420, (color.red() << 16) | (color.green() << 8) | color.blue());
    out.wide(6, FromUtf8(linetype));
    if (!out.before2000())
        out.dxfInt(370, -3);
}

void WriteWipeoutClasses(const Out& out)
{
    const char* app = "WipeOut|AutoCAD Express Tool|expresstools@autodesk.com";
    struct {
        const char *dxf, *cpp, *app;
        int flags, entity;
    } list[] = {{"WIPEOUT", "AcDbWipeout", app, 127, 1},
                {"WIPEOUTVARIABLES", "AcDbWipeoutVariables", app, 0, 0},
                {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, 0}};
    // Group 281 tells a reader whether instances are entities or objects, so it is 1 for WIPEOUT
    // alone; the other two kinds belong in the OBJECTS section.
    for (const auto& c : list) {
        out.dxfString(0, "CLASS");
        out.dxfString(1, c.dxf);
        out.dxfString(2, c.cpp);
        out.dxfString(3, c.app);
        out.dxfInt(90, c.flags);
        out.dxfInt(280, 0);
        out.dxfInt(281, c.entity);
    }
}

// An object its owner also watches: the owner is its reactor and its owner.
static void OwnedObjectHead(const Out& out, const char* kind, Adesk::UInt64 h, Adesk::UInt64 owner)
{
    out.dxfString(0, kind);
    out.handle64(5, h);
    // The 330 inside the braces names a reactor and the 330 after them names the owner. Only the
    // 102 brackets tell the two apart, so their order matters.
    out.dxfString(102, "{ACAD_REACTORS");
    out.handle64(330, owner);
    out.dxfString(102, "}");
    out.handle64(330, owner);
}

// One definition serves the whole drawing: Drawing puts its handle in the context as imageDef, and
// objects() writes it with the dictionary that owns it.
void WriteImageDef(const Out& out, Adesk::UInt64 h, Adesk::UInt64 owner)
{
    OwnedObjectHead(out, "IMAGEDEF", h, owner);
    out.dxfString(100, "AcDbRasterImageDef");
    out.dxfInt(90, 0);
    out.dxfString(1, "");
    out.point2(10, 1.0, 1.0);
    out.point2(11, 1.0, 1.0);
    out.dxfInt(280, 1);
    out.dxfInt(281, 0);
}

// Members are looked up through the context, and one whose handle comes back 0 is left out, so the
// group never points at nothing. Drawing::objects writes the same form from its own Group copies,
// so a change to the record concerns both places.
void WriteGroupRecord(const Out& out, const WriteContext& cx, const AcDbGroup* g, Adesk::UInt64 h, Adesk::UInt64 owner)
{
    OwnedObjectHead(out, "GROUP", h, owner);
    out.dxfString(100, "AcDbGroup");
    out.wide(300, g->description());
    out.dxfInt(70, g->isAnonymous() ? 1 : 0);
    out.dxfInt(71, g->isSelectable() ? 1 : 0);
    AcDbObjectIdArray ids;
    g->allEntityIds(ids);
    for (int i = 0; i < ids.length(); ++i)
        if (Adesk::UInt64 member = cx.handleOf(ids[i]))
            out.handle64(340, member);
}

namespace {

// Compares names without regard to case, as symbol table names are compared, so "STANDARD" matches
// L"Standard". Lengths are compared first, which keeps the loop inside both strings. Case is
// folded one character at a time by towupper and so follows the current locale.
bool SameName(const std::wstring& a, const wchar_t* b)
{
    size_t n = std::wcslen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

// A copy of the layer's data, so that the table record can be closed during gather. The handle
// already includes m_base and is the one written to the file.
struct Layer {
    std::wstring name;
    AcCmColor color;
    bool off = false, frozen = false, locked = false;
    Adesk::UInt64 handle = 0;
};

// What the save needs of one block: handle is for its BLOCK_RECORD, begin and end for the BLOCK
// and ENDBLK around its contents. layout stays 0 except for model and paper space. Code tells
// those two apart by the address of the Block, so a copy of one would be taken for an ordinary
// block.
struct Block {
    AcDbObjectId id;
    std::wstring name;
    AcGePoint3d origin;
    std::wstring path;
    bool anonymous = false;
    Adesk::UInt64 handle = 0, begin = 0, end = 0, layout = 0;
    std::vector<AcDbObjectId> entities;
};

// A group as it will be written. entities holds just the members that were given a handle when the
// blocks were read, so the writing needs no further check.
struct Group {
    std::wstring name, description;
    bool selectable = true, anonymous = false;
    Adesk::UInt64 handle = 0;
    std::vector<AcDbObjectId> entities;
};

// Holds the whole plan of one save. The kept drawing is borrowed, and pointers into it are stored,
// so it has to outlive this object. m_model and m_paper point into m_blocks, so the object must
// not be copied after gather.
class Drawing {
public:
    Drawing(AcDbDatabase* db, const KeptDrawing* kept) : m_db(db), m_kept(kept) {}
    bool gather(std::wstring& error);
    void write(const Out& out);
    // Counts entities WriteEntity has no form for. It is public because WriteDxf reports it, and
    // hands it to WriteMerged when that does the writing.
    int notWritten = 0;

private:
    // Gives the next handle above the highest seen so far. It may be called only after the
    // database's own handles have been through note, since a larger one noted later could equal
    // one already given out.
    Adesk::UInt64 fresh() { return ++m_maxHandle; }
    void note(AcDbObjectId id, Adesk::UInt64 h)
    {
        m_cx.handles[id] = h;
        if (h > m_maxHandle)
            m_maxHandle = h;
    }
    void header(const Out& out);
    void classes(const Out& out);
    void tables(const Out& out);
    void blocks(const Out& out);
    void entities(const Out& out);
    void objects(const Out& out);
    void record(const Out& out, const char* kind, Adesk::UInt64 h, Adesk::UInt64 table, const char* subclass);
    void entitiesOf(const Out& out, const Block& b, bool paperSpace);
    void keptEntity(const Out& out, const Block& b, size_t i);
    size_t placeOf(AcDbObjectId id) const;
    std::string layerLinetype(const std::wstring& layer) const;
    Adesk::UInt64 layerHandle(const std::string& name) const;
    void keptTableRecords(const Out& out, const char* kind, Adesk::UInt64 table, const char* subclass,
                     const std::vector<Adesk::UInt64>& handles,
                     const std::vector<std::pair<std::string, PairList>>* records);
    void keptRecords(const Out& out, const UpgradedEntity& entity, const std::vector<Adesk::UInt64>& handles,
                     Adesk::UInt64 owner, Adesk::UInt64 followersOwner, bool paperSpace) const;
    Adesk::UInt64 resolve(const std::string& handle) const;
    void keptPair(const Out& out, int code, const std::string& value) const;
    void keptPairs(const Out& out, const PairList& pairs) const;
    Adesk::UInt64 tableRecordHandle(const std::string& table, const std::string& name) const;

    AcDbDatabase* m_db;
    const KeptDrawing* m_kept;
    std::vector<std::vector<Adesk::UInt64>> m_keptHandles;  // of each kept entity's records
    std::map<AcDbObjectId, std::vector<Adesk::UInt64>> m_attributeHandles;  // the same for an insert's attributes
    std::map<std::string, Adesk::UInt64> m_appIds;  // besides ACAD, those the kept entities' extension data names
    std::vector<Adesk::UInt64> m_styleHandles, m_linetypeHandles;  // of the kept text styles and linetypes
    std::map<std::string, std::vector<Adesk::UInt64>> m_tableHandles;  // of the kept views, ..., by table
    std::map<std::string, Adesk::UInt64> m_keptByFile;  // a kept record's handle in the file -> in the save
    // The maps from ids to handles and names that WriteEntity and the lookups below share. A
    // handle missing here means the object is not in the save.
    WriteContext m_cx;
    std::vector<Layer> m_layers;
    std::vector<Block> m_blocks;
    std::vector<Group> m_groups;
    Adesk::UInt64 m_maxHandle = 0;
    // Where the drawing read had handles (R13 on): every handle it held is
    // below this, kept records keep theirs, and the rest are given above it.
    Adesk::UInt64 m_base = 0;
    bool m_hasWipeouts = false;
    std::map<std::wstring, Adesk::UInt64> m_dimStyles;  // besides Standard, with their handles
    std::map<std::wstring, const PairList*> m_keptDimStyles;  // those kept entities name, as the file had them
    Block* m_model = nullptr;
    Block* m_paper = nullptr;
    // Handles of what the database does not keep.
    Adesk::UInt64 h_vport = 0, h_ltype = 0, h_layer = 0, h_style = 0, h_view = 0, h_ucs = 0, h_appid = 0,
                  h_dimstyle = 0, h_brtable = 0, h_byBlock = 0, h_byLayer = 0, h_continuous = 0, h_standard = 0,
                  h_acad = 0, h_dimStandard = 0, h_vportActive = 0, h_root = 0, h_groups = 0, h_layouts = 0,
                  h_images = 0, h_imageDef = 0;
};

bool Drawing::gather(std::wstring& error)
{
    // Handles of the database are shifted above those of the file read, which leaves the file's
    // own range free for kept records. With a seed of 0x200 the base is 0x1FF, and a database
    // handle 0x10 is written as 0x20F. For older files, or with nothing kept, the base stays 0 and
    // database handles go out unchanged.
    if (m_kept && m_kept->version >= "AC1012")
        m_maxHandle = m_base = m_kept->seed - 1;
    AcDbLayerTable* layers = nullptr;
    if (m_db->getLayerTable(layers, AcDb::kForRead) != Acad::eOk) {
        error = L"the drawing has no layer table";
        return false;
    }
    for (AcDbObjectId id : layers->recordIds()) {
        AcDbLayerTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk)
            continue;
        Layer l{r->name(), r->color(), r->isOff(), r->isFrozen(), r->isLocked(), m_base + r->handle().value()};
        m_cx.layerNames[id] = l.name;
        note(id, l.handle);
        m_layers.push_back(l);
        r->close();
    }
    layers->close();

    // Entities that are written as several records need further handles. They are only counted
    // here, because those handles must lie above the database's highest, which is not known until
    // the blocks and groups have been read.
    std::vector<std::pair<AcDbObjectId, int>> subRecords;
    AcDbBlockTable* blocks = nullptr;
    if (m_db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) {
        error = L"the drawing has no block table";
        return false;
    }
    for (AcDbObjectId id : blocks->recordIds()) {
        AcDbBlockTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk)
            continue;
        Block b;
        b.id = id;
        b.name = r->name();
        b.origin = r->origin();
        b.path = r->pathName();
        b.anonymous = r->isAnonymous();
        b.handle = m_base + r->handle().value();
        note(id, b.handle);
        m_cx.blockNames[id] = b.name;
        for (AcDbObjectId e : r->entityIds()) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, e, AcDb::kForRead) != Acad::eOk)
                continue;  // erased
            note(e, m_base + entity->handle().value());
            // One wipeout anywhere is enough to require the class records, the image dictionary
            // and the image definition; this flag drives them all.
            if (AcDbWipeout::cast(entity))
                m_hasWipeouts = true;
            if (int n = SubRecordCount(entity))
                subRecords.emplace_back(e, n);
            if (const auto* dim = cadhost::db::DimensionData::cast(entity)) {
                // Only the name is collected here, and the handle follows once the list is
                // complete. Standard is left out because tables() writes it separately under
                // h_dimStandard.
                std::wstring style = dim->dimensionStyleName();
                if (!style.empty() && !SameName(style, L"Standard"))
                    m_dimStyles.emplace(style, 0);
            }
            entity->close();
            b.entities.push_back(e);
        }
        r->close();
        m_blocks.push_back(b);
    }
    blocks->close();
    // The pointers are taken in a loop of their own because push_back can move the vector's
    // elements; nothing is added to m_blocks after this. Model space is required, while m_paper
    // may stay null and is tested before use.
    for (Block& b : m_blocks) {
        if (SameName(b.name, ACDB_MODEL_SPACE))
            m_model = &b;
        else if (SameName(b.name, ACDB_PAPER_SPACE))
            m_paper = &b;
    }
    if (!m_model) {
        error = L"the drawing has no model space";
        return false;
    }

    // Groups are read after the blocks because membership is checked against the handles noted
    // there. A drawing without a group dictionary is no failure: h_groups then gets a fresh handle
    // below and an empty dictionary is written.
    AcDbDictionary* groups = nullptr;
    if (m_db->getGroupDictionary(groups, AcDb::kForRead) == Acad::eOk) {
        h_groups = m_base + groups->handle().value();
        note(m_db->groupDictionaryId(), h_groups);
        for (const auto& [key, id] : groups->entries()) {
            AcDbGroup* g = nullptr;
            if (acdbOpenObject(g, id, AcDb::kForRead) != Acad::eOk)
                continue;
            Group group;
            group.name = key;
            group.description = g->description();
            group.selectable = g->isSelectable();
            group.anonymous = g->isAnonymous();
            group.handle = m_base + g->handle().value();
            note(id, group.handle);
            AcDbObjectIdArray ids;
            g->allEntityIds(ids);
            // A member that was not found in a block, an erased one for instance, has no handle
            // and is dropped from the group.
            for (int i = 0; i < ids.length(); ++i)
                if (m_cx.handles.count(ids[i])) {
                    group.entities.push_back(ids[i]);
                    m_cx.groupOf[ids[i]] = group.handle;  // an entity's reactor names its last group
                }
            g->close();
            m_groups.push_back(group);
        }
        groups->close();
    }

    // The first fresh handles, given out now that the last database object has been noted.
    // h_groups is missing from the list because it may already hold the handle of the database's
    // own dictionary.
    for (Adesk::UInt64* h : {&h_vport, &h_ltype, &h_layer, &h_style, &h_view, &h_ucs, &h_appid, &h_dimstyle,
                             &h_brtable, &h_byBlock, &h_byLayer, &h_continuous, &h_standard, &h_acad,
                             &h_dimStandard, &h_vportActive, &h_root, &h_layouts, &h_images, &h_imageDef})
        *h = fresh();
    if (!h_groups)
        h_groups = fresh();
    m_cx.imageDef = h_imageDef;
    if (m_kept) {
        // Collects the dimension styles that a kept entity names, and ties each to its settings in
        // the file. The stored pointer leads into m_kept->dimStyles, so nothing is copied. Names
        // are matched without regard to case, and emplace keeps the first settings found for a
        // name.
        auto styles = [&](const UpgradedEntity& entity) {
            for (const std::string& style : entity.dimStyles) {
                const std::wstring name = FromUtf8(style);
                if (!SameName(name, L"Standard"))
                    m_dimStyles.emplace(name, 0);
                for (const auto& [read, body] : m_kept->dimStyles)
                    if (SameName(FromUtf8(read), name.c_str()))
                        m_keptDimStyles.emplace(name, &body);
            }
        };
        for (const auto& [block, entity] : m_kept->upgraded)
            styles(entity);
        for (const auto& [insert, entity] : m_kept->attributes)
            styles(entity);
        // The rest of the drawing's styles, and its settings for those the dimensions name.
        for (const auto& [read, body] : m_kept->dimStyles) {
            // Takes over the spelling already in m_dimStyles, so one style is not listed twice. If
            // a dimension names "ISO" and the file defines "Iso", name becomes "ISO", the first
            // emplace adds nothing and the settings are filed under "ISO".
            std::wstring name = FromUtf8(read);
            for (const auto& [style, handle] : m_dimStyles)
                if (SameName(style, name.c_str()))
                    name = style;
            // Standard gets no entry in the list of styles but its settings are still kept on the
            // next statement; tables() looks them up when it writes its own Standard record.
            if (!SameName(name, L"Standard"))
                m_dimStyles.emplace(name, 0);
            m_keptDimStyles.emplace(name, &body);
        }
    }
    for (auto& [name, handle] : m_dimStyles)
        handle = fresh();
    // Each such entity gets one unbroken run of handles, and only the first is stored. With the
    // highest handle at 0x50 and a count of 3, the run is 0x51 to 0x53, subHandles holds 0x51 and
    // the next fresh handle is 0x54.
    for (const auto& [id, count] : subRecords) {
        m_cx.subHandles[id] = m_maxHandle + 1;
        m_maxHandle += static_cast<Adesk::UInt64>(count);
    }
    if (m_kept) {
        // Gives each record of a kept entity its handle, in the order of entity.records, and
        // collects the application names its extension data uses. The result runs parallel to the
        // records, which keptRecords relies on.
        auto take = [&](const UpgradedEntity& entity) {
            std::vector<Adesk::UInt64> handles;
            for (const UpgradedRecord& r : entity.records) {
                Adesk::UInt64 h = m_base ? std::strtoull(r.handle.c_str(), nullptr, 16) : 0;
                // A record keeps the file's handle if that is nonzero, not above the base and not
                // yet taken. The emplace comes last in the test because it also claims the handle.
                // With a base of 0x1FF, a first "A3" stays 0xA3 and a second "A3" gets a fresh
                // handle, while references to A3 lead to the first.
                if (h == 0 || h > m_base || !m_keptByFile.emplace(r.handle, h).second) {
                    h = fresh();  // none, or one given twice; before R13 the save gives its own
                    if (!m_base && !r.handle.empty())
                        m_keptByFile.emplace(r.handle, h);
                }
                handles.push_back(h);
            }
            for (const std::string& app : entity.appIds)
                if (!SameName(FromUtf8(app), L"ACAD"))
                    m_appIds.emplace(app, 0);
            return handles;
        };
        // One entry is pushed for each kept entity, whatever it holds, because keptEntity uses the
        // same index for m_kept->upgraded and m_keptHandles.
        for (const auto& [block, entity] : m_kept->upgraded)
            m_keptHandles.push_back(take(entity));
        // Attributes are taken up only where their insert was read from a block. Handles and
        // withAttributes are filled together, so an insert found in withAttributes can be looked
        // up in the other maps without a check.
        for (const auto& [insert, entity] : m_kept->attributes)
            if (m_cx.handles.count(insert)) {
                m_attributeHandles[insert] = take(entity);
                m_cx.withAttributes.insert(insert);
            }
        for (const auto& [id, read] : m_kept->readAttributes)
            if (m_cx.handles.count(id)) {
                m_cx.readAttributes[id] = read;
                for (const std::string& app : read.appIds)
                    if (!SameName(FromUtf8(app), L"ACAD"))
                        m_appIds.emplace(app, 0);
            }
        // Adds the file's remaining registered applications. The map itself tells names apart by
        // case, so the names already present are compared with SameName first; "ACAD" in any
        // spelling is passed over because it has its own record.
        if (auto apps = m_kept->tables.find("APPID"); apps != m_kept->tables.end())
            for (const auto& [app, body] : apps->second) {
                bool named = SameName(FromUtf8(app), L"ACAD");
                for (const auto& [other, handle] : m_appIds)
                    named = named || SameName(FromUtf8(other), FromUtf8(app).c_str());
                if (!named)
                    m_appIds.emplace(app, 0);
            }
        for (auto& [name, handle] : m_appIds)
            handle = fresh();
        // One handle for each kept record, in the order of the record list. Names and bodies are
        // later found by the same index, so the lists must not be reordered or filtered
        // separately.
        for (const char* table : {"VPORT", "VIEW", "UCS"})
            if (m_kept->tables.count(table))
                for (size_t i = 0; i < m_kept->tables.at(table).size(); ++i)
                    m_tableHandles[table].push_back(fresh());
        for (size_t i = 0; i < m_kept->styles.size(); ++i)
            m_styleHandles.push_back(fresh());
        for (size_t i = 0; i < m_kept->linetypes.size(); ++i)
            m_linetypeHandles.push_back(fresh());
    }
    // A handle in the extension data of an entity read names what it named,
    // or goes where the save has nothing by it.
    for (auto& [id, read] : m_cx.readAttributes) {
        // This comes after the kept records, styles, linetypes and tables have their handles,
        // because resolve looks through all of them; run earlier, it would drop references that do
        // have a target. The rewritten list replaces the context's copy, which is what WriteEntity
        // is given.
        PairList xdata;
        for (const auto& [code, value] : read.xdata) {
            // A 1005 value that yields no key is passed on as it stands, since there is nothing to
            // look up.
            if (code != 1005 || HandleKey(value).empty())
                xdata.emplace_back(code, value);
            else if (Adesk::UInt64 h = resolve(value))
                xdata.emplace_back(code, HexText(h));
        }
        read.xdata = std::move(xdata);
    }
    // The last handles given out. From here m_maxHandle is final, and the header writes it as the
    // seed before the other sections exist, so nothing reached from write may ask for a fresh
    // handle.
    for (Block& b : m_blocks) {
        b.begin = fresh();
        b.end = fresh();
        if (&b == m_model || &b == m_paper)
            b.layout = fresh();
    }
    return true;
}

// The sections go out in the order the format lays down. What they say about one another, such as
// the seed, the table counts and the references forward, was settled in gather, so the file is
// written in one pass without going back.
void Drawing::write(const Out& out)
{
    header(out);
    classes(out);
    tables(out);
    blocks(out);
    entities(out);
    objects(out);
    out.dxfEOF();
}

void Drawing::header(const Out& out)
{
    out.section("HEADER");
    out.dxfString(9, "$ACADVER");
    out.dxfString(1, "AC1015");
    out.dxfString(9, "$DWGCODEPAGE");
    out.dxfString(3, "ANSI_1252");
    out.dxfString(9, "$HANDSEED");
    // The seed is the next unused handle: if the highest in the save is 0x2F0, this writes 2F1.
    // Later additions to the drawing start from it, so it has to lie above every handle written.
    out.handle64(5, m_maxHandle + 1);
    // A variable naming a record the save does not write would name nothing.
    for (const HeaderVariable& v : m_kept ? m_kept->header : std::vector<HeaderVariable>()) {
        // The first pair holds the name to check, so a variable needs at least one pair. An empty
        // name is written as it is; a name that no record bears takes the variable out together
        // with its heading.
        const std::string& value = v.pairs.front().second;
        if (v.table && !value.empty() && !tableRecordHandle(v.table, value))
            continue;
        out.dxfString(9, v.name);
        keptPairs(out, v.pairs);
    }
    out.sectionEnd();
}

// Besides the wipeouts', the class records of the kinds kept from the
// drawing read: its own record where it had one.
void Drawing::classes(const Out& out)
{
    out.section("CLASSES");
    if (m_hasWipeouts)
        WriteWipeoutClasses(out);
    // A set, so that a kind used by many records gets one class record. With nothing kept it stays
    // empty, which is why m_kept can be used below without a test.
    std::set<std::string> kinds;
    if (m_kept)
        for (const auto& [block, entity] : m_kept->upgraded)
            for (const UpgradedRecord& r : entity.records)
                if (NeedsClass(r.kind))
                    kinds.insert(r.kind);
    for (const std::string& kind : kinds) {
        PairList record;
        // The file's own class record comes first, then the standard one. A kind with neither is
        // passed over here, and its entities are still written.
        auto read = m_kept->classes.find(kind);
        if (read != m_kept->classes.end())
            record = read->second.items;
        else if (!StandardClass(kind, record))
            continue;
        for (const auto& [code, value] : record)
            out.dxfString(code, value);
    }
    out.sectionEnd();
}

// Finds the handle under which a named record will be written, or 0 if there is none. The names
// this class writes itself are tested before the kept ones. It reads m_kept without a test, so
// call it only with a kept drawing, and after gather has given out the table handles.
Adesk::UInt64 Drawing::tableRecordHandle(const std::string& table, const std::string& name) const
{
    const std::wstring wide = FromUtf8(name);
    // Records and handles are parallel lists. The loop stops at the shorter, so a record without a
    // handle counts as not written.
    auto named = [&](const std::vector<std::pair<std::string, PairList>>& records,
                     const std::vector<Adesk::UInt64>& handles) -> Adesk::UInt64 {
        for (size_t i = 0; i < records.size() && i < handles.size(); ++i)
            if (SameName(FromUtf8(records[i].first), wide.c_str()))
                return handles[i];
        return 0;
    };
    if (table == "LAYER")
        return layerHandle(name);
    if (table == "BLOCK_RECORD") {
        for (const auto& [id, block] : m_cx.blockNames)
            if (SameName(block, wide.c_str()))
                return m_cx.handleOf(id);
    } else if (table == "LTYPE") {
        if (SameName(wide, L"ByBlock"))
            return h_byBlock;
        if (SameName(wide, L"ByLayer"))
            return h_byLayer;
        if (SameName(wide, L"Continuous"))
            return h_continuous;
        return named(m_kept->linetypes, m_linetypeHandles);
    } else if (table == "STYLE") {
        return SameName(wide, L"Standard") ? h_standard : named(m_kept->styles, m_styleHandles);
    } else if (table == "DIMSTYLE") {
        if (SameName(wide, L"Standard"))
            return h_dimStandard;
        for (const auto& [style, handle] : m_dimStyles)
            if (SameName(style, wide.c_str()))
                return handle;
    } else if (table == "VIEW" || table == "UCS" || table == "VPORT") {
        auto records = m_kept->tables.find(table);
        auto handles = m_tableHandles.find(table);
        if (records != m_kept->tables.end() && handles != m_tableHandles.end())
            return named(records->second, handles->second);
    } else if (table == "APPID") {
        if (SameName(wide, L"ACAD"))
            return h_acad;
        for (const auto& [app, handle] : m_appIds)
            if (SameName(FromUtf8(app), wide.c_str()))
                return handle;
    }
    return 0;
}

// A pair kept from the drawing read: a reference (or a handle in extension
// data) the handle of what it names in the save, dropped where the save has
// nothing by that handle.
void Drawing::keptPair(const Out& out, int code, const std::string& value) const
{
    // Which pairs are references is decided by the code alone. One whose value yields no key is
    // written unchanged like ordinary data, and so is not mistaken for a lost target.
    if ((IsReferenceCode(code) || code == 1005) && !HandleKey(value).empty()) {
        if (Adesk::UInt64 h = resolve(value))
            out.handle64(code, h);
    } else {
        WriteKeptPair(out, code, value);
    }
}

void Drawing::keptPairs(const Out& out, const PairList& pairs) const
{
    for (const auto& [code, value] : pairs)
        keptPair(out, code, value);
}

// The handle in the save of what a handle of the file named: a kept record,
// an object the database read, or a table record the save writes by its
// name; 0 where the save has none of them.
Adesk::UInt64 Drawing::resolve(const std::string& handle) const
{
    // The first map that knows the key decides, even if its answer is 0. Kept records come first
    // because they may have been given a new handle: if the file's A3 was written as 0x210, a
    // pointer to A3 becomes 210. Like tableRecordHandle, this needs a kept drawing.
    const std::string key = HandleKey(handle);
    if (auto kept = m_keptByFile.find(key); kept != m_keptByFile.end())
        return kept->second;
    if (auto read = m_kept->objectOf.find(key); read != m_kept->objectOf.end())
        return m_cx.handleOf(read->second);
    if (auto record = m_kept->tableRecords.find(key); record != m_kept->tableRecords.end())
        return tableRecordHandle(record->second.first, record->second.second);
    return 0;
}

void Drawing::record(const Out& out, const char* kind, Adesk::UInt64 h, Adesk::UInt64 table, const char* subclass)
{
    WriteRecordHead(out, kind, h, table, subclass);
}

// Goes through the layers gather managed to open and returns the first whose name matches,
// whatever its case. 0 means the save has no such layer, and callers then leave the reference out.
Adesk::UInt64 Drawing::layerHandle(const std::string& name) const
{
    for (const auto& [id, layer] : m_cx.layerNames)
        if (SameName(layer, FromUtf8(name).c_str()))
            return m_cx.handleOf(id);
    return 0;
}

// The linetype the drawing read gave the layer, where the save writes it.
std::string Drawing::layerLinetype(const std::wstring& layer) const
{
    if (m_kept)
        for (const auto& [name, linetype] : m_kept->layerLinetypes)
            if (SameName(FromUtf8(name), layer.c_str()))
                return linetype;
    // The fallback can be relied on because tables() writes a Continuous record in each save.
    return "Continuous";
}

// Table records kept from the drawing read, after the table's own.
void Drawing::keptTableRecords(const Out& out, const char* kind, Adesk::UInt64 table, const char* subclass,
                               const std::vector<Adesk::UInt64>& handles,
                               const std::vector<std::pair<std::string, PairList>>* records)
{
    // A null record list writes nothing; otherwise it must be at least as long as the handles.
    // Only the head is made here, so the kept body has to supply the rest, the record's name
    // included.
    for (size_t i = 0; records && i < handles.size(); ++i) {
        record(out, kind, handles[i], table, subclass);
        keptPairs(out, (*records)[i].second);
    }
}

void Drawing::tables(const Out& out)
{
    out.section("TABLES");
    // Opens a table and states how many records follow. The count is written before the records,
    // so each call below must work it out from the same lists it then writes, and close with
    // tableEnd.
    auto table = [&](const char* name, Adesk::UInt64 h, int count) {
        out.dxfString(0, "TABLE");
        out.dxfString(2, name);
        out.handle64(5, h);
        out.dxfHex(330, 0);
        out.dxfString(100, "AcDbSymbolTable");
        out.dxfInt(70, count);
    };
    // The drawing's views, coordinate systems and viewports; its *Active
    // configuration in place of the save's own.
    auto kept = [&](const char* kind) -> const KeptTable* {
        if (!m_kept)
            return nullptr;
        auto records = m_kept->tables.find(kind);
        return records == m_kept->tables.end() ? nullptr : &records->second;
    };
    // The test of m_kept has to come first because the lookup uses it. If the file brought its own
    // *Active record the default one is left out and not counted: two kept records, one of them
    // *Active, give 0 + 2 = 2, and without an *Active among them 1 + 2 = 3.
    const bool active = m_kept && tableRecordHandle("VPORT", "*Active");
    table("VPORT", h_vport, (active ? 0 : 1) + static_cast<int>(m_tableHandles["VPORT"].size()));
    if (!active) {
        record(out, "VPORT", h_vportActive, h_vport, "AcDbViewportTableRecord");
        out.dxfString(2, "*Active");
        out.dxfInt(70, 0);
        out.point2(10, 0.0, 0.0);
        out.point2(11, 1.0, 1.0);
        out.point2(12, 0.0, 0.0);
        out.dxfReal(40, 10.0);
        out.dxfReal(41, 1.34);
    }
    keptTableRecords(out, "VPORT", h_vport, "AcDbViewportTableRecord", m_tableHandles["VPORT"], kept("VPORT"));
    out.tableEnd();

    // The 3 stands for the linetypes written in the loop below; adding one there means raising it.
    // Their handles are the ones tableRecordHandle returns for these names.
    table("LTYPE", h_ltype, 3 + static_cast<int>(m_linetypeHandles.size()));
    for (auto [h, name] : {std::pair<Adesk::UInt64, const char*>{h_byBlock, "ByBlock"},
                           {h_byLayer, "ByLayer"},
                           {h_continuous, "Continuous"}}) {
        record(out, "LTYPE", h, h_ltype, "AcDbLinetypeTableRecord");
        out.dxfString(2, name);
        out.dxfInt(70, 0);
        out.dxfString(3, std::strcmp(name, "Continuous") == 0 ? "Solid line" : "");
        out.dxfInt(72, 65);
        out.dxfInt(73, 0);
        out.dxfReal(40, 0.0);
    }
    keptTableRecords(out, "LTYPE", h_ltype, "AcDbLinetypeTableRecord", m_linetypeHandles,
                     m_kept ? &m_kept->linetypes : nullptr);
    out.tableEnd();

    table("LAYER", h_layer, static_cast<int>(m_layers.size()));
    for (const Layer& l : m_layers)
        WriteLayerRecord(out, l.name, l.color, l.off, l.frozen, l.locked, l.handle, h_layer, layerLinetype(l.name));
    out.tableEnd();

    table("STYLE", h_style, 1 + static_cast<int>(m_styleHandles.size()));
    record(out, "STYLE", h_standard, h_style, "AcDbTextStyleTableRecord");
    out.dxfString(2, "Standard");
    out.dxfInt(70, 0);
    out.dxfReal(40, 0.0);
    out.dxfReal(41, 1.0);
    out.dxfReal(50, 0.0);
    out.dxfInt(71, 0);
    out.dxfReal(42, 2.5);
    out.dxfString(3, "txt");
    out.dxfString(4, "");
    keptTableRecords(out, "STYLE", h_style, "AcDbTextStyleTableRecord", m_styleHandles,
                     m_kept ? &m_kept->styles : nullptr);
    out.tableEnd();

    table("VIEW", h_view, static_cast<int>(m_tableHandles["VIEW"].size()));
    keptTableRecords(out, "VIEW", h_view, "AcDbViewTableRecord", m_tableHandles["VIEW"], kept("VIEW"));
    out.tableEnd();
    table("UCS", h_ucs, static_cast<int>(m_tableHandles["UCS"].size()));
    keptTableRecords(out, "UCS", h_ucs, "AcDbUCSTableRecord", m_tableHandles["UCS"], kept("UCS"));
    out.tableEnd();

    table("APPID", h_appid, 1 + static_cast<int>(m_appIds.size()));
    record(out, "APPID", h_acad, h_appid, "AcDbRegAppTableRecord");
    out.dxfString(2, "ACAD");
    out.dxfInt(70, 0);
    for (const auto& [name, handle] : m_appIds) {
        record(out, "APPID", handle, h_appid, "AcDbRegAppTableRecord");
        out.wide(2, FromUtf8(name));
        out.dxfInt(70, 0);
    }
    out.tableEnd();

    table("DIMSTYLE", h_dimstyle, 1 + static_cast<int>(m_dimStyles.size()));
    out.dxfString(100, "AcDbDimStyleTable");
    out.dxfInt(71, 0);
    // Standard and the styles the dimensions name with the settings of
    // Standard, the styles kept entities name with their own.
    auto settings = [&](const std::wstring& name) {
        // Head and name have been written by the caller, so this adds the remaining pairs. A style
        // with no kept settings gets nothing but its flags, which leaves the other values to the
        // reader's defaults.
        for (const auto& [kept, body] : m_keptDimStyles)
            if (SameName(kept, name.c_str()))
                return keptPairs(out, *body);
        out.dxfInt(70, 0);
    };
    record(out, "DIMSTYLE", h_dimStandard, h_dimstyle, "AcDbDimStyleTableRecord");
    out.dxfString(2, "Standard");
    settings(L"Standard");
    for (const auto& [name, handle] : m_dimStyles) {
        record(out, "DIMSTYLE", handle, h_dimstyle, "AcDbDimStyleTableRecord");
        out.wide(2, name);
        settings(name);
    }
    out.tableEnd();

    table("BLOCK_RECORD", h_brtable, static_cast<int>(m_blocks.size()));
    for (const Block& b : m_blocks) {
        record(out, "BLOCK_RECORD", b.handle, h_brtable, "AcDbBlockTableRecord");
        out.wide(2, b.name);
        // Ties model and paper space to their layouts, which point back at this record in
        // objects(). For other blocks the handle is 0, meaning no layout.
        out.handle64(340, b.layout);
    }
    out.tableEnd();
    out.sectionEnd();
}

// The entities read and those kept in the order the file gave them; what
// the file did not give (the command's) after them.
void Drawing::entitiesOf(const Out& out, const Block& b, bool paperSpace)
{
    size_t kept = 0;
    // Writes this block's kept entities that stood before the given place. The cursor moves on
    // over other blocks' entries too, so m_kept->upgraded must be in rising order of place. With
    // read entities at 4 and 9 and a kept one at 6, the calls for 4 and 9 give the order 4, 6, 9.
    auto keptBefore = [&](size_t place) {
        for (; m_kept && kept < m_kept->upgraded.size() && m_kept->upgraded[kept].second.place < place; ++kept)
            if (m_kept->upgraded[kept].first == b.id)
                keptEntity(out, b, kept);
    };
    for (AcDbObjectId id : b.entities) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        // An entity the file did not give has place SIZE_MAX, so the first such one brings out the
        // remaining kept entities ahead of it.
        keptBefore(placeOf(id));
        // Attributes must follow their insert directly, and only if the insert itself was written.
        // Both owners are the insert, since here even the first record is one of its attributes.
        if (!WriteEntity(out, m_cx, e, b.handle, paperSpace))
            ++notWritten;
        else if (m_cx.withAttributes.count(id))
            keptRecords(out, m_kept->attributes.at(id), m_attributeHandles.at(id), m_cx.handleOf(id),
                        m_cx.handleOf(id), paperSpace);
        e->close();
    }
    // Brings out the kept entities that stood after the last one read, and those of a block from
    // which no entity was read.
    keptBefore(SIZE_MAX);
}

// Records kept from the drawing read: the first owned by `owner`, the rest
// by `followersOwner` (a polyline owns its vertices, an insert its attributes).
// In paper space each says so, as the entities of its block header did not.
void Drawing::keptRecords(const Out& out, const UpgradedEntity& entity, const std::vector<Adesk::UInt64>& handles,
                          Adesk::UInt64 owner, Adesk::UInt64 followersOwner, bool paperSpace) const
{
    for (size_t k = 0; k < entity.records.size(); ++k) {
        const PairList& body = entity.records[k].body;
        out.dxfString(0, entity.records[k].kind);
        out.handle64(5, handles[k]);
        out.handle64(330, k == 0 ? owner : followersOwner);
        // Starts out true where no mark is needed: outside paper space, or when the body already
        // has a group 67, which must not appear twice.
        bool marked = !paperSpace;
        for (const auto& [code, value] : body)
            marked = marked || code == 67;
        for (const auto& [code, value] : body) {
            // Here the value is a layer's name and not a handle, so it is looked up by name;
            // keptPair would try to read it as a handle. A layer the save does not have is
            // dropped.
            if (code == 331 && entity.records[k].layersByName) {
                if (Adesk::UInt64 layer = layerHandle(value))
                    out.handle64(331, layer);
            } else {
                keptPair(out, code, value);
            }
            if (!marked && code == 100) {
                out.dxfInt(67, 1);  // just after AcDbEntity, the body's first pair
                marked = true;
            }
        }
    }
}

// An entity's record's index in the file read; past all for one it did not give.
size_t Drawing::placeOf(AcDbObjectId id) const
{
    if (!m_kept)
        return SIZE_MAX;
    auto place = m_kept->places.find(id);
    return place == m_kept->places.end() ? SIZE_MAX : place->second;
}

// An entity the database does not hold, by its index among those kept.
void Drawing::keptEntity(const Out& out, const Block& b, size_t i)
{
    // The entity's first record belongs to the block and the following ones to that first record,
    // so each kept entity needs at least one record. Paper space is recognised by address, so b
    // must be the element of m_blocks itself.
    keptRecords(out, m_kept->upgraded[i].second, m_keptHandles[i], b.handle, m_keptHandles[i].front(),
                &b == m_paper);
}

void Drawing::blocks(const Out& out)
{
    out.section("BLOCKS");
    for (const Block& b : m_blocks) {
        const bool paper = &b == m_paper;
        out.dxfString(0, "BLOCK");
        out.handle64(5, b.begin);
        out.handle64(330, b.handle);
        out.dxfString(100, "AcDbEntity");
        if (paper)
            out.dxfInt(67, 1);
        out.dxfString(8, "0");
        out.dxfString(100, "AcDbBlockBegin");
        out.wide(2, b.name);
        // Bit 1 marks an anonymous block and bit 4 an external reference, known by its path. An
        // anonymous block without a path gives 1, a named one with a path gives 4.
        out.dxfInt(70, (b.anonymous ? 1 : 0) | (b.path.empty() ? 0 : 4));
        out.point(10, b.origin);
        out.wide(3, b.name);
        out.wide(1, b.path);
        // Model and paper space get an empty BLOCK and ENDBLK pair here, because their contents
        // belong in the ENTITIES section; writing them here as well would put each entity in the
        // file twice.
        if (&b != m_model && &b != m_paper)
            entitiesOf(out, b, false);
        out.dxfString(0, "ENDBLK");
        out.handle64(5, b.end);
        out.handle64(330, b.handle);
        out.dxfString(100, "AcDbEntity");
        if (paper)
            out.dxfInt(67, 1);
        out.dxfString(8, "0");
        out.dxfString(100, "AcDbBlockEnd");
    }
    out.sectionEnd();
}

void Drawing::entities(const Out& out)
{
    out.section("ENTITIES");
    // Both spaces share this section. Entities of paper space are told apart by the mark and owner
    // they are written with, not by their position.
    entitiesOf(out, *m_model, false);
    if (m_paper)
        entitiesOf(out, *m_paper, true);
    out.sectionEnd();
}

void Drawing::objects(const Out& out)
{
    out.section("OBJECTS");
    auto dictionary = [&](Adesk::UInt64 h, Adesk::UInt64 owner,
                          const std::vector<std::pair<std::wstring, Adesk::UInt64>>& entries) {
        out.dxfString(0, "DICTIONARY");
        out.handle64(5, h);
        out.handle64(330, owner);
        out.dxfString(100, "AcDbDictionary");
        out.dxfInt(281, 1);
        for (const auto& [key, value] : entries) {
            out.wide(3, key);
            out.handle64(350, value);
        }
    };
    // The root dictionary has to be the first object in the section, as readers start from it; its
    // owner is 0. Each entry needs its dictionary written further down under the same handle.
    std::vector<std::pair<std::wstring, Adesk::UInt64>> root = {{L"ACAD_GROUP", h_groups},
                                                                 {L"ACAD_LAYOUT", h_layouts}};
    // Entered under the same condition as the dictionary is written at the end, so the root never
    // names a missing object. Without wipeouts the handles set aside for it simply go unused.
    if (m_hasWipeouts)
        root.emplace_back(L"ACAD_IMAGE_DICT", h_images);
    dictionary(h_root, 0, root);

    std::vector<std::pair<std::wstring, Adesk::UInt64>> groups;
    for (const Group& g : m_groups)
        groups.emplace_back(g.name, g.handle);
    dictionary(h_groups, h_root, groups);
    for (const Group& g : m_groups) {
        out.dxfString(0, "GROUP");
        out.handle64(5, g.handle);
        out.dxfString(102, "{ACAD_REACTORS");
        out.handle64(330, h_groups);
        out.dxfString(102, "}");
        out.handle64(330, h_groups);
        out.dxfString(100, "AcDbGroup");
        out.wide(300, g.description);
        out.dxfInt(70, g.anonymous ? 1 : 0);
        out.dxfInt(71, g.selectable ? 1 : 0);
        // The handles exist for certain, because gather let in only members that had one.
        for (AcDbObjectId id : g.entities)
            out.handle64(340, m_cx.handleOf(id));
    }

    // The names used as keys here have to agree with the names written in the LAYOUT records
    // below. gather has made sure that m_model is set.
    std::vector<std::pair<std::wstring, Adesk::UInt64>> layouts = {{L"Model", m_model->layout}};
    if (m_paper)
        layouts.emplace_back(L"Layout1", m_paper->layout);
    dictionary(h_layouts, h_root, layouts);
    int order = 0;
    // Model space comes first and so gets tab order 0, paper space 1. Without a paper space the
    // null entry is skipped and one layout is written, matching the dictionary above.
    for (Block* b : {m_model, m_paper}) {
        if (!b)
            continue;
        out.dxfString(0, "LAYOUT");
        out.handle64(5, b->layout);
        out.handle64(330, h_layouts);
        out.dxfString(100, "AcDbPlotSettings");
        out.dxfString(1, "");
        out.dxfString(2, "none_device");
        out.dxfString(4, "");
        out.dxfString(6, "");
        for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141})
            out.dxfReal(code, 0.0);
        out.dxfReal(142, 1.0);
        out.dxfReal(143, 1.0);
        out.dxfInt(70, 688);
        out.dxfInt(72, 0);
        out.dxfInt(73, 0);
        out.dxfInt(74, 5);
        out.dxfString(7, "");
        out.dxfInt(75, 16);
        out.dxfReal(147, 1.0);
        out.point2(148, 0.0, 0.0);
        out.dxfString(100, "AcDbLayout");
        out.dxfString(1, b == m_model ? "Model" : "Layout1");
        out.dxfInt(70, 1);
        out.dxfInt(71, order++);
        out.point2(10, 0.0, 0.0);
        out.point2(11, 420.0, 297.0);
        out.point(12, AcGePoint3d::kOrigin);
        // The extents are written inside out, the least corner at +1e20 and the greatest at -1e20.
        // That is the usual form of an empty box: any real point added to it becomes both corners.
        out.point(14, AcGePoint3d(1e20, 1e20, 1e20));
        out.point(15, AcGePoint3d(-1e20, -1e20, -1e20));
        out.dxfReal(146, 0.0);
        out.point(13, AcGePoint3d::kOrigin);
        out.point(16, AcGePoint3d(1.0, 0.0, 0.0));
        out.point(17, AcGePoint3d(0.0, 1.0, 0.0));
        out.dxfInt(76, 0);
        // The layout's link to its block record, the counterpart of the 340 written in the
        // BLOCK_RECORD table. The two must name each other.
        out.handle64(330, b->handle);
    }

    if (m_hasWipeouts) {
        dictionary(h_images, h_root, {{L"WIPEOUT", h_imageDef}});
        WriteImageDef(out, h_imageDef, h_images);
    }
    out.sectionEnd();
}

}  // namespace
}  // namespace dxf

// Saves a drawing with nothing kept from a file, so handles start from the database's own and the
// tables get their default records.
bool WriteDxf(const std::string& path, AcDbDatabase* database, std::wstring& error)
{
    return WriteDxf(path, database, error, nullptr);
}

bool WriteDxf(const std::string& path, AcDbDatabase* database, std::wstring& error, const dxf::KeptDrawing* kept)
{
    namespace fs = std::filesystem;
    if (!database) {
        error = L"no drawing to save";
        return false;
    }
    // A mergeable kept drawing is written by WriteMerged. Drawing then neither gathers nor writes,
    // and serves only to hold the count of entities not written.
    const bool merge = kept && kept->mergeable();
    dxf::Drawing drawing(database, merge ? nullptr : kept);
    // Gathering comes before any file is opened, so a drawing that cannot be saved leaves nothing
    // on disk.
    if (!merge && !drawing.gather(error)) {
        error = L"cannot save " + FromUtf8(path) + L": " + error;
        return false;
    }
    fs::path target(path);
    // The temporary file stands beside the target, because a rename replaces a file in one step
    // only within a file system. The process number keeps two programs saving the same path apart:
    // plan.dxf is first written as, say, plan.dxf.tmp4711.
    fs::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    FILE* file = std::fopen(temp.string().c_str(), "wb");
    if (!file) {
        error = L"cannot save " + FromUtf8(path) + L": " + FromUtf8(std::strerror(errno));
        return false;
    }
    bool written = true;
    if (merge) {
        written = dxf::WriteMerged(file, database, *kept, drawing.notWritten, error);
    } else {
        dxf::Out out(file);
        drawing.write(out);
        written = !out.failed();
    }
    // fflush moves the data from the program to the system and fsync from there to the disk, so
    // they must run in this order and before the rename. Otherwise a crash could leave the new
    // name on an incomplete file with the old drawing gone.
    bool ok = written && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Kept at once, because fclose may change errno before the message is built.
    int saved = errno;
    // fclose stands first so that it runs even if an earlier step failed; with ok in front, &&
    // would skip it and leave the file open. Its own failure counts too, as closing can still
    // report a write error.
    ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok)
        fs::rename(temp, target, ec);
    // On failure only the temporary file is removed. The target was not touched before the rename,
    // so the earlier drawing is still there.
    if (!ok || ec) {
        fs::remove(temp, ec);
        error = L"cannot save " + FromUtf8(path) + L": " + FromUtf8(std::strerror(ok ? EIO : saved));
        return false;
    }
    // Entities left out do not make the save fail. The user is told how many there were, and the
    // result is still true.
    if (drawing.notWritten > 0)
        TranscriptWrite(std::to_wstring(drawing.notWritten) + L" entities not saved (no DXF form here).\n");
    if (!merge && kept && kept->lost > 0)
        TranscriptWrite(std::to_wstring(kept->lost) + L" entities not saved (not read, and no form of 2000 here).\n");
    return true;
}

}  // namespace cadhost
