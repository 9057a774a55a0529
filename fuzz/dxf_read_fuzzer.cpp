// The DXF reader on any bytes: a file is read or refused with one line, and a
// drawing that was read is saved, read back and drawn, all in bounded time.
#include <cstdint>
#include <string>

#include "base/hostio.h"
#include "db/acdb.h"
#include "dxf/dxfio.h"
#include "dxf/dxfkept.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in = WriteScratchFile("in.dxf", data, size);
    const std::string out = (ScratchFolder() / "out.dxf").string();
    std::wstring error;
    cadhost::ReadReport report;
    cadhost::dxf::KeptDrawing kept;
    AcDbDatabase drawing(true, true);
    if (!cadhost::ReadDxf(in, &drawing, error, report, &kept)) {
        if (error.empty())
            PropertyFailed("a refused file is refused without a reason");
        return 0;
    }
    if (!cadhost::WriteDxf(out, &drawing, error, &kept))
        PropertyFailed("a drawing that was read cannot be saved: " + cadhost::ToUtf8(error));
    AcDbDatabase again(true, true);
    cadhost::ReadReport againReport;
    if (!cadhost::ReadDxf(out, &again, error, againReport))
        PropertyFailed("a saved drawing does not read back: " + cadhost::ToUtf8(error));
    // Small, so that the picture's own work and not the PNG encoder dominates.
    cadhost::DrawPng((ScratchFolder() / "out.png").string(), &drawing, error, 64, 48);
    return 0;
}
