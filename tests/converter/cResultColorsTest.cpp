// The merged nodes by colour: gathered in any order, grouped by colour
// value with each colour's nodes in the order they came, whatever object
// holds the colour; copied colours outlive the entries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "converter/cResultColors.h"
#include "tests/converter/reducedTestSupport.h"

namespace {

using nConvertToQel::nConvertReduced::cResultColors;
using tNode = cResultColors::tNode;
using qelTest::redColor;

// "red:node" for every entry in order (a pixel as "(x,y)"), a space before
// each colour's first.
std::string groups(const cResultColors& result, const std::vector<tNode>& vecNodes) {
    std::string szText;
    for (auto itColor = result.begin(); itColor != result.end();) {
        const auto itEnd = result.colorEnd(itColor);
        szText += " " + std::to_string(static_cast<int>(itColor->pColor->getValue(1))) + ":";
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
    // Listed colours and copies of equal value mix, so that a colour is
    // grouped by its value and not by the object holding it, whether the
    // result knows the list (and orders listed colours by their place) or not.
    const std::vector<qel::cVectorProperty> vecListed{redColor(10), redColor(20), redColor(30)};
    for (const std::vector<qel::cVectorProperty>* pListed :
         {static_cast<const std::vector<qel::cVectorProperty>*>(nullptr), &vecListed}) {
        SCOPED_TRACE(pListed != nullptr ? "with the list" : "without the list");
        cResultColors result(pListed);
        result.reserve(8);
        result.add(vecListed[2], &vecNodes[0]);
        result.addCopy(redColor(20), &vecNodes[1]);
        result.add(vecListed[0], &vecNodes[2]);
        result.add(vecListed[2], &vecNodes[3]);
        result.add(vecListed[1], &vecNodes[4]);
        result.addCopy(redColor(5), &vecNodes[5]);
        result.addCopy(redColor(30), &vecNodes[6]);
        result.addPixel(vecListed[0], tNode::tPoint(3, 4));
        result.add(vecListed[1], &vecNodes[7]);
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
    // Enough copies that the store of copies grows past its first block.
    for (std::size_t i = 0; i < vecNodes.size(); ++i) {
        result.addCopy(redColor(static_cast<double>(40 - i)), &vecNodes[i]);
    }
    result.group();
    const qel::cVectorProperty* pFirst = result.begin()->pColor;
    cResultColors moved(std::move(result));
    ASSERT_EQ(moved.size(), 40u);
    EXPECT_EQ(moved.begin()->pColor, pFirst);
    EXPECT_EQ(moved.begin()->pColor->getValue(1), 1.0);
    EXPECT_EQ((moved.end() - 1)->pColor->getValue(1), 40.0);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(pFirst->getValue(1), 1.0);
}

}  // namespace
