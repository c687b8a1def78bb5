// Elements of the reduced conversion: size buckets, area elements for
// nodes of enough points, points for the others, and the correction points
// for pixels shown too far from their colour, filed to be painted last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/nReducedElements.h"
#include "elements/cPoint.h"
#include "tests/converter/conversionTestSupport.h"
#include "tests/converter/reducedTestSupport.h"
#include "values/cVectorPosition.h"

namespace {

using namespace qelTest;

// Deletes the elements of a map.
struct ElementMapOwner {
    tElementMap mapElements;
    ~ElementMapOwner() {
        for (auto& bucket : mapElements) {
            for (auto& color : bucket.second) {
                for (qel::cQelElement* pElement : color.second) {
                    qel::cQelElement::deleteObject(pElement);
                }
            }
        }
    }
};

qel::cQelElement* pointAt(double dX, double dY) {
    qel::cVectorPosition position(2);
    position.setValue(1, dX);
    position.setValue(2, dY);
    return new qel::cPoint(&position);
}

// "bucket:red=points" for every colour list, buckets from large to small.
std::string summary(const tElementMap& mapElements) {
    std::string szText;
    for (auto itBucket = mapElements.rbegin(); itBucket != mapElements.rend(); ++itBucket) {
        for (const auto& color : itBucket->second) {
            if (!szText.empty()) szText += " ";
            szText += std::to_string(itBucket->first) + ":" +
                      std::to_string(static_cast<int>(color.first.getValue(1))) + "=";
            for (const qel::cQelElement* pElement : color.second) {
                szText += pElement->getType();
            }
        }
    }
    return szText;
}

TEST(nReducedElementsTest, NodesAreSortedIntoBucketsByTheLogarithmOfTheirPoints) {
    struct Case {
        unsigned long ulPoints;
        unsigned int uiMinPointsForArea;
        int iBucket;
    };
    for (const Case& testCase : std::vector<Case>{{2, 1, 1},
                                                  {5, 5, 4},
                                                  {14, 14, 6},
                                                  {100, 14, 11},
                                                  {10000, 14, 23},
                                                  {1, 1, -1},
                                                  {13, 14, -1},
                                                  {0, 1, -1}}) {
        EXPECT_EQ(sizeBucket(testCase.ulPoints, testCase.uiMinPointsForArea), testCase.iBucket)
            << testCase.ulPoints << " " << testCase.uiMinPointsForArea;
    }
}

TEST(nReducedElementsTest, NodesOfEnoughPointsBecomeAreas) {
    // A 4x4 red square in a 6x6 image of black.
    ImagePtr pImage = colorImage(6, 6, 24, [](auto x, auto y) {
        return x >= 1 && x < 5 && y >= 1 && y < 5 ? rgb(200, 0, 0) : rgb(0, 0, 0);
    });
    const cReducedImage image(*pImage);
    for (unsigned int uiMinPointsForArea : {16u, 17u}) {
        cReducedSettings settings;
        settings.minPointsForArea = uiMinPointsForArea;
        NodeSetOwner nodes;
        nodes.setNodes.insert(new tNode());
        tNode* pNode = *nodes.setNodes.begin();
        for (unsigned int x = 1; x < 5; ++x) {
            for (unsigned int y = 1; y < 5; ++y) pNode->points.insert(tPixel(x, y));
        }
        pNode->colors[redColor(200)] = tNode::tColorCount(16, false);
        tResultMap mapResult;
        mapResult[redColor(200)].push_back(pNode);
        ElementMapOwner elements;
        elements.mapElements = buildElements(mapResult, nodes.setNodes, image, settings);
        EXPECT_TRUE(nodes.setNodes.empty());
        if (uiMinPointsForArea == 16) {
            EXPECT_EQ(summary(elements.mapElements), "6:200=a");
            // The area paints exactly the square.
            const std::vector<std::string> vecPoints =
                pointsOf(*elements.mapElements[6][redColor(200)].front());
            EXPECT_EQ(vecPoints.size(), 16u);
        } else {
            EXPECT_EQ(summary(elements.mapElements), "-1:200=pppppppppppppppp");
        }
    }
}

TEST(nReducedElementsTest, PixelsShownTooFarFromTheirColourGetPointsPaintedLast) {
    // Red 100, 105, 130, 100 and 0 in a row.
    const std::vector<int> vecReds{100, 105, 130, 100, 0};
    ImagePtr pImage = colorImage(
        5, 1, 24, [&](auto x, auto) { return rgb(static_cast<unsigned char>(vecReds[x]), 0, 0); });
    const cReducedImage image(*pImage);
    cReducedSettings settings;
    ElementMapOwner elements;
    // A large element paints pixel 4 right and pixel 3 wrong; a point
    // painted after it paints pixel 4 wrong; one at x = 5 is no pixel.
    elements.mapElements[6][redColor(0)].push_back(pointAt(4, 0));
    elements.mapElements[6][redColor(0)].push_back(pointAt(3, 0));
    elements.mapElements[-1][redColor(200)].push_back(pointAt(4, 0));
    elements.mapElements[-1][redColor(200)].push_back(pointAt(5, 0));
    const qel::cVectorProperty background = redColor(100);
    correctShownPoints(elements.mapElements, image, settings, &background);
    EXPECT_EQ(summary(elements.mapElements), "6:0=pp -1:200=pp -2:0=p -2:100=p -2:130=p");
    std::vector<std::string> vecCorrections;
    for (const auto& color : elements.mapElements[iCorrectionBucket]) {
        for (const qel::cQelElement* pElement : color.second) {
            for (const std::string& szPoint : pointsOf(*pElement))
                vecCorrections.push_back(szPoint);
        }
    }
    EXPECT_EQ(vecCorrections, (std::vector<std::string>{"4,0:", "3,0:", "2,0:"}));

    // Without a background every pixel nothing paints is corrected.
    ElementMapOwner none;
    correctShownPoints(none.mapElements, image, settings, nullptr);
    EXPECT_EQ(summary(none.mapElements), "-2:0=p -2:100=pp -2:105=p -2:130=p");
}

}  // namespace
