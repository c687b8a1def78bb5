// Merging of the reduced conversion: small neighbours absorbed pass by
// pass, links cut beyond the colour limits, the largest node growing by
// its biggest neighbours, and the colour chosen by weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "converter/nAreaMerging.h"
#include "tests/converter/reducedTestSupport.h"

namespace {

using namespace qelTest;

struct Merged {
    // The result's colours are those of the image's list.
    std::unique_ptr<cReducedImage> pImage;
    NodeSetOwner result;
    tResultMap mapResult;
};

// Graph, merge and colour choice of the picture.
void merge(const fipImage& image, const cReducedSettings& settings, Merged& merged) {
    merged.pImage = std::make_unique<cReducedImage>(image);
    NodeSetOwner graph;
    graph.setNodes = createAreaGraph(*merged.pImage, settings, nullptr, nullptr);
    merged.result.setNodes = mergeAreas(graph.setNodes, merged.pImage->getColorNumbers(), settings);
    EXPECT_TRUE(graph.setNodes.empty());
    expectConsistentGraph(merged.result.setNodes);
    merged.mapResult = chooseColors(merged.result.setNodes, *merged.pImage, settings);
}

// The number of points of the nodes of each colour, "red:points,...".
std::string summary(const tResultMap& mapResult) {
    std::string szText;
    forEachResultNode(mapResult, [&](const qel::cVectorProperty& color, std::size_t uiPoints) {
        if (!szText.empty()) szText += " ";
        szText +=
            std::to_string(static_cast<int>(color.getValue(1))) + ":" + std::to_string(uiPoints);
    });
    return szText;
}

// Merging as written, with the node's members alone: the biggest node
// found by looking at all, every neighbour tested after every absorption.
tNodeSet mergeAsWritten(tNodeSet& setNodes, const nConvertToQel::cColorNumbers& colorList,
                        const cReducedSettings& settings) {
    std::vector<tNode*> vecPass;
    for (tNode* pNode : setNodes) {
        if (settings.minPointsForNeighbourArea != 0 &&
            pNode->points.size() > settings.minPointsForNeighbourArea) {
            vecPass.push_back(pNode);
        }
    }
    while (!vecPass.empty()) {
        std::sort(vecPass.begin(), vecPass.end(), higherPNeighboursPoints);
        std::vector<tNode*> vecNext;
        for (tNode* pNode : vecPass) {
            const tNodeSet setAbsorbed =
                pNode->combineWithSmallNeighbours(settings.minPointsForNeighbourArea);
            if (!setAbsorbed.empty()) vecNext.push_back(pNode);
            for (tNode* pAbsorbed : setAbsorbed) {
                setNodes.erase(pAbsorbed);
                delete pAbsorbed;
            }
        }
        vecPass = vecNext;
    }
    for (tNode* pNode : setNodes) {
        pNode->reduceNeighbours(colorList, settings.maxAreaDiff, settings.maxDiff);
    }
    tNodeSet setResult;
    for (tNode* pNode : tNodeSet(setNodes)) {
        if (pNode->pointsOfNeighbours == 0) {
            setNodes.erase(pNode);
            setResult.insert(pNode);
        }
    }
    while (!setNodes.empty()) {
        tNode* pBig = nullptr;
        for (tNode* pNode : setNodes) {
            if (pBig == nullptr || pNode->points.size() > pBig->points.size()) pBig = pNode;
        }
        if (pBig->points.empty()) break;
        while (pBig->pointsOfNeighbours != 0) {
            tNode* pAbsorbed = pBig->combineWithBiggestNeighbourNode();
            if (pAbsorbed == nullptr) break;
            setNodes.erase(pAbsorbed);
            delete pAbsorbed;
            std::vector<tNode*> vecCut;
            for (tNode* pNeighbour : pBig->neighbours) {
                if (tNode::areTooDifferent(pBig->colors, pNeighbour->colors, colorList,
                                           settings.maxAreaDiff, settings.maxDiff)) {
                    vecCut.push_back(pNeighbour);
                }
            }
            for (tNode* pNeighbour : vecCut) pBig->unlink(pNeighbour);
        }
        setNodes.erase(pBig);
        setResult.insert(pBig);
    }
    setResult.insert(setNodes.begin(), setNodes.end());
    setNodes.clear();
    return setResult;
}

// Every node of the set in order: its colours with counts and flags, its
// points and its links by position in the set, and its sum.
std::vector<std::string> nodesText(const tNodeSet& setNodes, const cReducedImage& image) {
    std::map<const tNode*, std::size_t> mapNumbers;
    for (const tNode* pNode : setNodes) mapNumbers[pNode] = mapNumbers.size();
    std::vector<std::string> vecTexts;
    for (const tNode* pNode : setNodes) {
        std::string szText;
        for (const auto& colour : pNode->colors) {
            const qel::cVectorProperty color = image.colorAt(colour.first);
            szText += std::to_string(static_cast<int>(color.getValue(1))) + "," +
                      std::to_string(static_cast<int>(color.getValue(2))) + "," +
                      std::to_string(static_cast<int>(color.getValue(3))) + ":" +
                      std::to_string(colour.second.first) + (colour.second.second ? "s " : " ");
        }
        for (const tPixel& pixel : pNode->points) {
            szText += std::to_string(pixel.x) + "/" + std::to_string(pixel.y) + " ";
        }
        for (const tNode* pNeighbour : pNode->neighbours) {
            szText += "n" + std::to_string(mapNumbers[pNeighbour]) + " ";
        }
        vecTexts.push_back(szText + "sum " + std::to_string(pNode->pointsOfNeighbours));
    }
    return vecTexts;
}

TEST(nAreaMergingTest, MergingIsThatOfTheMembersAlone) {
    struct Limits {
        unsigned long ulMaxAreaDiff;
        unsigned long ulMaxDiff;
        unsigned long ulMinPoints;
        unsigned int uiMinPointsForNeighbourArea;
        bool bAddNeighbours;
    };
    std::vector<ImagePtr> vecImages;
    for (const unsigned int uiSeed : {1u, 2u, 3u})
        vecImages.push_back(noisyRegions(uiSeed, 30, 20));
    // Two areas about the size from which nodes are sorted rather than
    // counted by size, 4096 points on the left and 4095 on the right, with
    // noise of single points and ties between them: the left one grows first.
    std::mt19937 random(5);
    std::vector<unsigned char> vecNoise(10 * 64);
    for (unsigned char& uiRed : vecNoise) uiRed = static_cast<unsigned char>(101 + random() % 3);
    vecImages.push_back(colorImage(138, 64, 24, [&](unsigned long x, unsigned long y) {
        if (x < 64) return rgb(100, 0, 0);
        if (x < 74) return rgb(vecNoise[(x - 64) * 64 + y], 0, 0);
        return rgb(x == 137 && y == 63 ? 200 : 104, 0, 0);
    }));
    for (std::size_t uiImage = 0; uiImage < vecImages.size(); ++uiImage) {
        const cReducedImage reducedImage(*vecImages[uiImage]);
        for (const Limits& limits : std::vector<Limits>{{2, 16, 1, 0, false},
                                                        {1, 8, 2, 0, false},
                                                        {3, 100, 1, 2, false},
                                                        {2, 16, 1, 0, true},
                                                        {0, 0, 0, 1, false},
                                                        // Wide limits grow nodes of many
                                                        // colours; small ones' limit the
                                                        // smaller one too.
                                                        {6, 30, 1, 0, false},
                                                        {12, 3, 1, 0, false},
                                                        {8, 2, 2, 2, true}}) {
            cReducedSettings settings;
            settings.maxAreaDiff = limits.ulMaxAreaDiff;
            settings.maxDiff = limits.ulMaxDiff;
            settings.minPoints = limits.ulMinPoints;
            settings.minPointsForNeighbourArea = limits.uiMinPointsForNeighbourArea;
            settings.addNeighbours = limits.bAddNeighbours;
            NodeSetOwner written;
            written.setNodes = createAreaGraph(reducedImage, settings, nullptr, nullptr);
            written.setNodes =
                mergeAsWritten(written.setNodes, reducedImage.getColorNumbers(), settings);
            // The merging's own graph leaves out the links it cuts first,
            // where nothing else reads them.
            const bool bOnlyMergeable =
                !limits.bAddNeighbours && limits.uiMinPointsForNeighbourArea == 0;
            NodeSetOwner graph;
            graph.setNodes =
                createAreaGraph(reducedImage, settings, nullptr, nullptr, bOnlyMergeable);
            NodeSetOwner merged;
            merged.setNodes = mergeAreas(graph.setNodes, reducedImage.getColorNumbers(), settings,
                                         bOnlyMergeable);
            expectConsistentGraph(merged.setNodes);
            EXPECT_EQ(nodesText(merged.setNodes, reducedImage),
                      nodesText(written.setNodes, reducedImage))
                << uiImage << " " << limits.ulMaxAreaDiff << " " << limits.bAddNeighbours;
        }
    }
}

TEST(nAreaMergingTest, TheWeightsFavourManyAndCloseColours) {
    const ColorList list({rgb(10, 3, 1)});
    auto chosen = [&](const tNode::tColors& colors, unsigned long ulMaxAreaDiff) {
        return list.colorAt(chooseColor(colors, list.numbers(), ulMaxAreaDiff));
    };
    tNode::tColors colors;
    colors[list(redColor(10))] = tNode::tColorCount(100, false);
    colors[list(redColor(11))] = tNode::tColorCount(50, false);
    // f = 0.5: 100 + 0.5 * 50 = 125 against 50 + 0.5 * 100 = 100.
    EXPECT_EQ(chosen(colors, 2), redColor(10));
    colors[list(redColor(40))] = tNode::tColorCount(130, false);
    // Far colours add (almost) nothing: 130 wins over 125.
    EXPECT_EQ(chosen(colors, 2), redColor(40));
    // With a wider limit the close pair outweighs it.
    EXPECT_EQ(chosen(colors, 8), redColor(10));
    // Limit 1: the counts; limit 0: the first colour.
    EXPECT_EQ(chosen(colors, 1), redColor(40));
    EXPECT_EQ(chosen(colors, 0), redColor(10));
    // The distance sums every entry: 10,3,1 lies 4 from red 10 and 5 from
    // red 11, so it adds little to either (by the red entry alone it would
    // lie 0 from red 10, which would win with 260).
    tNode::tColors entries;
    entries[list(redColor(10))] = tNode::tColorCount(100, false);
    entries[list(rgbColor(10, 3, 1))] = tNode::tColorCount(100, false);
    entries[list(redColor(11))] = tNode::tColorCount(104, false);
    // Red 10: 100 + 100/16 + 104/2 = 158 (whole numbers kept after each
    // sum); 10,3,1: 106 + 104/32 = 109; red 11: 104 + 50 + 100/32 = 157.
    EXPECT_EQ(chosen(entries, 2), redColor(10));
    entries[list(redColor(11))] = tNode::tColorCount(110, false);
    // Red 10: 106 + 55 = 161; red 11: 110 + 50 + 100/32 = 163.
    EXPECT_EQ(chosen(entries, 2), redColor(11));
    // Colours of a point or two one step away: one point adds half a point,
    // which the whole weight drops, two add one. Red 10: 100 + 1 + 100/4 =
    // 126 (10,0,1 lies 3 from red 12, adding nothing there); red 12: 101 +
    // 100/4 = 126, so the first wins; without the two points red 12 would.
    const ColorList few({rgb(10, 0, 1)});
    tNode::tColors small;
    small[few(redColor(10))] = tNode::tColorCount(100, false);
    small[few(redColor(11))] = tNode::tColorCount(1, false);
    small[few(redColor(12))] = tNode::tColorCount(101, false);
    EXPECT_EQ(few.colorAt(chooseColor(small, few.numbers(), 2)), redColor(12));
    small[few(rgbColor(10, 0, 1))] = tNode::tColorCount(2, false);
    EXPECT_EQ(few.colorAt(chooseColor(small, few.numbers(), 2)), redColor(10));
    // Huge counts saturate instead of overflowing.
    const unsigned long ulHuge = std::numeric_limits<unsigned long>::max() - 5;
    tNode::tColors huge;
    huge[list(redColor(1))] = tNode::tColorCount(ulHuge, false);
    huge[list(redColor(2))] = tNode::tColorCount(ulHuge, false);
    EXPECT_EQ(chosen(huge, 1000), redColor(1));
}

// The colour chosen as written: every colour adds to the weight of every
// other, the weight kept a whole number after each sum.
tNode::tColors::tColor chooseAsWritten(const tNode::tColors& colors,
                                       const nConvertToQel::cColorNumbers& colorList,
                                       unsigned long ulMaxAreaDiff) {
    if (colors.size() == 1 || ulMaxAreaDiff == 0) return colors.begin()->first;
    const double dFactor = static_cast<double>(1.0f - 1.0f / static_cast<float>(ulMaxAreaDiff));
    std::vector<unsigned long> vecWeights;
    for (const auto& color : colors) vecWeights.push_back(color.second.first);
    std::size_t a = 0;
    for (const auto& colorA : colors) {
        for (const auto& colorB : colors) {
            if (&colorA == &colorB) continue;
            const double dSum =
                static_cast<double>(vecWeights[a]) +
                std::pow(dFactor,
                         static_cast<double>(colorList.distanceOf(colorA.first, colorB.first))) *
                    static_cast<double>(colorB.second.first);
            vecWeights[a] = dSum < static_cast<double>(std::numeric_limits<unsigned long>::max())
                                ? static_cast<unsigned long>(dSum)
                                : std::numeric_limits<unsigned long>::max();
        }
        ++a;
    }
    const auto itBest = std::max_element(vecWeights.begin(), vecWeights.end());
    return (colors.begin() + (itBest - vecWeights.begin()))->first;
}

TEST(nAreaMergingTest, TheChosenColourIsThatOfAllWeights) {
    // Many colours, near and far along every entry, in colour and grey;
    // counts of a few points to many, and some huge.
    for (const bool bGrey : {false, true}) {
        std::mt19937 random(bGrey ? 9 : 4);
        std::uniform_int_distribution<int> channel(0, 255);
        std::uniform_int_distribution<int> near(120, 135);
        auto entry = [&]() {
            return static_cast<unsigned char>(random() % 2 ? near(random) : channel(random));
        };
        ImagePtr pImage =
            bGrey ? paletteImage(128, 4, 8, greyRamp(8), [&](auto, auto) { return entry(); })
                  : colorImage(128, 4, 24,
                               [&](auto, auto) { return rgb(entry(), entry(), entry()); });
        const cReducedImage image(*pImage);
        const nConvertToQel::cColorNumbers& colorList = image.getColorNumbers();
        const auto uiColors = static_cast<tNode::tColors::tColor>(colorList.numberOfColors());
        std::uniform_int_distribution<tNode::tColors::tColor> anyColor(0, uiColors - 1);
        std::uniform_int_distribution<unsigned long> points(1, 3000);
        for (int iCase = 0; iCase < 60; ++iCase) {
            tNode::tColors colors;
            const int iColors = 2 + iCase % 40;
            for (int i = 0; i < iColors; ++i) {
                const unsigned long ulPoints = iCase % 15 == 14 && i == 0
                                                   ? std::numeric_limits<unsigned long>::max() / 3
                                                   : points(random) >> (iCase % 12);
                colors[anyColor(random)] = tNode::tColorCount(ulPoints, false);
            }
            for (const unsigned long ulMaxAreaDiff : {1UL, 2UL, 3UL, 8UL, 40UL}) {
                EXPECT_EQ(chooseColor(colors, colorList, ulMaxAreaDiff),
                          chooseAsWritten(colors, colorList, ulMaxAreaDiff))
                    << bGrey << " " << iCase << " " << ulMaxAreaDiff;
            }
        }
    }
}

TEST(nAreaMergingTest, TouchingAreasMergeWithinTheLimitOfTheirColours) {
    struct Case {
        const char* szName;
        unsigned char uiOther;
        bool bSmall;
        const char* szExpected;
    };
    // Red 100 on the left 4x3 pixels; on the right a column of another red,
    // or, to be small (at most 1 pixel), only its middle pixel. Limits 2
    // and, for small areas, 16.
    for (const Case& testCase :
         std::vector<Case>{{"distance 2", 102, false, "100:15"},
                           {"distance 3", 103, false, "100:12 103:3"},
                           {"distance 3, small", 103, true, "100:15"},
                           {"distance 16, small", 116, true, "100:15"},
                           {"distance 17, small", 117, true, "100:14 117:1"}}) {
        ImagePtr pImage = colorImage(5, 3, 24, [&](auto x, auto y) {
            if (x < 4 || (testCase.bSmall && y != 1)) return rgb(100, 0, 0);
            return rgb(testCase.uiOther, 0, 0);
        });
        cReducedSettings settings;
        settings.minPointsForArea = 2;
        Merged merged;
        merge(*pImage, settings, merged);
        EXPECT_EQ(summary(merged.mapResult), testCase.szExpected) << testCase.szName;
    }
}

TEST(nAreaMergingTest, AMergedNodeCutsOffANeighbourThatBecameTooDifferent) {
    // Red 8 on x 0..1, red 10 on x 2..6, red 12 on x 7..9: the middle node
    // absorbs the bigger right one first; red 8 then lies 4 from red 12.
    ImagePtr pImage = colorImage(
        10, 4, 24, [](auto x, auto) { return rgb(x < 2 ? 8 : (x < 7 ? 10 : 12), 0, 0); });
    cReducedSettings settings;
    Merged merged;
    merge(*pImage, settings, merged);
    EXPECT_EQ(summary(merged.mapResult), "8:8 10:32");
    for (const tNode* pNode : merged.result.setNodes) EXPECT_TRUE(pNode->neighbours.empty());
}

TEST(nAreaMergingTest, SmallNodesOfMixedColoursFallBackToTheirPixels) {
    // Three single pixels within the limit for small colours merge into a
    // node too small for an area: its pixels keep their own colours.
    ImagePtr pImage = colorImage(3, 1, 24, [](auto x, auto) { return rgb(10 + 3 * x, 0, 0); });
    cReducedSettings settings;
    settings.minPointsForArea = 14;
    Merged merged;
    merge(*pImage, settings, merged);
    EXPECT_EQ(summary(merged.mapResult), "10:1 13:1 16:1");
    // The pixels are filed without nodes, and the split node is gone.
    EXPECT_TRUE(merged.result.setNodes.empty());
    settings.minPointsForArea = 3;
    Merged large;
    merge(*pImage, settings, large);
    // Each weight is 1 (the others add less than 1 each): the first wins.
    EXPECT_EQ(summary(large.mapResult), "10:3");
}

TEST(nAreaMergingTest, SmallNeighboursAreAbsorbedPassByPass) {
    // Red x 0..4, then a green and a blue pixel: the green one touches the
    // red area, the blue one only the green one.
    ImagePtr pImage = colorImage(7, 1, 24, [](auto x, auto) {
        return x < 5 ? rgb(200, 0, 0) : (x == 5 ? rgb(0, 200, 0) : rgb(0, 0, 200));
    });
    cReducedSettings settings;
    settings.minPointsForArea = 2;
    Merged apart;
    merge(*pImage, settings, apart);
    EXPECT_EQ(summary(apart.mapResult), "0:1 0:1 200:5");
    settings.minPointsForNeighbourArea = 1;
    Merged absorbed;
    merge(*pImage, settings, absorbed);
    EXPECT_EQ(summary(absorbed.mapResult), "200:7");
    ASSERT_EQ(absorbed.result.setNodes.size(), 1u);
    EXPECT_EQ((*absorbed.result.setNodes.begin())->colors.size(), 1u);
}

// The result in entry order: per entry its colour, and its node's colours
// and points (nodesText of the node alone) or its pixel.
std::vector<std::string> resultText(const tResultMap& mapResult, const cReducedImage& image) {
    std::vector<std::string> vecTexts;
    for (const tResultMap::cEntry& entry : mapResult) {
        std::string szText =
            std::to_string(static_cast<int>(mapResult.colorOf(entry).getValue(1))) + " ";
        if (entry.pNode == nullptr) {
            szText += std::to_string(entry.pixel.x) + "/" + std::to_string(entry.pixel.y);
        } else {
            tNodeSet setAlone{entry.pNode};
            const std::vector<tNode*> vecNeighbours = entry.pNode->neighbours;
            entry.pNode->neighbours.clear();
            szText += nodesText(setAlone, image).front();
            entry.pNode->neighbours = vecNeighbours;
        }
        vecTexts.push_back(szText);
    }
    return vecTexts;
}

TEST(nAreaMergingTest, CompactingKeepsTheResultInNewNodes) {
    // Areas of many sizes and shapes (several lines, several colours), some
    // split into pixels, some with neighbours left after merging.
    ImagePtr pImage = noisyRegions(3, 23, 17);
    cReducedSettings settings;
    settings.maxAreaDiff = 6;
    settings.maxDiff = 40;
    settings.minPoints = 2;
    settings.minPointsForArea = 4;
    Merged merged;
    merge(*pImage, settings, merged);
    const std::vector<std::string> vecBefore = resultText(merged.mapResult, *merged.pImage);
    const std::vector<tNode*> vecOld(merged.result.setNodes.begin(), merged.result.setNodes.end());
    ASSERT_GT(vecOld.size(), 3u);
    compactResult(merged.result.setNodes, merged.mapResult);
    // An entry left on a deleted node is a use after free here.
    EXPECT_EQ(resultText(merged.mapResult, *merged.pImage), vecBefore);
    EXPECT_EQ(merged.result.setNodes.size(), vecOld.size());
    std::size_t uiNodeEntries = 0;
    for (const tResultMap::cEntry& entry : merged.mapResult) {
        if (entry.pNode == nullptr) continue;
        ++uiNodeEntries;
        EXPECT_EQ(merged.result.setNodes.count(entry.pNode), 1u);
    }
    EXPECT_EQ(uiNodeEntries, vecOld.size());
    for (const tNode* pNode : merged.result.setNodes) {
        EXPECT_TRUE(pNode->neighbours.empty());
        EXPECT_EQ(pNode->pointsOfNeighbours, 0u);
    }
}

}  // namespace
