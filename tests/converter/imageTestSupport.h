// Images for the converter's tests, made in code: colour bitmaps of 16, 24
// and 32 bits, palette bitmaps of 1, 4 and 8 bits, and the pixels of an
// image as text.
#ifndef QEL_TESTS_CONVERTER_IMAGETESTSUPPORT_H
#define QEL_TESTS_CONVERTER_IMAGETESTSUPPORT_H

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "converter/cPixelColors.h"
#include "tools/fipImage.h"

namespace qelTest {

using ImagePtr = std::unique_ptr<fipImage>;
using tPixelColor = std::function<RGBQUAD(unsigned long ulX, unsigned long ulY)>;
using tPixelIndex = std::function<unsigned char(unsigned long ulX, unsigned long ulY)>;

inline RGBQUAD rgb(unsigned char uiRed, unsigned char uiGreen, unsigned char uiBlue,
                   unsigned char uiReserved = 255) {
    RGBQUAD color;
    color.rgbRed = uiRed;
    color.rgbGreen = uiGreen;
    color.rgbBlue = uiBlue;
    color.rgbReserved = uiReserved;
    return color;
}

inline RGBQUAD grey(unsigned char uiValue) {
    return rgb(uiValue, uiValue, uiValue);
}

// A colour bitmap of 16 (565), 24 or 32 bits with the given pixels.
inline ImagePtr colorImage(unsigned long ulWidth, unsigned long ulHeight, unsigned int uiBits,
                           const tPixelColor& pixel) {
    ImagePtr pImage(new fipImage(FIT_BITMAP, ulWidth, ulHeight, uiBits));
    for (unsigned long x = 0; x < ulWidth; ++x) {
        for (unsigned long y = 0; y < ulHeight; ++y) {
            RGBQUAD color = pixel(x, y);
            pImage->setPixelColor(x, y, &color);
        }
    }
    return pImage;
}

// A palette bitmap of 1, 4 or 8 bits: the palette from the given entries
// (the rest left as the library made them), the pixels from the indexes.
inline ImagePtr paletteImage(unsigned long ulWidth, unsigned long ulHeight, unsigned int uiBits,
                             const std::vector<RGBQUAD>& vecPalette, const tPixelIndex& index) {
    ImagePtr pImage(new fipImage(FIT_BITMAP, ulWidth, ulHeight, uiBits));
    RGBQUAD* pPalette = pImage->getPalette();
    for (std::size_t i = 0; i < vecPalette.size() && i < pImage->getPaletteSize(); ++i) {
        pPalette[i] = vecPalette[i];
        pPalette[i].rgbReserved = 0;
    }
    for (unsigned long x = 0; x < ulWidth; ++x) {
        for (unsigned long y = 0; y < ulHeight; ++y) {
            unsigned char uiIndex = index(x, y);
            pImage->setPixelIndex(x, y, &uiIndex);
        }
    }
    return pImage;
}

// The black-to-white ramp of 2^bits greys.
inline std::vector<RGBQUAD> greyRamp(unsigned int uiBits) {
    const unsigned int uiEntries = 1u << uiBits;
    std::vector<RGBQUAD> vecRamp;
    for (unsigned int i = 0; i < uiEntries; ++i) {
        vecRamp.push_back(grey(static_cast<unsigned char>(i * 255 / (uiEntries - 1))));
    }
    return vecRamp;
}

// Every pixel as text, x outside, y inside: what the function makes of
// its colour record, "-" for a pixel without colour.
template <class tText>
std::vector<std::string> pixelTexts(const fipImage& image, tText text) {
    const nConvertToQel::cPixelColors colors(image);
    std::vector<std::string> vecPixels;
    for (unsigned long x = 0; x < image.getWidth(); ++x) {
        for (unsigned long y = 0; y < image.getHeight(); ++y) {
            RGBQUAD record;
            vecPixels.push_back(colors.getColor(x, y, record) ? text(colors, record) : "-");
        }
    }
    return vecPixels;
}

inline std::string joined(const std::vector<std::uint32_t>& vecEntries) {
    std::string szText;
    for (std::uint32_t uiEntry : vecEntries) {
        if (!szText.empty()) szText += ",";
        szText += std::to_string(uiEntry);
    }
    return szText;
}

// The pixel colours as the converter reads them: "r,g,b" or the grey value.
inline std::vector<std::string> colorsOf(const fipImage& image) {
    return pixelTexts(image, [](const nConvertToQel::cPixelColors& colors, const RGBQUAD& record) {
        return joined(colors.entriesOf(record));
    });
}

// The red, green and blue bytes of every pixel, whatever kind of image.
inline std::vector<std::string> rgbPixelsOf(const fipImage& image) {
    return pixelTexts(image, [](const nConvertToQel::cPixelColors&, const RGBQUAD& record) {
        return joined({record.rgbRed, record.rgbGreen, record.rgbBlue});
    });
}

}  // namespace qelTest

#endif
