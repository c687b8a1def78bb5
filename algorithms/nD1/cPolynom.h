// A polynomial: vecFactors[i] is the factor of x^i, lowest power first; no
// factors is the zero polynomial.
#ifndef QEL_ALGORITHMS_ND1_CPOLYNOM_H
#define QEL_ALGORITHMS_ND1_CPOLYNOM_H

#include <vector>

#include "algorithms/nD1/cOneAryFunction.h"
#include "algorithms/nLinearEquation/cLinearEquation.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cPolynom : public cOneAryFunction<tX, tY> {
public:
    using tPoint = cDataPoint<tX, tY>;
    using tRange = cDataPointRange<tX, tY>;

    std::vector<tY> vecFactors;

    tY evalue(const tX& x) const override;
    // "fp( x ) = " and the terms whose factor is not exactly 0, one line.
    std::ostream& print(std::ostream& stream) const override;
    std::pair<unsigned long, tY> evalueError(const std::vector<tPoint>& vecPoints) const override;
    tY evalueErrorMax(const std::vector<tPoint>& vecPoints, tY maxError) const override;
    std::pair<unsigned long, tY> evalueError(const std::vector<tRange>& vecRanges) const override;
    tY evalueErrorMax(const std::vector<tRange>& vecRanges, tY maxError) const override;
    // The tree in Horner form; null factors above the last non-null one are
    // dropped.
    cUnderFunction* toQelUnderFunction(cQelVariable* pVariable) const override;
    // Interpolation: the polynomial of degree N-1 through the N points.
    // False, with the factors kept, for no points or contradicting ones.
    bool evalue(const std::vector<tPoint>& vecPoints) override;

    // One equation per point: the powers x^0 .. x^(numberOfFactors-1) as
    // factors and the value as constant.
    virtual std::vector<nLinearEquation::cLinearEquation<tY>> createLinearEquations(
        const std::vector<tPoint>& vecPoints, unsigned int numberOfFactors) const;

    // The random search, the good-polynomial search and the spline search of
    // the polynomial search strategies take the next three places.

    // The polynomial of the linear program over the longest prefix of the
    // sorted ranges that one polynomial meets; returns the prefix length, 0
    // (factors kept) when none.
    virtual unsigned long evalueSplineIterativFast(const std::vector<tRange>& vecRanges,
                                                   unsigned int numberOfParameters, tY maxValue,
                                                   tY maxError, tY maxErrorPerValue,
                                                   tY parameterWeight);

    // Same length and factors equal by compareDouble.
    virtual bool operator==(const cPolynom& other) const;
    virtual bool operator!=(const cPolynom& other) const;

    // The highest index of a factor not null (within 1e-300); -1 for none.
    int getLastFactorIndexNotNull() const;

    cPolynom() = default;
    cPolynom(const cPolynom&) = default;
    cPolynom(cPolynom&&) = default;
    cPolynom& operator=(const cPolynom&) = default;
    cPolynom& operator=(cPolynom&&) = default;
    // Last, so that the virtual operations keep their order.
    virtual ~cPolynom() = default;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
