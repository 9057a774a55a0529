// Saving into the kept file: its records go out as they were read, but for
// the handle seed, the entities and layers the command changed, and what it
// added: entities at the end of their space or block, layers and block
// records at the end of their tables, groups with their dictionary. A file
// of R13 or R14 keeps its version and has no layouts to add to; one of R13
// that gains a polyline, hatch or wipeout (kinds R14 brought) becomes R14.
#include "db/dbhost.h"
#include "dxf/dxfkept.h"
#include "dxf/dxfreadgroups.h"
#include "dxf/dxfwriter.h"
#include "base/hostio.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace cadhost {
namespace dxf {

namespace {

Adesk::UInt64 Hex(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 16); }

// These records belong to the entity before them and share its fate when it is rewritten or
// erased.
bool IsFollower(const std::string& kind) { return kind == "VERTEX" || kind == "SEQEND" || kind == "ATTRIB"; }

// The handles here are for the BLOCK and ENDBLK records; the block record's own handle is in m_cx.
struct NewBlock {
    AcDbObjectId id;
    std::wstring name;
    AcGePoint3d origin;
    bool anonymous = false;
    Adesk::UInt64 begin = 0, end = 0;
};

// Works in two steps. prepare compares the database with the kept file and gives out all handles;
// write then walks the kept records and puts the additions in at the section and table ends.
// Handles must be settled first, because the header comes early in the file and already states the
// next free one.
class Merger {
public:
    Merger(AcDbDatabase* db, const KeptDrawing& kept) : m_db(db), m_kept(kept), m_next(kept.seed) {}
    bool prepare(std::wstring& error);
    void write(const Out& out);
    int notWritten = 0;

private:
    Adesk::UInt64 fresh() { return m_next++; }
    // A linked object keeps the handle it has in the file, and others take the next free one. Call
    // it once per object, since a second call for a new object would give it a different number.
    Adesk::UInt64 handle(AcDbObjectId id)
    {
        auto it = m_kept.handleOf.find(id);
        Adesk::UInt64 h = it != m_kept.handleOf.end() ? Hex(it->second) : fresh();
        m_cx.handles[id] = h;
        return h;
    }
    bool isNew(AcDbObjectId id) const { return !m_kept.handleOf.count(id); }
    // Values go out as the text that was read, so numbers keep the file's own spelling.
    void verbatim(const Out& out, const Pairs& r) const
    {
        for (const auto& [code, value] : r.items)
            out.dxfString(code, value);
    }
    void header(const Out& out, const Pairs& r) const;
    void layer(const Out& out, const Pairs& r) const;
    void table(const Out& out, const Pairs& r);
    void entityRecord(const Out& out, const Pairs& r);
    void newEntities(const Out& out, AcDbObjectId block, bool paperSpace);
    void newBlocks(const Out& out);
    void objectRecord(const Out& out, const Pairs& r);
    void newObjects(const Out& out);

