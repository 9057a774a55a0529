// Entities the host does not read (kinds it has no model for, or data it
// refuses, such as a zero radius), taken from a drawing the save cannot
// splice into (older than R13, or without handles or an objects section)
// into the form of 2000, so that a save from the database writes them beside
// what the database holds.
#pragma once
#include "dxf/dxfpairs.h"
#include "dxf/dxfrawfile.h"

#include <set>
#include <string>
#include <vector>

namespace cadhost {
namespace dxf {

// One record without its kind, handle and owner: from "100 AcDbEntity" on,
// text values in UTF-8. A reference (a code of 320 to 369, 390 to 399, 480
// or 481, and 1005 in extension data) holds the handle of the file, which
// the save turns into the handle of what it names there, or drops where the
// saved drawing lacks it; a viewport upgraded from extension data names its
// frozen layers instead ("331 name").
struct UpgradedRecord {
    std::string kind;
    PairList body;
    std::string handle;  // the record's own in the file, by HandleKey; empty where it had none
    bool layersByName = false;
};

// An entity with the records that follow it (vertices, SEQEND), in order.
struct UpgradedEntity {
    std::vector<UpgradedRecord> records;
    std::set<std::string> layers, appIds, dimStyles;  // the names it uses, UTF-8
    size_t place = 0;  // its first record's index in the file, which orders it among the entities read
};

// What the database holds no model for of an entity the host read, as the
// file gave it (text in UTF-8, handles of the file): the linetype, its scale
// and the lineweight where they differ from the defaults, a text's style
// other than the default, and the extension data with the applications it
// names, and the thickness of a kind the database keeps none for; of a
// text its justification, alignment point and generation flags (`layout`,
// but the vertical justification, which goes in `layoutAfter`, a second
// part of its record), of a multiline text its width, attachment, direction
// and line spacing, of a dimension its text's rotation, attachment and
// line spacing; of a patterned hatch its pattern's angle, scale and lines,
// of a hatch with an ellipse or spline edge its loops, of a point its angle.
struct ReadAttributes {
    PairList common;
    std::string style;
    std::string thickness;
    PairList layout, layoutAfter;
    PairList pattern, boundary;
    int polylineFlags = 0;  // a polyline's flags the database keeps none of (its linetype run through vertices)
    PairList xdata;
    std::set<std::string> appIds;
    bool empty() const
    {
        return common.empty() && style.empty() && thickness.empty() && layout.empty() && layoutAfter.empty() &&
               pattern.empty() && boundary.empty() && polylineFlags == 0 && xdata.empty();
    }
};

// The text styles and linetypes a save writes besides the defaults, by
// their names in UTF-8; an entity naming another gets the default.
struct TableNames {
    std::set<std::string> styles, linetypes;
    std::set<std::string> classes;  // kinds of the file's class records
};

// A header variable of a drawing older than R13 that 2000 has with the same
// meaning and codes: its pairs after "9 name", text in UTF-8, and the table
// whose record it names (null for none), which a save must hold to write it.
struct HeaderVariable {
    std::string name;
    PairList pairs;
    const char* table = nullptr;
};
// Those of the file's header record ("0 SECTION", "2 HEADER", ...), in order.
std::vector<HeaderVariable> UpgradeHeader(const Pairs& header, const RawFile& raw);

// The class record a kept entity of `kind` needs where the file has none
// for it; false for a kind that needs none, or one that has no record here
// (a kind whose content lives in objects, such as an image, has none).
bool StandardClass(const std::string& kind, PairList& record);
// Whether a code of a record of R13 on holds a handle naming another object.
bool IsReferenceCode(int code);
// Whether a kind needs a class record; a kind of 2000 itself needs none.
bool NeedsClass(const std::string& kind);

// The entity `records` (its own record first, then its followers) in the form
// of 2000; false for a kind or content that has no safe form here. An
// insert's block is the caller's to check.
bool UpgradeEntity(const std::vector<const Pairs*>& records, const RawFile& raw, const TableNames& names,
                   UpgradedEntity& entity);
// Those of an entity's record that a save from the database writes: a
// linetype or text style only where the save writes it, as for the
// entities it keeps.
ReadAttributes KeepReadAttributes(const Pairs& record, const RawFile& raw, const TableNames& names);
// The attributes that follow an insert, with their SEQEND, in the form of 2000.
bool UpgradeAttributes(const std::vector<const Pairs*>& records, const RawFile& raw, const TableNames& names,
                       UpgradedEntity& entity);

// A text style (or shape file) record: its name and its codes after the
// subclass markers of 2000; false for the default style, which the save
// writes itself, and for a text style without a name.
bool UpgradeStyle(const Pairs& record, const RawFile& raw, std::string& name, PairList& body);
// The same for a dimension style: its codes after its name, references as
// handles of the file; false for a style without a name.
bool UpgradeDimStyle(const Pairs& record, const RawFile& raw, std::string& name, PairList& body);
// The same for a view, a user coordinate system, a viewport configuration
// or an application, with its name ("2 name") first.
bool UpgradeTableRecord(const Pairs& record, const RawFile& raw, std::string& name, PairList& body);
// The same for a linetype; false for the three the save writes itself.
bool UpgradeLinetype(const Pairs& record, const RawFile& raw, std::string& name, PairList& body);

}  // namespace dxf
}  // namespace cadhost
