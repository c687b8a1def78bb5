// List balancing: the shapes of the grouped trees, flattening of nested
// lists, and rebalancing of lists inside an object.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "algorithms/nTidyQelObjects/nBalanceLists.h"
#include "elements/cList.h"
#include "elements/cRoot.h"
#include "tests/algorithms/nTidyQelObjects/listShapeTestSupport.h"
#include "tests/elements/elementTestSupport.h"

namespace {

using namespace qelTest;
using namespace qel::algorithms::nTidyQelObjects::nBalanceLists;
using tElements = std::list<cQelElement*>;

// A list element that counts its destructions.
class CountedList : public cList {
public:
    using cList::cList;
    // The counter is shared by all objects of the class and by all tests, so a test that reads it
    // sets it to 0 first.
    ~CountedList() override { ++iDestroyed; }
    static int iDestroyed;
};
int CountedList::iDestroyed = 0;

// Both ends are included, and a last number below the first gives an empty list, which the case of
// 0 elements relies on. The points come from new and need a list or another element to take them
// over.
std::list<cQelElement*> points(int iFirst, int iLast) {
    std::list<cQelElement*> liPoints;
    for (int i = iFirst; i <= iLast; ++i) liPoints.push_back(new TestPoint(i));
    return liPoints;
}

std::vector<int> numbers(int iFirst, int iLast) {
    std::vector<int> vecNumbers;
    for (int i = iFirst; i <= iLast; ++i) vecNumbers.push_back(i);
    return vecNumbers;
}

// Every list below the top one has between 2 and ulMax subobjects; the top
// one may hold three with ulMax 2.
void expectBounded(cQelElement* pTop, unsigned long ulMax) {
    for (cQelElement* pElement : subtreeOf(pTop)) {
        if (cList* pList = dynamic_cast<cList*>(pElement)) {
            if (pList == pTop) {
                EXPECT_LE(pList->getNumberOfUnderobjects(), std::max(ulMax, 3UL));
            } else {
                // A nested list with fewer than two subobjects would be a level without use, so a
                // single leftover has to stand directly in the list above.
                EXPECT_LE(pList->getNumberOfUnderobjects(), ulMax);
                EXPECT_GE(pList->getNumberOfUnderobjects(), 2u);
            }
        }
    }
}

// The shape of 16 points in eight pairs, or of 17 with three in the last group.
std::string eightTwos(bool bLastThree) {
    return std::string("(2,2,2,2,2,2,2,") + (bLastThree ? "3)" : "2)");
}

// Points 1 to n, grouped with at most ulMax per list, must give the shape szShape as shapeOf
// writes it.
struct BalancedCase {
    int n;
    unsigned long ulMax;
    std::string szShape;
};

TEST(nBalanceListsTest, BalancedListsHaveTheShapesOfTheGrouping) {
    // The lowest groups are only as big as needed, and the levels above are filled up to the
    // maximum. So 65 points with maximum 8 form 31 pairs and a group of three, and these 32 lists
    // then form four lists of eight. A last element is not left alone where the group before it
    // can take it: 9 gives 2, 2, 2, 3. With maximum 2 it stays single instead, as in ((2,2),p).
    const std::vector<BalancedCase> vecCases{
        {0, 8, "0"},
        {1, 8, "1"},
        {8, 8, "8"},
        {9, 8, "(2,2,2,3)"},
        {17, 8, "(3,3,3,3,3,2)"},
        {20, 8, "(3,3,3,3,3,3,2)"},
        // The group before the last pair takes all but the last two.
        {25, 8, "(4,4,4,4,4,3,2)"},
        // An exact power of m gets no extra level.
        {64, 8, "(8,8,8,8,8,8,8,8)"},
        {65, 8,
         "(" + eightTwos(false) + "," + eightTwos(false) + "," + eightTwos(false) + "," +
             eightTwos(true) + ")"},
        {3, 2, "3"},
        {4, 2, "(2,2)"},
        {5, 2, "((2,2),p)"},
        {8, 2, "((2,2),(2,2))"},
        {5, 0, "((2,2),p)"},
        {5, 1, "((2,2),p)"},
        {5, 4, "(2,3)"},
        {10, 3, "((2,2,2),(2,2))"},
        // A later pass with m + 1 left splits off the last pair.
        {18, 4, "((2,2,2,2),(2,2,2),(2,2))"},
    };
    for (const BalancedCase& testCase : vecCases) {
        std::list<cQelElement*> liElements = points(1, testCase.n);
        ObjectPtr list(createBalancedList(liElements, testCase.ulMax));
        EXPECT_EQ(shapeOf(list.get()), testCase.szShape)
            << testCase.n << " into " << testCase.ulMax;
        // Grouping may add levels but must not change the order of the points.
        EXPECT_EQ(pointOrder(list.get()), numbers(1, testCase.n));
        EXPECT_EQ(list->getSuperiorQelElement(), nullptr);
        // A maximum of 0 or 1 works like 2, since lists of fewer than two elements could never
        // bring the number down.
        expectBounded(list.get(), std::max(testCase.ulMax, 2UL));
        expectCountsConsistent(list.get());
    }
}

TEST(nBalanceListsTest, GroupingReportsWhetherItChangedTheElements) {
    std::list<cQelElement*> liElements = points(1, 8);
    const std::list<cQelElement*> liBefore = liElements;
    EXPECT_FALSE(createListUnderobjectTree(liElements, 8));
    // The same pointers in the same order, not just equal contents: a list that fits is left
    // alone.
    EXPECT_EQ(liElements, liBefore);
    liElements.push_back(new TestPoint(9));
    EXPECT_TRUE(createListUnderobjectTree(liElements, 8));
    // The nine points are replaced in the list itself by the four new lists that hold them.
    EXPECT_EQ(liElements.size(), 4u);
    // The grouped elements have no common superior yet; the new list joins them into one tree that
    // can be checked and destroyed as a whole.
    ObjectPtr list(new cList(liElements));
    EXPECT_EQ(pointOrder(list.get()), numbers(1, 9));
}

TEST(nBalanceListsTest, BalancedListTakesTheElementsFromTheirFormerSuperior) {
    std::list<cQelElement*> liPoints = points(1, 3);
    // A limb is no list, so the grouping has to move it as one element together with the point
    // below it.
    TestLimb* pLimb = new TestLimb(1, new TestPoint(4));
    liPoints.push_back(pLimb);
    ObjectPtr oldList(new cList(liPoints));
    // This holds copies of the pointers while the elements still stand in the old list. The null
    // pointer added next must be passed over: the shape below counts five elements, not six.
    std::list<cQelElement*> liElements = static_cast<cList*>(oldList.get())->getUnderobjects();
    liElements.push_back(nullptr);
    liElements.push_back(new TestPoint(5));
    ObjectPtr list(createBalancedList(liElements, 2));
    // The old list must let go of its elements, or both trees would hold the same ones and destroy
    // them twice.
    EXPECT_EQ(static_cast<cList*>(oldList.get())->getNumberOfUnderobjects(), 0u);
    EXPECT_EQ(shapeOf(list.get()), "((2,2),p)");
    // Three steps up from the limb: its pair, the list of the two pairs, and the top list.
    EXPECT_EQ(pLimb->getSuperiorQelElement()->getSuperiorQelElement()->getSuperiorQelElement(),
              list.get());
    EXPECT_EQ(pointOrder(list.get()), numbers(1, 5));
    expectCountsConsistent(list.get());
}

TEST(nBalanceListsTest, EliminatingListTreesFlattensAndDestroysTheInnerLists) {
    CountedList::iDestroyed = 0;
    cList* pInnermost = new CountedList(new TestPoint(3), new TestPoint(4));
    cList* pInner = new CountedList(new TestPoint(2), pInnermost);
    ObjectPtr list(new cList(tElements{new TestPoint(1), pInner, new TestPoint(5)}));
    // The outer list is changed in place and returned, so pointers to it stay valid.
    EXPECT_EQ(eliminateListTree(static_cast<cList*>(list.get())), list.get());
    EXPECT_EQ(describe(list.get()), "l(p1,p2,p3,p4,p5)");
    // Both nested lists are destroyed, while their points live on in the outer list.
    EXPECT_EQ(CountedList::iDestroyed, 2);
    expectCountsConsistent(list.get());
    EXPECT_EQ(eliminateListTree(nullptr), nullptr);
}

TEST(nBalanceListsTest, EliminatingKeepsAListThatWouldBeLeftWithOneElement) {
    // The nested list's only element cannot stand alone in the outer list:
    // nothing changes, and nothing is lost.
    CountedList::iDestroyed = 0;
    ObjectPtr list(new cList(tElements{new CountedList(tElements{new TestPoint(1)})}));
    eliminateListTree(static_cast<cList*>(list.get()));
    EXPECT_EQ(describe(list.get()), "l(l(p1))");
    EXPECT_EQ(CountedList::iDestroyed, 0);
}

TEST(nBalanceListsTest, EliminatingListTreesOfAnObjectFlattensEachListApart) {
    cList* pFirst = new cList(new TestPoint(1), new cList(new TestPoint(2), new TestPoint(3)));
    cList* pSecond = new cList(new cList(new TestPoint(4), new TestPoint(5)), new TestPoint(6));
    // The limbs stand between the outer list and the lists below them. Flattening must stop there,
    // so the points of the two limbs are not mixed and the limbs stay apart.
    ObjectPtr root(new cRoot(new cList(new TestLimb(1, pFirst), new TestLimb(2, pSecond))));
    EXPECT_EQ(eliminateListTrees(root.get()), root.get());
    EXPECT_EQ(describe(root.get()), "r(l(y1(l(p1,p2,p3)),y2(l(p4,p5,p6))))");
    expectCountsConsistent(root.get());
    EXPECT_EQ(eliminateListTrees(nullptr), nullptr);
}

TEST(nBalanceListsTest, BalancingRegroupsOnlyListsThatAreTooLong) {
    ObjectPtr root(new cRoot(new cList(points(1, 9))));
    // The list is regrouped in place inside the root, so this pointer is used through all the
    // steps below.
    cList* pList = static_cast<cList*>(root->getQelElement('l', 1));
    // Nine elements are just within a maximum of 9; only a greater number leads to regrouping.
    EXPECT_EQ(balanceList(pList, 9), pList);
    EXPECT_EQ(shapeOf(pList), "9");
    balanceList(pList, 8);
    EXPECT_EQ(shapeOf(pList), "(2,2,2,3)");
    EXPECT_EQ(pointOrder(root.get()), numbers(1, 9));
    expectCountsConsistent(root.get());
    // The plain balancing groups the four lists as elements, it does not
    // flatten them.
    balanceList(pList, 3);
    // Four lists are too many for 3, so they are put into two pairs. The lists of 2, 2, 2 and 3
    // points stay whole, one level deeper.
    EXPECT_EQ(shapeOf(pList), "((2,2),(2,3))");
    EXPECT_EQ(pointOrder(root.get()), numbers(1, 9));
    EXPECT_EQ(balanceList(nullptr, 2), nullptr);
}

TEST(nBalanceListsTest, BalancingListTreesFlattensWhenAnyLevelIsTooLong) {
    // Nothing too long: no change.
    ObjectPtr shallow(new cList(
        tElements{new cList(points(1, 3)), new cList(points(4, 6)), new cList(points(7, 9))}));
    // The top list and the three nested ones hold three elements each, within the maximum of 4.
    balanceListTree(static_cast<cList*>(shallow.get()), 4);
    EXPECT_EQ(shapeOf(shallow.get()), "(3,3,3)");
    // The top is too long for two: flattened and grouped anew.
    balanceListTree(static_cast<cList*>(shallow.get()), 0);
    // The maximum 0 works like 2. Nine points give four pairs and point 9, then two pairs of pairs
    // and point 9, and at last one list of these two beside point 9.
    EXPECT_EQ(shapeOf(shallow.get()), "(((2,2),(2,2)),p)");
    EXPECT_EQ(pointOrder(shallow.get()), numbers(1, 9));
    expectCountsConsistent(shallow.get());

    // Only a nested list is too long.
    CountedList::iDestroyed = 0;
    ObjectPtr deep(new cList(new CountedList(points(1, 5)), new TestPoint(6)));
    // The top list has just two elements, but the nested one has five. That is enough to flatten
    // the whole tree to six points, which are then grouped in pairs.
    balanceListTree(static_cast<cList*>(deep.get()), 4);
    EXPECT_EQ(shapeOf(deep.get()), "(2,2,2)");
    // The nested list is destroyed in the flattening and not used again for a new group.
    EXPECT_EQ(CountedList::iDestroyed, 1);
    EXPECT_EQ(pointOrder(deep.get()), numbers(1, 6));
    EXPECT_EQ(balanceListTree(nullptr, 2), nullptr);
}

TEST(nBalanceListsTest, BalancingAnObjectReachesListsBelowOtherElements) {
    // The lists below the limbs are flat at the start, so plain balancing and balancing of list
    // trees must give the same shapes.
    for (bool bListTrees : {false, true}) {
        ObjectPtr root(new cRoot(new cList(new TestLimb(1, new cList(points(1, 9))),
                                           new TestLimb(2, new cList(points(10, 12))))));
        EXPECT_EQ(balanceQelTreeLists(root.get(), 8, bListTrees), root.get());
        // The element after the limb is the list below it. Its nine points exceed 8 and are
        // regrouped, while the three points of the other limb stay as they are.
        EXPECT_EQ(shapeOf(root->getQelElement('y', 1)->getNextQelElement()), "(2,2,2,3)");
        EXPECT_EQ(shapeOf(root->getQelElement('y', 2)->getNextQelElement()), "3");
        EXPECT_EQ(pointOrder(root.get()), numbers(1, 12));
        expectCountsConsistent(root.get());
    }
}

}  // namespace
