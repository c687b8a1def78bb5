// Collecting the elements of a type by direction over the element kinds:
// roots with a sub-root, lists, properties and points; the order of the
// answers and the sharing of a maximum between the parts of the tree.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "tests/elements/rootTestSupport.h"

using namespace qel;
using namespace qelTest;

namespace {

// r1(l1(p1, y1(l2(p2, p3)), p4), r2(p5)): a root whose main object is a
// list, with one sub-root over a point.
struct KindsTree {
    cPoint* p1 = newPoint({1, 1});
    cPoint* p2 = newPoint({2, 2});
    cPoint* p3 = newPoint({3, 3});
    cPoint* p4 = newPoint({4, 4});
    cPoint* p5 = newPoint({5, 5});
    cList* l2 = new cList(p2, p3);
    cProperty* y1 = new cProperty(property(1, {1, 2, 3}), l2);
    cList* l1 = new cList(std::list<cQelElement*>{p1, y1, p4});
    RootPtr root{new cRoot(l1)};
    cRoot* r2 = new cRoot(p5, root.get());

    std::string names(const std::list<cQelElement*>& liElements) const {
        const std::map<const cQelElement*, std::string> mapNames = {
            {root.get(), "r1"}, {r2, "r2"}, {l1, "l1"}, {l2, "l2"}, {y1, "y1"},
            {p1, "p1"},         {p2, "p2"}, {p3, "p3"}, {p4, "p4"}, {p5, "p5"}};
        std::string szNames;
        for (const cQelElement* pElement : liElements) {
            const auto it = mapNames.find(pElement);
            szNames += (szNames.empty() ? "" : " ") + (it == mapNames.end() ? "?" : it->second);
        }
        return szNames;
    }
};

// One collection from an element and the names it must answer.
struct Case {
    cQelElement* pFrom;
    char cWanted;
    edDirection direction;
    unsigned long long ulMax;
    std::string szExpected;
};

void expectAnswers(const KindsTree& tree, const std::vector<Case>& cases) {
    for (const Case& testCase : cases) {
        const std::list<cQelElement*> liFound = testCase.pFrom->getAllQelElementsFromPosition(
            testCase.cWanted, testCase.direction, testCase.ulMax);
        EXPECT_EQ(tree.names(liFound), testCase.szExpected)
            << tree.names({testCase.pFrom}) << " " << testCase.cWanted << " " << testCase.direction
            << " max " << testCase.ulMax;
        if (testCase.ulMax != 0) {
            EXPECT_LE(liFound.size(), testCase.ulMax);
        }
    }
}

TEST(collectionByDirection, EveryKindAnswersInItsOrder) {
    KindsTree tree;
    ASSERT_EQ(tree.r2->getSuperiorQelElement(), tree.root.get());
    const edDirection outside = static_cast<edDirection>(7);
    const std::vector<Case> cases = {
        // Upwards: nearest first, up to the master root.
        {tree.p2, 'u', ED_ABOVE, 0, "l2 y1 l1 r1"},
        {tree.p2, 'u', ED_THIS_AND_ABOVE, 0, "l2 y1 l1 r1"},
        {tree.p5, 'u', ED_ABOVE, 0, "r2 r1"},
        {tree.p3, 'y', ED_ABOVE, 0, "y1"},
        {tree.p3, 'l', ED_ABOVE, 1, "l2"},
        {tree.l2, 'r', ED_ABOVE, 0, "r1"},
        // Downwards: pre-order, a sub-root after the main object.
        {tree.p2, 'u', ED_BELOW, 0, ""},
        {tree.root.get(), 'p', ED_BELOW, 0, "p1 p2 p3 p4 p5"},
        {tree.root.get(), 'u', ED_THIS_AND_BELOW, 0, "l1 p1 y1 l2 p2 p3 p4 r2 p5"},
        {tree.y1, 'p', ED_BELOW, 0, "p2 p3"},
        {tree.root.get(), 'r', ED_BELOW, 0, "r2"},
        // Both ways: the part above first.
        {tree.l1, 'u', ED_ALL, 0, "r1 p1 y1 l2 p2 p3 p4"},
        {tree.y1, 'l', ED_ALL, 0, "l1 l2"},
        {tree.p4, 'u', ED_ALL, 0, "l1 r1"},
        // Nothing: the element alone, a direction outside the range, a type
        // that does not exist.
        {tree.l1, 'u', ED_THIS, 0, ""},
        {tree.y1, 'u', ED_THIS, 0, ""},
        {tree.p1, 'u', ED_THIS, 0, ""},
        {tree.l1, 'u', outside, 0, ""},
        {tree.y1, 'u', outside, 0, ""},
        {tree.p1, 'u', outside, 0, ""},
        {tree.root.get(), 'x', ED_ALL, 0, ""},
        {tree.y1, 'x', ED_ALL, 0, ""},
        {tree.p1, 'x', ED_ABOVE, 0, ""},
    };
    expectAnswers(tree, cases);
}

TEST(collectionByDirection, AMaximumIsSharedBetweenThePartsOfTheTree) {
    KindsTree tree;
    const std::vector<Case> cases = {
        {tree.l2, 'p', ED_BELOW, 1, "p2"},
        {tree.l2, 'p', ED_BELOW, 2, "p2 p3"},
        // The sub-root's point is sampled before the main object fills the
        // maximum.
        {tree.root.get(), 'p', ED_BELOW, 2, "p5 p1"},
        {tree.root.get(), 'p', ED_BELOW, 3, "p5 p4 p1"},
        // A group that fits whole goes in front of the groups taken before
        // it (smallest first), so a limited answer is no pre-order.
        {tree.l1, 'p', ED_BELOW, 5, "p3 p2 p4 p1"},
        // A property whose subobject and superior both match, with room for
        // one: the subobject stays.
        {tree.y1, 'l', ED_ALL, 1, "l2"},
        {tree.y1, 'l', ED_ALL, 2, "l1 l2"},
        {tree.p2, 'u', ED_ABOVE, 2, "l2 y1"},
        // The largest maximum does not wrap around in the shares.
        {tree.r2, 'p', ED_BELOW, ULLONG_MAX, "p5"},
        {tree.l2, 'u', ED_ALL, ULLONG_MAX, "y1 l1 r1 p3 p2"},
        {tree.root.get(), 'p', ED_BELOW, ULLONG_MAX, "p3 p2 p4 p1 p5"},
    };
    expectAnswers(tree, cases);
}

TEST(collectionByDirection, TheStartIsAddedByItsNumber) {
    KindsTree tree;
    // p2 by its number, with and without itself.
    EXPECT_EQ(tree.names(tree.root->getAllQelElements('p', 2, 'u', ED_THIS_AND_ABOVE)),
              "p2 l2 y1 l1 r1");
    EXPECT_EQ(tree.names(tree.root->getAllQelElements('p', 2, 'u', ED_ABOVE)), "l2 y1 l1 r1");
    EXPECT_EQ(tree.names(tree.root->getAllQelElements('p', 2, 'p', ED_ALL, 1)), "p2");
    EXPECT_EQ(tree.names(tree.root->getAllQelElements('y', 1, 'p', ED_THIS_AND_BELOW)), "p2 p3");
    // Counted from the master root, from anywhere.
    EXPECT_EQ(tree.names(tree.p5->getAllQelElements('l', 1, 'l', ED_THIS_AND_BELOW, 0, true)),
              "l1 l2");
}

}  // namespace
