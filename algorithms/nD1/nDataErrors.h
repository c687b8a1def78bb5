// The error of a function value against one data point or data range, and
// the sums over a sequence of them that the functions' error measures give.
#ifndef QEL_ALGORITHMS_ND1_NDATAERRORS_H
#define QEL_ALGORITHMS_ND1_NDATAERRORS_H

#include <utility>
#include <vector>

#include "algorithms/nD1/cDataPoint.h"
#include "algorithms/nD1/cDataPointRange.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nD1 {
namespace nDataErrors {

// A value equal to the point's by compareDouble is no error.
template <class tX, class tY>
bool isMissed(const cDataPoint<tX, tY>& point, tY value) {
    return !compareDouble(point.y, value);
}

// A value inside the closed interval is no error.
template <class tX, class tY>
bool isMissed(const cDataPointRange<tX, tY>& range, tY value) {
    return value < range.minY || value > range.maxY;
}

template <class tX, class tY>
tY errorOf(const cDataPoint<tX, tY>& point, tY value) {
    return isMissed(point, value) ? absF(value - point.y) : 0;
}

template <class tX, class tY>
tY errorOf(const cDataPointRange<tX, tY>& range, tY value) {
    if (value < range.minY) return range.minY - value;
    if (value > range.maxY) return value - range.maxY;
    return 0;
}

// The number of items missed and the summed error; valueAt gives the
// function's value for each item in turn.
template <class tY, class tItem, class tValueAt>
std::pair<unsigned long, tY> countAndSum(const std::vector<tItem>& vecItems, tValueAt valueAt) {
    unsigned long count = 0;
    tY sum = 0;
    for (const tItem& item : vecItems) {
        const tY value = valueAt(item);
        if (isMissed(item, value)) {
            ++count;
            sum += errorOf(item, value);
        }
    }
    return {count, sum};
}

// The summed error; maxError at once when the sum reaches it and maxError is
// above 0.
template <class tY, class tItem, class tValueAt>
tY sumUpTo(const std::vector<tItem>& vecItems, tY maxError, tValueAt valueAt) {
    tY sum = 0;
    for (const tItem& item : vecItems) {
        sum += errorOf(item, static_cast<tY>(valueAt(item)));
        if (maxError > 0 && sum >= maxError) return maxError;
    }
    return sum;
}

}  // namespace nDataErrors
}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
