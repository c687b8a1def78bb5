#include "converter/cNearColorIndex.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "converter/nReducedColors.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// Up to this many colours every one is as quickly tested.
constexpr std::size_t uiFewColors = 64;
// Limits and entries beyond which cells would be meaningless; all colours
// are tested.
constexpr unsigned long long ulLargestGridLimit = 1ULL << 40;
constexpr double dLargestGridEntry = 1e12;

bool isGridEntry(double dEntry) {
    return std::fabs(dEntry) < dLargestGridEntry;
}

// Up to this limit the whole offsets within it (63 for three entries) are
// fewer than the grid's colours near a dense colour.
constexpr unsigned long long ulLargestOffsetLimit = 3;
// A whole entry of a key lies below this size, in 21 bits from the offset.
constexpr long long lWholeKeyOffset = 1LL << 20;

// Appends the offsets of uiEntries whole entries whose absolute values sum
// to at most lLimit, entry by entry from the first.
void appendOffsets(std::size_t uiEntries, long long lLimit, std::vector<long long>& vecOffset,
                   std::vector<long long>& outOffsets) {
    if (vecOffset.size() == uiEntries) {
        outOffsets.insert(outOffsets.end(), vecOffset.begin(), vecOffset.end());
        return;
    }
    for (long long lStep = -lLimit; lStep <= lLimit; ++lStep) {
        vecOffset.push_back(lStep);
        appendOffsets(uiEntries, lLimit - std::llabs(lStep), vecOffset, outOffsets);
        vecOffset.pop_back();
    }
}

}  // namespace

cNearColorIndex::cNearColorIndex(const std::vector<const qel::cVectorProperty*>& vecInColors,
                                 unsigned long long ulInLimit)
    : vecColors(vecInColors), ulLimit(ulInLimit), dCellSide(static_cast<double>(ulInLimit) + 1.0) {
    if (vecColors.size() <= uiFewColors || ulLimit > ulLargestGridLimit) return;
    uiEntries = vecColors.front()->getNumberOfElements();
    if (uiEntries == 0) return;
    if (ulLimit <= ulLargestOffsetLimit && makeWholeKeys()) return;
    // The cells and last entries in list order, then the grid order; every
    // array is made at its size and the list-order ones go before the
    // entries are laid out, as an index may hold many colours.
    const std::size_t uiCells = uiEntries - 1;
    std::vector<long long> vecAllCells;
    std::vector<double> vecLast;
    vecAllCells.reserve(vecColors.size() * uiCells);
    vecLast.reserve(vecColors.size());
    // One buffer each for all colours rather than two blocks per colour.
    std::vector<double> vecEntries;
    tCell cell;
    for (const qel::cVectorProperty* pColor : vecColors) {
        entriesOf(*pColor, vecEntries);
        if (vecEntries.size() != uiEntries ||
            !std::all_of(vecEntries.begin(), vecEntries.end(), isGridEntry)) {
            return;
        }
        cellOf(vecEntries.data(), cell);
        vecAllCells.insert(vecAllCells.end(), cell.begin(), cell.end());
        vecLast.push_back(vecEntries.back());
    }
    vecOrder.resize(vecColors.size());
    std::iota(vecOrder.begin(), vecOrder.end(), std::uint32_t{0});
    std::sort(vecOrder.begin(), vecOrder.end(), [&](std::size_t uiFirst, std::size_t uiSecond) {
        for (std::size_t i = 0; i < uiCells; ++i) {
            const long long lFirst = vecAllCells[uiFirst * uiCells + i];
            const long long lSecond = vecAllCells[uiSecond * uiCells + i];
            if (lFirst != lSecond) return lFirst < lSecond;
        }
        if (vecLast[uiFirst] != vecLast[uiSecond]) return vecLast[uiFirst] < vecLast[uiSecond];
        return uiFirst < uiSecond;
    });
    std::vector<double>().swap(vecLast);
    vecCells.reserve(vecColors.size() * uiCells);
    for (const std::size_t uiColor : vecOrder) {
        vecCells.insert(vecCells.end(), vecAllCells.begin() + uiColor * uiCells,
                        vecAllCells.begin() + (uiColor + 1) * uiCells);
    }
    std::vector<long long>().swap(vecAllCells);
    vecValues.reserve(vecColors.size() * uiEntries);
    for (const std::size_t uiColor : vecOrder) {
        entriesOf(*vecColors[uiColor], vecEntries);
        vecValues.insert(vecValues.end(), vecEntries.begin(), vecEntries.end());
    }
}

