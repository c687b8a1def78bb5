#include "converter/nAreaReplacement.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include "algorithms/nAnalyse/nBits.h"
#include "algorithms/nD2/cSubtreeColumns.h"
#include "converter/cAreasBitInfo.h"
#include "converter/cDomainPaintedPositions.h"
#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"
#include "converter/nBalancedElement.h"
#include "converter/nImageDomains.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "elements/nLimitedPositionList.h"
#include "values/cDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVector.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// The sizes and counts of the rules are 32-bit numbers.
using tCount = std::uint32_t;

// A coordinate that the painted position lacks (a position of the image has
// two entries, a painted one may have fewer), and one that rounds to minus
// zero, which a point stores apart from zero.
constexpr std::int32_t iNoEntry = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t iMinusZero = iNoEntry + 1;

std::int32_t coordinateOf(double dValue) {
    const double dRounded = std::round(dValue);
    if (dRounded == 0 && std::signbit(dRounded)) return iMinusZero;
    return static_cast<std::int32_t>(dRounded);
}

double valueOf(std::int32_t iCoordinate) {
    return iCoordinate == iMinusZero ? -0.0 : static_cast<double>(iCoordinate);
}

void addArea(qel::cQelElement* pElement, tAreaPositions& mapAreas) {
    if (pElement->getType() == 'a') {
        mapAreas[pElement];
    } else if (pElement->getType() == 'l') {
        for (qel::cQelElement* pSub : static_cast<qel::cList*>(pElement)->getUnderobjects(1, 0)) {
            if (pSub->getType() == 'a') mapAreas[pSub];
        }
    }
}

// The position of a pixel, with as many entries as the painted one had.
qel::cVectorPosition positionOf(const tAreaPixel& pixel) {
    const unsigned int uiEntries = pixel.x == iNoEntry ? 0 : pixel.y == iNoEntry ? 1 : 2;
    qel::cVectorPosition position(uiEntries);
    if (uiEntries >= 1) position.setValue(1, valueOf(pixel.x));
    if (uiEntries >= 2) position.setValue(2, valueOf(pixel.y));
    return position;
}

// The place of the area among the elements of its limb or list as these
// number them: the superior first, then the subobjects' elements in turn.
unsigned int placeUnder(qel::cQelElement& superior, const qel::cQelElement& area) {
    unsigned int uiPlace = 2;
    if (superior.isLimb()) return uiPlace;
    for (const qel::cQelElement* pSub : static_cast<qel::cList&>(superior).getUnderobjects(1, 0)) {
        if (pSub == &area) break;
        if (pSub != nullptr) uiPlace += pSub->getNumberOfElements('u');
    }
    return uiPlace;
}

// Overwrites the area with the object as the root does when given the
// area's number: the root finds the area by its number and hands the
// overwrite to the area's superior at the area's place there. A limb or list
// above the area is handed it at once, without numbering from the top.
bool overwriteArea(qel::cRoot& root, qel::cQelElement& area, qel::cQelElement* pObject) {
    qel::cQelElement* pSuperior = area.getSuperiorQelElement();
    if (pSuperior == nullptr || pSuperior == &root ||
        (!pSuperior->isLimb() && pSuperior->getType() != 'l')) {
        return root.overwriteObjectWithObject(pObject, 'u', area.getNumberOfElement(false), true,
                                              true);
    }
    return pSuperior->overwriteObjectWithObject(pObject, 'u', placeUnder(*pSuperior, area), true,
                                                false);
}

// Replaces the area by its points; false when the root refused.
bool replaceByPoints(qel::cRoot& root, qel::cQelElement* pArea, const cAreaPixels& pixels) {
    std::list<qel::cQelElement*> liPoints;
    pixels.forEach([&](const tAreaPixel& pixel) {
        const qel::cVectorPosition position = positionOf(pixel);
        liPoints.push_back(new qel::cPoint(&position));
    });
    qel::cQelElement* pPoints = createBalancedElement(liPoints);
    if (overwriteArea(root, *pArea, pPoints)) return true;
    qel::cQelElement::deleteObject(pPoints);
    return false;
}

bool removeArea(qel::cRoot& root, qel::cQelElement* pArea) {
    const std::list<unsigned int> liObjectPoints = root.getObjectPointsForElement(pArea, true);
    return !liObjectPoints.empty() && root.removeObject(liObjectPoints.back(), true, true);
}

