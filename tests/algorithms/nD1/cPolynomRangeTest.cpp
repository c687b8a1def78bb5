/*
 * Checks polynomials whose factors are ranges instead of numbers, for two unsigned position types.
 * Ranges are set by hand to test the size sum and the printing, then computed by evalue from data
 * ranges, where a factor is determined once its minimum and maximum meet.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "algorithms/nD1/cPolynomRange.h"

using qel::algorithms::nD1::cDataPointRange;
using qel::algorithms::nD1::cPolynomRange;
using tFactor = qel::algorithms::nLinearInequation::cRangeFactor<double>;

template <class tX>
class cPolynomRangeTest : public ::testing::Test {};
using PositionTypes = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(cPolynomRangeTest, PositionTypes);

TYPED_TEST(cPolynomRangeTest, TellsWhetherEveryFactorIsDetermined) {
    cPolynomRange<TypeParam, double> p;
    EXPECT_TRUE(p.getRangeSizeSumIsNull());
    EXPECT_EQ(p.getRangeSizeSum(), 0.0);
    // A factor range lists its minimum, whether that is infinite, its maximum and whether that is
    // infinite.
    p.vecFactors = {{2, false, 2, false}, {0, false, 0, false}};
    EXPECT_TRUE(p.getRangeSizeSumIsNull());
    // An infinite flag alone leaves the factor undetermined, though both its numbers are still 0.
    p.vecFactors[1].bMaxInfinite = true;
    EXPECT_FALSE(p.getRangeSizeSumIsNull());
    p.vecFactors = {{1, false, 4, false}, {-1, false, 0.5, false}, {7, true, 9, false}};
    EXPECT_FALSE(p.getRangeSizeSumIsNull());
    EXPECT_EQ(p.getRangeSizeSum(), 3.0 + 1.5 + 2.0);  // flags are not looked at
}

TYPED_TEST(cPolynomRangeTest, PrintsTheFactorRangesOtherThanZero) {
    cPolynomRange<TypeParam, double> p;
    p.vecFactors = {{0, false, 0, false}, {0, true, 5, false}, {1, false, 1, false}};
    std::ostringstream out;
    p.print(out);
    EXPECT_EQ(out.str(), "fp( x ) = [-inf ... 5] * x^1 + [1 ... 1] * x^2\n");
    // Both numbers are 0, but the infinite maximum makes this a range other than zero, so it is
    // printed.
    p.vecFactors = {{0, false, 0, true}};
    std::ostringstream open;
    p.print(open);
    EXPECT_EQ(open.str(), "fp( x ) = [0 ... inf] * x^0\n");
}

TYPED_TEST(cPolynomRangeTest, SolvesTheFactorRangesOfTheDataRanges) {
    using tRange = cDataPointRange<TypeParam, double>;
    cPolynomRange<TypeParam, double> p;
    const std::vector<tRange> ranges = {{0, 1, 1}, {1, 3, 3}, {3, 0, 2}};
    const auto constraints = p.createLinearInequations(ranges, 2);
    ASSERT_EQ(constraints.size(), 3u);
    EXPECT_EQ(constraints[2].vecFactorsX, (std::vector<double>{1, 3}));
    // The third range has its 1 in the third place, one place per range.
    EXPECT_EQ(constraints[2].vecFactorsY, (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(constraints[2].constant, 0.0);
    EXPECT_TRUE(constraints[2].bPositive);

    // 1 + 2 x through the first two; the first factor is then determined.
    p.evalue({{0, 1, 1}, {1, 3, 3}}, 2);
    ASSERT_EQ(p.vecFactors.size(), 2u);
    EXPECT_TRUE(p.getRangeSizeSumIsNull());
    EXPECT_EQ(p.vecFactors[0].min, 1.0);
    EXPECT_EQ(p.vecFactors[1].min, 2.0);
    // One exact value at 0 leaves the slope open.
    p.evalue({{0, 1, 1}}, 2);
    // At position 0 the powers are 1 and 0, so the value fixes only the first factor.
    ASSERT_EQ(p.vecFactors.size(), 2u);
    EXPECT_FALSE(p.getRangeSizeSumIsNull());
    EXPECT_EQ(p.vecFactors[0].min, 1.0);
    EXPECT_EQ(p.vecFactors[0].max, 1.0);
}
