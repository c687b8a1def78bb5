// The function element: its variable set from the under-function during
// evaluation and cost, both stored forms, the readers, variables, copying
// and comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cRoot.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionAdd.h"
#include "kinds/cFunctionMult.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "tests/kinds/functionElementTestSupport.h"
#include "values/cTypeUnderFunction.h"
#include "values/qelLimits.h"

namespace {

using namespace qelTest;
using qel::cFunction;
using qel::cFunctionAdd;
using qel::cFunctionMult;
using qel::cFunctionValue;
using qel::cFunctionVariable;
using qel::cList;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;

// x = 3 above y = x + 2 above the point (y, 1).
struct NestedFunctions {
    // The struct has no destructor: each test hands pOuter, or a root built over it, to an
    // ObjectOwner.
    cFunction* pOuter;
    cFunction* pInner;
    cPoint* pPoint;

    // The outer function has to exist first, because the inner one is placed under it and its sum
    // refers to the outer variable. Evaluated from the top, x becomes 3, y becomes 3 + 2 = 5 and
    // the point lies at (5, 1), the position several tests expect.
    NestedFunctions() {
        pOuter = new cFunction(cFunctionValue(3));
        pInner = new cFunction(cFunctionValue(0), nullptr, pOuter);
        // Replaces the constant 0 given at construction. The sum and its operands are temporaries
        // that end with this statement, so the element has to keep a copy of its own.
        pInner->setUnderFunction(
            cFunctionAdd(cFunctionVariable(pOuter->getDefinedVariable()), cFunctionValue(2)));
        pPoint = pointOf(pInner->getDefinedVariable(), 1);
        // Completes the chain. Counted from pOuter the elements are now 1 outer, 2 inner, 3 point,
        // and the copy test fetches them by these numbers.
        pInner->insertObjectInElement(pPoint, 'u', 0, true, false);
    }
};

TEST(FunctionTest, ConstructionKeepsACopyAndTakesTheSubobject) {
    const cFunctionValue value(7);
    cPoint* pPoint = newPoint({1, 2});
    cFunction* pFunction = new cFunction(value, pPoint);
    ObjectOwner owner(pFunction);
    EXPECT_EQ(pFunction->getType(), 'f');
    // The function was given by reference and lives on the stack, so the element must not adopt
    // its address.
    EXPECT_NE(pFunction->getUnderFunction(), &value);
    EXPECT_EQ(pFunction->getUnderFunction()->getValue(), 7);
    // Both back references have to name the new element: the one from the copied under-function
    // and the one from the defined variable.
    EXPECT_EQ(pFunction->getUnderFunction()->getDefiningQelElement(), pFunction);
    EXPECT_EQ(pFunction->getDefinedVariable()->getDefiningElement(), pFunction);
    EXPECT_EQ(pPoint->getSuperiorQelElement(), pFunction);
    EXPECT_EQ(pFunction->getNumberOfElements('f'), 1u);

    // Entered in front of a list's entries.
    cList* pList = new cList(newPoint({1}), newPoint({2}));
    // Covers pEntered as well, which is entered in the list below and therefore gets no owner of
    // its own.
    ObjectOwner listOwner(pList);
    cFunction* pEntered = new cFunction(value, nullptr, pList);
    EXPECT_EQ(pList->getUnderobject(1), pEntered);
    EXPECT_EQ(pList->getNumberOfElements('f'), 1u);

    // A copy is the element alone, with a variable of its own.
    const cFunction copy(*pFunction);
    // Elements are counted from the element itself as 1, so a missing number 2 means that nothing
    // lies below the copy.
    EXPECT_EQ(copy.getConstQelElement(2), nullptr);
    EXPECT_FALSE(copy.isValidQelElement());
    EXPECT_EQ(copy.getUnderFunction()->getDefiningQelElement(), &copy);
    // equalElement looks at this one element: the copy is equal although the original has a point
    // below it and the variables are two different objects.
    EXPECT_TRUE(copy.equalElement(*pFunction));
    EXPECT_NE(const_cast<cFunction&>(copy).getDefinedVariable(), pFunction->getDefinedVariable());
}

// A tree taken over, built from nodes that take over their operands, gives
// the element a copy would: its nodes refer to the element and to each
// other, the variable knows the element as a user, and nothing is copied.
TEST(FunctionTest, TakingATreeOverIsAsKeepingACopy) {
    cFunction* pOuter = new cFunction(cFunctionValue(3));
    ObjectOwner owner(pOuter);
    cQelVariable* pX = pOuter->getDefinedVariable();
    // 2 + x * (0.5 + x * 4)
    cFunctionValue* pFour = new cFunctionValue(4);
    // The tree is built from the innermost node outwards, since each node takes over operands that
    // must already exist. The raw pointers are kept only to check later that the same nodes are
    // still in place.
    cFunctionMult* pInner = new cFunctionMult(new cFunctionVariable(pX), pFour);
    cFunctionAdd* pMiddle = new cFunctionAdd(new cFunctionValue(0.5), pInner);
    cFunctionAdd* pTree = new cFunctionAdd(new cFunctionValue(2),
                                           new cFunctionMult(new cFunctionVariable(pX), pMiddle));
    EXPECT_EQ(pInner->getSecondUnderFunction(), pFour);
    EXPECT_EQ(pFour->getSuperiorUnderFunction(), pInner);
    EXPECT_EQ(pMiddle->getSecondUnderFunction(), pInner);
    // Cloned before an element takes the tree, so these nodes belong to no element. They still use
    // x, which is why a null user appears in the set checked below.
    const std::unique_ptr<cFunctionAdd> pCopied(pTree->clone());

    // Passing the pointer hands the tree over, so nothing here may delete it. The element is
    // placed under pOuter, whose owner then covers it too.
    cFunction* pTaking = new cFunction(pTree, nullptr, pOuter);
    // Passing a reference makes the element copy the tree, and pCopied keeps its own. Having no
    // superior element, pCopying needs a separate owner; locals end in reverse order, so it and
    // pCopied go before pOuter, whose variable they use.
    cFunction* pCopying = new cFunction(*pCopied);
    ObjectOwner copyingOwner(pCopying);
    EXPECT_EQ(pTaking->getUnderFunction(), pTree);
    EXPECT_EQ(pTaking->getSuperiorQelElement(), pOuter);
    EXPECT_TRUE(pTaking->equalElement(*pCopying));
    // Every depth is checked, because the defining element has to reach the innermost constant and
    // not just the top node.
    for (const qel::cUnderFunction* pNode :
         std::vector<const qel::cUnderFunction*>{pTree, pMiddle, pInner, pFour}) {
        EXPECT_EQ(pNode->getDefiningQelElement(), pTaking);
    }
    // Users on behalf of the two elements and of the loose copy of the tree.
    EXPECT_EQ(pX->getUsingElements(), (std::set<cQelElement*>{nullptr, pTaking, pCopying}));
    pX->setValue(2);
    // With x = 2 this is 2 + 2 * (0.5 + 8) = 19. All the steps are exact in binary floating point,
    // so a plain comparison is enough.
    EXPECT_EQ(pTaking->getUnderFunction()->getValue(), 2 + 2 * (0.5 + 2 * 4));

    // No tree is the value 0.
    const cFunction empty(static_cast<qel::cUnderFunction*>(nullptr));
    // Even without a tree getUnderFunction gives a node and not null, so callers can use the
    // result directly.
    EXPECT_EQ(empty.getUnderFunction()->getValue(), 0);
}

TEST(FunctionTest, EvaluationSetsTheVariableOnce) {
    NestedFunctions object;
    cRoot* pRoot = new cRoot(object.pOuter);
    ObjectOwner owner(pRoot);
    // Checked before the domain is set: nothing in the elements changes between this line and the
    // next check, only the domains of the root above them.
    EXPECT_FALSE(object.pOuter->isValidQelElement());
    // Constants are valid in a domain of under-function values.
    pRoot->getDomains()->setStandardDomain(qel::cTypeUnderFunction());
    EXPECT_TRUE(object.pOuter->isValidQelElement());
    EXPECT_TRUE(object.pInner->isValidQelElement());
    // The outer function sets x to 3 before anything below it is evaluated, the inner one then
    // computes 5 from it, and only then is the point read. Any other order would give a different
    // first coordinate.
    EXPECT_EQ(pointsOf(*object.pOuter), (std::vector<std::vector<double>>{{5, 1}}));
    // The variable keeps its last value after the evaluation has ended.
    EXPECT_EQ(object.pInner->getDefinedVariable()->getValue(), 5);

    // The receiver's answer is the element's answer.
    PositionCollector stopping(1);
    std::list<qel::cVectorProperty> liProperties;
    // The collector refuses to go on after one point, and this refusal has to come up unchanged
    // through both function elements.
    EXPECT_FALSE(object.pOuter->evalueObject(stopping, 0, liProperties));
    EXPECT_EQ(stopping.seen.size(), 1u);

    // Asked for function elements, the receiver gets the outer one alone.
    ElementCollector elements;
    // The inner function is of type 'f' too, but an element handed over whole is not searched for
    // further matches below it.
    EXPECT_TRUE(object.pOuter->evalueObject(elements, 0, liProperties, {'f'}));
    EXPECT_EQ(elements.elements, (std::vector<const cQelElement*>{object.pOuter}));
    // With 'p' neither function matches, so the call passes through both down to the point. The
    // collector still holds the outer function from the call before, hence the look at the last
    // entry.
    EXPECT_TRUE(object.pOuter->evalueObject(elements, 0, liProperties, {'p'}));
    EXPECT_EQ(elements.elements.back(), object.pPoint);

    // A function element over nothing evaluates nothing.
    const cFunction alone(cFunctionValue(1));
    PositionCollector collector;
    // False does not always mean that the receiver stopped: here it was given nothing at all.
    EXPECT_FALSE(alone.evalueObject(collector, 0, liProperties));
    EXPECT_FALSE(const_cast<cFunction&>(alone).evalueObject(elements, 0, liProperties, {'p'}));
}

TEST(FunctionTest, TimeNeedAddsTheUnderFunctionAndSetsTheVariable) {
    NestedFunctions object;
    ObjectOwner owner(object.pOuter);
    // The cost of the point is measured instead of written as a number, so the test depends only
    // on what the functions add. A limit of 0 means no limit.
    const unsigned long long ulPoint = object.pPoint->getTimeNeed(0);
    // The add node with its two operands costs 3, the outer constant 1.
    EXPECT_EQ(object.pInner->getTimeNeed(0), 3 + ulPoint);
    EXPECT_EQ(object.pOuter->getTimeNeed(0), 4 + ulPoint);
    // No evaluation has run here. The 5 needs x = 3, which the outer function sets, so computing
    // the cost from pOuter has to set the variables on its way down just as evaluation does.
    EXPECT_EQ(object.pInner->getDefinedVariable()->getValue(), 5);
    struct LimitCase {
        unsigned long long ulMax;
        unsigned long long ulNeed;
    };
    // The result is the smaller of limit and need. Limits 1 to 3 are used up by the sum alone and
    // come back as they are; from 3 + ulPoint on the full need is given, also when the limit is
    // larger.
    const std::vector<LimitCase> cases = {
        {1, 1}, {2, 2}, {3, 3}, {3 + ulPoint, 3 + ulPoint}, {4 + ulPoint, 3 + ulPoint}};
    for (const LimitCase& testCase : cases) {
        SCOPED_TRACE(testCase.ulMax);
        EXPECT_EQ(object.pInner->getTimeNeed(testCase.ulMax), testCase.ulNeed);
    }
    // Without a subobject only the constant's cost of 1 remains.
    EXPECT_EQ(cFunction(cFunctionValue(1)).getTimeNeed(0), 1u);
}

TEST(FunctionTest, XmlText) {
    cFunction* pFunction =
        new cFunction(cFunctionAdd(cFunctionValue(1), cFunctionValue(2)), new cPoint());
    ObjectOwner owner(pFunction);
    // The argument is the last number already taken: given 2, the single variable gets 3, and 3 is
    // returned as the new last number. The writer then prints it as define_variable.
    EXPECT_EQ(pFunction->enumerateVariablesForStoring(2), 3u);
    EXPECT_EQ(wholeXml(*pFunction),
              "<function "
              "define_variable=\"3\">\n<subfunction>\n<add>\n<value>1</value>\n<value>2</value>\n</"
              "add>\n</subfunction>\n<point/>\n"
              "</function>\n");
}

TEST(FunctionTest, OnlyTheCompressedWriterNeedsASubobject) {
    // The XML writer writes what there is; the compressed one refuses.
    const cFunction alone(cFunctionValue(1));
    std::ostringstream xml;
    // enumerateVariablesForStoring was not called here, so the variable is written with the number
    // 0.
    EXPECT_TRUE(alone.storeXml(xml));
    EXPECT_EQ(xml.str(),
              "<function define_variable=\"0\">\n<subfunction>\n<value>1</value>\n"
              "</subfunction>\n</function>\n");
    const Stored stored = elementBits(alone);
    EXPECT_FALSE(stored.bOk);
    // The refusal must not leave a partly written element behind, not even its code.
    EXPECT_EQ(stored.ulBits, 0u);
}

TEST(FunctionTest, CompressedFormIsTheCodeTheUnderFunctionAndTheSubobject) {
    cRoot* pRoot = new cRoot(new cFunction(cFunctionValue(5), new cPoint()));
    ObjectOwner owner(pRoot);
    // Element 1 is the root itself, so the function is number 2.
    const cQelElement* pFunction = pRoot->getConstQelElement(2);
    const Stored stored = elementBits(*pFunction);
    ASSERT_TRUE(stored.bOk);
    // The announced size has to match the written bits exactly.
    EXPECT_EQ(pFunction->getCompressedSize(), stored.ulBits);
    // Code 11, the constant (no variable number follows), a point without
    // position (code 2 and its bit 1).
    const qel::cUnderFunction& underFunction =
        *static_cast<const cFunction*>(pFunction)->getUnderFunction();
    EXPECT_EQ(bitsAt(stored.data, 0, 4), 11u);
    EXPECT_EQ(stored.ulBits, 4 + underFunction.getCompressedSize() + 5);
    // Read with the lowest bit first, 18 is 2 + 16: the code 2 in four bits, followed by a single
    // 1.
    EXPECT_EQ(bitsAt(stored.data, stored.ulBits - 5, 5), 18u);

    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    unsigned int uiBitsRead = 0;
    auto read = owned(readElementBits(stored.data, iStatus, liVariables, pRoot, &uiBitsRead));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    // The reader has to stop right behind the element, neither leaving bits over nor taking any
    // that follow.
    EXPECT_EQ(uiBitsRead, stored.ulBits);
    EXPECT_TRUE(read->equal(*pFunction));
    expectPrefixesFail(stored, pRoot);
}

TEST(FunctionTest, CompressedReaderNumbersAfterTheVariablesAbove) {
    cRoot* pRoot = new cRoot();
    ObjectOwner owner(pRoot);
    std::vector<std::unique_ptr<cQelVariable>> above;
    std::list<cQelVariable*> liVariables;
    // Filled from 3 down to 1, so the list starts with the highest number and above[1] is the
    // variable numbered 2. The list holds plain pointers; the vector owns the variables.
    for (long long l = 3; l >= 1; --l) {
        above.emplace_back(new cQelVariable(nullptr));
        above.back()->setIntegerValue(l);
        liVariables.push_back(above.back().get());
    }
    struct NumberCase {
        long long lUsed;
        int iStatus;
        const cQelVariable* pResolved;
    };
    // The function's own number 4 is no variable above it.
    const std::vector<NumberCase> cases = {{2, 0, above[1].get()}, {4, 2, nullptr}};
    for (const NumberCase& testCase : cases) {
        SCOPED_TRACE(testCase.lUsed);
        // Stands in for a variable above while writing: only its number reaches the bits. It is
        // declared before the element that uses it and so outlives it.
        cQelVariable stored(nullptr);
        stored.setIntegerValue(testCase.lUsed);
        cFunction* pWritten = new cFunction(cFunctionVariable(&stored), new cPoint());
        ObjectOwner writtenOwner(pWritten);
        const Stored bits = elementBits(*pWritten);
        ASSERT_TRUE(bits.bOk);
        int iStatus = 0;
        auto read = owned(readElementBits(bits.data, iStatus, liVariables, pRoot));
        EXPECT_EQ(iStatus, testCase.iStatus);
        // Status 2 still delivers an element. The unknown variable is dropped, but the function
        // and its subobject are kept.
        ASSERT_NE(read, nullptr);
        cFunction* pRead = static_cast<cFunction*>(read.get());
        // The compressed form holds no number for the defined variable, so the reader has to
        // derive it: three variables lie above, and this one becomes 4 whether or not the
        // under-function could be resolved.
        EXPECT_EQ(pRead->getDefinedVariable()->getIntegerValue(), 4);
        const std::set<cQelVariable*> used = pRead->getUsedVariables(qel::ED_THIS);
        // The under-function is a single variable, so the set has one entry or none; the test for
        // empty keeps begin() from being dereferenced on an empty set.
        EXPECT_EQ(used.empty() ? nullptr : *used.begin(), testCase.pResolved);
        // What the element defines stays in the element.
        EXPECT_EQ(liVariables.size(), 3u);
    }
}

TEST(FunctionTest, XmlReader) {
    struct XmlCase {
        const char* szName;
        std::string text;
        // 0 means read as written, 2 means read with something left out or replaced, and a
        // negative value means that reading failed.
        int iStatus;
        bool bSubobject;
        // Value of the under-function kept, or 0 if none was found. It is not looked at in rows
        // with a negative status.
        double dValue;
    };
    const std::string point = "<point/>";
    const std::string sub = "<subfunction><value>4</value></subfunction>";
    // The order of the two children does not matter, and of two subfunctions the first wins: 4 is
    // kept, not 5. An entirely empty function is still delivered with status 2, while one that has
    // a subfunction but no usable subobject fails with -2.
    const std::vector<XmlCase> cases = {
        {"complete", "<function define_variable=\"1\">" + sub + point + "</function>", 0, true, 4},
        {"subobject first", "<function define_variable=\"1\">" + point + sub + "</function>", 0,
         true, 4},
        {"the other name",
         "<function define_variable=\"1\"><underfunction><value>4</value>"
         "</underfunction><point/></function>",
         0, true, 4},
        {"no number", "<function>" + sub + point + "</function>", 2, true, 4},
        {"a number beyond 32 bits",
         "<function define_variable=\"4294967296\">" + sub + point + "</function>", 2, true, 4},
        {"not a number", "<function define_variable=\"x1\">" + sub + point + "</function>", 2, true,
         4},
        {"two subfunctions",
         "<function define_variable=\"1\">" + sub + "<subfunction><value>5</value></subfunction>" +
             point + "</function>",
         2, true, 4},
        {"an empty subfunction",
         "<function define_variable=\"1\"><subfunction/>" + sub + point + "</function>", 2, true,
         4},
        {"two subobjects", "<function define_variable=\"1\">" + sub + point + point + "</function>",
         2, true, 4},
        {"comments and text",
         "<function define_variable=\"1\"><!-- c -->text" + sub + point + "</function>", 0, true,
         4},
        {"no subfunction", "<function define_variable=\"1\">" + point + "</function>", 2, true, 0},
        {"nothing inside", "<function/>", 2, false, 0},
        {"no subobject", "<function define_variable=\"1\">" + sub + "</function>", -2, false, 4},
        {"a broken subobject", "<function define_variable=\"1\">" + sub + "<property/></function>",
         -2, false, 4},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        auto read = owned(readElementXml(testCase.text, iStatus, liVariables));
        EXPECT_EQ(iStatus, testCase.iStatus);
        // Checked before failed cases are skipped, because the variable has to leave the list on
        // the error paths too. Otherwise the list would keep a pointer to the variable of a
        // discarded element.
        EXPECT_TRUE(liVariables.empty());
        if (iStatus < 0) continue;
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->getType(), 'f');
        cFunction* pRead = static_cast<cFunction*>(read.get());
        EXPECT_EQ(pRead->getConstQelElement(2) != nullptr, testCase.bSubobject);
        ASSERT_NE(pRead->getUnderFunction(), nullptr);
        EXPECT_EQ(pRead->getUnderFunction()->getValue(), testCase.dValue);
        EXPECT_EQ(pRead->getUnderFunction()->getDefiningQelElement(), pRead);
    }
}

