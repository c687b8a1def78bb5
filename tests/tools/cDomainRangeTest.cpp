// The range of a scalar domain as the image output reads it: the number of
// values, validity, and values mapped to pixel values and pixel indexes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tools/cDomainRange.h"
#include "values/cDomainInteger.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cDomainVector.h"

namespace {

using qel::cDomain;
using qel::cDomainSingle;

// Checks how a range object takes in a domain through read() and then answers with bounds,
// scaling, a count of values, pixel values and indexes. The result of read() tells whether the
// domain is a scalar at all, while isValid() tells separately whether its numbers can be used. The
// mappings rest on the numbers read, so the tests read a domain first and then probe the edges: a
// single value, values outside the bounds, infinities, NaN and counts at the limit of 64 bits.
const double dInfinity = std::numeric_limits<double>::infinity();
const double dNaN = std::numeric_limits<double>::quiet_NaN();

TEST(cDomainRangeTest, ReadsTheIntegerKindsExactly) {
    struct Case {
        std::string szName;
        std::shared_ptr<cDomain> pDomain;
        double dMinimum, dMaximum, dScaling;
        unsigned long long ulValues;
    };
    // The expected bounds are already scaled: a natural domain up to 20 with scaling 0.5 ends at
    // 10 and has 20 + 1 = 21 values. The full signed range has 2^64 values, one more than an
    // unsigned long long can hold, so the largest number that fits is expected instead of a wrap
    // to 0.
    const std::vector<Case> cases = {
        {"natural 0..639", std::make_shared<qel::cDomainNaturalNumber>(639), 0, 639, 1, 640},
        {"natural 0..0", std::make_shared<qel::cDomainNaturalNumber>(0), 0, 0, 1, 1},
        {"8 bits", std::make_shared<qel::cDomainNaturalNumberBit>(8), 0, 255, 1, 256},
        {"scaled 0.5", std::make_shared<qel::cDomainNaturalNumber>(20, 0.5), 0, 10, 0.5, 21},
        // A tenth is no exact double: the count comes from the unscaled bounds.
        {"scaled 0.1", std::make_shared<qel::cDomainNaturalNumber>(639, 0.1), 0, 639 * 0.1, 0.1,
         640},
        {"integer -5..5", std::make_shared<qel::cDomainInteger>(-5, 5), -5, 5, 1, 11},
        {"signed 4 bits", std::make_shared<qel::cDomainIntegerBit>(4), -8, 7, 1, 16},
        {"63 bits", std::make_shared<qel::cDomainNaturalNumberBit>(63), 0, 9223372036854775807.0, 1,
         1ULL << 63},
        {"full signed range",
         std::make_shared<qel::cDomainInteger>(std::numeric_limits<long long>::min(),
                                               std::numeric_limits<long long>::max()),
         -9223372036854775808.0, 9223372036854775807.0, 1,
         std::numeric_limits<unsigned long long>::max()},
    };
    for (const Case& test : cases) {
        cDomainRange range;
        ASSERT_TRUE(range.read(test.pDomain.get())) << test.szName;
        EXPECT_TRUE(range.isValid()) << test.szName;
        // The bounds and the scaling are doubles and may differ by a few rounding steps; the count
        // below must match exactly.
        EXPECT_DOUBLE_EQ(range.getMinimum(), test.dMinimum) << test.szName;
        EXPECT_DOUBLE_EQ(range.getMaximum(), test.dMaximum) << test.szName;
        EXPECT_DOUBLE_EQ(range.getScalingFactor(), test.dScaling) << test.szName;
        EXPECT_EQ(range.getNumberOfValues(), test.ulValues) << test.szName;
    }
}

TEST(cDomainRangeTest, RefusesWhatIsNoScalar) {
    qel::cDomainNaturalNumberBit byte(8);
    // A vector is refused even though its only element is a scalar.
    qel::cDomainVector vector(std::vector<cDomainSingle*>{&byte});
    cDomainRange range;
    EXPECT_FALSE(range.read(nullptr));
    EXPECT_FALSE(range.read(&vector));
    // After a refusal the range must still answer, with no values and no index.
    EXPECT_EQ(range.getNumberOfValues(), 0u);
    unsigned long long ulIndex = 0;
    EXPECT_FALSE(range.toIndex(0, ulIndex));
}

TEST(cDomainRangeTest, BoundsOrScalingThatAreNoNumbersGiveNoValues) {
    for (double dScaling : {dNaN, dInfinity}) {
        qel::cDomainNaturalNumber domain(5, dScaling);
        cDomainRange range;
        // Reading succeeds because the domain is a scalar; only isValid() turns false. A caller
        // has to ask both.
        ASSERT_TRUE(range.read(&domain));
        EXPECT_FALSE(range.isValid()) << dScaling;
        EXPECT_EQ(range.getNumberOfValues(), 0u) << dScaling;
        unsigned long long ulIndex = 0;
        EXPECT_FALSE(range.toIndex(0, ulIndex));
        EXPECT_EQ(range.toPixelValue(3, 255), 0u);
    }
}

TEST(cDomainRangeTest, OtherKindsCountWithScalingOne) {
    qel::cDomainRational rational(qel::cDomainIntegerBit(4), qel::cDomainIntegerBit(3));
    cDomainRange range;
    ASSERT_TRUE(range.read(&rational));
    EXPECT_DOUBLE_EQ(range.getScalingFactor(), 1.0);
    // The expected count comes from the range's own bounds: with scaling 1, a span of 10.5 would
    // give trunc(10.5) + 1 = 11 values.
    EXPECT_EQ(
        range.getNumberOfValues(),
        static_cast<unsigned long long>(std::trunc(range.getMaximum() - range.getMinimum())) + 1);
}

TEST(cDomainRangeTest, PixelValuesSpanTheWholeScale) {
    cDomainRange byte;
    qel::cDomainNaturalNumberBit byteDomain(8);
    ASSERT_TRUE(byte.read(&byteDomain));
    cDomainRange half;
    qel::cDomainNaturalNumber halfDomain(127);
    ASSERT_TRUE(half.read(&halfDomain));
    cDomainRange two;
    qel::cDomainNaturalNumber twoDomain(1);
    ASSERT_TRUE(two.read(&twoDomain));
    cDomainRange one;
    qel::cDomainNaturalNumber oneDomain(0);
    ASSERT_TRUE(one.read(&oneDomain));
    cDomainRange offset;
    qel::cDomainInteger offsetDomain(-128, 127);
    ASSERT_TRUE(offset.read(&offsetDomain));

    struct Case {
        const cDomainRange* pRange;
        double dValue;
        unsigned int uiLargest, uiPixel;
    };
    // With n values from the minimum on, the expected pixel is (value - minimum) * largest / (n -
    // 1), rounded. So 64 in 0..127 gives 64 * 255 / 127, about 128.504, and becomes 129; 0 in
    // -128..127 gives 128. For a single value n - 1 is 0 and the formula has no result, so 0 is
    // expected. Values outside the bounds, infinities included, go to the nearer end, and NaN
    // gives 0.
    const std::vector<Case> cases = {
        {&byte, 0, 255, 0},
        {&byte, 255, 255, 255},
        {&byte, 10, 255, 10},
        {&byte, 128, 255, 128},
        {&half, 127, 255, 255},
        {&half, 64, 255, 129},
        {&two, 0, 255, 0},
        {&two, 1, 255, 255},
        {&one, 0, 255, 0},
        {&byte, -3, 255, 0},
        {&byte, 300, 255, 255},
        {&byte, dNaN, 255, 0},
        {&byte, dInfinity, 255, 255},
        {&byte, -dInfinity, 255, 0},
        {&offset, -128, 255, 0},
        {&offset, 127, 255, 255},
        {&offset, 0, 255, 128},
        {&byte, 255, 15, 15},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.pRange->toPixelValue(test.dValue, test.uiLargest), test.uiPixel)
            << test.dValue << " of " << test.pRange->getNumberOfValues() << " values";
    }
}

