// A piecewise polynomial: polynomial 0 below border 0, polynomial i from
// border i-1 up to border i, the last from the last border on. No
// polynomials is the zero function.
#ifndef QEL_ALGORITHMS_ND1_CSPLINE_H
#define QEL_ALGORITHMS_ND1_CSPLINE_H

#include <vector>

#include "algorithms/nD1/cOneAryFunction.h"
#include "algorithms/nD1/cPolynom.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cSpline : public cOneAryFunction<tX, tY> {
public:
    using tPoint = cDataPoint<tX, tY>;
    using tRange = cDataPointRange<tX, tY>;

    std::vector<cPolynom<tX, tY>> vecPolynoms;
    // One border fewer than polynomials, ascending.
    std::vector<tY> vecBorders;

    tY evalue(const tX& x) const override;
    std::ostream& print(std::ostream& stream) const override;
    std::pair<unsigned long, tY> evalueError(const std::vector<tPoint>& vecPoints) const override;
    tY evalueErrorMax(const std::vector<tPoint>& vecPoints, tY maxError) const override;
    std::pair<unsigned long, tY> evalueError(const std::vector<tRange>& vecRanges) const override;
    tY evalueErrorMax(const std::vector<tRange>& vecRanges, tY maxError) const override;
    // If nodes that compare the variable with the borders choose the
    // polynomials' trees.
    cUnderFunction* toQelUnderFunction(cQelVariable* pVariable) const override;
    // The value that the tree of toQelUnderFunction takes with the variable
    // at the whole number x, computed as its nodes compute it, without the
    // tree; false (nothing computed) where the tree nests deeper than that
    // computation is sure for.
    bool evalueTree(long long x, tY* pValue) const;
    // The spline becomes one polynomial through the points; on failure it
    // stays as it was.
    bool evalue(const std::vector<tPoint>& vecPoints) override;

    // Fits the spline to the ranges, one segment at a time, each the longest
    // run a polynomial of numberOfParameters factors meets within the error
    // bounds (maxNumberOfPolynoms 0: no bound). Returns the number of sorted
    // ranges covered; 0 leaves the spline as it was.
    virtual unsigned long evalueSpline(const std::vector<tRange>& vecRanges,
                                       unsigned int numberOfParameters, tY maxValue, tY maxError,
                                       tY maxErrorPerValue, tY parameterWeight,
                                       unsigned long maxNumberOfPolynoms);
    // Polynomials equal by their comparison, borders exactly equal.
    virtual bool operator==(const cSpline& other) const;
    virtual bool operator!=(const cSpline& other) const;

    // The balanced if-tree of the polynomials with the borders between them;
    // null for no polynomials.
    cUnderFunction* generateSubfunctionTree(const std::vector<const cPolynom<tX, tY>*>& vecPart,
                                            const std::vector<tY>& vecPartBorders,
                                            cQelVariable* pVariable) const;

    cSpline() = default;
    cSpline(const cSpline&) = default;
    cSpline(cSpline&&) = default;
    cSpline& operator=(const cSpline&) = default;
    cSpline& operator=(cSpline&&) = default;
    // Last, so that the virtual operations keep their order.
    virtual ~cSpline() = default;

private:
    // The index of the polynomial that applies at the position.
    size_t getPolynomIndex(const tX& x) const;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
