// The property element: construction, the property list in force during
// evaluation, cost, stored forms, variables, copying and comparison.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "values/cQelVariable.h"
#include "values/cTypeProperty.h"

namespace {

using namespace qelTest;
using qel::cList;
using qel::cPoint;
using qel::cProperty;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;
using qel::cTypeProperty;
using qel::cVectorPosition;
using qel::cVectorProperty;
using qel::edDirection;

// Deletes a whole object at the end of a test.
struct ObjectOwner {
    cQelElement* pObject;
    explicit ObjectOwner(cQelElement* pObject) : pObject(pObject) {}
    // This runs at the end of the scope, also when an ASSERT leaves the test early, so a failed
    // check does not keep the object. Give an object one owner, since a second one for another of
    // its elements would delete it twice.
    ~ObjectOwner() { cQelElement::deleteObject(pObject); }
};

cPoint* newPoint(std::initializer_list<double> values) {
    // The point is built from the address of a local vector, which is gone once this function
    // returns. The caller takes over the new point, here by handing it to a property or a list.
    const cVectorPosition vector = position(values);
    return new cPoint(&vector);
}

// Element 1 is the property of kind 1 with the values 10, 20 and 30, element 2 the point at (1,
// 2). The caller owns the result and has to free it as a whole object.
cProperty* colourOverPoint() {
    return new cProperty(property(1, {10, 20, 30}), newPoint({1, 2}));
}

TEST(PropertyTest, ConstructorTakesTheSubobject) {
    cPoint* pPoint = newPoint({1, 2});
    cProperty* pProperty = new cProperty(property(1, {10, 20, 30}), pPoint);
    // The owner gets the property and not the point: the point is part of the property's object
    // and goes with it.
    ObjectOwner owner(pProperty);
    EXPECT_EQ(pProperty->getType(), 'y');
    EXPECT_TRUE(pProperty->isValidQelElement());
    EXPECT_EQ(pPoint->getSuperiorQelElement(), pProperty);
    EXPECT_EQ(pProperty->getProperty()->getDefiningQelElement(), pProperty);
    EXPECT_EQ(pProperty->getProperty()->getPropertyType(), 1u);
    EXPECT_EQ(valuesOf(*pProperty->getProperty()), (std::vector<double>{10, 20, 30}));
    // The count for 'u' takes in both elements. The property is the one move point, and there are
    // no object points because the object holds no list.
    EXPECT_EQ(pProperty->getNumberOfElements('u'), 2u);
    EXPECT_EQ(pProperty->getNumberOfElements('y'), 1u);
    EXPECT_EQ(pProperty->getNumberOfElements('p'), 1u);
    EXPECT_EQ(pProperty->getNumberOfMovePoints(), 1u);
    EXPECT_EQ(pProperty->getNumberOfObjectPoints(), 0u);
    // Numbers start with 1 for the element asked, so 2 is the point. Counting back starts with the
    // element before, so -1 from the point is the property.
    EXPECT_EQ(pProperty->getConstQelElement(2), pPoint);
    EXPECT_EQ(pPoint->getConstQelElement(-1), pProperty);
}

// The list starts as (pFirst, pSecond) and ends as (property over pSecond, pFirst). The
// constructor changes the holder of pSecond itself, so the owner of the list still covers every
// element made here on the heap.
TEST(PropertyTest, ConstructorWithSuperiorEntersInFront) {
    cPoint* pFirst = newPoint({1, 1});
    cPoint* pSecond = newPoint({2, 2});
    cList* pList = new cList(pFirst, pSecond);
    ObjectOwner owner(pList);
    // The subobject leaves the list; the property enters it in front.
    cProperty* pProperty = new cProperty(property(200, {1}), pSecond, pList);
    EXPECT_EQ(pProperty->getSuperiorQelElement(), pList);
    EXPECT_EQ(pSecond->getSuperiorQelElement(), pProperty);
    EXPECT_EQ(pList->getNumberOfUnderobjects(), 2u);
    EXPECT_EQ(pList->getUnderobject(1), pProperty);
    EXPECT_EQ(pList->getUnderobject(2), pFirst);
    // The list, the property and the two points make 4 elements. The list still has two entries,
    // which gives the two object points checked next.
    EXPECT_EQ(pList->getNumberOfElements('u'), 4u);
    EXPECT_EQ(pList->getNumberOfObjectPoints(), 2u);
    EXPECT_EQ(pProperty->getProperty()->getDefiningQelElement(), pProperty);

    // A point refuses every subobject: the property stays free.
    cProperty refused(property(1, {1, 2, 3}), nullptr, pFirst);
    // The refused property lives on the stack, so it must not become part of the list's object,
    // where deleting the object would reach it too.
    EXPECT_EQ(refused.getSuperiorQelElement(), nullptr);
    // pFirst is by now the last element of its object, so a null next element shows that nothing
    // was hung below it.
    EXPECT_EQ(pFirst->getNextQelElement(), nullptr);
}

TEST(PropertyTest, CopyConstructorCopiesTheElementAlone) {
    cProperty* pProperty = colourOverPoint();
    ObjectOwner owner(pProperty);
    const cProperty copy(*pProperty);
    EXPECT_EQ(copy.getSuperiorQelElement(), nullptr);
    // The copy has no point below it. It therefore counts one element and is not valid, although
    // its own data are complete.
    EXPECT_EQ(copy.getNumberOfElements('u'), 1u);
    EXPECT_FALSE(copy.isValidQelElement());
    // The copied vector has to name the copy as its definer. With the original's address it would
    // refer to an element that has a lifetime of its own.
    EXPECT_EQ(copy.getProperty()->getDefiningQelElement(), &copy);
    // equalElement compares the data of the element itself, while equal goes on into the
    // subobjects. The vectors agree, but the copy lacks the point.
    EXPECT_TRUE(copy.equalElement(*pProperty));
    EXPECT_FALSE(copy.equal(*pProperty));
}

TEST(PropertyTest, OnlyEvaluatedKindsEnterTheList) {
    struct KindCase {
        unsigned int uiKind;
        bool bAppended;
    };
    // Kinds 0 and 600 stay out of the list, yet their properties are evaluated like the others:
    // the point is reached and merely has no kind in force.
    const std::vector<KindCase> cases = {{0, false},  {1, true},   {2, true},
                                         {100, true}, {200, true}, {600, false}};
    for (const KindCase& testCase : cases) {
        SCOPED_TRACE(testCase.uiKind);
        cProperty* pProperty = new cProperty(property(testCase.uiKind, {5}), newPoint({1, 2}));
        ObjectOwner owner(pProperty);
        PositionCollector collector;
        // The list belongs to the caller and starts empty, so what the property appended can still
        // be checked after the call.
        std::list<cVectorProperty> liProperties;
        EXPECT_TRUE(pProperty->evalueObject(collector, 0, liProperties));
        ASSERT_EQ(collector.seen.size(), 1u);
        const SeenPoint& seen = collector.seen[0];
        if (testCase.bAppended) {
            EXPECT_EQ(seen.kinds, (std::vector<unsigned int>{testCase.uiKind}));
            // The entry in the list names the property that defined it, so a receiver can get from
            // a vector back to its element.
            EXPECT_EQ(seen.definers, (std::vector<const cQelElement*>{pProperty}));
        } else {
            EXPECT_TRUE(seen.kinds.empty());
        }
        // The copy stays in the caller's list.
        EXPECT_EQ(liProperties.size(), testCase.bAppended ? 1u : 0u);
    }
}

TEST(PropertyTest, NestedPropertiesOuterFirstAndSiblingsApart) {
    // outer(colour) over a list of inner(transparency) over a point, and a point.
    cPoint* pInnerPoint = newPoint({1, 1});
    cProperty* pInner = new cProperty(property(200, {1}), pInnerPoint);
    cList* pList = new cList(pInner, newPoint({2, 2}));
    cProperty* pOuter = new cProperty(property(1, {1, 2, 3}), pList);
    ObjectOwner owner(pOuter);

    PositionCollector collector;
    EXPECT_TRUE(pOuter->evalueObjectSimple(collector));
    ASSERT_EQ(collector.seen.size(), 2u);
    // The order in the list is the order of nesting: kind 1 of the outer property stands before
    // kind 200 of the inner one.
    EXPECT_EQ(collector.seen[0].kinds, (std::vector<unsigned int>{1, 200}));
    EXPECT_EQ(collector.seen[0].definers, (std::vector<const cQelElement*>{pOuter, pInner}));
    // A property leaves its vector in the list it is given, so the list element has to keep its
    // entries apart. Otherwise this sibling would show {1, 200} instead of {1}.
    EXPECT_EQ(collector.seen[1].kinds, (std::vector<unsigned int>{1}));

    // The receiver's false comes back through both properties.
    PositionCollector stopping(1);
    EXPECT_FALSE(pOuter->evalueObjectSimple(stopping));
    // The refusal ends the walk through the list element as well, so the second point is not
    // recorded.
    EXPECT_EQ(stopping.seen.size(), 1u);
}

TEST(PropertyTest, WithoutSubobjectEvaluationFails) {
    cProperty property1(property(1, {1, 2, 3}));
    PositionCollector collector;
    // There is no point that could be handed over, and that is reported as a failure, not as a
    // successful evaluation of nothing.
    EXPECT_FALSE(property1.evalueObjectSimple(collector));
    ElementCollector elements;
    EXPECT_FALSE(property1.evalueObjectSimple(elements, 0, {'p'}));
    // Asked for, it hands itself even without subobject.
    EXPECT_TRUE(property1.evalueObjectSimple(elements, 0, {'y'}));
    // The collector is the one used for the failed question about 'p'. A single entry therefore
    // also shows that the failed call handed nothing over.
    EXPECT_EQ(elements.elements.size(), 1u);
}

TEST(PropertyTest, ElementEvaluation) {
    cProperty* pInner = new cProperty(property(2, {9}), newPoint({1, 1}));
    cProperty* pOuter = new cProperty(property(1, {1, 2, 3}), pInner);
    ObjectOwner owner(pOuter);

    // Asked for properties: the outer one comes and nothing below it.
    ElementCollector asked;
    // One matching type in the set is enough. pOuter is a 'y', so it is handed over and the walk
    // does not go down to pInner or the point.
    EXPECT_TRUE(pOuter->evalueObjectSimple(asked, 0, {'a', 'y'}));
    EXPECT_EQ(asked.elements, (std::vector<const cQelElement*>{pOuter}));
    // The element is handed over before its own vector enters the list, so a property sees just
    // the kinds from above it, here none.
    EXPECT_EQ(asked.kinds[0], (std::vector<unsigned int>{}));

    // Not asked for: the point comes with both vectors.
    ElementCollector points;
    // The object has no list, so nothing matches 'l'. The point arrives all the same, because the
    // walk ends at a point whether or not it was asked for.
    EXPECT_TRUE(pOuter->evalueObjectSimple(points, 0, {'l'}));
    ASSERT_EQ(points.elements.size(), 1u);
    EXPECT_EQ(points.elements[0]->getType(), 'p');
    EXPECT_EQ(points.kinds[0], (std::vector<unsigned int>{1, 2}));

    // The collector now refuses what it gets. That answer has to come back up through pInner and
    // pOuter as false.
    points.bAnswer = false;
    EXPECT_FALSE(pOuter->evalueObjectSimple(points, 0, {}));
}

TEST(PropertyTest, TimeNeed) {
    cProperty* pProperty = colourOverPoint();
    ObjectOwner owner(pProperty);
    // The argument is an upper limit, with 0 for no limit. The full cost is 7, so a limit of 4
    // gives 4 and a limit of 100 gives 7.
    const std::vector<std::pair<unsigned long long, unsigned long long>> cases = {
        {0, 7}, {1, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {100, 7}};
    for (const auto& [ulMax, ulExpected] : cases) {
        EXPECT_EQ(pProperty->getTimeNeed(ulMax), ulExpected) << ulMax;
    }
    // Without the point the property costs 4, so the point accounts for the other 3 of the 7
    // above.
    EXPECT_EQ(cProperty(property(1, {1, 2, 3})).getTimeNeed(0), 4u);
}

TEST(PropertyTest, CompressedSizeWithoutRootAndStoringFails) {
    cProperty* pProperty = colourOverPoint();
    ObjectOwner owner(pProperty);
    const cQelElement* pPoint = pProperty->getConstQelElement(2);
    const unsigned long long ulVectorBits = pProperty->getProperty()->getCompressedSize();
    EXPECT_GT(ulVectorBits, 0u);
    // The size is made up of 4 bits for the type code, the vector, and the subobject's own size.
    // It can be asked for without a root, although storing needs one.
    EXPECT_EQ(pProperty->getCompressedSize(), 4 + ulVectorBits + pPoint->getCompressedSize());

    const cProperty alone(property(1, {1, 2, 3}));
    // A missing subobject adds nothing to the size.
    EXPECT_EQ(alone.getCompressedSize(), 4 + alone.getProperty()->getCompressedSize());

    for (const cQelElement* pElement :
         {static_cast<const cQelElement*>(pProperty), static_cast<const cQelElement*>(&alone)}) {
        // Neither element has a root above it that lists the property kinds, and the stored form
        // writes the kind as an index into that list. The refusal has to come before the first
        // bit, hence the count of 0.
        const Stored stored = elementBits(*pElement);
        EXPECT_FALSE(stored.bOk);
        EXPECT_EQ(stored.ulBits, 0u);
    }
}

TEST(PropertyTest, XmlText) {
    cProperty* pProperty = colourOverPoint();
    ObjectOwner owner(pProperty);
    const std::string szVector =
        "<vector type=\"property.colorRGB\">\n<value>10</value>\n<value>20</value>\n"
        "<value>30</value>\n</vector>\n";
    // The comparison is exact, line breaks included. The vector comes before the subobject, and
    // the kind appears as a name in the type attribute, not as a number.
    EXPECT_EQ(elementXml(*pProperty),
              "<property>\n" + szVector +
                  "<point>\n<vector type=\"position\">\n<value>1</value>\n<value>2</value>\n"
                  "</vector>\n</point>\n</property>\n");

    // Without subobject the text could not be read back.
    const cProperty alone(property(1, {10, 20, 30}));
    std::ostringstream out;
    // The call reports failure but still writes a complete property tag with its vector. A caller
    // must go by the result and not by whether text appeared.
    EXPECT_FALSE(alone.storeXml(out));
    EXPECT_EQ(out.str(), "<property>\n" + szVector + "</property>\n");

    std::ostringstream failed;
    // The stream is broken before the first write, so an object that could otherwise be stored has
    // to report false.
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(pProperty->storeXml(failed));
}

TEST(PropertyTest, CopyingWithSubobject) {
    cProperty* pProperty =
        new cProperty(property(1, {1, 2, 3}), new cList(newPoint({1, 1}), newPoint({2, 2})));
    ObjectOwner owner(pProperty);

    // Copying with 0 takes the whole object. The count of 4 further down is the property, the list
    // and the two points.
    std::unique_ptr<cQelElement> whole(pProperty->copy(0));
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->equal(*pProperty));
    EXPECT_EQ(static_cast<cProperty&>(*whole).getProperty()->getDefiningQelElement(), whole.get());
    EXPECT_EQ(whole->getNumberOfElements('u'), 4u);
    // The pointer is released first because destroying a single element leaves its subobjects
    // alive. deleteObject takes the list and the points along.
    cQelElement::deleteObject(whole.release());

    // Object point 2 is the second point, with the property above it.
    cProperty* pExpected = new cProperty(property(1, {1, 2, 3}), newPoint({2, 2}));
    ObjectOwner expectedOwner(pExpected);
    cQelElement* pPart = pProperty->copy(2);
    ASSERT_NE(pPart, nullptr);
    EXPECT_TRUE(pPart->equal(*pExpected));
    cQelElement::deleteObject(pPart);
    // The list has two entries, so the object points end at 2 and number 3 gives null.
    EXPECT_EQ(pProperty->copy(3), nullptr);

    // Number 0 means the element itself, and copyElement leaves out what is below it. With nothing
    // below, the unique_ptr can delete the copy without deleteObject.
    std::unique_ptr<cQelElement> alone(pProperty->copyElement('u', 0, false));
    EXPECT_EQ(alone->getNumberOfElements('u'), 1u);
    EXPECT_TRUE(alone->equalElement(*pProperty));
    std::unique_ptr<cQelElement> point(pProperty->copyElement('p', 2, false));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getType(), 'p');
    EXPECT_EQ(point->getSuperiorQelElement(), nullptr);
    // The object holds a single property, so there is no second one to copy.
    EXPECT_EQ(pProperty->copyElement('y', 2, false), nullptr);

