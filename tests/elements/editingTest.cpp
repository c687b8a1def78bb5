// Editing the element tree: inserting single elements and whole objects,
// overwriting, cutting, removing and moving limbs, on the small tree
//   r ( l ( y1 ( l ( p1 p2 ) ) p3 y2 ( y3 ( p4 ) ) ) )
// where y1 defines a variable that p1 uses.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "tests/elements/elementTestSupport.h"

namespace {

using namespace qelTest;

// Each edit test starts from this tree, and refused edits must leave it exactly so. Counted in
// pre-order with 'u', r is 1, the outer list 2, y1 3, the inner list 4, p1 5, p2 6, p3 7, y2 8, y3
// 9 and p4 10. Counted by type, 'p' 3 is p3, 'l' 2 is the inner list and 'y' 3 is y3. The element
// points in the cases below follow from these counts.
const std::string kSmallTree = "r(l(y1(l(p1,p2)),p3,y2(y3(p4))))";

// A list and a limb that refuse every single element offered to
// insertElement, so that a move can neither finish nor put the limb back.
class RefusingList : public cList {
public:
    // The superior is handed on to cList, so the list is hung into its tree by the constructor and
    // does not pass through its own refusing insertElement.
    explicit RefusingList(std::list<cQelElement*> liSubobjects, cQelElement* pSuperior = nullptr)
        : cList(std::move(liSubobjects), pSuperior) {}
    // The default arguments are repeated because an override does not inherit them: the static
    // type of the pointer at the call decides which defaults apply. The five parameters are the
    // element, the type counted, the element point, counting from the master root and the check of
    // variables.
    bool insertElement(cQelElement*, char = 'u', unsigned int = 0, bool = false,
                       bool = true) override {
        // Returning false without touching the offered element leaves it with whoever offered it,
        // which is the rule orDelete relies on too.
        return false;
    }
};

// The limb counterpart is needed for the downward move past a limb, where the moved limb is
// offered to the limb below it and not to a list.
class RefusingLimb : public TestLimb {
public:
    RefusingLimb(int iNumber, cQelElement* pSubobject) : TestLimb(iNumber, pSubobject) {}
    // Only the insertion of single elements is refused; the tests still build trees around this
    // limb through its constructor and through insertObjectInElement.
    bool insertElement(cQelElement*, char = 'u', unsigned int = 0, bool = false,
                       bool = true) override {
        return false;
    }
};

// On failure the caller keeps the element it offered: delete it.
bool orDelete(bool bDone, cQelElement* pOffered) {
    // After a successful edit the element belongs to the tree and must not be deleted here. Since
    // the edit call is an argument of orDelete, it has finished before this line runs, so pOffered
    // has to be a variable set before the call.
    if (!bDone) cQelElement::deleteObject(pOffered);
    return bDone;
}

// A cut element comes without superior and without subobject.
bool cutAlone(cQelElement* pCut, const std::string& szLabel) {
    // A refused cut yields null and so counts as a failed case, not as a crash.
    if (pCut == nullptr) return false;
    // The description of an element with something below it has brackets, as in "y2(y3(p4))", so
    // equality with the bare label "y2" proves that the subobject stayed behind in the tree.
    const bool bAlone = pCut->getSuperiorQelElement() == nullptr && describe(pCut) == szLabel;
    // The cut element belongs to the caller, so it is deleted here, after both checks have read
    // it.
    pCut->deleteObject();
    return bAlone;
}

// One row of a table: an edit, what it must return, and the whole tree expected afterwards.
// Comparing the whole tree also catches changes at places the edit should not have touched.
struct EditCase {
    const char* szName;
    // The edit gets the tree by reference, so it can start from the root or from a named element
    // such as y3 or the inner list. It has to dispose of elements the tree did not take.
    std::function<bool(SmallTree&)> edit;
    bool bResult;
    std::string szAfter;
};

// Runs the rows of a table independently: the return value is checked first, then the structure,
// then the stored counters against the structure.
void runEditCases(const std::vector<EditCase>& cases) {
    for (const EditCase& testCase : cases) {
        // Adds the name of the case to failure messages, since the checks below are at the same
        // place in the code for the whole table.
        SCOPED_TRACE(testCase.szName);
        // Built anew inside the loop, so that no edit sees the result of the one before and the
        // element points stay those of kSmallTree.
        SmallTree tree;
        EXPECT_EQ(testCase.edit(tree), testCase.bResult);
        EXPECT_EQ(describe(tree.root), testCase.szAfter);
        // Checked for refused edits as well: a call that returns false must not leave counters
        // changed by a half-done attempt.
        expectCountsConsistent(tree.root);
    }
}

// insertElement places a single limb or point at an element point. A limb goes above the element
// found there and takes it as its subobject; a point goes in front of it, which needs a list
// around it. So at 'u' 7, which is p3, a limb gives y5(p3), while a point gives p5,p3. An element
// already in the tree is taken from its old place first, as when p3 moves in front of p1.
TEST(EditingTest, InsertElement) {
    const std::vector<EditCase> cases = {
        {"limb at a point in a list",
         [](SmallTree& t) { return t.root->insertElement(new TestLimb(5), 'u', 7); }, true,
         "r(l(y1(l(p1,p2)),y5(p3),y2(y3(p4))))"},
        {"point in front of a point",
         [](SmallTree& t) { return t.root->insertElement(new TestPoint(5), 'u', 7); }, true,
         "r(l(y1(l(p1,p2)),p5,p3,y2(y3(p4))))"},
        {"limb at a typed point",
         [](SmallTree& t) { return t.root->insertElement(new TestLimb(5), 'y', 2); }, true,
         "r(l(y1(l(p1,p2)),p3,y5(y2(y3(p4)))))"},
        {"limb between a limb and its point",
         [](SmallTree& t) { return t.root->insertElement(new TestLimb(5), 'p', 4); }, true,
         "r(l(y1(l(p1,p2)),p3,y2(y3(y5(p4)))))"},
        {"limb into a limb", [](SmallTree& t) { return t.y3->insertElement(new TestLimb(5)); },
         true, "r(l(y1(l(p1,p2)),p3,y2(y3(y5(p4)))))"},
        {"point into a list", [](SmallTree& t) { return t.inner->insertElement(new TestPoint(5)); },
         true, "r(l(y1(l(p5,p1,p2)),p3,y2(y3(p4))))"},
        {"point at 2 of a list",
         [](SmallTree& t) { return t.outer->insertElement(new TestPoint(5), 'u', 2); }, true,
         "r(l(p5,y1(l(p1,p2)),p3,y2(y3(p4))))"},
        {"counted from the master root",
         [](SmallTree& t) { return t.p4->insertElement(new TestLimb(5), 'u', 7, true); }, true,
         "r(l(y1(l(p1,p2)),y5(p3),y2(y3(p4))))"},
        {"an element of the tree moves",
         [](SmallTree& t) { return t.root->insertElement(t.p3, 'u', 5); }, true,
         "r(l(y1(l(p3,p1,p2)),y2(y3(p4))))"},
        {"point where the variable is defined",
         [](SmallTree& t) {
             // The point uses the variable of y1 and goes in front of p2, the second 'p', which
             // lies below y1. The last argument asks for the check, and it passes because y1 is a
             // superior of the new place.
             return t.root->insertElement(new TestPoint(5, nullptr, t.y1->definedVariable()), 'p',
                                          2, false, true);
         },
         true, "r(l(y1(l(p1,p5,p2)),p3,y2(y3(p4))))"},
        {"unchecked point where the variable is not defined",
         [](SmallTree& t) {
             // The third 'p' is p3, which lies beside y1 and not below it. With the check switched
             // off by the last argument the point is still accepted.
             return t.root->insertElement(new TestPoint(5, nullptr, t.y1->definedVariable()), 'p',
                                          3, false, false);
         },
         true, "r(l(y1(l(p1,p2)),p5,p3,y2(y3(p4))))"},
        // Refused: the tree stays as it was.
        {"checked point where the variable is not defined",
         [](SmallTree& t) {
             // The same place as in the unchecked case above, so the refusal comes from the check
             // alone. The point is held in a variable because it has to be deleted when the tree
             // does not take it.
             cQelElement* p = new TestPoint(5, nullptr, t.y1->definedVariable());
             return orDelete(t.root->insertElement(p, 'p', 3, false, true), p);
         },
         false, kSmallTree},
        {"point at 2 of a root",
         [](SmallTree& t) {
             // Element point 2 is the outer list, the main object of the root. There is no list
             // around it in which a point could stand beside it.
             cQelElement* p = new TestPoint(5);
             return orDelete(t.root->insertElement(p, 'u', 2), p);
         },
         false, kSmallTree},
        {"point below a limb that has a subobject",
         [](SmallTree& t) {
             // The fourth 'p' is p4, the subobject of y3. A point cannot take p4 below itself and
             // insertElement creates no list to hold both; insertObjectInElement does so at the
             // same place.
             cQelElement* p = new TestPoint(5);
             return orDelete(t.root->insertElement(p, 'p', 4), p);
         },
         false, kSmallTree},
        {"a list",
         [](SmallTree& t) {
             // Even an empty list is refused by insertElement; whole lists go in through
             // insertObjectInElement.
             cQelElement* p = new cList(nullptr, nullptr);
             return orDelete(t.root->insertElement(p, 'u', 7), p);
         },
         false, kSmallTree},
        {"a root",
         [](SmallTree& t) {
             cQelElement* p = new TestRoot();
             return orDelete(t.inner->insertElement(p), p);
         },
         false, kSmallTree},
        {"an element holding more than itself",
         [](SmallTree& t) {
             // The limb brings a point of its own, so it is more than one element and has no free
             // place for p3. Deleting it on refusal goes through deleteObject, as for the single
             // elements.
             cQelElement* p = new TestLimb(5, new TestPoint(5));
             return orDelete(t.root->insertElement(p, 'u', 7), p);
         },
         false, kSmallTree},
        {"at the root",
         [](SmallTree& t) {
             cQelElement* p = new TestLimb(5);
             return orDelete(t.root->insertElement(p, 'u', 1), p);
         },
         false, kSmallTree},
        {"at its own place", [](SmallTree& t) { return t.root->insertElement(t.p3, 'u', 7); },
         false, kSmallTree},
        {"into itself",
         [](SmallTree&) {
             // The limb is offered to itself. It never enters the small tree, so it is deleted
             // here whatever the result, and the tree is only checked for being unchanged.
             TestLimb* p = new TestLimb(5);
             const bool bDone = p->insertElement(p);
             delete p;
             return bDone;
         },
         false, kSmallTree},
        {"nothing at the point",
         [](SmallTree& t) {
             // The tree has ten elements, so 11 is the first element point past its end.
             cQelElement* p = new TestLimb(5);
             return orDelete(t.root->insertElement(p, 'u', 11), p);
         },
         false, kSmallTree},
        {"invalid type",
         [](SmallTree& t) {
             cQelElement* p = new TestLimb(5);
             return orDelete(t.root->insertElement(p, 'x', 2), p);
         },
         false, kSmallTree},
        {"into a leaf",
         [](SmallTree& t) {
             // Element point 0 means the insertion goes into the asked element itself, and a point
             // has no room for subobjects.
             cQelElement* p = new TestLimb(5);
             return orDelete(t.p1->insertElement(p, 'u', 0), p);
         },
         false, kSmallTree},
        {"null", [](SmallTree& t) { return t.root->insertElement(nullptr, 'u', 7); }, false,
         kSmallTree},
    };
    runEditCases(cases);
}

// Covers the places with nothing to stand in front of: an empty list, a root without entries, and
// a root whose entry exists but is null.
TEST(EditingTest, InsertElementIntoEmptyBranches) {
    ObjectPtr list(new cList(nullptr, nullptr));
    EXPECT_TRUE(list->insertElement(new TestLimb(1)));
    // Counted from the list, the list is 1 and y1 is 2, so the point goes in front of y1 and the
    // result is l(p2,y1).
    EXPECT_TRUE(list->insertElement(new TestPoint(2), 'u', 2));
    EXPECT_EQ(describe(list.get()), "l(p2,y1)");
    expectCountsConsistent(list.get());

    // A root takes a leaf as its first entry, not a limb.
    TestRoot* pRoot = new TestRoot();
    ObjectPtr root(pRoot);
    // Kept in a variable because the root refuses it and it then has to be deleted by the test.
    TestLimb* pLimb = new TestLimb(1);
    EXPECT_FALSE(root->insertElement(pLimb));
    delete pLimb;
    EXPECT_TRUE(root->insertElement(new TestPoint(1)));
    EXPECT_EQ(describe(root.get()), "r(p1)");

    // An empty entry is filled.
    cQelElement* pMain = pRoot->entries().front();
    // The entry is set to null but stays in the list of entries, which differs from a root without
    // any entry. The main object was taken out by hand, so the test deletes it and has the
    // counters computed anew; only the root itself is left to count, hence 1.
    pRoot->entries().front() = nullptr;
    pMain->deleteObject();
    pRoot->updateAllCounters();
    EXPECT_EQ(root->getNumberOfElements('u'), 1u);
    EXPECT_TRUE(root->insertElement(new TestPoint(2)));
    EXPECT_EQ(describe(root.get()), "r(p2)");
    expectCountsConsistent(root.get());
}

// insertObjectInElement takes whole objects, lists included, and places them before or behind the
// element found, depending on the last argument. Where the neighbour is not in a list, a new list
// is made to hold both: a point put before p4 turns y3(p4) into y3(l(p5,p4)).
TEST(EditingTest, InsertObjectInElement) {
    const std::vector<EditCase> cases = {
        {"into a list, before",
         [](SmallTree& t) {
             return t.inner->insertObjectInElement(new TestPoint(5), 'u', 0, true);
         },
         true, "r(l(y1(l(p5,p1,p2)),p3,y2(y3(p4))))"},
        {"into a list, behind the first",
         [](SmallTree& t) {
             // At element point 0 of a list, behind means behind its first subobject and not at
             // the end of the list: p5 lands between p1 and p2.
             return t.inner->insertObjectInElement(new TestPoint(5), 'u', 0, false);
         },
         true, "r(l(y1(l(p1,p5,p2)),p3,y2(y3(p4))))"},
        {"into a limb with a subobject, before",
         [](SmallTree& t) { return t.y3->insertObjectInElement(new TestPoint(5), 'u', 0, true); },
         true, "r(l(y1(l(p1,p2)),p3,y2(y3(l(p5,p4)))))"},
        {"into a limb with a subobject, behind",
         [](SmallTree& t) { return t.y3->insertObjectInElement(new TestPoint(5), 'u', 0, false); },
         true, "r(l(y1(l(p1,p2)),p3,y2(y3(l(p4,p5)))))"},
        {"a list behind a point",
         [](SmallTree& t) {
             // The list goes in as one object and is not merged into the outer list, so the outer
             // list gains one subobject with two points inside.
             return t.root->insertObjectInElement(new cList(new TestPoint(5), new TestPoint(6)),
                                                  'u', 7, false);
         },
         true, "r(l(y1(l(p1,p2)),p3,l(p5,p6),y2(y3(p4))))"},
        {"at a typed point, before",
         [](SmallTree& t) { return t.root->insertObjectInElement(new TestPoint(5), 'p', 2, true); },
         true, "r(l(y1(l(p1,p5,p2)),p3,y2(y3(p4))))"},
        {"at a point below a limb",
         [](SmallTree& t) { return t.root->insertObjectInElement(new TestPoint(5), 'p', 4, true); },
         true, "r(l(y1(l(p1,p2)),p3,y2(y3(l(p5,p4)))))"},
        {"next to the list itself",
         [](SmallTree& t) {
             // Element point 1 is the asked list itself, unlike 0, which means into it. The inner
             // list hangs directly below y1, so a new list has to take both the inner list and p5.
             return t.inner->insertObjectInElement(new TestPoint(5), 'u', 1, false);
         },
         true, "r(l(y1(l(l(p1,p2),p5)),p3,y2(y3(p4))))"},
        {"an element of the tree moves",
         [](SmallTree& t) { return t.root->insertObjectInElement(t.y2, 'u', 4, true); }, true,
         "r(l(y1(l(y2(y3(p4)),l(p1,p2))),p3))"},
        // Refused.
        {"into the root",
         [](SmallTree& t) {
             // The root already has its main object, and no list is made to join a second object
             // to it at element point 0.
             cQelElement* p = new TestPoint(5);
             return orDelete(t.root->insertObjectInElement(p), p);
         },
         false, kSmallTree},
        {"a root",
         [](SmallTree& t) {
             cQelElement* p = new TestRoot();
             return orDelete(t.inner->insertObjectInElement(p), p);
         },
         false, kSmallTree},
        {"a superior below itself",
         [](SmallTree& t) { return t.inner->insertObjectInElement(t.outer); }, false, kSmallTree},
        {"into a leaf",
         [](SmallTree& t) {
             cQelElement* p = new TestPoint(5);
             return orDelete(t.p1->insertObjectInElement(p), p);
         },
         false, kSmallTree},
        {"invalid type",
         [](SmallTree& t) {
             cQelElement* p = new TestPoint(5);
             return orDelete(t.root->insertObjectInElement(p, 'x', 3), p);
         },
         false, kSmallTree},
        {"null", [](SmallTree& t) { return t.inner->insertObjectInElement(nullptr); }, false,
         kSmallTree},
    };
    runEditCases(cases);
}

// Passing a superior to the constructor inserts the new element there at once. On success the tree
// owns it, which is why results of new are dropped here; on refusal it stays free and needs an
// owner, which is why the last two are held by an ObjectPtr.
TEST(EditingTest, NewElementsEnterTheirSuperior) {
    SmallTree tree;
    // A new list enters the limb; the limb's point goes beside the list's own.
    new cList(new TestPoint(5), new TestPoint(6), tree.y3);
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p1,p2)),p3,y2(y3(l(l(p5,p6),p4)))))");
    // Subobjects taken from the superior itself.
    new cList(tree.p1, tree.p2, tree.inner);
    // Both points leave the inner list before the new list enters it, so the inner list ends with
    // the new list as its single subobject. It is not dissolved, unlike a list left with one
    // subobject by removeObject.
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(l(p1,p2))),p3,y2(y3(l(l(p5,p6),p4)))))");
    expectCountsConsistent(tree.root);
    // A superior that refuses leaves the new element free.
    ObjectPtr refused(new cList(new TestPoint(7), new TestPoint(8), tree.p3));
    EXPECT_EQ(refused->getSuperiorQelElement(), nullptr);
    // A list holding one of the superior's superiors cannot enter it.
    ObjectPtr cycle(new cList(tree.y1, nullptr, tree.inner));
    // y1 is a superior of the inner list, so entering it would close a ring. y1 has nevertheless
    // already moved into the new list with everything below it, the inner list included, so it is
    // missing from the small tree afterwards and belongs to cycle.
    EXPECT_EQ(cycle->getSuperiorQelElement(), nullptr);
    EXPECT_EQ(describe(cycle.get()), "l(y1(l(l(p1,p2))))");
    EXPECT_EQ(describe(tree.root), "r(l(p3,y2(y3(l(l(p5,p6),p4)))))");
    expectCountsConsistent(tree.root);
}

