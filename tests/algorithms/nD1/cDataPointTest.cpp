/*
 * Checks the orderings of points and ranges through std::set, which sorts by operator< and drops
 * an element when neither it nor a stored one is less than the other.
 */
#include <gtest/gtest.h>

#include <set>

#include "algorithms/nD1/cDataPoint.h"
#include "algorithms/nD1/cDataPointRange.h"

using qel::algorithms::nD1::cDataPoint;
using qel::algorithms::nD1::cDataPointRange;

TEST(cDataPointTest, OrdersByPositionThenValue) {
    std::set<cDataPoint<unsigned int, double>> points{{2, 1.0}, {1, 5.0}, {1, -3.0}, {2, 1.0}};
    ASSERT_EQ(points.size(), 3u);
    auto it = points.begin();
    EXPECT_EQ(it->x, 1u);
    EXPECT_EQ(it->y, -3.0);
    ++it;
    EXPECT_EQ(it->y, 5.0);
    ++it;
    EXPECT_EQ(it->x, 2u);
}

TEST(cDataPointTest, RangesOrderByPositionThenLowerThenUpperBound) {
    using tRange = cDataPointRange<unsigned long, double>;
    // {1, 0.0, 2.0} and {1, 0.0, 1.0} differ only in the upper bound; an ordering without it would
    // leave three ranges.
    std::set<tRange> ranges{{1, 0.0, 2.0}, {1, 0.0, 1.0}, {0, 9.0, 9.0}, {1, -1.0, 5.0}};
    std::vector<tRange> ordered(ranges.begin(), ranges.end());
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[0].x, 0u);
    EXPECT_EQ(ordered[1].minY, -1.0);
    EXPECT_EQ(ordered[2].maxY, 1.0);
    EXPECT_EQ(ordered[3].maxY, 2.0);
    EXPECT_FALSE(tRange(1, 0.0, 1.0) < tRange(1, 0.0, 1.0));
}