    const cProperty empty(property(1, {1, 2, 3}));
    // Without a list below there is no object point 1. Number 0 still works and gives a property
    // that lacks its subobject too.
    EXPECT_EQ(empty.copy(1), nullptr);
    std::unique_ptr<cQelElement> emptyCopy(empty.copy(0));
    EXPECT_TRUE(emptyCopy->equal(empty));
}

TEST(PropertyTest, Equality) {
    struct EqualCase {
        const char* szName;
        cVectorProperty vector;
        bool bWithPoint;
        bool bEqual;
    };
    const std::vector<EqualCase> cases = {
        {"same", property(1, {10, 20, 30}), true, true},
        {"other kind", property(2, {10, 20, 30}), true, false},
        {"other value", property(1, {10, 20, 31}), true, false},
        {"fewer entries", property(1, {10, 20}), true, false},
        {"no subobject", property(1, {10, 20, 30}), false, false},
    };
    cProperty* pProperty = colourOverPoint();
    ObjectOwner owner(pProperty);
    for (const EqualCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        cProperty* pOther =
            new cProperty(testCase.vector, testCase.bWithPoint ? newPoint({1, 2}) : nullptr);
        ObjectOwner otherOwner(pOther);
        // The comparison is made in both directions. In the case without subobject a one-sided
        // test could pass by looking just at what its own element has.
        EXPECT_EQ(pProperty->equal(*pOther), testCase.bEqual);
        EXPECT_EQ(pOther->equal(*pProperty), testCase.bEqual);
    }
    cProperty* pOtherPoint = new cProperty(property(1, {10, 20, 30}), newPoint({1, 3}));
    ObjectOwner otherOwner(pOtherPoint);
    // The two vectors are the same and the points differ, (1, 2) against (1, 3). The elements are
    // therefore equal and the objects are not.
    EXPECT_TRUE(pProperty->equalElement(*pOtherPoint));
    EXPECT_FALSE(pProperty->equal(*pOtherPoint));
    EXPECT_FALSE(pProperty->equal(*pProperty->getConstQelElement(2)));
}