// The mantissa bit groups of the areas.
std::map<unsigned int, cAreasBitInfo> groupsOfBits(const tAreaPositions& mapAreas) {
    std::map<unsigned int, cAreasBitInfo> mapGroups;
    for (const auto& area : mapAreas) {
        const unsigned long long ulBits =
            qel::algorithms::nAnalyse::nQelObject::nBits::evalueMaxFunctionValuesMantissaBits(
                area.first);
        cAreasBitInfo& group = mapGroups[static_cast<unsigned int>(ulBits & 0xFFFFFFFFULL)];
        group.areas.push_back(area.first);
        group.numberOfValues = static_cast<tCount>(group.numberOfValues + (ulBits >> 32));
        group.numberOfPoints = static_cast<tCount>(group.numberOfPoints + area.second.size());
    }
    return mapGroups;
}

// The areas that take more bits than their points (with a margin).
std::set<qel::cQelElement*> areasDearerThanPoints(const tAreaPositions& mapAreas,
                                                  unsigned int uiPointBits) {
    std::set<qel::cQelElement*> setReplace;
    for (const auto& area : mapAreas) {
        if (isDearerThanPoints(area.first->getCompressedSize(), area.second.size(), uiPointBits)) {
            setReplace.insert(area.first);
        }
    }
    return setReplace;
}

// The pixel a position paints: a border function's values need not be
// whole numbers, the stored positions of the points are (of 32 bits inside
// the image).
tAreaPixel pixelOf(const cDomainPaintedPositions::tPosition& position) {
    tAreaPixel pixel(iNoEntry, iNoEntry);
    if (position.uiEntries >= 1) pixel.x = coordinateOf(position.dX);
    if (position.uiEntries >= 2) pixel.y = coordinateOf(position.dY);
    return pixel;
}

// The evaluator's sort interval and maximum of calls for an image of that
// many pixels: a few times its pixels end a runaway evaluation.
unsigned long long sortIntervalFor(unsigned long long ulPixels) {
    return 2 * ulPixels;
}

unsigned long long maxCallsFor(unsigned long long ulPixels) {
    return 64 * ulPixels;
}

// The domain of a position entry when it is a scalar one, which tests the
// entry's value alone; else null.
const qel::cDomainSingle* scalarDomain(const qel::cDomainVector& domain, unsigned int uiEntry) {
    const qel::cDomain* pDomain = domain.getElementDomain(uiEntry);
    if (pDomain == nullptr || !pDomain->isScalar()) return nullptr;
    return static_cast<const qel::cDomainSingle*>(pDomain);
}

// Appends the stored pixels of a read column's rows, walked as its y area
// walks them. The domain tests each entry on its own: the other entry is
// tested once, at the first row inside the row entry's domain, and each
// row by the row entry's domain. The rows are integers that doubles and
// the pixels hold exactly.
void appendColumnRows(const qel::algorithms::nD2::cSubtreeColumns::structColumn& column,
                      unsigned int uiRowEntry, const qel::cDomainSingle& rows,
                      const qel::cDomainVector& positionDomain, qel::cVectorPosition& position,
                      cAreaPixels& pixels) {
    const tAreaPixel other =
        pixelOf(cDomainPaintedPositions::tPosition{column.dFirst, column.dSecond, 2});
    const long long lStep = column.lFrom <= column.lTo ? 1 : -1;
    // A domain's boundaries enclose one interval: with both ends of the
    // column inside, every row between is.
    const bool bAllInside = rows.isInBoundaries(static_cast<double>(column.lFrom)) &&
                            rows.isInBoundaries(static_cast<double>(column.lTo));
    bool bTested = false;
    for (long long lRow = column.lFrom;; lRow += lStep) {
        const double dRow = static_cast<double>(lRow);
        if (bAllInside || rows.isInBoundaries(dRow)) {
            if (!bTested) {
                position.setValue(uiRowEntry, dRow);
                if (!qel::nLimitedPositionList::isStored(&positionDomain, position)) return;
                bTested = true;
            }
            const auto iRow = static_cast<std::int32_t>(lRow);
            pixels.push_back(uiRowEntry == 1 ? tAreaPixel(iRow, other.y)
                                             : tAreaPixel(other.x, iRow));
        }
        if (lRow == column.lTo) break;
    }
}

// Appends the pixels of an area of the area builder's shape that paints no
// more than ulLimit positions, read column by column, and adds those
// positions to the count; false for any other area, and for more stored
// positions than the evaluator keeps unsorted.
bool appendReadPixels(qel::cQelElement& area, const qel::cDomainVector& positionDomain,
                      unsigned long long ulPixels, unsigned long long ulLimit, cAreaPixels& pixels,
                      unsigned long long* pPositions) {
    using qel::algorithms::nD2::cSubtreeColumns;
    cSubtreeColumns columns;
    if (columns.read(area, ulLimit) != cSubtreeColumns::eRead::READ) return false;
    const unsigned int uiRowEntry = columns.getRowEntry();
    const qel::cDomainSingle* pRows =
        uiRowEntry == 0 ? nullptr : scalarDomain(positionDomain, uiRowEntry);
    if (uiRowEntry != 0 && pRows == nullptr) return false;
    qel::cVectorPosition position(2);
    for (const cSubtreeColumns::structColumn& column : columns.getColumns()) {
        position.setValue(1, column.dFirst);
        position.setValue(2, column.dSecond);
        if (uiRowEntry == 0) {
            if (qel::nLimitedPositionList::isStored(&positionDomain, position)) {
                pixels.push_back(
                    pixelOf(cDomainPaintedPositions::tPosition{column.dFirst, column.dSecond, 2}));
            }
        } else {
            appendColumnRows(column, uiRowEntry, *pRows, positionDomain, position, pixels);
        }
        // Of more stored positions the evaluator would sort and merge some.
        if (pixels.size() > sortIntervalFor(ulPixels)) return false;
    }
    *pPositions += columns.getNumberOfPositions();
    return true;
}

