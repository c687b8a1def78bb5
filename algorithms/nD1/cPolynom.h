// A polynomial: vecFactors[i] is the factor of x^i, lowest power first; no
// factors is the zero polynomial.
#ifndef QEL_ALGORITHMS_ND1_CPOLYNOM_H
#define QEL_ALGORITHMS_ND1_CPOLYNOM_H

#include <vector>

#include "algorithms/nD1/cOneAryFunction.h"
#include "algorithms/nLinearEquation/cLinearEquation.h"
#include "algorithms/nLinearInequation/cInequation.h"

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

    // Random search: the best of maxIterations polynomials through up to five
    // points drawn inside the ranges (rand(), not seeded here). Returns its
    // error, -1 for no try; no ranges give the zero polynomial, error 0.
    virtual tY findFunctionRand(const std::vector<tRange>& vecRanges, unsigned long maxIterations);
    // The polynomial whose factors the range solver determines uniquely, or
    // the hill climbing's in the solver's factor ranges when that is better;
    // returns the error of the one kept.
    virtual tY evalueGoodPolynom(const std::vector<tRange>& vecRanges, unsigned long maxIterations);
    // Cuts a body of factor vectors in [-maxValue, maxValue] with the two
    // inequations of each sorted range while it stays non-empty, and takes a
    // point inside; returns the number of ranges met from the first, 0
    // (factors kept) when none.
    virtual unsigned long evalueSpline(const std::vector<tRange>& vecRanges,
                                       unsigned int numberOfParameters,
                                       unsigned int maxMantissaBits, tY maxValue,
                                       unsigned long maxBorderPoints);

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
    // minY <= sum a_i x^i and -maxY <= -sum a_i x^i: the value at the
    // range's position lies in its interval, the factors as unknowns.
    std::pair<nLinearInequation::cInequation<tY>, nLinearInequation::cInequation<tY>>
    createInequiationsForRangePoint(const tRange& range, unsigned int numberOfFactors) const;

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