// Three variables: one used above the property, one by its vector, one by
// the point below.
class PropertyVariablesTest : public ::testing::Test {
protected:
    // The object is built from the bottom up, because each constructor takes its finished
    // subobject: pTop over pProperty over pPoint. pBelow is the first coordinate of the point,
    // pOwn the one value of pProperty and pAbove the third value of pTop.
    void SetUp() override {
        pAbove = new cQelVariable(nullptr);
        pOwn = new cQelVariable(nullptr);
        pBelow = new cQelVariable(nullptr);
        cVectorPosition vecPosition = position({1, 2});
        vecPosition.setVariable(1, pBelow);
        pPoint = new cPoint(&vecPosition);
        cVectorProperty vecOwn = property(200, {0.5});
        vecOwn.setVariable(1, pOwn);
        pProperty = new cProperty(vecOwn, pPoint);
        cVectorProperty vecAbove = property(1, {1, 2, 3});
        vecAbove.setVariable(3, pAbove);
        pTop = new cProperty(vecAbove, pProperty);
    }
    void TearDown() override {
        // pProperty is the middle element, but the whole object goes, pTop included. It must go
        // before the variables are deleted, because its elements still use them. The counts of 0
        // below confirm that they let go.
        if (pProperty != nullptr) cQelElement::deleteObject(pProperty);
        for (cQelVariable* pVariable : {pAbove, pOwn, pBelow}) {
            EXPECT_EQ(pVariable->getNumberOfUsingElements(), 0u);
            delete pVariable;
        }
    }