// The areas of an area, or of a list of areas, read by columns each as
// readAreaPixels reads it: false for other elements and when the
// evaluation would paint more positions than its calls allow, all the
// list's areas together.
bool readAreasOf(qel::cQelElement& element, const qel::cDomainVector& positionDomain,
                 unsigned long long ulPixels, tReadAreas& vecAreas) {
    vecAreas.clear();
    if (ulPixels == 0) return false;
    std::list<qel::cQelElement*> liAreas;
    if (element.getType() == 'a') {
        liAreas.push_back(&element);
    } else if (element.getType() == 'l') {
        liAreas = static_cast<qel::cList&>(element).getUnderobjects(1, 0);
    } else {
        return false;
    }
    const unsigned long long ulMaxCalls = maxCallsFor(ulPixels);
    unsigned long long ulPositions = 0;
    for (qel::cQelElement* pArea : liAreas) {
        // The evaluation passes over empty entries.
        if (pArea == nullptr) continue;
        cAreaPixels pixels;
        if (pArea->getType() != 'a' ||
            !appendReadPixels(*pArea, positionDomain, ulPixels, ulMaxCalls, pixels, &ulPositions) ||
            ulPositions > ulMaxCalls) {
            vecAreas.clear();
            return false;
        }
        vecAreas.emplace_back(pArea, std::move(pixels));
    }
    return true;
}

}  // namespace

bool evaluatedAreaPixels(const qel::cQelElement& area, const qel::cDomainVector& positionDomain,
                         unsigned long long ulPixels, cAreaPixels& outPixels) {
    cDomainPaintedPositions evaluator(sortIntervalFor(ulPixels), &positionDomain,
                                      maxCallsFor(ulPixels));
    if (!area.evalueObjectSimple(evaluator, 0)) return false;
    cAreaPixels pixels;
    for (const auto& position : evaluator.getPositions()) pixels.push_back(pixelOf(position));
    outPixels = std::move(pixels);
    return true;
}

bool readAreaPixels(qel::cQelElement& area, const qel::cDomainVector& positionDomain,
                    unsigned long long ulPixels, cAreaPixels& outPixels) {
    cAreaPixels pixels;
    unsigned long long ulPositions = 0;
    if (ulPixels == 0 || !appendReadPixels(area, positionDomain, ulPixels, maxCallsFor(ulPixels),
                                           pixels, &ulPositions)) {
        return false;
    }
    outPixels = std::move(pixels);
    return true;
}

bool paintedPixels(qel::cQelElement& element, const qel::cDomainVector& positionDomain,
                   unsigned long long ulPixels, tReadAreas& vecAreas, cAreaPixels& outPixels) {
    return readAreasOf(element, positionDomain, ulPixels, vecAreas) ||
           evaluatedAreaPixels(element, positionDomain, ulPixels, outPixels);
}

bool isImagePixel(const tAreaPixel& pixel, unsigned long ulWidth, unsigned long ulHeight,
                  unsigned long* pX, unsigned long* pY) {
    if (pixel.x == iNoEntry || pixel.y == iNoEntry) return false;
    const std::int32_t iX = pixel.x == iMinusZero ? 0 : pixel.x;
    const std::int32_t iY = pixel.y == iMinusZero ? 0 : pixel.y;
    if (iX < 0 || iY < 0 || static_cast<unsigned long>(iX) >= ulWidth ||
        static_cast<unsigned long>(iY) >= ulHeight) {
        return false;
    }
    *pX = static_cast<unsigned long>(iX);
    *pY = static_cast<unsigned long>(iY);
    return true;
}

