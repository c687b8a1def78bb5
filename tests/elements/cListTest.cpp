// The list element: construction, the operations on its subobjects,
// evaluation with a copy of the property list for each subobject, time
// need, both writers and their sizes, copying and comparison.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "tests/elements/elementTestSupport.h"

namespace {

using namespace qelTest;

// A list whose entries the test can reach, to make empty ones.
class OpenList : public cList {
public:
    using cList::cList;
    // Gives direct access to the stored entries. A change made here bypasses the list's own
    // operations, so updateAllCounters has to be called afterwards.
    tUnderObjects& entries() { return liUnderObjects; }
};

// A point that cannot be copied.
class UncopyablePoint : public TestPoint {
public:
    using TestPoint::TestPoint;
    // Fails the copying of a tree at this point, when subobjects before it may already have been
    // copied.
    cQelElement* copyInternal(unsigned int) const override { return nullptr; }
};

// A list of the points with the given numbers.
cList* pointList(const std::vector<int>& vecNumbers) {
    std::list<cQelElement*> liPoints;
    for (int iNumber : vecNumbers) liPoints.push_back(new TestPoint(iNumber));
    // The caller owns the list, and the list owns its points.
    return new cList(liPoints);
}

// Shows the direct entries and marks a null one with a dash, which makes a hole visible: p1 - p2.
std::string labels(const std::list<cQelElement*>& liElements) {
    std::string text;
    for (const cQelElement* pElement : liElements) {
        if (!text.empty()) text += " ";
        text += pElement != nullptr ? label(pElement) : "-";
    }
    return text;
}

// Construction

TEST(ListTest, ConstructorsTakeTheSubobjectsOver) {
    // The tree is r(l(y1(l(p1,p2)),p3,y2(y3(p4)))), with r for the root, l for a list, y for a
    // limb and p for a point.
    SmallTree tree;
    // Taking p3 and p4 over also unhooks them from the tree, so y3 is left without a subobject and
    // the counts have to change in both trees.
    ObjectPtr list(new cList(tree.p3, tree.p4));
    EXPECT_EQ(describe(list.get()), "l(p3,p4)");
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p1,p2)),y2(y3)))");
    EXPECT_EQ(tree.p3->getSuperiorQelElement(), list.get());
    expectCountsConsistent(tree.root);
    expectCountsConsistent(list.get());

    // Nulls are dropped, not stored. A single subobject is accepted here, but the list is then not
    // valid, as a valid one needs at least two.
    ObjectPtr single(new cList(nullptr, new TestPoint(1)));
    EXPECT_EQ(describe(single.get()), "l(p1)");
    EXPECT_FALSE(single->isValidQelElement());
    ObjectPtr fromList(new cList(
        std::list<cQelElement*>{nullptr, new TestPoint(1), nullptr, new TestPoint(2), nullptr}));
    EXPECT_EQ(static_cast<cList*>(fromList.get())->getNumberOfUnderobjects(), 2u);
    EXPECT_TRUE(fromList->isValidQelElement());
    EXPECT_TRUE(fromList->hasUnderAllObjects());

    // The copy constructor copies the element alone: the new list has neither a parent nor
    // subobjects.
    const cList copy(*static_cast<cList*>(fromList.get()));
    EXPECT_EQ(copy.getSuperiorQelElement(), nullptr);
    EXPECT_EQ(copy.getNumberOfUnderobjects(), 0u);
    EXPECT_EQ(copy.getNumberOfElements('u'), 1u);
    EXPECT_EQ(copy.getType(), 'l');
}

TEST(ListTest, RepeatsAndElementsAboveAreLeftOut) {
    // Each way of giving a list its subobjects keeps the first of repeated
    // elements, drops nulls, and never takes the list or an element above it.
    TestRoot* pRoot = new TestRoot();
    ObjectPtr object(pRoot);
    // The third argument becomes the parent, so the list stands below pRoot and pRoot counts as an
    // element above it.
    cList* pList = new cList(new TestPoint(8), new TestPoint(9), pRoot);
    TestPoint* p1 = new TestPoint(1);
    TestPoint* p2 = new TestPoint(2);
    TestPoint* p3 = new TestPoint(3);
    ObjectPtr built(new cList(std::list<cQelElement*>{p1, p2, nullptr, p1, p3, p2, p3}));
    EXPECT_EQ(describe(built.get()), "l(p1,p2,p3)");
    expectCountsConsistent(built.get());

    const std::list<cQelElement*> liGiven{p1, p2, nullptr, p1, pList, p3, p2, pRoot, p3};
    // Nine entries are given and three taken: the null, the repeats, the list itself and the root
    // above it are skipped. Position 2 puts the points between p8 and p9, and they leave the list
    // that held them.
    EXPECT_EQ(pList->addUnderobjects(liGiven, 2), 3u);
    EXPECT_EQ(describe(pRoot), "r(l(p8,p1,p2,p3,p9))");
    EXPECT_EQ(describe(built.get()), "l");
    expectCountsConsistent(pRoot);

    // The list or an element above it among the new ones: nothing changes.
    EXPECT_FALSE(pList->replaceAllUnderobjects(liGiven));
    // Adding skips the list and the elements above it, but replacing refuses as a whole when one
    // of them is present.
    EXPECT_EQ(describe(pRoot), "r(l(p8,p1,p2,p3,p9))");
    // The five entries come down to p3 and p1, just enough for a list. The subobjects p8, p2 and
    // p9 are not among them and are deleted.
    EXPECT_TRUE(pList->replaceAllUnderobjects({p3, nullptr, p3, p1, p3}));
    EXPECT_EQ(describe(pRoot), "r(l(p3,p1))");
    expectCountsConsistent(pRoot);
}

