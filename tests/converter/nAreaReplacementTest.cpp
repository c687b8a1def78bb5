// Area replacement of the reduced conversion: the rule that trades the
// areas of the most mantissa bits for points, the rule that trades areas
// dearer than their points, their work on a finished object, and the
// pixels of the areas read by columns, which must be those their
// evaluation gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "algorithms/nD1/cSpline.h"
#include "algorithms/nD2/nBorderElements.h"
#include "converter/nAreaReplacement.h"
#include "converter/nConvertReduced.h"
#include "converter/nImageDomains.h"
#include "converter/nPixelPoint.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "kinds/cArea.h"
#include "tests/converter/conversionTestSupport.h"
#include "tests/converter/reducedTestSupport.h"
#include "values/cDomainVector.h"
#include "values/cQelVariable.h"
#include "values/cVectorArea.h"

namespace {

using namespace qelTest;

TEST(nAreaReplacementTest, TheAreasOfTheMostBitsGoWhenTheOthersSaveMore) {
    // Stand-ins for area elements: only their addresses are used.
    int iFirst = 0;
    int iSecond = 0;
    int iThird = 0;
    auto* pTwelve = reinterpret_cast<qel::cQelElement*>(&iFirst);
    auto* pTwenty = reinterpret_cast<qel::cQelElement*>(&iSecond);
    auto* pThirty = reinterpret_cast<qel::cQelElement*>(&iThird);
    std::map<unsigned int, cAreasBitInfo> mapGroups;
    mapGroups[12].numberOfValues = 40;
    mapGroups[12].numberOfPoints = 500;
    mapGroups[12].areas = {pTwelve};
    EXPECT_TRUE(areasToReplaceForBits(mapGroups, 26).empty());
    // Cost 26 * 100 = 2600 against (20 - 12) * 9 * 40 / 10 = 288.
    mapGroups[20].numberOfValues = 10;
    mapGroups[20].numberOfPoints = 100;
    mapGroups[20].areas = {pTwenty};
    EXPECT_TRUE(areasToReplaceForBits(mapGroups, 26).empty());
    // Cost 260 against 288.
    mapGroups[20].numberOfPoints = 10;
    EXPECT_EQ(areasToReplaceForBits(mapGroups, 26), (std::set<qel::cQelElement*>{pTwenty}));
    // A group above: alone cost 26 against (30 - 20) * 9 * 50 / 10 = 450,
    // with the 20-bit group 286 against (30 - 12) * 9 * 40 / 10 = 648;
    // the lowest group that pays off takes those above along.
    mapGroups[30].numberOfValues = 5;
    mapGroups[30].numberOfPoints = 1;
    mapGroups[30].areas = {pThirty};
    EXPECT_EQ(areasToReplaceForBits(mapGroups, 26),
              (std::set<qel::cQelElement*>{pTwenty, pThirty}));
}

TEST(nAreaReplacementTest, AnAreaDearerThanItsPointsIsReplaced) {
    // 10 points of 26 bits: 260 < 270; 11: 286.
    EXPECT_TRUE(isDearerThanPoints(300, 10, 26));
    EXPECT_FALSE(isDearerThanPoints(300, 11, 26));
    EXPECT_TRUE(isDearerThanPoints(300, 0, 26));
}

// An area over x from lFirst to lLast painting row dRow.
qel::cArea* rowArea(long long lFirst, long long lLast, double dRow) {
    qel::cQelVariable variable(nullptr);
    qel::cVectorPosition position(2);
    position.setVariable(1, &variable);
    position.setValue(2, dRow);
    auto* pArea = new qel::cArea(qel::cVectorArea(lFirst, lLast), new qel::cPoint(&position));
    pArea->getNextQelElement('p')->replaceVariable(&variable, pArea->getDefinedVariable());
    return pArea;
}

TEST(nAreaReplacementTest, AreasArePointsOrRemovedInTheFinishedObject) {
    ImagePtr pImage = colorImage(12, 4, 24, [](auto, auto y) { return rgb(0, 0, y * 10); });
    const cReducedImage image(*pImage);
    tElementMap mapElements;
    qel::cArea* pRow = rowArea(0, 11, 1);
    qel::cArea* pShort = rowArea(2, 3, 2);
    qel::cArea* pOutside = rowArea(20, 25, 3);
    std::list<qel::cQelElement*> liBuilt{pShort, pOutside};
    auto* pBuiltList = new qel::cList(liBuilt, nullptr);
    mapElements[6].add(rgbColor(0, 0, 10), pRow);
    mapElements[6].add(rgbColor(0, 0, 20), pBuiltList);
    tAreaPositions mapAreas = collectAreaPositions(mapElements, image);
    ASSERT_EQ(mapAreas.size(), 3u);
    EXPECT_EQ(mapAreas[pRow].size(), 12u);
    EXPECT_EQ(mapAreas[pShort].size(), 2u);
    EXPECT_TRUE(mapAreas[pOutside].empty());

    std::list<qel::cQelElement*> liTop{new qel::cProperty(rgbColor(0, 0, 10), pRow),
                                       new qel::cProperty(rgbColor(0, 0, 20), pBuiltList)};
    ObjectPtr root(new qel::cRoot(new qel::cList(liTop, nullptr)));
    auto* pRoot = static_cast<qel::cRoot*>(root.get());
    nConvertToQel::addImageDomains(*pRoot, *pImage);
    const std::vector<std::string> vecBefore = pointsOf(*root);
    cReducedSettings settings;
    reduceAreas(*pRoot, mapAreas, settings, pointBitsFor(image));
    // The short area costs more than its two points; the one outside the
    // image paints nothing and is gone; the long row stays.
    EXPECT_TRUE(mapAreas.count(pShort) == 0 && mapAreas.count(pOutside) == 0);
    EXPECT_EQ(root->getNumberOfElements('a'), 1u);
    std::vector<std::string> vecInImage;
    for (const std::string& szPoint : vecBefore) {
        // Only the area outside the image paints row 3.
        if (szPoint.find(",3:") == std::string::npos) {
            vecInImage.push_back(szPoint);
        }
    }
    EXPECT_EQ(pointsOf(*root), vecInImage);
    // Positions 0..11 and 0..3 take 4 and 2 bits, and 6 more.
    EXPECT_EQ(pointBitsFor(image), 12u);
}

// The points take the area's place wherever it stands: under a property,
// in a list after other elements, in the top list. The object is then the
// one built with the points there from the start, counts included.
TEST(nAreaReplacementTest, ThePointsTakeTheAreasPlaceWhereverItStands) {
    ImagePtr pImage = colorImage(12, 4, 24, [](auto, auto y) { return rgb(0, 0, y * 10); });
    const cReducedImage image(*pImage);
    using tShape = std::function<qel::cQelElement*(qel::cQelElement*, qel::cArea*)>;
    const auto property = [](unsigned int uiBlue, qel::cQelElement* pUnder) {
        return new qel::cProperty(rgbColor(0, 0, uiBlue), pUnder);
    };
    const auto list = [](std::list<qel::cQelElement*> liElements) {
        return new qel::cList(liElements, nullptr);
    };
    const std::vector<std::pair<const char*, tShape>> cases = {
        {"under a property",
         [&](qel::cQelElement* pPlace, qel::cArea* pRow) {
             return list({property(10, pRow), property(20, pPlace)});
         }},
        {"in a list after an area",
         [&](qel::cQelElement* pPlace, qel::cArea* pRow) {
             return list({property(20, list({pRow, pPlace})), pointAt(5, 0)});
         }},
        {"in the top list",
         [&](qel::cQelElement* pPlace, qel::cArea* pRow) {
             return list({property(10, pRow), pPlace});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        qel::cArea* pRow = rowArea(0, 11, 1);
        qel::cArea* pShort = rowArea(2, 3, 2);
        tElementMap mapElements;
        mapElements[6].add(rgbColor(0, 0, 10), pRow);
        mapElements[6].add(rgbColor(0, 0, 20), pShort);
        tAreaPositions mapAreas = collectAreaPositions(mapElements, image);
        ObjectPtr root(new qel::cRoot(c.second(pShort, pRow)));
        auto* pRoot = static_cast<qel::cRoot*>(root.get());
        nConvertToQel::addImageDomains(*pRoot, *pImage);
        reduceAreas(*pRoot, mapAreas, cReducedSettings(), pointBitsFor(image));
        EXPECT_EQ(mapAreas.count(pShort), 0u);

        qel::cArea* pExpectedRow = rowArea(0, 11, 1);
        ObjectPtr expected(
            new qel::cRoot(c.second(list({pointAt(2, 2), pointAt(3, 2)}), pExpectedRow)));
        // Both numbered alike, as storing numbers the defined variables.
        mainOf(root.get())->enumerateVariablesForStoring();
        mainOf(expected.get())->enumerateVariablesForStoring();
        std::stringstream xml;
        std::stringstream expectedXml;
        ASSERT_TRUE(mainOf(root.get())->storeXml(xml));
        ASSERT_TRUE(mainOf(expected.get())->storeXml(expectedXml));
        EXPECT_EQ(xml.str(), expectedXml.str());
        for (char cType : {'u', 'p', 'l', 'a', 'y'}) {
            EXPECT_EQ(root->getNumberOfElements(cType), expected->getNumberOfElements(cType))
                << cType;
        }
        EXPECT_EQ(root->getNumberOfObjectPoints(), expected->getNumberOfObjectPoints());
    }
}

// A row just above the image rounds to minus zero, which a point keeps
// apart from zero: the points that replace its area keep it too.
TEST(nAreaReplacementTest, PointsOfAnAreaRoundAsItsPositions) {
    ImagePtr pImage = colorImage(12, 4, 24, [](auto, auto y) { return rgb(0, 0, y * 10); });
    const cReducedImage image(*pImage);
    qel::cArea* pRow = rowArea(0, 11, 1);
    qel::cArea* pShort = rowArea(2, 3, -0.49);
    tElementMap mapElements;
    mapElements[6].add(rgbColor(0, 0, 10), pRow);
    mapElements[6].add(rgbColor(0, 0, 20), pShort);
    tAreaPositions mapAreas = collectAreaPositions(mapElements, image);
    ASSERT_EQ(mapAreas[pShort].size(), 2u);

    std::list<qel::cQelElement*> liTop{new qel::cProperty(rgbColor(0, 0, 10), pRow),
                                       new qel::cProperty(rgbColor(0, 0, 20), pShort)};
    ObjectPtr root(new qel::cRoot(new qel::cList(liTop, nullptr)));
    auto* pRoot = static_cast<qel::cRoot*>(root.get());
    nConvertToQel::addImageDomains(*pRoot, *pImage);
    reduceAreas(*pRoot, mapAreas, cReducedSettings(), pointBitsFor(image));
    ASSERT_EQ(root->getNumberOfElements('a'), 1u);
    std::vector<double> vecX;
    for (qel::cQelElement* pPoint = root->getNextQelElement('p'); pPoint != nullptr;
         pPoint = pPoint->getNextQelElement('p')) {
        const qel::cVectorPosition* pPosition = static_cast<qel::cPoint*>(pPoint)->getPosition();
        // The long row's point lies on row 1.
        if (pPosition->getValue(2) != 0) continue;
        vecX.push_back(pPosition->getValue(1));
        EXPECT_TRUE(std::signbit(pPosition->getValue(2)));
    }
    std::sort(vecX.begin(), vecX.end());
    EXPECT_EQ(vecX, (std::vector<double>{2, 3}));
}

// The pixels of an area as "x,y" in order, "-0" for minus zero.
std::vector<std::string> pixelTextsOf(const cAreaPixels& pixels) {
    std::vector<std::string> vecTexts;
    pixels.forEach([&](const tAreaPixel& pixel) {
        auto text = [](std::int32_t iCoordinate) {
            return iCoordinate == std::numeric_limits<std::int32_t>::min() + 1
                       ? std::string("-0")
                       : std::to_string(iCoordinate);
        };
        vecTexts.push_back(text(pixel.x) + "," + text(pixel.y));
    });
    return vecTexts;
}

// Reads the area's pixels and evaluates them: where the read answers, both
// give the same pixels in the same order. Whether it read is returned.
bool expectReadAsEvaluated(qel::cQelElement& area, const fipImage& image,
                           const std::string& szName) {
    const qel::cDomainVector domain = nConvertToQel::createPositionDomain(image);
    const unsigned long long ulPixels =
        static_cast<unsigned long long>(image.getWidth()) * image.getHeight();
    cAreaPixels read;
    const bool bRead = readAreaPixels(area, domain, ulPixels, read);
    cAreaPixels evaluated;
    const bool bEvaluated = evaluatedAreaPixels(area, domain, ulPixels, evaluated);
    if (bRead) {
        EXPECT_TRUE(bEvaluated) << szName;
        EXPECT_EQ(pixelTextsOf(read), pixelTextsOf(evaluated)) << szName;
        EXPECT_EQ(read.size(), evaluated.size()) << szName;
    } else {
        EXPECT_TRUE(read.empty()) << szName;
    }
    return bRead;
}

using tSpline = qel::algorithms::nD1::cSpline<unsigned int, double>;

// A spline of one polynomial, factors from the lowest power up.
tSpline polynomial(const std::vector<double>& vecFactors) {
    tSpline spline;
    spline.vecPolynoms.resize(1);
    spline.vecPolynoms[0].vecFactors = vecFactors;
    return spline;
}

// An x area over the values given that paints through the point beneath it.
qel::cArea* areaOver(long long lFirst, long long lLast, qel::cQelElement* pUnder,
                     qel::cQelVariable* pVariable) {
    auto* pArea = new qel::cArea(qel::cVectorArea(lFirst, lLast), pUnder);
    pUnder->replaceVariable(pVariable, pArea->getDefinedVariable());
    return pArea;
}

TEST(nAreaReplacementTest, AreasAreReadAsTheirEvaluationPaints) {
    struct Case {
        std::string szName;
        unsigned long ulWidth;
        unsigned long ulHeight;
        std::function<qel::cQelElement*()> make;
        bool bRead;
    };
    using qel::algorithms::nD2::createAreaQelObject;
    using qel::algorithms::nD2::createLineQelObject;
    auto line = [](bool bVertical, long long lFirst, long long lLast, std::vector<double> vecRow,
                   unsigned int uiOffset) {
        return [=]() -> qel::cQelElement* {
            return createLineQelObject(bVertical, lFirst, lLast, polynomial(vecRow), uiOffset);
        };
    };
    auto area = [](bool bVertical, long long lFirst, long long lLast, std::vector<double> vecLow,
                   std::vector<double> vecHigh, unsigned int uiOffset) {
        return [=]() -> qel::cQelElement* {
            return createAreaQelObject(bVertical, lFirst, lLast, polynomial(vecLow),
                                       polynomial(vecHigh), uiOffset);
        };
    };
    // Rows near the image's edges (of 12 x 4 mostly): the domain takes values
    // from -1 to the width or height unrounded, the pixels round them, a row
    // just above zero rounds to minus zero.
    const std::vector<Case> vecCases = {
        {"row 1", 12, 4, line(true, 0, 11, {1.0}, 0), true},
        {"row -0.3", 12, 4, line(true, 0, 11, {-0.3}, 0), true},
        {"row -0.7", 12, 4, line(true, 0, 11, {-0.7}, 0), true},
        {"row -1.2", 12, 4, line(true, 0, 11, {-1.2}, 0), true},
        {"row 3.6", 12, 4, line(true, 0, 11, {3.6}, 0), true},
        {"row 4.3", 12, 4, line(true, 0, 11, {4.3}, 0), true},
        {"sloped row", 12, 4, line(true, -3, 14, {-1.6, 0.35}, 0), true},
        {"columns across", 12, 12, line(false, 0, 11, {13.4, -1.1}, 2), true},
        {"rows past both edges", 12, 4, area(true, -3, 13, {-3.0}, {6.0}, 0), true},
        {"rows down", 12, 4, area(true, 0, 11, {5.0}, {-2.0}, 0), true},
        {"sloped borders", 12, 4, area(true, 0, 14, {-1.4, 0.3}, {0.6, 0.45}, 1), true},
        {"across, sloped", 12, 4, area(false, 0, 5, {-2.5, 2.6}, {8.2, 0.5}, 3), true},
        // 9 positions in the domain of a 1 x 1 image: the evaluator sorts them.
        {"more than it keeps unsorted", 1, 1, area(true, -1, 1, {1.0}, {-1.0}, 0), false},
        // 17 x 17 positions: more calls than the evaluator takes.
        {"runaway", 2, 2, area(true, 0, 16, {0.0}, {16.0}, 0), false},
        // A list of two points under the x area: another shape.
        {"other shape", 12, 4,
         []() -> qel::cQelElement* {
             qel::cQelVariable variable(nullptr);
             qel::cVectorPosition position(2);
             position.setVariable(1, &variable);
             position.setValue(2, 1);
             std::list<qel::cQelElement*> liPoints{new qel::cPoint(&position), pointAt(3, 2)};
             return areaOver(0, 5, new qel::cList(liPoints, nullptr), &variable);
         },
         false},
    };
    for (const Case& testCase : vecCases) {
        ImagePtr pImage = colorImage(testCase.ulWidth, testCase.ulHeight, 24,
                                     [](auto, auto) { return rgb(0, 0, 0); });
        ObjectPtr pArea(testCase.make());
        EXPECT_EQ(expectReadAsEvaluated(*pArea, *pImage, testCase.szName), testCase.bRead)
            << testCase.szName;
    }
}

// The image pixels as "x,y", sorted, each once.
std::vector<std::string> sortedTexts(std::vector<std::string> vecTexts) {
    std::sort(vecTexts.begin(), vecTexts.end());
    vecTexts.erase(std::unique(vecTexts.begin(), vecTexts.end()), vecTexts.end());
    return vecTexts;
}

// What the point correction takes of an element standing alone: the image
// pixels it paints, read where it can be, are those of its evaluation; and
// where the evaluation stops (more calls than it takes, all areas of a
// list together) it paints none.
TEST(nAreaReplacementTest, AnElementPaintsTheImagePixelsOfItsEvaluation) {
    using qel::algorithms::nD2::createAreaQelObject;
    using qel::algorithms::nD2::createLineQelObject;
    auto line = [](long long lFirst, long long lLast, std::vector<double> vecRow) {
        return createLineQelObject(true, lFirst, lLast, polynomial(vecRow), 0U);
    };
    // 40 x 16 positions below a 4 x 4 image: 640 calls of the 1024 it takes.
    auto far = []() {
        return createAreaQelObject(true, 0, 39, polynomial({100.0}), polynomial({115.0}), 0U);
    };
    auto list = [](std::list<qel::cQelElement*> liElements) {
        return new qel::cList(liElements, nullptr);
    };
    struct Case {
        std::string szName;
        std::function<qel::cQelElement*()> make;
        bool bPaints;
        // Whether its areas are read.
        bool bRead;
    };
    const std::vector<Case> vecCases = {
        // Rows round to minus zero (pixel 0), to -1 and to 4 (no pixels); a
        // column to minus zero.
        {"rows at the edges",
         [&]() {
             return list({line(-2, 5, {-0.3}), line(0, 3, {-0.7}), line(1, 2, {3.6}),
                          createLineQelObject(false, 1, 2, polynomial({-0.4}), 0U)});
         },
         true, true},
        {"sloped area",
         [&]() {
             return list({createAreaQelObject(true, -1, 5, polynomial({-1.4, 0.6}),
                                              polynomial({0.5, 0.7}), 0U)});
         },
         true, true},
        {"area and point",
         [&]() {
             return list({line(0, 3, {1.0}), pointAt(2, 3)});
         },
         true, false},
        {"point", [&]() { return pointAt(1, 2); }, true, false},
        {"within the calls",
         [&]() {
             return list({line(0, 3, {2.0}), far()});
         },
         true, true},
        {"past the calls together",
         [&]() {
             return list({line(0, 3, {2.0}), far(), far()});
         },
         false, false},
    };
    ImagePtr pImage = colorImage(4, 4, 24, [](auto, auto) { return rgb(0, 0, 0); });
    const qel::cDomainVector domain = nConvertToQel::createPositionDomain(*pImage);
    for (const Case& testCase : vecCases) {
        ObjectPtr pEvaluated(testCase.make());
        std::vector<std::string> vecEvaluated;
        nConvertToQel::forEachPaintedPixel(
            *pEvaluated, domain, 4, 4, false, [&](unsigned long ulX, unsigned long ulY) {
                vecEvaluated.push_back(std::to_string(ulX) + "," + std::to_string(ulY));
            });
        ObjectPtr pRead(testCase.make());
        tReadAreas vecAreas;
        cAreaPixels pixels;
        const bool bPaints = paintedPixels(*pRead, domain, 16, vecAreas, pixels);
        EXPECT_EQ(bPaints, testCase.bPaints) << testCase.szName;
        EXPECT_EQ(!vecAreas.empty(), testCase.bRead) << testCase.szName;
        std::vector<std::string> vecRead;
        auto collect = [&](const tAreaPixel& pixel) {
            unsigned long ulX = 0;
            unsigned long ulY = 0;
            if (isImagePixel(pixel, 4, 4, &ulX, &ulY)) {
                vecRead.push_back(std::to_string(ulX) + "," + std::to_string(ulY));
            }
        };
        pixels.forEach(collect);
        for (const auto& area : vecAreas) {
            // Each area as the collection reads it alone.
            cAreaPixels alone;
            ASSERT_TRUE(readAreaPixels(*area.first, domain, 16, alone)) << testCase.szName;
            EXPECT_EQ(pixelTextsOf(area.second), pixelTextsOf(alone)) << testCase.szName;
            area.second.forEach(collect);
        }
        EXPECT_EQ(bPaints ? sortedTexts(vecRead) : std::vector<std::string>(),
                  sortedTexts(vecEvaluated))
            << testCase.szName;
        EXPECT_EQ(vecEvaluated.empty(), !testCase.bPaints) << testCase.szName;
    }
}

// A gradient whose bands the area builder covers with curved borders
// reaching past the picture's edges.
ImagePtr gradientImage(unsigned long ulWidth, unsigned long ulHeight) {
    return colorImage(ulWidth, ulHeight, 24, [=](auto x, auto y) {
        return rgb(static_cast<unsigned char>(x * 4 + y * 2), static_cast<unsigned char>(y * 3),
                   80);
    });
}

// Discs and bars of a few colours on a ground, some at the edges.
ImagePtr shapesImage(unsigned long ulWidth, unsigned long ulHeight) {
    return colorImage(ulWidth, ulHeight, 24, [=](auto x, auto y) {
        const double dX = static_cast<double>(x);
        const double dY = static_cast<double>(y);
        if (std::hypot(dX - 12.0, dY - 10.0) < 8.5) return rgb(200, 30, 30);
        if (std::hypot(dX - 38.0, dY - 30.0) < 12.3) return rgb(30, 30, 200);
        if (y > x / 2 + 20) return rgb(30, 160, 30);
        return rgb(240, 240, 220);
    });
}

// In converted pictures every area element the builder made, and every
// area inside one, is read as its evaluation paints; the builder's
// subtrees are all read.
TEST(nAreaReplacementTest, BuiltAreasAreReadAsTheirEvaluationPaints) {
    struct Case {
        std::string szName;
        ImagePtr pImage;
    };
    std::vector<Case> vecCases;
    vecCases.push_back({"gradient", gradientImage(48, 40)});
    vecCases.push_back({"gradient across", gradientImage(20, 56)});
    vecCases.push_back({"shapes", shapesImage(52, 44)});
    for (const Case& testCase : vecCases) {
        cReducedSettings settings;
        settings.minPointsForArea = 0;
        ObjectPtr root(nConvertToQel::convertReduced(
            *testCase.pImage, settings.evaluateBackground, settings.maxAreaDiff, settings.minPoints,
            settings.maxDiff, settings.minPointsForNeighbourArea, settings.correctPoints,
            settings.correctMissingPoints, settings.addNeighbours, false, false,
            settings.minPointsForArea, settings.maxError));
        ASSERT_NE(root, nullptr) << testCase.szName;
        unsigned int uiSubtrees = 0;
        unsigned int uiRead = 0;
        for (qel::cQelElement* pArea = root->getNextQelElement('a'); pArea != nullptr;
             pArea = pArea->getNextQelElement('a')) {
            const char cAbove = pArea->getSuperiorQelElement()->getType();
            const bool bSubtree = cAbove != 'a' && cAbove != 'f';
            const bool bRead = expectReadAsEvaluated(*pArea, *testCase.pImage, testCase.szName);
            if (bSubtree) {
                ++uiSubtrees;
                EXPECT_TRUE(bRead) << testCase.szName;
            }
            if (bRead) ++uiRead;
        }
        EXPECT_GE(uiSubtrees, 4u) << testCase.szName;
        EXPECT_GE(uiRead, uiSubtrees) << testCase.szName;
    }
}

}  // namespace
