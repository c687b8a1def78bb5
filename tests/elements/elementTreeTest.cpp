// A small object of lists, property elements and points built with the
// element constructors: navigation, counting, evaluation, editing, copying,
// comparison, deletion and the XML text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "values/cQelVariable.h"

namespace {

using namespace qelTest;
using qel::cList;
using qel::cPoint;
using qel::cProperty;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cVectorPosition;
using qel::cVectorProperty;
using tKinds = std::vector<unsigned int>;
using tElements = std::vector<const cQelElement*>;

// These numbers are given to property() when an element is built and come back in the kinds a
// collector records, so the expected lists below are written with them.
constexpr unsigned int uiRgb = 1;
constexpr unsigned int uiGray = 2;
constexpr unsigned int uiLayer = 100;
constexpr unsigned int uiTransparency = 200;

// The vector is local and gone when this returns, so the point must not depend on it. With a
// superior the new point is entered there and belongs to that object; without one the caller has
// to insert or delete it.
cPoint* newPoint(std::initializer_list<double> values, cQelElement* pSuperior = nullptr) {
    const cVectorPosition vector = position(values);
    return new cPoint(&vector, pSuperior);
}

// The object, in element order (element point in brackets):
//   [1] L0 list
//   [2]   P4 point (4, 4)
//   [3]   Y1 property colour RGB (W, 20, 30)
//   [4]     L1 list
//   [5]       Y3 property greyscale (7)
//   [6]         P1 point (1, V)
//   [7]       P2 point (2, 2)
//   [8]   L2 list
//   [9]     Y2 property transparency (0.5)
//  [10]       P3 point (3, 3)
//  [11]     Pbg background point
//  [12]     Pnone point without position
// Object points from L0: P4 1, Y1 2, Y3 3, P2 4, L2 5, Y2 6, Pbg 7, Pnone 8.
class ElementTreeTest : public ::testing::Test {
protected:
    // Builds the object mostly from the bottom up, because a constructor takes the elements below
    // it. The variables come first, with V = 1 and W = 10, since the vectors are bound to them
    // before the elements are made.
    void SetUp() override {
        pV = new cQelVariable(nullptr);
        pV->setValue(1);
        pW = new cQelVariable(nullptr);
        pW->setValue(10);

        // The 0 only holds the place of element 2, counted from 1, which the next line binds to V.
        // P1 therefore evaluates to (1, 1).
        cVectorPosition vecP1 = position({1, 0});
        vecP1.setVariable(2, pV);
        pP1 = new cPoint(&vecP1);
        pY3 = new cProperty(property(uiGray, {7}), pP1);
        pP2 = newPoint({2, 2});
        pL1 = new cList(pY3, pP2);
        cVectorProperty vecRgb = property(uiRgb, {0, 20, 30});
        vecRgb.setVariable(1, pW);
        pY1 = new cProperty(vecRgb, pL1);

        // An empty position vector makes the background point, which is still reported in an
        // evaluation, with an empty position. A point built with no vector at all is not reported.
        const cVectorPosition background = position({});
        pPbg = new cPoint(&background);
        pPnone = new cPoint();
        pL2 = new cList(pPbg, pPnone);
        // Entered into their superiors by the constructors.
        pY2 = new cProperty(property(uiTransparency, {0.5}), nullptr, pL2);
        pP3 = newPoint({3, 3}, pY2);

        // Y1 and L2 are given as entries here. P4 is entered through its superior on the next line
        // and goes to the front, which makes it element 2 and object point 1.
        pL0 = new cList(pY1, pL2);
        pP4 = newPoint({4, 4}, pL0);

        // Index i holds the element with number i + 1. The three lists after it keep the same
        // order within their kind, so index i there is number i + 1 of that type.
        order = {pL0, pP4, pY1, pL1, pY3, pP1, pP2, pL2, pY2, pP3, pPbg, pPnone};
        points = {pP4, pP1, pP2, pP3, pPbg, pPnone};
        properties = {pY1, pY3, pY2};
        lists = {pL0, pL1, pL2};
    }

