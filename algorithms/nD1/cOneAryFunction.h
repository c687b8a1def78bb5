// The interface of a function of one argument: its value, printing, error
// measures against data, its under-function tree and its fit through points.
#ifndef QEL_ALGORITHMS_ND1_CONEARYFUNCTION_H
#define QEL_ALGORITHMS_ND1_CONEARYFUNCTION_H

#include <ostream>
#include <utility>
#include <vector>

#include "algorithms/nD1/cDataPoint.h"
#include "algorithms/nD1/cDataPointRange.h"

namespace qel {

class cQelVariable;
class cUnderFunction;

namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cOneAryFunction {
public:
    using tPoint = cDataPoint<tX, tY>;
    using tRange = cDataPointRange<tX, tY>;

    // The value at x.
    virtual tY evalue(const tX& x) const = 0;
    virtual std::ostream& print(std::ostream& stream) const = 0;
    // The number of points the function misses and the summed distance.
    virtual std::pair<unsigned long, tY> evalueError(
        const std::vector<tPoint>& vecPoints) const = 0;
    // The summed distance, cut short at maxError when maxError is above 0.
    virtual tY evalueErrorMax(const std::vector<tPoint>& vecPoints, tY maxError) const = 0;
    // The number of ranges whose interval the function misses and the summed
    // distance to the intervals.
    virtual std::pair<unsigned long, tY> evalueError(
        const std::vector<tRange>& vecRanges) const = 0;
    virtual tY evalueErrorMax(const std::vector<tRange>& vecRanges, tY maxError) const = 0;
    // A new tree of the function over the variable, owned by the caller.
    virtual cUnderFunction* toQelUnderFunction(cQelVariable* pVariable) const = 0;
    // Makes the function pass through the points; whether it did.
    virtual bool evalue(const std::vector<tPoint>& vecPoints) = 0;

protected:
    // Functions are owned and destroyed through their own type.
    ~cOneAryFunction() = default;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
