// The graph of the reduced conversion: one node per 8-connected area of one
// colour, linked to the areas it touches (also at a corner), border
// positions with neighbour points, and no node of the file background.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/converter/reducedTestSupport.h"

namespace {

using namespace qelTest;

// Tests that need a graph to inspect node by node get it here: it is built from the picture and
// checked for consistency before it is handed over in its owner. The last two arguments may be
// left out, for no file background and no record of the areas' own sizes.
NodeSetOwner graphOf(const fipImage& image, const cReducedSettings& settings,
                     const qel::cVectorProperty* pBackground = nullptr,
                     tOwnAreaSizes* pOwnSizes = nullptr) {
    // This image ends with the function, while the nodes go on naming their colours by number. A
    // test that needs a certain colour therefore passes the picture again to nodesOfColor.
    const cReducedImage reducedImage(image);
    NodeSetOwner owner;
    owner.setNodes = createAreaGraph(reducedImage, settings, pBackground, pOwnSizes);
    expectConsistentGraph(owner.setNodes);
    return owner;
}

std::string pixelsText(const std::vector<tPixel>& vecPixels) {
    std::string szText;
    for (const tPixel& pixel : vecPixels) {
        szText += "(" + std::to_string(pixel.x) + "," + std::to_string(pixel.y) + ")";
    }
    return szText;
}

// Entries are numbered from 1, and each is followed by a comma, also the last one. A small red
// area counted as 9 points reads "255,0,0,:9 small".
std::string colourText(const qel::cVectorProperty& color, unsigned long ulCount, bool bSmall) {
    std::string szText;
    for (unsigned int i = 1; i <= color.getNumberOfElements(); ++i) {
        szText += std::to_string(static_cast<int>(color.getValue(i))) + ",";
    }
    return szText + ":" + std::to_string(ulCount) + (bSmall ? " small" : "");
}

// The graph as written out pixel by pixel: the pixels of each colour, areas
// grown from their smallest pixel through pending and border sets, a node
// per area by colour and area, links through the owners of the border
// positions. One line per node: colour, count, points, neighbours, sums.
std::vector<std::string> graphGrownPixelByPixel(const fipImage& image,
                                                const cReducedSettings& settings,
                                                const qel::cVectorProperty* pBackground) {
    const cReducedImage reducedImage(image);
    // Both containers are sorted, which fixes the order of the nodes: by colour, then by the
    // smallest pixel of the area. The texts are compared line by line and name neighbours by
    // number, so the graph under test has to come in this order too.
    std::map<qel::cVectorProperty, std::set<tPixel>> mapColors;
    qel::cVectorProperty color(reducedImage.getColors().getPropertyType());
    for (unsigned int x = 0; x < reducedImage.getWidth(); ++x) {
        for (unsigned int y = 0; y < reducedImage.getHeight(); ++y) {
            // A pixel without colour enters no set. It later has no owner and gives no link.
            if (reducedImage.readPixelColor(x, y, color)) mapColors[color].insert(tPixel(x, y));
        }
    }
    // Taking the background out before areas are grown leaves its pixels without a node. They can
    // still be border positions of other areas.
    if (pBackground != nullptr) mapColors.erase(*pBackground);
    // The border is kept apart from the points, even when the points take it in as well, because
    // the links are worked out from the border alone. Neighbours are positions in vecNodes.
    struct Node {
        std::string szColor;
        std::set<tPixel> points;
        std::set<tPixel> border;
        std::set<std::size_t> neighbours;
    };
    std::vector<Node> vecNodes;
    std::map<tPixel, std::size_t> mapOwners;
    std::vector<tPixel> vecNeighbours;
    for (auto& entry : mapColors) {
        while (!entry.second.empty()) {
            std::set<tPixel> area;
            std::set<tPixel> border;
            std::set<tPixel> pending{*entry.second.begin()};
            // A pixel leaves its colour's set as soon as it is pending, so it is taken once and
            // the outer loop ends when the set is empty.
            entry.second.erase(entry.second.begin());
            while (!pending.empty()) {
                const tPixel pixel = *pending.begin();
                pending.erase(pending.begin());
                area.insert(pixel);
                reducedImage.neighbourPositions(pixel, vecNeighbours);
                for (const tPixel& neighbour : vecNeighbours) {
                    // Pixels already taken are no longer in the colour's set, so without this test
                    // the erase below would fail for them and file them as border.
                    if (area.count(neighbour) != 0 || pending.count(neighbour) != 0) continue;
                    // The erase succeeds just for a pixel of the same colour that no area has
                    // taken yet, so it tests and claims in one step.
                    if (entry.second.erase(neighbour) != 0) {
                        pending.insert(neighbour);
                    } else {
                        border.insert(neighbour);
                    }
                }
            }
            // The size is the number this node gets when it is appended below. Owners must be
            // noted before the border joins the area, or the node would also own pixels of its
            // neighbours.
            for (const tPixel& pixel : area) mapOwners[pixel] = vecNodes.size();
            // The own size decides whether the area is small, while the count in the text includes
            // the border points. With a limit of 4, four own pixels and five around them give a
            // count of 9 and still "small".
            const unsigned long ulOwn = area.size();
            if (settings.addNeighbours) area.insert(border.begin(), border.end());
            vecNodes.push_back(
                Node{colourText(entry.first, area.size(), ulOwn <= settings.minPoints) + " own " +
                         std::to_string(ulOwn),
                     area,
                     border,
                     {}});
        }
    }
    // Links wait until all areas are grown, since a border position may belong to a node with a
    // higher number. Each link is entered on both sides, and the sets drop repeats from areas that
    // touch at several positions.
    for (std::size_t i = 0; i < vecNodes.size(); ++i) {
        for (const tPixel& position : vecNodes[i].border) {
            const auto itOwner = mapOwners.find(position);
            if (itOwner == mapOwners.end() || itOwner->second == i) continue;
            vecNodes[i].neighbours.insert(itOwner->second);
            vecNodes[itOwner->second].neighbours.insert(i);
        }
    }
    std::vector<std::string> vecTexts;
    for (const Node& node : vecNodes) {
        std::string szText =
            node.szColor + " " +
            pixelsText(std::vector<tPixel>(node.points.begin(), node.points.end()));
        unsigned long ulSum = 0;
        for (std::size_t uiNeighbour : node.neighbours) {
            szText += " n" + std::to_string(uiNeighbour);
            // The sum is of the neighbours' points, so with added neighbours it includes their
            // border points too.
            ulSum += vecNodes[uiNeighbour].points.size();
        }
        vecTexts.push_back(szText + " sum " + std::to_string(ulSum));
    }
    return vecTexts;
}

// The same lines of the graph that the conversion builds.
std::vector<std::string> graphText(const fipImage& image, const cReducedSettings& settings,
                                   const qel::cVectorProperty* pBackground) {
    const cReducedImage reducedImage(image);
    tOwnAreaSizes mapOwnSizes;
    NodeSetOwner graph;
    graph.setNodes = createAreaGraph(reducedImage, settings, pBackground, &mapOwnSizes);
    std::map<const tNode*, std::size_t> mapNumbers;
    // The right side is evaluated first under C++17 rules, so the size is read before the new key
    // is added and numbering starts at 0, as in the graph grown by hand.
    for (tNode* pNode : graph.setNodes) mapNumbers[pNode] = mapNumbers.size();
    std::vector<std::string> vecTexts;
    for (tNode* pNode : graph.setNodes) {
        EXPECT_EQ(pNode->colors.size(), 1u);
        const auto& colour = *pNode->colors.begin();
        // Without added neighbours the points are just the area's own. With them the own size has
        // to come from the map, where a node that was not recorded would read as 0 and fail the
        // comparison.
        const unsigned long ulOwn =
            settings.addNeighbours ? mapOwnSizes[pNode] : pNode->points.size();
        std::string szText =
            colourText(reducedImage.colorAt(colour.first), colour.second.first,
                       colour.second.second) +
            " own " + std::to_string(ulOwn) + " " +
            pixelsText(std::vector<tPixel>(pNode->points.begin(), pNode->points.end()));
        // Neighbours are written in the order the node keeps them. The other text lists them from
        // a sorted set, so this also checks that they are in node order and without repeats.
        for (tNode* pNeighbour : pNode->neighbours)
            szText += " n" + std::to_string(mapNumbers[pNeighbour]);
        vecTexts.push_back(szText + " sum " + std::to_string(pNode->pointsOfNeighbours));
    }
    return vecTexts;
}

// Each seed changes the picture, its width (18 to 21) and the limit for small areas (1 to 4), and
// runs with and without neighbour points and background: 16 comparisons.
TEST(nAreaGraphTest, TheGraphIsThatOfAreasGrownPixelByPixel) {
    for (const unsigned int uiSeed : {1u, 2u, 3u, 4u}) {
        ImagePtr pImage = noisyRegions(uiSeed, 17 + uiSeed, 13);
        const qel::cVectorProperty background = rgbColor(50, 170, 7);
        for (const bool bAddNeighbours : {false, true}) {
            // The cast gives both list elements the same pointer type, without which the type of
            // the braced list could not be deduced.
            for (const qel::cVectorProperty* pBackground :
                 {static_cast<const qel::cVectorProperty*>(nullptr), &background}) {
                cReducedSettings settings;
                settings.addNeighbours = bAddNeighbours;
                settings.minPoints = uiSeed;
                EXPECT_EQ(graphText(*pImage, settings, pBackground),
                          graphGrownPixelByPixel(*pImage, settings, pBackground))
                    << uiSeed << " " << bAddNeighbours << " " << (pBackground != nullptr);
            }
        }
    }
}

TEST(nAreaGraphTest, PicturesOfManyTouchingAreasGiveEveryLink) {
    // As many touching areas as there can be: a colour per pixel; and long
    // runs beside columns of single pixels, each run touching many areas.
    std::vector<ImagePtr> vecImages;
    // With y below 7, x * 7 + y differs for every pixel: (0,6) gives 6 and (1,0) gives 7.
    vecImages.push_back(colorImage(9, 7, 24, [](auto x, auto y) {
        return rgb(static_cast<unsigned char>(x * 7 + y), static_cast<unsigned char>(y * 3), 20);
    }));
    // Columns 1, 4 and 7 are runs of 11 pixels. The other pixels have reds of at most 6 * 11 + 10
    // = 76, all different, so the run at x = 1 touches 22 areas, 11 on each side.
    vecImages.push_back(colorImage(8, 11, 24, [](auto x, auto y) {
        return x % 3 == 1 ? rgb(200, static_cast<unsigned char>(x), 9)
                          : rgb(static_cast<unsigned char>(x * 11 + y), 40,
                                static_cast<unsigned char>(y % 2));
    }));
    for (std::size_t i = 0; i < vecImages.size(); ++i) {
        cReducedSettings settings;
        EXPECT_EQ(graphText(*vecImages[i], settings, nullptr),
                  graphGrownPixelByPixel(*vecImages[i], settings, nullptr))
            << i;
    }
}

// Pixels of one colour meet only at corners here, so the two areas of 8 exist only if corners
// connect. Joined by edges alone, the picture would give 16 nodes.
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
    // Black comes first in colour order, number 0, so its node was made first.
    EXPECT_EQ((*graph.setNodes.begin())->colors.begin()->first, 0u);
}