TEST(FunctionTest, XmlUnderFunctionSeesOnlyTheVariablesAbove) {
    cQelVariable above(nullptr);
    above.setIntegerValue(1);
    struct ScopeCase {
        const char* szName;
        std::string text;
        int iStatus;
        bool bResolved;
    };
    // In the last case this stands before the subfunction, so variable 3 has already been read
    // when the reference to it is resolved. It must still not be found, as it is defined below.
    const std::string inner =
        "<function define_variable=\"3\"><subfunction><value>1</value>"
        "</subfunction><point/></function>";
    const std::vector<ScopeCase> cases = {
        {"a variable above",
         "<function define_variable=\"2\"><subfunction><variable>1</variable>"
         "</subfunction><point/></function>",
         0, true},
        {"its own variable",
         "<function define_variable=\"2\"><subfunction><variable>2</variable>"
         "</subfunction><point/></function>",
         2, false},
        {"a variable below",
         "<function define_variable=\"2\">" + inner +
             "<subfunction><variable>3</variable></subfunction></function>",
         2, false},
    };
    for (const ScopeCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        int iStatus = 0;
        // A new list for each case, so that anything left behind by one case cannot resolve a
        // number in the next.
        std::list<cQelVariable*> liVariables = {&above};
        auto read = owned(readElementXml(testCase.text, iStatus, liVariables));
        EXPECT_EQ(iStatus, testCase.iStatus);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->isUsedVariable(&above, qel::ED_THIS), testCase.bResolved);
        // An unresolved number leaves no user entry at all, rather than one for a wrong variable.
        EXPECT_EQ(read->getUsedVariables(qel::ED_THIS).size(), testCase.bResolved ? 1u : 0u);
        EXPECT_EQ(liVariables, (std::list<cQelVariable*>{&above}));
    }
}

