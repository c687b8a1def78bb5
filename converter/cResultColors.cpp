#include "converter/cResultColors.h"

#include <algorithm>

namespace nConvertToQel {
namespace nConvertReduced {

void cResultColors::addCopy(const qel::cVectorProperty& color, tNode* pNode) {
    deqCopies.push_back(color);
    add(deqCopies.back(), pNode);
}

bool cResultColors::lowerColor(const cEntry& first, const cEntry& second) const {
    if (first.pColor == second.pColor) return false;
    if (isListed(first.pColor) && isListed(second.pColor)) return first.pColor < second.pColor;
    return *first.pColor < *second.pColor;
}

bool cResultColors::sameEntryColor(const cEntry& first, const cEntry& second) const {
    if (first.pColor == second.pColor) return true;
    if (isListed(first.pColor) && isListed(second.pColor)) return false;
    return sameColor(*first.pColor, *second.pColor);
}

void cResultColors::group() {
    std::stable_sort(
        vecEntries.begin(), vecEntries.end(),
        [this](const cEntry& first, const cEntry& second) { return lowerColor(first, second); });
}

cResultColors::const_iterator cResultColors::colorEnd(const_iterator itFirst) const {
    const_iterator it = itFirst;
    while (it != vecEntries.end() && sameEntryColor(*it, *itFirst)) ++it;
    return it;
}

std::size_t cResultColors::numberOfColors() const {
    std::size_t uiColors = 0;
    for (auto it = begin(); it != end(); it = colorEnd(it)) ++uiColors;
    return uiColors;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
