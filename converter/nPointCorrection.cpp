#include "converter/nPointCorrection.h"

#include <cmath>
#include <map>
#include <vector>

#include "converter/cPixelColors.h"
#include "converter/nBalancedElement.h"
#include "converter/nImageDomains.h"
#include "converter/nPixelPoint.h"
#include "elements/cEvaluePositionListLimit.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "tools/fipImage.h"
#include "values/cDomainVector.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {

namespace {

// One flag per pixel, column by column: whether the object shows it right.
class cCorrectionTable {
public:
    cCorrectionTable(unsigned long ulInWidth, unsigned long ulInHeight)
        : ulWidth(ulInWidth), ulHeight(ulInHeight), vecFlags(ulInWidth * ulInHeight, false) {}

    bool isInImage(double dX, double dY) const {
        return dX >= 0 && dY >= 0 && dX < static_cast<double>(ulWidth) &&
               dY < static_cast<double>(ulHeight);
    }
    std::vector<bool>::reference at(unsigned long ulX, unsigned long ulY) {
        return vecFlags[ulX * ulHeight + ulY];
    }

private:
    unsigned long ulWidth;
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
    const unsigned long long ulPixels =
        static_cast<unsigned long long>(image.getWidth()) * image.getHeight();
    qel::cEvaluePositionListLimit evaluator(2 * ulPixels, &positionDomain, true, 0, 64 * ulPixels);
    if (!pUnder->evalueObjectSimple(evaluator, 0)) return;
    for (const auto& point : evaluator.positionData) {
        const qel::cVectorPosition& position = point.first;
        if (position.getNumberOfElements() < 2) continue;
        const double dX = std::round(position.getValue(1));
        const double dY = std::round(position.getValue(2));
        if (!table.isInImage(dX, dY)) continue;
        const auto ulX = static_cast<unsigned long>(dX);
        const auto ulY = static_cast<unsigned long>(dY);
        bool bHasColor = false;
        const qel::cVectorProperty color = colorAt(colors, ulX, ulY, bHasColor);
        if (bHasColor) table.at(ulX, ulY) = (*element.getProperty() == color);
    }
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