// A subobject named more than once enters the new list once, where it is
// named first; nulls are left out.
TEST(EditingTest, NewListTakesEachSubobjectOnce) {
    cQelElement* p5 = new TestPoint(5);
    cQelElement* p6 = new TestPoint(6);
    cQelElement* p7 = new TestPoint(7);
    // Reading from the left, p6 and p5 are taken, the null is skipped, the second p6 is ignored,
    // p7 is taken, and the last p5 and p6 are ignored, which gives l(p6,p5,p7). Taking a subobject
    // twice would put one element at two places of the tree.
    ObjectPtr list(new cList(std::list<cQelElement*>{p6, p5, nullptr, p6, p7, p5, p6}));
    EXPECT_EQ(describe(list.get()), "l(p6,p5,p7)");
    expectCountsConsistent(list.get());
}

// overwriteObjectWithObject replaces the object at an element point together with what is below
// it: overwriting y2 removes y3 and p4 too. The new object may come from the tree, even from
// inside the object it replaces; it is then taken out first and survives. After p1 has moved over
// p3, the inner list stays as l(p2), with one subobject.
TEST(EditingTest, OverwriteObjectWithObject) {
    const std::vector<EditCase> cases = {
        {"a point in a list",
         [](SmallTree& t) { return t.root->overwriteObjectWithObject(new TestPoint(5), 'p', 3); },
         true, "r(l(y1(l(p1,p2)),p5,y2(y3(p4))))"},
        {"a limb with its subtree",
         [](SmallTree& t) { return t.root->overwriteObjectWithObject(new TestPoint(5), 'y', 2); },
         true, "r(l(y1(l(p1,p2)),p3,p5))"},
        {"the subobject of a limb",
         [](SmallTree& t) {
             return t.root->overwriteObjectWithObject(new cList(new TestPoint(5), new TestPoint(6)),
                                                      'p', 4);
         },
         true, "r(l(y1(l(p1,p2)),p3,y2(y3(l(p5,p6)))))"},
        {"at element point 0 of a list",
         [](SmallTree& t) { return t.inner->overwriteObjectWithObject(new TestPoint(5)); }, true,
         "r(l(y1(l(p5,p2)),p3,y2(y3(p4))))"},
        {"kept for the caller",
         [](SmallTree& t) {
             // The last argument false keeps the replaced object from being deleted. It comes back
             // without a superior, so p3 can still be read here and has to be deleted by the case.
             const bool bDone = t.root->overwriteObjectWithObject(new TestPoint(5), 'p', 3, false);
             const bool bFree = t.p3->getSuperiorQelElement() == nullptr;
             t.p3->deleteObject();
             return bDone && bFree;
         },
         true, "r(l(y1(l(p1,p2)),p5,y2(y3(p4))))"},
        {"by an element of the tree",
         [](SmallTree& t) { return t.root->overwriteObjectWithObject(t.p1, 'p', 3); }, true,
         "r(l(y1(l(p2)),p1,y2(y3(p4))))"},
        {"by a part of itself",
         [](SmallTree& t) { return t.root->overwriteObjectWithObject(t.inner, 'y', 1); }, true,
         "r(l(l(p1,p2),p3,y2(y3(p4))))"},
        // Refused.
        {"the root",
         [](SmallTree& t) {
             // The asked root is element point 1, and it cannot be replaced in its own tree.
             cQelElement* p = new TestPoint(5);
             return orDelete(t.root->overwriteObjectWithObject(p, 'u', 1), p);
         },
         false, kSmallTree},
        {"by one of its superiors",
         [](SmallTree& t) { return t.root->overwriteObjectWithObject(t.outer, 'p', 1); }, false,
         kSmallTree},
        {"by itself", [](SmallTree& t) { return t.root->overwriteObjectWithObject(t.p3, 'p', 3); },
         false, kSmallTree},
        {"in a leaf",
         [](SmallTree& t) {
             cQelElement* p = new TestPoint(5);
             return orDelete(t.p3->overwriteObjectWithObject(p, 'u', 0), p);
         },
         false, kSmallTree},
        {"by a root",
         [](SmallTree& t) {
             cQelElement* p = new TestRoot();
             return orDelete(t.root->overwriteObjectWithObject(p, 'p', 3), p);
         },
         false, kSmallTree},
    };
    runEditCases(cases);

    // A limb without subobject takes the object as its subobject.
    ObjectPtr limb(new TestLimb(1));
    // The limb alone counts one element, so 2 is the place just past it, where its missing
    // subobject would stand.
    EXPECT_TRUE(limb->overwriteObjectWithObject(new TestPoint(2), 'u', 2));
    EXPECT_EQ(describe(limb.get()), "y1(p2)");
    ObjectPtr empty(new cList(nullptr, nullptr));
    cQelElement* pPoint = new TestPoint(1);
    // An empty list has no first subobject to replace at element point 0, so the point is refused
    // and deleted by orDelete.
    EXPECT_FALSE(orDelete(empty->overwriteObjectWithObject(pPoint), pPoint));
}

