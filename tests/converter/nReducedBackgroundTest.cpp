// The background of the reduced conversion: chosen by the large areas and
// the points near each colour, and the colours near it dropped; and the
// index that finds near colours without comparing all.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "converter/cNearColorIndex.h"
#include "converter/cNearColorSums.h"
#include "converter/nReducedBackground.h"
#include "converter/nReducedColors.h"
#include "tests/converter/reducedTestSupport.h"

namespace {

using namespace qelTest;

// Nodes of given sizes filed under colours, owned by the test.
class Nodes {
public:
    void add(tResultMap& mapResult, double dRed, unsigned int uiPoints) {
        tNode* pNode = *owner.setNodes.insert(new tNode()).first;
        for (unsigned int i = 0; i < uiPoints; ++i) pNode->points.insert(tPixel(i, 0));
        mapResult.addCopy(redColor(dRed), pNode);
        mapResult.group();
    }

    void add(tResultMap& mapResult, const qel::cVectorProperty& color, unsigned int uiPoints) {
        tNode* pNode = *owner.setNodes.insert(new tNode()).first;
        for (unsigned int i = 0; i < uiPoints; ++i) pNode->points.insert(tPixel(i, 0));
        mapResult.addCopy(color, pNode);
        mapResult.group();
    }

private:
    NodeSetOwner owner;
};

// The choice as written: every node adds to the score of every colour near
// its own, found by comparing all colours.
std::unique_ptr<qel::cVectorProperty> chooseByEveryNode(const tResultMap& mapResult,
                                                        const cReducedSettings& settings) {
    std::map<qel::cVectorProperty, unsigned long long> mapArea;
    std::map<qel::cVectorProperty, unsigned long long> mapPoint;
    std::set<qel::cVectorProperty> setColors;
    forEachResultNode(mapResult, [&](const qel::cVectorProperty& color, std::size_t) {
        setColors.insert(color);
    });
    forEachResultNode(mapResult, [&](const qel::cVectorProperty& color, std::size_t uiPoints) {
        for (const qel::cVectorProperty& other : setColors) {
            if (uiPoints >= settings.minPointsForArea) {
                if (isWithin(color, other, settings.maxAreaDiff)) ++mapArea[other];
            } else if (isWithin(color, other, settings.maxDiff)) {
                mapPoint[other] += uiPoints;
            }
        }
    });
    std::unique_ptr<qel::cVectorProperty> pChosen;
    unsigned long long ulBest = 0;
    for (const auto& area : mapArea) {
        const unsigned long long ulValue = 14 * area.second + mapPoint[area.first];
        if (pChosen == nullptr || ulValue > ulBest) {
            pChosen = std::make_unique<qel::cVectorProperty>(area.first);
            ulBest = ulValue;
        }
    }
    return pChosen;
}

cReducedSettings settingsFor(unsigned int uiMinPointsForArea) {
    cReducedSettings settings;
    settings.minPointsForArea = uiMinPointsForArea;
    return settings;
}

TEST(nReducedBackgroundTest, TheColourOfTheMostAreasAndNearPointsIsChosen) {
    Nodes nodes;
    tResultMap mapResult;
    nodes.add(mapResult, 0, 20);
    nodes.add(mapResult, 100, 20);
    // Equal area scores: the first colour wins.
    std::unique_ptr<qel::cVectorProperty> pChosen = chooseBackground(mapResult, settingsFor(14));
    ASSERT_NE(pChosen, nullptr);
    EXPECT_EQ(*pChosen, redColor(0));
    // Five points within 16 of red 100 add to its score, not to red 0's.
    nodes.add(mapResult, 105, 5);
    pChosen = chooseBackground(mapResult, settingsFor(14));
    ASSERT_NE(pChosen, nullptr);
    EXPECT_EQ(*pChosen, redColor(100));
    // An area of red 1, within 2 of red 0, gives red 0 a second area.
    nodes.add(mapResult, 1, 14);
    pChosen = chooseBackground(mapResult, settingsFor(14));
    ASSERT_NE(pChosen, nullptr);
    EXPECT_EQ(*pChosen, redColor(0));
    // Nothing large enough for an area: no background.
    EXPECT_EQ(chooseBackground(mapResult, settingsFor(21)), nullptr);
}

TEST(nReducedBackgroundTest, OfEqualScoresAmongManyColoursTheFirstWins) {
    // A hundred colours far apart, an area each: equal scores, more colours
    // than are summed first; small nodes near one of them lift it.
    struct Case {
        const char* szName;
        std::vector<std::pair<qel::cVectorProperty, unsigned int>> vecSmall;
        qel::cVectorProperty expected;
    };
    for (const Case& testCase :
         std::vector<Case>{{"all equal", {}, rgbColor(0, 0, 0)},
                           {"the last lifted", {{rgbColor(182, 180, 0), 3}}, rgbColor(180, 180, 0)},
                           {"two lifted alike",
                            {{rgbColor(100, 161, 0), 2}, {rgbColor(40, 22, 0), 2}},
                            rgbColor(40, 20, 0)},
                           {"near two colours",
                            {{rgbColor(70, 60, 0), 4}, {rgbColor(160, 9, 0), 4}},
                            rgbColor(60, 60, 0)}}) {
        Nodes nodes;
        tResultMap mapResult;
        for (int a = 9; a >= 0; --a) {
            for (int b = 0; b < 10; ++b) nodes.add(mapResult, rgbColor(20 * a, 20 * b, 0), 20);
        }
        for (const auto& small : testCase.vecSmall) {
            nodes.add(mapResult, small.first, small.second);
        }
        const std::unique_ptr<qel::cVectorProperty> pChosen =
            chooseBackground(mapResult, settingsFor(14));
        ASSERT_NE(pChosen, nullptr) << testCase.szName;
        EXPECT_EQ(*pChosen, testCase.expected) << testCase.szName;
        const std::unique_ptr<qel::cVectorProperty> pExpected =
            chooseByEveryNode(mapResult, settingsFor(14));
        ASSERT_NE(pExpected, nullptr) << testCase.szName;
        EXPECT_EQ(*pExpected, testCase.expected) << testCase.szName;
    }
}

TEST(nReducedBackgroundTest, TheChoiceIsThatOfEveryNodeScoringEveryNearColour) {
    // Clusters of colours, so that many lie near each other, with nodes
    // below and above the area size; hundreds of colours reach the index.
    // The last seed's colours are halves, which the tables do not sum.
    for (const unsigned int uiSeed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 random(uiSeed);
        Nodes nodes;
        tResultMap mapResult;
        const int iColours = uiSeed == 4 ? 1000 : 200;
        for (int i = 0; i < iColours; ++i) {
            const int iCluster = static_cast<int>(random() % 5) * 50;
            const double dHalf = uiSeed == 5 ? 0.5 : 0.0;
            const qel::cVectorProperty color =
                rgbColor(iCluster + random() % 12 + dHalf, iCluster + random() % 12, random() % 9);
            for (unsigned int n = random() % 3; n > 0; --n) {
                nodes.add(mapResult, color, 1 + random() % 9);
            }
        }
        for (const auto& limits : std::vector<std::pair<unsigned long, unsigned long>>{
                 {2, 16}, {0, 0}, {5, 3}, {1, 40}}) {
            cReducedSettings settings = settingsFor(5);
            settings.maxAreaDiff = limits.first;
            settings.maxDiff = limits.second;
            const std::unique_ptr<qel::cVectorProperty> pExpected =
                chooseByEveryNode(mapResult, settings);
            const std::unique_ptr<qel::cVectorProperty> pChosen =
                chooseBackground(mapResult, settings);
            ASSERT_EQ(pChosen == nullptr, pExpected == nullptr) << uiSeed;
            if (pChosen != nullptr) {
                EXPECT_EQ(*pChosen, *pExpected) << uiSeed << " " << limits.first;
            }
        }
    }
}

TEST(nReducedBackgroundTest, ColoursNearTheBackgroundAreDropped) {
    Nodes nodes;
    tResultMap mapResult;
    nodes.add(mapResult, 100, 30);  // the background itself
    nodes.add(mapResult, 102, 30);  // within 2: dropped
    nodes.add(mapResult, 103, 1);   // within 16, small: dropped
    nodes.add(mapResult, 110, 1);   // within 16, one small node of two goes
    nodes.add(mapResult, 110, 9);
    nodes.add(mapResult, 117, 1);  // farther than 16: stays
    nodes.add(mapResult, 90, 30);  // farther than 2, large: stays
    dropNearBackground(mapResult, redColor(100), settingsFor(14));
    std::vector<std::string> vecLeft;
    forEachResultNode(mapResult, [&](const qel::cVectorProperty& color, std::size_t uiPoints) {
        vecLeft.push_back(std::to_string(static_cast<int>(color.getValue(1))) + ":" +
                          std::to_string(uiPoints));
    });
    EXPECT_EQ(vecLeft, (std::vector<std::string>{"90:30", "110:9", "117:1"}));
}

TEST(nReducedBackgroundTest, TheIndexAndTheSumsFindTheNearColoursOfAComparisonOfAll) {
    qel::cVectorProperty grey(2, 1);
    std::vector<std::vector<qel::cVectorProperty>> vecSets(7);
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) {
        vecSets[0].push_back(rgbColor((i * 37) % 256, (i * 91) % 256, (i * 13 + i / 7) % 256));
        // Halves and fifths lie at rounded distances on either side of a limit.
        grey.setValue(1, (i * 53) % 300 * 0.5);
        vecSets[3].push_back(rgbColor(i % 11 * 0.4, i % 13 * 0.2, i % 3 * 0.6));
        vecSets[1].push_back(grey);
        vecSets[2].push_back(rgbColor(i % 9 * 0.5, i % 7 * 1.5, i % 5));
        grey.setValue(1, i % 256);
        vecSets[4].push_back(grey);
    }
    vecSets[0].push_back(rgbColor(10.5, 0, 0));
    vecSets[0].push_back(rgbColor(13, 0, 0));
    // Many whole colours in a small cube: the sums go plane by plane.
    for (int i = 0; i < 600; ++i) {
        vecSets[5].push_back(rgbColor(random() % 40, random() % 40 + 100, random() % 40 + 200));
    }
    // Whole colours at the ends of the range the index packs into keys, and
    // a few far apart in the first two entries, whose boxes hold few.
    const double dEnd = (1 << 20) - 1;
    for (int i = 0; i < 120; ++i) {
        const double dSign = i % 2 == 0 ? 1.0 : -1.0;
        vecSets[6].push_back(
            rgbColor(dSign * (dEnd - i % 3), -dSign * (dEnd - i % 4), dSign * (dEnd - i % 5)));
        if (i % 10 == 0) vecSets[6].push_back(rgbColor(i * 1000, i % 3, 7));
    }
    for (const auto& vecOwned : vecSets) {
        std::vector<const qel::cVectorProperty*> vecColors;
        for (const auto& color : vecOwned) vecColors.push_back(&color);
        // A value per colour (some 0), and every other colour wanted.
        std::vector<unsigned long long> vecValues;
        std::vector<bool> vecWanted;
        for (std::size_t i = 0; i < vecColors.size(); ++i) {
            vecValues.push_back(i % 7 == 3 ? 0 : i % 7 + 1);
            vecWanted.push_back(i % 2 == 0);
        }
        const cNearColorSums sums(vecColors, vecValues);
        for (unsigned long long ulLimit : {0ULL, 1ULL, 2ULL, 3ULL, 16ULL, 60ULL, 1000ULL}) {
            const cNearColorIndex index(vecColors, ulLimit);
            const std::vector<unsigned long long> vecSums = sums.sumsNear(ulLimit, vecWanted);
            ASSERT_EQ(vecSums.size(), vecColors.size());
            for (std::size_t c = 0; c < vecColors.size(); ++c) {
                std::vector<std::size_t> vecAll;
                unsigned long long ulNear = 0;
                for (std::size_t i = 0; i < vecColors.size(); ++i) {
                    if (isWithin(*vecColors[c], *vecColors[i], ulLimit)) {
                        vecAll.push_back(i);
                        ulNear += vecValues[i];
                    }
                }
                EXPECT_EQ(index.nearColors(*vecColors[c]), vecAll) << ulLimit;
                EXPECT_EQ(vecSums[c], vecWanted[c] ? ulNear : 0) << ulLimit << " " << c;
            }
            // Colours beside the list's: a step or half a step off, and far
            // beyond every entry.
            for (std::size_t c = 0; c < vecColors.size(); c += 37) {
                for (const double dShift : {1.0, -2.0, 0.5, 4e6}) {
                    qel::cVectorProperty other(*vecColors[c]);
                    other.setValue(1, other.getValue(1) + dShift);
                    std::vector<std::size_t> vecAll;
                    for (std::size_t i = 0; i < vecColors.size(); ++i) {
                        if (isWithin(other, *vecColors[i], ulLimit)) vecAll.push_back(i);
                    }
                    EXPECT_EQ(index.nearColors(other), vecAll) << ulLimit << " " << dShift;
                }
            }
        }
    }
}

}  // namespace
