// Randomised search for factors inside given factor ranges whose values keep
// the data ranges best, and the range error it minimises.
#ifndef QEL_ALGORITHMS_NLINEARINEQUATION_HILLCLIMBINGINRANGES_H
#define QEL_ALGORITHMS_NLINEARINEQUATION_HILLCLIMBINGINRANGES_H

#include <utility>
#include <vector>

#include "algorithms/nLinearInequation/cLinearConstrainFix.h"
#include "algorithms/nLinearInequation/cRangeFactor.h"

namespace qel {
namespace algorithms {
namespace nLinearInequation {

// The summed distance of each constraint's value (its X factors times the
// given factors) to the Y range of the same index.
template <class tNumber>
tNumber evalueErrorForFactors(const std::vector<tNumber>& vecFactors,
                              const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
                              const std::vector<cRangeFactor<tNumber>>& vecRangesY);

// Hill climbing from a start point inside the X ranges, with random local
// steps, restarts and explorations that fix a factor at 0. Seeds the C
// library's generator at every call (with the time, unless a seed source is
// set). Returns the factors found and their error.
template <class tNumber>
std::pair<std::vector<tNumber>, tNumber> hillClimbingInRanges(
    const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<cRangeFactor<tNumber>>& vecRangesX,
    const std::vector<cRangeFactor<tNumber>>& vecRangesY, unsigned long maxIterations);

// The seed of the hill climbing: the current time in seconds unless a
// source is set; a null source restores the time. Lets runs be repeated.
using tSeedSource = unsigned int (*)();
void setHillClimbingSeedSource(tSeedSource seedSource);

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel

#endif
