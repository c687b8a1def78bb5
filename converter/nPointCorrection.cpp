/*
 * Paints the property elements of the top list into a model of the shown pixels, then adds a
 * property over points for each colour that is shown wrongly somewhere. The list is painted in its
 * own order, because where elements overlap the order decides the colour.
 */
#include "converter/nPointCorrection.h"

#include "converter/cShownPixels.h"
#include "converter/nBalancedElement.h"
#include "elements/cProperty.h"

namespace nConvertToQel {

void correctWrongPoints(std::list<qel::cQelElement*>& liTop, const fipImage& image,
                        const cPixelColors& colors, const qel::cVectorProperty* pBackground) {
    // Every pixel must show its own colour.
    cShownPixels shown(image, cShownPixels::readerOf(colors), 0, pBackground);
    for (qel::cQelElement* pElement : liTop) {
        // The type letter guards the cast below; other elements of the list are not painted.
        if (pElement->getType() != 'y') continue;
        const auto* pProperty = static_cast<const qel::cProperty*>(pElement);
        const qel::cQelElement* pUnder = pProperty->getNextQelElement();
        if (pUnder != nullptr) shown.paint(*pUnder, *pProperty->getProperty(), true);
    }
    // The background lies beneath every element wherever it stands.
    const auto itPlace = shown.isLastPainterShown() ? liTop.end() : liTop.begin();
    for (auto& correction : shown.correctionPoints()) {
        // Inserting into a list leaves itPlace valid, so the corrections keep their order: behind
        // all elements when the last painter shows, otherwise ahead of them all.
        liTop.insert(itPlace, new qel::cProperty(correction.first,
                                                 createBalancedElement(correction.second)));
    }
}

}  // namespace nConvertToQel