bool cNearColorIndex::makeWholeKeys() {
    if (uiEntries > 3) return false;
    vecWholeKeys.reserve(vecColors.size());
    std::vector<double> vecEntries;
    for (std::size_t i = 0; i < vecColors.size(); ++i) {
        entriesOf(*vecColors[i], vecEntries);
        std::uint64_t uiKey = 0;
        if (vecEntries.size() != uiEntries || !wholeKeyOf(vecEntries, uiKey)) {
            std::vector<tWholeKey>().swap(vecWholeKeys);
            return false;
        }
        vecWholeKeys.emplace_back(uiKey, static_cast<std::uint32_t>(i));
    }
    std::sort(vecWholeKeys.begin(), vecWholeKeys.end());
    std::vector<long long> vecOffset;
    appendOffsets(uiEntries, static_cast<long long>(ulLimit), vecOffset, vecOffsets);
    return true;
}

bool cNearColorIndex::wholeKeyOf(const std::vector<double>& vecEntries,
                                 std::uint64_t& outKey) const {
    outKey = 0;
    for (const double dEntry : vecEntries) {
        if (!(std::fabs(dEntry) < static_cast<double>(lWholeKeyOffset)) ||
            dEntry != std::floor(dEntry)) {
            return false;
        }
        outKey = (outKey << 21) |
                 static_cast<std::uint64_t>(static_cast<long long>(dEntry) + lWholeKeyOffset);
    }
    return true;
}

void cNearColorIndex::entriesOf(const qel::cVectorProperty& color,
                                std::vector<double>& outEntries) const {
    outEntries.clear();
    for (unsigned int i = 1; i <= color.getNumberOfElements(); ++i) {
        outEntries.push_back(color.getValue(i));
    }
}

void cNearColorIndex::cellOf(const double* pEntries, tCell& outCell) const {
    outCell.clear();
    // The last entry orders the colours within a cell.
    for (std::size_t i = 0; i + 1 < uiEntries; ++i) {
        outCell.push_back(static_cast<long long>(std::floor(pEntries[i] / dCellSide)));
    }
}

bool cNearColorIndex::isNear(const std::vector<double>& vecEntries, std::size_t uiPlace) const {
    // As distanceOfProperty sums the differences.
    const double* pValues = vecValues.data() + uiPlace * uiEntries;
    double dDistance = 0.0;
    for (std::size_t i = 0; i < uiEntries; ++i) dDistance += std::fabs(vecEntries[i] - pValues[i]);
    return roundedDistanceOf(dDistance) <= ulLimit;
}

std::size_t cNearColorIndex::firstPlaceFrom(const tCell& cell, double dLast,
                                            bool bAfterEqual) const {
    const std::size_t uiCells = uiEntries - 1;
    std::size_t uiLow = 0;
    std::size_t uiHigh = vecOrder.size();
    while (uiLow < uiHigh) {
        const std::size_t uiMiddle = uiLow + (uiHigh - uiLow) / 2;
        const long long* pCell = vecCells.data() + uiMiddle * uiCells;
        const auto itDiffer = std::mismatch(cell.begin(), cell.end(), pCell).first;
        const double dValue = vecValues[uiMiddle * uiEntries + uiCells];
        const bool bBefore = itDiffer != cell.end()
                                 ? pCell[itDiffer - cell.begin()] < *itDiffer
                                 : (dValue < dLast || (bAfterEqual && dValue == dLast));
        if (bBefore) {
            uiLow = uiMiddle + 1;
        } else {
            uiHigh = uiMiddle;
        }
    }
    return uiLow;
}

