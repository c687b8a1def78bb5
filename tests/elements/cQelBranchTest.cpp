// The branch base with the element base: counts, navigation by element
// points, numbering, object points, variables, removability, collection by
// direction, copying and comparison, root questions, and trees that are
// very wide or very deep.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cQelObjectCounts.h"
#include "tests/elements/elementTestSupport.h"

namespace {

using namespace qelTest;

// The labels of a list of elements, "-" for null.
std::string labels(const std::list<cQelElement*>& liElements) {
    std::string text;
    for (const cQelElement* pElement : liElements) {
        if (!text.empty()) text += " ";
        // Null elements get a mark of their own, so that one in a result shows up in the compared
        // text instead of being passed over.
        text += pElement != nullptr ? label(pElement) : "-";
    }
    return text;
}

std::string labelOf(const cQelElement* pElement) {
    return pElement != nullptr ? label(pElement) : "-";
}

// Object counts

TEST(ObjectCountsTest, TypeIndexesAndValidTypes) {
    const std::string szOrder = "uplriyfacosvm";
    // The position in szOrder is the counter index, for example 1 for 'p' and 5 for 'y'. The loop
    // starts at 1 because index 0 also stands for characters that are no type.
    for (unsigned int i = 1; i < szOrder.size(); ++i) {
        EXPECT_EQ(cQelObjectCounts::elementTypeToIndex(szOrder[i]), i);
        EXPECT_EQ(cQelObjectCounts::indexToElementType(i), szOrder[i]);
        EXPECT_TRUE(cQelObjectCounts::isValidType(szOrder[i]));
    }
    // The last two characters are negative where char is signed, so they must not be used directly
    // as an index into a table.
    for (char cOther : {'u', 'x', 'w', 'P', '\0', '\x80', '\xff'}) {
        EXPECT_EQ(cQelObjectCounts::elementTypeToIndex(cOther), 0u) << cOther;
    }
    // Both 'u' and an unknown character give index 0, so this question is what tells them apart.
    EXPECT_TRUE(cQelObjectCounts::isValidType('u'));
    for (char cOther : {'x', 'w', 'P', '\0'}) EXPECT_FALSE(cQelObjectCounts::isValidType(cOther));
    EXPECT_EQ(cQelObjectCounts::indexToElementType(0), 'u');
    // 13 is one past the last index and falls back to 'u' like 0.
    EXPECT_EQ(cQelObjectCounts::indexToElementType(13), 'u');
}

TEST(ObjectCountsTest, ArithmeticAndSums) {
    cQelObjectCounts counts;
    EXPECT_EQ(counts.uiNumberOfCounters, 13u);
    EXPECT_EQ(counts.evalueAllQelElements(), 0u);
    for (unsigned int i = 1; i < 13; ++i) counts.vecCounters[i] = i;
    counts.uiNumberOfObjectPoints = 7;
    // Counters 1 to 12 hold their own index, so the sum is 12 * 13 / 2 = 78. The call also stores
    // it in counter 0, as the next check shows.
    EXPECT_EQ(counts.evalueAllQelElements(), 78u);
    EXPECT_EQ(counts.vecCounters[0], 78u);
    // The limb kinds y, f, a, c, v, m.
    EXPECT_EQ(counts.getNumberOfMovePoints(), 5u + 6 + 7 + 8 + 11 + 12);

    cQelObjectCounts more = counts;
    more += counts;
    EXPECT_EQ(more.vecCounters[4], 8u);
    EXPECT_EQ(more.uiNumberOfObjectPoints, 14u);
    // A difference that is negative comes right when it is added.
    cQelObjectCounts change;
    // Subtracting from zero wraps around, because the counters are unsigned. Counter 4 becomes
    // 2^32 - 4 with 32 bits, and adding that twice to the 8 in more wraps back to 0.
    change -= counts;
    more += change;
    more += change;
    for (unsigned int uiCounter : more.vecCounters) EXPECT_EQ(uiCounter, 0u);
    EXPECT_EQ(more.uiNumberOfObjectPoints, 0u);
    // Copies own their counters.
    cQelObjectCounts copy = counts;
    copy.vecCounters[1] = 99;
    EXPECT_EQ(counts.vecCounters[1], 1u);
}

// The small tree: r ( l ( y1 ( l ( p1 p2 ) ) p3 y2 ( y3 ( p4 ) ) ) )

TEST(BranchNavigationTest, CountsByKind) {
    SmallTree tree;
    struct CountCase {
        const cQelElement* pElement;
        unsigned int uiAll, uiPoints, uiLists, uiLimbs, uiRoots, uiMovePoints, uiObjectPoints;
    };
    // Element counts include the element itself, object point counts do not. The outer list has 5
    // object points: its three entries and the two of the inner list. The root adds one for its
    // own subobject, which makes 6.
    const std::vector<CountCase> cases = {
        {tree.root, 10, 4, 2, 3, 1, 3, 6}, {tree.outer, 9, 4, 2, 3, 0, 3, 5},
        {tree.y1, 4, 2, 1, 1, 0, 1, 2},    {tree.inner, 3, 2, 1, 0, 0, 0, 2},
        {tree.p1, 1, 1, 0, 0, 0, 0, 0},    {tree.y2, 3, 1, 0, 2, 0, 2, 0},
    };
    for (const CountCase& testCase : cases) {
        SCOPED_TRACE(label(testCase.pElement));
        EXPECT_EQ(testCase.pElement->getNumberOfElements('u'), testCase.uiAll);
        EXPECT_EQ(testCase.pElement->getNumberOfElements('p'), testCase.uiPoints);
        EXPECT_EQ(testCase.pElement->getNumberOfElements('l'), testCase.uiLists);
        EXPECT_EQ(testCase.pElement->getNumberOfElements('y'), testCase.uiLimbs);
        EXPECT_EQ(testCase.pElement->getNumberOfElements('r'), testCase.uiRoots);
        // 'a' is a type that does not occur in this tree and 'x' is no type. Both give 0.
        EXPECT_EQ(testCase.pElement->getNumberOfElements('a'), 0u);
        EXPECT_EQ(testCase.pElement->getNumberOfElements('x'), 0u);
        EXPECT_EQ(testCase.pElement->getNumberOfMovePoints(), testCase.uiMovePoints);
        EXPECT_EQ(testCase.pElement->getNumberOfObjectPoints(), testCase.uiObjectPoints);
    }
    expectCountsConsistent(tree.root);
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p1,p2)),p3,y2(y3(p4))))");
}

