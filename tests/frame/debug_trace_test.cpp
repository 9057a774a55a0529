/*
 * Compares the debug log with the exact expected text for formatted numbers, wide strings and long
 * input, emptying the log before each trace.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/hostio.h"
#include "frame/DebugTrace.h"
#include "win/hostwin.h"

namespace {

TEST(DebugTrace, FillsNumbersAndWideTextsWhateverTheLength)
{
    cadhost::ClearDebugLog();
    DebugTrace(L"\nSize: <%d>, Length: %f, Name: <%ls>", 7, 2.5, L"Слой");
    EXPECT_EQ(cadhost::DebugLogText(), L"\nSize: <7>, Length: 2.500000, Name: <Слой>");

    // Long enough that a truncated trace would fail the exact comparison.
    const std::wstring name(3000, L'x');
    cadhost::ClearDebugLog();
    DebugTrace(L"<%ls>", name.c_str());
    EXPECT_EQ(cadhost::DebugLogText(), L"<" + name + L">");
    cadhost::ClearDebugLog();
    // Here the long text is the format itself, with no arguments.
    DebugTrace(L"\nPath: <" + name + L">");
    EXPECT_EQ(cadhost::DebugLogText(), L"\nPath: <" + name + L">");
}

}  // namespace
