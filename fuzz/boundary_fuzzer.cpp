// The boundary command on a drawing read from any bytes, run in-process as a
// user runs it: every object selected, nothing shown on a screen. The command
// ends in bounded time, and every outline it writes has finite vertices and
// bulges and no piece of zero length.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandDispatcher.h"
#include "base/hostio.h"
#include "db/acdb.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"
#include "ed/selectionhost.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "fuzz_scratch.h"
#include "win/atlwin.h"
#include "win/hostwin.h"

namespace {

// The drawings worth a run are small; a larger one is fuzzed by the reader's target.
const size_t kMaxEntities = 400;

std::vector<AcDbObjectId> ModelSpaceEntities()
{
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, cadhost::db::ModelSpaceId(), AcDb::kForRead) == Acad::eOk) {
        ids = space->entityIds();
        space->close();
    }
    return ids;
}

void ExpectSoundOutline(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return;
    if (AcDbPolyline* outline = AcDbPolyline::cast(entity)) {
        const unsigned n = outline->numVerts();
        AcGePoint2d previous;
        for (unsigned i = 0; i < n; ++i) {
            AcGePoint2d point;
            double bulge = 0.0;
            outline->getPointAt(i, point);
            outline->getBulgeAt(i, bulge);
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(bulge))
                PropertyFailed("an outline holds a vertex or bulge that is not finite");
            if (i > 0 && point.x == previous.x && point.y == previous.y)
                PropertyFailed("an outline holds a piece of zero length");
            previous = point;
        }
    }
    entity->close();
}

void StartPlatform()
{
    ScratchFolder();
    // The plug-in's resources (the status box, its images) are linked into this program.
    g_hInstance = GetModuleHandleW(nullptr);
    ATL::_AtlBaseModule.SetResourceInstance(g_hInstance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartPlatform(), true);
    (void)started;
    cadhost::ClearInput();
    cadhost::ClearTranscript();
    cadhost::ClearShownBoxes();
    cadhost::ClearDebugLog();
    cadhost::ClearPickfirst();
    cadhost::FreeAllSelectionSets();

    const std::string in = WriteScratchFile("in.dxf", data, size);
    AcDbDatabase* drawing = cadhost::db::NewWorkingDrawing();
    std::wstring error;
    cadhost::ReadReport report;
    if (!cadhost::ReadDxf(in, drawing, error, report))
        return 0;
    const std::vector<AcDbObjectId> before = ModelSpaceEntities();
    if (before.size() > kMaxEntities)
        return 0;

    cadhost::PushInputLines({L"ALL", L""});
    RunCommand(COMMAND_BOUNDARY);

    const std::vector<AcDbObjectId> after = ModelSpaceEntities();
    for (size_t i = before.size(); i < after.size(); ++i)
        ExpectSoundOutline(after[i]);
    return 0;
}
