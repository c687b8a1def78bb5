// Elements of the reduced conversion: size buckets, area elements for
// nodes of enough points, points for the others, and the correction points
// for pixels shown too far from their colour, filed to be painted over all
// others.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "converter/nAreaElements.h"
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
            bucket.second.forEachColor(
                [](const qel::cVectorProperty&, const cColorElements::tElements& vecElements) {
                    for (qel::cQelElement* pElement : vecElements) {
                        qel::cQelElement::deleteObject(pElement);
                    }
                });
        }
    }
};

// "bucket:red=points" for every colour list, buckets from large to small.
std::string summary(const tElementMap& mapElements) {
    std::string szText;
    for (auto itBucket = mapElements.rbegin(); itBucket != mapElements.rend(); ++itBucket) {
        itBucket->second.forEachColor(
            [&](const qel::cVectorProperty& color, const cColorElements::tElements& vecElements) {
                if (!szText.empty()) szText += " ";
                szText += std::to_string(itBucket->first) + ":" +
                          std::to_string(static_cast<int>(color.getValue(1))) + "=";
                for (const qel::cQelElement* pElement : vecElements) {
                    szText += pElement->getType();
                }
            });
    }
    return szText;
}

// The elements of the colour in a bucket.
cColorElements::tElements elementsOf(const cColorElements& bucket,
                                     const qel::cVectorProperty& wanted) {
    cColorElements::tElements vecFound;
    bucket.forEachColor(
        [&](const qel::cVectorProperty& color, const cColorElements::tElements& vecElements) {
            if (!(color < wanted) && !(wanted < color)) vecFound = vecElements;
        });
    return vecFound;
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
        tResultMap mapResult;
        mapResult.addCopy(redColor(200), pNode);
        mapResult.group();
        ElementMapOwner elements;
        elements.mapElements = buildElements(mapResult, nodes.setNodes, image, settings);
        EXPECT_TRUE(nodes.setNodes.empty());
        if (uiMinPointsForArea == 16) {
            EXPECT_EQ(summary(elements.mapElements), "6:200=a");
            // The area paints exactly the square.
            const std::vector<std::string> vecPoints =
                pointsOf(*elementsOf(elements.mapElements[6], redColor(200)).front());
            EXPECT_EQ(vecPoints.size(), 16u);
        } else {
            EXPECT_EQ(summary(elements.mapElements), "-1:200=pppppppppppppppp");
        }
    }
}

using tPixelTest = bool (*)(unsigned int, unsigned int);

// A node of one colour for the pixels of a 40x40 image that pass the test,
// added to the result map; its points join the covered set.
const tNode* addNode(NodeSetOwner& nodes, tResultMap& mapResult, tPixelSet& setCovered, double dRed,
                     const std::function<bool(unsigned int, unsigned int)>& inNode) {
    auto* pNode = new tNode();
    nodes.setNodes.insert(pNode);
    for (unsigned int x = 0; x < 40; ++x) {
        for (unsigned int y = 0; y < 40; ++y) {
            if (inNode(x, y)) pNode->points.insert(tPixel(x, y));
        }
    }
    mapResult.addCopy(redColor(dRed), pNode);
    mapResult.group();
    setCovered.insert(pNode->points.begin(), pNode->points.end());
    return pNode;
}

