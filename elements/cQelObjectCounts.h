// The numbers of elements of every kind and of object points in the subtree
// that a branch element heads.
#ifndef QEL_ELEMENTS_CQELOBJECTCOUNTS_H
#define QEL_ELEMENTS_CQELOBJECTCOUNTS_H

#include <array>

namespace qel {

class cQelObjectCounts {
public:
    // 13 counters of 0 and no object points.
    cQelObjectCounts();

    // Element by element; a difference of counts may wrap around and comes
    // right again when it is added.
    cQelObjectCounts& operator+=(const cQelObjectCounts& counts);
    cQelObjectCounts& operator-=(const cQelObjectCounts& counts);

    // Sets counter 0 to the sum of the counters of the kinds and returns it.
    unsigned int evalueAllQelElements();
    // The sum of the counters of the limb kinds.
    unsigned int getNumberOfMovePoints() const;

    // The counter index of a type character; 0 for 'u' and any other.
    static unsigned int elementTypeToIndex(char cType);
    // 'u' outside 1 to 12.
    static char indexToElementType(unsigned int uiIndex);
    // The thirteen type characters, 'u' among them.
    static bool isValidType(char cType);

    // Always 13: index 0 counts all elements, the others one kind each.
    unsigned int uiNumberOfCounters;
    // Held in the object: a branch's counts and their many temporary changes
    // take no allocation.
    std::array<unsigned int, 13> vecCounters;
    unsigned int uiNumberOfObjectPoints;
};

}  // namespace qel

#endif
