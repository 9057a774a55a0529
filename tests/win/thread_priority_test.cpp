/*
 * Sets thread priorities through SetThreadPriority and reads them back with GetThreadPriority, for
 * made-up handles that stand for no real thread. Priorities and the switch that forces failure are
 * shared by the whole process, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include "win/kernel.h"
#include "win/threadpriority.h"

namespace {

class ThreadPriorityTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        cadhost::FailThreadPriority(false);
        cadhost::ClearThreadPriorities();
    }
    HANDLE handle = reinterpret_cast<HANDLE>(0x1234);
};

TEST_F(ThreadPriorityTest, KnownLevelsAreRecordedPerHandle)
{
    EXPECT_EQ(GetThreadPriority(handle), THREAD_PRIORITY_NORMAL);
    for (int level : {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_HIGHEST,
                      THREAD_PRIORITY_TIME_CRITICAL}) {
        EXPECT_TRUE(SetThreadPriority(handle, level));
        EXPECT_EQ(GetThreadPriority(handle), level);
    }
    // A handle that was never set reads as normal, whatever was recorded for others.
    EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x99)), THREAD_PRIORITY_NORMAL);
}

TEST_F(ThreadPriorityTest, BadCallsFailWithTheirErrors)
{
    struct Case {
        HANDLE thread;
        int level;
        DWORD error;
    };
    // 3 and -16 lie just outside the named levels: 2 is the highest before time critical, and -15
    // is idle.
    for (const Case& c : {Case{nullptr, THREAD_PRIORITY_NORMAL, ERROR_INVALID_HANDLE},
                          Case{handle, 3, ERROR_INVALID_PARAMETER}, Case{handle, -16, ERROR_INVALID_PARAMETER}}) {
        SetLastError(0);
        EXPECT_FALSE(SetThreadPriority(c.thread, c.level));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(GetThreadPriority(handle), THREAD_PRIORITY_NORMAL);
    cadhost::FailThreadPriority(true);
    EXPECT_FALSE(SetThreadPriority(handle, THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A refused change leaves the recorded level alone.
    EXPECT_EQ(GetThreadPriority(handle), THREAD_PRIORITY_NORMAL);
}

}  // namespace
