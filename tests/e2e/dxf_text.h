// Small DXF drawings written as text by the end-to-end tests: an entities
// section of lines and circles, numbers with every digit they hold.
#pragma once
#include <cstdio>
#include <string>

namespace e2e {

inline std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A drawing of nothing but an entities section.
inline std::string Drawing(const std::string& entities)
{
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

inline std::string Line(double x0, double y0, double x1, double y1)
{
    return "0\nLINE\n8\n0\n10\n" + Number(x0) + "\n20\n" + Number(y0) + "\n11\n" + Number(x1) + "\n21\n" +
           Number(y1) + "\n";
}

inline std::string Circle(double x, double y, double r)
{
    return "0\nCIRCLE\n8\n0\n10\n" + Number(x) + "\n20\n" + Number(y) + "\n40\n" + Number(r) + "\n";
}

}  // namespace e2e