    cQelVariable* pAbove = nullptr;
    cQelVariable* pOwn = nullptr;
    cQelVariable* pBelow = nullptr;
    cPoint* pPoint = nullptr;
    // Also tells TearDown whether the object still exists: a test that deletes the object itself
    // has to set this to null.
    cProperty* pProperty = nullptr;
    cProperty* pTop = nullptr;
};

TEST_F(PropertyVariablesTest, UsedVariablesByDirection) {
    struct DirectionCase {
        edDirection direction;
        bool bAbove;
        bool bOwn;
        bool bBelow;
    };
    // The directions are seen from pProperty in the middle. ED_ABOVE and ED_BELOW leave out the
    // property itself, so pOwn is missing from both.
    const std::vector<DirectionCase> cases = {
        {qel::ED_ALL, true, true, true},
        {qel::ED_THIS, false, true, false},
        {qel::ED_BELOW, false, false, true},
        {qel::ED_ABOVE, true, false, false},
        {qel::ED_THIS_AND_BELOW, false, true, true},
        {qel::ED_THIS_AND_ABOVE, true, true, false},
    };
    for (const DirectionCase& testCase : cases) {
        SCOPED_TRACE(testCase.direction);
        EXPECT_EQ(pProperty->isUsedVariable(pAbove, testCase.direction), testCase.bAbove);
        EXPECT_EQ(pProperty->isUsedVariable(pOwn, testCase.direction), testCase.bOwn);
        EXPECT_EQ(pProperty->isUsedVariable(pBelow, testCase.direction), testCase.bBelow);
        std::set<cQelVariable*> setExpected;
        if (testCase.bAbove) setExpected.insert(pAbove);
        if (testCase.bOwn) setExpected.insert(pOwn);
        if (testCase.bBelow) setExpected.insert(pBelow);
        EXPECT_EQ(pProperty->getUsedVariables(testCase.direction), setExpected);
    }
}

