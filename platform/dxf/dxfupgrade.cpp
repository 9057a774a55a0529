// Before R13 a record held its kind's codes without subclass markers; the
// form of 2000 wants the common part under AcDbEntity and the kind's own
// under its markers. A record of R13 on already has them and keeps its
// order. Handles, owners and persistent reactors of the old file are
// dropped: the save gives fresh ones, and turns the references a record of
// R13 on holds into the handles of what they name.
#include "dxf/dxfupgrade.h"

#include "dxf/dxfreadgroups.h"

#include <cctype>
#include <map>

namespace cadhost {
namespace dxf {

namespace {

bool Same(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

bool Named(const std::set<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (Same(name, n.c_str()))
            return true;
    return false;
}

bool IsEntityCode(int code) { return code == 6 || code == 8 || code == 48 || code == 60 || code == 62 || code == 67; }

struct Form {
    std::vector<const char*> markers;
    std::vector<int> second;  // codes under the second marker; the rest go under the first (or the last)
};

// The markers of a record; `polyline` is the flags of the polyline a vertex follows.
bool FormOf(const Pairs& r, int polyline, Form& form)
{
    const std::string& kind = r.kind();
    if (kind == "3DFACE")
        form = {{"AcDbFace"}, {}};
    else if (kind == "LINE")
        form = {{"AcDbLine"}, {}};
    else if (kind == "POINT")
        form = {{"AcDbPoint"}, {}};
    else if (kind == "CIRCLE")
        form = {{"AcDbCircle"}, {}};
    else if (kind == "ARC")
        form = {{"AcDbCircle", "AcDbArc"}, {50, 51}};
    else if (kind == "TEXT")
        form = {{"AcDbText", "AcDbText"}, {73}};
    else if (kind == "SHAPE")
        form = {{"AcDbShape"}, {}};
    else if (kind == "SOLID" || kind == "TRACE")
        form = {{"AcDbTrace"}, {}};
    else if (kind == "ATTDEF")
        form = {{"AcDbText", "AcDbAttributeDefinition"}, {3, 2, 70, 73, 74}};
    else if (kind == "ATTRIB")
        form = {{"AcDbText", "AcDbAttribute"}, {2, 70, 73, 74}};
    else if (kind == "SEQEND")
        form = {{}, {}};
    else if (kind == "INSERT")
        form = {{r.integer(70, 1) > 1 || r.integer(71, 1) > 1 ? "AcDbMInsertBlock" : "AcDbBlockReference"}, {}};
    else if (kind == "POLYLINE") {
        int flags = r.integer(70, 0);
        if (flags & 64)
            form = {{"AcDbPolyFaceMesh"}, {}};
        else if (flags & 16)
            form = {{"AcDbPolygonMesh"}, {}};
        else
            return false;  // a plain polyline the reader found damaged
    } else if (kind == "VERTEX") {
        int flags = r.integer(70, 0);
        if ((polyline & 64) && (flags & 128) && (flags & 64))
            form = {{"AcDbVertex", "AcDbPolyFaceMeshVertex"}, {}};
        else if ((polyline & 64) && (flags & 128))
            form = {{"AcDbFaceRecord"}, {}};
        else if (polyline & 16)
            form = {{"AcDbVertex", "AcDbPolygonMeshVertex"}, {}};
        else
            return false;
    } else if (kind == "VIEWPORT") {
        form = {{"AcDbViewport"}, {}};
    } else {
        return false;
    }
    return true;
}

// A viewport of these versions keeps its view in the extension data of ACAD
// ("MVIEW"): taken out of `xdata` into the codes of 2000, the layers it
// freezes as "331 name" for the save to give their handles and added to
// `layers`. False when the view is not there in the documented order.
bool ViewportData(PairList& xdata, PairList& data, std::set<std::string>& layers)
{
    size_t begin = 0;
    while (begin < xdata.size() && !(xdata[begin].first == 1001 && Same(xdata[begin].second, "ACAD")))
        ++begin;
    size_t end = begin + 1;
    while (end < xdata.size() && xdata[end].first != 1001)
        ++end;
    // After "1000 MVIEW", "1002 {": the version, target, direction, seven reals, eight flags,
    // seven reals, the hidden-in-plot flag, "1002 {", the frozen layers (1003), "1002 }" twice.
    static const int kCodes[] = {1070, 1010, 1020, 1030, 1010, 1020, 1030, 1040, 1040, 1040, 1040, 1040,
                                 1040, 1040, 1070, 1070, 1070, 1070, 1070, 1070, 1070, 1070, 1040, 1040,
                                 1040, 1040, 1040, 1040, 1040, 1070, 1002};
    const size_t n = sizeof kCodes / sizeof kCodes[0];
    if (end - begin < 3 + n + 2 || xdata[begin + 1] != PairList::value_type(1000, "MVIEW") ||
        xdata[begin + 2] != PairList::value_type(1002, "{"))
        return false;
    const PairList::value_type* v = &xdata[begin + 3];
    const size_t frozen = end - begin - 3 - n - 2;
    for (size_t i = 0; i < n; ++i)
        if (v[i].first != kCodes[i])
            return false;
    for (size_t i = n; i < n + frozen; ++i)
        if (v[i].first != 1003 || v[i].second.empty())
            return false;
    const PairList::value_type close(1002, "}");
    if (v[30].second != "{" || v[n + frozen] != close || v[n + frozen + 1] != close)
        return false;
    auto real = [&](int code, size_t i) { data.emplace_back(code, v[i].second); };
    auto flag = [&](size_t i) { return ToInt(v[i].second); };
    real(12, 9), real(22, 10);   // view centre
    real(13, 23), real(23, 24);  // snap base
    real(14, 25), real(24, 26);  // snap spacing
    real(15, 27), real(25, 28);  // grid spacing
    real(16, 4), real(26, 5), real(36, 6);  // view direction
    real(17, 1), real(27, 2), real(37, 3);  // target
    real(42, 11), real(43, 12), real(44, 13), real(45, 8), real(50, 22), real(51, 7);
    data.emplace_back(72, v[15].second);  // circle zoom
    for (size_t i = n; i < n + frozen; ++i) {
        data.emplace_back(331, v[i].second);
        layers.insert(v[i].second);
    }
    const int ucsIcon = flag(17), isoPair = flag(21);
    const int status = (flag(14) & 31) | (ucsIcon & 1 ? 32 : 0) | (ucsIcon & 2 ? 64 : 0) | (flag(16) ? 128 : 0) |
                       (flag(18) ? 256 : 0) | (flag(19) ? 512 : 0) | (flag(20) ? 1024 : 0) | (flag(29) ? 2048 : 0) |
                       (isoPair == 1 ? 4096 : 0) | (isoPair == 2 ? 8192 : 0);
    data.emplace_back(90, std::to_string(status));
    data.emplace_back(1, "");
    data.emplace_back(281, "0");
    data.emplace_back(71, "0");
    xdata.erase(xdata.begin() + static_cast<std::ptrdiff_t>(begin), xdata.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

// Extension data goes after the record's body, with the applications it
// names; a handle in it (1005) is a reference like any other, for the save
// to resolve.
void KeepExtensionData(const PairList& xdata, PairList& body, UpgradedEntity& entity)
{
    for (const auto& [code, value] : xdata)
        if (code == 1001)
            entity.appIds.insert(value);
    body.insert(body.end(), xdata.begin(), xdata.end());
}

// Walks the pairs of a record after its kind, text values in UTF-8: the
// extension data goes to `xdata`; handles, comments and application groups
// (persistent reactors, extension dictionary) are left out, and so are text
// styles and linetypes the save does not write (the entity takes the
// default); a layer is noted in `entity`, an empty one as "0". The rest goes
// to `take`, which may refuse the record.
template <class Take>
bool WalkRecord(const Pairs& r, const RawFile& raw, const TableNames& names, PairList& xdata, bool& hasLayer,
                UpgradedEntity& entity, Take take)
{
    bool inGroup = false;
    for (size_t i = 1; i < r.items.size(); ++i) {
        const int code = r.items[i].first;
        std::string value = IsTextCode(code) ? DecodeText(r.items[i].second, raw) : r.items[i].second;
        if (code >= 1000 || !xdata.empty()) {
            xdata.emplace_back(code, value);
            continue;
        }
        if (code == 102) {
            inGroup = !inGroup && value.rfind("{", 0) == 0;
            continue;
        }
        if (inGroup || code == 5 || code == 105 || code == 999)
            continue;
        if ((code == 7 && !Named(names.styles, value)) ||
            (code == 6 && !Same(value, "BYLAYER") && !Same(value, "BYBLOCK") && !Same(value, "CONTINUOUS") &&
             !Named(names.linetypes, value)))
            continue;
        if (code == 8) {
            if (value.empty())
                value.push_back('0');  // assigning a literal here trips GCC 12's -Wrestrict under ASan
            hasLayer = true;
            entity.layers.insert(value);
        }
        if (!take(code, value))
            return false;
    }
    return true;
}

// Files before R11 give an entity's points in 2D and their height once, as
// its elevation (38), which 2000 no longer has: each point without a z of
// its own gets the elevation as its z, after its y.
void RaiseToElevation(PairList& pairs, const Pairs& r, const std::string& elevation)
{
    for (size_t i = 0; i < pairs.size(); ++i) {
        const int code = pairs[i].first;
        if (code >= 20 && code <= 28 && !r.find(code + 10))
            pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(++i), {code + 10, elevation});
    }
}

bool UpgradeRecord(const Pairs& r, const Form& form, const RawFile& raw, const TableNames& names, UpgradedRecord& out,
                   UpgradedEntity& entity)
{
    out.kind = r.kind();
    out.handle = HandleKey(r.text(5));
    PairList common, first, second, xdata;
    std::string elevation;
    bool hasLayer = false;
    bool taken = WalkRecord(r, raw, names, xdata, hasLayer, entity, [&](int code, const std::string& value) {
        if (code == 100 || (code >= 320 && code < 370))
            return true;  // references by handle of the old file
        if (code == 38) {
            if (ToReal(value) != 0.0)
                elevation = value;
            return true;
        }
        if (IsEntityCode(code)) {
            common.emplace_back(code, value);
            return true;
        }
        bool late = false;
        for (int c : form.second)
            late = late || c == code;
        (late ? second : first).emplace_back(code, value);
        return true;
    });
    if (!taken)
        return false;
    // Before a viewport's view joins its points: the view's codes are not points of the record.
    if (!elevation.empty()) {
        RaiseToElevation(first, r, elevation);
        RaiseToElevation(second, r, elevation);
    }
    if (out.kind == "VIEWPORT" && !ViewportData(xdata, first, entity.layers))
        return false;
    out.layersByName = out.kind == "VIEWPORT";

    out.body.emplace_back(100, "AcDbEntity");
    if (!hasLayer) {
        out.body.emplace_back(8, "0");
        entity.layers.insert("0");
    }
    out.body.insert(out.body.end(), common.begin(), common.end());
    const bool split = !form.second.empty();
    for (size_t m = 0; m < form.markers.size(); ++m) {
        out.body.emplace_back(100, form.markers[m]);
        if (split && m == 0)
            out.body.insert(out.body.end(), first.begin(), first.end());
    }
    out.body.insert(out.body.end(), split ? second.begin() : first.begin(), split ? second.end() : first.end());
    KeepExtensionData(xdata, out.body, entity);
    return true;
}

// The entity kinds of 2000, which need no class record.
bool OfTheVersion(const std::string& kind)
{
    static const char* const kinds[] = {"3DFACE",  "3DSOLID", "ARC",     "ATTDEF",     "ATTRIB", "BODY",
                                        "CIRCLE",  "DIMENSION", "ELLIPSE", "HATCH",    "INSERT", "LEADER",
                                        "LINE",    "LWPOLYLINE", "MLINE",  "MTEXT",    "OLEFRAME", "OLE2FRAME",
                                        "POINT",   "POLYLINE", "RAY",     "REGION",     "SEQEND", "SHAPE",
                                        "SOLID",   "SPLINE",  "TEXT",     "TOLERANCE",  "TRACE",  "VERTEX",
                                        "VIEWPORT", "XLINE"};
    for (const char* k : kinds)
        if (kind == k)
            return true;
    return false;
}

// Kinds of R13 on that the save can write as they stand: those that name
// no table but those it writes (a leader or tolerance its dimension style),
// and those with a class record it can write. Images and underlays show a
// definition the objects hold, which a drawing without objects or handles
// cannot give them.
bool KeepsMarkedForm(const Pairs& r, int polyline, const TableNames& names)
{
    static const char* const kinds[] = {"3DSOLID", "BODY", "REGION",  "ELLIPSE", "SPLINE", "MTEXT",
                                        "RAY",     "XLINE", "LWPOLYLINE", "LEADER", "TOLERANCE"};
    const std::string& kind = r.kind();
    for (const char* k : kinds)
        if (kind == k)
            return true;
    if (kind == "IMAGE" || kind == "WIPEOUT" || kind.find("UNDERLAY") != std::string::npos)
        return false;
    PairList record;
    if (NeedsClass(kind))
        return names.classes.count(kind) || StandardClass(kind, record);
    Form form;
    return FormOf(r, polyline, form);
}

bool HasCode(const PairList& body, int code)
{
    for (const auto& pair : body)
        if (pair.first == code)
            return true;
    return false;
}

// A record that has its markers: as it stands, without handle, owner and
// application groups; its references stay handles of the file for the save
// to resolve. A viewport of R13 or R14 keeps its view in extension data as
// before R13; one of 2000 has it in its own codes.
bool KeepMarkedRecord(const Pairs& r, const RawFile& raw, const TableNames& names, UpgradedRecord& out,
                      UpgradedEntity& entity)
{
    out.kind = r.kind();
    out.handle = HandleKey(r.text(5));
    const bool styled = out.kind == "LEADER" || out.kind == "TOLERANCE";
    PairList xdata;
    bool marked = false, hasLayer = false;
    bool taken = WalkRecord(r, raw, names, xdata, hasLayer, entity, [&](int code, const std::string& value) {
        if (!marked && (code == 330 || code == 360))
            return true;  // the owner and extension dictionary
        if (!marked && (code != 100 || value != "AcDbEntity"))
            return false;
        if (styled && code == 3)
            entity.dimStyles.insert(value.empty() ? std::string("Standard") : value);
        marked = true;
        out.body.emplace_back(code, value);
        return true;
    });
    if (!taken || !marked)
        return false;
    if (out.kind == "VIEWPORT") {
        if (ViewportData(xdata, out.body, entity.layers))
            out.layersByName = true;
        else if (!HasCode(out.body, 12))
            return false;  // neither form holds the view
    }
    if (!hasLayer) {
        out.body.emplace(out.body.begin() + 1, 8, "0");
        entity.layers.insert("0");
    }
    KeepExtensionData(xdata, out.body, entity);
    return true;
}

bool HasMarkers(const Pairs& r)
{
    for (const auto& [code, value] : r.items)
        if (code == 100)
            return true;
    return false;
}

bool UpgradeRecords(const std::vector<const Pairs*>& records, int polyline, const RawFile& raw,
                    const TableNames& names, UpgradedEntity& entity)
{
    for (const Pairs* r : records) {
        Form form;
        UpgradedRecord out;
        if (HasMarkers(*r)) {
            if (!KeepsMarkedForm(*r, polyline, names) || !KeepMarkedRecord(*r, raw, names, out, entity))
                return false;
        } else if (!FormOf(*r, polyline, form) || !UpgradeRecord(*r, form, raw, names, out, entity)) {
            return false;
        }
        entity.records.push_back(std::move(out));
    }
    return true;
}

}  // namespace

bool NeedsClass(const std::string& kind) { return !OfTheVersion(kind); }

bool IsReferenceCode(int code)
{
    return (code >= 320 && code < 370) || (code >= 390 && code < 400) || code == 480 || code == 481;
}

bool StandardClass(const std::string& kind, PairList& record)
{
    static const struct {
        const char *kind, *cpp, *app;
        int flags;
    } classes[] = {{"MESH", "AcDbSubDMesh", "ObjectDBX Classes", 4095},
                   {"MULTILEADER", "AcDbMLeader", "ACDB_MLEADER_CLASS", 3071},
                   {"HELIX", "AcDbHelix", "ObjectDBX Classes", 4095},
                   {"ACAD_TABLE", "AcDbTable", "ObjectDBX Classes", 1025},
                   {"SURFACE", "AcDbSurface", "ObjectDBX Classes", 4095},
                   {"PLANESURFACE", "AcDbPlaneSurface", "ObjectDBX Classes", 4095},
                   {"EXTRUDEDSURFACE", "AcDbExtrudedSurface", "ObjectDBX Classes", 4095},
                   {"LOFTEDSURFACE", "AcDbLoftedSurface", "ObjectDBX Classes", 0},
                   {"REVOLVEDSURFACE", "AcDbRevolvedSurface", "ObjectDBX Classes", 0},
                   {"SWEPTSURFACE", "AcDbSweptSurface", "ObjectDBX Classes", 0},
                   {"NURBSSURFACE", "AcDbNurbSurface", "ObjectDBX Classes", 4095}};
    for (const auto& c : classes)
        if (kind == c.kind) {
            record = {{0, "CLASS"}, {1, c.kind}, {2, c.cpp}, {3, c.app}, {90, std::to_string(c.flags)},
                      {280, "0"}, {281, "1"}};
            return true;
        }
    return false;
}

namespace {

// A multiline text's layout codes and the value each has by default.
const std::pair<int, double> kMTextLayout[] = {{41, 0.0}, {71, 1.0}, {72, 1.0}, {44, 1.0}, {73, 1.0}};

// What places a text beyond its first point, where it is not the default:
// the alignment point only with a justification that uses it; a point's
// angle; a dimension's text rotation, attachment and line spacing.
void KeepTextLayout(const Pairs& record, ReadAttributes& read)
{
    const std::string& kind = record.kind();
    if (kind == "MTEXT") {
        for (const auto& [code, fallback] : kMTextLayout)
            if (const std::string* value = record.find(code); value && ToReal(*value) != fallback)
                read.layout.emplace_back(code, *value);
        return;
    }
    if (kind == "DIMENSION") {
        // How its text is placed when it is drawn anew: the codes of its own
        // part (the whole record in a file before R13, which has no parts).
        // Each code with the value a reader takes where it is absent.
        static const std::map<int, double> kTextCodes = {{53, 0.0}, {51, 0.0}, {71, 5.0}, {72, 1.0}, {41, 1.0}};
        const size_t start = record.after("AcDbDimension");
        for (size_t i = start; i < record.items.size() && record.items[i].first != 100; ++i) {
            const auto code = kTextCodes.find(record.items[i].first);
            if (code != kTextCodes.end() && ToReal(record.items[i].second) != code->second)
                read.layout.push_back(record.items[i]);
        }
        return;
    }
    if (kind == "POINT" && record.real(50, 0.0) != 0.0)
        read.layout.emplace_back(50, record.text(50));  // how its mark turns
    if (kind != "TEXT")
        return;
    const int flags = record.integer(71, 0), across = record.integer(72, 0), upright = record.integer(73, 0);
    if (flags != 0)
        read.layout.emplace_back(71, std::to_string(flags));
    if (across != 0)
        read.layout.emplace_back(72, std::to_string(across));
    if ((across != 0 || upright != 0) && record.find(11)) {
        read.layout.emplace_back(11, record.text(11));
        read.layout.emplace_back(21, record.text(21, "0"));
        // A file before R11 gives the height once, as the elevation.
        read.layout.emplace_back(31, record.find(31) ? record.text(31) : record.text(38, "0"));
    }
    if (upright != 0)
        read.layoutAfter.emplace_back(73, std::to_string(upright));
}

// A patterned hatch's pattern as the file drew it (the database keeps only
// its name): the codes after the pattern type, up to what no reader draws.
void KeepHatchPattern(const Pairs& record, ReadAttributes& read)
{
    static const std::set<int> kPatternCodes = {52, 41, 77, 78, 53, 43, 44, 45, 46, 79, 49};
    const size_t start = record.after("AcDbHatch");
    if (record.kind() != "HATCH" || start == 0 || record.integer(70, 1, start) != 0)
        return;
    size_t i = start;
    while (i < record.items.size() && record.items[i].first != 76)
        ++i;
    for (++i; i < record.items.size() && kPatternCodes.count(record.items[i].first); ++i)
        read.pattern.push_back(record.items[i]);
}

// A hatch's loops as the file drew them where an edge is an ellipse or a
// spline (edge type 3 or 4; a polyline loop's 72 is 0 or 1), which the
// database holds as chords: from the loop count up to the hatch style,
// without the entities a loop came from.
void KeepHatchBoundary(const Pairs& record, ReadAttributes& read)
{
    const size_t start = record.after("AcDbHatch");
    if (record.kind() != "HATCH" || start == 0)
        return;
    size_t first = start;
    while (first < record.items.size() && record.items[first].first != 91)
        ++first;
    size_t end = first;
    bool curved = false;
    for (; end < record.items.size() && record.items[end].first != 75; ++end)
        curved = curved || (record.items[end].first == 72 && ToInt(record.items[end].second) >= 3);
    if (!curved || end == record.items.size())
        return;
    for (size_t i = first; i < end; ++i) {
        const auto& [code, value] = record.items[i];
        if (code == 97 && i + 1 < end && record.items[i + 1].first == 330) {
            read.boundary.emplace_back(97, "0");  // the saved drawing has no handles of the file
            while (i + 1 < end && record.items[i + 1].first == 330)
                ++i;
        } else {
            read.boundary.emplace_back(code, value);
        }
    }
}

}  // namespace

ReadAttributes KeepReadAttributes(const Pairs& record, const RawFile& raw, const TableNames& names)
{
    ReadAttributes read;
    KeepTextLayout(record, read);
    KeepHatchPattern(record, read);
    KeepHatchBoundary(record, read);
    if (record.kind() == "POLYLINE" || record.kind() == "LWPOLYLINE")
        read.polylineFlags = record.integer(70, 0) & 128;
    UpgradedEntity entity;
    PairList xdata;
    bool hasLayer = false;
    WalkRecord(record, raw, names, xdata, hasLayer, entity, [&](int code, const std::string& value) {
        if (code == 7 && !Same(value, "STANDARD"))
            read.style = value;
        else if (code == 39 && ToReal(value) != 0.0)
            read.thickness = value;
        else if ((code == 6 && !Same(value, "BYLAYER")) || (code == 48 && ToReal(value) != 1.0) ||
                 (code == 370 && ToInt(value) != -1))
            read.common.emplace_back(code, value);
        return true;
    });
    PairList body;
    KeepExtensionData(xdata, body, entity);
    read.xdata = std::move(body);
    read.appIds = std::move(entity.appIds);
    return read;
}

bool UpgradeAttributes(const std::vector<const Pairs*>& records, const RawFile& raw, const TableNames& names,
                       UpgradedEntity& entity)
{
    entity = UpgradedEntity();
    if (records.size() < 2 || records.back()->kind() != "SEQEND")
        return false;
    for (size_t i = 0; i + 1 < records.size(); ++i)
        if (records[i]->kind() != "ATTRIB")
            return false;
    return UpgradeRecords(records, 0, raw, names, entity);
}

bool UpgradeEntity(const std::vector<const Pairs*>& records, const RawFile& raw, const TableNames& names,
                   UpgradedEntity& entity)
{
    entity = UpgradedEntity();
    if (records.empty())
        return false;
    const Pairs& head = *records.front();
    const bool polyline = head.kind() == "POLYLINE";
    if (polyline) {
        if (records.size() < 3 || records.back()->kind() != "SEQEND")
            return false;
        for (size_t i = 1; i + 1 < records.size(); ++i)
            if (records[i]->kind() != "VERTEX")
                return false;
    } else if (head.kind() == "INSERT" && records.size() > 1) {
        if (records.size() < 3 || records.back()->kind() != "SEQEND")
            return false;
        for (size_t i = 1; i + 1 < records.size(); ++i)
            if (records[i]->kind() != "ATTRIB")
                return false;
    } else if (records.size() != 1) {
        return false;  // an entity with attributes or vertices it should not have
    }
    return UpgradeRecords(records, polyline ? head.integer(70, 0) : 0, raw, names, entity);
}

bool UpgradeStyle(const Pairs& record, const RawFile& raw, std::string& name, PairList& body)
{
    name = DecodeText(record.text(2), raw);
    if ((name.empty() && !(record.integer(70, 0) & 1)) || Same(name, "STANDARD"))
        return false;  // a shape file may go without a name
    body.clear();
    for (const auto& [code, value] : record.items)
        if (code == 2 || code == 3 || code == 4 || code == 40 || code == 41 || code == 42 || code == 50 ||
            code == 70 || code == 71)
            body.emplace_back(code, IsTextCode(code) ? DecodeText(value, raw) : value);
    return true;
}

bool UpgradeLinetype(const Pairs& record, const RawFile& raw, std::string& name, PairList& body)
{
    name = DecodeText(record.text(2), raw);
    if (name.empty() || Same(name, "BYLAYER") || Same(name, "BYBLOCK") || Same(name, "CONTINUOUS"))
        return false;
    body.clear();
    for (const auto& [code, value] : record.items) {
        if (code == 2 || code == 3 || code == 40 || code == 49 || code == 70 || code == 72 || code == 73)
            body.emplace_back(code, IsTextCode(code) ? DecodeText(value, raw) : value);
        if (code == 49)
            body.emplace_back(74, "0");  // each dash says it is a plain one
    }
    return true;
}

namespace {

// A table record's codes after its name, without its handle (code
// `handle`), owner, markers, application groups and extension data;
// references stay handles of the file. False for a record without a name.
bool TableRecordBody(const Pairs& record, const RawFile& raw, int handle, std::string& name, PairList& body)
{
    name = DecodeText(record.text(2), raw);
    if (name.empty())
        return false;
    body.clear();
    bool inGroup = false;
    for (size_t i = 1; i < record.items.size(); ++i) {
        const auto& [code, value] = record.items[i];
        if (code == 102)
            inGroup = !inGroup && value.rfind("{", 0) == 0;
        else if (!inGroup && code != handle && code != 2 && code != 100 && code != 330 && code != 360 &&
                 code != 999 && code < 1000)
            body.emplace_back(code, IsTextCode(code) && !IsReferenceCode(code) ? DecodeText(value, raw) : value);
    }
    return true;
}

}  // namespace

bool UpgradeDimStyle(const Pairs& record, const RawFile& raw, std::string& name, PairList& body)
{
    // Before R13 a code 5 like any record's, unless the record holds 105
    // (as R12 has it, its 5 being the arrow block, empty for the default).
    const bool own = record.find(105) || raw.version >= "AC1012";
    if (!TableRecordBody(record, raw, own ? 105 : 5, name, body))
        return false;
    if (raw.version < "AC1012")
        for (size_t i = body.size(); i-- > 0;)
            if ((body[i].first == 5 || body[i].first == 6 || body[i].first == 7) && body[i].second.empty())
                body.erase(body.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool UpgradeTableRecord(const Pairs& record, const RawFile& raw, std::string& name, PairList& body)
{
    if (!TableRecordBody(record, raw, 5, name, body))
        return false;
    body.emplace(body.begin(), 2, name);
    return true;
}

}  // namespace dxf
}  // namespace cadhost
