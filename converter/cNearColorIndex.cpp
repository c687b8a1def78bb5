#include "converter/cNearColorIndex.h"

#include <algorithm>
#include <cmath>

#include "converter/nReducedColors.h"

namespace nConvertToQel {
namespace nConvertReduced {

cNearColorIndex::cNearColorIndex(const std::vector<const qel::cVectorProperty*>& vecInColors,
                                 unsigned long long ulInLimit)
    : vecColors(vecInColors), ulLimit(ulInLimit), dCellSide(static_cast<double>(ulInLimit) + 1.0) {
    for (std::size_t i = 0; i < vecColors.size(); ++i) mapCells[cellOf(*vecColors[i])].push_back(i);
}

cNearColorIndex::tCell cNearColorIndex::cellOf(const qel::cVectorProperty& color) const {
    tCell cell;
    for (unsigned int i = 1; i <= color.getNumberOfElements(); ++i) {
        const double dCell = std::floor(color.getValue(i) / dCellSide);
        // Entries beyond any cell fall into the outermost ones.
        cell.push_back(dCell < -1e15
                           ? -1000000000000000LL
                           : (dCell > 1e15 ? 1000000000000000LL : static_cast<long long>(dCell)));
    }
    return cell;
}

void cNearColorIndex::collect(const qel::cVectorProperty& color, tCell& cell, std::size_t uiEntry,
                              std::vector<std::size_t>& outNear) const {
    if (uiEntry == cell.size()) {
        const auto itCell = mapCells.find(cell);
        if (itCell == mapCells.end()) return;
        for (std::size_t i : itCell->second) {
            if (isWithin(color, *vecColors[i], ulLimit)) outNear.push_back(i);
        }
        return;
    }
    const long long lCenter = cell[uiEntry];
    for (long long lStep = -1; lStep <= 1; ++lStep) {
        cell[uiEntry] = lCenter + lStep;
        collect(color, cell, uiEntry + 1, outNear);
    }
    cell[uiEntry] = lCenter;
}

std::vector<std::size_t> cNearColorIndex::nearColors(const qel::cVectorProperty& color) const {
    std::vector<std::size_t> vecNear;
    if (vecColors.size() <= 64) {
        // Few colours: every one is as quickly tested.
        for (std::size_t i = 0; i < vecColors.size(); ++i) {
            if (isWithin(color, *vecColors[i], ulLimit)) vecNear.push_back(i);
        }
        return vecNear;
    }
    tCell cell = cellOf(color);
    collect(color, cell, 0, vecNear);
    std::sort(vecNear.begin(), vecNear.end());
    return vecNear;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
