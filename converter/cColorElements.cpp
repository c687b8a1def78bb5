#include "converter/cColorElements.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace nConvertToQel {
namespace nConvertReduced {

void cColorElements::add(const qel::cVectorProperty& color, qel::cQelElement* pElement) {
    // Sorted as long as no colour comes below the last entry's.
    if (bSorted && !deqEntries.empty() && color < vecColors[deqEntries.back().uiColor]) {
        bSorted = false;
    }
    if (vecColors.empty() || vecColors.back() < color || color < vecColors.back()) {
        vecColors.push_back(color);
    }
    deqEntries.push_back(cEntry{static_cast<std::uint32_t>(vecColors.size() - 1),
                                static_cast<std::uint32_t>(deqEntries.size()), pElement});
}

void cColorElements::clear() {
    std::deque<cEntry>().swap(deqEntries);
    std::vector<qel::cVectorProperty>().swap(vecColors);
    bSorted = true;
}

void cColorElements::sort() const {
    if (bSorted) return;
    // The colours are ranked once, equal ones alike, so that the entries
    // sort by numbers instead of comparing properties at every step.
    std::vector<std::uint32_t> vecOrder(vecColors.size());
    std::iota(vecOrder.begin(), vecOrder.end(), std::uint32_t{0});
    std::sort(vecOrder.begin(), vecOrder.end(), [&](std::uint32_t uiFirst, std::uint32_t uiSecond) {
        return vecColors[uiFirst] < vecColors[uiSecond];
    });
    std::vector<std::uint32_t> vecRank(vecColors.size());
    std::uint32_t uiRank = 0;
    for (std::size_t i = 0; i < vecOrder.size(); ++i) {
        if (i > 0 && vecColors[vecOrder[i - 1]] < vecColors[vecOrder[i]]) ++uiRank;
        vecRank[vecOrder[i]] = uiRank;
    }
    std::vector<std::uint32_t>().swap(vecOrder);
    std::sort(deqEntries.begin(), deqEntries.end(), [&](const cEntry& first, const cEntry& second) {
        const std::uint32_t uiFirstRank = vecRank[first.uiColor];
        const std::uint32_t uiSecondRank = vecRank[second.uiColor];
        if (uiFirstRank != uiSecondRank) return uiFirstRank < uiSecondRank;
        return first.uiArrival < second.uiArrival;
    });
    bSorted = true;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