    // Runs after each test, including those that changed the object. The object has to go before
    // the variables, or the counts of using elements below would not be 0.
    void TearDown() override {
        // A test that has already deleted the whole object sets pL0 to nullptr so that it is not
        // deleted twice.
        if (pL0 != nullptr) cQelElement::deleteObject(pL0);
        // No element is left to use the variables.
        EXPECT_EQ(pV->getNumberOfUsingElements(), 0u);
        EXPECT_EQ(pW->getNumberOfUsingElements(), 0u);
        delete pV;
        delete pW;
    }

    // The points reached by evaluating from an element, with their kinds.
    static std::vector<std::pair<std::vector<double>, tKinds>> evaluate(const cQelElement& element,
                                                                        unsigned int uiPoint = 0) {
        PositionCollector collector;
        // Point 0 stands for the whole object, another number for a single object point. The
        // evaluation is expected to succeed, so a test for a missing object point must call
        // evalueObjectSimple itself.
        EXPECT_TRUE(element.evalueObjectSimple(collector, uiPoint));
        std::vector<std::pair<std::vector<double>, tKinds>> result;
        for (const SeenPoint& seen : collector.seen) result.push_back({seen.position, seen.kinds});
        return result;
    }

    // Each count takes in the element itself and everything below it. As the object holds nothing
    // but lists, properties and points, the first number is the sum of the next three, for example
    // 12 = 3 + 3 + 6 for L0.
    void expectCounts(const cQelElement& element, unsigned int uiAll, unsigned int uiLists,
                      unsigned int uiProperties, unsigned int uiPoints, unsigned int uiMovePoints,
                      unsigned int uiObjectPoints) const {
        EXPECT_EQ(element.getNumberOfElements('u'), uiAll);
        EXPECT_EQ(element.getNumberOfElements('l'), uiLists);
        EXPECT_EQ(element.getNumberOfElements('y'), uiProperties);
        EXPECT_EQ(element.getNumberOfElements('p'), uiPoints);
        EXPECT_EQ(element.getNumberOfMovePoints(), uiMovePoints);
        EXPECT_EQ(element.getNumberOfObjectPoints(), uiObjectPoints);
    }