TEST_F(PropertyVariablesTest, ReplaceVariableInTheVectorAndBelow) {
    // This variable is destroyed when the test body ends, which is before TearDown. The object has
    // to be deleted inside the test, while its elements can still sign off from the variable.
    cQelVariable replacement(nullptr);
    EXPECT_FALSE(pProperty->replaceVariable(nullptr, &replacement));
    EXPECT_FALSE(pProperty->replaceVariable(pOwn, nullptr));
    EXPECT_TRUE(pProperty->replaceVariable(pOwn, &replacement));
    EXPECT_TRUE(pProperty->replaceVariable(pBelow, &replacement));
    EXPECT_EQ(pOwn->getNumberOfUsingElements(), 0u);
    EXPECT_EQ(pBelow->getNumberOfUsingElements(), 0u);
    // The property is a user through its own vector, and the point because the replacement went on
    // into the subobject.
    EXPECT_EQ(replacement.getUsingElements(), (std::set<cQelElement*>{pProperty, pPoint}));
    // The property above is not below this one.
    EXPECT_TRUE(pProperty->replaceVariable(pAbove, &replacement));
    // The call above returned true although it had nothing to replace. pTop still uses pAbove,
    // which is the one user left.
    EXPECT_EQ(pAbove->getNumberOfUsingElements(), 1u);
    cQelElement::deleteObject(pTop);
    pProperty = nullptr;
    EXPECT_EQ(replacement.getNumberOfUsingElements(), 0u);
}

