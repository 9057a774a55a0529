// The SDK's arrays from brace lists, for tables of test cases.
#pragma once
#include "ge/acarray.h"
#include "ge/gepnt3d.h"

#include <initializer_list>

inline AcGePoint3dArray Points(std::initializer_list<AcGePoint3d> pts)
{
    AcGePoint3dArray out;
    for (const AcGePoint3d& p : pts)
        out.append(p);
    return out;
}

inline AcGeDoubleArray Doubles(std::initializer_list<double> values)
{
    AcGeDoubleArray out;
    for (double v : values)
        out.append(v);
    return out;
}