TEST(nAreaGraphTest, OneColourIsOneNodeWithoutNeighbours) {
    ImagePtr pImage = colorImage(5, 3, 24, [](auto, auto) { return rgb(1, 2, 3); });
    const NodeSetOwner graph = graphOf(*pImage, cReducedSettings());
    ASSERT_EQ(graph.setNodes.size(), 1u);
    EXPECT_TRUE((*graph.setNodes.begin())->neighbours.empty());
    // The merging written out in the merging tests takes a sum of 0 as the sign that a node is
    // finished, so an area without neighbours must have exactly that.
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
    const std::vector<tNode*> vecRed = nodesOfColor(graph.setNodes, *pImage, rgbColor(255, 0, 0));
    // The checks below take the first green as (1,1) and the second as (3,3), the order of their
    // smallest pixels.
    const std::vector<tNode*> vecGreen = nodesOfColor(graph.setNodes, *pImage, rgbColor(0, 255, 0));
    const std::vector<tNode*> vecBlue = nodesOfColor(graph.setNodes, *pImage, rgbColor(0, 0, 255));
    ASSERT_EQ(vecRed.size(), 1u);
    ASSERT_EQ(vecGreen.size(), 2u);
    ASSERT_EQ(vecBlue.size(), 1u);
    // Comparing as sets leaves the order of the links out of this check. Red at (0,0) meets green
    // (1,1) at a corner and blue along its edges.
    EXPECT_EQ(tNodeSet(vecRed[0]->neighbours.begin(), vecRed[0]->neighbours.end()),
              (tNodeSet{vecGreen[0], vecBlue[0]}));
    EXPECT_EQ(tNodeSet(vecGreen[1]->neighbours.begin(), vecGreen[1]->neighbours.end()),
              (tNodeSet{vecBlue[0]}));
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
    // The limit equals the red square's own size, so the test covers the edge case: an area of
    // exactly the limit counts as small.
    settings.minPoints = 4;
    tOwnAreaSizes mapOwnSizes;
    const NodeSetOwner graph = graphOf(*pImage, settings, nullptr, &mapOwnSizes);
    const std::vector<tNode*> vecRed = nodesOfColor(graph.setNodes, *pImage, rgbColor(255, 0, 0));
    const std::vector<tNode*> vecBlue = nodesOfColor(graph.setNodes, *pImage, rgbColor(0, 0, 255));
    ASSERT_EQ(vecRed.size(), 1u);
    ASSERT_EQ(vecBlue.size(), 1u);
    // Its four pixels and the five around them: (0..2, 2) and (2, 0..1).
    EXPECT_EQ(vecRed[0]->points.size(), 9u);
    EXPECT_EQ(vecRed[0]->colors.begin()->second.first, 9u);
    // Small although it holds 9 points, because the flag goes by the 4 own ones.
    EXPECT_TRUE(vecRed[0]->colors.begin()->second.second);
    EXPECT_EQ(mapOwnSizes[vecRed[0]], 4u);
    // All but the red corner pixel, which touches no blue.
    EXPECT_EQ(vecBlue[0]->points.size(), 19u);
    EXPECT_FALSE(vecBlue[0]->colors.begin()->second.second);
    // The 20 pixels of the image less the 4 red ones. The 19 points add the three red pixels that
    // touch blue.
    EXPECT_EQ(mapOwnSizes[vecBlue[0]], 16u);
    // The square lies in the corner, so positions left of and above it would be outside. Compared
    // as unsigned, a coordinate of -1 becomes huge, so these upper limits catch both sides.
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
    // The background column at x = 1 parts the black pixels into column 0 and columns 2 to 3,
    // which are too far apart to touch.
    ASSERT_EQ(graph.setNodes.size(), 2u);
    for (tNode* pNode : graph.setNodes) {
        // Black, number 0 of the colours.
        EXPECT_EQ(pNode->colors.begin()->first, 0u);
        // The border positions of both areas lie in the background and belong to no node, so no
        // link reaches across it.
        EXPECT_TRUE(pNode->neighbours.empty());
    }
}

}  // namespace
