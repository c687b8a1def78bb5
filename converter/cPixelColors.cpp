#include "converter/cPixelColors.h"

#include "tools/fipImage.h"

namespace nConvertToQel {

namespace {

constexpr unsigned int kColorRgb = 1;
constexpr unsigned int kColorGrayscale = 2;

}  // namespace

cPixelColors::cPixelColors(const fipImage& inImage)
    : image(inImage),
      pPalette(inImage.getPalette()),
      uiPaletteSize(pPalette != nullptr ? inImage.getPaletteSize() : 0),
      bGrayscale(inImage.isGrayscale()) {
    const unsigned int uiBits = inImage.getBitsPerPixel();
    // Only standard bitmaps give a pixel colour, so the first pixel's shows
    // that the rows hold colour records of that many bytes.
    tagRGBQUAD probe{};
    if (pPalette != nullptr || (uiBits != 24 && uiBits != 32) ||
        !inImage.getPixelColor(0, 0, &probe)) {
        return;
    }
    uiBytesPerPixel = uiBits / 8;
    ulWidth = inImage.getWidth();
    vecRows.resize(inImage.getHeight());
    for (unsigned long ulY = 0; ulY < vecRows.size(); ++ulY)
        vecRows[ulY] = inImage.getScanLine(ulY);
}

bool cPixelColors::isGrayscale() const {
    return bGrayscale;
}

bool cPixelColors::hasPalette() const {
    return pPalette != nullptr;
}

unsigned int cPixelColors::getPaletteSize() const {
    return uiPaletteSize;
}

const tagRGBQUAD* cPixelColors::getPalette() const {
    return pPalette;
}

bool cPixelColors::getColor(unsigned long ulX, unsigned long ulY, tagRGBQUAD& outColor) const {
    if (uiBytesPerPixel != 0) {
        if (ulX >= ulWidth || ulY >= vecRows.size()) return false;
        const BYTE* pPixel = vecRows[ulY] + ulX * uiBytesPerPixel;
        outColor.rgbRed = pPixel[FI_RGBA_RED];
        outColor.rgbGreen = pPixel[FI_RGBA_GREEN];
        outColor.rgbBlue = pPixel[FI_RGBA_BLUE];
        outColor.rgbReserved = uiBytesPerPixel == 4 ? pPixel[FI_RGBA_ALPHA] : 0;
        return true;
    }
    if (pPalette == nullptr) return image.getPixelColor(ulX, ulY, &outColor);
    unsigned char uiIndex = 0;
    if (!image.getPixelIndex(ulX, ulY, &uiIndex) || uiIndex >= uiPaletteSize) return false;
    outColor = pPalette[uiIndex];
    return true;
}

bool cPixelColors::getFileBackground(tagRGBQUAD& outColor) const {
    // The record holds the colour at every depth. Its reserved byte names a
    // palette entry only at 8 bits per pixel, and only one the library found
    // by that same colour (index 0 when it found none, and always below 8
    // bits), so the index adds nothing and can mislead.
    return image.hasFileBkColor() && image.getFileBkColor(&outColor);
}

std::vector<std::uint32_t> cPixelColors::entriesOf(const tagRGBQUAD& color) const {
    if (bGrayscale) return {color.rgbRed};
    return {color.rgbRed, color.rgbGreen, color.rgbBlue};
}

qel::cTypeProperty cPixelColors::getPropertyType() const {
    return qel::cTypeProperty(bGrayscale ? kColorGrayscale : kColorRgb, 2);
}

qel::cVectorProperty cPixelColors::propertyOf(const tagRGBQUAD& color) const {
    const std::vector<std::uint32_t> vecEntries = entriesOf(color);
    qel::cVectorProperty property(bGrayscale ? kColorGrayscale : kColorRgb,
                                  static_cast<unsigned int>(vecEntries.size()));
    for (unsigned int i = 0; i < vecEntries.size(); ++i) {
        property.setValue(i + 1, static_cast<double>(vecEntries[i]));
    }
    return property;
}

}  // namespace nConvertToQel