TEST(ListTest, RepeatsAndElementsAboveAreLeftOutAtEveryLength) {
    // Short and long lists of given subobjects (the rule is the same on both
    // sides of the few a branch checks one by one): the first of repeated
    // elements is kept in its place, nulls and the list or elements above it
    // are left out.
    for (const int iDistinct : {2, 7, 8, 9, 16, 17, 40}) {
        SCOPED_TRACE(iDistinct);
        std::vector<cQelElement*> vecPoints;
        std::string szExpected;
        for (int iNumber = 1; iNumber <= iDistinct; ++iNumber) {
            vecPoints.push_back(new TestPoint(iNumber));
            szExpected +=
                (szExpected.empty() ? "" : ",") + std::string("p") + std::to_string(iNumber);
        }
        // Each point, then a repeat of the one before it, then a null.
        std::list<cQelElement*> liGiven;
        // Three points give p1, null, p2, p1, null, p3, p2, null. For n points that makes 3n - 1
        // entries, of which n are to be kept.
        for (std::size_t i = 0; i < vecPoints.size(); ++i) {
            liGiven.push_back(vecPoints[i]);
            if (i > 0) liGiven.push_back(vecPoints[i - 1]);
            liGiven.push_back(nullptr);
        }
        ObjectPtr built(new cList(liGiven));
        EXPECT_EQ(describe(built.get()), "l(" + szExpected + ")");
        expectCountsConsistent(built.get());

        TestRoot* pRoot = new TestRoot();
        ObjectPtr object(pRoot);
        cList* pList = new cList(new TestPoint(0), new TestPoint(99), pRoot);
        std::list<cQelElement*> liWithAbove = liGiven;
        // The list goes in second and the root last, so that an element to leave out is met both
        // early and late in the row.
        liWithAbove.insert(std::next(liWithAbove.begin()), pList);
        liWithAbove.push_back(pRoot);
        // Position 2 lies between p0 and p99. The answer counts the elements taken, not the
        // entries given.
        EXPECT_EQ(pList->addUnderobjects(liWithAbove, 2), static_cast<unsigned int>(iDistinct));
        EXPECT_EQ(describe(pRoot), "r(l(p0," + szExpected + ",p99))");
        // An element has one parent at a time, so the first list has lost its points.
        EXPECT_EQ(describe(built.get()), "l");
        expectCountsConsistent(pRoot);
        EXPECT_FALSE(pList->replaceAllUnderobjects(liWithAbove));
        EXPECT_EQ(describe(pRoot), "r(l(p0," + szExpected + ",p99))");
    }
}

// Subobject operations

TEST(ListTest, ReadingSubobjects) {
    ObjectPtr object(pointList({1, 2, 3, 4}));
    cList* pList = static_cast<cList*>(object.get());
    EXPECT_EQ(pList->getNumberOfUnderobjects(), 4u);
    EXPECT_EQ(label(pList->getUnderobject(1)), "p1");
    EXPECT_EQ(label(pList->getUnderobject(4)), "p4");
    // Numbers start at 1; 0 and a number past the end give null.
    EXPECT_EQ(pList->getUnderobject(0), nullptr);
    EXPECT_EQ(pList->getUnderobject(5), nullptr);
    struct RangeCase {
        unsigned int uiFirst, uiNumber;
        std::string szExpected;
    };
    // The pairs are a start and a count. A count of 0 means up to the end, a start of 0 is read as
    // 1, and a count that reaches past the end is cut, so {3, 10} gives p3 and p4.
    const std::vector<RangeCase> cases = {
        {1, 0, "p1 p2 p3 p4"}, {2, 2, "p2 p3"}, {0, 1, "p1"},
        {3, 10, "p3 p4"},      {5, 0, ""},      {4, 0, "p4"},
    };
    for (const RangeCase& testCase : cases) {
        EXPECT_EQ(labels(pList->getUnderobjects(testCase.uiFirst, testCase.uiNumber)),
                  testCase.szExpected)
            << testCase.uiFirst << " " << testCase.uiNumber;
    }
}