// cutElement takes out one element and lets its subobject move up into the gap, so y2(y3(p4))
// without y2 becomes y3(p4). This works only with exactly something to fill the gap: a point has
// nothing below it and a list of two has too much. removeElement does the same but deletes the
// element instead of handing it over.
TEST(EditingTest, CutElement) {
    const std::vector<EditCase> cases = {
        {"a limb over a limb",
         [](SmallTree& t) { return cutAlone(t.root->cutElement('y', 2), "y2"); }, true,
         "r(l(y1(l(p1,p2)),p3,y3(p4)))"},
        {"a limb below a limb",
         [](SmallTree& t) { return cutAlone(t.root->cutElement('y', 3), "y3"); }, true,
         "r(l(y1(l(p1,p2)),p3,y2(p4)))"},
        {"a limb defining a used variable, unchecked",
         [](SmallTree& t) { return cutAlone(t.root->cutElement('y', 1), "y1"); }, true,
         "r(l(l(p1,p2),p3,y2(y3(p4))))"},
        {"from below, counted from the master root",
         [](SmallTree& t) { return cutAlone(t.p4->cutElement('y', 2, true), "y2"); }, true,
         "r(l(y1(l(p1,p2)),p3,y3(p4)))"},
        {"removed and deleted", [](SmallTree& t) { return t.root->removeElement('y', 3); }, true,
         "r(l(y1(l(p1,p2)),p3,y2(p4)))"},
        // Refused.
        {"a limb defining a used variable, checked",
         [](SmallTree& t) { return t.root->cutElement('y', 1, false, true) != nullptr; }, false,
         kSmallTree},
        {"a point", [](SmallTree& t) { return t.root->cutElement('p', 1) != nullptr; }, false,
         kSmallTree},
        {"a list of two", [](SmallTree& t) { return t.root->cutElement('l', 2) != nullptr; }, false,
         kSmallTree},
        {"the root", [](SmallTree& t) { return t.root->cutElement('u', 1) != nullptr; }, false,
         kSmallTree},
        {"invalid type", [](SmallTree& t) { return t.root->cutElement('x', 1) != nullptr; }, false,
         kSmallTree},
        {"nothing there", [](SmallTree& t) { return t.root->removeElement('y', 4); }, false,
         kSmallTree},
    };
    runEditCases(cases);

    // A list with one subobject gives way to it.
    SmallTree tree;
    cList* pSingle = new cList(new TestPoint(5), nullptr);
    // Puts a list with a single subobject at the place of p3. In pre-order it is then the third
    // list, after the outer and the inner one, which is why 'l' 3 is cut below.
    ASSERT_TRUE(tree.root->overwriteObjectWithObject(pSingle, 'p', 3));
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p1,p2)),l(p5),y2(y3(p4))))");
    EXPECT_TRUE(cutAlone(tree.root->cutElement('l', 3), "l"));
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p1,p2)),p5,y2(y3(p4))))");
    expectCountsConsistent(tree.root);
}