    // TearDown deletes both variables, so a test that deletes one itself must put a new one in its
    // place.
    cQelVariable* pV = nullptr;
    cQelVariable* pW = nullptr;
    // Plain pointers into one object that is deleted as a whole from pL0. Once a test has removed
    // and deleted an element, its pointer here must not be used any more.
    cList* pL0 = nullptr;
    cList* pL1 = nullptr;
    cList* pL2 = nullptr;
    cProperty* pY1 = nullptr;
    cProperty* pY2 = nullptr;
    cProperty* pY3 = nullptr;
    cPoint* pP1 = nullptr;
    cPoint* pP2 = nullptr;
    cPoint* pP3 = nullptr;
    cPoint* pP4 = nullptr;
    cPoint* pPbg = nullptr;
    cPoint* pPnone = nullptr;
    std::vector<cQelElement*> order;
    std::vector<cQelElement*> points;
    std::vector<cQelElement*> properties;
    std::vector<cQelElement*> lists;
};

// Each pair names an element and the one directly above it. L0 has nothing above it and is its own
// master root.
TEST_F(ElementTreeTest, Superiors) {
    const std::vector<std::pair<cQelElement*, cQelElement*>> superiors = {
        {pL0, nullptr}, {pP4, pL0}, {pY1, pL0}, {pL1, pY1}, {pY3, pL1},  {pP1, pY3},
        {pP2, pL1},     {pL2, pL0}, {pY2, pL2}, {pP3, pY2}, {pPbg, pL2}, {pPnone, pL2}};
    for (const auto& [pElement, pSuperior] : superiors) {
        EXPECT_EQ(pElement->getSuperiorQelElement(), pSuperior) << pElement->getNumberOfElement();
        EXPECT_EQ(pElement->getMasterRoot(), pL0);
    }
    // The vectors inside an element lead back to that element, so the one that defines a value can
    // be found from the value.
    EXPECT_EQ(pY1->getProperty()->getDefiningQelElement(), pY1);
    EXPECT_EQ(pP3->getPosition()->getDefiningQelElement(), pP3);
}

TEST_F(ElementTreeTest, ElementOrderNextAndPrevious) {
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i + 1);
        cQelElement* pElement = order[i];
        // With false the number counts elements of all types; with true, as in the test by type
        // character, only those of the element's own type.
        EXPECT_EQ(pElement->getNumberOfElement(false), i + 1);
        EXPECT_EQ(pL0->getQelElement(static_cast<long long>(i + 1)), pElement);
        // With true the count starts at the top of the object, wherever the call is made: P3 is
        // element 10 itself and still finds element 1.
        EXPECT_EQ(pP3->getQelElement(static_cast<long long>(i + 1), true), pElement);
        EXPECT_EQ(pElement->getNextQelElement(), i + 1 < order.size() ? order[i + 1] : nullptr);
        EXPECT_EQ(pElement->getQelElement(-1), i > 0 ? order[i - 1] : nullptr);
        // Both 0 and 1 name the element itself: forward counting begins with it as 1, while -1 is
        // already the element before it.
        EXPECT_EQ(pElement->getQelElement(0), pElement);
    }
    EXPECT_EQ(pL0->getQelElement(13), nullptr);
    // Relative counting goes on past the end of a subtree.
    EXPECT_EQ(pP2->getQelElement(3), pY2);
    // Y1 is element 3 and counts as 1, so 6 leads to element 8, which is L2. Backwards from Pbg,
    // element 11, four steps lead to element 7, P2.
    EXPECT_EQ(pY1->getQelElement(6), pL2);
    EXPECT_EQ(pPbg->getQelElement(-4), pP2);
}

TEST_F(ElementTreeTest, ElementNumbersByTypeCharacter) {
    const std::vector<std::pair<char, std::vector<cQelElement*>*>> kinds = {
        {'p', &points}, {'y', &properties}, {'l', &lists}};
    for (const auto& [cType, pElements] : kinds) {
        SCOPED_TRACE(cType);
        // pNext is carried from one turn to the next, so the walk by type is checked as one
        // unbroken chain and not just from each element alone.
        cQelElement* pNext = pL0;
        for (size_t i = 0; i < pElements->size(); ++i) {
            cQelElement* pElement = (*pElements)[i];
            EXPECT_EQ(pElement->getNumberOfElement(true), i + 1);
            EXPECT_EQ(pL0->getQelElement(cType, static_cast<long long>(i + 1)), pElement);
            // The walk by type starts at L0, which is itself the first list.
            if (pElement != pL0) pNext = pNext->getNextQelElement(cType);
            EXPECT_EQ(pNext, pElement);
        }
        // The last element of a type has no next one, and a number one past the last finds nothing
        // either.
        EXPECT_EQ(pElements->back()->getNextQelElement(cType), nullptr);
        EXPECT_EQ(pL0->getQelElement(cType, static_cast<long long>(pElements->size() + 1)),
                  nullptr);
    }
    // Backward search by type follows element order, not the way up: Y2 comes before Pbg but does
    // not stand above it. P4 comes before the first property and so finds none.
    EXPECT_EQ(pPbg->getQelElement('y', -1), pY2);
    EXPECT_EQ(pP2->getQelElement('y', -1), pY3);
    EXPECT_EQ(pP2->getQelElement('y', -2), pY1);
    EXPECT_EQ(pP4->getQelElement('y', -1), nullptr);
    // Here too the start counts when it has the type: P1 is 1, P2 is 2 and P3 is 3.
    EXPECT_EQ(pP1->getQelElement('p', 3), pP3);
    // Turns a number within a type into a number over all types: the fourth point is P3, element
    // 10, and the second property is Y3, element 5.
    EXPECT_EQ(pL0->typeElementPointToElementPoint('p', 4), 10u);
    EXPECT_EQ(pL0->typeElementPointToElementPoint('y', 2), 5u);
}