TEST(BranchNavigationTest, ElementPoints) {
    SmallTree tree;
    // The indexes used below follow element order: 0 is the root, 1 the outer list, 2 y1, 3 the
    // inner list, 4 p1, 5 p2, 6 p3, 7 y2, 8 y3 and 9 p4.
    const std::vector<cQelElement*> order = tree.inOrder();
    struct PointCase {
        int iFrom;
        char cType;
        long long lNumber;
        bool bAbsolute;
        int iExpected;  // -1: none
    };
    // Counting forward starts with the element itself, so 0 and 1 both give it, and it runs on
    // past its own subobjects: from the inner list, number 4 is p3. Counting back starts with the
    // element before. With a type, just the elements of that type count. Absolute numbers start at
    // the top of the object.
    const std::vector<PointCase> cases = {
        // Untyped, relative.
        {0, 'u', 0, false, 0},
        {0, 'u', 1, false, 0},
        {0, 'u', 10, false, 9},
        {0, 'u', 11, false, -1},
        {0, 'u', -1, false, -1},
        {4, 'u', 0, false, 4},
        {4, 'u', 2, false, 5},
        {4, 'u', 3, false, 6},
        {4, 'u', 6, false, 9},
        {4, 'u', 7, false, -1},
        {4, 'u', -1, false, 3},
        {4, 'u', -2, false, 2},
        {4, 'u', -4, false, 0},
        {4, 'u', -5, false, -1},
        {7, 'u', -1, false, 6},
        {7, 'u', -2, false, 5},
        {7, 'u', 3, false, 9},
        {3, 'u', 3, false, 5},
        {3, 'u', 4, false, 6},
        {3, 'u', -1, false, 2},
        {8, 'u', -2, false, 6},
        // Absolute.
        {9, 'u', 1, true, 0},
        {9, 'u', 5, true, 4},
        {5, 'u', 0, true, 5},
        // Typed: 0 is the element itself whatever its type.
        {0, 'p', 0, false, 0},
        {0, 'p', 1, false, 4},
        {0, 'p', 4, false, 9},
        {0, 'p', 5, false, -1},
        {0, 'y', 2, false, 7},
        {0, 'l', 2, false, 3},
        {0, 'r', 1, false, 0},
        {5, 'p', 1, false, 5},
        {5, 'p', 2, false, 6},
        {5, 'p', -1, false, 4},
        {5, 'p', -2, false, -1},
        {8, 'y', -1, false, 7},
        {8, 'y', -2, false, 2},
        {8, 'p', 1, false, 9},
        {8, 'p', -1, false, 6},
        {3, 'y', 1, false, 7},
        {3, 'l', 1, false, 3},
        {3, 'l', -1, false, 1},
        {9, 'l', 1, true, 1},
        {9, 'p', 2, true, 5},
        // Invalid type characters give nothing, even for 0.
        {0, 'x', 1, false, -1},
        {4, 'x', 0, false, -1},
    };
    for (const PointCase& testCase : cases) {
        const cQelElement* pFound = order[testCase.iFrom]->getConstQelElement(
            testCase.cType, testCase.lNumber, testCase.bAbsolute);
        const cQelElement* pExpected = testCase.iExpected < 0 ? nullptr : order[testCase.iExpected];
        EXPECT_EQ(pFound, pExpected)
            << "from " << label(order[testCase.iFrom]) << " " << testCase.cType << " "
            << testCase.lNumber << (testCase.bAbsolute ? " absolute" : "") << " gave "
            << labelOf(pFound);
        // The overload without a type has to give the same answer as the type 'u'.
        if (testCase.cType == 'u') {
            EXPECT_EQ(
                order[testCase.iFrom]->getConstQelElement(testCase.lNumber, testCase.bAbsolute),
                pExpected);
        }
    }
    // From p1 the first point is p1 itself, so the second one is p2.
    EXPECT_EQ(tree.p1->getQelElement('p', 2), tree.p2);
}

TEST(BranchNavigationTest, NumbersOfElementsMovePointsAndObjectPoints) {
    SmallTree tree;
    const std::vector<cQelElement*> order = tree.inOrder();
    // These are the positions among elements of the same type. The inner list is the second list,
    // and p4 is the fourth point.
    const std::vector<unsigned int> vecTyped = {1, 1, 1, 2, 1, 2, 3, 2, 3, 4};
    // Limbs are numbered in element order, and 0 stands for elements that are no move point.
    const std::vector<unsigned int> vecMove = {0, 0, 1, 0, 0, 0, 0, 2, 3, 0};
    // An element that is no entry of a list has the number of the object point around it. The
    // inner list shares 2 with y1, and y3 and p4 share 6 with y2.
    const std::vector<unsigned int> vecObject = {0, 1, 2, 2, 3, 4, 5, 6, 6, 6};
    for (unsigned int i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(label(order[i]));
        EXPECT_EQ(order[i]->getNumberOfElement(false), i + 1);
        EXPECT_EQ(order[i]->getNumberOfElement(true), vecTyped[i]);
        EXPECT_EQ(order[i]->getNumberOfMovePoint(), vecMove[i]);
        EXPECT_EQ(order[i]->getNumberOfObjectPoint(), vecObject[i]);
    }
}

TEST(BranchNavigationTest, NextElementsInElementOrder) {
    SmallTree tree;
    const std::vector<cQelElement*> order = tree.inOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The walk also leaves a finished branch: after p2, the end of the inner list, comes p3 in
        // the outer list. After the last element comes null.
        EXPECT_EQ(order[i]->getNextQelElement(), i + 1 < order.size() ? order[i + 1] : nullptr)
            << label(order[i]);
    }
    struct NextCase {
        int iFrom;
        char cType;
        int iExpected;
    };
    // The starting element does not count, so from y1 the next 'y' is y2. From p3 the next point
    // is p4, past the two limbs between them.
    const std::vector<NextCase> cases = {
        {0, 'p', 4},  {5, 'p', 6}, {6, 'p', 9},  {9, 'p', -1}, {0, 'y', 2},
        {2, 'y', 7},  {3, 'y', 7}, {8, 'y', -1}, {0, 'l', 1},  {1, 'l', 3},
        {3, 'l', -1}, {5, 'u', 6}, {4, 'r', -1}, {0, 'x', -1}, {2, 'p', 4},
    };
    for (const NextCase& testCase : cases) {
        const cQelElement* pExpected = testCase.iExpected < 0 ? nullptr : order[testCase.iExpected];
        EXPECT_EQ(order[testCase.iFrom]->getNextQelElement(testCase.cType), pExpected)
            << label(order[testCase.iFrom]) << " " << testCase.cType;
    }
}