TEST_F(PropertyVariablesTest, EvaluationReadsTheVariablesNow) {
    pOwn->setValue(0.25);
    pBelow->setValue(7);
    PositionCollector collector;
    std::list<cVectorProperty> liProperties;
    EXPECT_TRUE(pTop->evalueObject(collector, 0, liProperties));
    ASSERT_EQ(collector.seen.size(), 1u);
    // The first coordinate comes from pBelow, set to 7 after the point was built. The second is
    // the plain value 2.
    EXPECT_EQ(collector.seen[0].position, (std::vector<double>{7, 2}));
    ASSERT_EQ(liProperties.size(), 2u);
    // pTop appended its vector first, so the last entry is that of pProperty, with 0.25 in place
    // of the 0.5 it was built with.
    EXPECT_EQ(valuesOf(liProperties.back()), (std::vector<double>{0.25}));
}

// Readers

const std::string szColourXml =
    "<vector type=\"property.colorRGB\"><value>10</value><value>20</value><value>30</value>"
    "</vector>";

TEST(PropertyTest, XmlReader) {
    const std::string szGrey = "<vector type=\"property.colorGrayscale\"><value>5</value></vector>";
    struct XmlCase {
        const char* szName;
        std::string szText;
        int iStatus;
        char cSubobject;  // 'p' point, 'b' background, 0 none
    };
    // Status 0 means that everything was used, 2 that something surplus was passed over and the
    // result is usable, and -2 that the vector or the subobject is missing. The order of the two
    // children does not matter.
    const std::vector<XmlCase> cases = {
        {"vector first", "<property>" + szColourXml + "<point/></property>", 0, 'p'},
        {"subobject first", "<property><point/>" + szColourXml + "</property>", 0, 'p'},
        {"comments and text are passed over",
         "<property><!-- c -->t" + szColourXml + "u<point/></property>", 0, 'p'},
        {"a second vector is ignored", "<property>" + szColourXml + szGrey + "<point/></property>",
         2, 'p'},
        {"a vector of another type is ignored",
         "<property><vector type=\"position\"/>" + szColourXml + "<point/></property>", 2, 'p'},
        {"a second subobject is ignored",
         "<property>" + szColourXml + "<point/><background/></property>", 2, 'p'},
        {"no vector", "<property><point/></property>", -2, 'p'},
        {"only a vector of another type", "<property><vector/><point/></property>", -2, 'p'},
        {"no subobject", "<property>" + szColourXml + "</property>", -2, 0},
        {"a subobject of no kind", "<property>" + szColourXml + "<pointer/></property>", -2, 0},
        {"only text", "<property>text</property>", -2, 0},
        {"no children", "<property/>", -2, 0},
        {"another name", "<point>" + szColourXml + "<point/></point>", -2, 0},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        const Xml xml(testCase.szText);
        // The text itself must parse, so that the status checked below comes from the property
        // reader and not from broken XML.
        ASSERT_FALSE(xml.document.Error());
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        cProperty* pRead = new cProperty(xml.root(), iStatus, liVariables);
        ObjectOwner owner(pRead);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(pRead->getProperty()->getDefiningQelElement(), pRead);
        // A subobject can be there in spite of a negative status: without a usable vector the
        // point is still read and held by the property.
        const cQelElement* pSubobject = pRead->getConstQelElement(2);
        EXPECT_EQ(pSubobject != nullptr, testCase.cSubobject != 0);
        if (pSubobject != nullptr) {
            EXPECT_EQ(pSubobject->getSuperiorQelElement(), pRead);
        }
        if (iStatus >= 0) {
            EXPECT_EQ(pRead->getProperty()->getPropertyType(), 1u);
            // The first colour vector wins. In the case with a second one, the greyscale value 5
            // must not show up here.
            EXPECT_EQ(valuesOf(*pRead->getProperty()), (std::vector<double>{10, 20, 30}));
            EXPECT_EQ(static_cast<const cPoint*>(pSubobject)->getPosition(), nullptr);
        }
    }
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    const cProperty none(static_cast<const TiXmlElement*>(nullptr), iStatus, liVariables);
    // A null node gives -1, which tells it apart from the -2 for a node with unusable content. The
    // property is then of kind 0.
    EXPECT_EQ(iStatus, -1);
    EXPECT_EQ(none.getProperty()->getPropertyType(), 0u);
}

