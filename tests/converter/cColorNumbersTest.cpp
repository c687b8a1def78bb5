// The colours of an image numbered in colour order: every pixel's number
// names its own colour, the colours ascend, and a colour is found by its
// value, and the distance of two numbers is that of their colours, for
// colour and greyscale palette images.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "converter/cColorNumbers.h"
#include "converter/cPixelColors.h"
#include "converter/nReducedColors.h"
#include "tests/converter/imageTestSupport.h"

namespace {

using namespace qelTest;
using nConvertToQel::cColorNumbers;

std::string text(const qel::cVectorProperty& color) {
    std::string szText = std::to_string(color.getPropertyType()) + ":";
    for (unsigned int i = 1; i <= color.getNumberOfElements(); ++i) {
        szText += " " + std::to_string(color.getValue(i));
    }
    return szText;
}

TEST(cColorNumbersTest, NumbersNameThePixelsColoursInColourOrder) {
    struct Case {
        const char* szName;
        ImagePtr pImage;
        std::size_t uiColors;
        // Colours no pixel has, below, between and above the listed ones.
        std::vector<RGBQUAD> vecAbsent;
    };
    std::vector<Case> vecCases;
    // Channels that order differently one by one than as a whole, and each
    // channel's extremes.
    vecCases.push_back({"colour",
                        colorImage(4, 3, 24,
                                   [](unsigned long ulX, unsigned long ulY) {
                                       const unsigned char uiRed =
                                           ulY == 0 ? 255 : static_cast<unsigned char>(ulX);
                                       return rgb(uiRed, static_cast<unsigned char>(200 - ulX),
                                                  static_cast<unsigned char>(ulY * 90));
                                   }),
                        12,
                        {rgb(0, 0, 0), rgb(2, 200, 0), rgb(255, 255, 255)}});
    // A palette of four greys; the indexes past them take entries the
    // library left black, so colours repeat.
    vecCases.push_back({"grey palette",
                        paletteImage(5, 2, 8, greyRamp(2),
                                     [](unsigned long ulX, unsigned long ulY) {
                                         return static_cast<unsigned char>((ulX * 3 + ulY) % 6);
                                     }),
                        4,
                        {rgb(1, 1, 1), rgb(100, 100, 100)}});
    for (const Case& testCase : vecCases) {
        SCOPED_TRACE(testCase.szName);
        const fipImage& image = *testCase.pImage;
        const nConvertToQel::cPixelColors colors(image);
        const cColorNumbers numbers(image, colors);
        ASSERT_EQ(numbers.numberOfColors(), testCase.uiColors);
        for (std::uint32_t i = 0; i + 1 < numbers.numberOfColors(); ++i) {
            EXPECT_TRUE(numbers.colorAt(i) < numbers.colorAt(i + 1)) << i;
        }
        for (std::uint32_t i = 0; i < numbers.numberOfColors(); ++i) {
            EXPECT_EQ(numbers.numberOf(numbers.colorAt(i)), i);
            for (std::uint32_t j = 0; j < numbers.numberOfColors(); ++j) {
                EXPECT_EQ(numbers.distanceOf(i, j), nConvertToQel::nConvertReduced::roundedDistance(
                                                        numbers.colorAt(i), numbers.colorAt(j)))
                    << text(numbers.colorAt(i)) << " to " << text(numbers.colorAt(j));
            }
        }
        std::size_t uiPixel = 0;
        for (unsigned long ulX = 0; ulX < image.getWidth(); ++ulX) {
            for (unsigned long ulY = 0; ulY < image.getHeight(); ++ulY, ++uiPixel) {
                RGBQUAD record;
                const std::uint32_t uiNumber = numbers.numberAt(uiPixel);
                ASSERT_TRUE(colors.getColor(ulX, ulY, record));
                ASSERT_LT(uiNumber, numbers.numberOfColors());
                EXPECT_EQ(text(numbers.colorAt(uiNumber)), text(colors.propertyOf(record)))
                    << ulX << "," << ulY;
            }
        }
        for (const RGBQUAD& absent : testCase.vecAbsent) {
            EXPECT_EQ(numbers.numberOf(colors.propertyOf(absent)), cColorNumbers::uiNoColor)
                << text(colors.propertyOf(absent));
        }
    }
}

// Thousands of colours, many on the edges of the ranges their high bits
// share and next to them: every pixel still names its own colour, and the
// colours ascend, each found by its value.
TEST(cColorNumbersTest, ManyColoursAreNumberedAcrossTheRangesOfTheirHighBits) {
    const unsigned long ulWidth = 96;
    const unsigned long ulHeight = 64;
    auto wordAt = [](unsigned long ulX, unsigned long ulY) {
        const std::uint32_t uiPixel = static_cast<std::uint32_t>(ulX * 64 + ulY);
        const std::uint32_t uiHash = (uiPixel * 2654435761U) >> 8;
        switch (uiPixel % 5) {
            case 0:
                return uiHash & 0xFFF000U;
            case 1:
                return (uiHash & 0xFFF000U) | 0xFFFU;
            case 2:
                return (uiHash & 0xFFF000U) | 0x001U;
            default:
                return uiHash & 0xFFFFFFU;
        }
    };
    ImagePtr pImage = colorImage(ulWidth, ulHeight, 24, [&](unsigned long ulX, unsigned long ulY) {
        const std::uint32_t uiWord = wordAt(ulX, ulY);
        return rgb(static_cast<unsigned char>(uiWord >> 16),
                   static_cast<unsigned char>((uiWord >> 8) & 0xFF),
                   static_cast<unsigned char>(uiWord & 0xFF));
    });
    const nConvertToQel::cPixelColors colors(*pImage);
    const cColorNumbers numbers(*pImage, colors);
    std::set<std::uint32_t> setWords;
    for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulHeight; ++ulY) setWords.insert(wordAt(ulX, ulY));
    }
    ASSERT_GT(setWords.size(), 4096u);
    ASSERT_EQ(numbers.numberOfColors(), setWords.size());
    for (std::uint32_t i = 0; i + 1 < numbers.numberOfColors(); ++i) {
        ASSERT_TRUE(numbers.colorAt(i) < numbers.colorAt(i + 1)) << i;
        ASSERT_EQ(numbers.numberOf(numbers.colorAt(i)), i);
    }
    std::size_t uiPixel = 0;
    for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulHeight; ++ulY, ++uiPixel) {
            RGBQUAD record;
            ASSERT_TRUE(colors.getColor(ulX, ulY, record));
            const std::uint32_t uiNumber = numbers.numberAt(uiPixel);
            ASSERT_LT(uiNumber, numbers.numberOfColors());
            ASSERT_EQ(text(numbers.colorAt(uiNumber)), text(colors.propertyOf(record)))
                << ulX << "," << ulY;
        }
    }
}