TEST(BranchNavigationTest, ObjectPointConversions) {
    SmallTree tree;
    // Object point 1 is the outer list, which is element 2 of the root. Object points 2 to 6 are
    // the entries y1, p1, p2, p3 and y2. Number 0 and the number 7 beyond the end give 0.
    const std::vector<std::pair<unsigned int, unsigned int>> fromRoot = {
        {0, 0}, {1, 2}, {2, 3}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 0}};
    for (const auto& [uiObjectPoint, uiElementPoint] : fromRoot) {
        EXPECT_EQ(tree.root->objectPointToElementPoint(uiObjectPoint), uiElementPoint)
            << uiObjectPoint;
        EXPECT_EQ(tree.p4->objectPointToElementPoint(uiObjectPoint, true), uiElementPoint);
    }
    // Both numbers are relative to the element asked. For the outer list y1 is object point 1 and
    // element 2, and p1 is object point 2 and element 4, after the inner list.
    EXPECT_EQ(tree.outer->objectPointToElementPoint(1), 2u);
    EXPECT_EQ(tree.outer->objectPointToElementPoint(2), 4u);
    EXPECT_EQ(tree.outer->objectPointToElementPoint(5), 7u);
    EXPECT_EQ(tree.outer->objectPointToElementPoint(6), 0u);
    EXPECT_EQ(tree.y1->objectPointToElementPoint(2), 4u);
    EXPECT_EQ(tree.p2->objectPointToElementPoint(1), 0u);

    using Points = std::list<unsigned int>;
    // The result lists the object points that contain the element, from the outside in. For p1
    // these are the outer list, y1 and p1 itself.
    EXPECT_EQ(tree.p3->elementPointToObjectPoints('p', 1, true), (Points{1, 2, 3}));
    EXPECT_EQ(tree.root->elementPointToObjectPoints('p', 4), (Points{1, 6}));
    EXPECT_EQ(tree.root->elementPointToObjectPoints('y', 1), (Points{1, 2}));
    // The root lies in none of its own object points, so the list stays empty, as it does for a
    // point that does not exist.
    EXPECT_EQ(tree.root->elementPointToObjectPoints('u', 1), Points{});
    EXPECT_EQ(tree.root->elementPointToObjectPoints('p', 5), Points{});
    EXPECT_EQ(tree.root->getObjectPointsForElement(tree.p2), (Points{1, 2, 4}));
    EXPECT_EQ(tree.p1->getObjectPointsForElement(tree.y3, true), (Points{1, 6}));
    EXPECT_EQ(tree.outer->getObjectPointsForElement(tree.p2), (Points{1, 3}));
    EXPECT_EQ(tree.root->getObjectPointsForElement(nullptr), Points{});
    EXPECT_EQ(tree.root->getObjectPointsForElement(tree.root), Points{});

    EXPECT_EQ(tree.root->typeElementPointToElementPoint('p', 1), 5u);
    EXPECT_EQ(tree.root->typeElementPointToElementPoint('y', 3), 9u);
    EXPECT_EQ(tree.root->typeElementPointToElementPoint('p', 9), 0u);
    EXPECT_EQ(tree.p1->typeElementPointToElementPoint('y', 2, true), 8u);
    // The answer is relative too: counted from p1 as 1, the second point p2 is element 2.
    EXPECT_EQ(tree.p1->typeElementPointToElementPoint('p', 2, false), 2u);
    for (char cType : {'u', 'p', 'x'}) {
        for (bool bAbsolute : {false, true}) {
            // Number 0 stands for the element itself, which is number 1 seen from itself. Neither
            // the type, not even the invalid 'x', nor the absolute flag changes that.
            EXPECT_EQ(tree.p2->typeElementPointToElementPoint(cType, 0, bAbsolute), 1u);
        }
    }
}

// Variables

TEST(BranchVariablesTest, DefinedAndUsedByDirection) {
    SmallTree tree;
    // y1 defines this variable and p1 below it uses it, so defining and using elements can be told
    // apart in the checks.
    cQelVariable* pVariable = tree.y1->definedVariable();
    using Variables = std::list<cQelVariable*>;
    EXPECT_EQ(tree.p1->getDefinedVariables(ED_ABOVE), Variables{pVariable});
    EXPECT_EQ(tree.p1->getDefinedVariables(ED_BELOW), Variables{});
    EXPECT_EQ(tree.root->getDefinedVariables(ED_BELOW), Variables{pVariable});
    EXPECT_EQ(tree.root->getDefinedVariables(ED_THIS), Variables{});
    // ED_ALL covers the way up and the elements below, not the whole object. y1 stands beside p3,
    // so its variable is not found.
    EXPECT_EQ(tree.p3->getDefinedVariables(ED_ALL), Variables{});
    EXPECT_EQ(tree.y1->getDefinedVariables(ED_THIS), Variables{pVariable});
    EXPECT_TRUE(tree.inner->isDefinedVariable(pVariable, ED_ABOVE));
    EXPECT_FALSE(tree.inner->isDefinedVariable(pVariable, ED_THIS_AND_BELOW));
    EXPECT_TRUE(tree.root->isDefinedVariable(pVariable, ED_ALL));

    struct UseCase {
        const cQelElement* pElement;
        edDirection direction;
        bool bUsed;
    };
    // Defining a variable is not using it. y1 itself does not count as a user, and neither does
    // the way up from the inner list, which leads through y1.
    const std::vector<UseCase> cases = {
        {tree.root, ED_BELOW, true},
        {tree.root, ED_THIS, false},
        {tree.y1, ED_BELOW, true},
        {tree.y1, ED_THIS, false},
        {tree.inner, ED_ALL, true},
        {tree.inner, ED_ABOVE, false},
        {tree.p1, ED_THIS, true},
        {tree.p1, ED_ABOVE, false},
        {tree.p2, ED_ALL, false},
        {tree.y2, ED_ALL, false},
        {tree.root, ED_THIS_AND_BELOW, true},
    };
    for (const UseCase& testCase : cases) {
        EXPECT_EQ(testCase.pElement->isUsedVariable(pVariable, testCase.direction), testCase.bUsed)
            << label(testCase.pElement) << " " << testCase.direction;
    }
    EXPECT_EQ(tree.root->getUsedVariables(ED_BELOW), (std::set<cQelVariable*>{pVariable}));
    EXPECT_TRUE(tree.p2->getUsedVariables(ED_ALL).empty());
    EXPECT_TRUE(tree.root->variablesAreDefined({pVariable}, ED_BELOW));
    EXPECT_FALSE(tree.p3->variablesAreDefined({pVariable}, ED_ALL));
    // An empty set counts as defined everywhere, because no variable in it is missing.
    EXPECT_TRUE(tree.p3->variablesAreDefined({}, ED_THIS));
}

