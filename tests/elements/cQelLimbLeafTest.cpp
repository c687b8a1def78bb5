// The limb and leaf bases: counting and numbering with one subobject or
// none, limbs without subobject, leaves, copying of object points through
// limbs, comparison, and destructors that only unlink.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "tests/elements/elementTestSupport.h"

namespace {

using namespace qelTest;

// Joins the labels in list order with one blank between them, so a single string comparison checks
// the content and the order of a result. An empty list gives an empty string.
std::string labels(const std::list<cQelElement*>& liElements) {
    std::string text;
    for (const cQelElement* pElement : liElements) {
        if (!text.empty()) text += " ";
        text += label(pElement);
    }
    return text;
}

TEST(LimbTest, PropertyOverAPoint) {
    TestPoint* pPoint = new TestPoint(1);
    // The limb is element 1 and its point element 2. Positive numbers count on from the element
    // asked, beginning with itself at 1, and negative ones climb: -1 is the element directly
    // above, -2 finds nothing here because the limb is the top.
    ObjectPtr limb(new TestLimb(1, pPoint));
    EXPECT_EQ(limb->getNumberOfElements('u'), 2u);
    EXPECT_EQ(limb->getNumberOfElements('p'), 1u);
    EXPECT_EQ(limb->getNumberOfElements('y'), 1u);
    EXPECT_EQ(limb->getNumberOfElements('l'), 0u);
    EXPECT_EQ(limb->getNumberOfElements('x'), 0u);
    EXPECT_EQ(limb->getNumberOfMovePoints(), 1u);
    EXPECT_EQ(limb->getNumberOfObjectPoints(), 0u);
    EXPECT_EQ(limb->getConstQelElement(2), pPoint);
    EXPECT_EQ(limb->getConstQelElement('p', 1), pPoint);
    EXPECT_EQ(limb->getConstQelElement(3), nullptr);
    EXPECT_EQ(pPoint->getConstQelElement(-1), limb.get());
    EXPECT_EQ(pPoint->getConstQelElement('y', -1), limb.get());
    EXPECT_EQ(pPoint->getConstQelElement(-2), nullptr);
    EXPECT_EQ(limb->getNextQelElement(), pPoint);
    EXPECT_EQ(limb->getNextQelElement('p'), pPoint);
    // The search for the next element starts behind the limb itself, so asking for another 'y'
    // finds none although the limb is one.
    EXPECT_EQ(limb->getNextQelElement('y'), nullptr);
    EXPECT_EQ(pPoint->getNextQelElement(), nullptr);
    EXPECT_TRUE(limb->isValidQelElement());
    EXPECT_TRUE(limb->hasUnderAllObjects());
    EXPECT_TRUE(limb->isMovable());
    EXPECT_TRUE(limb->isLimb());
    EXPECT_FALSE(limb->isBranch());
    EXPECT_EQ(pPoint->getNumberOfElement(), 2u);
    EXPECT_EQ(limb->getNumberOfMovePoint(), 1u);
    EXPECT_EQ(pPoint->getNumberOfMovePoint(), 0u);
    // Nothing in this tree starts an object point, so 0 stands for "no such element" here, and
    // even object point 1 gets it.
    EXPECT_EQ(limb->objectPointToElementPoint(0), 0u);
    EXPECT_EQ(limb->objectPointToElementPoint(1), 0u);
}

TEST(LimbTest, StackedLimbsUnderARoot) {
    // r ( y1 ( y2 ( p1 ) ) )
    TestRoot* pRoot = new TestRoot();
    ObjectPtr root(pRoot);
    TestPoint* pPoint = new TestPoint(1);
    TestLimb* pInner = new TestLimb(2, pPoint);
    TestLimb* pOuter = new TestLimb(1, pInner, pRoot);
    EXPECT_EQ(describe(pRoot), "r(y1(y2(p1)))");
    // Move points are numbered from the top down, y1 before y2. A point has no move point of its
    // own and answers 0, which is no valid number.
    EXPECT_EQ(pOuter->getNumberOfMovePoint(), 1u);
    EXPECT_EQ(pInner->getNumberOfMovePoint(), 2u);
    EXPECT_EQ(pPoint->getNumberOfMovePoint(), 0u);
    EXPECT_EQ(pRoot->getNumberOfMovePoints(), 2u);
    // Counted from the root: r is 1, y1 is 2, y2 is 3 and p1 is 4. With true, y2 answers 2 instead
    // of its place 3.
    EXPECT_EQ(pPoint->getNumberOfElement(), 4u);
    EXPECT_EQ(pInner->getNumberOfElement(true), 2u);
    // The limbs start no object point: all lie in the root's main object.
    EXPECT_EQ(pPoint->getNumberOfObjectPoint(), 1u);
    EXPECT_EQ(pInner->getNumberOfObjectPoint(), 1u);
    EXPECT_EQ(pRoot->getNumberOfObjectPoints(), 1u);
    // Object point 1 begins at the element right under the root, which is y1 at element 2, not at
    // the point at the end of the limbs.
    EXPECT_EQ(pRoot->objectPointToElementPoint(1), 2u);
    EXPECT_EQ(pOuter->getSuperiorRootElement(), pRoot);
    expectCountsConsistent(pRoot);
}

TEST(LimbTest, LimbWithoutSubobject) {
    // l ( y1 p2 )
    TestLimb* pLimb = new TestLimb(1);
    TestPoint* pPoint = new TestPoint(2);
    ObjectPtr list(new cList(pLimb, pPoint));
    // Validity needs a subobject, but the counts work without one: the limb counts itself as one
    // element and keeps its move point.
    EXPECT_FALSE(pLimb->isValidQelElement());
    EXPECT_FALSE(pLimb->hasUnderAllObjects());
    EXPECT_EQ(pLimb->getNumberOfElements('u'), 1u);
    EXPECT_EQ(pLimb->getNumberOfMovePoints(), 1u);
    EXPECT_EQ(pLimb->getNumberOfObjectPoints(), 0u);
    // Element point 2 is the element after the limb.
    EXPECT_EQ(pLimb->getConstQelElement(2), pPoint);
    EXPECT_EQ(pLimb->getConstQelElement('p', 1), pPoint);
    EXPECT_EQ(pLimb->getNextQelElement(), pPoint);
    EXPECT_EQ(pLimb->getNextQelElement('p'), pPoint);
    EXPECT_EQ(pLimb->objectPointToElementPoint(1), 0u);
    // Walking on by number reaches the sibling p2, but "below" means the limb's own subobject and
    // is therefore empty. ED_ALL leaves out the sibling and the limb itself too, so the list above
    // is what remains.
    EXPECT_TRUE(pLimb->getAllQelElementsFromPosition('u', ED_BELOW).empty());
    EXPECT_EQ(labels(pLimb->getAllQelElementsFromPosition('u', ED_ALL)), "l");
    EXPECT_FALSE(list->hasUnderAllObjects());

    cQelVariable other(nullptr);
    // The limb uses no variable, so there is nothing to exchange and the call still succeeds. A
    // null variable is refused nevertheless.
    EXPECT_TRUE(pLimb->replaceVariable(&other, &other));
    EXPECT_FALSE(pLimb->replaceVariable(nullptr, &other));
    // The argument comes back unchanged because the limb defines no variable that would take up a
    // number.
    EXPECT_EQ(pLimb->enumerateVariablesForStoring(3), 3u);
    EXPECT_FALSE(pLimb->removeObject(1));

    // Copying with 0 takes the whole limb and works even though the limb is incomplete. Object
    // point 1 does not exist here, so that copy is null.
    ObjectPtr copy(pLimb->copy(0));
    EXPECT_EQ(describe(copy.get()), "y1");
    EXPECT_EQ(pLimb->copy(1), nullptr);
    EXPECT_TRUE(copy->equal(*pLimb));
    // The missing subobject is tested from both sides, since either operand may be the one that
    // has nothing to compare or to follow.
    ObjectPtr full(new TestLimb(1, new TestPoint(1)));
    EXPECT_FALSE(full->equal(*pLimb));
    EXPECT_FALSE(pLimb->equal(*full));
    ObjectPtr otherNumber(new TestLimb(2));
    EXPECT_FALSE(otherNumber->equal(*pLimb));
}

TEST(LimbTest, CopiesOfObjectPointsBringTheLimbsAbove) {
    // y1 ( y2 ( l ( p1 p2 ) ) )
    ObjectPtr limb(new TestLimb(1, new TestLimb(2, new cList(new TestPoint(1), new TestPoint(2)))));
    const std::vector<std::pair<unsigned int, std::string>> cases = {
        {0, "y1(y2(l(p1,p2)))"}, {1, "y1(y2(p1))"}, {2, "y1(y2(p2))"}, {3, ""}};
    for (const auto& [uiObjectPoint, szExpected] : cases) {
        ObjectPtr copy(limb->copy(uiObjectPoint));
        // A null copy is turned into an empty string, so that object point 3, one past the last,
        // fits in the same table as the others.
        EXPECT_EQ(copy ? describe(copy.get()) : "", szExpected) << uiObjectPoint;
    }
    EXPECT_EQ(limb->objectPointToElementPoint(2), 5u);
    EXPECT_EQ(limb->getNumberOfObjectPoints(), 2u);
}

TEST(LeafTest, LeafRules) {
    SmallTree tree;
    // Element 0 is the leaf itself, and it refuses removal with each of the four flag
    // combinations.
    for (bool bAbsolute : {false, true}) {
        for (bool bCheck : {false, true}) {
            EXPECT_FALSE(tree.p3->isRemovableElement('u', 0, bAbsolute, bCheck));
        }
    }
    // Asked for another element, the element answers.
    EXPECT_TRUE(tree.p3->isRemovableElement('y', 2, true));
    EXPECT_FALSE(tree.p3->isRemovableElement('u', 1));
    EXPECT_EQ(tree.p3->objectPointToElementPoint(1), 0u);
    // Without the flag the leaf is asked about itself and has no object points. With it the
    // numbering runs over the whole tree, where object point 5 starts at element 7.
    EXPECT_EQ(tree.p3->objectPointToElementPoint(5, true), 7u);
    EXPECT_FALSE(tree.p3->isMovable());
    EXPECT_TRUE(tree.p3->isLeaf());
    EXPECT_TRUE(tree.p3->isValidQelElement());
    EXPECT_TRUE(tree.p3->hasUnderAllObjects());
    EXPECT_EQ(tree.p3->getNumberOfElements('p'), 1u);
    EXPECT_EQ(tree.p3->getNumberOfElements('y'), 0u);
    EXPECT_EQ(tree.p3->getNumberOfMovePoints(), 0u);
    EXPECT_EQ(tree.p3->getNumberOfObjectPoints(), 0u);
    EXPECT_EQ(tree.p3->enumerateVariablesForStoring(4), 4u);
    EXPECT_TRUE(tree.p3->getAllQelElementsFromPosition('u', ED_BELOW).empty());
    // Elements above are listed from the nearest to the farthest, so the root comes last. The type
    // filter keeps that order; y1 is missing from the second list because it is neither above nor
    // below p4.
    EXPECT_EQ(labels(tree.p4->getAllQelElementsFromPosition('u', ED_ABOVE)), "y3 y2 l r");
    EXPECT_EQ(labels(tree.p4->getAllQelElementsFromPosition('y', ED_ALL)), "y3 y2");
    // The element asked does not appear in its own answer, so asking for this position alone gives
    // an empty list.
    EXPECT_TRUE(tree.p4->getAllQelElementsFromPosition('u', ED_THIS).empty());

    // The point lives on the stack and has no element above it. Calls that need a superior must
    // answer with null, zero or false.
    TestPoint alone(1);
    EXPECT_EQ(alone.getNumberOfElement(), 1u);
    EXPECT_EQ(alone.getNumberOfElement(true), 1u);
    EXPECT_EQ(alone.getNextQelElement(), nullptr);
    EXPECT_EQ(alone.getConstQelElement(2), nullptr);
    EXPECT_EQ(alone.getConstQelElement(-1), nullptr);
    EXPECT_EQ(alone.getConstQelElement(1), &alone);
    EXPECT_EQ(alone.getNumberOfObjectPoint(), 0u);
    EXPECT_EQ(alone.getMasterRoot(), &alone);
    EXPECT_EQ(alone.cutElement(), nullptr);
    TestPoint* pOther = new TestPoint(2);
    // All three edits are refused for lack of an element above, and a refused object stays with
    // the caller. That is why pOther is deleted by hand below.
    EXPECT_FALSE(alone.insertElement(pOther, 'u', 2));
    EXPECT_FALSE(alone.insertObjectInElement(pOther, 'u', 1));
    EXPECT_FALSE(alone.overwriteObjectWithObject(pOther, 'u', 1));
    delete pOther;
}

TEST(DestructionTest, PlainDestructorsOnlyUnlink) {
    SmallTree tree;
    // A point deleted alone leaves its list.
    delete tree.p3;
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p1,p2)),y2(y3(p4))))");
    expectCountsConsistent(tree.root);

    // A limb deleted alone leaves its subobject free.
    delete tree.y3;
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p1,p2)),y2))");
    EXPECT_EQ(tree.p4->getSuperiorQelElement(), nullptr);
    // Once y3 is gone, no element of the tree leads to p4 any more, so it has to be deleted
    // separately.
    tree.p4->deleteObject();
    expectCountsConsistent(tree.root);

    // A list deleted alone leaves its subobjects free.
    delete tree.inner;
    EXPECT_EQ(describe(tree.root), "r(l(y1,y2))");
    EXPECT_EQ(tree.p1->getSuperiorQelElement(), nullptr);
    EXPECT_EQ(tree.p2->getSuperiorQelElement(), nullptr);
    expectCountsConsistent(tree.root);
    // The variable of y1 outlives p1 here; p1 unregisters when it goes.
    EXPECT_EQ(tree.y1->definedVariable()->getNumberOfUsingElements(), 1u);
    tree.p1->deleteObject();
    EXPECT_EQ(tree.y1->definedVariable()->getNumberOfUsingElements(), 0u);
    tree.p2->deleteObject();

    // The static deletion deletes the whole object from any element.
    cQelElement::deleteObject(tree.y2);
    tree.object.release();
    cQelElement::deleteObject(nullptr);
}

TEST(DestructionTest, DeletingAnObjectDeletesBelowFirst) {
    // A point that uses the variable of the limb above it is deleted first,
    // so the variable has no user left when it goes.
    TestLimb* pLimb = new TestLimb(1, nullptr, nullptr, true);
    // The constructor hooks the point under pLimb, so the limb owns it and no pointer has to be
    // kept.
    new TestPoint(1, pLimb, pLimb->definedVariable());
    EXPECT_EQ(pLimb->definedVariable()->getNumberOfUsingElements(), 1u);
    cList* pList = new cList(pLimb, new TestPoint(2));
    ObjectPtr top(new TestLimb(2, pList));
    EXPECT_EQ(describe(top.get()), "y2(l(y1(p1),p2))");
    // Deleting a subobject through its own deleteObject unlinks it above.
    pLimb->deleteObject();
    EXPECT_EQ(describe(top.get()), "y2(l(p2))");
    expectCountsConsistent(top.get());
}

}  // namespace
