// Host and test side: the audit of objects left open and of open/close misuse.
// The plug-in never calls these.
#pragma once
#include "db/dbid.h"

#include <string>
#include <vector>

namespace cadhost {
namespace db {

struct OpenObjectRecord {
    AcDbObjectId id;
    std::wstring className;
    int readers = 0;
    bool writer = false;
};

// Every resident object that is open now, in id order.
std::vector<OpenObjectRecord> OpenObjects();
// One line per object left open ("AcDbLine 1A open for write"), empty when none.
std::wstring OpenObjectsReport();

// Misuse seen since the last call: closing an object that is not open, writing
// to a resident object not open for write, reading one that is not open.
std::vector<std::wstring> TakeMisuses();
void RecordMisuse(const std::wstring& what);

}  // namespace db
}  // namespace cadhost
