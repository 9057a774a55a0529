// Points spread evenly over a curve's parameter range, ends included.
#pragma once
#include "db/acdb.h"

#include <gtest/gtest.h>

#include <vector>

inline std::vector<AcGePoint3d> CurveSamples(const AcDbCurve& c, int n = 24)
{
    double s = 0, e = 0;
    c.getStartParam(s);
    c.getEndParam(e);
    std::vector<AcGePoint3d> out;
    for (int i = 0; i <= n; ++i) {
        AcGePoint3d p;
        EXPECT_EQ(c.getPointAtParam(s + (e - s) * i / n, p), Acad::eOk);
        out.push_back(p);
    }
    return out;
}