// Object points number the entries of lists in element order. An element that is no entry itself
// takes the number of the nearest entry above it, so P1 has the 3 of Y3, and L0, with no list
// above it, has 0.
TEST_F(ElementTreeTest, ObjectPointsAndMovePoints) {
    const std::vector<std::pair<cQelElement*, unsigned int>> objectPoints = {
        {pL0, 0}, {pP4, 1}, {pY1, 2}, {pL1, 2}, {pY3, 3},  {pP1, 3},
        {pP2, 4}, {pL2, 5}, {pY2, 6}, {pP3, 6}, {pPbg, 7}, {pPnone, 8}};
    for (const auto& [pElement, uiObjectPoint] : objectPoints) {
        EXPECT_EQ(pElement->getNumberOfObjectPoint(), uiObjectPoint)
            << pElement->getNumberOfElement();
        // Move points number the properties alone, in element order. Lists and points have 0.
        EXPECT_EQ(pElement->getNumberOfMovePoint(), pElement == pY1   ? 1u
                                                    : pElement == pY3 ? 2u
                                                    : pElement == pY2 ? 3u
                                                                      : 0u);
    }
    // The result names each list entry passed on the way down to the element: P1 is reached
    // through Y1 (2) and then Y3 (3).
    EXPECT_EQ(pL0->getObjectPointsForElement(pP1), (std::list<unsigned int>{2, 3}));
    EXPECT_EQ(pL0->getObjectPointsForElement(pP3), (std::list<unsigned int>{5, 6}));
    EXPECT_EQ(pL0->getObjectPointsForElement(pPnone), (std::list<unsigned int>{5, 8}));
    EXPECT_EQ(pL0->elementPointToObjectPoints('p', 4), (std::list<unsigned int>{5, 6}));

    // Index n holds the element number of the entry that is object point n. Object points run from
    // 1 to 8 here, so both 0 and 9 give 0, which is no element.
    const std::vector<unsigned int> topElements = {0, 2, 3, 5, 7, 8, 9, 11, 12, 0};
    for (unsigned int uiPoint = 0; uiPoint < topElements.size(); ++uiPoint) {
        EXPECT_EQ(pL0->objectPointToElementPoint(uiPoint), topElements[uiPoint]) << uiPoint;
    }
}

TEST_F(ElementTreeTest, CountsByKind) {
    // all, lists, properties, points, move points, object points
    expectCounts(*pL0, 12, 3, 3, 6, 3, 8);
    // The five are Y1, L1, Y3, P1 and P2. The two object points are the entries of L1, Y3 and P2.
    expectCounts(*pY1, 5, 1, 2, 2, 2, 2);
    expectCounts(*pL1, 4, 1, 1, 2, 1, 2);
    expectCounts(*pL2, 5, 1, 1, 3, 1, 3);
    // Y2 has a point below it but no list, so it has no object points.
    expectCounts(*pY2, 2, 0, 1, 1, 1, 0);
    expectCounts(*pPbg, 1, 0, 0, 1, 0, 0);
    // A type character that fits no element of this object gives 0.
    EXPECT_EQ(pL0->getNumberOfElements('x'), 0u);
    EXPECT_EQ(pL0->getNumberOfElements('a'), 0u);
    EXPECT_TRUE(pL0->hasUnderAllObjects());
}

