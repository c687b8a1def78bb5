// Sorting numbers by their digits gives what std::sort gives: for few and
// many numbers, numbers that share digits or differ only in their highest
// ones, repeats and the extreme values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "converter/nSortNumbers.h"

namespace {

using nConvertToQel::sortNumbers;

// Numbers of the kind: random bits under the mask, then shifted up.
template <class tNumber>
std::vector<tNumber> numbers(std::size_t uiCount, tNumber mask, unsigned int uiShift,
                             unsigned int uiSeed) {
    std::mt19937_64 random(uiSeed);
    std::vector<tNumber> vecNumbers(uiCount);
    for (tNumber& number : vecNumbers) number = static_cast<tNumber>((random() & mask) << uiShift);
    return vecNumbers;
}

template <class tNumber>
void expectSortedAsStdSort(std::vector<tNumber> vecNumbers, const std::string& szCase) {
    std::vector<tNumber> vecExpected = vecNumbers;
    std::sort(vecExpected.begin(), vecExpected.end());
    sortNumbers(vecNumbers);
    EXPECT_EQ(vecNumbers, vecExpected) << szCase;
}

template <class tNumber>
void expectAllCasesSorted() {
    constexpr tNumber all = std::numeric_limits<tNumber>::max();
    constexpr unsigned int uiBits = sizeof(tNumber) * 8;
    struct Case {
        std::string szName;
        std::size_t uiCount;
        tNumber mask;
        unsigned int uiShift;
    };
    const std::vector<Case> vecCases = {
        {"empty", 0, all, 0},
        {"few", 100, all, 0},
        {"many of all bits", 50000, all, 0},
        {"many repeats", 50000, 7, 0},
        {"all equal", 50000, 0, 0},
        // Only the highest digit, or one in the middle, tells them apart.
        {"highest bits", 50000, 15, uiBits - 4},
        {"middle digit", 50000, 0x7FF, 11},
        {"low and high words", 50000, all, uiBits / 2},
    };
    for (const Case& test : vecCases) {
        for (const unsigned int uiSeed : {1u, 2u}) {
            expectSortedAsStdSort(numbers<tNumber>(test.uiCount, test.mask, test.uiShift, uiSeed),
                                  test.szName);
        }
    }
    // The extremes among many numbers.
    std::vector<tNumber> vecExtremes = numbers<tNumber>(20000, all, 0, 3);
    vecExtremes[7] = all;
    vecExtremes[9000] = 0;
    vecExtremes.push_back(all);
    expectSortedAsStdSort(vecExtremes, "extremes");
}

TEST(nSortNumbersTest, ThirtyTwoBitNumbersAreSortedAsStdSortDoes) {
    expectAllCasesSorted<std::uint32_t>();
}

TEST(nSortNumbersTest, SixtyFourBitNumbersAreSortedAsStdSortDoes) {
    expectAllCasesSorted<std::uint64_t>();
}

}  // namespace