TEST(BranchVariablesTest, VariablesAboveComeBeforeThoseBelow) {
    // yA ( l ( yB ( p ) p ) ), yA and yB each define a variable.
    TestLimb* pB = new TestLimb(2, new TestPoint(1), nullptr, true);
    cList* pList = new cList(pB, new TestPoint(2));
    ObjectPtr top(new TestLimb(1, pList, nullptr, true));
    cQelVariable* pA = static_cast<TestLimb*>(top.get())->definedVariable();
    using Variables = std::list<cQelVariable*>;
    // pList lies between the two limbs, so the variable from above it comes first and the one from
    // below it after.
    EXPECT_EQ(pList->getDefinedVariables(ED_ALL), (Variables{pA, pB->definedVariable()}));
    EXPECT_EQ(pB->getDefinedVariables(ED_ALL), (Variables{pA, pB->definedVariable()}));
    // The starting limb is left out for ED_BELOW, so its own variable pA does not appear.
    EXPECT_EQ(top->getDefinedVariables(ED_BELOW), Variables{pB->definedVariable()});
    // Numbering for storing: each path from the top numbers on.
    EXPECT_EQ(top->enumerateVariablesForStoring(4), 6u);
    // The argument 4 is the last number in use. The limbs on the path get 5 and 6 as the values of
    // their variables, and the highest number is returned.
    EXPECT_EQ(pA->getIntegerValue(), 5);
    EXPECT_EQ(pB->definedVariable()->getIntegerValue(), 6);
}

TEST(BranchVariablesTest, ReplaceVariable) {
    SmallTree tree;
    cQelVariable other(nullptr);
    EXPECT_FALSE(tree.root->replaceVariable(nullptr, &other));
    EXPECT_FALSE(tree.root->replaceVariable(tree.y1->definedVariable(), nullptr));
    EXPECT_EQ(tree.p1->usedVariable(), tree.y1->definedVariable());
    EXPECT_TRUE(tree.root->replaceVariable(tree.y1->definedVariable(), &other));
    EXPECT_EQ(tree.p1->usedVariable(), &other);
    // y1 still defines its variable, but with p1 moved over to the other one it has no user left.
    EXPECT_EQ(tree.y1->definedVariable()->getNumberOfUsingElements(), 0u);
    // The object has to go before the variable. At the end of the test, other would be destroyed
    // first, being declared after the tree, while p1 still used it.
    tree.object.reset();
    EXPECT_EQ(other.getNumberOfUsingElements(), 0u);
}

// Validity and removability

TEST(BranchStateTest, ValidityOfEmptyAndFullBranches) {
    ObjectPtr emptyList(new cList(nullptr, nullptr));
    EXPECT_FALSE(emptyList->isValidQelElement());
    EXPECT_FALSE(emptyList->hasUnderAllObjects());
    EXPECT_EQ(emptyList->getNumberOfElements('u'), 1u);
    EXPECT_EQ(emptyList->getNumberOfObjectPoints(), 0u);

    TestRoot emptyRoot;
    EXPECT_FALSE(emptyRoot.isValidQelElement());
    // A root may stand without a main object, so none is missing, yet it is not valid. The empty
    // list above fails both questions.
    EXPECT_TRUE(emptyRoot.hasUnderAllObjects());
    EXPECT_EQ(emptyRoot.getNumberOfElements('r'), 1u);

    SmallTree tree;
    EXPECT_TRUE(tree.root->isValidQelElement());
    EXPECT_TRUE(tree.root->hasUnderAllObjects());
    // The list has its two entries and is valid by itself, but the limb in it has no subobject.
    // Validity looks at one element, hasUnderAllObjects at what lies below as well.
    ObjectPtr incomplete(new cList(new TestPoint(1), new TestLimb(2)));
    EXPECT_TRUE(incomplete->isValidQelElement());
    EXPECT_FALSE(incomplete->hasUnderAllObjects());
}

TEST(BranchStateTest, Removability) {
    SmallTree tree;
    struct RemovableCase {
        const cQelElement* pElement;
        bool bCheckVariables;
        bool bRemovable;
    };
    // A limb can go because its subobject takes its place. y1 stays when variables are checked,
    // since p1 uses the one it defines. Removing p1 would leave the inner list with one entry, and
    // removing p4 would leave y3 with none.
    const std::vector<RemovableCase> cases = {
        {tree.root, false, false}, {tree.outer, false, false}, {tree.inner, false, false},
        {tree.y1, false, true},    {tree.y1, true, false},     {tree.y2, true, true},
        {tree.p1, false, false},   {tree.p4, false, false},
    };
    for (const RemovableCase& testCase : cases) {
        EXPECT_EQ(testCase.pElement->isRemovableElement('u', 0, false, testCase.bCheckVariables),
                  testCase.bRemovable)
            << label(testCase.pElement) << (testCase.bCheckVariables ? " checked" : "");
    }
    EXPECT_TRUE(tree.root->isRemovableElement('y', 2));
    EXPECT_FALSE(tree.root->isRemovableElement('y', 1, false, true));
    EXPECT_FALSE(tree.root->isRemovableElement('p', 1));
    // The tree has ten elements, so number 11 does not exist. In the next check the invalid type
    // leads to no element either, even with number 0.
    EXPECT_FALSE(tree.root->isRemovableElement('u', 11));
    EXPECT_FALSE(tree.root->isRemovableElement('x', 0));

    // A list with one subobject gives way to it; an empty list only where
    // its superior list keeps two others.
    ObjectPtr single(new TestLimb(1, new cList(new TestPoint(1), nullptr)));
    EXPECT_TRUE(single->getNextQelElement()->isRemovableElement());
    cList* pEmpty = new cList(nullptr, nullptr);
    ObjectPtr three(new cList(std::list<cQelElement*>{new TestPoint(1), new TestPoint(2), pEmpty}));
    // Without the empty list its superior list still has the two points it needs. In the object
    // with two entries a single point would be left.
    EXPECT_TRUE(pEmpty->isRemovableElement());
    cList* pEmptyToo = new cList(nullptr, nullptr);
    ObjectPtr two(new cList(new TestPoint(1), pEmptyToo));
    EXPECT_FALSE(pEmptyToo->isRemovableElement());
}