TEST_F(ElementTreeTest, PropertiesApplyBelowOnlyOutermostFirst) {
    const std::vector<std::pair<std::vector<double>, tKinds>> expected = {
        {{4, 4}, {}}, {{1, 1}, {uiRgb, uiGray}}, {{2, 2}, {uiRgb}}, {{3, 3}, {uiTransparency}},
        {{}, {}},
    };
    // Five entries for six points: Pnone has no position and is left out, while Pbg appears with
    // an empty one. P1 stands under both Y1 and Y3 and so carries two kinds, the outer one first.
    EXPECT_EQ(evaluate(*pL0), expected);

    PositionCollector collector;
    EXPECT_TRUE(pL0->evalueObjectSimple(collector));
    ASSERT_EQ(collector.seen.size(), 5u);
    // Index 1 is P1. Its definers are the property elements themselves, in the same order as the
    // kinds.
    EXPECT_EQ(collector.seen[1].definers, (tElements{pY1, pY3}));
    // The property vector reaches the receiver with the variable's value now.
    EXPECT_EQ(valuesOf(*pY1->getProperty()), (std::vector<double>{10, 20, 30}));
}

TEST_F(ElementTreeTest, EvaluationOfOneObjectPoint) {
    using tSeen = std::vector<std::pair<std::vector<double>, tKinds>>;
    // Object point 3 is Y3, yet the colour of Y1 is there too: properties above the chosen object
    // point still apply.
    EXPECT_EQ(evaluate(*pL0, 3), (tSeen{{{1, 1}, {uiRgb, uiGray}}}));
    // Object point 5 is the list L2, which gives P3 and Pbg. Pnone in the same list gives nothing.
    EXPECT_EQ(evaluate(*pL0, 5), (tSeen{{{3, 3}, {uiTransparency}}, {{}, {}}}));
    // Object point 8 is Pnone: it exists, so the evaluation succeeds, but there is no position to
    // report. Object point 9 does not exist, and that is what makes the result false.
    EXPECT_EQ(evaluate(*pL0, 8), tSeen{});
    PositionCollector collector;
    EXPECT_FALSE(pL0->evalueObjectSimple(collector, 9));
    EXPECT_TRUE(collector.seen.empty());
}

TEST_F(ElementTreeTest, ReceiverFalseStopsTheWalk) {
    // The collector answers false at point number uiStop. Stopping at the fifth and last point
    // still makes the whole evaluation false; with 6 that number is never reached, so it ends true
    // with all 5 points.
    for (size_t uiStop = 1; uiStop <= 6; ++uiStop) {
        PositionCollector collector(uiStop);
        EXPECT_EQ(pL0->evalueObjectSimple(collector), uiStop > 5) << uiStop;
        EXPECT_EQ(collector.seen.size(), std::min<size_t>(uiStop, 5)) << uiStop;
    }
}

TEST_F(ElementTreeTest, ElementWiseEvaluation) {
    ElementCollector byProperty;
    // With 'y' a property is handed over whole and not entered, so Y3 below Y1 is not reported.
    // Lists are still walked through, and points outside a property come singly.
    EXPECT_TRUE(pL0->evalueObjectSimple(byProperty, 0, {'y'}));
    EXPECT_EQ(byProperty.elements, (tElements{pP4, pY1, pY2, pPbg}));

    ElementCollector byNothing;
    // Without types to stop at, the walk goes down to the points, and the kinds gathered on the
    // way are the same as for positions.
    EXPECT_TRUE(pL0->evalueObjectSimple(byNothing, 0, {}));
    EXPECT_EQ(byNothing.elements, (tElements{pP4, pP1, pP2, pP3, pPbg}));
    EXPECT_EQ(byNothing.kinds[1], (tKinds{uiRgb, uiGray}));
    EXPECT_EQ(byNothing.kinds[2], (tKinds{uiRgb}));
}

