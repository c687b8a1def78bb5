// The range solver: narrows the range of every polynomial factor (X unknown)
// from linear constraints that tie the factors to values (Y unknowns) which
// must lie in given data ranges, and the steps it is made of.
#ifndef QEL_ALGORITHMS_NLINEARINEQUATION_SOLVE_H
#define QEL_ALGORITHMS_NLINEARINEQUATION_SOLVE_H

#include <set>
#include <vector>

#include "algorithms/nD1/cDataPointRange.h"
#include "algorithms/nLinearInequation/cInequation.h"
#include "algorithms/nLinearInequation/cLinearConstrainFix.h"
#include "algorithms/nLinearInequation/cRangeFactor.h"

namespace qel {
namespace algorithms {
namespace nLinearInequation {

// A copy without the X and Y columns that no constraint uses and without
// constraints left empty; the X column at position start (among those kept)
// moves last. vecNumbersX and vecNumbersY receive the input column of every
// kept column.
template <class tNumber>
std::vector<cLinearConstrainFix<tNumber>> reduceNullFactors(
    const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints, std::vector<long>& vecNumbersX,
    std::vector<long>& vecNumbersY, unsigned long start);

// Folds the X unknowns of the set whose range is fixed into the constants
// and takes them out of the set.
template <class tNumber>
std::vector<cLinearConstrainFix<tNumber>>& nullConstantXFactors(
    std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<cRangeFactor<tNumber>>& vecRangesX, std::set<unsigned long>& setNumbersX);

// Folds the Y unknowns whose range is fixed into the constants.
template <class tNumber>
std::vector<cLinearConstrainFix<tNumber>>& nullConstantYFactors(
    std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<cRangeFactor<tNumber>>& vecRangesY);

// Two inequations per constraint that together state it, over its non-zero
// factors, named by the index code through the column numbers.
template <class tNumber>
std::vector<cInequation<tNumber>> fixInequationsToInequations(
    const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<long>& vecNumbersX, const std::vector<long>& vecNumbersY);

// One range per X factor of the first constraint: unbounded where the
// constraints and the data ranges give no bound.
template <class tNumber, class tX>
std::vector<cRangeFactor<tNumber>> solve(
    const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<nD1::cDataPointRange<tX, tNumber>>& vecDataRanges);

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel

#endif