// Collection by direction

TEST(CollectionTest, ElementsByDirectionAndMaximum) {
    SmallTree tree;
    struct CollectCase {
        char cStartType;
        long long lStart;
        char cWanted;
        edDirection direction;
        unsigned long long ulMax;
        std::string szExpected;
    };
    // A start type and number choose the element, and ulMax limits the result, with 0 for no
    // limit. Upwards the nearest element comes first, downwards the elements come in their order.
    // For ED_ALL the element itself comes first, then those above, then those below. A limited
    // search need not give the first matches: with room for two points below the outer list, p3
    // and p4 stay.
    const std::vector<CollectCase> cases = {
        {'p', 1, 'u', ED_ABOVE, 0, "l y1 l r"},
        {'p', 1, 'u', ED_THIS_AND_ABOVE, 0, "p1 l y1 l r"},
        {'p', 1, 'u', ED_BELOW, 0, ""},
        {'u', 2, 'p', ED_BELOW, 0, "p1 p2 p3 p4"},
        {'u', 2, 'u', ED_ALL, 0, "l r y1 l p1 p2 p3 y2 y3 p4"},
        {'u', 2, 'u', ED_THIS, 0, "l"},
        {'y', 1, 'p', ED_THIS, 0, ""},
        {'y', 1, 'y', ED_ALL, 0, "y1"},
        {'p', 1, 'u', ED_ALL, 1, "p1"},
        {'p', 1, 'u', ED_THIS, 1, "p1"},
        {'p', 1, 'u', ED_THIS_AND_BELOW, 1, "p1"},
        {'p', 1, 'u', ED_THIS_AND_ABOVE, 1, "p1"},
        {'p', 1, 'u', ED_ABOVE, 2, "l y1"},
        {'p', 1, 'p', ED_ABOVE, 1, ""},
        {'u', 2, 'p', ED_BELOW, 2, "p3 p4"},
        {'u', 1, 'l', ED_THIS_AND_BELOW, 0, "l l"},
        {'u', 1, 'x', ED_ALL, 0, ""},
        {'p', 5, 'u', ED_ALL, 0, ""},
    };
    for (const CollectCase& testCase : cases) {
        // The elements are compared as text, so a case fixes their order as well as their choice.
        EXPECT_EQ(labels(tree.root->getAllQelElements(testCase.cStartType, testCase.lStart,
                                                      testCase.cWanted, testCase.direction,
                                                      testCase.ulMax)),
                  testCase.szExpected)
            << testCase.cStartType << testCase.lStart << " " << testCase.cWanted << " "
            << testCase.direction << " max " << testCase.ulMax;
    }
    // From anywhere, counted from the master root.
    EXPECT_EQ(labels(tree.p4->getAllQelElements('y', 2, 'p', ED_BELOW, 0, true)), "p4");
    // Number 0 starts at p4 itself, and ED_ABOVE leaves it out.
    EXPECT_EQ(labels(tree.p4->getAllQelElements('u', 0, 'u', ED_ABOVE)), "y3 y2 l r");
}

TEST(CollectionTest, SharesOfALimitedSearch) {
    ObjectPtr list(
        new cList(std::list<cQelElement*>{new TestPoint(1), new TestPoint(2), new TestPoint(3)}));
    EXPECT_EQ(labels(list->getAllQelElementsFromPosition('p', ED_BELOW, 0)), "p1 p2 p3");
    // With less room than matches the result keeps element order. With room to spare, as with the
    // limit 5 below, the same three points come out reversed.
    EXPECT_EQ(labels(list->getAllQelElementsFromPosition('p', ED_BELOW, 2)), "p1 p2");
    // Groups that fit whole go to the front of the result.
    EXPECT_EQ(labels(list->getAllQelElementsFromPosition('p', ED_BELOW, 5)), "p3 p2 p1");
    EXPECT_EQ(labels(list->getAllQelElementsFromPosition('p', ED_THIS, 0)), "");
    EXPECT_EQ(labels(list->getAllQelElementsFromPosition('x', ED_BELOW, 0)), "");

    // A limb whose subobject and superior both match, with room for one:
    // the subobject stays.
    SmallTree tree;
    EXPECT_EQ(labels(tree.y2->getAllQelElementsFromPosition('u', ED_ALL, 1)), "y3");
    // The start itself is missing, unlike in getAllQelElements with ED_ALL. Without a limit the
    // elements above come before those below.
    EXPECT_EQ(labels(tree.y2->getAllQelElementsFromPosition('u', ED_ALL, 0)), "l r y3 p4");
    EXPECT_EQ(labels(tree.p1->getAllQelElementsFromPosition('u', ED_BELOW, 0)), "");
}

// Copying and comparison

