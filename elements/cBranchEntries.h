// The entries of a branch in order, one pointer each: a vector with room at
// its front, so that an entry goes or comes at either end at once and in the
// middle at the cost of the entries between it and the nearer end.
#ifndef QEL_ELEMENTS_CBRANCHENTRIES_H
#define QEL_ELEMENTS_CBRANCHENTRIES_H

#include <cstddef>
#include <vector>

namespace qel {

class cQelElement;

class cBranchEntries {
public:
    using tEntries = std::vector<cQelElement*>;
    using iterator = tEntries::iterator;
    using const_iterator = tEntries::const_iterator;

    iterator begin() { return vecEntries.begin() + static_cast<std::ptrdiff_t>(uiGap); }
    iterator end() { return vecEntries.end(); }
    const_iterator begin() const { return vecEntries.begin() + static_cast<std::ptrdiff_t>(uiGap); }
    const_iterator end() const { return vecEntries.end(); }

    std::size_t size() const { return vecEntries.size() - uiGap; }
    bool empty() const { return vecEntries.size() == uiGap; }
    // The room for entries that they take without moving to new memory.
    std::size_t capacity() const { return vecEntries.capacity() - uiGap; }

    cQelElement*& front() { return vecEntries[uiGap]; }
    cQelElement* front() const { return vecEntries[uiGap]; }
    cQelElement*& back() { return vecEntries.back(); }
    cQelElement* back() const { return vecEntries.back(); }

    void push_back(cQelElement* pEntry) { vecEntries.push_back(pEntry); }
    void push_front(cQelElement* pEntry) { insert(begin(), pEntry); }
    void pop_back() { erase(end() - 1); }

    // Both answer the place of the first entry inserted; the range comes
    // from another vector.
    iterator insert(const_iterator itPlace, cQelElement* pEntry);
    iterator insert(const_iterator itPlace, const_iterator itFirst, const_iterator itLast);
    // Both answer the place of the entry after the erased ones.
    iterator erase(const_iterator itEntry);
    iterator erase(const_iterator itFirst, const_iterator itLast);
    void clear();

    // Room for uiEntries entries in all.
    void reserve(std::size_t uiEntries);
    // Gives the room back that lies unused at the front or behind the
    // entries, when it is more than an eighth of them.
    void trimSpare();

private:
    // Makes uiCount places (null) at the index and answers the first.
    iterator open(std::size_t uiIndex, std::size_t uiCount);
    // Lets the room at the front hold at least uiCount places, with a half of
    // the entries more, so that entries coming one by one at the front move
    // the others only now and then.
    void widenGap(std::size_t uiCount);

    tEntries vecEntries;
    // The unused places at the front of vecEntries.
    std::size_t uiGap = 0;
};

}  // namespace qel

#endif
