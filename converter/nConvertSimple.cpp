#include "converter/nConvertSimple.h"

#include <list>

#include "converter/cPixelColors.h"
#include "converter/nBalancedElement.h"
#include "converter/nImageDomains.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "tools/fipImage.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {

namespace {

// The property elements of the pixels of column x that have a colour.
std::list<qel::cQelElement*> columnOf(const cPixelColors& colors, unsigned long ulX,
                                      unsigned long ulHeight) {
    std::list<qel::cQelElement*> liColumn;
    qel::cVectorPosition position(2);
    position.setValue(1, static_cast<double>(ulX));
    tagRGBQUAD record{};
    for (unsigned long ulY = 0; ulY < ulHeight; ++ulY) {
        if (!colors.getColor(ulX, ulY, record)) continue;
        position.setValue(2, static_cast<double>(ulY));
        liColumn.push_back(
            new qel::cProperty(colors.propertyOf(record), new qel::cPoint(&position)));
    }
    return liColumn;
}

}  // namespace

qel::cRoot* convert(const fipImage& image) {
    const cPixelColors colors(image);
    std::list<qel::cQelElement*> liTop;
    tagRGBQUAD background{};
    if (colors.getFileBackground(background)) {
        const qel::cVectorPosition noPosition(0);
        liTop.push_back(
            new qel::cProperty(colors.propertyOf(background), new qel::cPoint(&noPosition)));
    }
    const unsigned long ulHeight = image.getHeight();
    for (unsigned long ulX = 0; ulX < image.getWidth(); ++ulX) {
        std::list<qel::cQelElement*> liColumn = columnOf(colors, ulX, ulHeight);
        // Lists of fewer than two elements could not be stored.
        qel::cQelElement* pColumn = createBalancedElement(liColumn);
        if (pColumn != nullptr) liTop.push_back(pColumn);
    }
    qel::cQelElement* pMain = createBalancedElement(liTop);
    // Without any pixel a point without position, which shows nothing,
    // keeps the object storable.
    if (pMain == nullptr) pMain = new qel::cPoint(nullptr);
    qel::cRoot* pRoot = new qel::cRoot(pMain);
    addImageDomains(*pRoot, image);
    return pRoot;
}

}  // namespace nConvertToQel
