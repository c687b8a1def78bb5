#include "converter/cColorElements.h"

#include <algorithm>

namespace nConvertToQel {
namespace nConvertReduced {

void cColorElements::add(const qel::cVectorProperty& color, qel::cQelElement* pElement) {
    if (bSorted && !deqEntries.empty() && color < deqEntries.back().color) bSorted = false;
    deqEntries.push_back(cEntry{color, pElement, static_cast<std::uint32_t>(deqEntries.size())});
}

void cColorElements::clear() {
    std::deque<cEntry>().swap(deqEntries);
    bSorted = true;
}

void cColorElements::sort() const {
    if (bSorted) return;
    std::sort(deqEntries.begin(), deqEntries.end(), [](const cEntry& first, const cEntry& second) {
        if (first.color < second.color) return true;
        if (second.color < first.color) return false;
        return first.uiArrival < second.uiArrival;
    });
    bSorted = true;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
