// The general path's position list with a time limit.
#include <gtest/gtest.h>

#include <ctime>
#include <list>

#include "tests/tools/objectTestSupport.h"
#include "tools/cEvalueDeadline.h"
#include "tools/cEvaluePositionListMemLimitSec.h"

namespace {

using namespace qelTest;

// Checks that a position list with a deadline stores a point before its false result tells the
// evaluation to end. The late list has a limit of 1 second begun 5 seconds ago, so its first call
// is past it, yet the point is in the list. With limit 0 the same start stops nothing.
TEST(cEvaluePositionListMemLimitSecTest, StoresThePointAndStopsOncePastTheDeadline) {
    const std::list<qel::cVectorProperty> red{propertyOf(uiKindColor, {255, 0, 0})};
    const cEvalueDeadline past(1, std::time(nullptr) - 5);
    cEvaluePositionListMemLimitSec late(10, nullptr, true, past);
    EXPECT_FALSE(late.evaluePosition(positionOf({1, 2}), red));
    ASSERT_EQ(late.positionData.size(), 1u);
    EXPECT_EQ(late.positionData.front().first.getValue(2), 2.0);

    const cEvalueDeadline none(0, std::time(nullptr) - 5);
    cEvaluePositionListMemLimitSec onTime(10, nullptr, true, none);
    EXPECT_TRUE(onTime.evaluePosition(positionOf({1, 2}), red));
    EXPECT_TRUE(onTime.evaluePosition(positionOf({}), red));
    EXPECT_EQ(onTime.positionData.size(), 2u);
}

}  // namespace
