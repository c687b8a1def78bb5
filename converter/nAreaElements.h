// The converters' call of the spline-border area builder: the areas paint a
// new point element at two variables of their own.
#ifndef QEL_CONVERTER_NAREAELEMENTS_H
#define QEL_CONVERTER_NAREAELEMENTS_H

#include <set>

#include "algorithms/nD1/cDataPoint.h"
#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"

namespace qel {
class cQelElement;
}

namespace nConvertToQel {

// The areas over the points (allowed to paint the border points), with
// border polynomials of 4 factors, or null when none fits; the positions
// they leave uncovered are added to outMissing. The caller owns the result.
template <class tX>
qel::cQelElement* createAreaElements(
    const std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& points,
    const std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& borderPoints,
    std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& outMissing, double dMaxValue,
    double dMaxError, double dMaxErrorPerValue);

// The same over points held as lines, which large areas take far less
// memory as.
template <class tX>
qel::cQelElement* createAreaElements(const qel::algorithms::nD2::cPointLines<tX>& points,
                                     const qel::algorithms::nD2::cPointLines<tX>& borderPoints,
                                     std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& outMissing,
                                     double dMaxValue, double dMaxError, double dMaxErrorPerValue);

// The same with the border points held by the caller as columns and as rows
// (x and y swapped), used as they are.
template <class tX>
qel::cQelElement* createAreaElements(const qel::algorithms::nD2::cPointLines<tX>& points,
                                     const qel::algorithms::nD2::cPointRuns<tX>& borderColumns,
                                     const qel::algorithms::nD2::cPointRuns<tX>& borderRows,
                                     std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& outMissing,
                                     double dMaxValue, double dMaxError, double dMaxErrorPerValue);

}  // namespace nConvertToQel

#endif
