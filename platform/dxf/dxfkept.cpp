/*
 * Turns a file just read into the KeptDrawing that a later save works from. KeepDrawing splits the
 * pairs into records, finds a handle seed above those in use, and ties layers, block records and
 * entities to their handles through link. It then takes fingerprints and layer states as the
 * baseline for telling what changed, so it has to run when the database is filled and before
 * anything edits it. If mergeable then finds that the file cannot be spliced into, KeepUnread also
 * stores, in upgraded form, the tables and entity records that a save from the database would
 * otherwise drop.
 */
#include "dxf/dxfkept.h"

#include "db/dbhost.h"
#include "dxf/dxfreadgroups.h"
#include "dxf/dxfwriter.h"
#include "base/hostio.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace cadhost {
namespace dxf {

// The merging save compares a layer's state now with its state when read and rewrites the record
// only if they differ. A property not compared here never causes a rewrite.
bool KeptLayer::operator==(const KeptLayer& o) const
{
    return color == o.color && off == o.off && frozen == o.frozen && locked == o.locked;
}

// Versions compare as text, which works because they share one form: "AC1009" sorts before
// "AC1012". The answer depends on objectOf, so it means something only after the links are made.
bool KeptDrawing::mergeable() const
{
    if (version < "AC1012")
        return false;
    bool objects = false;
    for (const Pairs& r : records)
        if (r.kind() == "SECTION" && r.text(2) == "OBJECTS")
            objects = true;
    return objects && !objectOf.empty();
}

// Keeps the two maps exact inverses of each other. The first link wins: a handle or object that is
// already linked, a null id and an empty handle are all ignored.
void KeptDrawing::link(AcDbObjectId id, const std::string& handle)
{
    std::string key = HandleKey(handle);
    if (id.isNull() || key.empty() || objectOf.count(key) || handleOf.count(id))
        return;
    objectOf[key] = id;
    handleOf[id] = key;
}

// From AC1021 on text is UTF-8. Before that the file's code page applies, and if the file names
// none, the default of TextEncoding stays.
TextEncoding KeptDrawing::encoding() const
{
    TextEncoding e;
    e.utf8 = version >= "AC1021";
    if (!codepage.empty())
        e.codepage = codepage;
    return e;
}

// A layer that cannot be opened reads as the default state: not off, frozen or locked.
KeptLayer LayerStateOf(AcDbObjectId layer)
{
    KeptLayer state;
    AcDbLayerTableRecord* r = nullptr;
    if (acdbOpenObject(r, layer, AcDb::kForRead) != Acad::eOk)
        return state;
    state = KeptLayer{r->color(), r->isOff(), r->isFrozen(), r->isLocked()};
    r->close();
    return state;
}

namespace {

// The getter is passed as a member pointer so that one body serves both layers and blocks. Records
// that do not open get no name in the map.
template <class Table, class Record>
void NamesIn(AcDbDatabase* db, Acad::ErrorStatus (AcDbDatabase::*get)(Table*&, AcDb::OpenMode),
             std::map<AcDbObjectId, std::wstring>& names)
{
    Table* table = nullptr;
    if ((db->*get)(table, AcDb::kForRead) != Acad::eOk)
        return;
    for (AcDbObjectId id : table->recordIds()) {
        Record* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForRead) == Acad::eOk) {
            names[id] = r->name();
            r->close();
        }
    }
    table->close();
}

}  // namespace

void NamesOf(AcDbDatabase* db, WriteContext& names)
{
    NamesIn<AcDbLayerTable, AcDbLayerTableRecord>(db, &AcDbDatabase::getLayerTable, names.layerNames);
    NamesIn<AcDbBlockTable, AcDbBlockTableRecord>(db, &AcDbDatabase::getBlockTable, names.blockNames);
}

// Runs the real writer into a string with handle 0, so whatever the writer puts out takes part in
// the comparison. The names passed in must hold no handles, both here and when the save compares,
// or unchanged entities would look changed.
std::string Fingerprint(const AcDbEntity* entity, const WriteContext& names)
{
    std::string print;
    Out out(print);
    WriteEntity(out, names, entity, 0, false);
    return print;
}