std::set<qel::cQelElement*> areasToReplaceForBits(
    const std::map<unsigned int, cAreasBitInfo>& mapGroups, unsigned int uiPointBits) {
    std::set<qel::cQelElement*> setReplace;
    if (mapGroups.size() < 2) return setReplace;
    tCount uiTotal = 0;
    for (const auto& group : mapGroups) uiTotal += static_cast<tCount>(group.second.numberOfValues);
    const tCount uiMaxBits = mapGroups.rbegin()->first;
    tCount uiAccumulated = 0;
    auto itChosen = mapGroups.end();
    for (auto it = std::prev(mapGroups.end()); it != mapGroups.begin(); --it) {
        uiAccumulated += static_cast<tCount>(it->second.numberOfPoints);
        uiTotal -= static_cast<tCount>(it->second.numberOfValues);
        const tCount uiCost = uiPointBits * uiAccumulated;
        const tCount uiSaving = (uiMaxBits - std::prev(it)->first) * 9 * uiTotal / 10;
        if (uiCost < uiSaving) itChosen = it;
    }
    for (auto it = itChosen; it != mapGroups.end(); ++it) {
        setReplace.insert(it->second.areas.begin(), it->second.areas.end());
    }
    return setReplace;
}

bool isDearerThanPoints(unsigned long long ulCompressedSize, unsigned long ulPositions,
                        unsigned int uiPointBits) {
    const tCount uiPoints = static_cast<tCount>(ulPositions) * uiPointBits;
    return uiPoints < static_cast<tCount>(ulCompressedSize) * 9 / 10;
}

tAreaPositions collectAreaPositions(const tElementMap& mapElements, const cReducedImage& image,
                                    tAreaPositions mapRead) {
    tAreaPositions mapAreas;
    for (const auto& bucket : mapElements) {
        bucket.second.forEachColor(
            [&](const qel::cVectorProperty&, const cColorElements::tElements& vecElements) {
                for (qel::cQelElement* pElement : vecElements) addArea(pElement, mapAreas);
            });
    }
    const unsigned long long ulPixels =
        static_cast<unsigned long long>(image.getWidth()) * image.getHeight();
    const qel::cDomainVector positionDomain = createPositionDomain(image.getImage());
    for (auto it = mapAreas.begin(); it != mapAreas.end();) {
        // Alone, the area's points have no properties: they are kept.
        const auto itRead = mapRead.find(it->first);
        if (itRead != mapRead.end()) {
            it->second = std::move(itRead->second);
        } else if (!readAreaPixels(*it->first, positionDomain, ulPixels, it->second) &&
                   !evaluatedAreaPixels(*it->first, positionDomain, ulPixels, it->second)) {
            // What it paints is unknown: it is neither replaced nor removed.
            it = mapAreas.erase(it);
            continue;
        }
        it->second.shrink_to_fit();
        ++it;
    }
    return mapAreas;
}

void reduceAreas(qel::cRoot& root, tAreaPositions& mapAreas, const cReducedSettings& settings,
                 unsigned int uiPointBits) {
    unsigned int uiChanged = 0;
    // Replacing or removing areas only takes values away: the domains made
    // once hold what is left, so a later generation would keep them as they are.
    bool bGenerated = false;
    do {
        uiChanged = 0;
        if (settings.reduceFunctionDomains) {
            std::set<qel::cQelElement*> setReplace;
            {
                const qel::cRoot::cDomainsHold hold(root);
                setReplace = areasToReplaceForBits(groupsOfBits(mapAreas), uiPointBits);
            }
            for (qel::cQelElement* pArea : setReplace) {
                const auto itArea = mapAreas.find(pArea);
                if (itArea->second.empty()) continue;
                replaceByPoints(root, pArea, itArea->second);
                // Replaced, or refused for good: no later pass takes it again.
                mapAreas.erase(itArea);
            }
            if (!setReplace.empty()) uiChanged = 1;
        }
        if (!bGenerated) root.generateNeededDomains(false);
        bGenerated = true;
        if (settings.replaceAreasWithPoints) {
            std::set<qel::cQelElement*> setReplace;
            {
                // Sizing changes no domain: the root answers from the held ones.
                const qel::cRoot::cDomainsHold hold(root);
                setReplace = areasDearerThanPoints(mapAreas, uiPointBits);
            }
            for (qel::cQelElement* pArea : setReplace) {
                const auto itArea = mapAreas.find(pArea);
                if (itArea->second.empty()) {
                    removeArea(root, pArea);
                } else {
                    replaceByPoints(root, pArea, itArea->second);
                }
                mapAreas.erase(itArea);
            }
            if (!setReplace.empty()) ++uiChanged;
        }
    } while (uiChanged > 1);
}

unsigned int pointBitsFor(const cReducedImage& image) {
    const qel::cDomainVector positionDomain = createPositionDomain(image.getImage());
    unsigned int uiBits = 6;
    for (unsigned int i = 1; i <= 2; ++i) {
        const auto* pDomain =
            static_cast<const qel::cDomainSingle*>(positionDomain.getElementDomain(i));
        uiBits += pDomain->getCompressedSizeForValue();
    }
    return uiBits;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
