// Multilines and tables read into the entities that keep what they show.
#pragma once
#include "dxf/dxfreadentities.h"

#include <map>
#include <string>
#include <vector>

namespace cadhost {
namespace dxf {

// The multiline styles of the objects section, taken before the entities are read.
class MlineStyles {
public:
    struct Style {
        int flags = 0;                // 16: square start cap, 256: square end cap
        std::vector<double> offsets;  // one per element
    };
    void take(const Pairs& p);
    const Style* find(const std::string& handle) const;

private:
    std::map<std::string, Style> m_byHandle;
};

// MLINE: its elements as lines; null when it has none.
AcDbEntity* MakeMline(const Pairs& p, const MlineStyles& styles);
// ACAD_TABLE: its cells' block of graphics as the table's pieces.
AcDbEntity* MakeTable(const Pairs& p, const std::function<AcDbObjectId(const std::string&)>& block);

}  // namespace dxf
}  // namespace cadhost
