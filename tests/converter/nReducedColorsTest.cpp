// Colour distances: the sum of the absolute entry differences, rounded half
// away from zero, whether the colours keep small whole numbers in their own
// word or list their entries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "converter/nReducedColors.h"
#include "tests/converter/reducedTestSupport.h"
#include "values/cVectorProperty.h"

namespace {

using nConvertToQel::nConvertReduced::isWithin;
using nConvertToQel::nConvertReduced::roundedDistance;

// Builds a colour with as many entries as the list. Entries are numbered from 1, so entry i takes
// vecValues[i - 1]; an empty list skips the loop and gives a colour without entries.
qel::cVectorProperty colorOf(const std::vector<double>& vecValues) {
    qel::cVectorProperty color(1, static_cast<unsigned int>(vecValues.size()));
    for (unsigned int i = 1; i <= vecValues.size(); ++i) color.setValue(i, vecValues[i - 1]);
    return color;
}

TEST(nReducedColorsTest, DistancesOfWholeAndOtherEntries) {
    struct tCase {
        const char* szName;
        std::vector<double> vecFirst;
        std::vector<double> vecSecond;
        unsigned long long ulDistance;
    };
    // The sum is rounded, not each difference: 1.25 and 0.25 add up to 1.5, which gives 2, while
    // rounding them singly would give 1. Entries the second colour lacks count as 0, so {10, 20,
    // 30} against {10} gives 20 + 30 = 50.
    const std::vector<tCase> cases = {
        {"same colour", {10, 20, 30}, {10, 20, 30}, 0},
        {"every entry apart", {10, 20, 30}, {13, 16, 30}, 7},
        {"negative entries", {-5, 0, 3}, {4, -2, 3}, 11},
        {"the ends of the word", {524287, -524288, 0}, {-524288, 524287, 0}, 2097150},
        {"one grey entry", {200}, {55}, 145},
        {"no entries", {}, {}, 0},
        // The second's entries past the first's count are not summed.
        {"a shorter first", {10}, {12, 99, 99}, 2},
        {"a longer first", {10, 20, 30}, {10}, 50},
        {"a fraction rounds up at a half", {1.25, 0, 0}, {0, 0.25, 0}, 2},
        {"a fraction rounds down", {0.2, 0, 0}, {0, 0, 0}, 0},
        {"beyond the word", {1048576, 0, 0}, {0, 0, 0}, 1048576},
        {"four entries, listed", {1, 2, 3, 4}, {4, 3, 2, 1}, 8},
        {"one listed, one in its word", {1, 2, 3, 4}, {1, 2, 3}, 4},
    };
    for (const tCase& c : cases) {
        const qel::cVectorProperty first = colorOf(c.vecFirst);
        const qel::cVectorProperty second = colorOf(c.vecSecond);
        EXPECT_EQ(c.ulDistance, roundedDistance(first, second)) << c.szName;
        // The limit is inclusive: a distance of 7 is within 7 but not within 6.
        EXPECT_TRUE(isWithin(first, second, c.ulDistance)) << c.szName;
        // At distance 0 the unsigned subtraction would wrap to the largest limit, which does not
        // exclude equal colours.
        if (c.ulDistance != 0) {
            EXPECT_FALSE(isWithin(first, second, c.ulDistance - 1)) << c.szName;
        }
    }
    // A sum that is not a number has no integer value to convert to, so the largest unsigned value
    // is expected as its distance.
    const qel::cVectorProperty notANumber = colorOf({std::nan(""), 0, 0});
    EXPECT_EQ(~0ULL, roundedDistance(notANumber, qelTest::rgbColor(0, 0, 0)));
}

}  // namespace
