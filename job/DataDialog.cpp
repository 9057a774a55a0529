#include "job/DataDialog.h"

#include "ed/hostio.h"
#include "frame/ResultCodes.h"
#include "win/hostwin.h"

INT_PTR CDataDialog::DoModal(HWND owner)
{
    std::wstring next;
    bool cancelled = false;
    if (cadhost::PeekInput(next) && next == L"@key ESC") {
        cadhost::PopInput(next);
        cancelled = true;
    }
    cadhost::ShownBox box;
    box.kind = L"StatusBox";
    box.owner = owner;
    box.title = L"206";
    box.text = cancelled ? L"cancelled" : L"done";
    const int result = cancelled ? DIALOG_RESULT_CANCELLED : 2;
    cadhost::ShowBox(box, result, false);
    return result;
}
