// The point correction: a pixel that a later element paints over in another
// colour gets a point of its own colour that nothing paints over again.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "converter/cPixelColors.h"
#include "converter/nBalancedElement.h"
#include "converter/nImageDomains.h"
#include "converter/nPointCorrection.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "tests/converter/conversionTestSupport.h"
#include "values/cVectorPosition.h"

namespace {

using namespace qelTest;

TEST(nPointCorrectionTest, PixelsPaintedOverLaterAreCorrectedLast) {
    // (0,0) red, (1,0) and (2,0) blue; the blue element also covers (0,0).
    ImagePtr pImage =
        colorImage(3, 1, 24, [](auto x, auto) { return x == 0 ? rgb(250, 0, 0) : rgb(0, 0, 250); });
    const nConvertToQel::cPixelColors colors(*pImage);
    RGBQUAD record{};
    ASSERT_TRUE(colors.getColor(0, 0, record));
    const qel::cVectorProperty red = colors.propertyOf(record);
    ASSERT_TRUE(colors.getColor(1, 0, record));
    const qel::cVectorProperty blue = colors.propertyOf(record);

    std::list<qel::cQelElement*> liBlue{pointAt(0, 0), pointAt(1, 0), pointAt(2, 0)};
    std::list<qel::cQelElement*> liTop{
        new qel::cProperty(red, pointAt(0, 0)),
        new qel::cProperty(blue, nConvertToQel::createBalancedElement(liBlue))};
    nConvertToQel::correctWrongPoints(liTop, *pImage, colors, nullptr);
    ASSERT_EQ(liTop.size(), 3u);
    auto* pRoot = new qel::cRoot(nConvertToQel::createBalancedElement(liTop));
    ObjectPtr root(pRoot);
    nConvertToQel::addImageDomains(*pRoot, *pImage);
    EXPECT_EQ(pointsOf(*root).back(), "0,0:1=250,0,0");
    expectSameImage(*pImage, *evaluated(*root), "painted over");

    // Nothing shown wrongly: nothing added.
    std::list<qel::cQelElement*> liRight{new qel::cProperty(red, pointAt(0, 0)),
                                         new qel::cProperty(blue, pointAt(1, 0)),
                                         new qel::cProperty(blue, pointAt(2, 0))};
    nConvertToQel::correctWrongPoints(liRight, *pImage, colors, nullptr);
    EXPECT_EQ(liRight.size(), 3u);
    for (qel::cQelElement* pElement : liRight) qel::cQelElement::deleteObject(pElement);
}

TEST(nPointCorrectionTest, TheBackgroundCountsAsPaintedAndPositionsOutsideArePassedOver) {
    ImagePtr pImage = colorImage(
        2, 2, 24, [](auto x, auto y) { return x + y == 0 ? rgb(9, 9, 9) : rgb(1, 2, 3); });
    const nConvertToQel::cPixelColors colors(*pImage);
    RGBQUAD record{};
    ASSERT_TRUE(colors.getColor(1, 1, record));
    const qel::cVectorProperty ground = colors.propertyOf(record);
    ASSERT_TRUE(colors.getColor(0, 0, record));
    const qel::cVectorProperty dark = colors.propertyOf(record);
    // The dark element misses its pixel and paints outside the image.
    std::list<qel::cQelElement*> liPoints{pointAt(-3, 0), pointAt(7.6, 1)};
    std::list<qel::cQelElement*> liTop{
        new qel::cProperty(dark, nConvertToQel::createBalancedElement(liPoints))};
    nConvertToQel::correctWrongPoints(liTop, *pImage, colors, &ground);
    ASSERT_EQ(liTop.size(), 2u);
    ObjectPtr root(new qel::cRoot(nConvertToQel::createBalancedElement(liTop)));
    const std::vector<std::string> vecPoints = pointsOf(*root);
    EXPECT_EQ(vecPoints.back(), "0,0:1=9,9,9");
}

}  // namespace
