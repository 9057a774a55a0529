// Reading: the library walks the file and parses the plain curves; every pair
// is also kept, so that the properties and kinds it skips (widths, true
// colours, paper space, hatch loops, wipeouts, blocks) are read from them.
#include "base/hostio.h"
#include "db/dbhost.h"
#include "dxf/dxfcompound.h"
#include "dxf/dxfio.h"
#include "dxf/dxfkept.h"
#include "dxf/dxfpairs.h"
#include "dxf/dxfreadentities.h"
#include "dxf/dxfreadgroups.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace cadhost {

namespace {

// Folds case byte by byte for the keys of m_blocks and m_layers. The cast matters because toupper
// is undefined for the negative char values that UTF-8 bytes can have.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A true colour (420) wins over an index (62); a record with neither gets 256, by layer. The true
// colour is packed as 0xRRGGBB: 16744448 is 0xFF8000, giving 255, 128, 0.
AcCmColor ColorOf(const dxf::Pairs& p)
{
    AcCmColor color;
    if (const std::string* rgb = p.find(420)) {
        unsigned v = static_cast<unsigned>(dxf::ToInt(*rgb)) & 0xFFFFFFu;
        color.setRGB(static_cast<Adesk::UInt8>(v >> 16), static_cast<Adesk::UInt8>(v >> 8),
                     static_cast<Adesk::UInt8>(v));
        return color;
    }
    // A layer that is off stores its index negated, so -3 gives 3 here and readLayer looks at the
    // sign itself. An index above 256 becomes 256.
    int index = std::abs(p.integer(62, 256));
    color.setColorIndex(static_cast<Adesk::UInt16>(index > 256 ? 256 : index));
    return color;
}

// Two paths feed this class: processCodeValuePair gathers pairs into records and gives each
// finished one to finish(), while the add callbacks bring what the library parsed. Entities from
// both end in place(), so a kind must be handled on one path alone, or it would be appended twice.
class Reader : public DL_CreationAdapter {
public:
    Reader(AcDbDatabase* database, const std::string& version) : m_db(database)
    {
        AcDbBlockTable* table = nullptr;
        if (m_db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
            table->getAt(ACDB_MODEL_SPACE, m_modelSpace);
            table->getAt(ACDB_PAPER_SPACE, m_paperSpace);
            table->close();
        }
        // Seeded in upper case, as block() looks names up, so that a BLOCK or INSERT naming a
        // space gets the space itself and no new block.
        m_blocks["*MODEL_SPACE"] = m_modelSpace;
        m_blocks["*PAPER_SPACE"] = m_paperSpace;
        if (version < "AC1012") {
            // Written by later programs for the spaces' block headers, which these versions have not.
            m_blocks["$MODEL_SPACE"] = m_modelSpace;
            m_blocks["$PAPER_SPACE"] = m_paperSpace;
        }
    }

    dxf::KindCounts converted;
    dxf::GroupRecords groups;
    dxf::MlineStyles mlineStyles;
    // The file's entity handles and what they became.
    std::map<std::string, AcDbObjectId> handles;
    // The records (counted from the file's first, split at each code 0) that became entities.
    dxf::PlacedRecords placed;

    void processCodeValuePair(unsigned int code, const std::string& value) override
    {
        // A code 0 opens the next record and so completes m_current. finish() must run first,
        // while m_currentIndex still belongs to that record; then record and index pass to m_done
        // for the library's callback.
        if (code == 0) {
            finish(m_current);
            m_done = std::move(m_current);
            m_current.items.clear();
            m_doneIndex = m_currentIndex;
        }
        // Pairs before the first code 0, such as a leading comment, form record 0 of their own;
        // the first code 0 after them then starts record 1.
        if (code == 0 || m_records == 0)
            m_currentIndex = m_records++;
        m_current.items.emplace_back(static_cast<int>(code), value);
    }

    // The library calls these after the record's last pair, so m_done holds it.
    void addLayer(const DL_LayerData& d) override { readLayer(d.name, m_done); }
    void addLine(const DL_LineData& d) override { place(dxf::MakeLine(d, m_done), m_done); }
    void addArc(const DL_ArcData& d) override { place(dxf::MakeArc(d, m_done), m_done); }
    void addCircle(const DL_CircleData& d) override { place(dxf::MakeCircle(d, m_done), m_done); }
    void addEllipse(const DL_EllipseData& d) override { place(dxf::MakeEllipse(d, m_done), m_done); }
    void addPoint(const DL_PointData& d) override { place(dxf::MakePoint(d, m_done), m_done); }

private:
    bool inEntities() const { return m_section == "ENTITIES" || m_section == "BLOCKS"; }

