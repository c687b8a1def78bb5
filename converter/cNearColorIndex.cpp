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

}  // namespace

cNearColorIndex::cNearColorIndex(const std::vector<const qel::cVectorProperty*>& vecInColors,
                                 unsigned long long ulInLimit)
    : vecColors(vecInColors), ulLimit(ulInLimit), dCellSide(static_cast<double>(ulInLimit) + 1.0) {
    if (vecColors.size() <= uiFewColors || ulLimit > ulLargestGridLimit) return;
    uiEntries = vecColors.front()->getNumberOfElements();
    for (const qel::cVectorProperty* pColor : vecColors) {
        if (pColor->getNumberOfElements() != uiEntries) return;
    }
    if (uiEntries == 0) return;
    for (const qel::cVectorProperty* pColor : vecColors) {
        const std::vector<double> vecEntries = entriesOf(*pColor);
        if (!std::all_of(vecEntries.begin(), vecEntries.end(), isGridEntry)) {
            vecValues.clear();
            vecCells.clear();
            return;
        }
        vecValues.insert(vecValues.end(), vecEntries.begin(), vecEntries.end());
        const tCell cell = cellOf(vecEntries.data());
        vecCells.insert(vecCells.end(), cell.begin(), cell.end());
    }
    vecOrder.resize(vecColors.size());
    std::iota(vecOrder.begin(), vecOrder.end(), 0);
    std::sort(vecOrder.begin(), vecOrder.end(), [this](std::size_t uiFirst, std::size_t uiSecond) {
        return isBefore(uiFirst, uiSecond);
    });
}

std::vector<double> cNearColorIndex::entriesOf(const qel::cVectorProperty& color) const {
    std::vector<double> vecEntries;
    for (unsigned int i = 1; i <= color.getNumberOfElements(); ++i) {
        vecEntries.push_back(color.getValue(i));
    }
    return vecEntries;
}

cNearColorIndex::tCell cNearColorIndex::cellOf(const double* pEntries) const {
    tCell cell;
    // The last entry orders the colours within a cell.
    for (std::size_t i = 0; i + 1 < uiEntries; ++i) {
        cell.push_back(static_cast<long long>(std::floor(pEntries[i] / dCellSide)));
    }
    return cell;
}

bool cNearColorIndex::isBefore(std::size_t uiFirst, std::size_t uiSecond) const {
    const std::size_t uiCells = uiEntries - 1;
    for (std::size_t i = 0; i < uiCells; ++i) {
        const long long lFirst = vecCells[uiFirst * uiCells + i];
        const long long lSecond = vecCells[uiSecond * uiCells + i];
        if (lFirst != lSecond) return lFirst < lSecond;
    }
    const double dFirst = vecValues[uiFirst * uiEntries + uiCells];
    const double dSecond = vecValues[uiSecond * uiEntries + uiCells];
    if (dFirst != dSecond) return dFirst < dSecond;
    return uiFirst < uiSecond;
}

bool cNearColorIndex::isNear(const std::vector<double>& vecEntries, std::size_t uiColor) const {
    // As distanceOfProperty sums the differences.
    double dDistance = 0.0;
    for (std::size_t i = 0; i < uiEntries; ++i) {
        dDistance += std::fabs(vecEntries[i] - vecValues[uiColor * uiEntries + i]);
    }
    return roundedDistanceOf(dDistance) <= ulLimit;
}

void cNearColorIndex::collectCell(const std::vector<double>& vecEntries, const tCell& cell,
                                  double dReach, std::vector<std::size_t>& outNear) const {
    const std::size_t uiCells = uiEntries - 1;
    const double dLast = vecEntries[uiCells];
    // The first colour of the cell whose last entry reaches the range.
    const auto itFirst =
        std::partition_point(vecOrder.begin(), vecOrder.end(), [&](std::size_t uiColor) {
            for (std::size_t i = 0; i < uiCells; ++i) {
                const long long lCell = vecCells[uiColor * uiCells + i];
                if (lCell != cell[i]) return lCell < cell[i];
            }
            return vecValues[uiColor * uiEntries + uiCells] < dLast - dReach;
        });
    for (auto it = itFirst; it != vecOrder.end(); ++it) {
        const std::size_t uiColor = *it;
        if (!std::equal(cell.begin(), cell.end(), vecCells.begin() + uiColor * uiCells)) break;
        if (vecValues[uiColor * uiEntries + uiCells] > dLast + dReach) break;
        if (isNear(vecEntries, uiColor)) outNear.push_back(uiColor);
    }
}

void cNearColorIndex::collect(const std::vector<double>& vecEntries, const tCell& center,
                              tCell& cell, std::size_t uiEntry, double dGap,
                              std::vector<std::size_t>& outNear) const {
    // A rounded distance within the limit is below the limit and a half.
    const double dBound = static_cast<double>(ulLimit) + 0.5;
    if (uiEntry == cell.size()) {
        collectCell(vecEntries, cell, dBound - dGap, outNear);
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
            collect(vecEntries, center, cell, uiEntry + 1, dGap + std::max(0.0, dStepGap), outNear);
        }
    }
    cell[uiEntry] = center[uiEntry];
}

std::vector<std::size_t> cNearColorIndex::nearColors(const qel::cVectorProperty& color) const {
    std::vector<std::size_t> vecNear;
    const std::vector<double> vecEntries = entriesOf(color);
    if (!hasGrid() || vecEntries.size() != uiEntries ||
        !std::all_of(vecEntries.begin(), vecEntries.end(), isGridEntry)) {
        for (std::size_t i = 0; i < vecColors.size(); ++i) {
            if (isWithin(color, *vecColors[i], ulLimit)) vecNear.push_back(i);
        }
        return vecNear;
    }
    const tCell center = cellOf(vecEntries.data());
    tCell cell = center;
    collect(vecEntries, center, cell, 0, 0.0, vecNear);
    std::sort(vecNear.begin(), vecNear.end());
    return vecNear;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
