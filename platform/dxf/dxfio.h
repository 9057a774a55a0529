// Drawings on disk and on screen: reading and writing DXF files into and out
// of a drawing database, and a PNG picture of the drawing.
#pragma once
#include <map>
#include <string>

class AcDbDatabase;

namespace cadhost {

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
bool ReadDxf(const std::string& path, AcDbDatabase* database, std::wstring& error, ReadReport& report);

// Writes the drawing as DXF (AutoCAD 2000 format). The file appears whole or
// not at all: it is written beside the target and renamed over it.
bool WriteDxf(const std::string& path, AcDbDatabase* database, std::wstring& error);

// Draws model space as a user sees it, fitted into width x height pixels.
bool DrawPng(const std::string& path, AcDbDatabase* database, std::wstring& error, int width = 1600,
             int height = 1200);

}  // namespace cadhost