    AcDbDatabase* m_db;
    const KeptDrawing& m_kept;
    Adesk::UInt64 m_next;
    WriteContext m_cx;
    AcDbObjectId m_model, m_paper;
    std::map<AcDbObjectId, std::vector<AcDbObjectId>> m_added;  // block -> its new entities
    std::set<AcDbObjectId> m_changed;
    std::vector<AcDbObjectId> m_newLayers;
    std::vector<NewBlock> m_newBlocks;
    std::vector<std::pair<std::wstring, AcDbObjectId>> m_newGroups;
    bool m_newWipeouts = false, m_hasWipeoutClass = false, m_skipFollowers = false, m_needsR14 = false;
    std::string m_section, m_table, m_root, m_groupDict, m_imageDict;
    Adesk::UInt64 m_tableHandle = 0, h_groupDict = 0, h_imageDict = 0, h_imageDef = 0;
    AcDbObjectId m_block;
};

// Sorts layers, blocks, entities and groups into new, changed and untouched, and notes which
// dictionaries and classes the file already has. False only when the block table cannot be opened.
bool Merger::prepare(std::wstring& error)
{
    NamesOf(m_db, m_cx);
    const WriteContext names = m_cx;  // fingerprints are taken without handles
    AcDbBlockTable* blocks = nullptr;
    if (m_db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) {
        error = L"the drawing has no block table";
        return false;
    }
    blocks->getAt(ACDB_MODEL_SPACE, m_model);
    blocks->getAt(ACDB_PAPER_SPACE, m_paper);
    std::vector<AcDbObjectId> blockIds = blocks->recordIds();
    blocks->close();
    for (const auto& [id, name] : m_cx.layerNames) {
        handle(id);
        if (isNew(id))
            m_newLayers.push_back(id);
    }
    std::vector<std::pair<AcDbObjectId, int>> subRecords;
    for (AcDbObjectId id : blockIds) {
        AcDbBlockTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk)
            continue;  // erased
        handle(id);
        // The block record took its handle just above, and the braces evaluate left to right. With
        // 80 as the next free handle the record is 80, BLOCK is 81 and ENDBLK is 82.
        if (isNew(id))
            m_newBlocks.push_back(NewBlock{id, r->name(), r->origin(), r->isAnonymous(), fresh(), fresh()});
        for (AcDbObjectId e : r->entityIds()) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, e, AcDb::kForRead) != Acad::eOk)
                continue;
            handle(e);
            auto print = m_kept.fingerprint.find(e);
            // No fingerprint means the entity was not there when the file was read.
            bool added = print == m_kept.fingerprint.end();
            if (added || print->second != Fingerprint(entity, names)) {
                if (added)
                    m_added[id].push_back(e);
                else
                    m_changed.insert(e);
                // Only entities the save writes itself need handles for sub-records; untouched
                // ones keep those in their kept records.
                if (int n = SubRecordCount(entity))
                    subRecords.emplace_back(e, n);
                if (added && AcDbWipeout::cast(entity))
                    m_newWipeouts = true;
                // Only new or changed entities count. One that goes out as it was read asks
                // nothing more of the file's version.
                if (AcDbPolyline::cast(entity) || AcDbHatch::cast(entity) || AcDbWipeout::cast(entity))
                    m_needsR14 = true;
            }
            entity->close();
        }
        r->close();
    }
    // The writer is given the first handle of an unbroken run: with 90 next and a count of 5, the
    // run is 90 to 94 and numbering goes on at 95.
    for (const auto& [id, count] : subRecords) {
        m_cx.subHandles[id] = m_next;
        m_next += static_cast<Adesk::UInt64>(count);
    }

    // What the objects section holds that new objects join.
    std::set<std::string> groupNames;
    std::string section;
    for (const Pairs& r : m_kept.records) {
        if (r.kind() == "SECTION")
            section = r.text(2);
        if (section == "CLASSES" && r.kind() == "CLASS" && r.text(1) == "WIPEOUT")
            m_hasWipeoutClass = true;
        if (section != "OBJECTS" || r.kind() != "DICTIONARY")
            continue;
        // The first dictionary in the objects section is the root. Its entries tell which later
        // dictionaries hold groups and images.
        if (m_root.empty()) {
            m_root = HandleKey(r.text(5));
            // An entry is a name under code 3 directly followed by a handle under 350.
            for (size_t i = 0; i + 1 < r.items.size(); ++i) {
                if (r.items[i].first == 3 && r.items[i + 1].first == 350 && r.items[i].second == "ACAD_GROUP")
                    m_groupDict = HandleKey(r.items[i + 1].second);
                if (r.items[i].first == 3 && r.items[i + 1].first == 350 && r.items[i].second == "ACAD_IMAGE_DICT")
                    m_imageDict = HandleKey(r.items[i + 1].second);
            }
        } else if (HandleKey(r.text(5)) == m_groupDict) {
            for (const auto& [code, value] : r.items)
                if (code == 3)
                    groupNames.insert(value);
        }
    }
    const TextEncoding encoding = m_kept.encoding();
    // Names are compared in the file's encoding, since groupNames holds the raw text of the file's
    // dictionary.
    auto stored = [&](const std::wstring& name) { return encoding.encode(name); };
    AcDbDictionary* groups = nullptr;
    if (m_db->getGroupDictionary(groups, AcDb::kForRead) == Acad::eOk) {
        h_groupDict = m_groupDict.empty() ? fresh() : Hex(m_groupDict);
        int anonymous = 1;
        for (const auto& [key, id] : groups->entries()) {
            // Groups that came with the file keep their own records and are not written again.
            if (m_kept.groups.count(id))
                continue;
            AcDbGroup* g = nullptr;
            if (acdbOpenObject(g, id, AcDb::kForRead) != Acad::eOk)
                continue;
            std::wstring name = key;
            // An unnamed group, or one whose name is taken, gets the first free *A number. With
            // *A1 and *A2 in use it becomes *A3.
            if (g->isAnonymous() || groupNames.count(stored(name))) {
                do
                    name = L"*A" + std::to_wstring(anonymous++);
                while (groupNames.count(stored(name)));
            }
            // Recorded at once, so that the next new group cannot be given the same name.
            groupNames.insert(stored(name));
            Adesk::UInt64 h = handle(id);
            AcDbObjectIdArray ids;
            g->allEntityIds(ids);
            for (int i = 0; i < ids.length(); ++i)
                if (isNew(ids[i]))
                    m_cx.groupOf[ids[i]] = h;  // the reactor of an entity the save writes itself
            g->close();
            m_newGroups.emplace_back(name, id);
        }
        groups->close();
    }
    // New wipeouts share one image definition, listed in the file's image dictionary if there is
    // one and otherwise in a new one.
    if (m_newWipeouts) {
        h_imageDict = m_imageDict.empty() ? fresh() : Hex(m_imageDict);
        h_imageDef = fresh();
        m_cx.imageDef = h_imageDef;
    }
    return true;
}

