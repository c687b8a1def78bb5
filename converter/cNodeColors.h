// The colours of an area node with their point counts and small flags, in
// colour order. A colour is its number in the image's list of colours, which
// is in colour order, so that an entry takes 24 bytes rather than those of a
// property. A node has one colour or a few, so they lie in one sorted vector
// instead of a tree of one block per colour, and a single colour, as most
// nodes of a photo have, lies in the node without a block of its own.
#ifndef QEL_CONVERTER_CNODECOLORS_H
#define QEL_CONVERTER_CNODECOLORS_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace nConvertToQel {
namespace nConvertReduced {

class cNodeColors {
public:
    // The number of points of a colour, and whether it came from a small area.
    using tColorCount = std::pair<unsigned long, bool>;
    // The number of a colour in the image's list.
    using tColor = std::uint32_t;
    using value_type = std::pair<tColor, tColorCount>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

private:
    using tMany = std::vector<value_type>;

public:
    iterator begin() { return const_cast<iterator>(std::as_const(*this).begin()); }
    iterator end() { return begin() + size(); }
    const_iterator begin() const {
        if (const auto* pSingle = std::get_if<value_type>(&entries)) return pSingle;
        if (const auto* pMany = std::get_if<tMany>(&entries)) return pMany->data();
        return nullptr;
    }
    const_iterator end() const { return begin() + size(); }
    std::size_t size() const {
        if (const auto* pMany = std::get_if<tMany>(&entries)) return pMany->size();
        return std::holds_alternative<value_type>(entries) ? 1 : 0;
    }
    bool empty() const { return size() == 0; }

    iterator find(tColor color);
    const_iterator find(tColor color) const;
    std::size_t count(tColor color) const { return find(color) != end() ? 1 : 0; }
    // The entry of the colour, made with no points when there is none.
    tColorCount& operator[](tColor color);
    // Adds the entry unless its colour is there; the entry of the colour and
    // whether it was added.
    std::pair<iterator, bool> insert(const value_type& entry);
    iterator erase(iterator it);
    // Empties the colours and gives their memory back.
    void clear() { entries = std::monostate(); }
    // Empties the colours but keeps the room of several, for a list that is
    // filled and emptied again and again.
    void clearKeepingRoom();
    void swap(cNodeColors& other) noexcept { entries.swap(other.entries); }

private:
    const_iterator lowerBound(tColor color) const;

    // No colour, one in place, or several in order.
    std::variant<std::monostate, value_type, tMany> entries;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
