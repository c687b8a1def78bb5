// Colour reduction: the colour distance, counting the colours of every kind
// of image (pixels without colour left out), rewriting pixels through the
// palette or as colours, and the two clusterings of the reduction step.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "converter/cColorDistance.h"
#include "converter/nColorReduction.h"
#include "tests/converter/imageTestSupport.h"

namespace {

using namespace qelTest;
using nConvertToQel::tColor;
using nConvertToQel::tColorCounts;
using nConvertToQel::tColorMapping;

TEST(nColorReductionTest, DistanceSumsTheDifferencesOfTheCommonEntries) {
    const nConvertToQel::cColorDistance distance;
    EXPECT_EQ(distance({10, 20, 30}, {13, 18, 30}), 5.0);
    EXPECT_EQ(distance({10}, {13, 18, 30}), 3.0);
    EXPECT_EQ(distance({}, {}), 0.0);
}

TEST(nColorReductionTest, CountsThePixelsOfEveryColour) {
    // Colour images of each depth: three entries.
    for (unsigned int uiBits : {16u, 24u, 32u}) {
        ImagePtr pImage = colorImage(3, 2, uiBits, [](unsigned long x, unsigned long) {
            return x == 0 ? rgb(255, 0, 0) : rgb(0, 0, 255, 7);
        });
        EXPECT_EQ(nConvertToQel::countColors(*pImage),
                  (tColorCounts{{{0, 0, 255}, 4}, {{255, 0, 0}, 2}}))
            << uiBits;
    }
    // A greyscale palette image: one entry, the grey value.
    ImagePtr pGrey = paletteImage(2, 2, 8, greyRamp(8), [](unsigned long x, unsigned long y) {
        return static_cast<unsigned char>(x == 0 && y == 0 ? 100 : 3);
    });
    ASSERT_TRUE(pGrey->isGrayscale());
    EXPECT_EQ(nConvertToQel::countColors(*pGrey), (tColorCounts{{{3}, 3}, {{100}, 1}}));
    // A colour palette of 4 bits: the entries' colours.
    ImagePtr pPalette = paletteImage(
        4, 1, 4, {rgb(1, 2, 3), rgb(9, 8, 7)},
        [](unsigned long x, unsigned long) { return static_cast<unsigned char>(x % 2); });
    EXPECT_EQ(nConvertToQel::countColors(*pPalette),
              (tColorCounts{{{1, 2, 3}, 2}, {{9, 8, 7}, 2}}));
}

TEST(nColorReductionTest, PixelsWithoutColourAreLeftOut) {
    // The library reads no colour record from a 16-bit greyscale bitmap.
    fipImage image(FIT_UINT16, 3, 2, 16);
    ASSERT_TRUE(image.isValid());
    EXPECT_TRUE(nConvertToQel::countColors(image).empty());
    nConvertToQel::mapColors(image, {{{0}, {1}}});
    EXPECT_EQ(colorsOf(image), std::vector<std::string>(6, "-"));
}

TEST(nColorReductionTest, MappingRewritesColourPixelsKeepingTheirAlpha) {
    ImagePtr pImage = colorImage(2, 2, 32, [](unsigned long x, unsigned long y) {
        return x == 0 ? rgb(10, 10, 10, static_cast<unsigned char>(100 + y)) : rgb(50, 60, 70);
    });
    nConvertToQel::mapColors(*pImage, {{{10, 10, 10}, {12, 11, 10}}, {{50, 60, 70}, {50, 60, 70}}});
    EXPECT_EQ(colorsOf(*pImage),
              (std::vector<std::string>{"12,11,10", "12,11,10", "50,60,70", "50,60,70"}));
    RGBQUAD record;
    ASSERT_TRUE(pImage->getPixelColor(0, 1, &record));
    EXPECT_EQ(record.rgbReserved, 101);
}

TEST(nColorReductionTest, MappingAPaletteImageChoosesTheFirstMatchingEntry) {
    // Grey 100 mapped to 98: the ramp's entry 98.
    ImagePtr pGrey = paletteImage(2, 1, 8, greyRamp(8), [](unsigned long x, unsigned long) {
        return static_cast<unsigned char>(x == 0 ? 100 : 50);
    });
    nConvertToQel::mapColors(*pGrey, {{{100}, {98}}});
    unsigned char uiIndex = 0;
    ASSERT_TRUE(pGrey->getPixelIndex(0, 0, &uiIndex));
    EXPECT_EQ(uiIndex, 98);
    ASSERT_TRUE(pGrey->getPixelIndex(1, 0, &uiIndex));
    EXPECT_EQ(uiIndex, 50);

    // The colour twice in the palette: the first entry; a colour without
    // entry (the rest of the palette is the library's grey ramp) leaves the
    // pixel; the palette stays as it was.
    const std::vector<RGBQUAD> vecPalette{rgb(0, 0, 0), rgb(5, 5, 5), rgb(9, 9, 1), rgb(5, 5, 5)};
    ImagePtr pPalette = paletteImage(3, 1, 8, vecPalette, [](unsigned long x, unsigned long) {
        return static_cast<unsigned char>(x == 2 ? 2 : 0);
    });
    nConvertToQel::mapColors(*pPalette, {{{0, 0, 0}, {5, 5, 5}}, {{9, 9, 1}, {7, 7, 8}}});
    std::vector<int> vecIndexes;
    for (unsigned long x = 0; x < 3; ++x) {
        ASSERT_TRUE(pPalette->getPixelIndex(x, 0, &uiIndex));
        vecIndexes.push_back(uiIndex);
    }
    EXPECT_EQ(vecIndexes, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(pPalette->getPalette()[3].rgbRed, 5);
    EXPECT_EQ(pPalette->getPalette()[0].rgbRed, 0);
}

TEST(nColorReductionTest, OneColourStaysAsItIs) {
    ImagePtr pImage =
        colorImage(4, 4, 24, [](unsigned long, unsigned long) { return rgb(3, 4, 5); });
    nConvertToQel::reduceColors(*pImage, 10, 2.0);
    EXPECT_EQ(colorsOf(*pImage), std::vector<std::string>(16, "3,4,5"));
}

// 5 pixels of (0,0,0), 100 of (2,2,2) and 1000 of (40,40,40) in a row.
ImagePtr threeColours() {
    return colorImage(1105, 1, 24, [](unsigned long x, unsigned long) {
        if (x < 5) return rgb(0, 0, 0);
        return x < 105 ? rgb(2, 2, 2) : rgb(40, 40, 40);
    });
}

std::map<std::string, int> histogram(const fipImage& image) {
    std::map<std::string, int> mapCounts;
    for (const std::string& szColor : colorsOf(image)) ++mapCounts[szColor];
    return mapCounts;
}

TEST(nColorReductionTest, ReductionStepsCombineBothClusterings) {
    struct Case {
        std::uint32_t uiMinColDist;
        double dExpFactor;
        std::map<std::string, int> expected;
    };
    const std::vector<Case> vecCases{
        {0, 0.0, {{"0,0,0", 5}, {"2,2,2", 100}, {"40,40,40", 1000}}},
        // Only the close colours merge.
        {10, 0.0, {{"2,2,2", 105}, {"40,40,40", 1000}}},
        // The exponential rule over the first rule's representatives: 105
        // pixels of (2,2,2) against 1000 at distance 114 with 1.01^114 < 9.
        {10, 1.01, {{"40,40,40", 1105}}},
        // Alone it weighs the original counts: 5 and 100 pixels.
        {0, 1.01, {{"40,40,40", 1105}}},
        {0, 2.0, {{"0,0,0", 5}, {"2,2,2", 100}, {"40,40,40", 1000}}},
    };
    for (const Case& testCase : vecCases) {
        ImagePtr pImage = threeColours();
        nConvertToQel::reduceColors(*pImage, testCase.uiMinColDist, testCase.dExpFactor);
        EXPECT_EQ(histogram(*pImage), testCase.expected)
            << testCase.uiMinColDist << " " << testCase.dExpFactor;
    }
}

}  // namespace
