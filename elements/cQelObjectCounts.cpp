/*
 * Keeps the counts in one slot per kind and a total in slot 0, with a table leading from a type
 * character to its slot; sums and differences are taken slot by slot, and evalueAllQelElements
 * renews the total from the other slots.
 */
#include "elements/cQelObjectCounts.h"

#include <array>

namespace qel {

namespace {

// The kind of each counter index after 0.
constexpr char acIndexTypes[] = {'u', 'p', 'l', 'r', 'i', 'y', 'f', 'a', 'c', 'o', 's', 'v', 'm'};
constexpr unsigned int kNumberOfCounters = 13;

// The counter index of every type character: counting the elements of a tree
// read asks it once per element.
constexpr std::array<unsigned char, 256> indexesOfTypes = [] {
    // Entries not filled in stay 0, so 0 stands for 'u' and for unknown characters alike.
    std::array<unsigned char, 256> indexes{};
    for (unsigned int i = 1; i < kNumberOfCounters; ++i) {
        // The cast keeps a character with a negative value from indexing before the table.
        indexes[static_cast<unsigned char>(acIndexTypes[i])] = static_cast<unsigned char>(i);
    }
    return indexes;
}();

}  // namespace

cQelObjectCounts::cQelObjectCounts()
    : uiNumberOfCounters(kNumberOfCounters),
      vecCounters{},
      uiNumberOfObjectPoints(0) {}

cQelObjectCounts& cQelObjectCounts::operator+=(const cQelObjectCounts& counts) {
    for (unsigned int i = 0; i < uiNumberOfCounters && i < counts.vecCounters.size(); ++i) {
        vecCounters[i] += counts.vecCounters[i];
    }
    uiNumberOfObjectPoints += counts.uiNumberOfObjectPoints;
    return *this;
}

cQelObjectCounts& cQelObjectCounts::operator-=(const cQelObjectCounts& counts) {
    for (unsigned int i = 0; i < uiNumberOfCounters && i < counts.vecCounters.size(); ++i) {
        vecCounters[i] -= counts.vecCounters[i];
    }
    uiNumberOfObjectPoints -= counts.uiNumberOfObjectPoints;
    return *this;
}

unsigned int cQelObjectCounts::evalueAllQelElements() {
    unsigned int uiSum = 0;
    // Starts at 1, so that the old total is not added to the new one.
    for (unsigned int i = 1; i < uiNumberOfCounters; ++i) uiSum += vecCounters[i];
    vecCounters[0] = uiSum;
    return uiSum;
}

unsigned int cQelObjectCounts::getNumberOfMovePoints() const {
    // The slots of 'y', 'f', 'a', 'c', 'v' and 'm'; a change of order in acIndexTypes must be
    // followed here.
    return vecCounters[5] + vecCounters[6] + vecCounters[7] + vecCounters[8] + vecCounters[11] +
           vecCounters[12];
}

unsigned int cQelObjectCounts::elementTypeToIndex(char cType) {
    return indexesOfTypes[static_cast<unsigned char>(cType)];
}

char cQelObjectCounts::indexToElementType(unsigned int uiIndex) {
    if (uiIndex < 1 || uiIndex >= kNumberOfCounters) return 'u';
    return acIndexTypes[uiIndex];
}

bool cQelObjectCounts::isValidType(char cType) {
    // 'u' shares index 0 with unknown characters and so needs its own test.
    return cType == 'u' || elementTypeToIndex(cType) != 0;
}

}  // namespace qel