// removeObject counts objects from 0 at the asked element, and a limb shares the number of the
// object below it. From the root, the outer list is 1, y1 with the inner list 2, p1 3, p2 4, p3 5
// and y2(y3(p4)) 6. From y1, y1 with its list is 0, p1 is 1 and p2 is 2, so removing 2 there
// leaves y1(p1).
TEST(EditingTest, RemoveObject) {
    const std::vector<EditCase> cases = {
        {"a point of a list of three", [](SmallTree& t) { return t.root->removeObject(5); }, true,
         "r(l(y1(l(p1,p2)),y2(y3(p4))))"},
        {"a limb's object", [](SmallTree& t) { return t.root->removeObject(6); }, true,
         "r(l(y1(l(p1,p2)),p3))"},
        {"a list left with one gives way below a limb",
         [](SmallTree& t) { return t.root->removeObject(3); }, true, "r(l(y1(p2),p3,y2(y3(p4))))"},
        {"through a limb", [](SmallTree& t) { return t.y1->removeObject(2); }, true,
         "r(l(y1(p1),p3,y2(y3(p4))))"},
        {"from a leaf, counted from the master root",
         [](SmallTree& t) { return t.p1->removeObject(5, true, true); }, true,
         "r(l(y1(l(p1,p2)),y2(y3(p4))))"},
        {"kept for the caller",
         [](SmallTree& t) {
             // With false as second argument the object is unlinked but not deleted, so p3 can be
             // checked for having no superior and must then be deleted here.
             const bool bDone = t.root->removeObject(5, false);
             const bool bFree = t.p3->getSuperiorQelElement() == nullptr;
             t.p3->deleteObject();
             return bDone && bFree;
         },
         true, "r(l(y1(l(p1,p2)),y2(y3(p4))))"},
        // Refused.
        {"the root's main object", [](SmallTree& t) { return t.root->removeObject(1); }, false,
         kSmallTree},
        {"object point 0", [](SmallTree& t) { return t.root->removeObject(0); }, false, kSmallTree},
        {"past the last", [](SmallTree& t) { return t.root->removeObject(7); }, false, kSmallTree},
        {"in a leaf", [](SmallTree& t) { return t.p1->removeObject(1); }, false, kSmallTree},
    };
    runEditCases(cases);

    // A list left with one subobject gives way in a list too.
    ObjectPtr list(new cList(new TestPoint(3), new cList(new TestPoint(1), new TestPoint(2))));
    // The list itself is 0, p3 is 1, the list inside is 2 and p1 is 3. Removing p1 leaves the
    // inner list with p2 alone, so p2 takes the place of that list.
    EXPECT_TRUE(list->removeObject(3));
    EXPECT_EQ(describe(list.get()), "l(p3,p2)");
    expectCountsConsistent(list.get());
    // The list asked may be the one that gives way.
    cList* pInner = static_cast<cList*>(
        new cList(new TestPoint(1), new TestPoint(2), new TestLimb(1, nullptr, list.get())));
    EXPECT_EQ(describe(list.get()), "l(y1(l(p1,p2)),p3,p2)");
    // The call is made on the very list that gives way to p2. Afterwards pInner is no longer part
    // of the tree, so the checks go through the outer list and do not use pInner again.
    EXPECT_TRUE(pInner->removeObject(1));
    EXPECT_EQ(describe(list.get()), "l(y1(p2),p3,p2)");
    expectCountsConsistent(list.get());
}

