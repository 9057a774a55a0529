#include "job/output/AnonymousGroup.h"

#include <memory>
#include <string>

#include "acadstrc.h"
#include "dbapserv.h"
#include "dbdict.h"
#include "dbgroup.h"
#include "dbid.h"
#include "frame/ResultCodes.h"

namespace {

// A key under which no group is kept yet: setAt would replace that group and
// erase it, and the key is only held until the group becomes anonymous.
std::wstring FreeGroupKey(const AcDbDictionary& groups)
{
    std::wstring key = L"TmpGroupName";
    for (int n = 1; groups.has(key.c_str()); ++n)
        key = L"TmpGroupName" + std::to_wstring(n);
    return key;
}

}  // namespace

int CreateAnonymousGroup(const ObjectIdVector& ids)
{
    if (ids.empty())
        return RESULT_OK;
    std::unique_ptr<AcDbGroup> group(new AcDbGroup());
    AcDbDictionary* groups = nullptr;
    if (acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk ||
        !groups)
        return RESULT_OK;
    AcDbObjectId groupId;
    const Acad::ErrorStatus es = groups->setAt(FreeGroupKey(*groups).c_str(), group.get(), groupId);
    groups->close();
    if (es != Acad::eOk)
        return RESULT_OK;
    AcDbGroup* resident = group.release();
    resident->setAnonymous();
    for (const AcDbObjectId& id : ids)
        resident->append(id);
    resident->close();
    return RESULT_OK;
}
