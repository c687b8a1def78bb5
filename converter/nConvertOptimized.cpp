#include "converter/nConvertOptimized.h"

#include <list>
#include <map>
#include <memory>
#include <set>

#include "algorithms/nD1/cDataPoint.h"
#include "converter/cPixelColors.h"
#include "converter/nAreaElements.h"
#include "converter/nBalancedElement.h"
#include "converter/nImageDomains.h"
#include "converter/nPixelPoint.h"
#include "converter/nPointCorrection.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "tools/fipImage.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {

namespace {

using tPosition = qel::algorithms::nD1::cDataPoint<unsigned long, unsigned long>;
using tPositions = std::set<tPosition>;
using tColorMap = std::map<qel::cVectorProperty, tPositions>;

// Areas up to this many pixels are points; larger ones go to the area builder.
constexpr std::size_t uiMaxPointArea = 13;

tColorMap collectColors(const fipImage& image, const cPixelColors& colors) {
    tColorMap mapColors;
    tagRGBQUAD record{};
    for (unsigned long ulX = 0; ulX < image.getWidth(); ++ulX) {
        for (unsigned long ulY = 0; ulY < image.getHeight(); ++ulY) {
            if (colors.getColor(ulX, ulY, record)) {
                mapColors[colors.propertyOf(record)].insert(tPosition(ulX, ulY));
            }
        }
    }
    return mapColors;
}

// Takes the 8-connected component of the colour's smallest position out of
// the colour's set.
tPositions takeArea(tPositions& colorSet) {
    tPositions area;
    tPositions work{*colorSet.begin()};
    colorSet.erase(colorSet.begin());
    while (!work.empty()) {
        const tPosition position = *work.begin();
        work.erase(work.begin());
        area.insert(position);
        for (long lDx = -1; lDx <= 1; ++lDx) {
            for (long lDy = -1; lDy <= 1; ++lDy) {
                if ((lDx < 0 && position.x == 0) || (lDy < 0 && position.y == 0)) continue;
                const auto itNeighbour =
                    colorSet.find(tPosition(position.x + lDx, position.y + lDy));
                if (itNeighbour == colorSet.end()) continue;
                work.insert(*itNeighbour);
                colorSet.erase(itNeighbour);
            }
        }
    }
    return area;
}

// The elements of one colour, newest first, and the bits they take.
class cColorElements {
public:
    std::list<qel::cQelElement*> liElements;
    unsigned long long ulBits = 0;

    void addFront(qel::cQelElement* pElement) {
        liElements.push_front(pElement);
        ulBits += pElement->getCompressedSize();
    }
    void addPoints(const tPositions& positions) {
        for (const tPosition& position : positions) addFront(newPixelPoint(position.x, position.y));
    }
    // An area element over a point at two variables, its missing pixels as
    // points; all the area's pixels as points when no area fits.
    void addArea(const tPositions& area) {
        tPositions missing;
        qel::cQelElement* pArea = createAreaElements(area, area, missing, 0, 0, 0);
        if (pArea == nullptr) {
            addPoints(area);
            return;
        }
        addFront(pArea);
        addPoints(missing);
    }
};

// The property elements of the colours, in descending colour order; the
// bits each colour takes go to the size map.
void addColorElements(tColorMap& mapColors, std::list<qel::cQelElement*>& liTop,
                      std::map<qel::cVectorProperty, unsigned long long>& mapSizes) {
    for (auto& color : mapColors) {
        cColorElements elements;
        while (!color.second.empty()) {
            const tPositions area = takeArea(color.second);
            if (area.size() <= uiMaxPointArea) {
                elements.addPoints(area);
            } else {
                elements.addArea(area);
            }
        }
        mapSizes[color.first] = elements.ulBits;
        if (elements.liElements.empty()) continue;
        liTop.push_front(
            new qel::cProperty(color.first, createBalancedElement(elements.liElements)));
    }
}

// The colour that takes the most bits (the first in colour order on equal
// sizes) is painted as the background instead of by its elements.
qel::cVectorProperty chooseBackground(
    std::list<qel::cQelElement*>& liTop,
    const std::map<qel::cVectorProperty, unsigned long long>& mapSizes) {
    auto itChosen = mapSizes.begin();
    unsigned long long ulLargest = 0;
    for (auto it = mapSizes.begin(); it != mapSizes.end(); ++it) {
        if (it->second > ulLargest) {
            ulLargest = it->second;
            itChosen = it;
        }
    }
    const qel::cVectorProperty& chosen = itChosen->first;
    for (auto it = liTop.begin(); it != liTop.end(); ++it) {
        if ((*it)->getType() == 'y' &&
            static_cast<qel::cProperty*>(*it)->getProperty()->equal(chosen, true)) {
            qel::cQelElement::deleteObject(*it);
            liTop.erase(it);
            break;
        }
    }
    const qel::cVectorPosition noPosition(0);
    liTop.push_back(new qel::cProperty(chosen, new qel::cPoint(&noPosition)));
    return chosen;
}

}  // namespace

qel::cRoot* convertOptimized(const fipImage& image, bool evaluateBackground, bool correctPoints) {
    const cPixelColors colors(image);
    std::list<qel::cQelElement*> liTop;
    std::unique_ptr<qel::cVectorProperty> pBackground;
    tagRGBQUAD fileBackground{};
    if (image.hasFileBkColor()) evaluateBackground = false;
    if (colors.getFileBackground(fileBackground)) {
        pBackground = std::make_unique<qel::cVectorProperty>(colors.propertyOf(fileBackground));
        const qel::cVectorPosition noPosition(0);
        liTop.push_back(new qel::cProperty(*pBackground, new qel::cPoint(&noPosition)));
    }
    tColorMap mapColors = collectColors(image, colors);
    std::map<qel::cVectorProperty, unsigned long long> mapSizes;
    addColorElements(mapColors, liTop, mapSizes);
    if (evaluateBackground && !mapSizes.empty()) {
        pBackground = std::make_unique<qel::cVectorProperty>(chooseBackground(liTop, mapSizes));
    }
    if (correctPoints) correctWrongPoints(liTop, image, colors, pBackground.get());
    qel::cQelElement* pMain = createBalancedElement(liTop);
    if (pMain == nullptr) return nullptr;
    auto* pRoot = new qel::cRoot(pMain);
    addImageDomains(*pRoot, image);
    pRoot->generateNeededDomains(false);
    return pRoot;
}

}  // namespace nConvertToQel