TEST(PropertyTest, XmlReaderReadsWhatTheWriterWrites) {
    cProperty* pProperty = colourOverPoint();
    ObjectOwner owner(pProperty);
    const Xml xml(elementXml(*pProperty));
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    cProperty* pRead = new cProperty(xml.root(), iStatus, liVariables);
    ObjectOwner readOwner(pRead);
    EXPECT_EQ(iStatus, 0);
    EXPECT_TRUE(pRead->equal(*pProperty));
}

// A root that declares the property kinds in this order, over a greyscale
// property over a point.
cRoot* newRootWithKinds(std::initializer_list<unsigned int> kinds) {
    // The property has kind 2 whatever kinds are passed. Leaving 2 out therefore gives a root
    // whose property cannot be stored in compressed form.
    cRoot* pRoot = new cRoot(new cProperty(property(2, {9}), newPoint({1, 1})));
    // The order of these calls fixes the index of each kind: with {1, 2, 200} the greyscale gets
    // index 1, counted from 0.
    for (unsigned int uiKind : kinds)
        pRoot->getValueDomains()->setStandardDomain(cTypeProperty(uiKind));
    return pRoot;
}

TEST(PropertyTest, CompressedFormWritesTheKindAsTheRootsIndex) {
    // Three kinds take a 2-bit index; the greyscale is the second.
    cRoot* pRoot = newRootWithKinds({1, 2, 200});
    ObjectOwner owner(pRoot);
    const cQelElement* pProperty = pRoot->getConstQelElement(2);
    const Stored stored = elementBits(*pProperty);
    ASSERT_TRUE(stored.bOk);
    // The type code takes the first 4 bits and the index of the kind follows directly. Three kinds
    // need 2 bits, and the greyscale is written as 1.
    EXPECT_EQ(bitsAt(stored.data, 0, 4), 3u);
    EXPECT_EQ(bitsAt(stored.data, 4, 2), 1u);
    EXPECT_EQ(pProperty->getCompressedSize(), stored.ulBits);

    Reader reader(stored.data);
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    cQelElement* pRead = cQelElement::restoreInternal(reader, iStatus, liVariables,
                                                      pRoot->getValidValueDomains(), pRoot);
    ObjectOwner readOwner(pRead);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->equal(*pProperty));
    EXPECT_EQ(static_cast<cProperty*>(pRead)->getProperty()->getDefiningQelElement(), pRead);
    // The reader has to stop exactly where the writer did. One bit too many or too few would shift
    // whatever is read next from the same stream.
    EXPECT_EQ(reader.getBitReadedCount(), stored.ulBits);

    // With one kind the index takes no bits; a kind the root does not list
    // cannot be stored.
    cRoot* pSingle = newRootWithKinds({2});
    ObjectOwner singleOwner(pSingle);
    const Stored single = elementBits(*pSingle->getConstQelElement(2));
    ASSERT_TRUE(single.bOk);
    // The rest of the stored form is the same, so the difference is just the 2 bits of the index.
    EXPECT_EQ(single.ulBits, stored.ulBits - 2);
    cRoot* pOther = newRootWithKinds({1});
    ObjectOwner otherOwner(pOther);
    EXPECT_FALSE(elementBits(*pOther->getConstQelElement(2)).bOk);
}

