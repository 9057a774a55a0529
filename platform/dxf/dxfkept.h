// What a save keeps of the file a drawing was read from: every record as the
// file stored it, which of them became which object of the database, and how
// those objects looked when read, so that a save writes back unchanged what
// the host left alone and writes from the database only what changed.
#pragma once
#include "db/acdb.h"
#include "dxf/dxfpairs.h"
#include "dxf/dxfrawfile.h"
#include "dxf/dxfupgrade.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace cadhost {
namespace dxf {

struct KeptLayer {
    AcCmColor color;
    bool off = false, frozen = false, locked = false;
    bool operator==(const KeptLayer& o) const;
};

// A record of the file that became an entity of the database.
struct PlacedRecord {
    std::string kind;
    AcDbObjectId id;
};
using PlacedRecords = std::map<size_t, PlacedRecord>;  // by the record's index in the file

using KeptTable = std::vector<std::pair<std::string, PairList>>;  // records by name, with their codes

struct KeptDrawing {
    std::vector<Pairs> records;  // the file split at each code 0, in order
    std::string version, codepage;
    Adesk::UInt64 seed = 1;      // above every handle of the file
    std::map<AcDbObjectId, std::string> handleOf;  // database object -> its handle in the file
    std::map<std::string, AcDbObjectId> objectOf;  // the reverse, by HandleKey
    std::map<AcDbObjectId, std::string> fingerprint;  // entities read, as the writer saw them then
    std::map<AcDbObjectId, KeptLayer> layers;
    std::set<AcDbObjectId> groups;  // the groups the file made
    bool binary = false;
    // For a save from the database (a drawing it cannot splice into): the
    // entities it did not read, in the form of 2000 with the block record
    // they belong to, and how many it can keep in no form.
    std::vector<std::pair<AcDbObjectId, UpgradedEntity>> upgraded;
    std::map<AcDbObjectId, UpgradedEntity> attributes;  // of an insert read, with their SEQEND
    // Of each entity read: its record's index in the file, and what of that
    // record the database does not hold.
    std::map<AcDbObjectId, size_t> places;
    std::map<AcDbObjectId, ReadAttributes> readAttributes;
    std::vector<std::pair<std::string, PairList>> styles;     // text styles and shape files, by name
    std::vector<std::pair<std::string, PairList>> linetypes;
    std::map<std::string, std::string> layerLinetypes;  // layer -> one of those linetypes, by name
    std::map<std::string, PairList> dimStyles;  // by name; the save writes those its kept entities name
    std::map<std::string, Pairs> classes;  // the file's class records, by the kind they declare
    // The table records of the file by HandleKey: their table and name, so
    // that a reference to one finds the record the save writes by that name.
    std::map<std::string, std::pair<std::string, std::string>> tableRecords;
    std::vector<HeaderVariable> header;  // of a drawing older than R13
    // Its views, coordinate systems, viewport configurations and
    // applications, by table: each record's name and codes.
    std::map<std::string, KeptTable> tables;
    int lost = 0;

    // Whether the file's form lets a save splice records into it
    // (a drawing of R13 or later, with handles and an objects section).
    bool mergeable() const;
    void link(AcDbObjectId id, const std::string& handle);
    TextEncoding encoding() const;
};

// Called by the reader once the database holds the drawing: links the tables'
// records and the entities to the file's records and takes their fingerprints.
void KeepDrawing(const RawFile& raw, AcDbDatabase* db, const std::map<std::string, AcDbObjectId>& entities,
                 const PlacedRecords& placed, KeptDrawing& kept);

// An entity as the writer would write it, without its handles: two equal
// fingerprints mean nothing the writer sees has changed.
std::string Fingerprint(const AcDbEntity* entity, const struct WriteContext& names);
// The layer and block names of the database, as the writer needs them.
void NamesOf(AcDbDatabase* db, struct WriteContext& names);
KeptLayer LayerStateOf(AcDbObjectId layer);

// Writes the drawing merged into its kept file; false with a reason.
bool WriteMerged(FILE* file, AcDbDatabase* db, const KeptDrawing& kept, int& notWritten, std::wstring& error);

}  // namespace dxf
}  // namespace cadhost
