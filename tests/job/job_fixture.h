// A fresh working drawing per test with nothing shown, traced or failing yet;
// every test must leave no object open and no open/close misuse behind.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/acdb.h"
#include "db/dbaudit.h"
#include "db/dbfailure.h"
#include "db/dbhost.h"
#include "ed/selectionhost.h"
#include "job/TempBlockRecord.h"
#include "win/hostwin.h"

class JobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cadhost::db::ClearFailures();
        db = cadhost::db::NewWorkingDrawing();
        cadhost::db::TakeMisuses();
        cadhost::db::ClearDocLockEvents();
        cadhost::ClearPickfirst();
        cadhost::ClearShownBoxes();
        cadhost::ClearDebugLog();
        g_TempBlockId.setNull();
    }
    void TearDown() override
    {
        EXPECT_EQ(cadhost::db::OpenObjectsReport(), L"");
        EXPECT_TRUE(cadhost::db::TakeMisuses().empty());
        cadhost::db::ClearFailures();
        cadhost::FreeAllSelectionSets();
    }

    // The texts of the boxes shown so far, in order.
    static std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        for (const cadhost::ShownBox& box : cadhost::ShownBoxes())
            texts.push_back(box.text);
        return texts;
    }
    static void FailLocks(bool fail = true) { cadhost::db::SetFailure(cadhost::db::Failure::DocLock, fail); }

    AcDbObjectId addLine(double x1, double y1, double x2, double y2, AcDbObjectId block = AcDbObjectId::kNull)
    {
        return cadhost::db::AddEntity(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), block);
    }
    // A block table record made as the job makes its own.
    AcDbObjectId addTempBlock(const wchar_t* name = L"Klv_Tmp_Btr_1")
    {
        EnsureTempBlockRecord(name);
        cadhost::db::ClearDocLockEvents();
        return g_TempBlockId;
    }
    static bool IsErased(AcDbObjectId id) { return id.isErased(); }

    AcDbDatabase* db = nullptr;
};
