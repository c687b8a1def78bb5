// Interval reasoning: narrows the ranges of unknowns from inequations.
#ifndef QEL_ALGORITHMS_NLINEARINEQUATION_REDUCEBOUNDERIES_H
#define QEL_ALGORITHMS_NLINEARINEQUATION_REDUCEBOUNDERIES_H

#include <vector>

#include "algorithms/nLinearInequation/cInequation.h"
#include "algorithms/nLinearInequation/cRangeFactor.h"

namespace qel {
namespace algorithms {
namespace nLinearInequation {

// Visits the inequations cyclically from the second one and narrows each
// unknown's range by what the other terms allow, until a whole round changes
// nothing. Unknowns are named by the index code (i >= 0: X range i, i < 0:
// Y range ~i); an inequation naming a range that does not exist is passed
// over. Returns whether any range changed.
template <class tNumber>
bool reduceBounderies(const std::vector<cInequation<tNumber>>& vecInequations,
                      std::vector<cRangeFactor<tNumber>>& vecRangesX,
                      std::vector<cRangeFactor<tNumber>>& vecRangesY);

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel

#endif