// The distance of two channel words sums the differences of their three
// low bytes, each whichever of the two is larger; the top byte is no entry.
TEST(cColorNumbersTest, TheDistanceOfChannelsSumsTheByteDifferences) {
    struct Case {
        std::uint32_t uiFirst;
        std::uint32_t uiSecond;
        unsigned long ulDistance;
    };
    const std::vector<Case> vecCases = {
        {0x000000, 0x000000, 0},
        {0x0000FF, 0x000000, 255},
        {0x000000, 0xFFFFFF, 765},
        {0xFF00FF, 0x00FF00, 765},
        {0x123456, 0x563412, 0x44 + 0 + 0x44},
        {0x10FF01, 0x20FE02, 16 + 1 + 1},
        {0x7F0000, 0x800000, 1},
        {0xAB000005, 0x00000003, 2},
    };
    for (const Case& testCase : vecCases) {
        EXPECT_EQ(cColorNumbers::distanceOfChannels(testCase.uiFirst, testCase.uiSecond),
                  testCase.ulDistance)
            << std::hex << testCase.uiFirst << " to " << testCase.uiSecond;
        EXPECT_EQ(cColorNumbers::distanceOfChannels(testCase.uiSecond, testCase.uiFirst),
                  testCase.ulDistance)
            << std::hex << testCase.uiSecond << " to " << testCase.uiFirst;
    }
}

}  // namespace
