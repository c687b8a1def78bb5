/*
 * Sorts and compares entries by their colour numbers and looks at the colours themselves only
 * where a copied one is involved. group() brings equal colours together, and colorEnd() and
 * numberOfColors() rely on that, since they only compare entries that lie side by side.
 */
#include "converter/cResultColors.h"

#include <algorithm>

#include "converter/cReducedImage.h"

namespace nConvertToQel {
namespace nConvertReduced {

cResultColors::cResultColors(const cReducedImage* pInImage)
    : pImage(pInImage),
      uiListed(pInImage != nullptr ? static_cast<std::uint32_t>(pInImage->numberOfColors()) : 0) {}

void cResultColors::addCopy(const qel::cVectorProperty& color, tNode* pNode) {
    vecCopies.push_back(color);
    // The copy is stored first, so its index is the new size less one: with 100 listed colours the
    // first copy gets number 100 and the second 101, and colorOf() subtracts the 100 again.
    add(uiListed + static_cast<std::uint32_t>(vecCopies.size() - 1), pNode);
}

qel::cVectorProperty cResultColors::colorOf(std::uint32_t uiColor) const {
    if (isListed(uiColor)) return pImage->colorAt(uiColor);
    return vecCopies[uiColor - uiListed];
}

bool cResultColors::lowerColor(std::uint32_t uiFirst, std::uint32_t uiSecond) const {
    if (uiFirst == uiSecond) return false;
    if (isListed(uiFirst) && isListed(uiSecond)) return uiFirst < uiSecond;
    return colorOf(uiFirst) < colorOf(uiSecond);
}

bool cResultColors::sameColor(std::uint32_t uiFirst, std::uint32_t uiSecond) const {
    if (uiFirst == uiSecond) return true;
    // The list holds each colour once, so two different listed numbers are two colours. A copy may
    // equal a listed colour or another copy, so those are compared by value.
    if (isListed(uiFirst) && isListed(uiSecond)) return false;
    return sameColor(colorOf(uiFirst), colorOf(uiSecond));
}

void cResultColors::group() {
    // The sort must be stable, or the nodes of one colour would lose the order in which they were
    // added.
    std::stable_sort(vecEntries.begin(), vecEntries.end(),
                     [this](const cEntry& first, const cEntry& second) {
                         return lowerColor(first.uiColor, second.uiColor);
                     });
}

cResultColors::const_iterator cResultColors::colorEnd(const_iterator itFirst) const {
    const_iterator it = itFirst;
    while (it != vecEntries.end() && sameColor(it->uiColor, itFirst->uiColor)) ++it;
    return it;
}

std::size_t cResultColors::numberOfColors() const {
    std::size_t uiColors = 0;
    for (auto it = begin(); it != end(); it = colorEnd(it)) ++uiColors;
    return uiColors;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