// moveLimbElement moves a limb up for a negative distance and down for a positive one, and returns
// the steps really made with the same sign. Asked to go up 5, y3 passes y2 and the outer list,
// stops below the root and returns -2. Asked to go down 3, y2 passes y3, stops above the point p4
// and returns 1.
TEST(EditingTest, MoveLimbElement) {
    struct MoveCase {
        const char* szName;
        std::function<int(SmallTree&)> move;
        // The distance moved, not the distance asked for; 0 also stands for a call that found no
        // limb to move.
        int iResult;
        std::string szAfter;
    };
    const std::vector<MoveCase> cases = {
        {"up one level", [](SmallTree& t) { return t.root->moveLimbElement('y', 3, -1); }, -1,
         "r(l(y1(l(p1,p2)),p3,y3(y2(p4))))"},
        {"up as far as below the root",
         [](SmallTree& t) { return t.root->moveLimbElement('y', 3, -5); }, -2,
         "r(y3(l(y1(l(p1,p2)),p3,y2(p4))))"},
        {"up, asked on the limb itself",
         [](SmallTree& t) { return t.y3->moveLimbElement('u', 0, -1); }, -1,
         "r(l(y1(l(p1,p2)),p3,y3(y2(p4))))"},
        {"down past a limb", [](SmallTree& t) { return t.root->moveLimbElement('y', 2, 1); }, 1,
         "r(l(y1(l(p1,p2)),p3,y3(y2(p4))))"},
        {"down, asked on the limb itself",
         [](SmallTree& t) { return t.y2->moveLimbElement('u', 0, 3); }, 1,
         "r(l(y1(l(p1,p2)),p3,y3(y2(p4))))"},
        {"down into the subobject that uses its variable",
         [](SmallTree& t) { return t.root->moveLimbElement('y', 1, 1); }, 1,
         "r(l(l(y1(p1),p2),p3,y2(y3(p4))))"},
        {"down past a leaf", [](SmallTree& t) { return t.root->moveLimbElement('y', 3, 1); }, 0,
         kSmallTree},
        {"not at all", [](SmallTree& t) { return t.root->moveLimbElement('y', 2, 0); }, 0,
         kSmallTree},
        {"a point", [](SmallTree& t) { return t.root->moveLimbElement('p', 1, -1); }, 0,
         kSmallTree},
        {"invalid type", [](SmallTree& t) { return t.root->moveLimbElement('x', 1, 1); }, 0,
         kSmallTree},
        {"nothing there", [](SmallTree& t) { return t.root->moveLimbElement('y', 4, 1); }, 0,
         kSmallTree},
    };
    for (const MoveCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        SmallTree tree;
        EXPECT_EQ(testCase.move(tree), testCase.iResult);
        EXPECT_EQ(describe(tree.root), testCase.szAfter);
        expectCountsConsistent(tree.root);
    }
}