TEST(PropertyTest, WholeObjectsRoundTripInBothForms) {
    cRoot* pRoot = newRootWithKinds({1, 2});
    ObjectOwner owner(pRoot);
    std::ostringstream xml;
    ASSERT_TRUE(pRoot->storeXml(xml));
    std::istringstream xmlIn(xml.str());
    int iStatus = 0;
    ObjectOwner fromXml(cQelElement::restoreXml(xmlIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromXml.pObject, nullptr);
    EXPECT_TRUE(fromXml.pObject->equal(*pRoot));

    std::ostringstream bits;
    ASSERT_TRUE(pRoot->store(bits));
    std::istringstream bitsIn(bits.str());
    ObjectOwner fromBits(cQelElement::restore(bitsIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromBits.pObject, nullptr);
    EXPECT_TRUE(fromBits.pObject->equal(*pRoot));
}

// The fields of a bit string, least significant bit first.
std::string bitString(const std::vector<std::pair<unsigned long long, unsigned char>>& fields) {
    Writer writer;
    // A field is a value and its width in bits, so {9, 8} puts the number 9 into 8 bits.
    for (const auto& field : fields) EXPECT_TRUE(writer.put(field.first, field.second));
    return writer.finish();
}

TEST(PropertyTest, CompressedReaderFieldsAfterTheCode) {
    // Kinds 1, 2 and 200: a 2-bit index; the greyscale vector is one 8-bit
    // entry after its variable bit; a point without position is 18 in 5 bits.
    cRoot* pRoot = newRootWithKinds({1, 2, 200});
    ObjectOwner owner(pRoot);
    struct BitCase {
        const char* szName;
        std::vector<std::pair<unsigned long long, unsigned char>> fields;
        int iStatus;
        unsigned int uiKind;
        bool bSubobject;
    };
    // The constructor starts after the 4-bit type code, so the fields begin with the index of the
    // kind. Index 3 lies beyond the three listed kinds and leaves kind 0. In the cases that fail
    // later, kind 2 has already been taken over.
    const std::vector<BitCase> cases = {
        {"greyscale over a point", {{1, 2}, {0, 1}, {9, 8}, {18, 5}}, 0, 2, true},
        {"an empty subobject", {{1, 2}, {0, 1}, {9, 8}, {0, 4}}, 2, 2, false},
        {"a subobject without reader", {{1, 2}, {0, 1}, {9, 8}, {9, 4}}, -2, 2, false},
        {"an index beyond the list", {{3, 2}, {0, 1}, {9, 8}, {18, 5}}, -2, 0, false},
        {"the vector cut short", {{1, 2}, {0, 1}}, -2, 2, false},
        {"nothing", {}, -2, 0, false},
    };
    const qel::cDomains domains = pRoot->getValidValueDomains();
    for (const BitCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        Reader reader(bitString(testCase.fields));
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        cProperty* pRead = new cProperty(reader, iStatus, liVariables, domains, pRoot);
        ObjectOwner readOwner(pRead);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(pRead->getProperty()->getPropertyType(), testCase.uiKind);
        EXPECT_EQ(pRead->getConstQelElement(2) != nullptr, testCase.bSubobject);
        EXPECT_EQ(pRead->getProperty()->getDefiningQelElement(), pRead);
        // Status 2 counts as usable as well: the vector before the empty subobject was read in
        // full.
        if (iStatus >= 0) {
            EXPECT_EQ(valuesOf(*pRead->getProperty()), (std::vector<double>{9}));
        }
    }

    // A root is needed, and a stream in a good state.
    Reader reader(bitString({{1, 2}, {0, 1}, {9, 8}, {18, 5}}));
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    const cProperty orphan(reader, iStatus, liVariables, domains, nullptr);
    // The same bits would give a complete property with pRoot. Without a root the reader gives up
    // and adds no subobject.
    EXPECT_EQ(iStatus, -2);
    EXPECT_EQ(orphan.getConstQelElement(2), nullptr);
    reader.getStream().setstate(std::ios::failbit);
    // The status is reset because the read without a root left -2 in it. The broken stream must
    // then set -1 by itself.
    iStatus = 0;
    const cProperty failed(reader, iStatus, liVariables, domains, pRoot);
    EXPECT_EQ(iStatus, -1);
}

}  // namespace