    // Records the library does not parse (or not in full) are taken here.
    void finish(const dxf::Pairs& p)
    {
        const std::string& kind = p.kind();
        if (m_inPolyline && kind != "VERTEX" && kind != "SEQEND") {
            // A polyline whose vertices do not end with SEQEND is damaged: dropped.
            m_inPolyline = false;
            m_vertices.clear();
        }
        if (kind == "SECTION") {
            m_section = p.text(2);
            return;
        }
        if (kind == "ENDSEC") {
            // finish() gets ENDSEC only when the next code 0 arrives, after the callback for the
            // section's last entity, so place() still finds the section name for that one.
            m_section.clear();
            return;
        }
        if (m_section == "BLOCKS") {
            if (kind == "BLOCK") {
                beginBlock(p);
                return;
            }
            if (kind == "ENDBLK") {
                m_block = AcDbObjectId::kNull;
                m_inBlock = false;
                return;
            }
        }
        // Nothing here becomes an entity: the groups wait for resolve(), and TakeStyles has taken
        // the multiline styles before the walk.
        if (m_section == "OBJECTS") {
            groups.take(p);
            return;
        }
        if (!inEntities())
            return;
        if (kind == "POLYLINE") {
            m_inPolyline = true;
            // Copied, since m_current is reused for the vertices that follow. The index is kept
            // too, because the polyline is placed only at SEQEND but under the number of its
            // POLYLINE record.
            m_polyline = p;
            m_polylineIndex = m_currentIndex;
            m_vertices.clear();
        } else if (kind == "VERTEX") {
            if (m_inPolyline)
                m_vertices.push_back(p);
        } else if (kind == "SEQEND") {
            if (m_inPolyline)
                place(dxf::MakeOldPolyline(m_polyline, m_vertices), m_polyline);
            m_inPolyline = false;
            m_vertices.clear();
        } else if (kind == "SPLINE")
            place(dxf::MakeSpline(p), p);
        else if (kind == "LWPOLYLINE")
            place(dxf::MakeLwPolyline(p), p);
        else if (kind == "HATCH")
            place(dxf::MakeHatch(p), p);
        else if (kind == "WIPEOUT")
            place(dxf::MakeWipeout(p), p);
        else if (kind == "TEXT" || kind == "MTEXT")
            place(dxf::MakeText(p), p);
        else if (kind == "SOLID" || kind == "TRACE")
            place(dxf::MakeSolid(p), p);
        else if (kind == "DIMENSION")
            place(dxf::MakeDimension(p, [this](const std::string& name) { return block(name); }), p);
        else if (kind == "MLINE")
            place(dxf::MakeMline(p, mlineStyles), p);
        else if (kind == "ACAD_TABLE")
            place(dxf::MakeTable(p, [this](const std::string& name) { return block(name); }), p);
        else if (kind == "INSERT" || kind == "MINSERT")
            place(dxf::MakeInsert(p, [this](const std::string& name) { return block(name); }), p);
    }

    // An INSERT may name a block before its definition is read: an empty block is added then, and
    // beginBlock later gets the same id and fills it.
    AcDbObjectId block(const std::string& name)
    {
        auto it = m_blocks.find(Upper(name));
        if (it != m_blocks.end())
            return it->second;
        AcDbObjectId id = db::AddBlock(FromUtf8(name), AcGePoint3d::kOrigin, {}, m_db);
        m_blocks[Upper(name)] = id;
        return id;
    }