// Copies the header and replaces two values, the handle seed and, where needed, the version.
void Merger::header(const Out& out, const Pairs& r) const
{
    bool seed = false, version = false, seeded = false;
    // Only a file older than AC1014 is raised; a later one already has the kinds in question.
    const bool toR14 = m_needsR14 && m_kept.version < "AC1014";
    for (const auto& [code, value] : r.items) {
        // A variable's name and its value are separate pairs, so the flags set by the name apply
        // to the next pair and are then cleared. After $HANDSEED the next value written is m_next,
        // whatever the file had.
        out.dxfString(code, seed ? HexText(m_next) : version && toR14 ? "AC1014" : value);
        seed = code == 9 && value == "$HANDSEED";
        seeded = seeded || seed;
        version = code == 9 && value == "$ACADVER";
    }
    if (!seeded) {  // a reader takes handles for what it adds from here
        out.dxfString(9, "$HANDSEED");
        out.dxfString(5, HexText(m_next));
    }
}

// A layer read from the file keeps its record; what the command changed of
// its colour and flags is written over the record's own.
void Merger::layer(const Out& out, const Pairs& r) const
{
    // A layer that is not linked cannot be compared with the database, so its record goes out as
    // it was.
    auto id = m_kept.objectOf.find(HandleKey(r.text(5)));
    if (id == m_kept.objectOf.end()) {
        verbatim(out, r);
        return;
    }
    auto was = m_kept.layers.find(id->second);
    KeptLayer now = LayerStateOf(id->second);
    if (was == m_kept.layers.end() || was->second == now) {
        verbatim(out, r);
        return;
    }
    // A colour that is neither RGB nor indexed, or an index outside 1 to 255, falls back to 7.
    int index = now.color.isByColor() || now.color.isByACI() ? now.color.colorIndex() : 7;
    if (index < 1 || index > 255)
        index = 7;
    // The same codes can mean something else ahead of the subclass marker, so only those after it
    // are replaced.
    size_t sub = r.after("AcDbLayerTableRecord");
    for (size_t i = 0; i < r.items.size(); ++i) {
        const auto& [code, value] = r.items[i];
        if (i >= sub && code == 70) {
            // Clears the frozen bit 1 and the locked bit 4 and leaves the others: 68, a locked
            // layer with bit 64, becomes 65 once unlocked and frozen.
            int flags = (std::atoi(value.c_str()) & ~5) | (now.frozen ? 1 : 0) | (now.locked ? 4 : 0);
            out.dxfInt(70, flags);
        } else if (i >= sub && code == 62) {
            // A negative index marks the layer as off, so colour 3 goes out as -3.
            out.dxfInt(62, now.off ? -index : index);
            // The RGB value is packed into one number, so 255,128,0 gives 16744448. The record's
            // old 420 is dropped below, or it would contradict the new colour.
            if (now.color.isByColor() && !out.before2000())
                out.dxfInt(420, (now.color.red() << 16) | (now.color.green() << 8) | now.color.blue());
        } else if (!(i >= sub && code == 420)) {
            out.dxfString(code, value);
        }
    }
}

