// Mantissa bit analysis: which constant values count (those of function
// elements' under-function trees and of if elements' conditions, at any
// depth, also inside conditions of if under-functions), how their bits are
// measured, and that only the start element's subtree is walked.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "algorithms/nAnalyse/nBits.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "kinds/cArea.h"
#include "kinds/cConditionAnd.h"
#include "kinds/cConditionLower.h"
#include "kinds/cConditionNot.h"
#include "kinds/cConditionTrue.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionAbs.h"
#include "kinds/cFunctionAdd.h"
#include "kinds/cFunctionIf.h"
#include "kinds/cFunctionMult.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "kinds/cIf.h"
#include "values/cQelVariable.h"
#include "values/cVectorArea.h"
#include "values/cVectorPosition.h"

namespace {

using namespace qel;
using qel::algorithms::nAnalyse::nQelObject::nBits::evalueMaxFunctionValuesMantissaBits;

struct ObjectDeleter {
    void operator()(cQelElement* pElement) const { cQelElement::deleteObject(pElement); }
};
using ObjectPtr = std::unique_ptr<cQelElement, ObjectDeleter>;

unsigned long long packed(std::uint64_t ulValues, unsigned int uiBits) {
    return (ulValues << 32) | uiBits;
}

cPoint* newPoint() {
    cVectorPosition position(2);
    position.setValue(1, 3);
    position.setValue(2, 4);
    return new cPoint(&position);
}

cFunction* functionOf(const cUnderFunction& underFunction) {
    return new cFunction(underFunction, newPoint());
}

struct ValueCase {
    double dValue;
    unsigned int uiBits;
};

TEST(nBitsTest, ASingleValueCountsWithTheBitsOfItsOddMantissa) {
    const std::vector<ValueCase> vecCases{
        {0.5, 2},      // mantissa 1
        {0.0, 0},      // a value without mantissa bits
        {3.0, 3},      // mantissa 3
        {-3.0, 3},     // one sign bit for either sign
        {12.0, 3},     // trailing zero bits go into the exponent
        {0.1, 53},     // 0.1 rounds to an odd mantissa of 52 bits
        {1e-310, 46},  // denormal values too
    };
    for (const ValueCase& testCase : vecCases) {
        ObjectPtr function(functionOf(cFunctionValue(testCase.dValue)));
        EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(function.get()), packed(1, testCase.uiBits))
            << testCase.dValue;
    }
}

TEST(nBitsTest, ObjectsWithoutFunctionAndIfElementsGiveZero) {
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(nullptr), 0u);
    ObjectPtr root(
        new cRoot(new cList(newPoint(), new cArea(cVectorArea(3, 1000001), newPoint()))));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(root.get()), 0u);
}

TEST(nBitsTest, ValuesOfEveryOperandAreCountedAndVariablesAreNot) {
    cQelVariable variable(nullptr);
    // 5 + x * 0.75: mantissas 5 (4 bits) and 3 (3 bits).
    const cFunctionAdd sum(cFunctionValue(5.0),
                           cFunctionMult(cFunctionVariable(&variable), cFunctionValue(0.75)));
    ObjectPtr function(functionOf(sum));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(function.get()), packed(2, 4));

    // |x| alone holds no value.
    const cFunctionVariable variableNode(&variable);
    ObjectPtr onlyVariable(functionOf(cFunctionAbs(&variableNode)));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(onlyVariable.get()), packed(0, 0));
}

TEST(nBitsTest, ConditionsOfIfUnderFunctionsAndOfIfElementsAreWalked) {
    cQelVariable variable(nullptr);
    // if (7 < x) then 1 else |2|, in a function element: 7 (mantissa 7,
    // 4 bits) in the condition, 1 and 2 (mantissa 1, 2 bits) as operands.
    const cFunctionValue two(2.0);
    const cFunctionIf ifNode(cConditionLower(cFunctionValue(7.0), cFunctionVariable(&variable)),
                             cFunctionValue(1.0), cFunctionAbs(&two));
    ObjectPtr function(functionOf(cFunctionAdd(ifNode, cFunctionValue(0.5))));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(function.get()), packed(4, 4));

    // An if element: not (9.5 < 1 and true): mantissa 19 (6 bits) and 1;
    // the area's bounds are no values of an expression.
    const cConditionNot condition(
        cConditionAnd(cConditionLower(cFunctionValue(9.5), cFunctionValue(1.0)), cConditionTrue()));
    ObjectPtr root(new cRoot(new cArea(cVectorArea(1, 12345), new cIf(condition, newPoint()))));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(root.get()), packed(2, 6));
}

TEST(nBitsTest, OnlyTheStartElementsSubtreeCounts) {
    cFunction* pFirst = functionOf(cFunctionValue(3.0));
    cFunction* pSecond = functionOf(cFunctionValue(0.1));
    cFunction* pInner = functionOf(cFunctionValue(5.0));
    cFunction* pOuter = new cFunction(cFunctionValue(1.0), new cList(pInner, newPoint()));
    ObjectPtr root(new cRoot(new cList(std::list<cQelElement*>{pFirst, pOuter, pSecond})));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(root.get()), packed(4, 53));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(pFirst), packed(1, 3));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(pOuter), packed(2, 4));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(pInner), packed(1, 4));
    EXPECT_EQ(evalueMaxFunctionValuesMantissaBits(pFirst->getNextQelElement()), packed(0, 0));
}

}  // namespace