TEST(BranchCopyTest, CopiesAreEqualAndIndependent) {
    SmallTree tree;
    // The copy stands on its own: it has no superior, and the ObjectPtr owns it.
    ObjectPtr copy(tree.root->copy(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSuperiorQelElement(), nullptr);
    EXPECT_EQ(describe(copy.get()), describe(tree.root));
    EXPECT_TRUE(copy->equal(*tree.root));
    EXPECT_TRUE(tree.root->equal(*copy));
    expectCountsConsistent(copy.get());

    // The copied point uses the copied limb's variable.
    const TestLimb* pLimbCopy = static_cast<const TestLimb*>(copy->getConstQelElement('y', 1));
    const TestPoint* pPointCopy = static_cast<const TestPoint*>(copy->getConstQelElement('p', 1));
    EXPECT_NE(pLimbCopy->definedVariable(), tree.y1->definedVariable());
    // The copied point must change over to the variable of the copied limb. If it kept the
    // original one, changes to the original object would reach into the copy.
    EXPECT_EQ(pPointCopy->usedVariable(), pLimbCopy->definedVariable());

    // Any element copies the whole object with clone.
    ObjectPtr cloned(tree.p4->clone());
    EXPECT_EQ(describe(cloned.get()), "r(l(y1(l(p1,p2)),p3,y2(y3(p4))))");

    // Differences in data, in shape, and in the variable used.
    ObjectPtr changed(tree.outer->copy(0));
    // One more point makes the two lists differ in shape, and both directions of the comparison
    // have to notice it.
    static_cast<cList*>(changed.get())->addUnderobject(new TestPoint(9), 9);
    EXPECT_FALSE(changed->equal(*tree.outer));
    EXPECT_FALSE(tree.outer->equal(*changed));
    ObjectPtr otherPoint(new cList(new TestPoint(1), new TestPoint(3)));
    EXPECT_FALSE(otherPoint->equal(*tree.inner));
    ObjectPtr noVariable(
        new TestLimb(1, new cList(new TestPoint(1), new TestPoint(2)), nullptr, true));
    // Numbers, shape and the defined variable are as in y1. The difference is that the point here
    // does not use the variable.
    EXPECT_FALSE(noVariable->equal(*tree.y1));
    // Both are lists, and their subobjects are not looked at, so the different second points do
    // not matter.
    EXPECT_TRUE(tree.inner->equalElement(*otherPoint));
    EXPECT_FALSE(tree.inner->equalElement(*tree.y1));
}

TEST(BranchCopyTest, CopiesOfObjectPoints) {
    SmallTree tree;
    struct CopyCase {
        unsigned int uiObjectPoint;
        std::string szExpected;  // empty: no copy
    };
    // The copy is the chosen list entry with the limbs above it, while the lists on the way drop
    // out. Object point 2 is p1, reached through y1 and the inner list, so the copy is y1 directly
    // over p1.
    const std::vector<CopyCase> cases = {
        {1, "y1(l(p1,p2))"}, {2, "y1(p1)"}, {3, "y1(p2)"}, {4, "p3"}, {5, "y2(y3(p4))"}, {6, ""},
    };
    for (const CopyCase& testCase : cases) {
        ObjectPtr copy(tree.outer->copy(testCase.uiObjectPoint));
        EXPECT_EQ(copy ? describe(copy.get()) : "", testCase.szExpected) << testCase.uiObjectPoint;
    }
    // The copy of the limb comes with a variable of its own.
    ObjectPtr part(tree.outer->copy(2));
    const TestLimb* pLimb = static_cast<const TestLimb*>(part.get());
    // The point has to use the variable of the copied limb, even though the list between the two
    // is missing in the copy.
    EXPECT_EQ(static_cast<const TestPoint*>(pLimb->subobject())->usedVariable(),
              pLimb->definedVariable());
    EXPECT_EQ(tree.p1->copy(1), nullptr);

    // Copying one element leaves out its subobjects, so y2 comes without y3. The call without
    // arguments below copies the list itself, empty.
    ObjectPtr single(tree.outer->copyElement('y', 2));
    EXPECT_EQ(describe(single.get()), "y2");
    ObjectPtr listAlone(tree.outer->copyElement());
    EXPECT_EQ(describe(listAlone.get()), "l");
    EXPECT_EQ(tree.outer->copyElement('p', 9), nullptr);
}

// The roots above

TEST(BranchRootTest, QuestionsGoToTheNearestRootAbove) {
    SmallTree tree;
    EXPECT_EQ(tree.p4->getSuperiorRootElement(), tree.root);
    // The cast selects the const overload, which has to find the same root.
    EXPECT_EQ(static_cast<const cQelElement*>(tree.p4)->getSuperiorRootElement(), tree.root);
    // A root is not its own superior, so the search starts one level above the element asked.
    EXPECT_EQ(tree.root->getSuperiorRootElement(), nullptr);
    EXPECT_EQ(tree.p4->getNumberOfDimensions(), 3u);
    EXPECT_EQ(tree.p4->getDimensionMapping(2), 20u);
    EXPECT_EQ(tree.p4->getMasterRoot(), tree.root);

    ObjectPtr free(new cList(new TestPoint(1), new TestPoint(2)));
    const cQelElement* pPoint = free->getConstQelElement(2);
    EXPECT_EQ(pPoint->getSuperiorRootElement(), nullptr);
    // Without a root above, the questions get empty answers: 0 for numbers and lists without
    // domains.
    EXPECT_EQ(pPoint->getNumberOfDimensions(), 0u);
    EXPECT_EQ(pPoint->getDimensionMapping(1), 0u);
    EXPECT_EQ(pPoint->getValidDomains().getNumberOfDomains(), 0u);
    EXPECT_EQ(pPoint->getValidValueDomains().getNumberOfDomains(), 0u);
    // The master root is simply the topmost element, here a list and no root.
    EXPECT_EQ(pPoint->getMasterRoot(), free.get());
}

TEST(ElementBaseTest, TypeNames) {
    const std::vector<std::pair<char, std::string>> cases = {
        {'r', "root"},        {'l', "listelement"},    {'i', "if"},       {'o', "extern object"},
        {'y', "property"},    {'a', "area"},           {'f', "function"}, {'c', "comment"},
        {'v', "set-element"}, {'m', "matrix element"}, {'p', "point"},    {'s', "extern subobject"},
        {'u', "unknown"},     {'x', "unknown"},        {'\0', "unknown"},
    };
    // 'u' is a valid type character for counting, but its name is the same as for characters that
    // are no type.
    for (const auto& [cType, szName] : cases) {
        EXPECT_EQ(cQelElement::getTypeName(cType), szName) << cType;
    }
}

// Counts kept by difference

// A point that counts how often its kind is asked: counting a subtree asks
// every element in it once, so the questions tell how much was counted.
class CountedPoint : public TestPoint {
public:
    explicit CountedPoint(int iNumber) : TestPoint(iNumber) {}
    char getType() const override {
        // The method is const, so the count is kept in a static member, which it may still change.
        ++ulTypeQuestions;
        return 'p';
    }
    // Shared by the points of this class, so it has to be set to 0 before each measured step.
    inline static unsigned long long ulTypeQuestions = 0;
};

TEST(BranchCountsTest, DetachingCountsOnlyWhatLeaves) {
    // Each step detaches every point once from where it is; recounting the
    // whole holder at each detach would ask about n * n / 2 times.
    const unsigned int uiPoints = 2000;
    // The limit allows ten questions for each point, 20000 in all. Recounting at every detach
    // would ask about 2000 * 2000 / 2 = 2000000 times.
    const unsigned long long ulMostQuestions = 10ULL * uiPoints;
    std::vector<cQelElement*> vecPoints;
    std::list<cQelElement*> liLimbs;
    for (unsigned int i = 0; i < uiPoints; ++i) {
        vecPoints.push_back(new CountedPoint(static_cast<int>(i % 50)));
        liLimbs.push_back(new TestLimb(static_cast<int>(i % 50), vecPoints.back()));
    }
    TestRoot* pRoot = new TestRoot();
    ObjectPtr object(pRoot);
    cList* pTop = new cList(new TestPoint(1), new TestPoint(2), pRoot);
    cList* pLimbs = new cList(liLimbs);
    cList* pTaker = new cList(new TestPoint(3), new TestPoint(4));
    // pTop now holds two plain points, the list of the limbs and the taker, so a detached point
    // has several levels above it whose counts must follow.
    pTop->addUnderobjects({pLimbs, pTaker});
    // The steps build on each other: each one finds the points where the one before left them.
    // Changing their order changes what is measured.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"out of their limbs into a list, one by one",
         [&] {
             for (cQelElement* pPoint : vecPoints) pTaker->addUnderobject(pPoint, 1);
         }},
        {"out of a list into a new one",
         [&] {
             pTop->addUnderobject(
                 new cList(std::list<cQelElement*>(vecPoints.begin(), vecPoints.end())));
         }},
        {"into the list of the limbs, one by one",
         [&] {
             for (cQelElement* pPoint : vecPoints) pLimbs->addUnderobject(pPoint, 1);
         }},
        {"deleted one by one, the last first",
         [&] {
             for (auto it = vecPoints.rbegin(); it != vecPoints.rend(); ++it) (*it)->deleteObject();
         }},
    };
    for (const auto& [szName, step] : steps) {
        SCOPED_TRACE(szName);
        // The count is cleared here because building the tree and checking the previous step ask
        // for types as well.
        CountedPoint::ulTypeQuestions = 0;
        step();
        EXPECT_LE(CountedPoint::ulTypeQuestions, ulMostQuestions);
        // This comes after the limit is checked, because looking through the tree may itself ask
        // the points for their type.
        expectCountsConsistent(pRoot);
    }
    // The four points are those made with pTop and pTaker. The limbs are still there, although
    // they have lost their subobjects.
    EXPECT_EQ(pRoot->getNumberOfElements('p'), 4u);
    EXPECT_EQ(pRoot->getNumberOfElements('y'), uiPoints);
}