// The count goes out ahead of the records, so it must already include those written at ENDTAB: 4
// layers and 2 new ones give 6.
void Merger::table(const Out& out, const Pairs& r)
{
    m_table = r.text(2);
    size_t added = m_table == "LAYER" ? m_newLayers.size() : m_table == "BLOCK_RECORD" ? m_newBlocks.size() : 0;
    bool count = false;
    for (const auto& [code, value] : r.items) {
        // Only the first 70 is the count; a later one is copied.
        if (code == 70 && !count && added) {
            out.dxfInt(70, std::atoi(value.c_str()) + static_cast<int>(added));
            count = true;
        } else {
            out.dxfString(code, value);
        }
    }
    // Kept because the new records at ENDTAB name this table as their owner.
    m_tableHandle = Hex(r.text(5));
}

// Decides between the kept record and the database. m_skipFollowers carries the decision on to the
// VERTEX, ATTRIB and SEQEND records behind it, so records must come in file order.
void Merger::entityRecord(const Out& out, const Pairs& r)
{
    const std::string& kind = r.kind();
    if (IsFollower(kind)) {
        if (!m_skipFollowers)
            verbatim(out, r);
        return;
    }
    m_skipFollowers = false;
    auto found = m_kept.objectOf.find(HandleKey(r.text(5)));
    if (found == m_kept.objectOf.end()) {
        verbatim(out, r);  // a kind the host does not read
        return;
    }
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, found->second, AcDb::kForRead) != Acad::eOk) {
        m_skipFollowers = true;  // erased by the command
        return;
    }
    AcDbObjectId owner = e->ownerId();
    if (!m_changed.count(found->second)) {
        verbatim(out, r);
    } else {
        // The entity is written anew from the database, so the old followers in the file no longer
        // belong to it.
        m_skipFollowers = true;
        if (!WriteEntity(out, m_cx, e, m_cx.handleOf(owner), owner == m_paper && m_section == "ENTITIES"))
            ++notWritten;
    }
    e->close();
}

// Does nothing for a block without additions, nor for the null id that stands for an unlinked
// block. Entities that no longer open are passed over.
void Merger::newEntities(const Out& out, AcDbObjectId block, bool paperSpace)
{
    auto it = m_added.find(block);
    if (it == m_added.end())
        return;
    for (AcDbObjectId id : it->second) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (!WriteEntity(out, m_cx, e, m_cx.handleOf(block), paperSpace))
            ++notWritten;
        e->close();
    }
}