TEST(ListTest, AddingSubobjects) {
    struct AddCase {
        unsigned int uiPosition;
        std::string szExpected;
    };
    // The position is the place the new subobject gets. 0 is read as 1, and a position past the
    // end appends.
    const std::vector<AddCase> cases = {
        {0, "l(p9,p1,p2,p3)"}, {1, "l(p9,p1,p2,p3)"}, {2, "l(p1,p9,p2,p3)"},
        {4, "l(p1,p2,p3,p9)"}, {9, "l(p1,p2,p3,p9)"},
    };
    for (const AddCase& testCase : cases) {
        ObjectPtr object(pointList({1, 2, 3}));
        cList* pList = static_cast<cList*>(object.get());
        // The element comes from another list, which no longer holds it.
        ObjectPtr other(pointList({8, 9}));
        cQelElement* pNine = static_cast<cList*>(other.get())->getUnderobject(2);
        EXPECT_TRUE(pList->addUnderobject(pNine, testCase.uiPosition));
        EXPECT_EQ(describe(pList), testCase.szExpected) << testCase.uiPosition;
        EXPECT_EQ(describe(other.get()), "l(p8)");
        expectCountsConsistent(pList);
    }

    ObjectPtr object(pointList({1, 2, 3}));
    cList* pList = static_cast<cList*>(object.get());
    EXPECT_FALSE(pList->addUnderobject(nullptr, 1));
    // A list below itself would form a cycle, on which a walk through the tree would not end.
    EXPECT_FALSE(pList->addUnderobject(pList, 1));
    // Several at once: null ones are dropped; an element of the list moves.
    EXPECT_EQ(pList->addUnderobjects(
                  {new TestPoint(7), nullptr, pList->getUnderobject(1), new TestPoint(8)}, 2),
              3u);
    // The moved p1 leaves its place first, so position 2 is counted in p2, p3 and falls between
    // them. p7, p1 and p8 then go in together in the given order, and the dropped null is not part
    // of the count 3.
    EXPECT_EQ(describe(pList), "l(p2,p7,p1,p8,p3)");
    EXPECT_EQ(pList->addUnderobjects({nullptr}, 1), 0u);
    expectCountsConsistent(pList);
}

TEST(ListTest, DeletingSubobjects) {
    ObjectPtr two(pointList({1, 2}));
    cList* pTwo = static_cast<cList*>(two.get());
    // A list of two gives nothing up, since fewer than two would remain.
    EXPECT_FALSE(pTwo->deleteUnderobject(1));
    EXPECT_EQ(describe(pTwo), "l(p1,p2)");

    ObjectPtr three(pointList({1, 2, 3}));
    cList* pThree = static_cast<cList*>(three.get());
    EXPECT_FALSE(pThree->deleteUnderobject(0));
    EXPECT_FALSE(pThree->deleteUnderobject(4));
    cQelElement* pSecond = pThree->getUnderobject(2);
    // With false as the second argument the subobject is taken out but not deleted. It then has no
    // parent and belongs to the test, which deletes it below.
    EXPECT_TRUE(pThree->deleteUnderobject(2, false));
    EXPECT_EQ(describe(pThree), "l(p1,p3)");
    EXPECT_EQ(pSecond->getSuperiorQelElement(), nullptr);
    pSecond->deleteObject();
    expectCountsConsistent(pThree);

    struct RangeCase {
        std::vector<int> vecPoints;
        unsigned int uiFirst, uiNumber;
        bool bDone;
        std::string szAfter;
    };
    // A deletion is refused as a whole when fewer than two subobjects would remain: going from 2
    // to the end of five would leave just p1. As with reading, a count of 0 means up to the end, a
    // start of 0 means 1, and a count past the end is cut, so {4, 10} removes p4 and p5.
    const std::vector<RangeCase> cases = {
        {{1, 2, 3, 4, 5}, 3, 0, true, "l(p1,p2)"},
        {{1, 2, 3, 4, 5}, 2, 0, false, "l(p1,p2,p3,p4,p5)"},
        {{1, 2, 3, 4}, 1, 3, false, "l(p1,p2,p3,p4)"},
        {{1, 2, 3, 4}, 2, 2, true, "l(p1,p4)"},
        {{1, 2, 3, 4, 5}, 6, 1, false, "l(p1,p2,p3,p4,p5)"},
        {{1, 2, 3, 4, 5}, 0, 2, true, "l(p3,p4,p5)"},
        {{1, 2, 3, 4, 5}, 4, 10, true, "l(p1,p2,p3)"},
    };
    for (const RangeCase& testCase : cases) {
        ObjectPtr object(pointList(testCase.vecPoints));
        cList* pList = static_cast<cList*>(object.get());
        EXPECT_EQ(pList->deleteUnderobjects(testCase.uiFirst, testCase.uiNumber), testCase.bDone)
            << testCase.uiFirst << " " << testCase.uiNumber;
        EXPECT_EQ(describe(pList), testCase.szAfter);
        expectCountsConsistent(pList);
    }

    // Counts above the list shrink too.
    SmallTree tree;
    // The third point is needed first, as a list of two would refuse the deletion that follows.
    ASSERT_TRUE(tree.inner->addUnderobject(new TestPoint(5), 3));
    EXPECT_TRUE(tree.inner->deleteUnderobject(1));
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p2,p5)),p3,y2(y3(p4))))");
    expectCountsConsistent(tree.root);
}

