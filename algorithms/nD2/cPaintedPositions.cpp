#include "algorithms/nD2/cPaintedPositions.h"

#include <algorithm>

#include "values/cVectorPosition.h"

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

using tPosition = cPaintedPositions::structPosition;

// Fewer entries first, then by the values in order, as positions compare.
bool lowerPosition(const tPosition& first, const tPosition& second) {
    if (first.uiEntries != second.uiEntries) return first.uiEntries < second.uiEntries;
    if (first.uiEntries >= 1 && first.dX != second.dX) return first.dX < second.dX;
    if (first.uiEntries >= 2 && first.dY != second.dY) return first.dY < second.dY;
    return false;
}

bool equalPosition(const tPosition& first, const tPosition& second) {
    return first.uiEntries == second.uiEntries && (first.uiEntries < 1 || first.dX == second.dX) &&
           (first.uiEntries < 2 || first.dY == second.dY);
}

}  // namespace

cPaintedPositions::cPaintedPositions(unsigned long long ulInSortInterval,
                                     unsigned long long ulInMaxCalls)
    : ulSortInterval(ulInSortInterval), ulMaxCalls(ulInMaxCalls) {}

bool cPaintedPositions::evaluePosition(const cVectorPosition& vPosition,
                                       const std::list<cVectorProperty>& /*vProperties*/) {
    const unsigned int uiEntries = vPosition.getNumberOfElements();
    vecPositions.push_back(tPosition{uiEntries >= 1 ? vPosition.getValue(1) : 0.0,
                                     uiEntries >= 2 ? vPosition.getValue(2) : 0.0, uiEntries});
    if (ulSortInterval != 0) {
        if (ulPointsSinceSort > ulSortInterval) {
            sortAndMerge();
            ulPointsSinceSort = 0;
        }
        ++ulPointsSinceSort;
    }
    if (ulMaxCalls != 0) {
        // Past the maximum the count no longer matters; it stops short of wrapping.
        if (ulCalls <= ulMaxCalls) ++ulCalls;
        if (ulCalls > ulMaxCalls) return false;
    }
    return true;
}

void cPaintedPositions::sortAndMerge() {
    // Stable, so that of equal positions the first evaluated stays.
    std::stable_sort(vecPositions.begin(), vecPositions.end(), lowerPosition);
    vecPositions.erase(std::unique(vecPositions.begin(), vecPositions.end(), equalPosition),
                       vecPositions.end());
}

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
