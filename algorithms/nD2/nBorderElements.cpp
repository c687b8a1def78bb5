/*
 * Builds the element trees that paint the pixels between two border splines, or along one, over a
 * run of lines. A tree is an x area at the top, then an offset function where one is needed, then
 * the functions of borders that vary with x, and at the bottom a point, in the two-border form
 * under a y area. A constant border of a y area becomes a plain number in its bounds instead of a
 * function. The point is made first because the elements above take it on construction, but it
 * gets its variables last, when the elements defining them exist.
 */
#include "algorithms/nD2/nBorderElements.h"

#include <cmath>

#include "elements/cPoint.h"
#include "kinds/cArea.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionAdd.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "kinds/cUnderFunction.h"
#include "values/cVectorArea.h"
#include "values/cVectorPosition.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

// The sum in two's complement, so that no overflow is undefined.
template <class tX>
long long addOffset(long long lValue, const tX& xOffset) {
    // tX is unsigned, so a 32-bit offset is widened without a sign: 3 plus 4294967295 gives
    // 4294967298, not 2.
    return static_cast<long long>(static_cast<unsigned long long>(lValue) +
                                  static_cast<unsigned long long>(xOffset));
}

// The x area over the lines; with an offset function when the offset does
// not go into the subarea. pImageX receives the variable of the image x.
template <class tX>
cArea* createLineArea(long long lFirstX, long long lLastX, const tX& xOffset, bool bOffsetFunction,
                      cFunction** ppOffsetFunction, cQelVariable** ppImageX) {
    cArea* pXArea = nullptr;
    if (bOffsetFunction) {
        pXArea = new cArea(cVectorArea(lFirstX, lLastX), nullptr, nullptr);
        *ppOffsetFunction =
            new cFunction(new cFunctionAdd(new cFunctionValue(static_cast<double>(xOffset)),
                                           new cFunctionVariable(pXArea->getDefinedVariable())),
                          nullptr, nullptr);
        *ppImageX = (*ppOffsetFunction)->getDefinedVariable();
    } else {
        // Here the area itself runs over the image, from 100 to 109 in the same example. That is
        // right only while no border depends on x or the offset is 0, which the callers check.
        pXArea = new cArea(cVectorArea(addOffset(lFirstX, xOffset), addOffset(lLastX, xOffset)),
                           nullptr, nullptr);
        *ppOffsetFunction = nullptr;
        *ppImageX = pXArea->getDefinedVariable();
    }
    return pXArea;
}

// A function element over the spline's tree of the variable.
template <class tX>
cFunction* createBorderFunction(const nD1::cSpline<tX, double>& spline, cQelVariable* pVariable,
                                cQelElement* pUnderObject) {
    // pUnderObject may be null; the caller then hangs the lower part in with linkUnder.
    return new cFunction(spline.toQelUnderFunction(pVariable), pUnderObject, nullptr);
}

void linkUnder(cQelElement* pUpper, cQelElement* pLower) {
    pUpper->insertObjectInElement(pLower, 'u', 0, true, false);
}

void setPointPosition(cPoint* pPoint, bool bVerticalLines, cQelVariable* pImageX,
                      cQelVariable* pRow) {
    cVectorPosition* pPosition = pPoint->getPosition();
    // Position dimensions count from 1. For horizontal lines the borders are functions of the
    // image y, so the two variables change places.
    pPosition->setVariable(1, bVerticalLines ? pImageX : pRow);
    pPosition->setVariable(2, bVerticalLines ? pRow : pImageX);
}

cPoint* createPoint() {
    const cVectorPosition position(2);
    return new cPoint(&position, nullptr);
}

}  // namespace

template <class tX>
bool isConstantSpline(const nD1::cSpline<tX, double>& spline) {
    // Several polynomials count as not constant even if all of them have the same value; the
    // spline then gets a function of its own.
    if (spline.vecPolynoms.empty()) return true;
    return spline.vecPolynoms.size() == 1 && spline.vecPolynoms[0].getLastFactorIndexNotNull() <= 0;
}

template <class tX>
long long getConstantValue(const nD1::cSpline<tX, double>& spline) {
    // Guards the two accesses to element 0 below. A spline that is not constant is accepted too,
    // but the result is then just its factor 0 and not a border row.
    if (spline.vecPolynoms.empty() || spline.vecPolynoms[0].vecFactors.empty()) return 0;
    // std::round keeps values just below a half from being carried up, which
    // adding 0.5 does.
    return toLongLongSaturated(std::round(spline.vecPolynoms[0].vecFactors[0]));
}