void Merger::newBlocks(const Out& out)
{
    for (const NewBlock& b : m_newBlocks) {
        Adesk::UInt64 record = m_cx.handleOf(b.id);
        // BLOCK and ENDBLK start alike, each with its own handle and the block record as owner.
        auto head = [&](const char* kind, Adesk::UInt64 h, const char* subclass) {
            out.dxfString(0, kind);
            out.handle64(5, h);
            out.handle64(330, record);
            out.dxfString(100, "AcDbEntity");
            out.dxfString(8, "0");
            out.dxfString(100, subclass);
        };
        head("BLOCK", b.begin, "AcDbBlockBegin");
        out.wide(2, b.name);
        out.dxfInt(70, b.anonymous ? 1 : 0);
        out.point(10, b.origin);
        out.wide(3, b.name);
        out.dxfString(1, "");
        // The block's contents have to stand between its BLOCK and ENDBLK records.
        newEntities(out, b.id, false);
        head("ENDBLK", b.end, "AcDbBlockEnd");
    }
}

// Adds entries to the dictionaries the file already has; those it lacks are created in newObjects.
// The handles come from prepare, so both sides agree.
void Merger::objectRecord(const Out& out, const Pairs& r)
{
    std::string h = HandleKey(r.text(5));
    if (r.kind() != "DICTIONARY" || (h != m_root && h != m_groupDict && h != m_imageDict)) {
        verbatim(out, r);
        return;
    }
    // New entries can simply follow the copied record, because it lasts until the next code 0.
    verbatim(out, r);
    // The root needs an entry only for a dictionary the file did not have.
    if (h == m_root) {
        if (m_groupDict.empty() && !m_newGroups.empty()) {
            out.dxfString(3, "ACAD_GROUP");
            out.handle64(350, h_groupDict);
        }
        if (m_imageDict.empty() && m_newWipeouts) {
            out.dxfString(3, "ACAD_IMAGE_DICT");
            out.handle64(350, h_imageDict);
        }
    }
    if (h == m_groupDict)
        for (const auto& [name, id] : m_newGroups) {
            out.wide(3, name);
            out.handle64(350, m_cx.handleOf(id));
        }
    if (h == m_imageDict && m_newWipeouts) {
        out.dxfString(3, "VLMR_WIPEOUT_" + HexText(h_imageDef));
        out.handle64(350, h_imageDef);
    }
}

void Merger::newObjects(const Out& out)
{
    // Writes a dictionary owned by the root, with one entry if a key is given. Further entries may
    // be written right after the call, as is done for the groups.
    auto dictionary = [&](Adesk::UInt64 h, const std::string& key, Adesk::UInt64 value) {
        out.dxfString(0, "DICTIONARY");
        out.handle64(5, h);
        out.handle64(330, Hex(m_root));
        out.dxfString(100, "AcDbDictionary");
        if (!out.before2000())
            out.dxfInt(281, 1);
        if (!key.empty()) {
            out.dxfString(3, key);
            out.handle64(350, value);
        }
    };
    if (m_groupDict.empty() && !m_newGroups.empty()) {
        dictionary(h_groupDict, "", 0);
        for (const auto& [name, id] : m_newGroups) {
            out.wide(3, name);
            out.handle64(350, m_cx.handleOf(id));
        }
    }
    // The group records are needed whether their dictionary is the file's or a new one;
    // h_groupDict is the owner either way.
    for (const auto& [name, id] : m_newGroups) {
        AcDbGroup* g = nullptr;
        if (acdbOpenObject(g, id, AcDb::kForRead) != Acad::eOk)
            continue;
        WriteGroupRecord(out, m_cx, g, m_cx.handleOf(id), h_groupDict);
        g->close();
    }
    if (m_newWipeouts) {
        if (m_imageDict.empty())
            dictionary(h_imageDict, "VLMR_WIPEOUT_" + HexText(h_imageDef), h_imageDef);
        WriteImageDef(out, h_imageDef, h_imageDict);
    }
}

