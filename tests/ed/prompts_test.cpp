// Prompts and command-line output: acedInitGet + acedGetKword, acedGetString, acutPrintf.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "../fixtures/host_state.h"
#include "ed/aced.h"
#include "win/wformat.h"

namespace {

const wchar_t* const kKeywords = L"НАстройки ОПрограмме _ SEttings ABout";
const wchar_t* const kPrompt = L"\nMode [Settings/About]: ";

class KwordPrompt : public HostStateTest {
protected:
    // Queues the input, arms the keywords for one prompt and then asks. The lines must be queued
    // first, because the prompt does not wait for any: it cancels when the queue is empty.
    int Ask(int flags, const std::vector<std::wstring>& input)
    {
        cadhost::PushInputLines(input);
        acedInitGet(flags, kKeywords);
        // A mark that no test expects back, so an empty result proves that the prompt itself
        // cleared the buffer.
        result[0] = L'?';
        result[1] = 0;
        return acedGetKword(kPrompt, result);
    }
    wchar_t result[64] = {};
};

TEST_F(KwordPrompt, KeywordGivesItsGlobalName)
{
    EXPECT_EQ(Ask(0, {L"на"}), RTNORM);
    EXPECT_STREQ(result, L"SEttings");
    EXPECT_EQ(Ask(0, {L"_ab"}), RTNORM);
    EXPECT_STREQ(result, L"ABout");
}

TEST_F(KwordPrompt, EnterIsNone)
{
    EXPECT_EQ(Ask(0, {L""}), RTNONE);
    EXPECT_STREQ(result, L"");
    // A line of blanks counts as Enter.
    EXPECT_EQ(Ask(0, {L"   "}), RTNONE);
}

TEST_F(KwordPrompt, EscapeAndExhaustedInputCancel)
{
    EXPECT_EQ(Ask(0, {L"ESC"}), RTCAN);
    EXPECT_EQ(Ask(RSG_OTHER, {L" esc "}), RTCAN);
    // With no input left the prompt cancels just as on Esc, and prints "*Cancel*" too, which makes
    // three with the two calls above. RSG_OTHER does not turn "esc" into ordinary text.
    EXPECT_EQ(Ask(RSG_OTHER, {}), RTCAN);
    EXPECT_EQ(Count(cadhost::TranscriptText(), L"*Cancel*"), 3u);
}

TEST_F(KwordPrompt, OtherTextPassesThroughWithRsgOther)
{
    EXPECT_EQ(Ask(RSG_OTHER, {L" 12.5 "}), RTNORM);
    EXPECT_STREQ(result, L"12.5");
    // A keyword is still a keyword.
    EXPECT_EQ(Ask(RSG_OTHER, {L"оп"}), RTNORM);
    EXPECT_STREQ(result, L"ABout");
}

TEST_F(KwordPrompt, InvalidKeywordPromptsAgain)
{
    // "xyz" is no keyword and "н" is shorter than the abbreviation "НА", so both are refused and
    // only "SE" is taken. That gives three prompts and two error messages.
    EXPECT_EQ(Ask(0, {L"xyz", L"н", L"SE"}), RTNORM);
    EXPECT_STREQ(result, L"SEttings");
    const std::wstring text = cadhost::TranscriptText();
    EXPECT_EQ(Count(text, kPrompt), 3u);
    EXPECT_EQ(Count(text, L"Invalid option keyword."), 2u);
    EXPECT_EQ(cadhost::PendingInput(), 0u);
    // Invalid answers until the script ends: cancelled, never a hang.
    EXPECT_EQ(Ask(0, {L"xyz"}), RTCAN);
}

TEST_F(KwordPrompt, NoNullRefusesEnter)
{
    // The empty line is refused and the prompt shown again, so "ab" answers the second one.
    EXPECT_EQ(Ask(RSG_NONULL, {L"", L"ab"}), RTNORM);
    EXPECT_STREQ(result, L"ABout");
    EXPECT_EQ(Count(cadhost::TranscriptText(), kPrompt), 2u);
}

TEST_F(KwordPrompt, InitGetServesOnePromptOnly)
{
    EXPECT_EQ(Ask(0, {L"se"}), RTNORM);
    // No acedInitGet before this prompt: no keywords.
    cadhost::PushInput(L"se");
    // Without keywords "se" is not valid; the prompt asks again, finds the input used up and
    // cancels.
    EXPECT_EQ(acedGetKword(kPrompt, result), RTCAN);
    // acedGetString takes the pending keywords away too.
    acedInitGet(RSG_OTHER, kKeywords);
    cadhost::PushInputLines({L"text", L"se"});
    EXPECT_EQ(acedGetString(0, L"", result), RTNORM);
    // The flags are gone along with the keywords: had RSG_OTHER survived acedGetString, "se" would
    // have come back as ordinary text with RTNORM.
    EXPECT_EQ(acedGetKword(kPrompt, result), RTCAN);
}

TEST_F(KwordPrompt, ShortBufferIsTruncatedAndTerminated)
{
    cadhost::PushInput(L"se");
    acedInitGet(0, kKeywords);
    // Four places hold three letters and the terminator, so "SEttings" is cut to "SEt". Filling
    // the array with letters shows that the terminator is really written.
    wchar_t small[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(acedGetKword(kPrompt, small), RTINPUTTRUNCATED);
    EXPECT_STREQ(small, L"SEt");
}

class StringPrompt : public HostStateTest {};

TEST_F(StringPrompt, BlankEndsTextUnlessCrOnly)
{
    wchar_t text[64];
    cadhost::PushInputLines({L"first second", L"first second", L"", L"ESC"});
    // Without the flag the first blank ends the answer and the rest of that line is dropped: the
    // next call reads the second queued line, not "second".
    EXPECT_EQ(acedGetString(0, L"Name: ", text), RTNORM);
    EXPECT_STREQ(text, L"first");
    EXPECT_EQ(acedGetString(1, L"Name: ", text), RTNORM);
    EXPECT_STREQ(text, L"first second");
    EXPECT_EQ(acedGetString(1, L"Name: ", text), RTNORM);
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(acedGetString(1, L"Name: ", text), RTCAN);
    // The four queued lines are used up, so this call cancels for lack of input. It still shows
    // its prompt, the fifth counted below.
    EXPECT_EQ(acedGetString(1, L"Name: ", text), RTCAN);
    EXPECT_EQ(Count(cadhost::TranscriptText(), L"Name: "), 5u);
}

class PrintfTest : public HostStateTest {};

TEST_F(PrintfTest, WritesWideFormatIntoTranscript)
{
    // The count returned includes the line break: 7 for the name, 4 for " v. ", 5 for the version,
    // 11 for " started..." and 1 for the break make 28. In this wide format %S takes a narrow
    // string.
    EXPECT_EQ(acutPrintf(L"%s v. %S started...\n", L"Velmora", "1.0.0"), 28);
    EXPECT_EQ(cadhost::TranscriptText(), L"Velmora v. 1.0.0 started...\n");
}

TEST_F(PrintfTest, LinesFromSeveralThreadsStayWhole)
{
    const int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                acutPrintf(L"<thread %d line %03d>\n", t, i);
        });
    for (auto& th : threads)
        th.join();
    // Read only after all threads have been joined, so the text is complete.
    const std::wstring text = cadhost::TranscriptText();
    // Every 37th line is looked up, 6 for each thread, to keep the searches few. The two totals
    // after the loops cover the other lines.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; i += 37)
            EXPECT_EQ(Count(text, cadhost::FormatWide(L"<thread %d line %03d>\n", t, i)), 1u);
    EXPECT_EQ(Count(text, L"\n"), static_cast<size_t>(kThreads * kLines));
    // Works because every line has the same length: the thread number is one digit and the line
    // number is padded to three, 20 characters with the break, 32000 in all. More than 10 threads
    // or 1000 lines would break this sum.
    EXPECT_EQ(text.size(), static_cast<size_t>(kThreads * kLines) * std::wstring(L"<thread 0 line 000>\n").size());
}

}  // namespace
