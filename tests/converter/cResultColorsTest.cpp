// The merged nodes by colour: gathered in any order, grouped by colour
// value with each colour's nodes in the order they came, whether the colour
// is one of the image's (by its number) or a copy; copied colours outlive
// the entries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "converter/cReducedImage.h"
#include "converter/cResultColors.h"
#include "tests/converter/imageTestSupport.h"
#include "tests/converter/reducedTestSupport.h"

namespace {

using nConvertToQel::nConvertReduced::cReducedImage;
using nConvertToQel::nConvertReduced::cResultColors;
using tNode = cResultColors::tNode;
using qelTest::redColor;

// "red:node" for every entry in order (a pixel as "(x,y)"), a space before
// each colour's first.
std::string groups(const cResultColors& result, const std::vector<tNode>& vecNodes) {
    std::string szText;
    for (auto itColor = result.begin(); itColor != result.end();) {
        const auto itEnd = result.colorEnd(itColor);
        szText +=
            " " + std::to_string(static_cast<int>(result.colorOf(*itColor).getValue(1))) + ":";
        for (; itColor != itEnd; ++itColor) {
            if (itColor->pNode == nullptr) {
                szText += "(" + std::to_string(itColor->pixel.x) + "," +
                          std::to_string(itColor->pixel.y) + ")";
            } else {
                szText += std::to_string(itColor->pNode - vecNodes.data());
            }
        }
    }
    return szText;
}

TEST(cResultColorsTest, EntriesAreGroupedByColourValueInTheOrderTheyCame) {
    std::vector<tNode> vecNodes(8);
    vecNodes[4].points.insert(tNode::tPoint(0, 0));
    vecNodes[4].points.insert(tNode::tPoint(0, 1));
    // The image's colours (numbered 0 to 2) and copies of equal value mix,
    // so that a colour is grouped by its value and not by how it is held,
    // whether the nodes come under the image's colours or under copies.
    const qelTest::ImagePtr pPicture =
        qelTest::colorImage(3, 1, 24, [](unsigned long ulX, unsigned long) {
            return qelTest::rgb(static_cast<unsigned char>(30 - 10 * ulX), 0, 0);
        });
    const cReducedImage image(*pPicture);
    ASSERT_EQ(image.numberOfColors(), 3u);
    for (const bool bListed : {false, true}) {
        SCOPED_TRACE(bListed ? "the image's colours" : "copies");
        cResultColors result(&image);
        auto addListed = [&](std::uint32_t uiListed, tNode* pNode) {
            if (bListed) {
                result.add(uiListed, pNode);
            } else {
                result.addCopy(image.colorAt(uiListed), pNode);
            }
        };
        result.reserve(8);
        addListed(2, &vecNodes[0]);
        result.addCopy(redColor(20), &vecNodes[1]);
        addListed(0, &vecNodes[2]);
        addListed(2, &vecNodes[3]);
        addListed(1, &vecNodes[4]);
        result.addCopy(redColor(5), &vecNodes[5]);
        result.addCopy(redColor(30), &vecNodes[6]);
        result.addPixel(0, tNode::tPoint(3, 4));
        addListed(1, &vecNodes[7]);
        result.group();
        EXPECT_EQ(groups(result, vecNodes), " 5:5 10:2(3,4) 20:147 30:036");
        EXPECT_EQ(result.numberOfColors(), 4u);
        EXPECT_EQ(result.size(), 9u);
        // A node counts its points, a pixel one.
        std::vector<std::size_t> vecPoints;
        for (const cResultColors::cEntry& entry : result)
            vecPoints.push_back(entry.numberOfPoints());
        EXPECT_EQ(vecPoints, (std::vector<std::size_t>{0, 0, 1, 0, 2, 0, 0, 0, 0}));

        // Keeping some leaves the others in their order; a colour left without
        // nodes is gone.
        result.keepIf([&](const cResultColors::cEntry& entry) {
            return entry.pNode != &vecNodes[2] && entry.pNode != &vecNodes[4];
        });
        EXPECT_EQ(groups(result, vecNodes), " 5:5 10:(3,4) 20:17 30:036");
        EXPECT_EQ(result.numberOfColors(), 4u);
        result.keepIf([](const cResultColors::cEntry& entry) { return entry.pNode != nullptr; });
        EXPECT_EQ(groups(result, vecNodes), " 5:5 20:17 30:036");
        EXPECT_EQ(result.numberOfColors(), 3u);
    }
}

TEST(cResultColorsTest, CopiedColoursStayWhenTheResultIsMovedAndItsEntriesCleared) {
    std::vector<tNode> vecNodes(40);
    cResultColors result;
    // Enough copies that their store grows past its first block.
    for (std::size_t i = 0; i < vecNodes.size(); ++i) {
        result.addCopy(redColor(static_cast<double>(40 - i)), &vecNodes[i]);
    }
    result.group();
    const std::uint32_t uiFirst = result.begin()->uiColor;
    cResultColors moved(std::move(result));
    ASSERT_EQ(moved.size(), 40u);
    EXPECT_EQ(moved.begin()->uiColor, uiFirst);
    EXPECT_EQ(moved.colorOf(*moved.begin()).getValue(1), 1.0);
    EXPECT_EQ(moved.colorOf(*(moved.end() - 1)).getValue(1), 40.0);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.colorOf(uiFirst).getValue(1), 1.0);
}

}  // namespace
