// The graph of the reduced conversion: one node per 8-connected area of one
// colour, linked to the areas it touches (also at a corner), border
// positions with neighbour points, and no node of the file background.
#include <gtest/gtest.h>

#include "tests/converter/reducedTestSupport.h"

namespace {

using namespace qelTest;

NodeSetOwner graphOf(const fipImage& image, const cReducedSettings& settings,
                     const qel::cVectorProperty* pBackground = nullptr,
                     tOwnAreaSizes* pOwnSizes = nullptr) {
    const cReducedImage reducedImage(image);
    NodeSetOwner owner;
    owner.setNodes = createAreaGraph(reducedImage, settings, pBackground, pOwnSizes);
    expectConsistentGraph(owner.setNodes);
    return owner;
}

TEST(nAreaGraphTest, ACheckerboardIsTwoAreasThatTouch) {
    ImagePtr pImage = colorImage(4, 4, 24, [](auto x, auto y) {
        return (x + y) % 2 == 0 ? rgb(255, 255, 255) : rgb(0, 0, 0);
    });
    const NodeSetOwner graph = graphOf(*pImage, cReducedSettings());
    ASSERT_EQ(graph.setNodes.size(), 2u);
    for (tNode* pNode : graph.setNodes) {
        EXPECT_EQ(pNode->points.size(), 8u);
        EXPECT_EQ(pNode->neighbours.size(), 1u);
        EXPECT_EQ(pNode->pointsOfNeighbours, 8u);
        ASSERT_EQ(pNode->colors.size(), 1u);
        EXPECT_EQ(pNode->colors.begin()->second.first, 8u);
        EXPECT_FALSE(pNode->colors.begin()->second.second);
    }
    // Black comes first in colour order, so its node was made first.
    EXPECT_EQ((*graph.setNodes.begin())->colors.begin()->first, rgbColor(0, 0, 0));
}

TEST(nAreaGraphTest, OneColourIsOneNodeWithoutNeighbours) {
    ImagePtr pImage = colorImage(5, 3, 24, [](auto, auto) { return rgb(1, 2, 3); });
    const NodeSetOwner graph = graphOf(*pImage, cReducedSettings());
    ASSERT_EQ(graph.setNodes.size(), 1u);
    EXPECT_TRUE((*graph.setNodes.begin())->neighbours.empty());
    EXPECT_EQ((*graph.setNodes.begin())->pointsOfNeighbours, 0u);
}

TEST(nAreaGraphTest, AreasTouchingAtACornerAreNeighbours) {
    // Red at (0,0), green at (1,1) and (3,3): the two greens are apart.
    ImagePtr pImage = colorImage(4, 4, 24, [](auto x, auto y) {
        if (x == 0 && y == 0) return rgb(255, 0, 0);
        if (x == y && x % 2 == 1) return rgb(0, 255, 0);
        return rgb(0, 0, 255);
    });
    const NodeSetOwner graph = graphOf(*pImage, cReducedSettings());
    ASSERT_EQ(graph.setNodes.size(), 4u);
    const std::vector<tNode*> vecRed = nodesOfColor(graph.setNodes, rgbColor(255, 0, 0));
    const std::vector<tNode*> vecGreen = nodesOfColor(graph.setNodes, rgbColor(0, 255, 0));
    const std::vector<tNode*> vecBlue = nodesOfColor(graph.setNodes, rgbColor(0, 0, 255));
    ASSERT_EQ(vecRed.size(), 1u);
    ASSERT_EQ(vecGreen.size(), 2u);
    ASSERT_EQ(vecBlue.size(), 1u);
    EXPECT_EQ(vecRed[0]->neighbours, (tNodeSet{vecGreen[0], vecBlue[0]}));
    EXPECT_EQ(vecGreen[1]->neighbours, (tNodeSet{vecBlue[0]}));
    EXPECT_EQ(vecBlue[0]->points.size(), 13u);
    // Single pixels are small with the smallest limit of 1.
    EXPECT_TRUE(vecRed[0]->colors.begin()->second.second);
    EXPECT_FALSE(vecBlue[0]->colors.begin()->second.second);
}

TEST(nAreaGraphTest, WithNeighbourPointsANodeHoldsItsBorderInsideTheImage) {
    // A red 2x2 square in the corner of a 5x4 blue image.
    ImagePtr pImage = colorImage(
        5, 4, 24, [](auto x, auto y) { return x < 2 && y < 2 ? rgb(255, 0, 0) : rgb(0, 0, 255); });
    cReducedSettings settings;
    settings.addNeighbours = true;
    settings.minPoints = 4;
    tOwnAreaSizes mapOwnSizes;
    const NodeSetOwner graph = graphOf(*pImage, settings, nullptr, &mapOwnSizes);
    const std::vector<tNode*> vecRed = nodesOfColor(graph.setNodes, rgbColor(255, 0, 0));
    const std::vector<tNode*> vecBlue = nodesOfColor(graph.setNodes, rgbColor(0, 0, 255));
    ASSERT_EQ(vecRed.size(), 1u);
    ASSERT_EQ(vecBlue.size(), 1u);
    // Its four pixels and the five around them: (0..2, 2) and (2, 0..1).
    EXPECT_EQ(vecRed[0]->points.size(), 9u);
    EXPECT_EQ(vecRed[0]->colors.begin()->second.first, 9u);
    EXPECT_TRUE(vecRed[0]->colors.begin()->second.second);
    EXPECT_EQ(mapOwnSizes[vecRed[0]], 4u);
    // All but the red corner pixel, which touches no blue.
    EXPECT_EQ(vecBlue[0]->points.size(), 19u);
    EXPECT_FALSE(vecBlue[0]->colors.begin()->second.second);
    EXPECT_EQ(mapOwnSizes[vecBlue[0]], 16u);
    for (const tPixel& pixel : vecRed[0]->points) {
        EXPECT_LT(pixel.x, 5u);
        EXPECT_LT(pixel.y, 4u);
    }
}

TEST(nAreaGraphTest, PixelsOfTheFileBackgroundMakeNoNode) {
    ImagePtr pImage =
        colorImage(4, 3, 24, [](auto x, auto) { return x == 1 ? rgb(9, 9, 9) : rgb(0, 0, 0); });
    const qel::cVectorProperty background = rgbColor(9, 9, 9);
    const NodeSetOwner graph = graphOf(*pImage, cReducedSettings(), &background);
    ASSERT_EQ(graph.setNodes.size(), 2u);
    for (tNode* pNode : graph.setNodes) {
        EXPECT_EQ(pNode->colors.begin()->first, rgbColor(0, 0, 0));
        EXPECT_TRUE(pNode->neighbours.empty());
    }
}

}  // namespace
