// The pixel colours as the converter reads them: the same records as the
// image library gives pixel by pixel, at every depth, through the palette
// where there is one, and none outside the image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/cPixelColors.h"
#include "tests/converter/imageTestSupport.h"

namespace {

using namespace qelTest;

// A pixel's colour varied in every channel, alpha included.
RGBQUAD patternColor(unsigned long ulX, unsigned long ulY) {
    return rgb(static_cast<unsigned char>(ulX * 37 + ulY), static_cast<unsigned char>(ulY * 11),
               static_cast<unsigned char>(ulX ^ (ulY * 5)), static_cast<unsigned char>(ulX + 3));
}

std::string recordText(const RGBQUAD& color) {
    return std::to_string(color.rgbRed) + "," + std::to_string(color.rgbGreen) + "," +
           std::to_string(color.rgbBlue) + "," + std::to_string(color.rgbReserved);
}

TEST(cPixelColorsTest, ColoursAreTheLibrarysRecordsAtEveryDepth) {
    struct Case {
        const char* szName;
        ImagePtr pImage;
    };
    std::vector<Case> vecCases;
    for (unsigned int uiBits : {16u, 24u, 32u}) {
        vecCases.push_back({"colour", colorImage(7, 5, uiBits, patternColor)});
    }
    vecCases.push_back({"palette", paletteImage(6, 4, 8, greyRamp(4), [](auto x, auto y) {
                            return static_cast<unsigned char>((x + 3 * y) % 20);
                        })});
    vecCases.push_back({"unsigned 32-bit", ImagePtr(new fipImage(FIT_UINT32, 3, 2, 32))});
    for (const Case& testCase : vecCases) {
        const fipImage& image = *testCase.pImage;
        const nConvertToQel::cPixelColors colors(image);
        const std::string strCase =
            std::string(testCase.szName) + " " + std::to_string(image.getBitsPerPixel());
        const tagRGBQUAD* pPalette = image.getPalette();
        // One column and one row past the image too.
        for (unsigned long ulX = 0; ulX <= image.getWidth(); ++ulX) {
            for (unsigned long ulY = 0; ulY <= image.getHeight(); ++ulY) {
                RGBQUAD expected{};
                bool bExpected = false;
                if (pPalette == nullptr) {
                    bExpected = image.getPixelColor(ulX, ulY, &expected);
                } else {
                    unsigned char uiIndex = 0;
                    bExpected =
                        image.getPixelIndex(ulX, ulY, &uiIndex) && uiIndex < image.getPaletteSize();
                    if (bExpected) expected = pPalette[uiIndex];
                }
                RGBQUAD color{};
                ASSERT_EQ(colors.getColor(ulX, ulY, color), bExpected)
                    << strCase << " at " << ulX << "," << ulY;
                if (bExpected) {
                    EXPECT_EQ(recordText(color), recordText(expected))
                        << strCase << " at " << ulX << "," << ulY;
                }
            }
        }
    }
}

}  // namespace
