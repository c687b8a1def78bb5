/*
 * Shifts whichever side of the place has fewer entries when something is inserted or erased. Both
 * inserts turn the place into an index, let open make the places and then fill them; at the front
 * open uses up the gap and calls widenGap when it is too small. Erasing near the front gives its
 * places to the gap instead of moving the rest. Entries may move in each of these, so callers go
 * on with the iterator returned.
 */
#include "elements/cBranchEntries.h"

#include <algorithm>
#include <iterator>

namespace qel {

cBranchEntries::iterator cBranchEntries::insert(const_iterator itPlace, cQelElement* pEntry) {
    // The place becomes an index before open runs, since open may move the entries to new memory
    // and leave itPlace invalid.
    const iterator itOpened = open(static_cast<std::size_t>(itPlace - begin()), 1);
    *itOpened = pEntry;
    return itOpened;
}

cBranchEntries::iterator cBranchEntries::insert(const_iterator itPlace, const_iterator itFirst,
                                                const_iterator itLast) {
    const iterator itOpened = open(static_cast<std::size_t>(itPlace - begin()),
                                   static_cast<std::size_t>(itLast - itFirst));
    std::copy(itFirst, itLast, itOpened);
    return itOpened;
}

cBranchEntries::iterator cBranchEntries::erase(const_iterator itEntry) {
    return erase(itEntry, std::next(itEntry));
}

cBranchEntries::iterator cBranchEntries::erase(const_iterator itFirst, const_iterator itLast) {
    const std::size_t uiIndex = static_cast<std::size_t>(itFirst - begin());
    const std::size_t uiCount = static_cast<std::size_t>(itLast - itFirst);
    // With 10 entries, erasing 3 from index 2 leaves 2 before and 5 behind: the 2 move up by 3 and
    // the gap grows by 3.
    if (uiIndex < size() - uiIndex - uiCount) {
        // Fewer entries before than behind: those before move up.
        const iterator itStart = begin();
        std::move_backward(itStart, itStart + static_cast<std::ptrdiff_t>(uiIndex),
                           itStart + static_cast<std::ptrdiff_t>(uiIndex + uiCount));
        uiGap += uiCount;
        // The room at the front never grows larger than the entries.
        if (uiGap > size()) {
            // begin() depends on uiGap, so the gap is reset only after this erase.
            vecEntries.erase(vecEntries.begin(), begin());
            uiGap = 0;
        }
    } else {
        vecEntries.erase(itFirst, itLast);
    }
    return begin() + static_cast<std::ptrdiff_t>(uiIndex);
}

void cBranchEntries::clear() {
    vecEntries.clear();
    // Without this reset size() would subtract the gap from 0 and wrap.
    uiGap = 0;
}

void cBranchEntries::reserve(std::size_t uiEntries) {
    // The vector's own capacity includes the gap, so it is added to the room asked for.
    vecEntries.reserve(uiGap + uiEntries);
}

void cBranchEntries::trimSpare() {
    // The difference covers the gap and the room behind: with 80 entries, a capacity of 90 stays
    // as it is and one of 91 is trimmed.
    if (vecEntries.capacity() - size() <= size() / 8) return;
    vecEntries.erase(vecEntries.begin(), begin());
    uiGap = 0;
    vecEntries.shrink_to_fit();
}

cBranchEntries::iterator cBranchEntries::open(std::size_t uiIndex, std::size_t uiCount) {
    // A tie goes to the back, and so does an insertion into an empty list.
    if (uiIndex < size() - uiIndex) {
        // Fewer entries before than behind: those before move down.
        if (uiGap < uiCount) widenGap(uiCount);
        // Taken only now, because widenGap replaces the storage.
        const iterator itStart = begin();
        std::move(itStart, itStart + static_cast<std::ptrdiff_t>(uiIndex),
                  itStart - static_cast<std::ptrdiff_t>(uiCount));
        // The smaller gap moves begin() down by uiCount, so the same index now names the first
        // opened place.
        uiGap -= uiCount;
        return begin() + static_cast<std::ptrdiff_t>(uiIndex);
    }
    return vecEntries.insert(begin() + static_cast<std::ptrdiff_t>(uiIndex), uiCount, nullptr);
}

void cBranchEntries::widenGap(std::size_t uiCount) {
    // With 10 entries and one place wanted the gap becomes 6, enough for this insertion and five
    // more.
    const std::size_t uiWider = uiCount + size() / 2;
    tEntries vecWider;
    vecWider.reserve(uiWider + size());
    vecWider.resize(uiWider, nullptr);
    vecWider.insert(vecWider.end(), begin(), end());
    vecEntries.swap(vecWider);
    uiGap = uiWider;
}

}  // namespace qel
