// The header of a drawing older than R13 as a save in the form of 2000
// writes it: the variables 2000 has with the same meaning and codes, values
// as the file held them. Those R12 had and 2000 dropped ($DRAGMODE,
// $OSMODE, $COORDS, $ATTDIA, $ATTREQ, $HANDLING, the grid, snap and view
// settings) are left out, and so are those the save owns: $ACADVER,
// $DWGCODEPAGE (the writer's own encoding) and $HANDSEED (its own handles).
#include "dxf/dxfupgrade.h"

#include <cstring>

namespace cadhost {
namespace dxf {

namespace {

// One row of the list by which UpgradeHeader picks what to keep. It gives the shape a variable
// must have in the file: the pair with code 9 and the name, then the values under code, code + 10
// and code + 20, as many as dimensions says. A variable in another shape is dropped whole and
// without an error, so a wrong code in a row silently loses that variable.
struct Variable {
    // Written with the "$" and in capitals, since Find compares the whole text exactly.
    const char* name;
    // Code of the first value; through IsTextCode it also settles whether the value is decoded.
    int code;
    int dimensions;        // a point's (code, code + 10, code + 20)
    const char* table;     // the table whose record it names, or null
};

// Having a row here is the only way into the result, so a variable is dropped by leaving it out.
// The order of the rows has no effect on the output. A row with code 10 and 3 dimensions, such as
// $EXTMIN, asks for codes 10, 20 and 30; $LIMMIN has 2 and stops at 20.
const Variable kVariables[] = {
    {"$INSBASE", 10, 3, nullptr},   {"$EXTMIN", 10, 3, nullptr},    {"$EXTMAX", 10, 3, nullptr},
    {"$LIMMIN", 10, 2, nullptr},    {"$LIMMAX", 10, 2, nullptr},    {"$ORTHOMODE", 70, 1, nullptr},
    {"$REGENMODE", 70, 1, nullptr}, {"$FILLMODE", 70, 1, nullptr},  {"$QTEXTMODE", 70, 1, nullptr},
    {"$MIRRTEXT", 70, 1, nullptr},  {"$LTSCALE", 40, 1, nullptr},   {"$ATTMODE", 70, 1, nullptr},
    {"$TEXTSIZE", 40, 1, nullptr},  {"$TRACEWID", 40, 1, nullptr},  {"$TEXTSTYLE", 7, 1, "STYLE"},
    {"$CLAYER", 8, 1, "LAYER"},     {"$CELTYPE", 6, 1, "LTYPE"},    {"$CECOLOR", 62, 1, nullptr},
    {"$DIMSCALE", 40, 1, nullptr},  {"$DIMASZ", 40, 1, nullptr},    {"$DIMEXO", 40, 1, nullptr},
    {"$DIMDLI", 40, 1, nullptr},    {"$DIMRND", 40, 1, nullptr},    {"$DIMDLE", 40, 1, nullptr},
    {"$DIMEXE", 40, 1, nullptr},    {"$DIMTP", 40, 1, nullptr},     {"$DIMTM", 40, 1, nullptr},
    {"$DIMTXT", 40, 1, nullptr},    {"$DIMCEN", 40, 1, nullptr},    {"$DIMTSZ", 40, 1, nullptr},
    {"$DIMTOL", 70, 1, nullptr},    {"$DIMLIM", 70, 1, nullptr},    {"$DIMTIH", 70, 1, nullptr},
    {"$DIMTOH", 70, 1, nullptr},    {"$DIMSE1", 70, 1, nullptr},    {"$DIMSE2", 70, 1, nullptr},
    {"$DIMTAD", 70, 1, nullptr},    {"$DIMZIN", 70, 1, nullptr},    {"$DIMBLK", 1, 1, nullptr},
    {"$DIMASO", 70, 1, nullptr},    {"$DIMSHO", 70, 1, nullptr},    {"$DIMPOST", 1, 1, nullptr},
    {"$DIMAPOST", 1, 1, nullptr},   {"$DIMALT", 70, 1, nullptr},    {"$DIMALTD", 70, 1, nullptr},
    {"$DIMALTF", 40, 1, nullptr},   {"$DIMLFAC", 40, 1, nullptr},   {"$DIMTOFL", 70, 1, nullptr},
    {"$DIMTVP", 40, 1, nullptr},    {"$DIMTIX", 70, 1, nullptr},    {"$DIMSOXD", 70, 1, nullptr},
    {"$DIMSAH", 70, 1, nullptr},    {"$DIMBLK1", 1, 1, nullptr},    {"$DIMBLK2", 1, 1, nullptr},
    {"$DIMSTYLE", 2, 1, "DIMSTYLE"}, {"$DIMCLRD", 70, 1, nullptr},  {"$DIMCLRE", 70, 1, nullptr},
    {"$DIMCLRT", 70, 1, nullptr},   {"$DIMTFAC", 40, 1, nullptr},   {"$DIMGAP", 40, 1, nullptr},
    {"$LUNITS", 70, 1, nullptr},    {"$LUPREC", 70, 1, nullptr},    {"$SKETCHINC", 40, 1, nullptr},
    {"$FILLETRAD", 40, 1, nullptr}, {"$AUNITS", 70, 1, nullptr},    {"$AUPREC", 70, 1, nullptr},
    {"$MENU", 1, 1, nullptr},       {"$ELEVATION", 40, 1, nullptr}, {"$PELEVATION", 40, 1, nullptr},
    {"$THICKNESS", 40, 1, nullptr}, {"$LIMCHECK", 70, 1, nullptr},  {"$CHAMFERA", 40, 1, nullptr},
    {"$CHAMFERB", 40, 1, nullptr},  {"$SKPOLY", 70, 1, nullptr},    {"$TDCREATE", 40, 1, nullptr},
    {"$TDUPDATE", 40, 1, nullptr},  {"$TDINDWG", 40, 1, nullptr},   {"$TDUSRTIMER", 40, 1, nullptr},
    {"$USRTIMER", 70, 1, nullptr},  {"$ANGBASE", 50, 1, nullptr},   {"$ANGDIR", 70, 1, nullptr},
    {"$PDMODE", 70, 1, nullptr},    {"$PDSIZE", 40, 1, nullptr},    {"$PLINEWID", 40, 1, nullptr},
    {"$SPLFRAME", 70, 1, nullptr},  {"$SPLINETYPE", 70, 1, nullptr}, {"$SPLINESEGS", 70, 1, nullptr},
    {"$SURFTAB1", 70, 1, nullptr},  {"$SURFTAB2", 70, 1, nullptr},  {"$SURFTYPE", 70, 1, nullptr},
    {"$SURFU", 70, 1, nullptr},     {"$SURFV", 70, 1, nullptr},     {"$UCSNAME", 2, 1, "UCS"},
    {"$UCSORG", 10, 3, nullptr},    {"$UCSXDIR", 10, 3, nullptr},   {"$UCSYDIR", 10, 3, nullptr},
    {"$PUCSNAME", 2, 1, "UCS"},     {"$PUCSORG", 10, 3, nullptr},   {"$PUCSXDIR", 10, 3, nullptr},
    {"$PUCSYDIR", 10, 3, nullptr},  {"$USERI1", 70, 1, nullptr},    {"$USERI2", 70, 1, nullptr},
    {"$USERI3", 70, 1, nullptr},    {"$USERI4", 70, 1, nullptr},    {"$USERI5", 70, 1, nullptr},
    {"$USERR1", 40, 1, nullptr},    {"$USERR2", 40, 1, nullptr},    {"$USERR3", 40, 1, nullptr},
    {"$USERR4", 40, 1, nullptr},    {"$USERR5", 40, 1, nullptr},    {"$WORLDVIEW", 70, 1, nullptr},
    {"$SHADEDGE", 70, 1, nullptr},  {"$SHADEDIF", 70, 1, nullptr},  {"$TILEMODE", 70, 1, nullptr},
    {"$MAXACTVP", 70, 1, nullptr},  {"$PLIMCHECK", 70, 1, nullptr}, {"$PEXTMIN", 10, 3, nullptr},
    {"$PEXTMAX", 10, 3, nullptr},   {"$PLIMMIN", 10, 2, nullptr},   {"$PLIMMAX", 10, 2, nullptr},
    {"$UNITMODE", 70, 1, nullptr},  {"$VISRETAIN", 70, 1, nullptr}, {"$PLINEGEN", 70, 1, nullptr},
    {"$PSLTSCALE", 70, 1, nullptr},
};

// The result points into kVariables, which lives as long as the program, so it may be held freely;
// it is null for a name without a row.
const Variable* Find(const std::string& name)
{
    for (const Variable& v : kVariables)
        if (name == v.name)
            return &v;
    return nullptr;
}

}  // namespace

// The result follows the order of the file: a variable met twice is kept twice, and one the file
// lacks gets no default.
std::vector<HeaderVariable> UpgradeHeader(const Pairs& header, const RawFile& raw)
{
    std::vector<HeaderVariable> kept;
    const auto& items = header.items;
    for (size_t i = 0; i < items.size(); ++i) {
        // Values are passed over here one pair at a time, so the loop need not know how many an
        // unlisted variable has.
        if (items[i].first != 9)
            continue;
        const Variable* v = Find(items[i].second);
        // The last value sits at index i + dimensions, which must lie inside the list. With 10
        // items and a name at index 7, a point of 3 would need index 10 and is skipped, while one
        // of 2 ends at index 9 and is read.
        if (!v || i + static_cast<size_t>(v->dimensions) >= items.size())
            continue;
        HeaderVariable out{v->name, {}, v->table};
        for (int d = 0; d < v->dimensions; ++d) {
            const auto& [code, value] = items[i + 1 + static_cast<size_t>(d)];
            // The 9 that starts the next variable matches no expected code either, so a point cut
            // short takes nothing from its neighbour.
            if (code != v->code + 10 * d)
                break;  // not the codes 2000 gives it: a reader would take them wrongly
            // Numbers stay the characters the file had, so no digit is lost to parsing and
            // printing.
            out.pairs.emplace_back(code, IsTextCode(code) ? DecodeText(value, raw) : value);
        }
        // After a break there are fewer pairs than dimensions, and part of a point is not kept.
        if (out.pairs.size() == static_cast<size_t>(v->dimensions))
            kept.push_back(std::move(out));
    }
    return kept;
}

}  // namespace dxf
}  // namespace cadhost