// A limb must stay below the element that defines the variable it uses, and below the root. Both
// limits cut a move short without an error, which the returned distance shows.
TEST(EditingTest, MovingUpStopsAtRootsAndDefiningElements) {
    SmallTree tree;
    // A limb using the variable of y1 stops below y1.
    ASSERT_TRUE(tree.root->insertElement(
        new TestLimb(6, nullptr, nullptr, false, tree.y1->definedVariable()), 'p', 1));
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(y6(p1),p2)),p3,y2(y3(p4))))");
    // Three steps are asked for, but after passing the inner list y6 stands directly below y1,
    // whose variable it uses. One step is made.
    EXPECT_EQ(tree.root->moveLimbElement('y', 2, -3), -1);
    EXPECT_EQ(describe(tree.root), "r(l(y1(y6(l(p1,p2))),p3,y2(y3(p4))))");
    EXPECT_EQ(tree.root->moveLimbElement('y', 2, -1), 0);
    // The upward function takes its distance and returns its steps without a sign, unlike
    // moveLimbElement.
    EXPECT_EQ(tree.root->moveLimbElementUp('y', 2, 1), 0u);
    // Directly below the root nothing moves up.
    EXPECT_EQ(tree.root->moveLimbElement('y', 1, -1), -1);
    // y1 has passed the outer list, so what stood beside it, p3 and y2, now lies below it as well.
    EXPECT_EQ(describe(tree.root), "r(y1(l(y6(l(p1,p2)),p3,y2(y3(p4)))))");
    EXPECT_EQ(tree.root->moveLimbElement('y', 1, -1), 0);
    EXPECT_EQ(tree.root->moveLimbElementUp('y', 1, 0), 0u);
    expectCountsConsistent(tree.root);

    // Without a root the limb never becomes the top of the tree.
    ObjectPtr top(new cList(new TestLimb(1, new TestPoint(1)), new TestPoint(2)));
    // Passing the list would make y1 the topmost element, while the caller's pointer still names
    // the list as the top.
    EXPECT_EQ(top->moveLimbElement('y', 1, -1), 0);
    EXPECT_EQ(describe(top.get()), "l(y1(p1),p2)");
}