TEST(ListTest, ReplacingAllSubobjects) {
    ObjectPtr object(pointList({1, 2, 3}));
    cList* pList = static_cast<cList*>(object.get());
    // A refused point belongs to the caller; nothing changed.
    TestPoint* pRefused = new TestPoint(5);
    // Once nulls and repeats are dropped, both calls offer a single subobject, too few for a list.
    EXPECT_FALSE(pList->replaceAllUnderobjects({pRefused, nullptr}));
    EXPECT_FALSE(pList->replaceAllUnderobjects({pRefused, pRefused}));
    EXPECT_EQ(describe(pList), "l(p1,p2,p3)");
    EXPECT_EQ(pRefused->getSuperiorQelElement(), nullptr);

    // An old subobject among the new ones is kept, the others deleted.
    cQelElement* pOld = pList->getUnderobject(3);
    SmallTree tree;
    EXPECT_TRUE(pList->replaceAllUnderobjects({nullptr, tree.p3, pOld, new TestPoint(6)}));
    EXPECT_EQ(describe(pList), "l(p3,p3,p6)");
    // p3 from the other tree has the same label as the old subobject, so the text above cannot
    // tell them apart; the pointer can.
    EXPECT_EQ(pList->getUnderobject(2), pOld);
    EXPECT_EQ(describe(tree.root), "r(l(y1(l(p1,p2)),y2(y3(p4))))");
    expectCountsConsistent(pList);
    expectCountsConsistent(tree.root);

    // A new subobject inside an old one survives the deletion of the old.
    ObjectPtr nested(new cList(new TestPoint(1), pointList({2, 3})));
    cList* pNested = static_cast<cList*>(nested.get());
    // This point stands inside an old subobject that the replacement deletes. It has to be
    // unhooked before that deletion, or the list would be left with a dangling pointer.
    cQelElement* pInner = static_cast<cList*>(pNested->getUnderobject(2))->getUnderobject(1);
    EXPECT_TRUE(pNested->replaceAllUnderobjects({pInner, new TestPoint(4)}));
    EXPECT_EQ(describe(pNested), "l(p2,p4)");
    EXPECT_FALSE(pNested->replaceAllUnderobjects({pNested, pRefused}));
    EXPECT_EQ(describe(pNested), "l(p2,p4)");
    // Still owned by the test, because the refused calls did not take it over.
    pRefused->deleteObject();
}

// Evaluation

TEST(ListTest, EvaluationInOrderWithOwnPropertyLists) {
    // l ( y1 ( p1 ) p2 l ( p3 p4 ) )
    ObjectPtr object(new cList(std::list<cQelElement*>{new TestLimb(1, new TestPoint(1)),
                                                       new TestPoint(2), pointList({3, 4})}));
    // A recorded text is the point's position followed by the properties that reached it: 1y1 is
    // p1 below y1, while 2, 3 and 4 came without a property.
    PositionRecorder all;
    EXPECT_TRUE(object->evalueObjectSimple(all));
    EXPECT_EQ(all.vecSeen, (std::vector<std::string>{"1y1", "2", "3", "4"}));

    // The caller's list comes to each subobject as a copy.
    std::list<cVectorProperty> liProperties{propertyVector(1, {7})};
    PositionRecorder withProperty;
    // The caller's property stands before the one the limb adds, hence 1y7y1. The limb's own
    // property must not reach the next subobject, as 2y7 shows; with one shared list it would leak
    // there and into the caller's list.
    EXPECT_TRUE(object->evalueObject(withProperty, 0, liProperties));
    EXPECT_EQ(withProperty.vecSeen, (std::vector<std::string>{"1y7y1", "2y7", "3y7", "4y7"}));
    EXPECT_EQ(liProperties.size(), 1u);

    // A false answer stops the whole walk.
    PositionRecorder stopping(1);
    EXPECT_FALSE(object->evalueObjectSimple(stopping));
    EXPECT_EQ(stopping.vecSeen.size(), 1u);
    // The argument is the number of positions at which the recorder answers false, here in the
    // middle of the inner list: p4 is no longer visited.
    PositionRecorder stoppingLater(3);
    EXPECT_FALSE(object->evalueObjectSimple(stoppingLater));
    EXPECT_EQ(stoppingLater.vecSeen.size(), 3u);

    struct PointCase {
        unsigned int uiObjectPoint;
        bool bResult;
        std::vector<std::string> vecSeen;
    };
    // Numbers run through the object from the front: 1 is the limb with its point, 2 is p2, 3 is
    // the inner list as a whole, and 4 and 5 are its points. There is no 6, so nothing is visited
    // and the answer is false.
    const std::vector<PointCase> cases = {
        {1, true, {"1y1"}}, {2, true, {"2"}}, {3, true, {"3", "4"}},
        {5, true, {"4"}},   {6, false, {}},
    };
    for (const PointCase& testCase : cases) {
        PositionRecorder recorder;
        EXPECT_EQ(object->evalueObjectSimple(recorder, testCase.uiObjectPoint), testCase.bResult)
            << testCase.uiObjectPoint;
        EXPECT_EQ(recorder.vecSeen, testCase.vecSeen) << testCase.uiObjectPoint;
    }
    ObjectPtr empty(new cList(nullptr, nullptr));
    PositionRecorder none;
    // Having nothing to visit is a success, unlike being asked for an object point that does not
    // exist.
    EXPECT_TRUE(empty->evalueObjectSimple(none));
    EXPECT_TRUE(none.vecSeen.empty());
}

TEST(ListTest, ElementwiseEvaluation) {
    ObjectPtr object(new cList(new TestLimb(1, new TestPoint(1)), pointList({2, 3})));
    ElementRecorder lists;
    // The set names the kinds to report. A reported element ends the way down, so with l the outer
    // list is the single entry.
    EXPECT_TRUE(object->evalueObjectSimple(lists, 0, {'l'}));
    EXPECT_EQ(lists.vecSeen, (std::vector<std::string>{"l0"}));

    ElementRecorder limbs;
    EXPECT_TRUE(object->evalueObjectSimple(limbs, 0, {'y', 'p'}));
    // The limb is reported and the point below it is not. The two points of the inner list follow,
    // because that list is not of a chosen kind and is walked through.
    EXPECT_EQ(limbs.vecSeen, (std::vector<std::string>{"y0", "p0", "p0"}));

    ElementRecorder points;
    EXPECT_TRUE(object->evalueObjectSimple(points, 0, {'p'}));
    EXPECT_EQ(points.vecSeen, (std::vector<std::string>{"p1", "p0", "p0"}));
    ElementRecorder second;
    EXPECT_TRUE(object->evalueObjectSimple(second, 2, {'p'}));
    EXPECT_EQ(second.vecSeen, (std::vector<std::string>{"p0", "p0"}));

    ElementRecorder refusing;
    refusing.bAnswer = false;
    // The false answer stops the walk at the first of the three points.
    EXPECT_FALSE(object->evalueObjectSimple(refusing, 0, {'p'}));
    EXPECT_EQ(refusing.vecSeen.size(), 1u);
}

