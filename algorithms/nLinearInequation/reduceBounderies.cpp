/*
 * Tightens bounds in place by reading each inequation as "sum of factor times unknown >= constant"
 * and solving it for one unknown at a time. A visit resolves the index codes to pointers into the
 * caller's two range vectors and narrows through them, so a bound gained for one factor already
 * counts for the next. Visits go round the inequations until the bounds settle or the round limit
 * is reached.
 */
#include "algorithms/nLinearInequation/reduceBounderies.h"

#include <cmath>

namespace qel {
namespace algorithms {
namespace nLinearInequation {

namespace {

// Bounds converge by ever smaller steps in some systems; this many rounds
// over all inequations end the narrowing in any case.
constexpr unsigned long MAX_ROUNDS = 10000;

// The ranges of an inequation's factors, in factor order; false when an
// index names no range.
template <class tNumber>
bool rangesOf(const cInequation<tNumber>& inequation, std::vector<cRangeFactor<tNumber>>& vecX,
              std::vector<cRangeFactor<tNumber>>& vecY,
              std::vector<cRangeFactor<tNumber>*>& vecRanges) {
    vecRanges.clear();
    for (size_t k = 0; k < inequation.vecFactors.size(); ++k) {
        // Without an index of its own, factor k belongs to X range k. The codes -1 and -2 stand
        // for Y ranges 0 and 1.
        const long index =
            k < inequation.vecIndexes.size() ? inequation.vecIndexes[k] : static_cast<long>(k);
        if (index >= 0) {
            if (static_cast<unsigned long>(index) >= vecX.size()) return false;
            vecRanges.push_back(&vecX[index]);
        } else {
            const unsigned long y = static_cast<unsigned long>(~index);
            if (y >= vecY.size()) return false;
            vecRanges.push_back(&vecY[y]);
        }
    }
    return true;
}

// Narrows the range of factor k; whether it changed.
template <class tNumber>
bool narrow(const cInequation<tNumber>& inequation,
            const std::vector<cRangeFactor<tNumber>*>& vecRanges, size_t k) {
    const tNumber factorK = inequation.vecFactors[k];
    // A factor 0 says nothing about its unknown.
    if (factorK == 0) return false;
    // The sum is the largest value the other terms can reach; factor k's term must supply the
    // rest. For 2x - y >= 1 with y in [3, 5] the sum is -3, so c = (1 + 3) / 2 = 2 and x is at
    // least 2.
    tNumber sum = 0;
    for (size_t l = 0; l < vecRanges.size(); ++l) {
        if (l == k) continue;
        const cRangeFactor<tNumber>& range = *vecRanges[l];
        // One open side is enough to give up, whichever side the sum would read.
        if (range.bMinInfinite || range.bMaxInfinite) return false;
        const tNumber factor = inequation.vecFactors[l];
        sum += factor * (factor >= 0 ? range.max : range.min);
    }
    tNumber c = (inequation.constant - sum) / factorK;
    if (std::isnan(c)) return false;
    cRangeFactor<tNumber>& range = *vecRanges[k];
    // A positive factor raises the min; dividing by a negative one turns the inequation round and
    // lowers the max. Clamping c to the opposite bound makes contradicting inequations collapse
    // the range to a point instead of crossing its ends. Only a strict gain counts as a change, so
    // that the visits can settle.
    if (factorK > 0) {
        if (!range.bMaxInfinite && c > range.max) c = range.max;
        if (!range.bMinInfinite && !(c > range.min)) return false;
        range.min = c;
        range.bMinInfinite = false;
    } else {
        if (!range.bMinInfinite && c < range.min) c = range.min;
        if (!range.bMaxInfinite && !(c < range.max)) return false;
        range.max = c;
        range.bMaxInfinite = false;
    }
    return true;
}

}  // namespace

template <class tNumber>
bool reduceBounderies(const std::vector<cInequation<tNumber>>& vecInequations,
                      std::vector<cRangeFactor<tNumber>>& vecRangesX,
                      std::vector<cRangeFactor<tNumber>>& vecRangesY) {
    const size_t n = vecInequations.size();
    if (n == 0) return false;
    bool bChanged = false;
    size_t visitsSinceChange = 0;
    size_t current = n > 1 ? 1 : 0;
    const unsigned long maxVisits = MAX_ROUNDS * n;
    std::vector<cRangeFactor<tNumber>*> vecRanges;
    for (unsigned long visit = 0; visit < maxVisits; ++visit) {
        const cInequation<tNumber>& inequation = vecInequations[current];
        bool bVisitChanged = false;
        if (rangesOf(inequation, vecRangesX, vecRangesY, vecRanges)) {
            for (size_t k = 0; k < vecRanges.size(); ++k) {
                if (narrow(inequation, vecRanges, k)) bVisitChanged = true;
            }
        }
        // An inequation passed over counts as unchanged too. The loop ends at the (n + 1)th
        // unchanged visit in a row, which is the third for n = 2.
        if (bVisitChanged) {
            bChanged = true;
            visitsSinceChange = 0;
        } else if (++visitsSinceChange > n) {
            break;
        }
        current = (current + 1) % n;
    }
    return bChanged;
}

template bool reduceBounderies(const std::vector<cInequation<double>>& vecInequations,
                               std::vector<cRangeFactor<double>>& vecRangesX,
                               std::vector<cRangeFactor<double>>& vecRangesY);

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel
