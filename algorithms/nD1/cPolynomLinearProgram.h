// The linear programs that fit one polynomial to a run of sorted data
// ranges, and the bisection for the longest run that one polynomial meets.
#ifndef QEL_ALGORITHMS_ND1_CPOLYNOMLINEARPROGRAM_H
#define QEL_ALGORITHMS_ND1_CPOLYNOMLINEARPROGRAM_H

#include <vector>

#include "algorithms/nD1/cDataPointRange.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cPolynomLinearProgram {
public:
    using tRange = cDataPointRange<tX, tY>;

    // The ranges must be sorted and outlive the program.
    cPolynomLinearProgram(const std::vector<tRange>& vecSortedRanges,
                          unsigned int numberOfParameters, tY maxValue, tY maxError,
                          tY maxErrorPerValue, tY parameterWeight);

    // Whether a fit can be tried: parameters, a positive maximal value, error
    // bounds not negative, some data; every number finite.
    static bool isValidArguments(const std::vector<tRange>& vecRanges,
                                 unsigned int numberOfParameters, tY maxValue, tY maxError,
                                 tY maxErrorPerValue, tY parameterWeight);

    // The bound of the error at one range.
    tY getMaxErrorPerValue() const { return maxErrorPerValue; }

    // One linear program over the ranges first..last (1-based, inclusive),
    // the earlier segments having used previousError of the budget. True
    // when it has a solution within the bounds: then its factors and its
    // summed error are given.
    bool solve(unsigned long first, unsigned long last, tY previousError,
               std::vector<tY>& vecOutFactors, tY& outError) const;

    // Bisection for the longest run from first on; lastCovered enters as
    // first - 1. True when a step passed: then lastCovered is the end of the
    // run found and the factors and error are those of its last passing step.
    bool findLongestRun(unsigned long first, tY previousError, unsigned long& lastCovered,
                        std::vector<tY>& vecOutFactors, tY& outError) const;

private:
    const std::vector<tRange>& vecRanges;
    const unsigned int numberOfParameters;
    const tY maxValue;
    const tY maxError;
    const tY parameterWeight;
    tY maxErrorPerValue;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
