#include "converter/cNodeColors.h"

#include <algorithm>

namespace nConvertToQel {
namespace nConvertReduced {

cNodeColors::const_iterator cNodeColors::lowerBound(const qel::cVectorProperty& color) const {
    return std::lower_bound(
        vecEntries.begin(), vecEntries.end(), color,
        [](const value_type& entry, const qel::cVectorProperty& key) { return entry.first < key; });
}

cNodeColors::const_iterator cNodeColors::find(const qel::cVectorProperty& color) const {
    const const_iterator it = lowerBound(color);
    return it != vecEntries.end() && !(color < it->first) ? it : vecEntries.end();
}

cNodeColors::iterator cNodeColors::find(const qel::cVectorProperty& color) {
    return vecEntries.begin() +
           (static_cast<const cNodeColors&>(*this).find(color) - vecEntries.cbegin());
}

std::pair<cNodeColors::iterator, bool> cNodeColors::insert(const value_type& entry) {
    const auto it = vecEntries.begin() + (lowerBound(entry.first) - vecEntries.cbegin());
    if (it != vecEntries.end() && !(entry.first < it->first)) return {it, false};
    return {vecEntries.insert(it, entry), true};
}

cNodeColors::tColorCount& cNodeColors::operator[](const qel::cVectorProperty& color) {
    return insert(value_type(color, tColorCount(0, false))).first->second;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