TEST(BranchCountsTest, CountsAfterEditsEqualAFullRecount) {
    //   r ( l ( l ( p1 p2 p3 ) y1 ( l ( p4 p5 ) ) y2 ( y3 ( p6 ) ) p7 p y ( p ) ) )
    // where the last point and property are the library's own kinds; each
    // way of leaving a holder, destruction among them.
    TestRoot* pRoot = new TestRoot();
    ObjectPtr object(pRoot);
    TestPoint* p1 = new TestPoint(1);
    TestPoint* p2 = new TestPoint(2);
    TestPoint* p3 = new TestPoint(3);
    TestPoint* p4 = new TestPoint(4);
    TestPoint* p6 = new TestPoint(6);
    TestPoint* p7 = new TestPoint(7);
    cList* pFirst = new cList(std::list<cQelElement*>{p1, p2, p3});
    cList* pSecond = new cList(p4, new TestPoint(5));
    TestLimb* y1 = new TestLimb(1, pSecond);
    TestLimb* y3 = new TestLimb(3, p6);
    TestLimb* y2 = new TestLimb(2, y3);
    cPoint* pPoint = new cPoint();
    // This point is kept by name because it outlives the property around it: a later step puts it
    // into a new list.
    cPoint* pHeld = new cPoint();
    cProperty* pProperty = new cProperty(cVectorProperty(1, 1), pHeld);
    cList* pTop = new cList(std::list<cQelElement*>{pFirst, y1, y2, p7, pPoint, pProperty}, pRoot);
    // The order matters, since later steps use what earlier ones left alive. p2, pPoint,
    // pProperty, p6 and y2 are gone after their step and must not be touched again.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a point destroyed in a list", [&] { delete p2; }},
        {"a point of the library destroyed", [&] { delete pPoint; }},
        {"a property destroyed, its point left", [&] { delete pProperty; }},
        {"a list out of a limb into a list", [&] { pFirst->addUnderobject(pSecond, 2); }},
        {"the point of a limb over a limb deleted", [&] { p6->deleteObject(); }},
        {"a limb destroyed, its limb left", [&] { delete y2; }},
        {"entries of a nested list into a new list",
         [&] {
             // The result needs no variable of its own, as the new list enters pTop and belongs to
             // it from then on.
             new cList(std::list<cQelElement*>{p4, p3, pHeld}, pTop);
         }},
        {"all entries replaced by elements from below",
         [&] {
             // p1 and pFirst are named side by side although p1 lies inside pFirst, so it has to
             // leave pFirst first. The entries of pTop that are not named go away.
             pTop->replaceAllUnderobjects({p1, pFirst, p7, y3});
         }},
        {"a list out of a list into a limb", [&] { y3->insertObjectInElement(pSecond); }},
    };
    for (const auto& [szName, step] : steps) {
        SCOPED_TRACE(szName);
        step();
        expectCountsConsistent(pRoot);
    }
    // pFirst has lost its points and then pSecond, so it is the empty l. pSecond gave up p4 and
    // holds p5 below y3.
    EXPECT_EQ(describe(pRoot), "r(l(p1,l,p7,y3(l(p5))))");
}

