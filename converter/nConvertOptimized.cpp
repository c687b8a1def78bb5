#include "converter/nConvertOptimized.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "algorithms/nD1/cDataPoint.h"
#include "algorithms/nD2/cPointLines.h"
#include "converter/cColorNumbers.h"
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
using tLine = qel::algorithms::nD2::tLine<unsigned long>;
using tLines = qel::algorithms::nD2::cPointLines<unsigned long>;

// Areas up to this many pixels are points; larger ones go to the area builder.
constexpr std::size_t uiMaxPointArea = 13;
constexpr std::uint32_t uiNoColor = cColorNumbers::uiNoColor;

// A pixel is numbered x * height + y, so that ascending numbers are
// ascending positions; an image holds at most 2^28 pixels, so 32 bits do.
using tPixel = std::uint32_t;

// The pixels of an image by colour, a few bytes per pixel: the number of
// each pixel's colour in colour order, and per colour its pixels in
// position order (gathered only when asked for).
class cColorPixels {
public:
    cColorPixels(const fipImage& image, const cPixelColors& colors);
    void gatherPixels();

    const std::vector<qel::cVectorProperty>& getColors() const { return numbers.getColors(); }
    std::uint32_t colorOf(tPixel uiPixel) const { return numbers.numberAt(uiPixel); }

    const unsigned long ulHeight;
    const std::size_t uiPixels;
    std::vector<tPixel> vecPixels;
    // Where the pixels of each colour start in vecPixels, and the end.
    std::vector<std::size_t> vecColorStart;

private:
    const cColorNumbers numbers;
};

cColorPixels::cColorPixels(const fipImage& image, const cPixelColors& colors)
    : ulHeight(image.getHeight()),
      uiPixels(static_cast<std::size_t>(image.getWidth()) * image.getHeight()),
      numbers(image, colors) {
    vecColorStart.assign(getColors().size() + 1, 0);
    for (std::size_t uiPixel = 0; uiPixel < uiPixels; ++uiPixel) {
        const std::uint32_t uiColor = numbers.numberAt(uiPixel);
        if (uiColor != uiNoColor) ++vecColorStart[uiColor + 1];
    }
    for (std::size_t i = 1; i < vecColorStart.size(); ++i) vecColorStart[i] += vecColorStart[i - 1];
}

void cColorPixels::gatherPixels() {
    vecPixels.resize(vecColorStart.back());
    std::vector<std::size_t> vecNext(vecColorStart.begin(), vecColorStart.end() - 1);
    for (std::size_t uiPixel = 0; uiPixel < uiPixels; ++uiPixel) {
        const std::uint32_t uiColor = numbers.numberAt(uiPixel);
        if (uiColor != uiNoColor) vecPixels[vecNext[uiColor]++] = static_cast<tPixel>(uiPixel);
    }
}

// Takes the 8-connected areas of one colour out of the image, each once.
class cAreaTaker {
public:
    explicit cAreaTaker(const cColorPixels& inPixels)
        : pixels(inPixels), vecTaken(inPixels.uiPixels, false) {}

    bool isTaken(tPixel uiPixel) const { return vecTaken[uiPixel]; }
    // The pixels of the seed's area in ascending order.
    std::vector<tPixel> takeArea(tPixel uiSeed);

private:
    const cColorPixels& pixels;
    std::vector<bool> vecTaken;
    std::vector<tPixel> vecWork;
};

