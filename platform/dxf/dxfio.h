// Drawings on disk and on screen: reading and writing DXF files into and out
// of a drawing database, and a PNG picture of the drawing.
#pragma once
#include <map>
#include <string>

class AcDbDatabase;

namespace cadhost {

namespace dxf {
struct KeptDrawing;  // dxf/dxfkept.h
}

struct ReadReport {
    int entitiesRead = 0;
    // Entity kinds in the file that the reader could not take, with their counts.
    std::map<std::string, int> notRead;
    int notReadTotal() const;
    // "3 entities not read: SPLINE 2, TEXT 1", or empty when everything was read.
    std::wstring summary() const;
};

// Reads the file into the database (which should be empty but for its defaults).
// False with one line in `error` for a file that cannot be read, is not DXF,
// is damaged or truncated; the database may then hold part of the drawing.
// Text and binary files are read; text in the file's code page or UTF-8.
bool ReadDxf(const std::string& path, AcDbDatabase* database, std::wstring& error, ReadReport& report);
// The same, keeping the file's records in `kept` for a save that writes back
// what the host did not change.
bool ReadDxf(const std::string& path, AcDbDatabase* database, std::wstring& error, ReadReport& report,
             dxf::KeptDrawing* kept);

// Writes the drawing as DXF (AutoCAD 2000 format). The file appears whole or
// not at all: it is written beside the target and renamed over it.
bool WriteDxf(const std::string& path, AcDbDatabase* database, std::wstring& error);
// With the file the drawing was read from: a drawing of R13 or later with
// handles and an objects section is written in its own version (R13 as R14
// when the save adds kinds R13 lacks), its records as they were read but for
// what the command changed or added; any other as the plain save writes it,
// with the entities the host did not read beside those it did.
bool WriteDxf(const std::string& path, AcDbDatabase* database, std::wstring& error, const dxf::KeptDrawing* kept);

// Draws model space as a user sees it, fitted into width x height pixels.
bool DrawPng(const std::string& path, AcDbDatabase* database, std::wstring& error, int width = 1600,
             int height = 1200);

}  // namespace cadhost
