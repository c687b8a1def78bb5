/*
 * Keeps a flag for each pixel that tells whether the colour shown there is close enough to the
 * pixel's own. The constructor sets the flags from the background, the paint() calls update them
 * for the pixels they cover, and correctionPoints() makes points from those still false. The
 * paint() calls must follow the painting order of the elements, because either the last or the
 * first one to cover a pixel decides its flag. Both flag vectors run column by column, at x *
 * height + y.
 */
#include "converter/cShownPixels.h"

#include <utility>

#include "converter/cAreaPixels.h"
#include "converter/cPixelColors.h"
#include "converter/nAreaReplacement.h"
#include "converter/nImageDomains.h"
#include "converter/nPixelPoint.h"
#include "converter/nReducedColors.h"
#include "elements/cPoint.h"
#include "tools/fipImage.h"

namespace nConvertToQel {

// The flag vectors take their sizes from ulWidth, ulHeight and bLastPainterShown, so these must
// stay declared before them. vecPainted is empty when the last painter is shown, and show() then
// does not touch it.
cShownPixels::cShownPixels(const fipImage& image, tReadColor inReadColor,
                           unsigned long long ulInTolerance,
                           const qel::cVectorProperty* pBackground)
    : ulWidth(image.getWidth()),
      ulHeight(image.getHeight()),
      readColor(std::move(inReadColor)),
      ulTolerance(ulInTolerance),
      positionDomain(createPositionDomain(image)),
      bLastPainterShown(showsLastPainter(image)),
      vecShown(ulWidth * ulHeight, false),
      vecPainted(bLastPainterShown ? 0 : ulWidth * ulHeight, false) {
    if (pBackground == nullptr) return;
    qel::cVectorProperty color(*pBackground);
    for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulHeight; ++ulY) {
            // A pixel without a colour keeps its false flag, yet gets no correction point, because
            // readColor is asked again there.
            if (readColor(ulX, ulY, color)) {
                at(ulX, ulY) = nConvertReduced::isWithin(color, *pBackground, ulTolerance);
            }
        }
    }
}

cShownPixels::tReadColor cShownPixels::readerOf(const cPixelColors& colors) {
    return [&colors](unsigned long ulX, unsigned long ulY, qel::cVectorProperty& outColor) {
        tagRGBQUAD record{};
        if (!colors.getColor(ulX, ulY, record)) return false;
        outColor = colors.propertyOf(record);
        return true;
    };
}

void cShownPixels::paint(const qel::cQelElement& element, const qel::cVectorProperty& color,
                         bool bOnlyWithProperties) {
    qel::cVectorProperty pixelColor(color);
    forEachPaintedPixel(
        element, positionDomain, ulWidth, ulHeight, bOnlyWithProperties,
        [&](unsigned long ulX, unsigned long ulY) { show(ulX, ulY, color, pixelColor); });
}

void cShownPixels::paint(const nConvertReduced::cAreaPixels& pixels,
                         const qel::cVectorProperty& color) {
    qel::cVectorProperty pixelColor(color);
    pixels.forEach([&](const nConvertReduced::cAreaPixels::tPixel& pixel) {
        unsigned long ulX = 0;
        unsigned long ulY = 0;
        // The flags are indexed without a range check, so only positions accepted as lying in the
        // image may reach show().
        if (nConvertReduced::isImagePixel(pixel, ulWidth, ulHeight, &ulX, &ulY)) {
            show(ulX, ulY, color, pixelColor);
        }
    });
}

void cShownPixels::show(unsigned long ulX, unsigned long ulY, const qel::cVectorProperty& color,
                        qel::cVectorProperty& pixelColor) {
    if (!bLastPainterShown) {
        // The first element to cover a pixel claims it even when it shows the wrong colour; later
        // ones leave the flag as it is.
        if (vecPainted[ulX * ulHeight + ulY]) return;
        vecPainted[ulX * ulHeight + ulY] = true;
    }
    if (readColor(ulX, ulY, pixelColor)) {
        // The flag is overwritten, not just set: an element of a distant colour painted over a
        // pixel that was shown right makes it wrong again.
        at(ulX, ulY) = nConvertReduced::isWithin(pixelColor, color, ulTolerance);
    }
}

// The map holds plain pointers and does not delete the points, so the caller has to take them
// over. Each call makes new ones.
cShownPixels::tPoints cShownPixels::correctionPoints() const {
    tPoints mapPoints;
    qel::cVectorProperty color(0u, 0u);
    for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulHeight; ++ulY) {
            if (vecShown[ulX * ulHeight + ulY] || !readColor(ulX, ulY, color)) continue;
            mapPoints[color].push_back(newPixelPoint(ulX, ulY));
        }
    }
    return mapPoints;
}

}  // namespace nConvertToQel