TEST_F(ElementTreeTest, InsertObjects) {
    // Naming L1 as superior in the constructor enters the point as the first entry of that list.
    cPoint* pFront = newPoint({5, 5}, pL1);
    EXPECT_EQ(pL1->getUnderobject(1), pFront);
    cPoint* pBehind = newPoint({6, 6});
    // The fourth point is now P2, after P4, pFront and P1, so the new point lands behind P2 in L1.
    ASSERT_TRUE(pL0->insertObjectInElement(pBehind, 'p', 4, false));
    EXPECT_EQ(pL1->getNumberOfUnderobjects(), 4u);
    EXPECT_EQ(pL1->getUnderobject(4), pBehind);
    expectCounts(*pL0, 14, 3, 3, 8, 3, 10);
    EXPECT_EQ(pFront->getNumberOfElement(), 5u);
    EXPECT_EQ(pBehind->getNumberOfElement(true), 5u);
    // Two more entries come before Y2, so the object point P3 belongs to moves from 6 to 8.
    EXPECT_EQ(pP3->getNumberOfObjectPoint(), 8u);
    // Nothing goes into a point.
    cPoint* pRefused = newPoint({7, 7});
    EXPECT_FALSE(pP4->insertObjectInElement(pRefused));
    // A refused object is not taken over: it still belongs to the caller, who has to delete it.
    delete pRefused;
    expectCounts(*pL0, 14, 3, 3, 8, 3, 10);
}

TEST_F(ElementTreeTest, InsertElementAbovePoint) {
    cProperty* pLayer = new cProperty(property(uiLayer, {1}));
    // The new property steps between L0 and P4, the first point, and takes over its place as list
    // entry. That is why the object points stay at 8 while the move points rise to 4.
    ASSERT_TRUE(pL0->insertElement(pLayer, 'p', 1));
    EXPECT_EQ(pP4->getSuperiorQelElement(), pLayer);
    EXPECT_EQ(pLayer->getSuperiorQelElement(), pL0);
    expectCounts(*pL0, 13, 3, 4, 6, 4, 8);
    // The new property comes first in element order, so the later ones move up by one.
    EXPECT_EQ(pY2->getNumberOfMovePoint(), 4u);
    EXPECT_EQ(evaluate(*pL0)[0].second, (tKinds{uiLayer}));
}

TEST_F(ElementTreeTest, OverwriteSubobject) {
    cPoint* pNew = newPoint({9, 9});
    // The second list is L1. Its four elements give way to one point: 12 - 4 + 1 = 9 elements, and
    // the object points fall from 8 to 6 because the two entries of L1 are gone.
    ASSERT_TRUE(pL0->overwriteObjectWithObject(pNew, 'l', 2, true));
    EXPECT_EQ(pNew->getSuperiorQelElement(), pY1);
    expectCounts(*pL0, 9, 2, 2, 5, 2, 6);
    // The replaced points were deleted, and with them the use of V.
    EXPECT_EQ(pV->getNumberOfUsingElements(), 0u);
    EXPECT_EQ(evaluate(*pL0)[1], (std::pair<std::vector<double>, tKinds>{{9, 9}, {uiRgb}}));
}

TEST_F(ElementTreeTest, RemoveObject) {
    // Valid numbers are 1 to 8. Outside them nothing is removed, as the unchanged counts show.
    EXPECT_FALSE(pL0->removeObject(0));
    EXPECT_FALSE(pL0->removeObject(9));
    expectCounts(*pL0, 12, 3, 3, 6, 3, 8);
    // Object point 7 is Pbg. Pnone behind it moves from 8 to 7, and the evaluation loses one of
    // its five points.
    ASSERT_TRUE(pL0->removeObject(7, true));
    EXPECT_EQ(pL2->getNumberOfUnderobjects(), 2u);
    expectCounts(*pL0, 11, 3, 3, 5, 3, 7);
    EXPECT_EQ(pPnone->getNumberOfObjectPoint(), 7u);
    EXPECT_EQ(evaluate(*pL0).size(), 4u);
}

