// The element subtrees that paint the pixels between two fitted border
// splines, or on one, over a run of lines, and the order in which the area
// builder sorts the subtrees it keeps.
#ifndef QEL_ALGORITHMS_ND2_NBORDERELEMENTS_H
#define QEL_ALGORITHMS_ND2_NBORDERELEMENTS_H

#include <utility>

#include "algorithms/nD1/cSpline.h"

namespace qel {

class cArea;
class cQelElement;

namespace algorithms {
namespace nD2 {

// A spline without polynomial, or with one whose factors above the first
// are null.
template <class tX>
bool isConstantSpline(const nD1::cSpline<tX, double>& spline);
// Factor 0 of the first polynomial rounded half away from zero (saturated);
// 0 without polynomial or factor.
template <class tX>
long long getConstantValue(const nD1::cSpline<tX, double>& spline);

// x area over the lines firstX to lastX (xOffset added in the image), the
// optional offset and border functions, the y area between the borders and
// a point at the image x and the y area's variable (in the order that
// bVerticalLines gives). The caller owns the returned tree.
template <class tX>
cArea* createAreaQelObject(bool bVerticalLines, long long lFirstX, long long lLastX,
                           const nD1::cSpline<tX, double>& lowerBorder,
                           const nD1::cSpline<tX, double>& upperBorder, const tX& xOffset);
// x area, optional offset function, the function of the line's row and a
// point at the image x and that row.
template <class tX>
cArea* createLineQelObject(bool bVerticalLines, long long lFirstX, long long lLastX,
                           const nD1::cSpline<tX, double>& border, const tX& xOffset);

// Orders by the number alone. Pairs of equal numbers are equivalent, so that
// a stable sort keeps them in the order they were made, which, unlike the
// element addresses, is the same in every run.
bool lowerFirstNumber(const std::pair<unsigned long, cQelElement*>& first,
                      const std::pair<unsigned long, cQelElement*>& second);

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