// Wide and deep trees

TEST(LargeTreeTest, AListOfManyPoints) {
    // With this many entries, work that walks the whole list for each insertion would make the
    // test very slow.
    const unsigned int uiPoints = 100000;
    cList* pList = new cList(nullptr, nullptr);
    ObjectPtr object(pList);
    // Each point enters the list itself, in front of the others.
    for (unsigned int i = uiPoints; i > 0; --i) new TestPoint(static_cast<int>(i % 50), pList);
    EXPECT_EQ(pList->getNumberOfUnderobjects(), uiPoints);
    EXPECT_EQ(pList->getNumberOfElements('p'), uiPoints);
    // The list itself is the one element beyond the points. For the same reason the last point is
    // element uiPoints + 1 but point number uiPoints.
    EXPECT_EQ(pList->getNumberOfElements('u'), uiPoints + 1);
    EXPECT_EQ(pList->getNumberOfObjectPoints(), uiPoints);

    cQelElement* pLast = pList->getQelElement(uiPoints + 1);
    ASSERT_NE(pLast, nullptr);
    EXPECT_EQ(pLast, pList->getUnderobject(uiPoints));
    EXPECT_EQ(pLast->getNumberOfElement(), uiPoints + 1);
    EXPECT_EQ(pLast->getNumberOfElement(true), uiPoints);
    EXPECT_EQ(pLast->getNumberOfObjectPoint(), uiPoints);
    EXPECT_EQ(pLast->getNextQelElement(), nullptr);
    // From element 100001 going back 100000 leads to element 1, the list. The cast comes before
    // the minus sign, because negating the unsigned number would give a large positive one.
    EXPECT_EQ(pLast->getConstQelElement(-static_cast<long long>(uiPoints)), pList);
    EXPECT_EQ(pList->objectPointToElementPoint(uiPoints), uiPoints + 1);
    EXPECT_EQ(pList->getQelElement('p', uiPoints), pLast);

    // This deletes the last entry, which is pLast, so that pointer must not be used from here on.
    EXPECT_TRUE(pList->removeObject(uiPoints));
    EXPECT_EQ(pList->getNumberOfElements('p'), uiPoints - 1);
    // The position lies beyond the end of the list and is accepted all the same.
    EXPECT_TRUE(pList->addUnderobject(new TestPoint(1), uiPoints + 5));
    EXPECT_EQ(pList->getNumberOfObjectPoints(), uiPoints);
    // The list costs 1 and each point 3, which gives 300001 for 100000 points.
    EXPECT_EQ(pList->getTimeNeed(), 1 + 3ULL * uiPoints);
    object.reset();
}

TEST(LargeTreeTest, AChainOfNestedListsAndLimbs) {
    // l ( p2000 y2000 ( l ( p1999 y1999 ( ... l ( p1 y1 ( p0 ) ) ) ) ) )
    const unsigned int uiLevels = 2000;
    TestPoint* pDeepest = new TestPoint(0);
    cQelElement* pInner = pDeepest;
    for (unsigned int i = 1; i <= uiLevels; ++i) {
        // Each round wraps what exists so far into a limb and puts that behind a new point, so the
        // deepest point stays the last element.
        pInner = new cList(new TestPoint(static_cast<int>(i % 50)),
                           new TestLimb(static_cast<int>(i), pInner));
    }
    ObjectPtr top(pInner);
    // A level adds a list, a point and a limb, and the deepest point comes on top: 3 * 2000 + 1 =
    // 6001.
    const unsigned int uiElements = 3 * uiLevels + 1;
    EXPECT_EQ(top->getNumberOfElements('u'), uiElements);
    EXPECT_EQ(top->getNumberOfElements('l'), uiLevels);
    EXPECT_EQ(top->getNumberOfMovePoints(), uiLevels);
    // Each list has two entries, the point and the limb, which makes 4000 object points.
    EXPECT_EQ(top->getNumberOfObjectPoints(), 2 * uiLevels);

    EXPECT_EQ(top->getQelElement(uiElements), pDeepest);
    EXPECT_EQ(pDeepest->getNumberOfElement(), uiElements);
    EXPECT_EQ(pDeepest->getNumberOfObjectPoint(), 2 * uiLevels);
    // From element 6001 a step of 1 - 6001 = -6000 leads back to element 1, the top list.
    EXPECT_EQ(pDeepest->getConstQelElement(1 - static_cast<long long>(uiElements)), top.get());
    EXPECT_EQ(pDeepest->getMasterRoot(), top.get());
    EXPECT_EQ(top->getNextQelElement('p'), top->getQelElement(2));
    EXPECT_EQ(pDeepest->getAllQelElements('u', 0, 'l', ED_ABOVE).size(), uiLevels);
    EXPECT_EQ(top->getAllQelElementsFromPosition('y', ED_BELOW).size(), uiLevels);
    // The deepest point lies in one entry of each list, the limb, so it belongs to one object
    // point per level.
    EXPECT_EQ(pDeepest->getObjectPointsForElement(pDeepest, true).size(), uiLevels);
    // The last object point is the innermost limb, which stands directly before the deepest point.
    EXPECT_EQ(top->objectPointToElementPoint(2 * uiLevels), uiElements - 1);

    ObjectPtr copy(pDeepest->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->equal(*top));
    // A level costs 5: 1 for the list, 3 for the point and 1 for the limb. The deepest point adds
    // the final 3, which makes 10003.
    EXPECT_EQ(top->getTimeNeed(), static_cast<unsigned long long>(uiLevels) * 5 + 3);
    // Editing deep down keeps the counts of every level.
    EXPECT_TRUE(top->insertElement(new TestLimb(7), 'u', uiElements, true));
    EXPECT_EQ(top->getNumberOfMovePoints(), uiLevels + 1);
    // The new limb sits right above the deepest point, so it is the last of the 2001 limbs. The
    // result -3 says that it went the full three steps up.
    EXPECT_EQ(top->moveLimbElement('y', uiLevels + 1, -3), -3);
    // Moving a limb changes its place but not the number of limbs, so the count at the top must
    // stay as it was.
    EXPECT_EQ(top->getNumberOfMovePoints(), uiLevels + 1);
}

}  // namespace
