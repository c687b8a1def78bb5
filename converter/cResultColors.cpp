#include "converter/cResultColors.h"

#include <algorithm>

namespace nConvertToQel {
namespace nConvertReduced {

void cResultColors::addCopy(const qel::cVectorProperty& color, tNode* pNode) {
    deqCopies.push_back(color);
    add(deqCopies.back(), pNode);
}

void cResultColors::group() {
    std::stable_sort(vecEntries.begin(), vecEntries.end(),
                     [](const cEntry& first, const cEntry& second) {
                         return first.pColor != second.pColor && *first.pColor < *second.pColor;
                     });
}

cResultColors::const_iterator cResultColors::colorEnd(const_iterator itFirst) const {
    const_iterator it = itFirst;
    while (it != vecEntries.end() && sameColor(*it->pColor, *itFirst->pColor)) ++it;
    return it;
}

std::size_t cResultColors::numberOfColors() const {
    std::size_t uiColors = 0;
    for (auto it = begin(); it != end(); it = colorEnd(it)) ++uiColors;
    return uiColors;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
