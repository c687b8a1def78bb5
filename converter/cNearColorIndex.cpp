#include "converter/cNearColorIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "converter/nReducedColors.h"
#include "converter/nWholeColorKeys.h"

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
// A whole entry of a key lies below this size, in its field from the offset.
constexpr std::uint64_t uiFieldMask = (1ULL << uiWholeKeyFieldBits) - 1;
// The cells of the whole keys' entries but the last serve while they are
// at most this many per colour.
constexpr std::size_t uiCellsPerColor = 4;

// Appends the rows of whole offsets of uiEntries entries whose absolute
// values sum to at most lLimit: the offsets of all entries but the last,
// entry by entry from the first, and the rest of the limit for the last.
void appendRows(std::size_t uiEntries, long long lLimit, std::vector<long long>& vecOffset,
                std::vector<long long>& outRows) {
    if (vecOffset.size() + 1 == uiEntries) {
        outRows.insert(outRows.end(), vecOffset.begin(), vecOffset.end());
        outRows.push_back(lLimit);
        return;
    }
    for (long long lStep = -lLimit; lStep <= lLimit; ++lStep) {
        vecOffset.push_back(lStep);
        appendRows(uiEntries, lLimit - std::llabs(lStep), vecOffset, outRows);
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
    appendRows(uiEntries, static_cast<long long>(ulLimit), vecOffset, vecRows);
    makePrefixCells();
    return true;
}

void cNearColorIndex::makePrefixCells() {
    const std::size_t uiPrefix = uiEntries - 1;
    if (uiPrefix == 0 || vecWholeKeys.empty()) return;
    // The fields of a key's entries but the last, first entry first.
    const auto fieldOf = [&](std::uint64_t uiKey, std::size_t i) {
        return static_cast<long long>((uiKey >> (21 * (uiEntries - 1 - i))) & uiFieldMask);
    };
    std::vector<long long> vecLow(uiPrefix, std::numeric_limits<long long>::max());
    std::vector<long long> vecHigh(uiPrefix, std::numeric_limits<long long>::min());
    for (const tWholeKey& key : vecWholeKeys) {
        for (std::size_t i = 0; i < uiPrefix; ++i) {
            vecLow[i] = std::min(vecLow[i], fieldOf(key.first, i));
            vecHigh[i] = std::max(vecHigh[i], fieldOf(key.first, i));
        }
    }
    std::size_t uiCells = 1;
    const std::size_t uiMostCells = uiCellsPerColor * vecWholeKeys.size() + uiFewColors;
    for (std::size_t i = 0; i < uiPrefix; ++i) {
        uiCells *= static_cast<std::size_t>(vecHigh[i] - vecLow[i] + 1);
        if (uiCells > uiMostCells) return;
    }
    vecPrefixLow = vecLow;
    vecPrefixSize.resize(uiPrefix);
    for (std::size_t i = 0; i < uiPrefix; ++i) vecPrefixSize[i] = vecHigh[i] - vecLow[i] + 1;
    // The keys lie in the order of their cells: a cell's first key is the
    // count of the keys in the cells before.
    vecPrefixStart.assign(uiCells + 1, 0);
    for (const tWholeKey& key : vecWholeKeys) {
        std::size_t uiCell = 0;
        for (std::size_t i = 0; i < uiPrefix; ++i) {
            uiCell = uiCell * static_cast<std::size_t>(vecPrefixSize[i]) +
                     static_cast<std::size_t>(fieldOf(key.first, i) - vecPrefixLow[i]);
        }
        ++vecPrefixStart[uiCell + 1];
    }
    for (std::size_t c = 0; c < uiCells; ++c) vecPrefixStart[c + 1] += vecPrefixStart[c];
}

bool cNearColorIndex::wholeKeyOf(const std::vector<double>& vecEntries,
                                 std::uint64_t& outKey) const {
    outKey = 0;
    for (const double dEntry : vecEntries) {
        if (!appendWholeKeyField(dEntry, outKey)) return false;
    }
    return true;
}

void cNearColorIndex::entriesOf(const qel::cVectorProperty& color,
                                std::vector<double>& outEntries) const {
    outEntries.clear();
    outEntries.reserve(color.getNumberOfElements());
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

void cNearColorIndex::appendGridRanges(const std::vector<double>& vecEntries, const tCell& center,
                                       tCell& cell, std::size_t uiEntry, double dGap,
                                       tRanges& outRanges) const {
    // A rounded distance within the limit is below the limit and a half.
    const double dBound = static_cast<double>(ulLimit) + 0.5;
    if (uiEntry == cell.size()) {
        const double dLast = vecEntries[uiEntries - 1];
        const double dReach = dBound - dGap;
        outRanges.emplace_back(firstPlaceFrom(cell, dLast - dReach, false),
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
            appendGridRanges(vecEntries, center, cell, uiEntry + 1, dGap + std::max(0.0, dStepGap),
                             outRanges);
        }
    }
    cell[uiEntry] = center[uiEntry];
}

void cNearColorIndex::appendWholeKeyRanges(const std::vector<double>& vecEntries,
                                           tRanges& outRanges) const {
    // The rows come in ascending order of their keys: each search starts
    // where the last one ended.
    const long long lLargest = lWholeKeyOffset - 1;
    const std::size_t uiPrefix = uiEntries - 1;
    const bool bCells = !vecPrefixStart.empty();
    const long long lLast = static_cast<long long>(vecEntries[uiPrefix]);
    auto itFrom = vecWholeKeys.begin();
    for (std::size_t uiRow = 0; uiRow < vecRows.size(); uiRow += uiEntries) {
        std::uint64_t uiPrefixKey = 0;
        std::size_t uiCell = 0;
        bool bInside = true;
        for (std::size_t i = 0; i < uiPrefix; ++i) {
            const long long lEntry = static_cast<long long>(vecEntries[i]) + vecRows[uiRow + i];
            // Beyond a key's range, or the cells, lies no colour of the list.
            if (lEntry < -lLargest || lEntry > lLargest) {
                bInside = false;
                break;
            }
            const long long lField = lEntry + lWholeKeyOffset;
            uiPrefixKey = (uiPrefixKey << 21) | static_cast<std::uint64_t>(lField);
            if (bCells) {
                const long long lPlace = lField - vecPrefixLow[i];
                if (lPlace < 0 || lPlace >= vecPrefixSize[i]) {
                    bInside = false;
                    break;
                }
                uiCell = uiCell * static_cast<std::size_t>(vecPrefixSize[i]) +
                         static_cast<std::size_t>(lPlace);
            }
        }
        if (!bInside) continue;
        const long long lRest = vecRows[uiRow + uiPrefix];
        const long long lLow = std::max(lLast - lRest, -lLargest);
        const long long lHigh = std::min(lLast + lRest, lLargest);
        if (lLow > lHigh) continue;
        const std::uint64_t uiLowKey =
            (uiPrefixKey << 21) | static_cast<std::uint64_t>(lLow + lWholeKeyOffset);
        const std::uint64_t uiHighKey =
            (uiPrefixKey << 21) | static_cast<std::uint64_t>(lHigh + lWholeKeyOffset);
        auto itEnd = vecWholeKeys.end();
        if (bCells) {
            itFrom = vecWholeKeys.begin() + static_cast<std::ptrdiff_t>(vecPrefixStart[uiCell]);
            itEnd = vecWholeKeys.begin() + static_cast<std::ptrdiff_t>(vecPrefixStart[uiCell + 1]);
        }
        itFrom = std::lower_bound(itFrom, itEnd, tWholeKey(uiLowKey, 0));
        auto itTo = itFrom;
        while (itTo != itEnd && itTo->first <= uiHighKey) ++itTo;
        if (itTo != itFrom) {
            outRanges.emplace_back(static_cast<std::size_t>(itFrom - vecWholeKeys.begin()),
                                   static_cast<std::size_t>(itTo - vecWholeKeys.begin()));
        }
        itFrom = itTo;
    }
}

bool cNearColorIndex::searchesGrid(const std::vector<double>& vecEntries) const {
    return hasGrid() && vecEntries.size() == uiEntries &&
           std::all_of(vecEntries.begin(), vecEntries.end(), isGridEntry);
}

cNearColorIndex::eSearch cNearColorIndex::rangesNear(const qel::cVectorProperty& color,
                                                     std::vector<double>& outEntries,
                                                     tRanges& outRanges) const {
    outRanges.clear();
    entriesOf(color, outEntries);
    std::uint64_t uiKey = 0;
    if (!vecWholeKeys.empty() && outEntries.size() == uiEntries && wholeKeyOf(outEntries, uiKey)) {
        // At most a range per row.
        outRanges.reserve(vecRows.size() / uiEntries);
        appendWholeKeyRanges(outEntries, outRanges);
        return eSearch::WHOLE_KEYS;
    }
    if (!searchesGrid(outEntries)) return eSearch::ALL;
    tCell center;
    cellOf(outEntries.data(), center);
    tCell cell = center;
    appendGridRanges(outEntries, center, cell, 0, 0.0, outRanges);
    return eSearch::GRID;
}

bool cNearColorIndex::isWithinLimit(const qel::cVectorProperty& color, std::size_t uiColor) const {
    return isWithin(color, *vecColors[uiColor], ulLimit);
}

std::vector<std::size_t> cNearColorIndex::nearColors(const qel::cVectorProperty& color) const {
    std::vector<std::size_t> vecNear;
    forEachNear(color, [&vecNear](std::size_t uiColor) { vecNear.push_back(uiColor); });
    std::sort(vecNear.begin(), vecNear.end());
    return vecNear;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