TEST(ListTest, TimeNeed) {
    ObjectPtr two(pointList({1, 2}));
    // The full need is 7, and the argument is a cap: below 7 the cap itself comes back, above it
    // the full need. A cap of 0 means no limit.
    const std::vector<std::pair<unsigned long long, unsigned long long>> cases = {
        {0, 7}, {1, 1}, {2, 2}, {5, 5}, {6, 6}, {7, 7}, {8, 7}, {100, 7}};
    for (const auto& [ulMax, ulExpected] : cases) {
        EXPECT_EQ(two->getTimeNeed(ulMax), ulExpected) << ulMax;
    }
    ObjectPtr empty(new cList(nullptr, nullptr));
    // Even without subobjects the need is 1, not 0.
    EXPECT_EQ(empty->getTimeNeed(), 1u);
    EXPECT_EQ(empty->getTimeNeed(5), 1u);
}

// Stored forms

TEST(ListTest, XmlForm) {
    ObjectPtr object(new cList(new TestPoint(1), pointList({2, 3})));
    EXPECT_EQ(xmlOf(*object),
              "<list>\n<point number=\"1\"/>\n<list>\n<point number=\"2\"/>\n"
              "<point number=\"3\"/>\n</list>\n</list>\n");
    std::ostringstream out;
    EXPECT_TRUE(object->storeXml(out));

    // Every subobject is written even after one failed.
    ObjectPtr failing(new cList(new TestLimb(1), new TestPoint(2)));
    std::ostringstream failed;
    // The limb without a subobject is what fails. Its tags, the next point and the closing tag are
    // still written, so the text stays well formed although the answer is false.
    EXPECT_FALSE(failing->storeXml(failed));
    EXPECT_EQ(failed.str(),
              "<list>\n<testlimb number=\"1\">\n</testlimb>\n<point number=\"2\"/>\n</list>\n");

    std::ostringstream bad;
    bad.setstate(std::ios::badbit);
    EXPECT_FALSE(object->storeXml(bad));
}

TEST(ListTest, CompressedFormAndSize) {
    struct SizeCase {
        unsigned int uiEntries;
        unsigned long long ulCode;
        unsigned int uiHeaderBits;
    };
    // Code 4 by itself means two entries. Code 5 is followed by an 8-bit count, which reaches 255,
    // and code 6 by a 64-bit count, so the headers take 4, 4 + 8 and 4 + 64 bits. With 10 bits for
    // a test point, three entries need 12 + 30 = 42 bits.
    const std::vector<SizeCase> cases = {{2, 4, 4}, {3, 5, 12}, {255, 5, 12}, {256, 6, 68}};
    for (const SizeCase& testCase : cases) {
        SCOPED_TRACE(testCase.uiEntries);
        std::vector<int> vecNumbers;
        // The number of a test point is stored in 6 bits, so it has to stay below 64.
        for (unsigned int i = 0; i < testCase.uiEntries; ++i) vecNumbers.push_back(i % 60);
        ObjectPtr object(pointList(vecNumbers));
        const unsigned long long ulSize = testCase.uiHeaderBits + 10ULL * testCase.uiEntries;
        EXPECT_EQ(object->getCompressedSize(), ulSize);
        const Stored stored = bitsOf(*object);
        ASSERT_TRUE(stored.bOk);
        EXPECT_EQ(stored.ulBits, ulSize);
        EXPECT_EQ(bitsAt(stored.data, 0, 4), testCase.ulCode);
        if (testCase.uiHeaderBits > 4) {
            EXPECT_EQ(bitsAt(stored.data, 4, testCase.uiHeaderBits - 4), testCase.uiEntries);
        }
        // Then the subobjects: the last one's number ends the stream.
        EXPECT_EQ(bitsAt(stored.data, ulSize - 10, 4), 1u);
        EXPECT_EQ(bitsAt(stored.data, ulSize - 6, 6), (testCase.uiEntries - 1) % 60);
    }

    // Fewer than two entries write nothing.
    ObjectPtr single(new cList(new TestPoint(1), nullptr));
    const Stored none = bitsOf(*single);
    EXPECT_FALSE(none.bOk);
    EXPECT_EQ(none.ulBits, 0u);
    // The size is reckoned without regard to validity: a header with an 8-bit count and one point,
    // 22 bits.
    EXPECT_EQ(single->getCompressedSize(), 12u + 10);

    // A failing subobject ends the writing.
    ObjectPtr failing(new cList(new TestLimb(1), new TestPoint(2)));
    const Stored failed = bitsOf(*failing);
    EXPECT_FALSE(failed.bOk);
    // These are the 4 bits of the code for two entries. The limb adds nothing, and p2 is not tried
    // after it, unlike in the XML form.
    EXPECT_EQ(failed.ulBits, 4u);

    // A failed stream.
    ObjectPtr many(pointList(std::vector<int>(300, 1)));
    std::ostringstream bad;
    bad.setstate(std::ios::badbit);
    char cRest = 0;
    unsigned char uiRest = 0;
    EXPECT_FALSE(many->storeBit(bad, cRest, uiRest));
}

