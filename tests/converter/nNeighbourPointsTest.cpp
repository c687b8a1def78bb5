// Neighbour points of the reduced conversion: shared positions stay with
// the nodes that hold more of their neighbours, within each node's
// allowance, and nodes wholly inside their neighbours are dropped.
#include <gtest/gtest.h>

#include "converter/nNeighbourPoints.h"
#include "tests/converter/reducedTestSupport.h"

namespace {

using namespace qelTest;

// A blue 6x6 image with one red pixel at (2, 2).
ImagePtr strayPixelImage() {
    return colorImage(6, 6, 24, [](auto x, auto y) {
        return x == 2 && y == 2 ? rgb(255, 0, 0) : rgb(0, 0, 255);
    });
}

struct Resolved {
    NodeSetOwner graph;
    tNode* pRed = nullptr;
    tNode* pBlue = nullptr;
};

// The graph with neighbour points, resolved; the red node's own area
// counted as ulRedOwnSize when that is not 0.
void resolve(const fipImage& image, cReducedSettings settings, unsigned long ulRedOwnSize,
             Resolved& resolved) {
    settings.addNeighbours = true;
    const cReducedImage reducedImage(image);
    tOwnAreaSizes mapOwnSizes;
    resolved.graph.setNodes = createAreaGraph(reducedImage, settings, nullptr, &mapOwnSizes);
    resolved.pRed = nodesOfColor(resolved.graph.setNodes, image, rgbColor(255, 0, 0)).at(0);
    resolved.pBlue = nodesOfColor(resolved.graph.setNodes, image, rgbColor(0, 0, 255)).at(0);
    if (ulRedOwnSize != 0) mapOwnSizes[resolved.pRed] = ulRedOwnSize;
    resolveNeighbourPoints(resolved.graph.setNodes, mapOwnSizes, reducedImage, settings);
    expectConsistentGraph(resolved.graph.setNodes);
}

TEST(nNeighbourPointsTest, AStrayPixelGoesToTheAreaAroundIt) {
    cReducedSettings settings;
    settings.minPointsForArea = 5;
    Resolved resolved;
    resolve(*strayPixelImage(), settings, 0, resolved);
    // The red node gave up its border; the pixel itself has as many
    // neighbours in both nodes and stays in both.
    ASSERT_EQ(resolved.pRed->points.size(), 1u);
    EXPECT_EQ(resolved.pRed->points.begin()->x, 2u);
    EXPECT_EQ(resolved.pRed->points.begin()->y, 2u);
    EXPECT_EQ(resolved.pRed->colors.begin()->second.first, 1u);
    EXPECT_EQ(resolved.pBlue->points.size(), 36u);
    removeNodesNotNeeded(resolved.graph.setNodes);
    EXPECT_EQ(resolved.graph.setNodes, (tNodeSet{resolved.pBlue}));
    EXPECT_TRUE(resolved.pBlue->neighbours.empty());
    EXPECT_EQ(resolved.pBlue->pointsOfNeighbours, 0u);
}

TEST(nNeighbourPointsTest, ANodeGivesUpNoMoreThanItsAllowance) {
    struct Case {
        const char* szName;
        unsigned int uiMinPointsForArea;
        unsigned long ulRedOwnSize;
        std::size_t uiRedPoints;
    };
    const std::vector<Case> vecCases = {
        // Large enough and already at most 90 % of its own area.
        {"within its area", 5, 20, 9},
        // Below the area size, 9 points against a mark of 9.9.
        {"less than a point under the mark", 20, 11, 9},
        // 9 points against 10.8: every candidate goes, in the second pass
        // the pixel itself too.
        {"a point under the mark", 20, 12, 0},
        // 9 points against 7.2 of an area size: one may go.
        {"above the mark", 5, 8, 8},
        // 9 points against 8.1: less than one.
        {"less than a point above the mark", 5, 9, 9}};
    for (const Case& testCase : vecCases) {
        cReducedSettings settings;
        settings.minPointsForArea = testCase.uiMinPointsForArea;
        Resolved resolved;
        resolve(*strayPixelImage(), settings, testCase.ulRedOwnSize, resolved);
        EXPECT_EQ(resolved.pRed->points.size(), testCase.uiRedPoints) << testCase.szName;
        EXPECT_EQ(resolved.pBlue->points.size(), 36u) << testCase.szName;
    }
}

TEST(nNeighbourPointsTest, AStraightBorderStaysWhereItWas) {
    ImagePtr pImage =
        colorImage(6, 6, 24, [](auto x, auto) { return x < 3 ? rgb(255, 0, 0) : rgb(0, 0, 255); });
    cReducedSettings settings;
    settings.minPointsForArea = 5;
    Resolved resolved;
    resolve(*pImage, settings, 0, resolved);
    for (const tPixel& pixel : resolved.pRed->points) EXPECT_LT(pixel.x, 3u);
    for (const tPixel& pixel : resolved.pBlue->points) EXPECT_GE(pixel.x, 3u);
    EXPECT_EQ(resolved.pRed->points.size(), 18u);
    EXPECT_EQ(resolved.pBlue->points.size(), 18u);
    removeNodesNotNeeded(resolved.graph.setNodes);
    EXPECT_EQ(resolved.graph.setNodes.size(), 2u);
}

}  // namespace