TEST_F(ElementTreeTest, CutPropertyElement) {
    // Cuts out the third property alone; what stood below it moves up into its place. P3 becomes
    // the first entry of L2, so the number of object points does not change.
    cQelElement* pCut = pL0->cutElement('y', 3);
    ASSERT_EQ(pCut, pY2);
    EXPECT_EQ(pY2->getSuperiorQelElement(), nullptr);
    EXPECT_EQ(pY2->getNumberOfElements('u'), 1u);
    EXPECT_EQ(pP3->getSuperiorQelElement(), pL2);
    EXPECT_EQ(pL2->getUnderobject(1), pP3);
    expectCounts(*pL0, 11, 3, 2, 6, 2, 8);
    EXPECT_EQ(evaluate(*pL0)[3].second, tKinds{});
    // The cut element is no longer part of the object, so deleting the object would not reach it.
    pCut->deleteObject();
    // A point has nothing to take its place.
    EXPECT_EQ(pL0->cutElement('p', 1), nullptr);
    expectCounts(*pL0, 11, 3, 2, 6, 2, 8);
}

TEST_F(ElementTreeTest, MovePropertyUp) {
    // Direction -1 moves Y2 one element up, above L2, and the result repeats the direction of a
    // move that was made. 0 means that nothing moved.
    EXPECT_EQ(pL0->moveLimbElement('y', 3, -1), -1);
    EXPECT_EQ(pY2->getSuperiorQelElement(), pL0);
    EXPECT_EQ(pL2->getSuperiorQelElement(), pY2);
    EXPECT_EQ(pP3->getSuperiorQelElement(), pL2);
    expectCounts(*pL0, 12, 3, 3, 6, 3, 8);
    // Never to the top of the object.
    EXPECT_EQ(pL0->moveLimbElement('y', 3, -1), 0);
    const std::vector<std::pair<std::vector<double>, tKinds>> seen = evaluate(*pL0);
    ASSERT_EQ(seen.size(), 5u);
    // Y2 now stands above the whole list, so its transparency reaches the background point as well
    // as P3.
    EXPECT_EQ(seen[3].second, (tKinds{uiTransparency}));
    EXPECT_EQ(seen[4].second, (tKinds{uiTransparency}));
}

TEST_F(ElementTreeTest, MovePropertyDownIntoTheListEntries) {
    const auto before = evaluate(*pL0);
    // Moving down past L1 has to serve both of its entries, so Y1 ends above P2 and a second
    // colour property stands above Y3. That is the one element and one move point more.
    EXPECT_EQ(pL0->moveLimbElement('y', 1, 1), 1);
    EXPECT_EQ(pL1->getSuperiorQelElement(), pL0);
    EXPECT_EQ(pP2->getSuperiorQelElement(), pY1);
    expectCounts(*pL0, 13, 3, 4, 6, 4, 8);
    // Each entry got the colour: the points look as before.
    EXPECT_EQ(evaluate(*pL0), before);
    // The second colour property is bound to W as well and has not just taken over its value.
    EXPECT_EQ(pW->getNumberOfUsingElements(), 2u);
}

TEST_F(ElementTreeTest, CopyAndCompareDeeply) {
    // 0 asks for the whole object; a number asks for that object point.
    cQelElement* pCopy = pL0->copy(0);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->getSuperiorQelElement(), nullptr);
    EXPECT_TRUE(pCopy->equal(*pL0));
    EXPECT_TRUE(pL0->equal(*pCopy));
    expectCounts(*pCopy, 12, 3, 3, 6, 3, 8);
    for (size_t i = 0; i < order.size(); ++i) {
        const cQelElement* pCopied = pCopy->getQelElement(static_cast<long long>(i + 1));
        ASSERT_NE(pCopied, nullptr);
        EXPECT_NE(pCopied, order[i]);
        EXPECT_EQ(pCopied->getType(), order[i]->getType());
    }
    EXPECT_EQ(evaluate(*pCopy), evaluate(*pL0));
    // The copy shares no element with the original but uses the same variable, so V now has two
    // users.
    EXPECT_EQ(pV->getNumberOfUsingElements(), 2u);

    // A change deep down makes them differ.
    static_cast<cPoint*>(pCopy->getQelElement('p', 3))->getPosition()->setValue(1, 5);
    EXPECT_FALSE(pCopy->equal(*pL0));
    cQelElement::deleteObject(pCopy);
    EXPECT_EQ(pV->getNumberOfUsingElements(), 1u);

    // Called on a point deep in the object, clone() still gives a copy of the whole object.
    cQelElement* pClone = pP3->clone();
    EXPECT_TRUE(pClone->equal(*pL0));
    cQelElement::deleteObject(pClone);
}

