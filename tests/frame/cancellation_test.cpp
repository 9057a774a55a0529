/*
 * Checks how a cancel travels as a thrown int: PollAbort starts it from a global flag, and
 * RethrowAbort passes it on from a handler after running a cleanup.
 */
#include <gtest/gtest.h>

#include "frame/Cancellation.h"

namespace {

struct CaughtCode {
    int code;
    bool released;
    bool rethrown;
};

// Throws `code`, hands it to RethrowAbort in the handler and reports what
// came out of it.
CaughtCode PassThroughHandler(int code)
{
    CaughtCode out{code, false, false};
    try {
        try {
            throw code;
        } catch (const int& caught) {
            // A throw from inside this handler leaves the inner try and lands in the outer catch.
            // For other codes the call returns and `out` keeps its initial values.
            RethrowAbort(caught, [&] { out.released = true; });
        }
    } catch (const int& again) {
        out.rethrown = true;
        out.code = again;
    }
    return out;
}

TEST(RethrowAbort, ReleasesAndRethrowsOnlyTheCancel)
{
    const CaughtCode cancel = PassThroughHandler(ABORT_CODE);
    EXPECT_TRUE(cancel.released);
    EXPECT_TRUE(cancel.rethrown);
    EXPECT_EQ(cancel.code, ABORT_CODE);
    // The negated code and its direct neighbour show that the comparison is exact.
    for (int other : {0, 100, 700, -ABORT_CODE, ABORT_CODE + 1}) {
        const CaughtCode ended = PassThroughHandler(other);
        EXPECT_FALSE(ended.released) << other;
        EXPECT_FALSE(ended.rethrown) << other;
    }
}

TEST(PollAbort, ThrowsTheCancelOnlyOnceTheFlagIsSet)
{
    g_AbortFlag = false;
    EXPECT_NO_THROW(PollAbort());
    g_AbortFlag = true;
    int thrown = 0;
    try {
        PollAbort();
    } catch (int code) {
        thrown = code;
    }
    // Reset before the check, so later tests do not inherit a pending cancel.
    g_AbortFlag = false;
    EXPECT_EQ(thrown, ABORT_CODE);
}

}  // namespace
