#include "frame/CommandDispatcher.h"

#include <exception>
#include <memory>
#include <string>

#include <boost/thread/thread.hpp>

#include "ed/aced.h"
#include "ed/selection.h"
#include "frame/AppContext.h"
#include "frame/Boxes.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "frame/SettingsData.h"
#include "frame/UnicodeText.h"
#include "job/statusbox/DataDialog.h"
#include "job/DivData.h"
#include "win/win32.h"

namespace {

void PrintBanner()
{
    resbuf echo{};
    if (acedGetVar(L"CMDECHO", &echo) != RTNORM || echo.restype != RTSHORT || echo.resval.rint <= 0)
        return;
    acutPrintf(L"\n%s v. %s started...", GetAppMessageText(IDS_PRODUCT_NAME).c_str(), GetModuleFileVersion().c_str());
}

void RunBoundaryRoad(CDivData& job)
{
    int32_t preselected = 0;
    if (acedSSLength(job.m_PickfirstSet, &preselected) != RTNORM || preselected == 0) {
        if (job.SelectObjects() != RESULT_OK)
            return;  // no box, and the pickfirst selection stays
    }
    {
        CDataDialog box;
        INT_PTR result = box.DoModal(GetActiveWindow());
        if (result != DIALOG_RESULT_CANCELLED)
            boost::this_thread::sleep(boost::posix_time::microseconds(150000));
    }
    acedSSSetFirst(nullptr, nullptr);
    // Reported like any failure of the run, now that the stages have ended.
    if (job.m_StageFailure)
        std::rethrow_exception(job.m_StageFailure);
}

// The end of every run in its fixed order: the settings are saved, then the
// job is destroyed, then the context; also when the run ends by an exception.
class CRunScope {
public:
    ~CRunScope()
    {
        if (m_pContext && g_pSettings) {
            try {
                m_pContext->SaveSettings(*g_pSettings);
            } catch (const std::exception& e) {
                ShowErrorBox(L"Error #RC02\n" + FromUtf8(e.what()));
            } catch (...) {
                ShowErrorBox(L"Error #RC02");
            }
        }
        DeleteDivData(m_pJob);
        DeleteAppContext(m_pContext);
    }
    CAppContext* m_pContext = nullptr;
    CDivData* m_pJob = nullptr;
};

std::wstring DescribeFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return L"Error #RC01\n" + FromUtf8(e.what());
    } catch (int code) {
        return L"Error #RC01-" + std::to_wstring(code);
    } catch (...) {
        return L"Error #RC01";
    }
}

// A command handler lets nothing escape into the host.
void RunGuarded(int code)
{
    try {
        RunCommand(code);
    } catch (...) {
        ShowErrorBox(DescribeFailure(std::current_exception()));
    }
}

}  // namespace

void DeleteAppContext(CAppContext* context)
{
    delete context;
}

void DeleteDivData(CDivData* job)
{
    delete job;
}

void RunCommand(const int& code)
{
    CRunScope scope;
    scope.m_pContext = new CAppContext();
    try {
        PrintBanner();
        scope.m_pJob = new CDivData();
        if (code == COMMAND_BOUNDARY)
            RunBoundaryRoad(*scope.m_pJob);
        else if (code == COMMAND_CONFIG)
            scope.m_pContext->RunConfigCommand();
    } catch (...) {
        // Reported while the run's texts still exist; the scope then cleans up.
        ShowErrorBox(DescribeFailure(std::current_exception()));
    }
}

void OnBoundaryCommand()
{
    RunGuarded(COMMAND_BOUNDARY);
}

void OnConfigCommand()
{
    RunGuarded(COMMAND_CONFIG);
}
