// The time limit of an evaluation in whole seconds.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "tools/cEvalueDeadline.h"

namespace {

// Checks when a time limit counts as exceeded, with times passed in and with the system clock. The
// comparison is strict: with limit 5 from 1000 on, 1005 is still within and 1006 is past. Limit 0
// means no limit, and a clock set back before the start must not look like a huge time passed.
TEST(cEvalueDeadlineTest, ExceededOnlyWhenMoreSecondsThanTheLimitPassed) {
    struct Case {
        unsigned long ulLimit;
        std::time_t tNow;
        bool bExceeded;
    };
    const std::time_t tStart = 1000;
    const std::vector<Case> cases = {
        {0, 1000, false}, {0, 999999, false}, {5, 1000, false}, {5, 1005, false},
        {5, 1006, true},  {1, 1002, true},    {5, 10, false},   {~0ul, 999999999, false},
    };
    for (const Case& test : cases) {
        const cEvalueDeadline deadline(test.ulLimit, tStart);
        EXPECT_EQ(deadline.isExceeded(test.tNow), test.bExceeded)
            << test.ulLimit << " s at " << test.tNow;
        EXPECT_EQ(deadline.hasLimit(), test.ulLimit != 0);
    }
}

TEST(cEvalueDeadlineTest, StartsNow) {
    const std::time_t tBefore = std::time(nullptr);
    const cEvalueDeadline deadline(3);
    // The second may change between the calls, so the start is only held between two clock
    // readings.
    EXPECT_GE(deadline.getStartTime(), tBefore);
    EXPECT_LE(deadline.getStartTime(), std::time(nullptr));
    EXPECT_EQ(deadline.getTimeLimit(), 3u);
    EXPECT_FALSE(deadline.isExceeded());
    EXPECT_TRUE(cEvalueDeadline(1, std::time(nullptr) - 10).isExceeded());
    EXPECT_FALSE(cEvalueDeadline(0, std::time(nullptr) - 10).isExceeded());
}

}  // namespace
