// Positioned access to the lists of the set and matrix elements.
#ifndef QEL_KINDS_GETLISTELEMENT_H
#define QEL_KINDS_GETLISTELEMENT_H

#include <list>

namespace qel {

// The iterator to the n-th entry (1-based) for the 64-bit positions of the
// elements' own operations; the list's end for 0 and past the end.
template <class tEntry>
typename std::list<tEntry>::iterator getListElementAt(std::list<tEntry>& liList,
                                                      unsigned long long ulPosition) {
    if (ulPosition == 0 || ulPosition > liList.size()) return liList.end();
    auto itEntry = liList.begin();
    for (unsigned long long ulStep = 1; ulStep < ulPosition; ++ulStep) ++itEntry;
    return itEntry;
}

// The same with a 32-bit position.
template <class tEntry>
typename std::list<tEntry>::iterator getListElement(std::list<tEntry>& liList,
                                                    unsigned int uiPosition) {
    return getListElementAt(liList, uiPosition);
}

}  // namespace qel

#endif
