// The element a converter groups its elements into: nothing, the element
// itself, or a balanced tree of lists of at most 8 that takes the elements
// over, in their order.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "algorithms/nTidyQelObjects/nBalanceLists.h"
#include "converter/nBalancedElement.h"
#include "elements/cList.h"
#include "tests/algorithms/nTidyQelObjects/listShapeTestSupport.h"
#include "tests/elements/elementTestSupport.h"

namespace {

using namespace qelTest;

// Points 1 to n, with a null entry after every third.
std::list<cQelElement*> pointsWithNulls(int n) {
    std::list<cQelElement*> liElements;
    for (int i = 1; i <= n; ++i) {
        liElements.push_back(new TestPoint(i));
        if (i % 3 == 0) liElements.push_back(nullptr);
    }
    return liElements;
}

TEST(nBalancedElementTest, ElementsAreGroupedIntoListsOfAtMostEight) {
    struct Case {
        int n;
        const char* szShape;
    };
    for (const Case& testCase : std::vector<Case>{{0, ""},
                                                  {1, "p"},
                                                  {2, "2"},
                                                  {8, "8"},
                                                  {9, "(2,2,2,3)"},
                                                  {17, ""},
                                                  {65, ""},
                                                  {600, ""}}) {
        std::list<cQelElement*> liElements = pointsWithNulls(testCase.n);
        ObjectPtr top(nConvertToQel::createBalancedElement(liElements));
        if (testCase.n == 0) {
            EXPECT_EQ(top, nullptr);
            EXPECT_TRUE(liElements.empty());
            continue;
        }
        ASSERT_NE(top, nullptr) << testCase.n;
        EXPECT_EQ(top->getSuperiorQelElement(), nullptr) << testCase.n;
        std::vector<int> vecExpected;
        for (int i = 1; i <= testCase.n; ++i) vecExpected.push_back(i);
        EXPECT_EQ(pointOrder(top.get()), vecExpected) << testCase.n;
        // The shape of a balanced list of the same points, and where given
        // the shape written out.
        std::list<cQelElement*> liSame = pointsWithNulls(testCase.n);
        liSame.remove(nullptr);
        ObjectPtr same(testCase.n == 1
                           ? liSame.front()
                           : qel::algorithms::nTidyQelObjects::nBalanceLists::createBalancedList(
                                 liSame, nConvertToQel::ulMaxListUnderobjects));
        EXPECT_EQ(shapeOf(top.get()), shapeOf(same.get())) << testCase.n;
        if (*testCase.szShape != '\0') {
            EXPECT_EQ(shapeOf(top.get()), testCase.szShape) << testCase.n;
        }
        // A single element stays in the list; a new list takes them all.
        EXPECT_EQ(liElements.size(), testCase.n == 1 ? 1u : 0u) << testCase.n;
        for (cQelElement* pElement : subtreeOf(top.get())) {
            if (auto* pList = dynamic_cast<cList*>(pElement)) {
                EXPECT_LE(pList->getNumberOfUnderobjects(), 8u) << testCase.n;
                EXPECT_GE(pList->getNumberOfUnderobjects(), 2u) << testCase.n;
            }
        }
    }
}

}  // namespace