TEST_F(ElementTreeTest, CopyOfAnObjectPointBringsTheLimbsAbove) {
    cVectorPosition vecP1 = position({1, 0});
    vecP1.setVariable(2, pV);
    cVectorProperty vecRgb = property(uiRgb, {0, 20, 30});
    vecRgb.setVariable(1, pW);
    // Only the chain of limbs above object point 3 is expected: colour, greyscale, point. The
    // lists and their other entries are left out.
    cQelElement* pExpected =
        new cProperty(vecRgb, new cProperty(property(uiGray, {7}), new cPoint(&vecP1)));
    cQelElement* pPart = pL0->copy(3);
    ASSERT_NE(pPart, nullptr);
    EXPECT_TRUE(pPart->equal(*pExpected));
    cQelElement::deleteObject(pPart);
    cQelElement::deleteObject(pExpected);

    // Copies the second property, Y3, without what is below it, so the comparison is also made for
    // the element alone.
    std::unique_ptr<cQelElement> alone(pL0->copyElement('y', 2));
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->equalElement(*pY3));
    EXPECT_EQ(alone->getNumberOfElements('u'), 1u);
    EXPECT_EQ(pL0->copy(9), nullptr);
}

TEST_F(ElementTreeTest, DeleteFromAnyElementAndVariablesFirst) {
    // A variable destroyed first leaves its value in the position.
    pV->setValue(6);
    delete pV;
    // TearDown reads and deletes pV, so a new variable has to take the place of the deleted one.
    pV = new cQelVariable(nullptr);
    // The position no longer refers to a variable. It keeps the 6 as a plain value, so P1
    // evaluates to (1, 6).
    EXPECT_FALSE(pP1->getPosition()->isVariable(2));
    EXPECT_EQ(evaluate(*pL0)[1].first, (std::vector<double>{1, 6}));

    // Deleting from a point deep down deletes the whole object.
    cQelElement::deleteObject(pP3);
    pL0 = nullptr;
}

TEST(ElementTreeXmlTest, ListOfPointsAndProperty) {
    cQelVariable variable(nullptr);
    // The XML text writes a bound element as a variable tag holding the variable's present value,
    // hence the 3 in the expected text.
    variable.setIntegerValue(3);
    cVectorPosition vecPosition = position({1, 2});
    vecPosition.setVariable(2, &variable);
    const cVectorPosition background = position({});
    cList* pList = new cList(
        std::list<cQelElement*>{new cPoint(&vecPosition), new cPoint(&background),
                                new cProperty(property(uiRgb, {10, 20.25, 30}), new cPoint())});
    // The two special points differ in the text as well: the one with an empty position becomes a
    // background tag, the one without a position an empty point tag.
    EXPECT_EQ(elementXml(*pList),
              "<list>\n"
              "<point>\n<vector type=\"position\">\n<value>1</value>\n<variable>3</variable>\n"
              "</vector>\n</point>\n"
              "<background/>\n"
              "<property>\n<vector type=\"property.colorRGB\">\n<value>10</value>\n"
              "<value>20.25</value>\n<value>30</value>\n</vector>\n<point/>\n</property>\n"
              "</list>\n");
    cQelElement::deleteObject(pList);
    // Only the local vector still uses it.
    EXPECT_EQ(variable.getNumberOfUsingElements(), 1u);
}

}  // namespace