// Moving a limb down past a list means placing limbs above the subobjects inside it. These trees
// settle which subobjects get one, which of the limbs is the original, and whose variable the
// elements below use afterwards.
TEST(EditingTest, MovingDownIntoSeveralSubobjects) {
    // When no subobject uses the limb's variable, each gets a limb: the
    // first a copy with a variable of its own, the last the moved limb.
    TestLimb* pLimb = new TestLimb(5, new cList(new TestPoint(1), new TestPoint(2)), nullptr, true);
    ObjectPtr top(new cList(pLimb, new TestPoint(3)));
    EXPECT_EQ(top->moveLimbElement('y', 1, 1), 1);
    EXPECT_EQ(describe(top.get()), "l(l(y5(p1),y5(p2)),p3)");
    expectCountsConsistent(top.get());
    // The original is above the last subobject, so a pointer held by the caller remains valid but
    // now covers only p2; y5 above p1 is the copy.
    EXPECT_EQ(top->getQelElement('y', 2), pLimb);
    const TestLimb* pCopy = static_cast<const TestLimb*>(top->getConstQelElement('y', 1));
    EXPECT_NE(pCopy->definedVariable(), pLimb->definedVariable());
    ASSERT_NE(pCopy->definedVariable(), nullptr);

    // Only the subobjects using the variable get it; the copy's use is
    // switched to the copy's variable.
    TestLimb* pDefining = new TestLimb(6, nullptr, nullptr, true);
    cQelVariable* pVariable = pDefining->definedVariable();
    pDefining->insertObjectInElement(
        new cList(std::list<cQelElement*>{new TestPoint(1, nullptr, pVariable), new TestPoint(2),
                                          new TestPoint(3, nullptr, pVariable)}));
    ObjectPtr second(new cList(pDefining, new TestPoint(9)));
    // p1 and p3 use the variable and p2 does not, so two limbs are needed: a copy above p1 and the
    // moved limb above p3, with p2 left bare between them.
    EXPECT_EQ(pDefining->moveLimbElement('u', 0, 1), 1);
    EXPECT_EQ(describe(second.get()), "l(l(y6(p1),p2,y6(p3)),p9)");
    const TestLimb* pFirst = static_cast<const TestLimb*>(second->getConstQelElement('y', 1));
    const TestPoint* pPoint = static_cast<const TestPoint*>(second->getConstQelElement('p', 1));
    EXPECT_EQ(pPoint->usedVariable(), pFirst->definedVariable());
    EXPECT_NE(pFirst, pDefining);
    EXPECT_EQ(second->getQelElement('y', 2), pDefining);
    // Before the move p1 and p3 both used this variable. p1 now uses that of the copy, so p3 is
    // the one user left.
    EXPECT_EQ(pVariable->getNumberOfUsingElements(), 1u);
    expectCountsConsistent(second.get());

    // At the top of a tree a limb has no place to give to its subobject.
    ObjectPtr alone(new TestLimb(4, new cList(new TestPoint(1), new TestPoint(2))));
    // The list would have to take the place of y4 as the top of the tree, while alone still points
    // to y4. So the move is refused and the tree stays as it is.
    EXPECT_EQ(alone->moveLimbElement('u', 0, 1), 0);
    EXPECT_EQ(describe(alone.get()), "y4(l(p1,p2))");

    // A limb below that uses the variable keeps the moving limb above it.
    TestLimb* pAbove = new TestLimb(7, nullptr, nullptr, true);
    ObjectPtr third(new cList(pAbove, new TestPoint(9)));
    // y8 enters y7 as its subobject and uses its variable. Moving y7 below y8 would leave y8 above
    // the definition it needs.
    pAbove->insertObjectInElement(
        new TestLimb(8, new TestPoint(1), nullptr, false, pAbove->definedVariable()));
    EXPECT_EQ(third->moveLimbElement('y', 1, 1), 0);
    EXPECT_EQ(describe(third.get()), "l(y7(y8(p1)),p9)");
}

