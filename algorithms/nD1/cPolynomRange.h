// A polynomial whose factors are ranges: vecFactors[i] is the range of the
// factor of x^i, as the range solver narrows it from data ranges.
#ifndef QEL_ALGORITHMS_ND1_CPOLYNOMRANGE_H
#define QEL_ALGORITHMS_ND1_CPOLYNOMRANGE_H

#include <ostream>
#include <vector>

#include "algorithms/nD1/cDataPointRange.h"
#include "algorithms/nD1/cOneAryRangeFunction.h"
#include "algorithms/nLinearInequation/cLinearConstrainFix.h"
#include "algorithms/nLinearInequation/cRangeFactor.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cPolynomRange : public cOneAryRangeFunction<tX, tY> {
public:
    using tRange = cDataPointRange<tX, tY>;

    std::vector<nLinearInequation::cRangeFactor<tY>> vecFactors;

    // "fp( x ) = " and the factor ranges other than exactly [0 ... 0], one
    // line; "-inf" and "inf" for missing bounds.
    virtual void print(std::ostream& stream) const;
    // The factor ranges of a polynomial with numberOfFactors factors that
    // meets the data ranges, by the range solver.
    virtual void evalue(const std::vector<tRange>& vecRanges, unsigned int numberOfFactors);
    // The summed width of the factor ranges (bounds as stored).
    virtual tY getRangeSizeSum() const;
    // Every factor determined: no range, or all finite with equal bounds.
    virtual bool getRangeSizeSumIsNull() const;
    // One constraint per data range: the powers of its position as X
    // factors, its value as the Y factor of its index.
    virtual std::vector<nLinearInequation::cLinearConstrainFix<tY>> createLinearInequations(
        const std::vector<tRange>& vecRanges, unsigned int numberOfFactors);
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
