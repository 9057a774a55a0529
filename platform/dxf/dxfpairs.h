// The group-code/value pairs of one DXF record (an entity, a table record, a
// block header), kept so the kinds the library does not parse in full can be
// read from them; and the check of a whole file before the library reads it.
#pragma once
#include "ge/gepnt3d.h"
#include "ge/gevec3d.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cadhost {
namespace dxf {

struct Pairs {
    std::vector<std::pair<int, std::string>> items;

    const std::string& kind() const;
    // The first value of the code from index `from` on, or null.
    const std::string* find(int code, size_t from = 0) const;
    double real(int code, double fallback = 0.0, size_t from = 0) const;
    int integer(int code, int fallback = 0, size_t from = 0) const;
    std::string text(int code, const std::string& fallback = std::string()) const;
    // The point of codes (code, code + 10, code + 20).
    AcGePoint3d point(int code, size_t from = 0) const;
    // A z of the entity's defining points: the code's value, or where the
    // point has none the entity's elevation (38), as files before R11 give
    // 2D points at a height.
    double elevated(int zCode, double z = 0.0) const;
    // point(code) with that z.
    AcGePoint3d elevatedPoint(int code) const;
    // The extrusion direction (210, 220, 230), unit, +Z when absent or zero.
    AcGeVector3d normal() const;
    // Index just past the subclass marker "100 name", or 0 without one.
    size_t after(const char* subclass) const;
};

double ToReal(const std::string& value);
int ToInt(const std::string& value);

// Entity kinds (code 0 names) of the BLOCKS and ENTITIES sections, with counts.
using KindCounts = std::map<std::string, int>;

struct RawFile;

// Reads the whole file as pairs and checks what the library would trust blindly:
// numbers where numbers belong (finite), lines the library can hold, sections,
// the end-of-file marker. False with a one-line reason. Given `decodedFrom`
// (the file's own pairs, when the library reads a decoded copy of them), a
// text line is measured as it decodes. Given `unmeasured`, a look at the file
// before its pairs are loaded (which take many times its size when it is no
// DXF file): true, with `*unmeasured` set, from the first text that might not
// fit once decoded; the whole check when `*unmeasured` stays false.
bool CheckFile(const std::string& path, KindCounts& kinds, std::string& error,
               const RawFile* decodedFrom = nullptr, bool* unmeasured = nullptr);

}  // namespace dxf
}  // namespace cadhost