namespace {

// Text that does not start with a hex number gives 0, which can never raise the highest handle.
Adesk::UInt64 Hex(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 16); }

// Dimension styles carry their handle under 105 instead of 5.
bool IsHandleCode(int code) { return code == 5 || code == 105; }

// Takes the name as UTF-8 and gives a null id when the table or the record is not there.
template <class Table>
AcDbObjectId RecordNamed(AcDbDatabase* db, Acad::ErrorStatus (AcDbDatabase::*get)(Table*&, AcDb::OpenMode),
                         const std::string& name)
{
    Table* table = nullptr;
    AcDbObjectId id;
    if ((db->*get)(table, AcDb::kForRead) == Acad::eOk) {
        table->getAt(FromUtf8(name).c_str(), id);
        table->close();
    }
    return id;
}

std::string Upper(std::string s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The text styles, shape files and linetypes of a drawing, for a save from
// the database, and which of those linetypes its layers use.
TableNames KeepTables(const RawFile& raw, KeptDrawing& kept)
{
    TableNames names;
    std::string name;
    PairList body;
    std::set<std::string> upper;  // names are unique ignoring case; shape files may have none
    // The kind is part of the key, so a text style and a linetype may both be called STANDARD. It
    // reads the shared name, which the Upgrade call to its left in each condition has just set;
    // tested first, it would judge the previous record's name.
    auto unique = [&](const char* kind) {
        return name.empty() || upper.insert(Upper(std::string(kind) + " " + name)).second;
    };
    std::string section;
    for (const Pairs& r : kept.records) {
        if (r.kind() == "SECTION")
            section = r.text(2);
        if (section == "HEADER" && r.kind() == "SECTION" && kept.version < "AC1012")
            kept.header = UpgradeHeader(r, raw);
        // The first class record of a kind wins, and later ones with the same name are ignored.
        if (section == "CLASSES" && r.kind() == "CLASS" && !r.text(1).empty() &&
            kept.classes.emplace(r.text(1), r).second)
            names.classes.insert(r.text(1));
        // Code 105 is preferred where present, for the dimension styles.
        const std::string handle = HandleKey(r.text(r.text(105).empty() ? 5 : 105));
        if (section == "TABLES" && r.kind() != "TABLE" && !handle.empty())
            kept.tableRecords.emplace(handle, std::make_pair(r.kind(), DecodeText(r.text(2), raw)));
        if (r.kind() == "STYLE" && UpgradeStyle(r, raw, name, body) && unique("STYLE")) {
            if (!name.empty())
                names.styles.insert(name);
            kept.styles.emplace_back(name, body);
        } else if (section == "TABLES" && r.kind() == "DIMSTYLE" && UpgradeDimStyle(r, raw, name, body) &&
                   unique("DIMSTYLE")) {
            kept.dimStyles.emplace(name, body);
        } else if (section == "TABLES" && (r.kind() == "VIEW" || r.kind() == "UCS" || r.kind() == "APPID" ||
                                           r.kind() == "VPORT") &&
                   UpgradeTableRecord(r, raw, name, body) && (r.kind() == "VPORT" || unique(r.kind().c_str()))) {
            kept.tables[r.kind()].emplace_back(name, body);  // a configuration may have several viewports
        } else if (r.kind() == "LTYPE" && UpgradeLinetype(r, raw, name, body) && unique("LTYPE")) {
            names.linetypes.insert(name);
            kept.linetypes.emplace_back(name, body);
        }
    }
    // A second pass, because a layer can only be matched once all linetypes are known. Case is
    // ignored in matching but the linetype's own spelling is stored: a layer naming "dashed" gets
    // "DASHED" if the table says so.
    for (const Pairs& r : kept.records)
        if (r.kind() == "LAYER")
            for (const std::string& linetype : names.linetypes)
                if (Upper(linetype) == Upper(DecodeText(r.text(6), raw)))
                    kept.layerLinetypes[DecodeText(r.text(2), raw)] = linetype;
    return names;
}

// For a save from the database: the entity records no entity came from, in
// the form of 2000 where they have one here; the rest are counted.
void KeepUnread(const RawFile& raw, AcDbDatabase* db, const PlacedRecords& placed, KeptDrawing& kept)
{
    const std::vector<Pairs>& records = kept.records;
    for (const auto& [index, record] : placed)
        if (index >= records.size() || records[index].kind() != record.kind)
            return;  // the reader's records are not the file's: keep nothing rather than the wrong things
    const bool oldForm = kept.version < "AC1012";
    AcDbObjectId model = RecordNamed(db, &AcDbDatabase::getBlockTable, "*Model_Space");
    AcDbObjectId paper = RecordNamed(db, &AcDbDatabase::getBlockTable, "*Paper_Space");
    auto blockNamed = [&](const std::string& name) {  // as the reader takes the spaces' headers
        const std::string upper = Upper(name);
        if (oldForm && upper == "$MODEL_SPACE")
            return model;
        if (oldForm && upper == "$PAPER_SPACE")
            return paper;
        return RecordNamed(db, &AcDbDatabase::getBlockTable, name);
    };
    TableNames names = KeepTables(raw, kept);
    // An insert of a missing block, or of model or paper space, cannot be kept and ends up counted
    // as lost.
    auto insertable = [&](const Pairs& insert) {  // a block the save writes
        AcDbObjectId id = RecordNamed(db, &AcDbDatabase::getBlockTable, DecodeText(insert.text(2), raw));
        return !id.isNull() && id != model && id != paper;
    };
    std::string section;
    AcDbObjectId block;
    std::vector<const Pairs*> group;  // an entity and its followers
    size_t head = 0;
    // Settles one entity together with its followers. An entity that was read gets its place and
    // leftovers noted, one that was not is upgraded if possible, and the rest is counted in lost.
    auto flush = [&]() {
        if (group.empty())
            return;
        int attributes = 0;
        for (const Pairs* r : group)
            attributes += r->kind() == "ATTRIB" ? 1 : 0;
        // Inside BLOCKS the owner is the block being walked; elsewhere code 67 equal to 1 means
        // paper space and anything else model space.
        AcDbObjectId owner = section == "BLOCKS" ? block : group.front()->integer(67, 0) == 1 ? paper : model;
        UpgradedEntity entity;
        auto addLayers = [&]() {  // so that the layer table holds what the records name
            for (const std::string& layer : entity.layers)
                db::AddLayer(FromUtf8(layer), db);
        };
        auto read = placed.find(head);
        if (read != placed.end()) {
            kept.places[read->second.id] = head;
            ReadAttributes unmodelled = KeepReadAttributes(*group.front(), raw, names);
            if (!unmodelled.empty())
                kept.readAttributes[read->second.id] = std::move(unmodelled);
            std::vector<const Pairs*> followers(group.begin() + 1, group.end());
            // If this fails only the attributes are lost: an insert that was read, with three of
            // them, adds 3. Had the insert itself been neither read nor upgraded, it would add 4
            // below.
            if (attributes && read->second.kind == "INSERT" &&
                UpgradeAttributes(followers, raw, names, entity)) {
                addLayers();
                kept.attributes[read->second.id] = std::move(entity);
            } else {
                kept.lost += attributes;  // the database keeps no attributes
            }
        } else if (!owner.isNull() && (group.front()->kind() != "INSERT" || insertable(*group.front())) &&
                   UpgradeEntity(group, raw, names, entity)) {
            addLayers();
            // The index in the file is kept so that the record's position among the others is
            // still known.
            entity.place = head;
            kept.upgraded.emplace_back(owner, std::move(entity));
        } else {
            kept.lost += 1 + attributes;
        }
        group.clear();
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const Pairs& r = records[i];
        const std::string& kind = r.kind();
        if (kind == "SECTION" || kind == "ENDSEC" || kind == "BLOCK" || kind == "ENDBLK") {
            // Must come before section and block change below, because the pending entity's owner
            // is worked out from them.
            flush();
            if (kind == "SECTION")
                section = r.text(2);
            else if (kind == "ENDSEC")
                section.clear();
            else if (section == "BLOCKS")
                block = kind == "BLOCK" ? blockNamed(DecodeText(r.text(2), raw)) : AcDbObjectId::kNull;
            continue;
        }
        if (section != "ENTITIES" && section != "BLOCKS")
            continue;
        if (kind == "VERTEX" || kind == "SEQEND" || kind == "ATTRIB") {
            // A follower with no entity before it is dropped.
            if (!group.empty())
                group.push_back(&r);
            continue;
        }
        flush();
        head = i;
        group.push_back(&r);
    }
    // Settles the last entity when the records end without an ENDSEC.
    flush();
}

}  // namespace