TEST(ListTest, EmptyEntries) {
    OpenList* pList = new OpenList(std::list<cQelElement*>{new TestPoint(1), new TestPoint(2)});
    ObjectPtr object(pList);
    // The constructors drop nulls, so a hole has to be put in directly, and the counters are then
    // renewed by hand.
    pList->entries().insert(std::next(pList->entries().begin()), nullptr);
    pList->updateAllCounters();
    EXPECT_EQ(pList->getNumberOfUnderobjects(), 3u);
    // A null entry takes a place among the subobjects but adds no object point.
    EXPECT_EQ(pList->getNumberOfObjectPoints(), 2u);
    EXPECT_FALSE(pList->isValidQelElement());
    EXPECT_FALSE(pList->hasUnderAllObjects());
    EXPECT_EQ(labels(pList->getUnderobjects()), "p1 - p2");

    // Written as the code 0, and the result is false.
    const Stored stored = bitsOf(*pList);
    EXPECT_FALSE(stored.bOk);
    // The header for three entries, a point, the 4-bit code 0 and another point make 36 bits. The
    // code 0 therefore begins at bit 12 + 10 = 22.
    EXPECT_EQ(stored.ulBits, 12u + 10 + 4 + 10);
    EXPECT_EQ(bitsAt(stored.data, 22, 4), 0u);
    EXPECT_EQ(pList->getCompressedSize(), 12u + 20);

    PositionRecorder recorder;
    EXPECT_TRUE(pList->evalueObjectSimple(recorder));
    EXPECT_EQ(recorder.vecSeen, (std::vector<std::string>{"1", "2"}));
    ObjectPtr copy(pList->copy());
    // The hole is copied as well, so the entries behind it keep their numbers.
    EXPECT_EQ(labels(static_cast<cList*>(copy.get())->getUnderobjects()), "p1 - p2");
    EXPECT_TRUE(copy->equal(*pList));
    // The two numberings meet here: as elements the list is 1, p1 is 2 and p2 is 3, since a hole
    // is no element, while among the entries the hole is 2 and p2 again 3.
    EXPECT_EQ(pList->getQelElement(3), pList->getUnderobject(3));

    // The hole counts as an entry, so removing it from three leaves the two that a list needs.
    EXPECT_TRUE(pList->deleteUnderobject(2));
    EXPECT_EQ(labels(pList->getUnderobjects()), "p1 p2");
    EXPECT_TRUE(pList->isValidQelElement());
    expectCountsConsistent(pList);
}

// Copying and comparison

TEST(ListTest, CopiesAndComparison) {
    ObjectPtr object(new cList(new TestLimb(1, new TestPoint(1)), pointList({2, 3})));
    struct CopyCase {
        unsigned int uiObjectPoint;
        std::string szExpected;
    };
    // The numbering is the one used in evaluation: 2 is the inner list, 3 and 4 are its points.
    // The number 5 is past the end and gives null, which the loop turns into an empty text.
    const std::vector<CopyCase> cases = {
        {0, "l(y1(p1),l(p2,p3))"}, {1, "y1(p1)"}, {2, "l(p2,p3)"}, {3, "p2"}, {4, "p3"}, {5, ""},
    };
    for (const CopyCase& testCase : cases) {
        ObjectPtr copy(object->copy(testCase.uiObjectPoint));
        EXPECT_EQ(copy ? describe(copy.get()) : "", testCase.szExpected) << testCase.uiObjectPoint;
        if (copy) expectCountsConsistent(copy.get());
    }
    ObjectPtr whole(object->copy());
    EXPECT_TRUE(whole->equal(*object));
    EXPECT_TRUE(object->equalElement(*whole));
    TestRoot root;
    EXPECT_FALSE(object->equalElement(root));
    EXPECT_FALSE(object->equal(root));

    // Without arguments the element is copied without its subobjects.
    ObjectPtr alone(object->copyElement());
    EXPECT_EQ(describe(alone.get()), "l");
    // With a kind and a number the search covers the whole tree, in the order p1, p2, p3. The
    // first point is found below the limb, and a fourth does not exist.
    ObjectPtr point(object->copyElement('p', 2));
    EXPECT_EQ(describe(point.get()), "p2");
    EXPECT_EQ(object->copyElement('p', 4), nullptr);

    // A copy that fails below leaves nothing behind.
    ObjectPtr failing(new cList(new TestPoint(1), new UncopyablePoint(2)));
    // One failing subobject fails the whole copy instead of leaving a hole in it. Object point 1
    // can still be copied, as the failing point is not part of it.
    EXPECT_EQ(failing->copy(), nullptr);
    EXPECT_EQ(failing->copy(2), nullptr);
    ObjectPtr part(failing->copy(1));
    EXPECT_EQ(describe(part.get()), "p1");
}

// Readers

// A list of n points without position.
cList* listOfPointsWithoutPosition(unsigned int uiEntries) {
    std::list<cQelElement*> liPoints;
    for (unsigned int i = 0; i < uiEntries; ++i) liPoints.push_back(new cPoint());
    return new cList(liPoints);
}

