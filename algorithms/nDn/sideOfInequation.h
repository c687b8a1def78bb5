// On which side of an inequation's boundary a vertex lies, with the rounding
// of vertices computed by intersections taken as lying on the boundary.
#ifndef QEL_ALGORITHMS_NDN_SIDEOFINEQUATION_H
#define QEL_ALGORITHMS_NDN_SIDEOFINEQUATION_H

#include <vector>

#include "algorithms/nLinearInequation/cInequation.h"

namespace qel {
namespace algorithms {
namespace nDn {

// 1: the inequation holds strictly; 0: the point lies on the boundary within
// a relative 1e-12 of the terms (also for not-a-number); -1: it does not
// hold. The first min(factors, coordinates) terms count.
template <class tNumber>
int sideOfInequation(const nLinearInequation::cInequation<tNumber>& inequation,
                     const std::vector<tNumber>& vecPoint);

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