// The order of steps matters: records first, then table links, then entities, and last the test
// whether the file can be merged into, which relies on the links.
void KeepDrawing(const RawFile& raw, AcDbDatabase* db, const std::map<std::string, AcDbObjectId>& entities,
                 const PlacedRecords& placed, KeptDrawing& kept)
{
    kept = KeptDrawing();
    kept.version = raw.version;
    kept.codepage = raw.codepage;
    kept.binary = raw.binary;
    Adesk::UInt64 highest = 0, seed = 0;
    std::string section;
    for (size_t i = 0; i < raw.pairs.size(); ++i) {
        const auto& [code, value] = raw.pairs[i];
        // A record starts at each code 0. Pairs ahead of the first one still get a record, so
        // nothing of the file is dropped.
        if (code == 0 || kept.records.empty())
            kept.records.emplace_back();
        kept.records.back().items.push_back(raw.pairs[i]);
        // In the header code 5 is the value of a variable, not the handle of a record.
        if (IsHandleCode(code) && section != "HEADER")
            highest = std::max(highest, Hex(value));
        if (code == 9 && value == "$HANDSEED" && i + 1 < raw.pairs.size())
            seed = Hex(raw.pairs[i + 1].second);
        if (code == 2 && i > 0 && raw.pairs[i - 1] == std::make_pair(0, std::string("SECTION")))
            section = value;
    }
    // The larger of the two is used because the header's seed may lag behind: with a seed of 50
    // and a record 7F, new handles start at 80.
    kept.seed = std::max(seed, highest + 1);

    section.clear();
    for (const Pairs& r : kept.records) {
        const std::string& kind = r.kind();
        if (kind == "SECTION")
            section = r.text(2);
        if (section != "TABLES")
            continue;
        std::string name = DecodeText(r.text(2), raw);
        if (kind == "LAYER")
            kept.link(RecordNamed(db, &AcDbDatabase::getLayerTable, name), r.text(5));
        else if (kind == "BLOCK_RECORD")
            kept.link(RecordNamed(db, &AcDbDatabase::getBlockTable, name), r.text(5));
    }
    WriteContext names;
    NamesOf(db, names);
    // The fingerprint is taken even if link refuses the handle, so the entity still counts as read
    // from the file.
    for (const auto& [handle, id] : entities) {
        kept.link(id, handle);
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) {
            kept.fingerprint[id] = Fingerprint(e, names);
            e->close();
        }
    }
    for (const auto& [id, name] : names.layerNames)
        kept.layers[id] = LayerStateOf(id);
    AcDbDictionary* groups = nullptr;
    if (db->getGroupDictionary(groups, AcDb::kForRead) == Acad::eOk) {
        // Whatever is in the dictionary now came with the file; the save treats groups missing
        // from this set as new.
        for (const auto& [key, id] : groups->entries())
            kept.groups.insert(id);
        groups->close();
    }
    if (!kept.mergeable())
        KeepUnread(raw, db, placed, kept);
}

}  // namespace dxf
}  // namespace cadhost