void cNearColorIndex::forEachRange(
    const std::vector<double>& vecEntries, const tCell& center, tCell& cell, std::size_t uiEntry,
    double dGap, const std::function<void(std::size_t, std::size_t)>& visit) const {
    // A rounded distance within the limit is below the limit and a half.
    const double dBound = static_cast<double>(ulLimit) + 0.5;
    if (uiEntry == cell.size()) {
        const double dLast = vecEntries[uiEntries - 1];
        const double dReach = dBound - dGap;
        visit(firstPlaceFrom(cell, dLast - dReach, false),
              firstPlaceFrom(cell, dLast + dReach, true));
        return;
    }
    for (long long lStep = -1; lStep <= 1; ++lStep) {
        cell[uiEntry] = center[uiEntry] + lStep;
        // The distance to the cell along this entry at least.
        double dStepGap = 0.0;
        if (lStep > 0) {
            dStepGap = static_cast<double>(cell[uiEntry]) * dCellSide - vecEntries[uiEntry];
        } else if (lStep < 0) {
            dStepGap = vecEntries[uiEntry] - static_cast<double>(center[uiEntry]) * dCellSide;
        }
        if (dGap + std::max(0.0, dStepGap) < dBound) {
            forEachRange(vecEntries, center, cell, uiEntry + 1, dGap + std::max(0.0, dStepGap),
                         visit);
        }
    }
    cell[uiEntry] = center[uiEntry];
}

bool cNearColorIndex::searchesGrid(const std::vector<double>& vecEntries) const {
    return hasGrid() && vecEntries.size() == uiEntries &&
           std::all_of(vecEntries.begin(), vecEntries.end(), isGridEntry);
}

void cNearColorIndex::forEachNear(const qel::cVectorProperty& color,
                                  const std::function<void(std::size_t)>& visit) const {
    std::vector<double> vecEntries;
    entriesOf(color, vecEntries);
    std::uint64_t uiKey = 0;
    if (!vecWholeKeys.empty() && vecEntries.size() == uiEntries && wholeKeyOf(vecEntries, uiKey)) {
        std::vector<double> vecAt(uiEntries);
        for (std::size_t uiOffset = 0; uiOffset < vecOffsets.size(); uiOffset += uiEntries) {
            for (std::size_t i = 0; i < uiEntries; ++i) {
                vecAt[i] = vecEntries[i] + static_cast<double>(vecOffsets[uiOffset + i]);
            }
            // Beyond a key's range lies no colour of the list.
            if (!wholeKeyOf(vecAt, uiKey)) continue;
            auto it =
                std::lower_bound(vecWholeKeys.begin(), vecWholeKeys.end(), tWholeKey(uiKey, 0));
            for (; it != vecWholeKeys.end() && it->first == uiKey; ++it) visit(it->second);
        }
        return;
    }
    if (!searchesGrid(vecEntries)) {
        for (std::size_t i = 0; i < vecColors.size(); ++i) {
            if (isWithin(color, *vecColors[i], ulLimit)) visit(i);
        }
        return;
    }
    tCell center;
    cellOf(vecEntries.data(), center);
    tCell cell = center;
    forEachRange(vecEntries, center, cell, 0, 0.0, [&](std::size_t uiFirst, std::size_t uiEnd) {
        for (std::size_t uiPlace = uiFirst; uiPlace < uiEnd; ++uiPlace) {
            if (isNear(vecEntries, uiPlace)) visit(vecOrder[uiPlace]);
        }
    });
}

std::vector<std::size_t> cNearColorIndex::nearColors(const qel::cVectorProperty& color) const {
    std::vector<std::size_t> vecNear;
    forEachNear(color, [&vecNear](std::size_t uiColor) { vecNear.push_back(uiColor); });
    std::sort(vecNear.begin(), vecNear.end());
    return vecNear;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
