// The spread of a set of colours: whether some colour of it lies too far
// from some colour of another set, answered as by comparing every pair.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "converter/cAreaNeighbourNode.h"
#include "converter/cColorSpread.h"
#include "tests/converter/reducedTestSupport.h"

namespace {

using namespace qelTest;

// A picture of many colours, near each other or far, in colour or grey, and
// the list of its colours.
struct Picture {
    // Declared before pReduced, which is built from this image, so that it is destroyed after it.
    ImagePtr pImage;
    std::unique_ptr<cReducedImage> pReduced;

    Picture(bool bGrey, unsigned int uiSeed) {
        std::mt19937 random(uiSeed);
        // Narrow channels make near colours common, wide ones far ones.
        std::uniform_int_distribution<int> narrow(100, 110);
        std::uniform_int_distribution<int> wide(0, 255);
        // Of the arguments x, x + 1 and x + 2 that a colour pixel passes, exactly one divides by
        // 3, so each colour has one wide channel and two narrow ones: red at x = 0, blue at x = 1,
        // green at x = 2. In a grey picture every third column draws from the wide range.
        auto channel = [&](unsigned long x) {
            return static_cast<unsigned char>(x % 3 == 0 ? wide(random) : narrow(random));
        };
        if (bGrey) {
            pImage = paletteImage(64, 8, 8, greyRamp(8),
                                  [&](unsigned long x, unsigned long) { return channel(x); });
        } else {
            pImage = colorImage(64, 8, 24, [&](unsigned long x, unsigned long) {
                return rgb(channel(x), channel(x + 1), channel(x + 2));
            });
        }
        pReduced = std::make_unique<cReducedImage>(*pImage);
    }
    const nConvertToQel::cColorNumbers& numbers() const { return pReduced->getColorNumbers(); }
};

// Draws between one and uiMost colours by their numbers, so the set is never empty. A number drawn
// twice keeps one entry with the flag drawn last, so the set can be smaller than the count drawn.
// The picture must have at least one colour, or the upper bound uiColors - 1 would wrap around.
tNode::tColors randomColors(const Picture& picture, std::mt19937& random, std::size_t uiMost) {
    const auto uiColors = static_cast<tNode::tColors::tColor>(picture.numbers().numberOfColors());
    std::uniform_int_distribution<tNode::tColors::tColor> anyColor(0, uiColors - 1);
    std::uniform_int_distribution<std::size_t> count(1, uiMost);
    std::bernoulli_distribution small(0.3);
    tNode::tColors colors;
    for (std::size_t i = count(random); i > 0; --i) {
        colors[anyColor(random)] = tNode::tColorCount(1, small(random));
    }
    return colors;
}

// Takes tNode::areTooDifferent as the reference and asks the spread the same question, for 400
// pairs of sets under six pairs of limits in each picture.
TEST(cColorSpreadTest, TooDifferentAsByEveryPair) {
    struct Limits {
        unsigned long ulMaxAreaDiff;
        unsigned long ulMaxDiff;
    };
    // The small colours' limit larger, smaller, equal; limits 0 and beyond
    // every distance.
    const std::vector<Limits> vecLimits{{2, 16}, {20, 4}, {8, 8}, {0, 0}, {0, 765}, {765, 0}};
    for (const bool bGrey : {false, true}) {
        const Picture picture(bGrey, bGrey ? 5 : 3);
        std::mt19937 random(11);
        // Counts the reference's answers, near at index 0 and too different at index 1, 2400 in
        // all for a picture. Without both kinds a spread that gave one constant answer could pass.
        int aAnswers[2] = {0, 0};
        for (int iCase = 0; iCase < 400; ++iCase) {
            const tNode::tColors first = randomColors(picture, random, 12);
            const tNode::tColors second = randomColors(picture, random, 4);
            // Made at once, and colour by colour.
            const cColorSpread spread(first, picture.numbers());
            cColorSpread added;
            for (const auto& color : first) {
                // Passes on the colour's number and its small flag but not its count, so the
                // answers must not depend on how many pixels have the colour.
                added.add(color.first, color.second.second, picture.numbers());
            }
            for (const Limits& limits : vecLimits) {
                const bool bExpected = tNode::areTooDifferent(
                    first, second, picture.numbers(), limits.ulMaxAreaDiff, limits.ulMaxDiff);
                ++aAnswers[bExpected ? 1 : 0];
                EXPECT_EQ(spread.isTooDifferentFrom(second, picture.numbers(), limits.ulMaxAreaDiff,
                                                    limits.ulMaxDiff),
                          bExpected)
                    << bGrey << " " << iCase << " " << limits.ulMaxAreaDiff;
                EXPECT_EQ(added.isTooDifferentFrom(second, picture.numbers(), limits.ulMaxAreaDiff,
                                                   limits.ulMaxDiff),
                          bExpected);
            }
        }
        // Both answers come up often.
        EXPECT_GT(aAnswers[0], 50) << bGrey;
        EXPECT_GT(aAnswers[1], 50) << bGrey;
    }
}

// Checks what a caller may conclude from covers(): if the spread of own covers the added colours,
// then any set that own is near is also near the added ones, so adding them cannot turn a near
// answer into a too different one.
TEST(cColorSpreadTest, CoveredColoursStayNearWhatTheSpreadIsNear) {
    // Limits where the small colours' limit is not the smaller one.
    const std::vector<std::pair<unsigned long, unsigned long>> vecLimits{{2, 16}, {8, 8}, {0, 40}};
    for (const bool bGrey : {false, true}) {
        const Picture picture(bGrey, bGrey ? 8 : 6);
        std::mt19937 random(13);
        int iCovered = 0;
        for (int iCase = 0; iCase < 2000; ++iCase) {
            // Many own colours against few added ones make covering likelier, and few other
            // colours make it likelier that own is near them; a case tests something only when
            // both hold.
            const tNode::tColors own = randomColors(picture, random, 16);
            const tNode::tColors added = randomColors(picture, random, 2);
            const tNode::tColors other = randomColors(picture, random, 3);
            const cColorSpread spread(own, picture.numbers());
            // Colours that are not covered carry no promise either way, so these cases are left
            // out instead of being expected to be too different.
            if (!spread.covers(added, picture.numbers())) continue;
            ++iCovered;
            for (const auto& limits : vecLimits) {
                // The promise runs one way: where own is already too different from other, the
                // added colours may be near it or not.
                if (tNode::areTooDifferent(own, other, picture.numbers(), limits.first,
                                           limits.second)) {
                    continue;
                }
                EXPECT_FALSE(tNode::areTooDifferent(added, other, picture.numbers(), limits.first,
                                                    limits.second))
                    << bGrey << " " << iCase << " " << limits.first;
            }
        }
        // Keeps the test from passing with nothing checked, as it would if covers() always
        // answered false.
        EXPECT_GT(iCovered, 50) << bGrey;
    }
}

// The distance of two colours, the sum of their channel differences, equals the largest difference
// among four sums: r+g+b, r+g-b, r-g+b and -r+g+b. These are the diagonals, and a colour inside
// the range of each is no farther from any point than the farthest of the colours that span the
// ranges.
TEST(cColorSpreadTest, ACoveredColourLiesWithinEveryDiagonal) {
    struct Case {
        RGBQUAD added;
        bool bSmall;
        bool bCovered;
    };
    // A small grey 100 and an area's 50,60,70: a small colour is measured
    // against both, another against the area's alone. One step along two
    // channels leaves two diagonals as they were.
    const std::vector<RGBQUAD> vecColors{rgb(100, 100, 100), rgb(50, 60, 70), rgb(101, 99, 100),
                                         rgb(100, 100, 101), rgb(51, 60, 70), rgb(50, 61, 69),
                                         rgb(75, 80, 85)};
    const ColorList list(vecColors);
    auto number = [&](const RGBQUAD& color) {
        return list(rgbColor(color.rgbRed, color.rgbGreen, color.rgbBlue));
    };
    tNode::tColors own;
    own[number(vecColors[0])] = tNode::tColorCount(1, true);
    own[number(vecColors[1])] = tNode::tColorCount(1, false);
    const cColorSpread spread(own, list.numbers());
    // Grey 100 has the sums 300, 100, 100, 100 and 50,60,70 has 180, 40, 60, 80. The small
    // 101,99,100 gives 300, 100, 102, 98 and fails on the third alone, so checking fewer diagonals
    // would miss it. The small 75,80,85 gives 240, 70, 80, 90, inside all four ranges; as an
    // area's colour it meets only the single point 50,60,70 and is not covered.
    for (const Case& testCase : std::vector<Case>{{vecColors[0], true, true},
                                                  {vecColors[0], false, false},
                                                  {vecColors[1], false, true},
                                                  {vecColors[2], true, false},
                                                  {vecColors[3], true, false},
                                                  {vecColors[4], false, false},
                                                  {vecColors[5], false, false},
                                                  {vecColors[6], true, true},
                                                  {vecColors[6], false, false}}) {
        tNode::tColors added;
        added[number(testCase.added)] = tNode::tColorCount(1, testCase.bSmall);
        EXPECT_EQ(spread.covers(added, list.numbers()), testCase.bCovered)
            << int(testCase.added.rgbRed) << "," << int(testCase.added.rgbGreen) << ","
            << int(testCase.added.rgbBlue) << " " << testCase.bSmall;
    }
}

TEST(cColorSpreadTest, AColourAtTheLimitIsNear) {
    struct Case {
        double dOther;
        bool bOtherSmall;
        bool bTooDifferent;
    };
    // Red 100 and 110,3,3 of areas and a small red 90; limits 2 and, for
    // small ones, 16: a small red from 100 to 106 lies within 16 of all.
    const ColorList list({rgb(110, 3, 3)});
    tNode::tColors own;
    own[list(redColor(100))] = tNode::tColorCount(1, false);
    own[list(rgbColor(110, 3, 3))] = tNode::tColorCount(1, false);
    own[list(redColor(90))] = tNode::tColorCount(1, true);
    // Area red 102 is 2 from red 100 but 8 + 3 + 3 = 14 from 110,3,3, over the limit of 2. Small
    // red 106 is exactly 16 from the small 90 and still near, while 107 is 17 from it. Small red
    // 99 fails at the other end, 11 + 3 + 3 = 17 from 110,3,3.
    for (const Case& testCase : std::vector<Case>{{102, false, true},
                                                  {106, false, true},
                                                  {100, true, false},
                                                  {106, true, false},
                                                  {107, true, true},
                                                  {99, true, true}}) {
        tNode::tColors other;
        other[list(redColor(testCase.dOther))] = tNode::tColorCount(1, testCase.bOtherSmall);
        EXPECT_EQ(
            cColorSpread(own, list.numbers()).isTooDifferentFrom(other, list.numbers(), 2, 16),
            testCase.bTooDifferent)
            << testCase.dOther;
        // The same table is put to the comparison of every pair, so the expected answers are
        // checked against the reference as well as the spread.
        EXPECT_EQ(tNode::areTooDifferent(own, other, list.numbers(), 2, 16), testCase.bTooDifferent)
            << testCase.dOther;
    }
}

// With no colour on one side there is no pair to exceed a limit, so the answer is near even at
// limits of 0, the strictest. Both sides are tried empty, against reds 255 apart, so that the
// starting values of an unfilled spread cannot pass for colours.
TEST(cColorSpreadTest, AnEmptySpreadIsNearEverything) {
    const ColorList list;
    tNode::tColors colors;
    colors[list(redColor(0))] = tNode::tColorCount(1, true);
    colors[list(redColor(255))] = tNode::tColorCount(1, false);
    EXPECT_FALSE(cColorSpread().isTooDifferentFrom(colors, list.numbers(), 0, 0));
    EXPECT_FALSE(cColorSpread(colors, list.numbers())
                     .isTooDifferentFrom(tNode::tColors(), list.numbers(), 0, 0));
}

}  // namespace