TEST(FunctionTest, SubobjectSeesTheVariable) {
    // The point at (variable 1, 2) below "function 1 = 6".
    const std::string text =
        "<root><main_qel_object><function define_variable=\"1\"><subfunction><value>6</value>"
        "</subfunction><point><vector type=\"position\"><variable>1</variable><value>2</value>"
        "</vector></point></function></main_qel_object></root>";
    std::istringstream in(text);
    int iStatus = 0;
    auto read = owned(cQelElement::restoreXml(in, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    // The 6 shows two things: the number 1 in the point was resolved to the function's variable
    // while reading, and evaluation sets that variable before the point is read.
    EXPECT_EQ(pointsOf(*read), (std::vector<std::vector<double>>{{6, 2}}));
}

TEST(FunctionTest, WholeObjectsRoundTripInBothForms) {
    NestedFunctions object;
    cRoot* pRoot = new cRoot(object.pOuter);
    ObjectOwner owner(pRoot);
    EXPECT_EQ(pointsOf(*pRoot), (std::vector<std::vector<double>>{{5, 1}}));
    expectObjectRoundTrips(*pRoot);
}

TEST(FunctionTest, DefinedVariablesByDirection) {
    NestedFunctions object;
    ObjectOwner owner(object.pOuter);
    // Gives pInner a defining function on both sides, so that above, this and below each have
    // exactly one variable to find.
    cFunction* pBelow = new cFunction(cFunctionValue(1), nullptr, object.pInner);
    cQelVariable* pOuter = object.pOuter->getDefinedVariable();
    cQelVariable* pInner = object.pInner->getDefinedVariable();
    cQelVariable* pLowest = pBelow->getDefinedVariable();
    struct DirectionCase {
        qel::edDirection direction;
        std::list<cQelVariable*> variables;
    };
    // The lists are compared in order: variables come from the top of the object downwards,
    // whatever the direction asked for.
    const std::vector<DirectionCase> cases = {
        {qel::ED_ALL, {pOuter, pInner, pLowest}},
        {qel::ED_THIS, {pInner}},
        {qel::ED_BELOW, {pLowest}},
        {qel::ED_ABOVE, {pOuter}},
        {qel::ED_THIS_AND_BELOW, {pInner, pLowest}},
        {qel::ED_THIS_AND_ABOVE, {pOuter, pInner}},
    };
    for (const DirectionCase& testCase : cases) {
        SCOPED_TRACE(testCase.direction);
        EXPECT_EQ(object.pInner->getDefinedVariables(testCase.direction), testCase.variables);
        for (cQelVariable* pVariable : {pOuter, pInner, pLowest}) {
            const bool bListed = std::find(testCase.variables.begin(), testCase.variables.end(),
                                           pVariable) != testCase.variables.end();
            // The single query has to agree with the list for every variable, including those that
            // must not be found.
            EXPECT_EQ(object.pInner->isDefinedVariable(pVariable, testCase.direction), bListed);
        }
    }
    EXPECT_TRUE(object.pInner->isUsedVariable(pOuter, qel::ED_THIS));
    // Defining a variable is not using it: x is used only in the sum of the inner function, one
    // level further down.
    EXPECT_FALSE(object.pOuter->isUsedVariable(pOuter, qel::ED_THIS));
    EXPECT_TRUE(object.pOuter->isUsedVariable(pOuter, qel::ED_BELOW));
    // pLowest is missing although it is defined in this object, because nothing refers to it.
    EXPECT_EQ(object.pOuter->getUsedVariables(qel::ED_ALL),
              (std::set<cQelVariable*>{pOuter, pInner}));
}

TEST(FunctionTest, CopiesUseTheirOwnVariables) {
    NestedFunctions object;
    ObjectOwner owner(object.pOuter);
    auto copy = owned(object.pOuter->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->equal(*object.pOuter));
    cFunction* pOuterCopy = static_cast<cFunction*>(copy.get());
    cFunction* pInnerCopy = static_cast<cFunction*>(copy->getQelElement(2));
    // References inside the copied object have to move to the copied variables. If they still
    // pointed to the originals, evaluating the copy would read values set by another object, and
    // deleting the original would leave them dangling.
    EXPECT_TRUE(pInnerCopy->isUsedVariable(pOuterCopy->getDefinedVariable(), qel::ED_THIS));
    EXPECT_FALSE(pInnerCopy->isUsedVariable(object.pOuter->getDefinedVariable(), qel::ED_ALL));
    // Element 3 is the point, which has to follow the copied inner function in the same way.
    EXPECT_TRUE(copy->getQelElement(3)->isUsedVariable(pInnerCopy->getDefinedVariable()));
    EXPECT_EQ(pointsOf(*copy), (std::vector<std::vector<double>>{{5, 1}}));

    // copyElement copies one element alone.
    auto single = owned(object.pOuter->copyElement('f', 2));
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->equalElement(*object.pInner));
    EXPECT_EQ(single->getConstQelElement(2), nullptr);
    // The number counts only elements of the given type. There are two functions, so a third gives
    // null.
    EXPECT_EQ(object.pOuter->copyElement('f', 3), nullptr);
}

TEST(FunctionTest, EqualityComparesTheUnderFunctions) {
    NestedFunctions first;
    NestedFunctions second;
    ObjectOwner firstOwner(first.pOuter);
    ObjectOwner secondOwner(second.pOuter);
    // The two objects were built separately and share no variable, so equality cannot rest on the
    // addresses of the variables used.
    EXPECT_TRUE(first.pOuter->equal(*second.pOuter));
    second.pInner->setUnderFunction(
        cFunctionAdd(cFunctionVariable(second.pOuter->getDefinedVariable()), cFunctionValue(3)));
    EXPECT_FALSE(first.pOuter->equal(*second.pOuter));
    // The change lies in the inner function. equal covers the whole object and sees it, while
    // equalElement on the outer function compares 3 with 3 and does not.
    EXPECT_TRUE(first.pOuter->equalElement(*second.pOuter));
    EXPECT_FALSE(first.pInner->equalElement(*second.pInner));
    const cPoint point;
    // Another type of element gives false and is not read as a function.
    EXPECT_FALSE(first.pOuter->equalElement(point));
}

TEST(FunctionTest, NestingIsBoundedInBothForms) {
    cRoot* pRoot = new cRoot();
    ObjectOwner owner(pRoot);
    cFunction* pUnit = new cFunction(cFunctionValue(1), new cPoint());
    ObjectOwner unitOwner(pUnit);
    const Stored unit = elementBits(*pUnit);
    ASSERT_TRUE(unit.bOk);
    // The last 5 bits are the point, as checked in the compressed form test. What remains is the
    // code and the under-function, which can be repeated to nest functions.
    const unsigned long long ulHead = unit.ulBits - 5;
    struct DepthCase {
        unsigned int uiLevels;
        bool bRead;
    };
    // One depth that has to be read and one 10 levels beyond the limit, which both readers have to
    // refuse.
    for (const DepthCase& testCase :
         {DepthCase{50, true}, DepthCase{qel::limits::uiMaxElementNesting + 10, false}}) {
        SCOPED_TRACE(testCase.uiLevels);
        // Compressed: the function heads one after the other, then the point.
        Writer writer;
        for (unsigned int ui = 0; ui < testCase.uiLevels; ++ui) {
            // Copied bit by bit, so the length of the head does not matter to the writer.
            for (unsigned long long ul = 0; ul < ulHead; ++ul)
                writer.put(bitsAt(unit.data, ul, 1), 1);
        }
        writer.put(18u, 5);
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        auto fromBits = owned(readElementBits(writer.finish(), iStatus, liVariables, pRoot));
        EXPECT_EQ(iStatus >= 0, testCase.bRead);

        std::string text = "<root><main_qel_object>";
        // Each level gets its own variable number, from 1 at the outermost, so that a refusal can
        // only come from the depth and not from a number used twice.
        for (unsigned int ui = 0; ui < testCase.uiLevels; ++ui) {
            text += "<function define_variable=\"" + std::to_string(ui + 1) +
                    "\"><subfunction><value>1</value></subfunction>";
        }
        text += "<point/>";
        for (unsigned int ui = 0; ui < testCase.uiLevels; ++ui) text += "</function>";
        text += "</main_qel_object></root>";
        std::istringstream in(text);
        auto fromXml = owned(cQelElement::restoreXml(in, &iStatus));
        EXPECT_EQ(iStatus >= 0, testCase.bRead);
        // A refused text gives no element at all, not the levels read so far.
        EXPECT_EQ(fromXml != nullptr, testCase.bRead);
    }
}

}  // namespace