TEST(ListTest, XmlReader) {
    struct XmlCase {
        const char* szName;
        std::string szText;
        int iStatus;
        unsigned int uiEntries;
    };
    // Status 0 is success, 2 a warning for fewer than two subobjects, and -2 an error. An error
    // keeps the entries read before it but not the failing child, so one point is left in both
    // such cases. Names are compared in full: pointer begins like point but is not taken for one.
    const std::vector<XmlCase> cases = {
        {"two points", "<list><point/><background/></list>", 0, 2},
        {"comments and text are passed over", "<list><!-- a -->x<point/>y<point/></list>", 0, 2},
        {"nested", "<list><list><point/><point/></list><point/></list>", 0, 2},
        {"one subobject", "<list><point/></list>", 2, 1},
        {"no subobject", "<list/>", 2, 0},
        {"a child of no kind ends the reading", "<list><point/><pointer/><point/></list>", -2, 1},
        {"a failing child ends the reading",
         "<list><point/><point><vector type=\"position\"><value number=\"2000000\">1</value>"
         "</vector></point><point/></list>",
         -2, 1},
        {"another name", "<lst><point/><point/></lst>", -2, 0},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        const Xml xml(testCase.szText);
        // Keeps a malformed text in a case from looking like an error of the list reader.
        ASSERT_FALSE(xml.document.Error());
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        ObjectPtr read(new cList(xml.root(), iStatus, liVariables));
        EXPECT_EQ(iStatus, testCase.iStatus);
        cList* pList = static_cast<cList*>(read.get());
        EXPECT_EQ(pList->getNumberOfUnderobjects(), testCase.uiEntries);
        // The entries must point back to the list, also when an error ended the reading early.
        for (cQelElement* pEntry : pList->getUnderobjects()) {
            EXPECT_EQ(pEntry->getSuperiorQelElement(), pList);
        }
        expectCountsConsistent(pList);
    }
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    // The cast chooses the XML constructor. A null element gives -1, apart from the -2 of an
    // element that cannot be read.
    ObjectPtr none(new cList(static_cast<const TiXmlElement*>(nullptr), iStatus, liVariables));
    EXPECT_EQ(iStatus, -1);

    // Written lists read back equal, also with a warning already set.
    ObjectPtr object(new cList(listOfPointsWithoutPosition(3), new cPoint()));
    const Xml xml(xmlOf(*object));
    // A warning from an earlier element must survive a successful reading, so the reader may not
    // reset the status to 0.
    iStatus = 2;
    ObjectPtr read(new cList(xml.root(), iStatus, liVariables));
    EXPECT_EQ(iStatus, 2);
    EXPECT_TRUE(read->equal(*object));
}

TEST(ListTest, XmlReaderHandsTheVariablesDefinedAboveToEverySubobject) {
    cQelVariable variable(nullptr);
    // The number by which the XML text below refers to the variable.
    variable.setIntegerValue(1);
    std::list<cQelVariable*> liVariables{&variable};
    const std::string szPoint =
        "<point><vector type=\"position\"><variable>1</variable></vector></point>";
    const Xml xml("<list>" + szPoint + szPoint + "</list>");
    int iStatus = 0;
    ObjectPtr read(new cList(xml.root(), iStatus, liVariables));
    EXPECT_EQ(iStatus, 0);
    for (cQelElement* pEntry : static_cast<cList*>(read.get())->getUnderobjects()) {
        // Both points must hold the caller's variable itself and not a copy, so the pointers are
        // compared.
        EXPECT_EQ(static_cast<cPoint*>(pEntry)->getPosition()->getVariable(1), &variable);
    }
    EXPECT_EQ(variable.getNumberOfUsingElements(), 2u);
    // The reader looks variables up in the caller's list but has to leave that list as it was.
    EXPECT_EQ(liVariables, std::list<cQelVariable*>{&variable});
    // Deleting the points must sign them off from the variable, which outlives them here;
    // otherwise its count would stay at 2.
    read.reset();
    EXPECT_EQ(variable.getNumberOfUsingElements(), 0u);
}

TEST(ListTest, CompressedReaderTakesTheCountFromTheCode) {
    ObjectPtr root(new cRoot());
    const cDomains domains;
    // These counts reach the three list codes and the limits between them: 2 has no count, 3 and
    // 255 an 8-bit one, and 256 a 64-bit one.
    for (unsigned int uiEntries : {2u, 3u, 255u, 256u}) {
        SCOPED_TRACE(uiEntries);
        ObjectPtr object(listOfPointsWithoutPosition(uiEntries));
        const Stored stored = bitsOf(*object);
        ASSERT_TRUE(stored.bOk);
        Reader reader(stored.data);
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        // Reading starts at the code here, so the choice of the list reader and of the count width
        // is tested as well.
        ObjectPtr read(cQelElement::restoreInternal(reader, iStatus, liVariables, domains,
                                                    static_cast<cRoot*>(root.get())));
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(static_cast<cList*>(read.get())->getNumberOfUnderobjects(), uiEntries);
        EXPECT_TRUE(read->equal(*object));
        // Exactly the written bits may be consumed, because a following element would start at the
        // next bit and not at the next byte.
        EXPECT_EQ(reader.getBitReadedCount(), stored.ulBits);
        expectCountsConsistent(read.get());
    }
}

