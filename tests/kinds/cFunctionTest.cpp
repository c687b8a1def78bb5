// The function element: its variable set from the under-function during
// evaluation and cost, both stored forms, the readers, variables, copying
// and comparison.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cRoot.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionAdd.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "tests/kinds/functionElementTestSupport.h"
#include "values/cTypeUnderFunction.h"

namespace {

using namespace qelTest;
using qel::cFunction;
using qel::cFunctionAdd;
using qel::cFunctionValue;
using qel::cFunctionVariable;
using qel::cList;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;

// x = 3 above y = x + 2 above the point (y, 1).
struct NestedFunctions {
    cFunction* pOuter;
    cFunction* pInner;
    cPoint* pPoint;

    NestedFunctions() {
        pOuter = new cFunction(cFunctionValue(3));
        pInner = new cFunction(cFunctionValue(0), nullptr, pOuter);
        pInner->setUnderFunction(
            cFunctionAdd(cFunctionVariable(pOuter->getDefinedVariable()), cFunctionValue(2)));
        pPoint = pointOf(pInner->getDefinedVariable(), 1);
        pInner->insertObjectInElement(pPoint, 'u', 0, true, false);
    }
};

TEST(FunctionTest, ConstructionKeepsACopyAndTakesTheSubobject) {
    const cFunctionValue value(7);
    cPoint* pPoint = newPoint({1, 2});
    cFunction* pFunction = new cFunction(value, pPoint);
    ObjectOwner owner(pFunction);
    EXPECT_EQ(pFunction->getType(), 'f');
    EXPECT_NE(pFunction->getUnderFunction(), &value);
    EXPECT_EQ(pFunction->getUnderFunction()->getValue(), 7);
    EXPECT_EQ(pFunction->getUnderFunction()->getDefiningQelElement(), pFunction);
    EXPECT_EQ(pFunction->getDefinedVariable()->getDefiningElement(), pFunction);
    EXPECT_EQ(pPoint->getSuperiorQelElement(), pFunction);
    EXPECT_EQ(pFunction->getNumberOfElements('f'), 1u);

    // Entered in front of a list's entries.
    cList* pList = new cList(newPoint({1}), newPoint({2}));
    ObjectOwner listOwner(pList);
    cFunction* pEntered = new cFunction(value, nullptr, pList);
    EXPECT_EQ(pList->getUnderobject(1), pEntered);
    EXPECT_EQ(pList->getNumberOfElements('f'), 1u);

    // A copy is the element alone, with a variable of its own.
    const cFunction copy(*pFunction);
    EXPECT_EQ(copy.getConstQelElement(2), nullptr);
    EXPECT_FALSE(copy.isValidQelElement());
    EXPECT_EQ(copy.getUnderFunction()->getDefiningQelElement(), &copy);
    EXPECT_TRUE(copy.equalElement(*pFunction));
    EXPECT_NE(const_cast<cFunction&>(copy).getDefinedVariable(), pFunction->getDefinedVariable());
}

TEST(FunctionTest, EvaluationSetsTheVariableOnce) {
    NestedFunctions object;
    cRoot* pRoot = new cRoot(object.pOuter);
    ObjectOwner owner(pRoot);
    EXPECT_FALSE(object.pOuter->isValidQelElement());
    // Constants are valid in a domain of under-function values.
    pRoot->getDomains()->setStandardDomain(qel::cTypeUnderFunction());
    EXPECT_TRUE(object.pOuter->isValidQelElement());
    EXPECT_TRUE(object.pInner->isValidQelElement());
    EXPECT_EQ(pointsOf(*object.pOuter), (std::vector<std::vector<double>>{{5, 1}}));
    EXPECT_EQ(object.pInner->getDefinedVariable()->getValue(), 5);

    // The receiver's answer is the element's answer.
    PositionCollector stopping(1);
    std::list<qel::cVectorProperty> liProperties;
    EXPECT_FALSE(object.pOuter->evalueObject(stopping, 0, liProperties));
    EXPECT_EQ(stopping.seen.size(), 1u);

    // Asked for function elements, the receiver gets the outer one alone.
    ElementCollector elements;
    EXPECT_TRUE(object.pOuter->evalueObject(elements, 0, liProperties, {'f'}));
    EXPECT_EQ(elements.elements, (std::vector<const cQelElement*>{object.pOuter}));
    EXPECT_TRUE(object.pOuter->evalueObject(elements, 0, liProperties, {'p'}));
    EXPECT_EQ(elements.elements.back(), object.pPoint);

    // A function element over nothing evaluates nothing.
    const cFunction alone(cFunctionValue(1));
    PositionCollector collector;
    EXPECT_FALSE(alone.evalueObject(collector, 0, liProperties));
    EXPECT_FALSE(const_cast<cFunction&>(alone).evalueObject(elements, 0, liProperties, {'p'}));
}

TEST(FunctionTest, TimeNeedAddsTheUnderFunctionAndSetsTheVariable) {
    NestedFunctions object;
    ObjectOwner owner(object.pOuter);
    const unsigned long long ulPoint = object.pPoint->getTimeNeed(0);
    // The add node with its two operands costs 3, the outer constant 1.
    EXPECT_EQ(object.pInner->getTimeNeed(0), 3 + ulPoint);
    EXPECT_EQ(object.pOuter->getTimeNeed(0), 4 + ulPoint);
    EXPECT_EQ(object.pInner->getDefinedVariable()->getValue(), 5);
    struct LimitCase {
        unsigned long long ulMax;
        unsigned long long ulNeed;
    };
    const std::vector<LimitCase> cases = {
        {1, 1}, {2, 2}, {3, 3}, {3 + ulPoint, 3 + ulPoint}, {4 + ulPoint, 3 + ulPoint}};
    for (const LimitCase& testCase : cases) {
        SCOPED_TRACE(testCase.ulMax);
        EXPECT_EQ(object.pInner->getTimeNeed(testCase.ulMax), testCase.ulNeed);
    }
    EXPECT_EQ(cFunction(cFunctionValue(1)).getTimeNeed(0), 1u);
}

TEST(FunctionTest, XmlText) {
    cFunction* pFunction =
        new cFunction(cFunctionAdd(cFunctionValue(1), cFunctionValue(2)), new cPoint());
    ObjectOwner owner(pFunction);
    EXPECT_EQ(pFunction->enumerateVariablesForStoring(2), 3u);
    EXPECT_EQ(wholeXml(*pFunction),
              "<function "
              "define_variable=\"3\">\n<subfunction>\n<add>\n<value>1</value>\n<value>2</value>\n</"
              "add>\n</subfunction>\n<point/>\n"
              "</function>\n");
}

}  // namespace