    void beginBlock(const dxf::Pairs& p)
    {
        m_inBlock = true;
        std::string name = p.text(2);
        m_block = name.empty() ? AcDbObjectId::kNull : block(name);
        // The spaces keep their own header data, but m_block is already set, so entities listed
        // inside such a block still go to the space.
        if (m_block.isNull() || m_block == m_modelSpace || m_block == m_paperSpace)
            return;
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, m_block, AcDb::kForWrite) != Acad::eOk)
            return;
        record->setOrigin(p.point(10));
        int flags = p.integer(70, 0);
        std::string path = p.text(1);
        // Bit 4 marks an external reference, with its file path in code 1: flags of 36 (32 + 4)
        // pass the test.
        if ((flags & 4) && !path.empty())
            record->setPathName(FromUtf8(path).c_str());
        record->close();
    }

    AcDbObjectId layer(const std::string& name)
    {
        // An empty name means layer "0". "Walls" and "WALLS" share one key, so the layer is added
        // once, with the spelling met first.
        std::string key = Upper(name.empty() ? std::string("0") : name);
        auto it = m_layers.find(key);
        if (it != m_layers.end())
            return it->second;
        AcDbObjectId id = db::AddLayer(FromUtf8(name.empty() ? std::string("0") : name), m_db);
        m_layers[key] = id;
        return id;
    }

    void readLayer(const std::string& name, const dxf::Pairs& p)
    {
        if (name.empty())
            return;
        AcDbObjectId id = layer(name);
        AcDbLayerTableRecord* record = nullptr;
        if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk)
            return;
        int flags = p.integer(70, 0);
        record->setColor(ColorOf(p));
        // The sign of 62 is the on/off state: -3 is colour 3, off. The default only has to be
        // positive, so a record without 62 stays on.
        record->setIsOff(p.integer(62, 7) < 0);
        record->setIsFrozen((flags & 1) != 0);
        record->setIsLocked((flags & 4) != 0);
        record->close();
    }

    // Owns `made` from here: each early return deletes it, and only a successful append passes it
    // to the database. `p` must be the member itself (m_current, m_done or m_polyline), not a
    // copy, because its address selects the record number used in `placed`.
    void place(AcDbEntity* made, const dxf::Pairs& p)
    {
        std::unique_ptr<AcDbEntity> entity(made);
        if (!entity || !inEntities())
            return;
        AcDbObjectId owner;
        // Inside a block the BLOCK record decides the owner and 67 is not looked at.
        if (m_section == "BLOCKS")
            owner = m_inBlock ? m_block : AcDbObjectId::kNull;
        else
            owner = p.integer(67, 0) == 1 ? m_paperSpace : m_modelSpace;
        if (owner.isNull())
            return;
        entity->setLayer(layer(p.text(8, "0")), true, true);
        entity->setColor(ColorOf(p));
        if (p.integer(60, 0) == 1)
            entity->setVisibility(AcDb::kInvisible);
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, owner, AcDb::kForWrite) != Acad::eOk)
            return;
        AcDbObjectId id;
        if (record->appendAcDbEntity(id, entity.get()) == Acad::eOk) {
            entity.release()->close();
            ++converted[p.kind()];
            // Same key form as the members in GroupRecords, which are looked up in this map.
            // Records without a handle are left out, since they would all share the empty key.
            std::string handle = dxf::HandleKey(p.text(5));
            if (!handle.empty())
                handles[handle] = id;
            placed[&p == &m_polyline ? m_polylineIndex : &p == &m_done ? m_doneIndex : m_currentIndex] = {p.kind(), id};
        }
        record->close();
    }

    AcDbDatabase* m_db;
    // The record being gathered, the last complete one, and the POLYLINE head waiting for its
    // SEQEND.
    dxf::Pairs m_current, m_done, m_polyline;
    std::vector<dxf::Pairs> m_vertices;
    bool m_inPolyline = false;
    size_t m_records = 0, m_currentIndex = 0, m_doneIndex = 0, m_polylineIndex = 0;
    std::string m_section;
    AcDbObjectId m_modelSpace, m_paperSpace, m_block;
    bool m_inBlock = false;
    std::map<std::string, AcDbObjectId> m_blocks, m_layers;
};

}  // namespace

int ReadReport::notReadTotal() const
{
    int n = 0;
    for (const auto& [kind, count] : notRead)
        n += count;
    return n;
}

// Gives, for two 3DFACE and one MESH, "3 entities not read: 3DFACE 2, MESH 1"; empty when nothing
// was left out, and ReadDxf then writes no line.
std::wstring ReadReport::summary() const
{
    int total = notReadTotal();
    if (total == 0)
        return std::wstring();
    std::string s = std::to_string(total) + (total == 1 ? " entity" : " entities") + " not read:";
    bool first = true;
    for (const auto& [kind, count] : notRead) {
        s += (first ? " " : ", ") + kind + " " + std::to_string(count);
        first = false;
    }
    return FromUtf8(s);
}

bool ReadDxf(const std::string& path, AcDbDatabase* database, std::wstring& error, ReadReport& report)
{
    return ReadDxf(path, database, error, report, nullptr);
}