TEST(ListTest, CompressedReaderFieldsAfterTheCode) {
    // A point without position is the code 2 and the bit 1: 18 in 5 bits.
    struct BitCase {
        const char* szName;
        // Width of the count in bits; 0 means that no count is stored and two entries follow.
        unsigned int uiCountBits;
        // Pairs of a value and its width in bits, written one after the other.
        std::vector<std::pair<unsigned long long, unsigned char>> fields;
        int iStatus;
        unsigned int uiEntries;
    };
    // Counts of 0 and 1 pass without the warning that XML gives. The code 0 is an empty entry: it
    // uses up one of the three, is not stored and sets status 2. With a count of 2^62 and one
    // point in the stream, the reader has to stop when the data ends, so memory must not be
    // reserved for the full count. After an error the entries read before it remain.
    const std::vector<BitCase> cases = {
        {"two without count", 0, {{18, 5}, {18, 5}}, 0, 2},
        {"count 0", 8, {{0, 8}}, 0, 0},
        {"count 1 gives no warning", 8, {{1, 8}, {18, 5}}, 0, 1},
        {"an empty entry is passed over", 8, {{3, 8}, {18, 5}, {0, 4}, {18, 5}}, 2, 2},
        {"a 64-bit count", 64, {{3, 64}, {18, 5}, {18, 5}, {18, 5}}, 0, 3},
        {"count cut short", 64, {{5, 8}}, -2, 0},
        {"a huge count ends with the stream", 64, {{1ULL << 62, 64}, {18, 5}}, -2, 1},
        {"a code without reader ends the reading", 8, {{3, 8}, {18, 5}, {9, 4}, {18, 5}}, -2, 1},
        {"a count wider than 64 bits", 65, {{2, 8}, {18, 5}, {18, 5}}, -2, 0},
    };
    ObjectPtr root(new cRoot());
    const cDomains domains;
    for (const BitCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        Writer writer;
        for (const auto& field : testCase.fields)
            ASSERT_TRUE(writer.put(field.first, field.second));
        Reader reader(writer.finish());
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        // Built directly and not through restoreInternal, so the stream begins behind the code and
        // the count width comes from the case.
        ObjectPtr read(new cList(reader, iStatus, liVariables, domains,
                                 static_cast<cRoot*>(root.get()), testCase.uiCountBits));
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(static_cast<cList*>(read.get())->getNumberOfUnderobjects(), testCase.uiEntries);
        expectCountsConsistent(read.get());
    }

    // A root is needed, and a stream in a good state.
    Reader reader(bytes({0x52, 0x02}));
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    ObjectPtr orphan(new cList(reader, iStatus, liVariables, domains, nullptr, 0));
    EXPECT_EQ(iStatus, -2);
    EXPECT_EQ(static_cast<cList*>(orphan.get())->getNumberOfUnderobjects(), 0u);
    // A stream that has already failed gives -1, while the missing root above gave -2.
    reader.getStream().setstate(std::ios::failbit);
    iStatus = 0;
    ObjectPtr failed(
        new cList(reader, iStatus, liVariables, domains, static_cast<cRoot*>(root.get()), 0));
    EXPECT_EQ(iStatus, -1);
}

TEST(ListTest, ReadersLeaveNoSpareRoomBesideTheEntries) {
    // Beyond the room made before the first entry of a compressed list.
    ObjectPtr root(new cRoot());
    const cDomains domains;
    // Storage that grows in steps usually ends with unused room, so the larger counts show whether
    // the readers give it back.
    for (unsigned int uiEntries : {2u, 3u, 1000u, 3000u, 70000u}) {
        SCOPED_TRACE(uiEntries);
        Writer writer;
        // A 64-bit count serves even the list of 2 here, because the constructor is told the width
        // and does not ask for the shortest form.
        ASSERT_TRUE(writer.put(static_cast<unsigned long long>(uiEntries), 64));
        // Points without position.
        for (unsigned int i = 0; i < uiEntries; ++i) ASSERT_TRUE(writer.put(18ULL, 5));
        Reader reader(writer.finish());
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        // OpenList inherits the reading constructors, so the same readers run while the test can
        // look at the storage.
        ObjectPtr bits(new OpenList(reader, iStatus, liVariables, domains,
                                    static_cast<cRoot*>(root.get()), 64));
        EXPECT_EQ(iStatus, 0);
        OpenList* pBits = static_cast<OpenList*>(bits.get());
        EXPECT_EQ(pBits->entries().size(), uiEntries);
        EXPECT_EQ(pBits->entries().capacity(), uiEntries);

        std::string szText = "<list>";
        // Every second point has a comment and a text before it, so two points come with four
        // child nodes. Room reserved by counting nodes instead of subobjects would show up as
        // spare capacity.
        for (unsigned int i = 0; i < uiEntries; ++i)
            szText += i % 2 == 0 ? "<point/>" : "<!-- -->x<point/>";
        const Xml xml(szText + "</list>");
        iStatus = 0;
        ObjectPtr text(new OpenList(xml.root(), iStatus, liVariables));
        EXPECT_EQ(iStatus, 0);
        OpenList* pText = static_cast<OpenList*>(text.get());
        EXPECT_EQ(pText->entries().size(), uiEntries);
        EXPECT_EQ(pText->entries().capacity(), uiEntries);
    }
}

}  // namespace