// m_section, m_table and m_block follow the walk and decide how a record is treated. Sections
// without a rule of their own are copied.
void Merger::write(const Out& out)
{
    for (const Pairs& r : m_kept.records) {
        const std::string& kind = r.kind();
        if (kind == "SECTION") {
            m_section = r.text(2);
            if (m_section == "HEADER")
                header(out, r);
            else
                verbatim(out, r);
            continue;
        }
        // New content goes in just before the end marker, behind the file's own records. The class
        // records are added only if a wipeout is new and the file does not declare the class.
        if (kind == "ENDSEC") {
            if (m_section == "CLASSES" && m_newWipeouts && !m_hasWipeoutClass)
                WriteWipeoutClasses(out);
            else if (m_section == "BLOCKS")
                newBlocks(out);
            else if (m_section == "ENTITIES") {
                newEntities(out, m_model, false);
                newEntities(out, m_paper, true);
            } else if (m_section == "OBJECTS")
                newObjects(out);
            verbatim(out, r);
            m_section.clear();
            continue;
        }
        if (m_section == "TABLES") {
            if (kind == "TABLE") {
                table(out, r);
            } else if (kind == "ENDTAB") {
                // Runs before ENDTAB is copied, so the new records still fall inside their table.
                if (m_table == "LAYER")
                    for (AcDbObjectId id : m_newLayers) {
                        KeptLayer l = LayerStateOf(id);
                        WriteLayerRecord(out, m_cx.layerNames[id], l.color, l.off, l.frozen, l.locked,
                                         m_cx.handleOf(id), m_tableHandle);
                    }
                else if (m_table == "BLOCK_RECORD")
                    for (const NewBlock& b : m_newBlocks) {
                        WriteRecordHead(out, "BLOCK_RECORD", m_cx.handleOf(b.id), m_tableHandle,
                                        "AcDbBlockTableRecord");
                        out.wide(2, b.name);
                        if (!out.before2000())
                            out.handle64(340, 0);
                    }
                verbatim(out, r);
            } else if (kind == "LAYER") {
                layer(out, r);
            } else {
                verbatim(out, r);
            }
        } else if (m_section == "BLOCKS") {
            if (kind == "BLOCK") {
                // The owner of BLOCK is its block record, which ties it to the database. With no
                // link m_block is null and nothing is added to this block.
                auto it = m_kept.objectOf.find(HandleKey(r.text(330)));
                m_block = it == m_kept.objectOf.end() ? AcDbObjectId::kNull : it->second;
                verbatim(out, r);
            } else if (kind == "ENDBLK") {
                // New entities of model and paper space are written at the end of ENTITIES; adding
                // them here too would write them twice.
                if (m_block != m_model && m_block != m_paper)
                    newEntities(out, m_block, false);
                m_block = AcDbObjectId::kNull;
                verbatim(out, r);
            } else {
                entityRecord(out, r);
            }
        } else if (m_section == "ENTITIES") {
            entityRecord(out, r);
        } else if (m_section == "OBJECTS") {
            objectRecord(out, r);
        } else {
            verbatim(out, r);
        }
    }
}

}  // namespace

// Nothing is written when prepare fails, and error then holds the reason. notWritten counts the
// entities the writer refused, which does not make the save fail; a failed output does.
bool WriteMerged(FILE* file, AcDbDatabase* db, const KeptDrawing& kept, int& notWritten, std::wstring& error)
{
    // The merger holds a reference to kept and does not copy it.
    Merger merger(db, kept);
    if (!merger.prepare(error))
        return false;
    // Files before AC1015 are written in the older form, which leaves out codes such as a layer's
    // 420.
    Out out(file, kept.encoding(), kept.version < "AC1015");
    merger.write(out);
    notWritten = merger.notWritten;
    return !out.failed();
}

}  // namespace dxf
}  // namespace cadhost
