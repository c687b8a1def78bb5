// A set of area nodes in creation order, as the phases of the reduced
// conversion hand them on: the nodes with their numbers in one sorted
// vector, 16 bytes a node instead of a tree entry of 48. An erased node
// leaves a gap that keeps its number, so that erasing is a search and the
// walks over the set stay valid; the gaps go with clear().
#ifndef QEL_CONVERTER_CNODESET_H
#define QEL_CONVERTER_CNODESET_H

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace nConvertToQel {
namespace nConvertReduced {

template <class tNode>
class cNodeSet {
    struct cEntry {
        unsigned long long ulNumber;
        // Null after the node was erased.
        tNode* pNode;
    };
    using tEntries = std::vector<cEntry>;

public:
    using value_type = tNode*;
    using size_type = std::size_t;

    // The nodes in creation order; the gaps are passed over.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = tNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = tNode* const*;
        using reference = tNode* const&;

        const_iterator() = default;
        reference operator*() const { return it->pNode; }
        pointer operator->() const { return &it->pNode; }
        const_iterator& operator++() {
            ++it;
            skipGaps();
            return *this;
        }
        const_iterator operator++(int) {
            const const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return it == other.it; }
        bool operator!=(const const_iterator& other) const { return it != other.it; }

    private:
        friend class cNodeSet;
        const_iterator(typename tEntries::const_iterator itIn,
                       typename tEntries::const_iterator itInEnd)
            : it(itIn), itEnd(itInEnd) {
            skipGaps();
        }
        void skipGaps() {
            while (it != itEnd && it->pNode == nullptr) ++it;
        }

        typename tEntries::const_iterator it;
        typename tEntries::const_iterator itEnd;
    };
    using iterator = const_iterator;

    cNodeSet() = default;
    cNodeSet(std::initializer_list<tNode*> liNodes) { insert(liNodes.begin(), liNodes.end()); }
    template <class tIterator>
    cNodeSet(tIterator itFirst, tIterator itLast) {
        insert(itFirst, itLast);
    }

    const_iterator begin() const { return const_iterator(vecEntries.begin(), vecEntries.end()); }
    const_iterator end() const { return const_iterator(vecEntries.end(), vecEntries.end()); }
    size_type size() const { return uiSize; }
    bool empty() const { return uiSize == 0; }
    size_type count(const tNode* pNode) const {
        const auto it = place(pNode->getNumber());
        return it != vecEntries.end() && it->pNode == pNode ? 1 : 0;
    }

    // Nodes mostly come in creation order: then they are appended.
    std::pair<const_iterator, bool> insert(tNode* pNode) {
        const unsigned long long ulNumber = pNode->getNumber();
        auto it = vecEntries.end();
        if (!vecEntries.empty() && vecEntries.back().ulNumber >= ulNumber) {
            it = vecEntries.begin() + (place(ulNumber) - vecEntries.cbegin());
        }
        if (it != vecEntries.end() && it->ulNumber == ulNumber) {
            if (it->pNode != nullptr) return {iteratorAt(it), false};
            it->pNode = pNode;
        } else {
            it = vecEntries.insert(it, cEntry{ulNumber, pNode});
        }
        ++uiSize;
        return {iteratorAt(it), true};
    }
    const_iterator insert(const_iterator /*itHint*/, tNode* pNode) { return insert(pNode).first; }
    template <class tIterator>
    void insert(tIterator itFirst, tIterator itLast) {
        // Into an empty set a range of known length takes its room at once
        // rather than by doublings, which hold the old room beside the new.
        using tCategory = typename std::iterator_traits<tIterator>::iterator_category;
        if constexpr (std::is_base_of_v<std::forward_iterator_tag, tCategory>) {
            if (vecEntries.empty()) {
                vecEntries.reserve(static_cast<std::size_t>(std::distance(itFirst, itLast)));
            }
        }
        for (; itFirst != itLast; ++itFirst) insert(*itFirst);
    }

    size_type erase(const tNode* pNode) {
        const auto it = place(pNode->getNumber());
        if (it == vecEntries.end() || it->pNode != pNode) return 0;
        vecEntries[static_cast<std::size_t>(it - vecEntries.cbegin())].pNode = nullptr;
        --uiSize;
        return 1;
    }
    // The node after the erased one.
    const_iterator erase(const_iterator itNode) {
        vecEntries[static_cast<std::size_t>(itNode.it - vecEntries.cbegin())].pNode = nullptr;
        --uiSize;
        return ++itNode;
    }
    void clear() {
        tEntries().swap(vecEntries);
        uiSize = 0;
    }
    // Takes out every node whose number isGone(number) tells, reading no
    // node (they may be deleted); the gaps go too, and the room shrinks to
    // the nodes kept.
    template <class tIsGone>
    void eraseByNumber(tIsGone isGone) {
        const auto kept = [&](const cEntry& entry) {
            return entry.pNode != nullptr && !isGone(entry.ulNumber);
        };
        tEntries vecKept;
        vecKept.reserve(
            static_cast<std::size_t>(std::count_if(vecEntries.begin(), vecEntries.end(), kept)));
        std::copy_if(vecEntries.begin(), vecEntries.end(), std::back_inserter(vecKept), kept);
        vecEntries.swap(vecKept);
        uiSize = vecEntries.size();
    }

    bool operator==(const cNodeSet& other) const {
        return uiSize == other.uiSize && std::equal(begin(), end(), other.begin());
    }
    bool operator!=(const cNodeSet& other) const { return !(*this == other); }

private:
    typename tEntries::const_iterator place(unsigned long long ulNumber) const {
        // Nodes made one after the other have consecutive numbers: then the
        // place is the number's distance from the first, found without a search.
        if (!vecEntries.empty() && ulNumber >= vecEntries.front().ulNumber) {
            const unsigned long long ulOffset = ulNumber - vecEntries.front().ulNumber;
            if (ulOffset < vecEntries.size() && vecEntries[ulOffset].ulNumber == ulNumber) {
                return vecEntries.begin() + static_cast<std::ptrdiff_t>(ulOffset);
            }
        }
        return std::lower_bound(
            vecEntries.begin(), vecEntries.end(), ulNumber,
            [](const cEntry& entry, unsigned long long ulKey) { return entry.ulNumber < ulKey; });
    }
    const_iterator iteratorAt(typename tEntries::const_iterator it) const {
        return const_iterator(it, vecEntries.end());
    }

    tEntries vecEntries;
    size_type uiSize = 0;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
