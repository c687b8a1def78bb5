// The point correction: a pixel that an element paints over in another
// colour gets a point of its own colour that the image output shows over
// every other element.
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

// Colour pictures show the colour painted last over a pixel, so that its
// correction comes last; greyscale ones the colour painted first, so that
// it comes first.
TEST(nPointCorrectionTest, PixelsPaintedOverWronglyAreCorrectedWhereTheyAreShown) {
    struct Case {
        const char* szName;
        ImagePtr pImage;
        bool bLast;
        const char* szCorrection;
    };
    std::vector<Case> vecCases;
    // (0,0) red, (1,0) and (2,0) blue; a dark red element paints (0,0) and
    // then the blue one covers it too.
    vecCases.push_back(
        {"colour",
         colorImage(3, 1, 24,
                    [](auto x, auto) { return x == 0 ? rgb(250, 0, 0) : rgb(0, 0, 250); }),
         true, "0,0:1=250,0,0"});
    // (0,0) mid grey, (1,0) and (2,0) white; a black element paints (0,0)
    // and then the white one covers it too.
    vecCases.push_back(
        {"grey",
         paletteImage(3, 1, 8, greyRamp(8),
                      [](auto x, auto) { return static_cast<unsigned char>(x == 0 ? 120 : 255); }),
         false, "0,0:2=120"});
    for (const Case& testCase : vecCases) {
        const nConvertToQel::cPixelColors colors(*testCase.pImage);
        RGBQUAD record{};
        ASSERT_TRUE(colors.getColor(0, 0, record));
        const qel::cVectorProperty own = colors.propertyOf(record);
        ASSERT_TRUE(colors.getColor(1, 0, record));
        const qel::cVectorProperty cover = colors.propertyOf(record);
        record.rgbRed = record.rgbGreen = record.rgbBlue = 0;
        const qel::cVectorProperty dark = colors.propertyOf(record);

        std::list<qel::cQelElement*> liCover{pointAt(0, 0), pointAt(1, 0), pointAt(2, 0)};
        std::list<qel::cQelElement*> liTop{
            new qel::cProperty(dark, pointAt(0, 0)),
            new qel::cProperty(cover, nConvertToQel::createBalancedElement(liCover))};
        nConvertToQel::correctWrongPoints(liTop, *testCase.pImage, colors, nullptr);
        ASSERT_EQ(liTop.size(), 3u) << testCase.szName;
        auto* pRoot = new qel::cRoot(nConvertToQel::createBalancedElement(liTop));
        ObjectPtr root(pRoot);
        nConvertToQel::addImageDomains(*pRoot, *testCase.pImage);
        const std::vector<std::string> vecPoints = pointsOf(*root);
        EXPECT_EQ(testCase.bLast ? vecPoints.back() : vecPoints.front(), testCase.szCorrection)
            << testCase.szName;
        expectSameImage(*testCase.pImage, *evaluated(*root), testCase.szName);

        // Nothing shown wrongly: nothing added.
        std::list<qel::cQelElement*> liRight{new qel::cProperty(own, pointAt(0, 0)),
                                             new qel::cProperty(cover, pointAt(1, 0)),
                                             new qel::cProperty(cover, pointAt(2, 0))};
        nConvertToQel::correctWrongPoints(liRight, *testCase.pImage, colors, nullptr);
        EXPECT_EQ(liRight.size(), 3u) << testCase.szName;
        for (qel::cQelElement* pElement : liRight) qel::cQelElement::deleteObject(pElement);
    }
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
