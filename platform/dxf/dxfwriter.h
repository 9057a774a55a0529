// The low-level DXF output: the library's writer interface over a file whose
// write errors are noticed, numbers written so they read back bit for bit.
#pragma once
#include "db/acdb.h"
#include "db/dbsolid.h"
#include "dxf/dxfrawfile.h"
#include "dxf/dxfupgrade.h"

#include <dxflib/dl_writer.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace cadhost {
namespace dxf {

class Out : public DL_Writer {
public:
    // `before2000`: the file is of R13 or R14, whose records lack the codes
    // 2000 added (lineweights, true colours, layout links, cloning flags).
    explicit Out(FILE* file, TextEncoding encoding = TextEncoding(), bool before2000 = false)
        : DL_Writer(DL_Codes::AC1015), m_file(file), m_encoding(std::move(encoding)), m_before2000(before2000) {}
    // Appends to `print` what the pairs hold, numbers as their bytes rather
    // than as text: two prints are equal exactly when the pairs written as
    // text would be, at a fraction of the cost of formatting them.
    explicit Out(std::string& print) : DL_Writer(DL_Codes::AC1015), m_file(nullptr), m_print(&print) {}
    void dxfReal(int gc, double value) const override;
    void dxfInt(int gc, int value) const override;
    void dxfHex(int gc, int value) const override;
    void dxfString(int gc, const char* value) const override;
    void dxfString(int gc, const std::string& value) const override;
    void wide(int gc, const std::wstring& value) const;
    // How many characters of the start of `value`, at most `most`, a value
    // line holds as written: a reader takes lines of DL_DXF_MAXLINE - 3 bytes.
    size_t wideFit(const std::wstring& value, size_t most) const;
    void handle64(int gc, Adesk::UInt64 h) const;
    void point(int gc, const AcGePoint3d& p) const;
    void point2(int gc, double x, double y) const;
    void normal(const AcGeVector3d& n) const;
    bool failed() const { return m_failed; }
    bool before2000() const { return m_before2000; }

private:
    void line(int gc, const char* text) const;
    template <class Number>
    void printNumber(char kind, int gc, Number value) const;
    FILE* m_file;
    std::string* m_print = nullptr;
    TextEncoding m_encoding;
    bool m_before2000 = false;
    mutable bool m_failed = false;
};

// What an entity's writer needs to know about the rest of the drawing.
struct WriteContext {
    std::map<AcDbObjectId, Adesk::UInt64> handles;     // every written object
    std::map<AcDbObjectId, std::wstring> blockNames;   // block record -> name
    std::map<AcDbObjectId, std::wstring> layerNames;
    std::map<AcDbObjectId, Adesk::UInt64> groupOf;     // entity -> its group's handle
    Adesk::UInt64 imageDef = 0;                         // the wipeouts' image definition
    // The first of the handles kept for an entity's own records (a polyline's vertices and SEQEND).
    std::map<AcDbObjectId, Adesk::UInt64> subHandles;
    std::set<AcDbObjectId> withAttributes;  // inserts whose attributes the save writes after them
    // Of the entities read from a drawing saved from the database, what the
    // database does not hold, its handles turned into those of the save.
    std::map<AcDbObjectId, ReadAttributes> readAttributes;
    Adesk::UInt64 handleOf(AcDbObjectId id) const;
    Adesk::UInt64 firstSubHandle(AcDbObjectId id) const;
    const ReadAttributes* readAttributesOf(AcDbObjectId id) const;
};

// A handle as DXF writes it: upper-case hexadecimal.
std::string HexText(Adesk::UInt64 h);

// Kept pairs with text in UTF-8, in the file's encoding, numbers in a form
// every reader takes.
void WriteKeptPair(const Out& out, int code, const std::string& value);
void WriteKeptPairs(const Out& out, const PairList& pairs);
// The extension data the entity was read with, at the end of its own record.
void WriteExtensionData(const Out& out, const WriteContext& context, const AcDbEntity* entity);
// The flags of a polyline read that the database keeps none of.
int ReadPolylineFlags(const WriteContext& context, const AcDbEntity* entity);
// The thickness the entity was read with, for kinds the database keeps none for.
void WriteReadThickness(const Out& out, const WriteContext& context, const AcDbEntity* entity);

// World to object coordinates of the normal.
AcGePoint3d WorldToOcs(const AcGeVector3d& normal, const AcGePoint3d& p);

// How many records of its own an entity writes after itself, each with a handle.
int SubRecordCount(const AcDbEntity* entity);
void WriteSpline(const Out& out, const AcDbSpline* e);
void Write2dPolyline(const Out& out, const WriteContext& context, const AcDb2dPolyline* e, bool paperSpace);
void Write3dPolyline(const Out& out, const WriteContext& context, const AcDb3dPolyline* e, bool paperSpace);

// The dimension's own data; false for a dimension without its definition.
bool WriteDimension(const Out& out, const WriteContext& context, const AcDbDimension* e);

// The corners, thickness and normal of a solid or trace.
void WriteSolid(const Out& out, const cadhost::db::FilledQuad* e);

// Pieces the full writer and the merging writer share.
void WriteRecordHead(const Out& out, const char* kind, Adesk::UInt64 h, Adesk::UInt64 table, const char* subclass);
void WriteLayerRecord(const Out& out, const std::wstring& name, const AcCmColor& color, bool off, bool frozen,
                      bool locked, Adesk::UInt64 h, Adesk::UInt64 table, const std::string& linetype = "Continuous");
void WriteWipeoutClasses(const Out& out);
void WriteImageDef(const Out& out, Adesk::UInt64 h, Adesk::UInt64 owner);
// A group with the members that have handles in the context.
void WriteGroupRecord(const Out& out, const WriteContext& cx, const AcDbGroup* g, Adesk::UInt64 h, Adesk::UInt64 owner);

// Writes one entity (its common part and its own data); false for a kind
// that has no DXF form here, and then nothing is written.
bool WriteEntity(const Out& out, const WriteContext& context, const AcDbEntity* entity, Adesk::UInt64 owner,
                 bool paperSpace);

}  // namespace dxf
}  // namespace cadhost