TEST(nReducedElementsTest, AreasMayPaintThePixelsOfNodesPaintedAfterThem) {
    struct Case {
        const char* szName;
        tPixelTest inShape;
        // The pixels of a node painted after the shape.
        tPixelTest inLater;
    };
    const std::vector<Case> vecCases{
        // Two bars, the rows between them painted later.
        {"bars",
         [](unsigned int x, unsigned int y) {
             return x >= 2 && x < 10 && (y == 2 || y == 3 || y == 8 || y == 9);
         },
         [](unsigned int x, unsigned int y) { return x >= 2 && x < 10 && y >= 4 && y < 8; }},
        // A comb of rows on a column; its gaps and a strip right of it, in
        // its rows, painted later.
        {"comb",
         [](unsigned int x, unsigned int y) {
             const bool bTooth = y == 2 || y == 3 || y == 6 || y == 7 || y == 10 || y == 11;
             return y >= 2 && y < 13 && (x == 2 || (bTooth && x >= 2 && x < 13));
         },
         [](unsigned int x, unsigned int y) {
             const bool bGap = y == 4 || y == 5 || y == 8 || y == 9 || y == 12;
             return y >= 2 && y < 13 && ((bGap && x >= 3 && x < 13) || x == 13 || x == 14);
         }}};
    for (const Case& testCase : vecCases) {
        SCOPED_TRACE(testCase.szName);
        ImagePtr pImage = colorImage(40, 40, 24, [&](auto x, auto y) {
            if (testCase.inShape(x, y)) return rgb(200, 0, 0);
            return rgb(testCase.inLater(x, y) ? 250 : 50, 0, 0);
        });
        const cReducedImage image(*pImage);
        cReducedSettings settings;
        settings.minPointsForArea = 2;
        NodeSetOwner nodes;
        tResultMap mapResult;
        tPixelSet setCovered;
        const tNode* pShape = addNode(nodes, mapResult, setCovered, 200, testCase.inShape);
        // Of the same size bucket or a smaller one, and a larger colour.
        addNode(nodes, mapResult, setCovered, 250, testCase.inLater);
        // Small squares farther right, in the rows of the shape.
        for (unsigned int x0 = 20; x0 < 40; x0 += 2) {
            for (unsigned int y0 = 0; y0 < 40; y0 += 2) {
                addNode(nodes, mapResult, setCovered, 50, [&](unsigned int x, unsigned int y) {
                    return x >= x0 && x < x0 + 2 && y >= y0 && y < y0 + 2;
                });
            }
        }
        // The shape's area as the builder makes it with every covered pixel.
        const tPixelSet setShape(pShape->points.begin(), pShape->points.end());
        tPixelSet setMissing;
        qel::cQelElement* pExpected = nConvertToQel::createAreaElements(
            setShape, setCovered, setMissing, 2.0 * 40, 128.0 * 40, 0.0);
        ASSERT_NE(pExpected, nullptr);
        const std::vector<std::string> vecExpected = pointsOf(*pExpected);
        qel::cQelElement::deleteObject(pExpected);
        // It runs under the later node.
        EXPECT_NE(std::find(vecExpected.begin(), vecExpected.end(), "5,5:"), vecExpected.end());

        ElementMapOwner elements;
        elements.mapElements = buildElements(mapResult, nodes.setNodes, image, settings);
        const int iBucket = sizeBucket(setShape.size(), settings.minPointsForArea);
        const cColorElements::tElements vecElements =
            elementsOf(elements.mapElements[iBucket], redColor(200));
        ASSERT_EQ(vecElements.size(), 1u);
        EXPECT_EQ(pointsOf(*vecElements.front()), vecExpected);
    }
}

// The correction bucket holds the points to paint over everything else:
// last for colour pictures, which the image output paints point by point;
// first for greyscale ones, where it keeps the colour painted first.
TEST(nReducedElementsTest, PixelsShownTooFarFromTheirColourGetPointsPaintedOverAllOthers) {
    // Values 100, 105, 130, 100 and 0 in a row.
    const std::vector<int> vecValues{100, 105, 130, 100, 0};
    struct Case {
        const char* szName;
        ImagePtr pImage;
        std::function<qel::cVectorProperty(double)> color;
        int iBucket;
        const char* szWithBackground;
        std::vector<std::string> vecCorrections;
        const char* szWithoutBackground;
    };
    std::vector<Case> vecCases;
    // The large element paints pixel 4 right and pixel 3 wrong; a point
    // painted after it paints pixel 4 wrong.
    vecCases.push_back({"colour", redRow(vecValues), redColor, iCorrectionBucket,
                        "6:0=pp -1:200=pp -2:0=p -2:100=p -2:130=p",
                        std::vector<std::string>{"4,0:", "3,0:", "2,0:"},
                        "-2:0=p -2:100=pp -2:105=p -2:130=p"});
    // The large element keeps pixel 4 from the later point.
    vecCases.push_back({"grey", greyRow(vecValues), greyColor, iFirstCorrectionBucket,
                        "2147483647:100=p 2147483647:130=p 6:0=pp -1:200=pp",
                        std::vector<std::string>{"3,0:", "2,0:"},
                        "2147483647:0=p 2147483647:100=pp 2147483647:105=p 2147483647:130=p"});
    for (const Case& testCase : vecCases) {
        const cReducedImage image(*testCase.pImage);
        cReducedSettings settings;
        ElementMapOwner elements;
        // A point at x = 5 is no pixel.
        elements.mapElements[6].add(testCase.color(0), pointAt(4, 0));
        elements.mapElements[6].add(testCase.color(0), pointAt(3, 0));
        elements.mapElements[-1].add(testCase.color(200), pointAt(4, 0));
        elements.mapElements[-1].add(testCase.color(200), pointAt(5, 0));
        const qel::cVectorProperty background = testCase.color(100);
        correctShownPoints(elements.mapElements, image, settings, &background);
        EXPECT_EQ(summary(elements.mapElements), testCase.szWithBackground) << testCase.szName;
        std::vector<std::string> vecCorrections;
        elements.mapElements[testCase.iBucket].forEachColor(
            [&](const qel::cVectorProperty&, const cColorElements::tElements& vecElements) {
                for (const qel::cQelElement* pElement : vecElements) {
                    for (const std::string& szPoint : pointsOf(*pElement))
                        vecCorrections.push_back(szPoint);
                }
            });
        EXPECT_EQ(vecCorrections, testCase.vecCorrections) << testCase.szName;

        // Without a background every pixel nothing paints is corrected.
        ElementMapOwner none;
        correctShownPoints(none.mapElements, image, settings, nullptr);
        EXPECT_EQ(summary(none.mapElements), testCase.szWithoutBackground) << testCase.szName;
    }
}

}  // namespace