namespace {

// A text file in UTF-8 beside the temporary folder, for the library to read
// what it could not read itself (binary data, code pages); removed with it.
class TextCopy {
public:
    ~TextCopy()
    {
        // The error_code form reports a failed removal without throwing, which in a destructor
        // would end the program. make() sets the path before writing, so a half-written copy is
        // removed too.
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove(m_path, ec);
    }
    bool make(const dxf::RawFile& raw)
    {
        // Decodes a copy, because ReadDxf still hands the raw pairs to KeepDrawing.
        dxf::PairList pairs = raw.pairs;
        for (auto& [code, value] : pairs)
            if (dxf::IsTextCode(code))
                value = dxf::DecodeText(value, raw);
        static int serial = 0;
        m_path = (std::filesystem::temp_directory_path() /
                  ("cadhost_read_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".dxf"))
                     .string();
        return dxf::WriteTextPairs(m_path, pairs);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The objects section comes after the entities that use its styles.
void TakeStyles(const dxf::RawFile& raw, dxf::MlineStyles& styles)
{
    // Each code 0 delivers the record before it, so the first call gets an empty record and the
    // file's last record, normally EOF, is not delivered.
    dxf::Pairs record;
    for (const auto& pair : raw.pairs) {
        if (pair.first == 0) {
            styles.take(record);
            record.items.clear();
        }
        record.items.push_back(pair);
    }
}

}  // namespace

bool ReadDxf(const std::string& path, AcDbDatabase* database, std::wstring& error, ReadReport& report,
             dxf::KeptDrawing* kept)
{
    report = ReadReport();
    dxf::KindCounts kinds;
    std::string why;
    if (!database) {
        error = L"no drawing to read " + FromUtf8(path) + L" into";
        return false;
    }
    const bool binary = dxf::IsBinaryDxf(path);
    // What is no DXF file, whatever its texts decode to, is refused before its
    // pairs are loaded. A text that may not fit once decoded is measured again
    // with them, and the file checked from the start.
    bool unmeasured = false;
    if (!binary && !dxf::CheckFile(path, kinds, why, nullptr, &unmeasured)) {
        error = L"cannot read " + FromUtf8(path) + L": " + FromUtf8(why);
        return false;
    }
    dxf::RawFile raw;
    if (!dxf::LoadRawFile(path, raw, why)) {
        error = L"cannot read " + FromUtf8(path) + L": " + FromUtf8(why);
        return false;
    }
    const bool decoded = binary || dxf::NeedsDecoding(raw);
    // The second check counts the kinds from the start, so the first one's counts are dropped.
    if (unmeasured)
        kinds.clear();
    if (unmeasured && !dxf::CheckFile(path, kinds, why, decoded ? &raw : nullptr)) {
        error = L"cannot read " + FromUtf8(path) + L": " + FromUtf8(why);
        return false;
    }
    TextCopy copy;
    std::string readPath = path;
    if (decoded) {
        if (!copy.make(raw)) {
            error = L"cannot read " + FromUtf8(path) + L": no room for a temporary copy";
            return false;
        }
        readPath = copy.path();
        if (binary && !dxf::CheckFile(readPath, kinds, why)) {
            error = L"cannot read " + FromUtf8(path) + L": " + FromUtf8(why);
            return false;
        }
    }
    Reader reader(database, raw.version);
    // Must precede the walk: finish() builds an MLINE from these styles as soon as its record
    // ends.
    TakeStyles(raw, reader.mlineStyles);
    DL_Dxf dxf;
    if (!dxf.in(readPath, &reader)) {
        error = L"cannot read " + FromUtf8(path);
        return false;
    }
    reader.groups.resolve(database, reader.handles);
    if (kept)
        dxf::KeepDrawing(raw, database, reader.handles, reader.placed, *kept);
    // With 5 LINE records counted in the file and 3 appended, 3 are added to entitiesRead and 2 go
    // to notRead.
    for (const auto& [kind, count] : kinds) {
        auto it = reader.converted.find(kind);
        int left = count - (it == reader.converted.end() ? 0 : it->second);
        report.entitiesRead += count - left;
        if (left > 0)
            report.notRead[kind] = left;
    }
    std::wstring summary = report.summary();
    if (!summary.empty())
        TranscriptWrite(summary + L"\n");
    return true;
}

}  // namespace cadhost
