#include "converter/cColorElements.h"

#include <algorithm>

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
    std::sort(deqEntries.begin(), deqEntries.end(), [&](const cEntry& first, const cEntry& second) {
        if (first.uiColor != second.uiColor) {
            const qel::cVectorProperty& firstColor = vecColors[first.uiColor];
            const qel::cVectorProperty& secondColor = vecColors[second.uiColor];
            if (firstColor < secondColor) return true;
            if (secondColor < firstColor) return false;
        }
        return first.uiArrival < second.uiArrival;
    });
    bSorted = true;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
