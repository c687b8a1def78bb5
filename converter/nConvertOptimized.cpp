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

    std::size_t numberOfColors() const { return numbers.numberOfColors(); }
    qel::cVectorProperty colorAt(std::uint32_t uiColor) const { return numbers.colorAt(uiColor); }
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
    vecColorStart.assign(numberOfColors() + 1, 0);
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

// Takes the 8-connected areas of one colour out of the image, each once,
// as runs of pixels within a column, so that an area costs its pixels once.
class cAreaTaker {
public:
    explicit cAreaTaker(const cColorPixels& inPixels)
        : pixels(inPixels),
          ulWidth(inPixels.ulHeight == 0 ? 0 : inPixels.uiPixels / inPixels.ulHeight),
          vecTaken(inPixels.uiPixels, false) {}

    bool isTaken(tPixel uiPixel) const { return vecTaken[uiPixel]; }
    // The maximal lines of the seed's area in ascending order.
    std::vector<tLine> takeArea(tPixel uiSeed);

private:
    bool isFree(unsigned long ulX, unsigned long ulY, std::uint32_t uiColor) const {
        const std::size_t uiPixel = ulX * pixels.ulHeight + ulY;
        return !vecTaken[uiPixel] && pixels.colorOf(static_cast<tPixel>(uiPixel)) == uiColor;
    }
    // Seeds for the free runs of column x that touch the rows low to high.
    void addSeeds(unsigned long ulX, unsigned long ulLow, unsigned long ulHigh,
                  std::uint32_t uiColor);

    const cColorPixels& pixels;
    const unsigned long ulWidth;
    std::vector<bool> vecTaken;
    std::vector<tPosition> vecWork;
};

std::vector<tLine> cAreaTaker::takeArea(tPixel uiSeed) {
    const unsigned long ulHeight = pixels.ulHeight;
    const std::uint32_t uiColor = pixels.colorOf(uiSeed);
    std::vector<tLine> vecLines;
    vecWork.assign(1, tPosition(uiSeed / ulHeight, uiSeed % ulHeight));
    while (!vecWork.empty()) {
        const tPosition seed = vecWork.back();
        vecWork.pop_back();
        if (!isFree(seed.x, seed.y, uiColor)) continue;
        // The run of the column through the seed: every pixel of it is in
        // the area, and its neighbours are those next to it in the columns
        // beside, a row beyond its ends included.
        unsigned long ulLow = seed.y;
        while (ulLow > 0 && isFree(seed.x, ulLow - 1, uiColor)) --ulLow;
        unsigned long ulHigh = seed.y;
        while (ulHigh + 1 < ulHeight && isFree(seed.x, ulHigh + 1, uiColor)) ++ulHigh;
        for (unsigned long ulY = ulLow; ulY <= ulHigh; ++ulY)
            vecTaken[seed.x * ulHeight + ulY] = true;
        vecLines.emplace_back(tPosition(seed.x, ulLow), tPosition(seed.x, ulHigh));
        const unsigned long ulFirst = ulLow == 0 ? 0 : ulLow - 1;
        const unsigned long ulLast = std::min(ulHigh + 1, ulHeight - 1);
        if (seed.x > 0) addSeeds(seed.x - 1, ulFirst, ulLast, uiColor);
        if (seed.x + 1 < ulWidth) addSeeds(seed.x + 1, ulFirst, ulLast, uiColor);
    }
    std::sort(vecLines.begin(), vecLines.end());
    return vecLines;
}

void cAreaTaker::addSeeds(unsigned long ulX, unsigned long ulLow, unsigned long ulHigh,
                          std::uint32_t uiColor) {
    bool bInRun = false;
    for (unsigned long ulY = ulLow; ulY <= ulHigh; ++ulY) {
        const bool bFree = isFree(ulX, ulY, uiColor);
        if (bFree && !bInRun) vecWork.emplace_back(ulX, ulY);
        bInRun = bFree;
    }
}

// The number of pixels of the lines.
std::size_t pixelsOf(const std::vector<tLine>& vecLines) {
    std::size_t uiPixels = 0;
    for (const tLine& line : vecLines) uiPixels += line.second.y - line.first.y + 1;
    return uiPixels;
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
    void addPoints(const std::vector<tLine>& vecLines) {
        for (const tLine& line : vecLines) {
            for (unsigned long ulY = line.first.y; ulY <= line.second.y; ++ulY) {
                addFront(newPixelPoint(line.first.x, ulY));
            }
        }
    }
    // An area element over a point at two variables, its missing pixels as
    // points; all the area's pixels as points when no area fits.
    void addArea(std::vector<tLine> vecLines) {
        tPositions missing;
        const tLines lines(std::move(vecLines));
        qel::cQelElement* pArea = createAreaElements(lines, lines, missing, 0, 0, 0);
        if (pArea == nullptr) {
            addPoints(lines.getLines());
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
    if (bEvaluateBackground && pixels.numberOfColors() == 1) {
        mapSizes[pixels.colorAt(0)] = 0;
        return;
    }
    pixels.gatherPixels();
    cAreaTaker taker(pixels);
    for (std::uint32_t uiColor = 0; uiColor < pixels.numberOfColors(); ++uiColor) {
        cColorElements elements;
        // Each area is taken at its smallest pixel.
        for (std::size_t i = pixels.vecColorStart[uiColor]; i < pixels.vecColorStart[uiColor + 1];
             ++i) {
            if (taker.isTaken(pixels.vecPixels[i])) continue;
            std::vector<tLine> vecArea = taker.takeArea(pixels.vecPixels[i]);
            if (pixelsOf(vecArea) <= uiMaxPointArea) {
                elements.addPoints(vecArea);
            } else {
                elements.addArea(std::move(vecArea));
            }
        }
        const qel::cVectorProperty color = pixels.colorAt(uiColor);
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