TEST(cDomainRangeTest, IndexesAreRoundedAndBounded) {
    qel::cDomainNaturalNumber scaled(20, 0.5);
    cDomainRange range;
    ASSERT_TRUE(range.read(&scaled));
    struct Case {
        double dValue;
        bool bInside;
        unsigned long long ulIndex;
    };
    // The index is the value divided by 0.5 and rounded, and the rounded number must lie in 0..20.
    // 5.2 gives 10.4 and so 10, 5.3 gives 10.6 and so 11. -0.2 gives -0.4, which rounds to 0 and
    // is inside; -0.3 gives -0.6, which rounds to -1 and is outside. In the same way 10.2 still
    // gives 20, while 10.3 would give 21. 1e300 is finite but too large for the index type, so it
    // must be turned down too.
    const std::vector<Case> cases = {
        {0, true, 0},     {10, true, 20},        {5.2, true, 10},        {5.3, true, 11},
        {-0.2, true, 0},  {-0.3, false, 0},      {10.2, true, 20},       {10.3, false, 0},
        {dNaN, false, 0}, {dInfinity, false, 0}, {-dInfinity, false, 0}, {1e300, false, 0},
    };
    for (const Case& test : cases) {
        // 99 is none of the expected indexes, so a call that returns true without setting the
        // index fails. What the variable holds after false is left open.
        unsigned long long ulIndex = 99;
        EXPECT_EQ(range.toIndex(test.dValue, ulIndex), test.bInside) << test.dValue;
        if (test.bInside) {
            EXPECT_EQ(ulIndex, test.ulIndex) << test.dValue;
        }
    }
}

}  // namespace
