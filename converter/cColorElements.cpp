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

std::vector<std::uint32_t> cColorElements::colorOrder() const {
    const auto lower = [&](std::uint32_t uiFirst, std::uint32_t uiSecond) {
        return vecColors[uiFirst] < vecColors[uiSecond];
    };
    const std::size_t uiColors = vecColors.size();
    std::vector<std::uint32_t> vecOrder(uiColors);
    std::iota(vecOrder.begin(), vecOrder.end(), std::uint32_t{0});
    // The colours come in long runs, ascending or descending, as the
    // elements are built colour by colour: the runs are merged.
    std::vector<std::size_t> vecBounds;
    for (std::size_t i = 0; i < uiColors;) {
        const std::size_t uiStart = i++;
        if (i < uiColors && lower(vecOrder[i], vecOrder[i - 1])) {
            while (i < uiColors && !lower(vecOrder[i - 1], vecOrder[i])) ++i;
            std::reverse(vecOrder.begin() + static_cast<std::ptrdiff_t>(uiStart),
                         vecOrder.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            while (i < uiColors && !lower(vecOrder[i], vecOrder[i - 1])) ++i;
        }
        vecBounds.push_back(uiStart);
    }
    vecBounds.push_back(uiColors);
    const auto at = [&](std::size_t uiPlace) {
        return vecOrder.begin() + static_cast<std::ptrdiff_t>(uiPlace);
    };
    while (vecBounds.size() > 2) {
        std::vector<std::size_t> vecMerged;
        std::size_t k = 0;
        for (; k + 2 < vecBounds.size(); k += 2) {
            std::inplace_merge(at(vecBounds[k]), at(vecBounds[k + 1]), at(vecBounds[k + 2]), lower);
            vecMerged.push_back(vecBounds[k]);
        }
        // An odd run stays as it is, and the end.
        for (; k < vecBounds.size(); ++k) vecMerged.push_back(vecBounds[k]);
        vecBounds.swap(vecMerged);
    }
    return vecOrder;
}

void cColorElements::sort() const {
    if (bSorted) return;
    // The colours are ranked once, equal ones alike, so that the entries
    // sort by numbers instead of comparing properties at every step.
    std::vector<std::uint32_t> vecOrder = colorOrder();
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