std::vector<tPixel> cAreaTaker::takeArea(tPixel uiSeed) {
    const unsigned long ulHeight = pixels.ulHeight;
    const unsigned long ulWidth = ulHeight == 0 ? 0 : pixels.uiPixels / ulHeight;
    const std::uint32_t uiColor = pixels.colorOf(uiSeed);
    std::vector<tPixel> vecArea;
    vecTaken[uiSeed] = true;
    vecWork.assign(1, uiSeed);
    while (!vecWork.empty()) {
        const tPixel uiPixel = vecWork.back();
        vecWork.pop_back();
        vecArea.push_back(uiPixel);
        const unsigned long ulX = uiPixel / ulHeight;
        const unsigned long ulY = uiPixel % ulHeight;
        for (long lDx = -1; lDx <= 1; ++lDx) {
            for (long lDy = -1; lDy <= 1; ++lDy) {
                if ((lDx < 0 && ulX == 0) || (lDy < 0 && ulY == 0)) continue;
                const unsigned long ulNextX = ulX + lDx;
                const unsigned long ulNextY = ulY + lDy;
                if (ulNextX >= ulWidth || ulNextY >= ulHeight) continue;
                const tPixel uiNext = static_cast<tPixel>(ulNextX * ulHeight + ulNextY);
                if (vecTaken[uiNext] || pixels.colorOf(uiNext) != uiColor) continue;
                vecTaken[uiNext] = true;
                vecWork.push_back(uiNext);
            }
        }
    }
    std::sort(vecArea.begin(), vecArea.end());
    return vecArea;
}

// The maximal lines of the area's pixels (ascending numbers).
tLines linesOf(const std::vector<tPixel>& vecArea, unsigned long ulHeight) {
    std::vector<tLine> vecLines;
    for (const tPixel uiPixel : vecArea) {
        const tPosition position(uiPixel / ulHeight, uiPixel % ulHeight);
        if (!vecLines.empty() && vecLines.back().second.x == position.x &&
            vecLines.back().second.y + 1 == position.y) {
            vecLines.back().second.y = position.y;
        } else {
            vecLines.emplace_back(position, position);
        }
    }
    return tLines(std::move(vecLines));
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
    void addPoints(const std::vector<tPixel>& vecArea, unsigned long ulHeight) {
        for (const tPixel uiPixel : vecArea) {
            addFront(newPixelPoint(uiPixel / ulHeight, uiPixel % ulHeight));
        }
    }
    // An area element over a point at two variables, its missing pixels as
    // points; all the area's pixels as points when no area fits.
    void addArea(const std::vector<tPixel>& vecArea, unsigned long ulHeight) {
        tPositions missing;
        const tLines lines = linesOf(vecArea, ulHeight);
        qel::cQelElement* pArea = createAreaElements(lines, lines, missing, 0, 0, 0);
        if (pArea == nullptr) {
            addPoints(vecArea, ulHeight);
            return;
        }
        addFront(pArea);
        addPoints(missing);
    }
};

// The property elements of the colours, in descending colour order; the
// bits each colour takes go to the size map.
void addColorElements(const fipImage& image, const cPixelColors& colors, bool bEvaluateBackground,
                      std::list<qel::cQelElement*>& liTop,
                      std::map<qel::cVectorProperty, unsigned long long>& mapSizes) {
    cColorPixels pixels(image, colors);
    // A background chosen among one colour is that colour: its elements
    // would be dropped, so none are built.
    if (bEvaluateBackground && pixels.getColors().size() == 1) {
        mapSizes[pixels.getColors().front()] = 0;
        return;
    }
    pixels.gatherPixels();
    cAreaTaker taker(pixels);
    for (std::size_t uiColor = 0; uiColor < pixels.getColors().size(); ++uiColor) {
        cColorElements elements;
        // Each area is taken at its smallest pixel.
        for (std::size_t i = pixels.vecColorStart[uiColor]; i < pixels.vecColorStart[uiColor + 1];
             ++i) {
            if (taker.isTaken(pixels.vecPixels[i])) continue;
            const std::vector<tPixel> vecArea = taker.takeArea(pixels.vecPixels[i]);
            if (vecArea.size() <= uiMaxPointArea) {
                elements.addPoints(vecArea, pixels.ulHeight);
            } else {
                elements.addArea(vecArea, pixels.ulHeight);
            }
        }
        const qel::cVectorProperty& color = pixels.getColors()[uiColor];
        mapSizes[color] = elements.ulBits;
        if (elements.liElements.empty()) continue;
        liTop.push_front(new qel::cProperty(color, createBalancedElement(elements.liElements)));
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
    std::map<qel::cVectorProperty, unsigned long long> mapSizes;
    addColorElements(image, colors, evaluateBackground, liTop, mapSizes);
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
