// The colours of an area node with their point counts and small flags, in
// colour order. A node has one colour or a few, so they lie in one sorted
// vector instead of a tree of one block per colour.
#ifndef QEL_CONVERTER_CNODECOLORS_H
#define QEL_CONVERTER_CNODECOLORS_H

#include <cstddef>
#include <utility>
#include <vector>

#include "values/cVectorProperty.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cNodeColors {
public:
    // The number of points of a colour, and whether it came from a small area.
    using tColorCount = std::pair<unsigned long, bool>;
    using value_type = std::pair<qel::cVectorProperty, tColorCount>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return vecEntries.begin(); }
    iterator end() { return vecEntries.end(); }
    const_iterator begin() const { return vecEntries.begin(); }
    const_iterator end() const { return vecEntries.end(); }
    std::size_t size() const { return vecEntries.size(); }
    bool empty() const { return vecEntries.empty(); }

    iterator find(const qel::cVectorProperty& color);
    const_iterator find(const qel::cVectorProperty& color) const;
    std::size_t count(const qel::cVectorProperty& color) const {
        return find(color) != end() ? 1 : 0;
    }
    // The entry of the colour, made with no points when there is none.
    tColorCount& operator[](const qel::cVectorProperty& color);
    // Adds the entry unless its colour is there; the entry of the colour and
    // whether it was added.
    std::pair<iterator, bool> insert(const value_type& entry);
    iterator erase(iterator it) { return vecEntries.erase(it); }
    // Empties the colours and gives their memory back.
    void clear() { std::vector<value_type>().swap(vecEntries); }
    void swap(cNodeColors& other) noexcept { vecEntries.swap(other.vecEntries); }

private:
    const_iterator lowerBound(const qel::cVectorProperty& color) const;

    std::vector<value_type> vecEntries;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
