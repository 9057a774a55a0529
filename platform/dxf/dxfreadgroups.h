// Groups of the objects section: the GROUP records and the dictionary entries
// that name them, kept until the whole file is read and the handles of its
// entities are known, then made into groups of the drawing.
#pragma once
#include "db/acdb.h"
#include "dxf/dxfpairs.h"

#include <map>
#include <string>
#include <vector>

namespace cadhost {
namespace dxf {

class GroupRecords {
public:
    // Takes GROUP and DICTIONARY records; others are passed over.
    void take(const Pairs& p);
    // Makes the groups in the database's group dictionary; `entities` maps the
    // file's handles (upper-case hex) to the entities read. Handles that name
    // nothing read are left out of a group.
    void resolve(AcDbDatabase* db, const std::map<std::string, AcDbObjectId>& entities) const;

private:
    struct Group {
        std::string handle, description;
        bool anonymous = false, selectable = true;
        std::vector<std::string> members;
    };
    std::vector<Group> m_groups;
    std::map<std::string, std::string> m_names;  // group handle -> its name in a dictionary
};

// The canonical form of a handle: upper case, no leading zeros.
std::string HandleKey(const std::string& text);

}  // namespace dxf
}  // namespace cadhost
