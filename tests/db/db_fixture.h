// A fresh working drawing per test; every test must leave no object open and
// no open/close misuse behind (unless it takes the misuses itself).
#pragma once
#include "db/acdb.h"
#include "db/dbaudit.h"
#include "db/dbfailure.h"
#include "db/dbhost.h"

#include <gtest/gtest.h>

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cadhost::db::ClearFailures();
        db = cadhost::db::NewWorkingDrawing();
        cadhost::db::TakeMisuses();
    }
    void TearDown() override
    {
        EXPECT_EQ(cadhost::db::OpenObjectsReport(), L"");
        EXPECT_TRUE(cadhost::db::TakeMisuses().empty());
        cadhost::db::ClearFailures();
    }
    AcDbObjectId addLine(double x1, double y1, double x2, double y2, AcDbObjectId block = AcDbObjectId::kNull)
    {
        return cadhost::db::AddEntity(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), block);
    }
    AcDbDatabase* db = nullptr;
};
