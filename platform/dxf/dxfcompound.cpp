// Multilines and tables, which the host keeps as the pieces they show: a
// multiline's elements at their offsets along the miters (the offsets of the
// vertices, else of its style), with the style's square caps; a table's
// cells as the block of graphics it references.
#include "dxf/dxfcompound.h"

#include "db/dbpieces.h"
#include "dxf/dxfreadgroups.h"

#include <memory>

namespace cadhost {
namespace dxf {

// Called with a record of any kind and keeps only MLINESTYLE ones. The style is filed under its
// HandleKey, the form MakeMline looks up from code 340; a second record with the same handle
// replaces the first.
void MlineStyles::take(const Pairs& p)
{
    if (p.kind() != "MLINESTYLE")
        return;
    Style style;
    style.flags = p.integer(70, 0);
    // File order matters here, since the index of an offset is the number of the element it
    // belongs to.
    for (const auto& [code, value] : p.items)
        if (code == 49)
            style.offsets.push_back(ToReal(value));
    m_byHandle[HandleKey(p.text(5))] = style;
}

// The pointer leads into the map, so it lasts only as long as this object and its entry; an
// unknown handle gives null.
const MlineStyles::Style* MlineStyles::find(const std::string& handle) const
{
    auto it = m_byHandle.find(HandleKey(handle));
    return it == m_byHandle.end() ? nullptr : &it->second;
}

namespace {

AcDbLine* Segment(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return a.isEqualTo(b) ? nullptr : new AcDbLine(a, b);
}

void Collect(std::vector<AcDbEntity*>& pieces, AcDbEntity* e)
{
    if (e)
        pieces.push_back(e);
}

}  // namespace

// Builds one row of points per element while walking the vertices, then joins each row into lines.
// The caller owns the result.
AcDbEntity* MakeMline(const Pairs& p, const MlineStyles& styles)
{
    const MlineStyles::Style* style = styles.find(p.text(340));
    const double scale = p.real(40, 1.0);
    const bool closed = (p.integer(71, 0) & 2) != 0;
    const int elements = p.integer(73, style ? static_cast<int>(style->offsets.size()) : 0);
    // The count comes from the file and sizes the vector below, so it is bounded before use.
    if (elements <= 0 || elements > 1024)
        return nullptr;
    // Element points per vertex: the vertex moved along its miter by the element's first parameter.
    std::vector<std::vector<AcGePoint3d>> lines(static_cast<size_t>(elements));
    size_t i = p.after("AcDbMline");
    while (i < p.items.size()) {
        if (p.items[i].first != 11) {
            ++i;
            continue;
        }
        AcGePoint3d vertex = p.point(11, i);
        // Without a code 13 the search runs to the end, k lands beyond it, and the outer loop
        // stops after this vertex.
        size_t m = i;
        while (m < p.items.size() && p.items[m].first != 13)
            ++m;
        AcGeVector3d miter(p.real(13, 0.0, m), p.real(23, 0.0, m), p.real(33, 0.0, m));
        // Steps over 13, 23 and 33, which are taken to be adjacent, to reach the first element's
        // 74.
        size_t k = m + 3;
        for (int e = 0; e < elements; ++e) {
            // The style's offset is the fallback and is scaled: 0.5 at scale 20 gives 10. A
            // parameter from the file replaces it below and is used unscaled.
            double offset = style && e < static_cast<int>(style->offsets.size()) ? style->offsets[e] * scale : 0.0;
            if (k < p.items.size() && p.items[k].first == 74) {
                int n = ToInt(p.items[k].second);
                ++k;
                if (n > 0 && k < p.items.size() && p.items[k].first == 41)
                    offset = ToReal(p.items[k].second);
                // Passes the remaining parameters and the fill codes, so that the next element
                // starts at its own 74.
                while (k < p.items.size() && (p.items[k].first == 41 || p.items[k].first == 75 || p.items[k].first == 42))
                    ++k;
            }
            lines[static_cast<size_t>(e)].push_back(vertex + miter * offset);
        }
        i = k;
    }
    std::vector<AcDbEntity*> pieces;
    for (const auto& line : lines) {
        for (size_t v = 1; v < line.size(); ++v)
            Collect(pieces, Segment(line[v - 1], line[v]));
        // Two points are left open, as closing them would only retrace their one segment.
        if (closed && line.size() > 2)
            Collect(pieces, Segment(line.back(), line.front()));
    }
    const int flags = style ? style->flags : 0;
    // A cap runs from the first element to the last, so it needs an open multiline with at least
    // two elements. Testing the first row for emptiness is enough, because a vertex adds one point
    // to every row.
    if (!closed && !lines.front().empty() && elements > 1) {
        if (flags & 16)
            Collect(pieces, Segment(lines.front().front(), lines.back().front()));
        if (flags & 256)
            Collect(pieces, Segment(lines.front().back(), lines.back().back()));
    }
    auto mline = std::make_unique<AcDbMline>();
    // Pieces are deleted here only when the multiline did not take them; after success they are no
    // longer this function's to free.
    if (pieces.empty() || mline->setPieces(pieces) != Acad::eOk) {
        for (AcDbEntity* e : pieces)
            delete e;
        return nullptr;
    }
    return mline.release();
}

// Reads the record as an insert, explodes that into the table's pieces and copies its placement.
// The temporary reference is freed on return, so everything needed from it is taken before then.
AcDbEntity* MakeTable(const Pairs& p, const std::function<AcDbObjectId(const std::string&)>& block)
{
    std::unique_ptr<AcDbEntity> made(MakeInsert(p, block));
    auto* reference = AcDbBlockReference::cast(made.get());
    if (!reference)
        return nullptr;
    AcDbVoidPtrArray exploded;
    if (reference->explode(exploded) != Acad::eOk)
        return nullptr;
    std::vector<AcDbEntity*> pieces;
    for (int k = 0; k < exploded.length(); ++k)
        pieces.push_back(static_cast<AcDbEntity*>(exploded[k]));
    auto table = std::make_unique<AcDbTable>();
    table->setBlockTableRecord(reference->blockTableRecord());
    table->setPosition(reference->position());
    table->setScaleFactors(reference->scaleFactors());
    table->setRotation(reference->rotation());
    table->setNormal(reference->normal());
    if (pieces.empty() || table->setPieces(pieces) != Acad::eOk) {
        for (AcDbEntity* e : pieces)
            delete e;
        return nullptr;
    }
    return table.release();
}

}  // namespace dxf
}  // namespace cadhost