template <class tX>
cArea* createAreaQelObject(bool bVerticalLines, long long lFirstX, long long lLastX,
                           const nD1::cSpline<tX, double>& lowerBorder,
                           const nD1::cSpline<tX, double>& upperBorder, const tX& xOffset) {
    // With a constant lower border of 2 and an upper one that varies, the tree is x area, upper
    // function, y area from 2 to the upper variable, point. With two varying borders the lower
    // function comes above the upper one.
    cPoint* pPoint = createPoint();
    const bool bLowerConstant = isConstantSpline(lowerBorder);
    const bool bUpperConstant = isConstantSpline(upperBorder);
    cFunction* pOffsetFunction = nullptr;
    cQelVariable* pImageX = nullptr;
    // The offset function is left out when both borders are constant, since shifting the area's
    // bounds then gives the same pixels with one element less.
    cArea* pXArea = createLineArea(lFirstX, lLastX, xOffset,
                                   xOffset != 0 && !(bLowerConstant && bUpperConstant),
                                   &pOffsetFunction, &pImageX);
    // The border functions must read this variable and not pImageX, which already holds the
    // offset.
    cQelVariable* pX = pXArea->getDefinedVariable();

    // Made before the lower function, which takes it as its under object on construction.
    cFunction* pUpperFunction =
        bUpperConstant ? nullptr : createBorderFunction(upperBorder, pX, nullptr);
    cFunction* pLowerFunction =
        bLowerConstant ? nullptr : createBorderFunction(lowerBorder, pX, pUpperFunction);

    // For a border with a function this number is a mere filler, replaced by the function's
    // variable below.
    const long long lLowerValue = getConstantValue(lowerBorder);
    const long long lUpperValue = getConstantValue(upperBorder);
    cQelVariable* pLowerVariable = bLowerConstant ? nullptr : pLowerFunction->getDefinedVariable();
    cQelVariable* pUpperVariable = bUpperConstant ? nullptr : pUpperFunction->getDefinedVariable();
    cVectorArea subarea(lLowerValue, lUpperValue);
    if (pLowerVariable != nullptr) subarea.setLowerBoundVariable(pLowerVariable);
    if (pUpperVariable != nullptr) subarea.setUpperBoundVariable(pUpperVariable);
    // Comes after the functions, because its bounds refer to the variables they define.
    cArea* pYArea = new cArea(subarea, pPoint, nullptr);

    // From the bottom up; the lower border function already holds the upper.
    cQelElement* pTop = pYArea;
    if (pUpperFunction != nullptr) {
        linkUnder(pUpperFunction, pTop);
        pTop = pUpperFunction;
    }
    if (pLowerFunction != nullptr) {
        // With both functions present the upper one is already under the lower one, and linking
        // here would insert a second under object.
        if (pUpperFunction == nullptr) linkUnder(pLowerFunction, pTop);
        pTop = pLowerFunction;
    }
    // Sits above the border functions and directly below the x area, whose variable it reads.
    if (pOffsetFunction != nullptr) {
        linkUnder(pOffsetFunction, pTop);
        pTop = pOffsetFunction;
    }
    linkUnder(pXArea, pTop);

    // The row is the y area's variable, which runs from the lower to the upper border for one
    // value of x.
    setPointPosition(pPoint, bVerticalLines, pImageX, pYArea->getDefinedVariable());
    return pXArea;
}

// Unlike the two-border form, this makes a function even for a constant border, because the point
// needs a variable for its row. A constant border does not read x, so the offset can still go into
// the area's bounds.
template <class tX>
cArea* createLineQelObject(bool bVerticalLines, long long lFirstX, long long lLastX,
                           const nD1::cSpline<tX, double>& border, const tX& xOffset) {
    cPoint* pPoint = createPoint();
    cFunction* pOffsetFunction = nullptr;
    cQelVariable* pImageX = nullptr;
    cArea* pXArea =
        createLineArea(lFirstX, lLastX, xOffset, xOffset != 0 && !isConstantSpline(border),
                       &pOffsetFunction, &pImageX);
    // The point goes in at once, as nothing stands between it and the line function.
    cFunction* pLineFunction = createBorderFunction(border, pXArea->getDefinedVariable(), pPoint);
    if (pOffsetFunction != nullptr) {
        linkUnder(pOffsetFunction, pLineFunction);
        linkUnder(pXArea, pOffsetFunction);
    } else {
        linkUnder(pXArea, pLineFunction);
    }
    setPointPosition(pPoint, bVerticalLines, pImageX, pLineFunction->getDefinedVariable());
    return pXArea;
}

bool lowerFirstNumber(const std::pair<unsigned long, cQelElement*>& first,
                      const std::pair<unsigned long, cQelElement*>& second) {
    return first.first < second.first;
}

// The templates are defined in this .cpp, so other units can link them just for the types listed
// here. A further tX needs a line for every one of the four templates.
template bool isConstantSpline<unsigned int>(const nD1::cSpline<unsigned int, double>&);
template bool isConstantSpline<unsigned long>(const nD1::cSpline<unsigned long, double>&);
template long long getConstantValue<unsigned int>(const nD1::cSpline<unsigned int, double>&);
template long long getConstantValue<unsigned long>(const nD1::cSpline<unsigned long, double>&);
template cArea* createAreaQelObject<unsigned int>(bool, long long, long long,
                                                  const nD1::cSpline<unsigned int, double>&,
                                                  const nD1::cSpline<unsigned int, double>&,
                                                  const unsigned int&);
template cArea* createAreaQelObject<unsigned long>(bool, long long, long long,
                                                   const nD1::cSpline<unsigned long, double>&,
                                                   const nD1::cSpline<unsigned long, double>&,
                                                   const unsigned long&);
template cArea* createLineQelObject<unsigned int>(bool, long long, long long,
                                                  const nD1::cSpline<unsigned int, double>&,
                                                  const unsigned int&);
template cArea* createLineQelObject<unsigned long>(bool, long long, long long,
                                                   const nD1::cSpline<unsigned long, double>&,
                                                   const unsigned long&);

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
