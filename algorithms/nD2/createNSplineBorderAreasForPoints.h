// Covers a set of pixel positions of one colour with area elements whose
// lower and upper borders are fitted splines, and reports the pixels that
// no kept area covers.
#ifndef QEL_ALGORITHMS_ND2_CREATENSPLINEBORDERAREASFORPOINTS_H
#define QEL_ALGORITHMS_ND2_CREATENSPLINEBORDERAREASFORPOINTS_H

#include <set>

#include "algorithms/nD1/cDataPoint.h"
#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"

namespace qel {

class cQelElement;
class cQelVariable;

namespace algorithms {
namespace nD2 {

// Areas may paint the border points (which may be the set of points too);
// underObject, which uses variableX and variableY as the two position
// dimensions, becomes what every kept area paints. The result, owned by the
// caller, is null when nothing was kept (underObject stays the caller's),
// else the one kept subtree or a list over all of them, holding underObject
// and no reference to the two variables. A maxValue of 0 takes 1024 times
// the largest border coordinate as the bound of the spline factors.
template <class tX>
cQelElement* createNSplineBorderAreasForPoints(
    const std::set<nD1::cDataPoint<tX, tX>>& points,
    const std::set<nD1::cDataPoint<tX, tX>>& borderPoints, cQelElement* pUnderObject,
    cQelVariable* pVariableX, cQelVariable* pVariableY, unsigned int uiMaxSplineParameters,
    std::set<nD1::cDataPoint<tX, tX>>* pOutMissingPoints, double dMaxValue, double dMaxError,
    double dMaxErrorPerValue);

// The same over point sets held as lines, which large areas take far less
// memory as.
template <class tX>
cQelElement* createNSplineBorderAreasForPoints(
    const cPointLines<tX>& points, const cPointLines<tX>& borderPoints, cQelElement* pUnderObject,
    cQelVariable* pVariableX, cQelVariable* pVariableY, unsigned int uiMaxSplineParameters,
    std::set<nD1::cDataPoint<tX, tX>>* pOutMissingPoints, double dMaxValue, double dMaxError,
    double dMaxErrorPerValue);

// The same with the border held by the caller in both orientations (the
// rows with x and y swapped), as a caller that changes one border between
// many calls keeps it: it is neither copied nor transposed.
template <class tX>
cQelElement* createNSplineBorderAreasForPoints(
    const cPointLines<tX>& points, const cPointRuns<tX>& borderColumns,
    const cPointRuns<tX>& borderRows, cQelElement* pUnderObject, cQelVariable* pVariableX,
    cQelVariable* pVariableY, unsigned int uiMaxSplineParameters,
    std::set<nD1::cDataPoint<tX, tX>>* pOutMissingPoints, double dMaxValue, double dMaxError,
    double dMaxErrorPerValue);

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
