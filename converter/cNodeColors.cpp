/*
 * Keeps entries sorted by colour, a single one stored directly and more in a vector. Lookups and
 * insert share the binary search of lowerBound, and insert moves from the empty to the single to
 * the vector form. Iterators are plain pointers, so an insert or erase can invalidate them.
 */
#include "converter/cNodeColors.h"

#include <algorithm>
#include <utility>

namespace nConvertToQel {
namespace nConvertReduced {

cNodeColors::const_iterator cNodeColors::lowerBound(tColor color) const {
    return std::lower_bound(begin(), end(), color,
                            [](const value_type& entry, tColor key) { return entry.first < key; });
}

cNodeColors::const_iterator cNodeColors::find(tColor color) const {
    const const_iterator it = lowerBound(color);
    return it != end() && color == it->first ? it : end();
}

cNodeColors::iterator cNodeColors::find(tColor color) {
    return const_cast<iterator>(std::as_const(*this).find(color));
}

// An entry already there for the colour is left unchanged and returned with false.
std::pair<cNodeColors::iterator, bool> cNodeColors::insert(const value_type& entry) {
    const const_iterator it = lowerBound(entry.first);
    if (it != end() && entry.first == it->first) return {const_cast<iterator>(it), false};
    const std::size_t uiPlace = static_cast<std::size_t>(it - begin());
    if (std::holds_alternative<std::monostate>(entries)) {
        entries.emplace<value_type>(entry);
        return {begin(), true};
    }
    // The vector is complete before it replaces the entry pSingle points to. Inserting colour 3
    // beside 7 uses place 0.
    if (auto* pSingle = std::get_if<value_type>(&entries)) {
        tMany vecMany;
        vecMany.reserve(2);
        vecMany.push_back(*pSingle);
        vecMany.insert(vecMany.begin() + static_cast<std::ptrdiff_t>(uiPlace), entry);
        entries = std::move(vecMany);
        return {begin() + uiPlace, true};
    }
    tMany& vecMany = std::get<tMany>(entries);
    return {&*vecMany.insert(vecMany.begin() + static_cast<std::ptrdiff_t>(uiPlace), entry), true};
}

// A vector stays a vector even when its last entry goes.
cNodeColors::iterator cNodeColors::erase(iterator it) {
    if (std::holds_alternative<value_type>(entries)) {
        clear();
        return end();
    }
    tMany& vecMany = std::get<tMany>(entries);
    const auto itNext = vecMany.erase(vecMany.begin() + (it - vecMany.data()));
    return vecMany.data() + (itNext - vecMany.begin());
}

// Later inserts go to the emptied vector and use its capacity.
void cNodeColors::clearKeepingRoom() {
    if (auto* pMany = std::get_if<tMany>(&entries)) {
        pMany->clear();
    } else {
        clear();
    }
}

// A colour not yet held is added with 0 and false, so even reading through this can insert.
cNodeColors::tColorCount& cNodeColors::operator[](tColor color) {
    return insert(value_type(color, tColorCount(0, false))).first->second;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
