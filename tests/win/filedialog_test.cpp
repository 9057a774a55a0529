// The window framework's file dialog, answered from the script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../fixtures/host_state.h"
#include "win/filedialog.h"
#include "win/win32.h"

namespace {

// Each test queues "@file" and "@box" lines as the user's answers, runs CFileDialog::DoModal on
// them and compares the return value, the path buffer and the log of shown boxes. The queue and
// the log are shared host state, so Reset() separates the rounds within a test. Files the tests
// touch on disk go through TempFile, which registers them for removal in TearDown.
const wchar_t kFilter[] = L"Text (*.txt)\0*.txt\0All (*.*)\0*.*\0";

class FileDialogTest : public HostStateTest {
protected:
    // Named by the process: another run of the suite may be at the same test.
    std::wstring TempFile(const char* name)
    {
        std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
        std::remove(path.c_str());
        m_Created.push_back(path);
        return std::wstring(path.begin(), path.end());
    }
    void TearDown() override
    {
        for (const std::string& path : m_Created)
            std::remove(path.c_str());
        HostStateTest::TearDown();
    }
    std::vector<std::string> m_Created;
};

TEST_F(FileDialogTest, ScriptedAnswers)
{
    // pendingAfter is the number of script lines left after DoModal. The "@box" row leaves one,
    // because the dialog does not take a line meant for another kind of box. "/tmp/v1.2/plain"
    // still gets ".txt", since its dot belongs to a folder and not to the last part.
    const struct {
        const char* name;
        std::vector<std::wstring> script;
        INT_PTR result;
        std::wstring path;
        size_t pendingAfter;
    } cases[] = {
        {"path", {L"@file /tmp/a b.txt"}, IDOK, L"/tmp/a b.txt", 0},
        {"quoted path", {L"@file \"/tmp/q.txt\"  "}, IDOK, L"/tmp/q.txt", 0},
        {"default extension added", {L"@file /tmp/plain"}, IDOK, L"/tmp/plain.txt", 0},
        {"dot in a folder only", {L"@file /tmp/v1.2/plain"}, IDOK, L"/tmp/v1.2/plain.txt", 0},
        {"cancel", {L"@file CANCEL"}, IDCANCEL, L"", 0},
        {"empty answer", {L"@file "}, IDCANCEL, L"", 0},
        {"no script", {}, IDCANCEL, L"", 0},
        {"other line stays queued", {L"@box OK"}, IDCANCEL, L"", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        cadhost::PushInputLines(c.script);
        CFileDialog dialog(FALSE, L"txt", nullptr, OFN_HIDEREADONLY, kFilter);
        dialog.m_ofn.lpstrTitle = L"Pick";
        EXPECT_EQ(dialog.DoModal(nullptr), c.result);
        EXPECT_EQ(std::wstring(dialog.m_szFileName), c.path);
        EXPECT_EQ(cadhost::PendingInput(), c.pendingAfter);
        const std::vector<cadhost::ShownBox> boxes = cadhost::ShownBoxes();
        // A cancelled dialog is logged too, so each row leaves exactly one entry.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, L"FileDialog");
        EXPECT_EQ(boxes[0].title, L"Pick");
        EXPECT_EQ(boxes[0].result, static_cast<int>(c.result));
        // The log shows the filter's NUL-separated strings joined with '|', and adds the path
        // after an arrow only when one was chosen.
        EXPECT_EQ(boxes[0].text, c.path.empty() ? L"Text (*.txt)|*.txt|All (*.*)|*.*"
                                                : L"Text (*.txt)|*.txt|All (*.*)|*.* -> " + c.path);
        EXPECT_EQ(boxes[0].owner, GetActiveWindow()) << "owned by the active window by default";
        EXPECT_EQ(Count(cadhost::TranscriptText(), L"[FileDialog] Pick: "), 1u);
    }
}

TEST_F(FileDialogTest, FrameworkFlagsAndFileParts)
{
    cadhost::PushInput(L"@file /tmp/dir/name.ini");
    CFileDialog dialog(TRUE, nullptr, L"start.ini", OFN_HIDEREADONLY, kFilter);
    EXPECT_EQ(std::wstring(dialog.m_szFileName), L"start.ini");
    // The structure points at the dialog's own member array, so the initial name and the answer
    // share one buffer.
    EXPECT_EQ(dialog.m_ofn.lpstrFile, dialog.m_szFileName);
    // The constructor adds the explorer, hook and sizing flags to the one passed in.
    EXPECT_EQ(dialog.m_ofn.Flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING));
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    // "/tmp/dir/" has 9 characters, so the name starts at index 9; "name." adds 5, which puts the
    // extension at 14.
    EXPECT_EQ(dialog.m_ofn.nFileOffset, 9);
    EXPECT_EQ(dialog.m_ofn.nFileExtension, 14);
    EXPECT_EQ(std::wstring(dialog.m_szFileTitle), L"name.ini");
    // No title was set, so the open dialog falls back to its default one.
    EXPECT_EQ(cadhost::ShownBoxes()[0].title, L"Open");
}

TEST_F(FileDialogTest, OverwritePromptForAnExistingFile)
{
    const std::wstring existing = TempFile("vlmr_filedialog_existing.txt");
    const std::string narrow(existing.begin(), existing.end());
    // An empty file is enough, since the prompt depends only on the file being there.
    std::fclose(std::fopen(narrow.c_str(), "w"));
    const std::wstring other = TempFile("vlmr_filedialog_other.txt");

    // Refused: the dialog stays and takes the next answer.
    cadhost::PushInputLines({L"@file " + existing, L"@box NO", L"@file " + other});
    // The first path exists and raises the prompt, NO turns it down, and the third line names a
    // file that is not on disk, so no second prompt comes.
    CFileDialog refused(FALSE, L"txt", nullptr, OFN_OVERWRITEPROMPT, kFilter);
    EXPECT_EQ(refused.DoModal(nullptr), IDOK);
    EXPECT_EQ(std::wstring(refused.m_szFileName), other);

    // Confirmed by default; without the flag nothing asks.
    Reset();
    cadhost::PushInput(L"@file " + existing);
    CFileDialog confirmed(FALSE, L"txt", nullptr, OFN_OVERWRITEPROMPT, kFilter);
    EXPECT_EQ(confirmed.DoModal(nullptr), IDOK);
    ASSERT_EQ(cadhost::ShownBoxes().size(), 2u);
    // The confirmation is entry 0, ahead of the file dialog, whose own entry carries its final
    // result.
    EXPECT_EQ(cadhost::ShownBoxes()[0].title, L"Confirm Save As");

    Reset();
    cadhost::PushInput(L"@file " + existing);
    CFileDialog unasked(FALSE, L"txt", nullptr, OFN_HIDEREADONLY, kFilter);
    EXPECT_EQ(unasked.DoModal(nullptr), IDOK);
    EXPECT_EQ(cadhost::ShownBoxes().size(), 1u);

    // A refusal with nothing left to answer cancels.
    Reset();
    cadhost::PushInputLines({L"@file " + existing, L"@box NO"});
    CFileDialog cancelled(FALSE, L"txt", nullptr, OFN_OVERWRITEPROMPT, kFilter);
    EXPECT_EQ(cancelled.DoModal(nullptr), IDCANCEL);
}

TEST_F(FileDialogTest, PathLongerThanTheBufferFailsAndIsNotCut)
{
    // The path is 1 + 400 + 4 = 405 characters, more than the buffer takes.
    cadhost::PushInput(L"@file /" + std::wstring(400, L'x') + L".txt");
    CFileDialog dialog(FALSE, nullptr, L"kept", 0, kFilter);
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    // DoModal returns IDCANCEL here just as for a user's cancel, so the extended error is what
    // tells the two apart.
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(std::wstring(dialog.m_szFileName), L"kept");

    // A plain cancel on the same dialog object has to clear the error left by the failed call.
    cadhost::PushInput(L"@file CANCEL");
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

}  // namespace
