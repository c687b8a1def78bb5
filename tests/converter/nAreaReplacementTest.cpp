// Area replacement of the reduced conversion: the rule that trades the
// areas of the most mantissa bits for points, the rule that trades areas
// dearer than their points, and their work on a finished object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "converter/nAreaReplacement.h"
#include "converter/nImageDomains.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "kinds/cArea.h"
#include "tests/converter/conversionTestSupport.h"
#include "tests/converter/reducedTestSupport.h"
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

}  // namespace
