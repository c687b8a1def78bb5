#include "converter/nPointCorrection.h"

#include <map>
#include <vector>

#include "converter/cPixelColors.h"
#include "converter/nBalancedElement.h"
#include "converter/nImageDomains.h"
#include "converter/nPixelPoint.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "tools/fipImage.h"
#include "values/cDomainVector.h"

namespace nConvertToQel {

namespace {

// One flag per pixel, column by column: whether the object shows it right.
class cCorrectionTable {
public:
    cCorrectionTable(unsigned long ulInWidth, unsigned long ulInHeight)
        : ulHeight(ulInHeight), vecFlags(ulInWidth * ulInHeight, false) {}

    std::vector<bool>::reference at(unsigned long ulX, unsigned long ulY) {
        return vecFlags[ulX * ulHeight + ulY];
    }

private:
    unsigned long ulHeight;
    std::vector<bool> vecFlags;
};

qel::cVectorProperty colorAt(const cPixelColors& colors, unsigned long ulX, unsigned long ulY,
                             bool& outHasColor) {
    tagRGBQUAD record{};
    outHasColor = colors.getColor(ulX, ulY, record);
    return colors.propertyOf(record);
}

void flagBackground(cCorrectionTable& table, const fipImage& image, const cPixelColors& colors,
                    const qel::cVectorProperty& background) {
    for (unsigned long ulX = 0; ulX < image.getWidth(); ++ulX) {
        for (unsigned long ulY = 0; ulY < image.getHeight(); ++ulY) {
            bool bHasColor = false;
            const qel::cVectorProperty color = colorAt(colors, ulX, ulY, bHasColor);
            table.at(ulX, ulY) = bHasColor && color == background;
        }
    }
}

// Flags the pixels that the property element paints: right where its
// colour is the pixel's. Positions outside the image (or not numbers) are
// passed over.
void flagPaintedPixels(cCorrectionTable& table, const qel::cProperty& element,
                       const qel::cDomainVector& positionDomain, const fipImage& image,
                       const cPixelColors& colors) {
    const qel::cQelElement* pUnder = element.getNextQelElement();
    if (pUnder == nullptr) return;
    forEachPaintedPixel(*pUnder, positionDomain, image.getWidth(), image.getHeight(), true,
                        [&](unsigned long ulX, unsigned long ulY) {
                            bool bHasColor = false;
                            const qel::cVectorProperty color = colorAt(colors, ulX, ulY, bHasColor);
                            if (bHasColor) table.at(ulX, ulY) = (*element.getProperty() == color);
                        });
}

}  // namespace

void correctWrongPoints(std::list<qel::cQelElement*>& liTop, const fipImage& image,
                        const cPixelColors& colors, const qel::cVectorProperty* pBackground) {
    cCorrectionTable table(image.getWidth(), image.getHeight());
    if (pBackground != nullptr) flagBackground(table, image, colors, *pBackground);
    const qel::cDomainVector positionDomain = createPositionDomain(image);
    for (qel::cQelElement* pElement : liTop) {
        if (pElement->getType() == 'y') {
            flagPaintedPixels(table, static_cast<const qel::cProperty&>(*pElement), positionDomain,
                              image, colors);
        }
    }
    std::map<qel::cVectorProperty, std::list<qel::cQelElement*>> mapCorrections;
    for (unsigned long ulX = 0; ulX < image.getWidth(); ++ulX) {
        for (unsigned long ulY = 0; ulY < image.getHeight(); ++ulY) {
            bool bHasColor = false;
            const qel::cVectorProperty color = colorAt(colors, ulX, ulY, bHasColor);
            if (bHasColor && !table.at(ulX, ulY)) {
                mapCorrections[color].push_back(newPixelPoint(ulX, ulY));
            }
        }
    }
    for (auto& correction : mapCorrections) {
        liTop.push_back(
            new qel::cProperty(correction.first, createBalancedElement(correction.second)));
    }
}

}  // namespace nConvertToQel