// A move takes the limb out before it offers it to its new place. When both the new place and the
// old one refuse it, the result is 0, as for a move that never began, but the limb is outside the
// tree and the caller has to delete it.
TEST(EditingTest, AMoveThatCannotPutTheLimbBackLeavesItToTheCaller) {
    // Each tree holds y1 (the limb moved) below refusing elements; the move
    // is asked of y1 itself, so the caller holds it throughout.
    struct FailedMoveCase {
        const char* szName;
        // Receives the limb to be moved and builds a tree around it. The root goes to an ObjectPtr
        // in the loop below, while the limb is followed through its own pointer.
        std::function<cQelElement*(TestLimb*)> build;  // returns the root
        int iHowfar;
        std::string szAfter;
    };
    const std::vector<FailedMoveCase> cases = {
        {"up, refused above and at the old place",
         [](TestLimb* y1) {
             // The subobject fills the gap when y1 is taken out, so the tree expected afterwards
             // has p1 where y1 stood.
             y1->insertObjectInElement(new TestPoint(1));
             TestRoot* root = new TestRoot();
             new RefusingList({new RefusingList({y1, new TestPoint(2)}), new TestPoint(3)}, root);
             return root;
         },
         -1, "r(l(l(p1,p2),p3))"},
        {"down past a limb, refused below it and above it",
         [](TestLimb* y1) {
             y1->insertObjectInElement(new RefusingLimb(2, new TestPoint(1)));
             TestRoot* root = new TestRoot();
             new RefusingList({y1, new TestPoint(2)}, root);
             return root;
         },
         1, "r(l(y2(p1),p2))"},
        {"down past a list, refused by its subobjects and above it",
         [](TestLimb* y1) {
             // The inner list is asked to take y1 above its points, and the outer one to take it
             // back above the inner list. Both refuse, so y1 ends up in neither.
             y1->insertObjectInElement(new RefusingList({new TestPoint(1), new TestPoint(2)}));
             TestRoot* root = new TestRoot();
             new RefusingList({y1, new TestPoint(3)}, root);
             return root;
         },
         1, "r(l(l(p1,p2),p3))"},
    };
    for (const FailedMoveCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        TestLimb* y1 = new TestLimb(1);
        ObjectPtr object(testCase.build(y1));
        EXPECT_EQ(y1->moveLimbElement('u', 0, testCase.iHowfar), 0);
        // The limb is out of the tree, whole and unlinked, and the caller's.
        EXPECT_EQ(y1->getSuperiorQelElement(), nullptr);
        // The bare label shows that the limb kept none of its former subobjects, so deleting it
        // below does not touch the tree.
        EXPECT_EQ(describe(y1), "y1");
        EXPECT_EQ(describe(object.get()), testCase.szAfter);
        expectCountsConsistent(object.get());
        // The limb is no longer reachable from object, so the ObjectPtr does not delete it and the
        // test has to.
        y1->deleteObject();
    }
}

}  // namespace
