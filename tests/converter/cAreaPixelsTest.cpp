// The pixels an area paints, kept as runs down columns and along rows:
// every sequence reads back as given, also at the ends of the numbers (the
// lowest two stand for a missing entry and for minus zero).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "converter/cAreaPixels.h"

namespace {

using nConvertToQel::nConvertReduced::cAreaPixels;
using tPixel = cAreaPixels::tPixel;

// Expands the runs into a plain list through forEach, in the order it visits them, so a comparison
// with the given list checks the order as well as the pixels.
std::vector<tPixel> readBack(const cAreaPixels& pixels) {
    std::vector<tPixel> vecRead;
    pixels.forEach([&](const tPixel& pixel) { vecRead.push_back(pixel); });
    return vecRead;
}

// Compares x and y position by position. The lengths are compared first, since the loop indexes
// both lists by the size of the first.
bool same(const std::vector<tPixel>& vecFirst, const std::vector<tPixel>& vecSecond) {
    if (vecFirst.size() != vecSecond.size()) return false;
    for (std::size_t i = 0; i < vecFirst.size(); ++i) {
        if (vecFirst[i].x != vecSecond[i].x || vecFirst[i].y != vecSecond[i].y) return false;
    }
    return true;
}

TEST(cAreaPixelsTest, EverySequenceReadsBackAsGiven) {
    constexpr std::int32_t iLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t iHighest = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* szName;
        std::vector<tPixel> vecPixels;
    };
    // Where iHighest is followed by iLowest, one more would overflow the signed number, so no run
    // may be continued by simply adding one there.
    for (const Case& testCase : std::vector<Case>{
             {"none", {}},
             {"a column", {{3, 4}, {3, 5}, {3, 6}, {3, 7}}},
             {"a gap, a step back and the next column",
              {{3, 4}, {3, 6}, {3, 7}, {3, 6}, {4, 7}, {4, 8}, {3, 9}}},
             {"the same pixel twice", {{1, 1}, {1, 1}, {1, 2}}},
             {"a row", {{3, 4}, {4, 4}, {5, 4}, {6, 4}}},
             {"a row, then a column from its end", {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}},
             {"a column, then a row from its end", {{1, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 2}}},
             {"a row through zero, then a step back", {{-1, 5}, {0, 5}, {1, 5}, {0, 5}}},
             {"the highest x", {{iHighest - 1, 0}, {iHighest, 0}, {iLowest, 0}}},
             {"negative rows through zero", {{-2, -2}, {-2, -1}, {-2, 0}, {-2, 1}}},
             {"the highest row", {{0, iHighest - 1}, {0, iHighest}, {0, iLowest}}},
             {"after a missing entry and minus zero",
              {{iLowest, iLowest},
               {iLowest, iLowest + 1},
               {iLowest, iLowest + 2},
               {5, iLowest + 1},
               {5, iLowest + 2},
               {5, iLowest + 3},
               {iLowest + 1, 7},
               {iLowest + 1, 8}}}}) {
        cAreaPixels pixels;
        for (const tPixel& pixel : testCase.vecPixels) pixels.push_back(pixel);
        // The checks below read the pixels after the storage was trimmed; the random sequence
        // further down is read without this call.
        pixels.shrink_to_fit();
        EXPECT_EQ(pixels.size(), testCase.vecPixels.size()) << testCase.szName;
        EXPECT_EQ(pixels.empty(), testCase.vecPixels.empty()) << testCase.szName;
        EXPECT_TRUE(same(readBack(pixels), testCase.vecPixels)) << testCase.szName;
    }
    // Columns and rows painted in stretches, with random breaks.
    std::mt19937 random(5);
    // The expected sequence is built first, since each step continues from its last pixel. The
    // fixed seed repeats the same draws in every run.
    std::vector<tPixel> vecPixels;
    bool bAcross = false;
    for (int i = 0; i < 2000; ++i) {
        // The first pixel has to come from here, as the other branches read back(). Later about
        // one step in nine starts a new stretch.
        if (vecPixels.empty() || random() % 9 == 0) {
            // The cast comes before the subtraction, so y is signed and lies in -25 to 24: a draw
            // of 10 gives -15, where unsigned arithmetic would wrap.
            vecPixels.emplace_back(static_cast<std::int32_t>(random() % 7),
                                   static_cast<std::int32_t>(random() % 50) - 25);
            // The direction is drawn only at a break and holds for the whole stretch.
            bAcross = random() % 2 == 0;
        } else if (bAcross) {
            vecPixels.emplace_back(vecPixels.back().x + 1, vecPixels.back().y);
        } else {
            vecPixels.emplace_back(vecPixels.back().x, vecPixels.back().y + 1);
        }
    }
    cAreaPixels pixels;
    for (const tPixel& pixel : vecPixels) pixels.push_back(pixel);
    EXPECT_EQ(pixels.size(), vecPixels.size());
    EXPECT_TRUE(same(readBack(pixels), vecPixels));
}

}  // namespace
