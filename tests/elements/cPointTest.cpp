// The point element: its three states, evaluation, both stored forms, the
// variables of its position, copying and comparison.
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
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomains.h"
#include "values/cQelVariable.h"
#include "values/cTypeDimension.h"

namespace {

using namespace qelTest;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;
using qel::cVectorPosition;
using qel::edDirection;

// The states differ in what getPosition() gives: a null pointer, a position vector with no
// entries, or a vector with entries. The background is therefore not the same as a missing
// position, and the tests keep the two apart.
enum eState { NO_POSITION, BACKGROUND, WITH_POSITION };

// Builds a free point that the caller owns and that has no superior. The constructor gets the
// address of a local vector, which works because the point takes a copy. WITH_POSITION stands for
// the entries 1 and 2.5, which other tables in these tests rely on.
std::unique_ptr<cPoint> makePoint(eState state) {
    if (state == NO_POSITION) return std::make_unique<cPoint>();
    const cVectorPosition vector = (state == BACKGROUND) ? position({}) : position({1, 2.5});
    return std::make_unique<cPoint>(&vector);
}

// What one state must yield: the exact XML text with its line breaks, the uncapped time need, and
// how many points an evaluation hands to the collector.
struct StateCase {
    const char* szName;
    eState state;
    std::string szXml;
    unsigned long long ulTimeNeed;
    size_t uiPointsHanded;
};

// The background counts as one handed point, while a point without position hands none. Both cost
// one time unit; the two entries of the third case bring the cost to 3. The XML texts also serve
// as input for the reader test further down.
const std::vector<StateCase> stateCases = {
    {"without position", NO_POSITION, "<point/>\n", 1, 0},
    {"background", BACKGROUND, "<background/>\n", 1, 1},
    {"with position", WITH_POSITION,
     "<point>\n<vector type=\"position\">\n<value>1</value>\n<value>2.5</value>\n</vector>\n"
     "</point>\n",
     3, 1},
};

// A picture holds a point and a property per pixel: their sizes on a 64-bit
// system decide its memory, so they must not grow unnoticed.
TEST(PointTest, PixelElementsKeepTheirSize) {
    // Pointer width changes these sizes, so the numbers below hold for 8-byte pointers alone.
    if (sizeof(void*) != 8) GTEST_SKIP() << "sizes are fixed for 64-bit systems";
    struct tCase {
        const char* szName;
        std::size_t uiSize;
        std::size_t uiExpected;
    };
    // The position must stay as large as the plain vector, 24 bytes, so a data member added to it
    // shows up here. The property vector is allowed 8 bytes more.
    const std::vector<tCase> cases = {
        {"vector", sizeof(qel::cQelVector), 24},
        {"position", sizeof(cVectorPosition), 24},
        {"property vector", sizeof(qel::cVectorProperty), 32},
        {"point", sizeof(cPoint), 40},
        {"property", sizeof(qel::cProperty), 56},
    };
    for (const tCase& c : cases) EXPECT_EQ(c.uiExpected, c.uiSize) << c.szName;
}

// Runs each state through type, validity, XML, cost and evaluation with one shared table, so a
// change in a stored form or in the cost has to be made in stateCases.
TEST(PointTest, StatesStoreEvaluateAndCost) {
    for (const StateCase& testCase : stateCases) {
        SCOPED_TRACE(testCase.szName);
        std::unique_ptr<cPoint> point = makePoint(testCase.state);
        EXPECT_EQ(point->getType(), 'p');
        EXPECT_TRUE(point->isValidQelElement());
        EXPECT_EQ(elementXml(*point), testCase.szXml);
        // A maximum of 0 means no cap, so this is the full time need.
        EXPECT_EQ(point->getTimeNeed(0), testCase.ulTimeNeed);

        PositionCollector collector;
        EXPECT_TRUE(point->evalueObjectSimple(collector));
        EXPECT_EQ(collector.seen.size(), testCase.uiPointsHanded);
        // The background still reaches the collector, with an empty position that stands for no
        // particular place.
        if (testCase.state == BACKGROUND) {
            EXPECT_TRUE(collector.seen[0].position.empty());
        }
        if (testCase.state == WITH_POSITION) {
            EXPECT_EQ(collector.seen[0].position, (std::vector<double>{1, 2.5}));
        }
    }
}

// Both short forms take five bits and have the same low four bits: 2 is 00010 and 18 is 2 + 16, or
// 10010. The highest of the five bits alone tells the point without position from the background,
// and neither form is followed by a vector.
TEST(PointTest, ShortCodesOfBackgroundAndPointWithoutPosition) {
    const std::vector<std::pair<eState, unsigned long long>> cases = {{NO_POSITION, 18},
                                                                      {BACKGROUND, 2}};
    for (const auto& [state, ulCode] : cases) {
        std::unique_ptr<cPoint> point = makePoint(state);
        const Stored stored = elementBits(*point);
        EXPECT_TRUE(stored.bOk);
        EXPECT_EQ(stored.ulBits, 5u);
        EXPECT_EQ(bitsAt(stored.data, 0, 5), ulCode);
        // The size is counted in bits and must match what the writer really put out, not the full
        // byte the five bits end up in.
        EXPECT_EQ(point->getCompressedSize(), 5u);
    }
}

// Stores the position a second time by itself and checks that the point's form is a four-bit code
// followed by just those bits, with nothing between or after them.
TEST(PointTest, CompressedFormIsCodeOneThenTheVector) {
    std::unique_ptr<cPoint> point = makePoint(WITH_POSITION);
    const Stored stored = elementBits(*point);
    ASSERT_TRUE(stored.bOk);
    EXPECT_EQ(bitsAt(stored.data, 0, 4), 1u);

    // The writer keeps the bits of an unfinished byte in cRest and uiRestBits; the vector gets a
    // fresh one, so its data starts at bit 0.
    Writer vectorWriter;
    ASSERT_TRUE(
        point->getPosition()->store(vectorWriter.out, vectorWriter.cRest, vectorWriter.uiRestBits));
    const unsigned long long ulVectorBits = vectorWriter.bitsWritten();
    const std::string vectorData = vectorWriter.finish();
    // With a length of 0 the loop below would compare nothing and pass.
    ASSERT_GT(ulVectorBits, 0u);
    EXPECT_EQ(stored.ulBits, 4 + ulVectorBits);
    EXPECT_EQ(point->getCompressedSize(), stored.ulBits);
    // In the point the vector starts at bit 4, in the middle of a byte, so the two strings cannot
    // be compared byte by byte. Bit n of the vector is matched with bit 4 + n of the point, and
    // the first difference ends the test and prints n.
    for (unsigned long long ulBit = 0; ulBit < ulVectorBits; ++ulBit) {
        ASSERT_EQ(bitsAt(stored.data, 4 + ulBit, 1), bitsAt(vectorData, ulBit, 1)) << ulBit;
    }
}

// Each state must report a broken output stream through its return value, in both stored forms.
TEST(PointTest, WritersFailOnAFailedStream) {
    for (eState state : {NO_POSITION, BACKGROUND, WITH_POSITION}) {
        std::unique_ptr<cPoint> point = makePoint(state);
        std::ostringstream xmlOut;
        xmlOut.setstate(std::ios::badbit);
        EXPECT_FALSE(point->storeXml(xmlOut));
        std::ostringstream bitOut;
        bitOut.setstate(std::ios::badbit);
        // These two carry the pending bits from one storeBit call to the next, so they must stay
        // the same variables throughout the loop.
        char cRest = 0;
        unsigned char uiRest = 0;
        // Whole bytes reach the stream only once eight bits are pending.
        bool bStored = point->storeBit(bitOut, cRest, uiRest);
        // The shortest form has 5 bits: the first call can leave all of them pending and still
        // succeed, the second brings the total to 10 and has to write a byte. The loop stops at
        // the first failure; 16 further calls are only an upper limit.
        for (int i = 0; i < 16 && bStored; ++i) bStored = point->storeBit(bitOut, cRest, uiRest);
        EXPECT_FALSE(bStored);
    }
}

// Checks the object point number, the handing on of properties and the stop signal of the
// collector.
TEST(PointTest, EvaluationRules) {
    std::unique_ptr<cPoint> point = makePoint(WITH_POSITION);
    std::list<qel::cVectorProperty> liProperties = {property(1, {1, 2, 3}), property(200, {4})};

    PositionCollector collector;
    // A point has only object point 0. Any other number must fail before the collector is called,
    // which is why it is still empty afterwards.
    EXPECT_FALSE(point->evalueObject(collector, 1, liProperties));
    EXPECT_TRUE(collector.seen.empty());

    EXPECT_TRUE(point->evalueObject(collector, 0, liProperties));
    ASSERT_EQ(collector.seen.size(), 1u);
    // The properties given by the caller arrive with the point in their order, and the caller's
    // list keeps its two entries.
    EXPECT_EQ(collector.seen[0].kinds, (std::vector<unsigned int>{1, 200}));
    EXPECT_EQ(liProperties.size(), 2u);

    // This collector ends the evaluation after one point. That point has been handed over, yet the
    // result is false, so false does not mean that nothing was evaluated.
    PositionCollector stopping(1);
    EXPECT_FALSE(point->evalueObject(stopping, 0, liProperties));
    EXPECT_EQ(stopping.seen.size(), 1u);
}

// Evaluation by elements instead of positions: the collector gets the element itself, and the type
// list does not hold a point back.
TEST(PointTest, ElementEvaluationHandsEveryPointWithAPosition) {
    for (eState state : {NO_POSITION, BACKGROUND, WITH_POSITION}) {
        std::unique_ptr<cPoint> point = makePoint(state);
        ElementCollector collector;
        // Not asked for points: a point with a position comes all the same.
        EXPECT_TRUE(point->evalueObjectSimple(collector, 0, {'y'}));
        // The background has a position, though an empty one, so it is handed over like a point
        // with entries.
        EXPECT_EQ(collector.elements.size(), state == NO_POSITION ? 0u : 1u);
        EXPECT_FALSE(point->evalueObjectSimple(collector, 1, {'p'}));

        // A refusing collector turns the result to false. The point without position never asks
        // the collector, so its result stays true.
        collector.bAnswer = false;
        EXPECT_EQ(point->evalueObjectSimple(collector, 0, {'p'}), state == NO_POSITION);
    }
}

// The result is the smaller of need and maximum, with 0 as no maximum: for a need of 3, a maximum
// of 2 gives 2 and a maximum of 100 gives 3.
TEST(PointTest, TimeNeedIsCappedByTheMaximum) {
    std::unique_ptr<cPoint> point = makePoint(WITH_POSITION);
    const std::vector<std::pair<unsigned long long, unsigned long long>> cases = {
        {0, 3}, {1, 1}, {2, 2}, {3, 3}, {100, 3}};
    for (const auto& [ulMax, ulExpected] : cases) {
        EXPECT_EQ(point->getTimeNeed(ulMax), ulExpected) << ulMax;
    }
    EXPECT_EQ(makePoint(NO_POSITION)->getTimeNeed(5), 1u);
}

// Covers construction from a vector, with a superior, and from another point. In each case the
// position belongs to the new point, and it must name that point as its defining element.
TEST(PointTest, ConstructorsCopyThePosition) {
    cVectorPosition vector = position({3, 4});
    cPoint point(&vector);
    ASSERT_NE(point.getPosition(), nullptr);
    EXPECT_NE(point.getPosition(), &vector);
    EXPECT_EQ(point.getPosition()->getDefiningQelElement(), &point);
    EXPECT_EQ(point.getSuperiorQelElement(), nullptr);
    // Entries are counted from 1, so this changes the 3 in the caller's vector; the point must
    // keep its own 3.
    vector.setValue(1, 9);
    EXPECT_EQ(valuesOf(*point.getPosition()), (std::vector<double>{3, 4}));

    // A background position keeps no entries, also with a superior.
    const cVectorPosition background = position({});
    // The elements lie on the heap because the list takes them over.
    qel::cList* pList = new qel::cList(new cPoint(&vector), new cPoint(&vector));
    // Passing a superior also enters the point there, which is why the list then counts three
    // points.
    cPoint* pBackground = new cPoint(&background, pList);
    EXPECT_EQ(pBackground->getSuperiorQelElement(), pList);
    EXPECT_EQ(pBackground->getPosition()->getNumberOfElements(), 0u);
    EXPECT_EQ(pList->getNumberOfElements('p'), 3u);
    // The whole object is released through one of its points; the list and the other two points
    // get no delete of their own.
    cQelElement::deleteObject(pBackground);

    std::unique_ptr<cPoint> source = makePoint(WITH_POSITION);
    const cPoint copy(*source);
    // If the copied position still named the source as its defining element, it would refer to the
    // wrong point and dangle once the source is gone.
    EXPECT_EQ(copy.getPosition()->getDefiningQelElement(), &copy);
    EXPECT_TRUE(copy.equal(*source));
    const cPoint none;
    EXPECT_EQ(cPoint(none).getPosition(), nullptr);
}

// A point cannot hold another element below it. The constructor must cope with the refusal: the
// new point ends up without a superior, and the leaf without a next element.
TEST(PointTest, ASuperiorThatRefusesLeavesThePointFree) {
    cPoint leaf;
    const cVectorPosition vector = position({1, 1});
    cPoint point(&vector, &leaf);
    EXPECT_EQ(point.getSuperiorQelElement(), nullptr);
    EXPECT_EQ(leaf.getNextQelElement(), nullptr);
}

// Walks one point from no position to entries, to background and back to none, so each change has
// to replace what the state before left behind.
TEST(PointTest, SetPositionMovesBetweenTheStates) {
    cPoint point;
    const cVectorPosition vector = position({5, 6});
    point.setPosition(&vector);
    ASSERT_NE(point.getPosition(), nullptr);
    EXPECT_EQ(point.getPosition()->getDefiningQelElement(), &point);
    EXPECT_EQ(valuesOf(*point.getPosition()), (std::vector<double>{5, 6}));

    // The point's own position as the new one.
    point.setPosition(point.getPosition());
    // Old and new position were the same object here, so setPosition must not release the old one
    // before it has taken the values.
    EXPECT_EQ(valuesOf(*point.getPosition()), (std::vector<double>{5, 6}));

    const cVectorPosition background = position({});
    point.setPosition(&background);
    EXPECT_EQ(elementXml(point), "<background/>\n");

    // A null pointer removes the position altogether, whereas the empty vector above made the
    // point a background.
    point.setPosition(nullptr);
    EXPECT_EQ(point.getPosition(), nullptr);
    EXPECT_EQ(elementXml(point), "<point/>\n");
}

// Two points are equal when both lack a position or when both positions have equal entries; an
// empty position does not equal a missing one.
TEST(PointTest, EqualityByPosition) {
    struct EqualCase {
        eState first;
        eState second;
        bool bEqual;
    };
    const std::vector<EqualCase> cases = {
        {NO_POSITION, NO_POSITION, true},     {BACKGROUND, BACKGROUND, true},
        {WITH_POSITION, WITH_POSITION, true}, {NO_POSITION, BACKGROUND, false},
        {NO_POSITION, WITH_POSITION, false},  {BACKGROUND, WITH_POSITION, false},
    };
    for (const EqualCase& testCase : cases) {
        std::unique_ptr<cPoint> first = makePoint(testCase.first);
        std::unique_ptr<cPoint> second = makePoint(testCase.second);
        EXPECT_EQ(first->equal(*second), testCase.bEqual);
        // The comparison is also made the other way round, so a check that looks at only one
        // side's missing position is caught.
        EXPECT_EQ(second->equal(*first), testCase.bEqual);
        EXPECT_EQ(first->equalElement(*second), testCase.bEqual);
    }
    // Same length and same first entry as 1, 2.5: only the second entry can make the difference.
    const cVectorPosition other = position({1, 3});
    EXPECT_FALSE(makePoint(WITH_POSITION)->equal(cPoint(&other)));

    // This point has no position to compare, so the different element type alone must make it
    // unequal to the property.
    std::unique_ptr<cPoint> point = makePoint(NO_POSITION);
    const qel::cProperty colour(property(1, {1, 2, 3}));
    EXPECT_FALSE(point->equal(colour));
    EXPECT_FALSE(point->equalElement(colour));
}

// Copies are made from inside a list, to show that they come out free of it and that the numbers
// count from the element the call is made on.
TEST(PointTest, CopiesHaveNoSuperior) {
    const cVectorPosition vector = position({7, 8});
    qel::cList* pList = new qel::cList(new cPoint(&vector), new cPoint());
    // Within the whole object the list is element 1 and its first point element 2.
    cQelElement* pFirst = pList->getQelElement(2);
    ASSERT_NE(pFirst, nullptr);

    std::unique_ptr<cQelElement> copy(pFirst->copyElement('u', 0, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSuperiorQelElement(), nullptr);
    EXPECT_TRUE(copy->equal(*pFirst));

    // Element point 2 from the first point is the second point.
    std::unique_ptr<cQelElement> second(pFirst->copyElement('u', 2, false));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<cPoint&>(*second).getPosition(), nullptr);
    // Counted from the first point there are only two points, so number 3 yields a null pointer.
    EXPECT_EQ(pFirst->copyElement('p', 3, false), nullptr);

    // Object point 0 is the whole point and the only one it has; any higher number gives no copy.
    EXPECT_EQ(pFirst->copyInternal(1), nullptr);
    std::unique_ptr<cQelElement> whole(pFirst->copyInternal(0));
    EXPECT_TRUE(whole->equal(*pFirst));
    cQelElement::deleteObject(pList);
}

// The position uses one variable, the property above the point another.
class PointVariablesTest : public ::testing::Test {
protected:
    // Builds the chain from the bottom up: the property takes over the point, and the point copies
    // the vector. The local vectors end with this method, so their use of the variables ends too
    // and only the elements remain as users.
    void SetUp() override {
        pOwn = new cQelVariable(nullptr);
        pAbove = new cQelVariable(nullptr);
        pOwn->setValue(1.5);
        cVectorPosition vector = position({1, 2});
        // Entry 2 now comes from the variable, so it has the value 1.5 and no longer 2.
        vector.setVariable(2, pOwn);
        pPoint = new cPoint(&vector);
        qel::cVectorProperty colour = property(1, {1, 2, 3});
        colour.setVariable(1, pAbove);
        pProperty = new qel::cProperty(colour, pPoint);
    }
    // The elements go first, through the property that holds the point. After that no user may be
    // left on either variable, whatever the test did with the point, and only then are the
    // variables deleted.
    void TearDown() override {
        cQelElement::deleteObject(pProperty);
        EXPECT_EQ(pOwn->getNumberOfUsingElements(), 0u);
        EXPECT_EQ(pAbove->getNumberOfUsingElements(), 0u);
        delete pOwn;
        delete pAbove;
    }

    cQelVariable* pOwn = nullptr;
    cQelVariable* pAbove = nullptr;
    cPoint* pPoint = nullptr;
    qel::cProperty* pProperty = nullptr;
};

// Seen from the point, the own variable lies in "this", the other one above. A point has nothing
// below it, so ED_BELOW finds neither, and ED_THIS_AND_BELOW gives the same as ED_THIS.
TEST_F(PointVariablesTest, UsedVariablesByDirection) {
    struct DirectionCase {
        edDirection direction;
        bool bOwn;
        bool bAbove;
    };
    const std::vector<DirectionCase> cases = {
        {qel::ED_ALL, true, true},
        {qel::ED_THIS, true, false},
        {qel::ED_BELOW, false, false},
        {qel::ED_ABOVE, false, true},
        {qel::ED_THIS_AND_BELOW, true, false},
        {qel::ED_THIS_AND_ABOVE, true, true},
    };
    for (const DirectionCase& testCase : cases) {
        SCOPED_TRACE(testCase.direction);
        EXPECT_EQ(pPoint->isUsedVariable(pOwn, testCase.direction), testCase.bOwn);
        EXPECT_EQ(pPoint->isUsedVariable(pAbove, testCase.direction), testCase.bAbove);
        const std::set<cQelVariable*> setUsed = pPoint->getUsedVariables(testCase.direction);
        EXPECT_EQ(setUsed.count(pOwn), testCase.bOwn ? 1u : 0u);
        EXPECT_EQ(setUsed.count(pAbove), testCase.bAbove ? 1u : 0u);
        // Together with the two counts this excludes a third, unexpected variable or a null entry
        // in the set.
        EXPECT_EQ(setUsed.size(), (testCase.bOwn ? 1u : 0u) + (testCase.bAbove ? 1u : 0u));
    }
    // The registered user is the point that holds the vector, not the vector itself.
    EXPECT_EQ(pOwn->getUsingElements(), (std::set<cQelElement*>{pPoint}));
}

// A replacement must move the registration along with the entry: the old variable loses its user
// and the new one gains it.
TEST_F(PointVariablesTest, ReplaceVariable) {
    cQelVariable replacement(nullptr);
    // A null pointer on either side is refused with false.
    EXPECT_FALSE(pPoint->replaceVariable(nullptr, &replacement));
    EXPECT_FALSE(pPoint->replaceVariable(pOwn, nullptr));
    EXPECT_TRUE(pPoint->replaceVariable(pOwn, &replacement));
    EXPECT_EQ(pOwn->getNumberOfUsingElements(), 0u);
    EXPECT_EQ(replacement.getNumberOfUsingElements(), 1u);
    EXPECT_TRUE(pPoint->isUsedVariable(&replacement, qel::ED_THIS));
    // A point without position has nothing to replace, and that counts as success.
    EXPECT_TRUE(cPoint().replaceVariable(pOwn, &replacement));
    // Dropping the position must also sign the point off from the variable it used.
    pPoint->setPosition(nullptr);
    EXPECT_EQ(replacement.getNumberOfUsingElements(), 0u);
}

TEST_F(PointVariablesTest, ADestroyedVariableLeavesItsLastValue) {
    // The variable is destroyed while the point still uses it, and a fresh one takes its place
    // because TearDown asks pOwn for its users and deletes it.
    delete pOwn;
    pOwn = new cQelVariable(nullptr);
    EXPECT_FALSE(pPoint->getPosition()->isVariable(2));
    // The entry keeps the variable's 1.5, not the 2 that stood there before the variable was set.
    EXPECT_EQ(valuesOf(*pPoint->getPosition()), (std::vector<double>{1, 1.5}));
    PositionCollector collector;
    EXPECT_TRUE(pPoint->evalueObjectSimple(collector));
}

// Readers

TEST(PointTest, XmlReader) {
    // The same entries as makePoint(WITH_POSITION), so a read point can be compared with a made
    // one.
    const std::string szPosition =
        "<vector type=\"position\"><value>1</value><value>2.5</value></vector>";
    // A status of 0 means all was read, 2 that something was passed over but the point is usable,
    // and negative values that reading failed. The expected state is checked in each case, also
    // after a failure.
    struct XmlCase {
        const char* szName;
        std::string szText;
        int iStatus;
        eState state;
    };
    const std::vector<XmlCase> cases = {
        {"empty", "<point/>", 0, NO_POSITION},
        {"with position", "<point>" + szPosition + "</point>", 0, WITH_POSITION},
        {"empty position", "<point><vector type=\"position\"/></point>", 0, BACKGROUND},
        {"comments and text are passed over", "<point><!-- c -->t" + szPosition + "u</point>", 0,
         WITH_POSITION},
        {"a second position is ignored",
         "<point>" + szPosition + "<vector type=\"position\"><value>7</value></vector></point>", 2,
         WITH_POSITION},
        {"a vector of another type",
         "<point><vector type=\"property.colorRGB\"><value>1</value></vector></point>", 2,
         NO_POSITION},
        {"a vector without type", "<point><vector><value>1</value></vector></point>", 2,
         NO_POSITION},
        {"another child", "<point><list/></point>", 2, NO_POSITION},
        {"another name", "<background/>", -2, NO_POSITION},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        const Xml xml(testCase.szText);
        ASSERT_FALSE(xml.document.Error());
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        const cPoint read(xml.root(), iStatus, liVariables);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_TRUE(read.equal(*makePoint(testCase.state)));
        if (read.getPosition() != nullptr) {
            EXPECT_EQ(read.getPosition()->getDefiningQelElement(), &read);
        }
    }
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    // The cast gives the null pointer a type, so that the constructor for XML elements is the one
    // called. A missing element gives -1, unlike an element with the wrong name, which gives -2.
    const cPoint none(static_cast<const TiXmlElement*>(nullptr), iStatus, liVariables);
    EXPECT_EQ(iStatus, -1);
    EXPECT_EQ(none.getPosition(), nullptr);

    // A failing vector ends the reading; the caller deletes what was read.
    const Xml failing(
        "<point><vector type=\"position\"><value number=\"2000000\">1</value></vector></point>");
    // The variable still holds -1 from the reading above and has to start from 0 again.
    iStatus = 0;
    const cPoint partial(failing.root(), iStatus, liVariables);
    EXPECT_EQ(iStatus, -2);
}

// Reads the very texts that the writer is held to in StatesStoreEvaluateAndCost, so the two tests
// together close the circle from point to text and back.
TEST(PointTest, XmlReaderReadsWhatTheWriterWrites) {
    for (const StateCase& testCase : stateCases) {
        SCOPED_TRACE(testCase.szName);
        if (testCase.state == BACKGROUND) continue;  // the dispatcher reads "background"
        const Xml xml(testCase.szXml);
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        const cPoint read(xml.root(), iStatus, liVariables);
        EXPECT_EQ(iStatus, 0);
        EXPECT_TRUE(read.equal(*makePoint(testCase.state)));
    }
}

// Returns a bare pointer, since the point is either handed to a root or put under an ObjectDeleter
// at once.
cPoint* newPositionPoint(std::initializer_list<double> values) {
    const cVectorPosition vector = position(values);
    return new cPoint(&vector);
}

// Lets a unique_ptr release an element through deleteObject, so that holding a root is enough to
// free everything under it.
struct ObjectDeleter {
    void operator()(cQelElement* pElement) const { cQelElement::deleteObject(pElement); }
};

// The fields of a bit string, least significant bit first.
std::string bitString(const std::vector<std::pair<unsigned long long, unsigned char>>& fields) {
    // Each pair is a value and its width in bits: {0, 1} followed by {7, 16} makes 17 bits.
    Writer writer;
    for (const auto& field : fields) EXPECT_TRUE(writer.put(field.first, field.second));
    return writer.finish();
}

// A point under no root is sized and written with the standard position
// domains (16 bits an entry), also after points under a root with domains of
// their own were sized, and again after it leaves such a root.
TEST(PointTest, PointUnderNoRootKeepsTheStandardDomainsBesideRoots) {
    // Four bits of code, then for each of two entries one bit that tells value from variable and
    // 16 bits of value: 4 + 2 * 17 = 38.
    const unsigned long long ulStandardBits = 4 + 2 * (1 + 16);
    // 70000 is beyond the 16-bit maximum of 65535; the length must still be 38 bits, as the domain
    // and not the value sets it.
    const std::unique_ptr<cQelElement, ObjectDeleter> alone(newPositionPoint({1, 70000}));
    const Stored first = elementBits(*alone);
    ASSERT_TRUE(first.bOk);
    EXPECT_EQ(first.ulBits, ulStandardBits);
    EXPECT_EQ(alone->getCompressedSize(), ulStandardBits);

    cPoint* pHeld = newPositionPoint({1, 2});
    cRoot* pRoot = new cRoot(pHeld);
    const std::unique_ptr<cQelElement, ObjectDeleter> object(pRoot);
    const std::unique_ptr<qel::cDomain> pNibble(new qel::cDomainNaturalNumberBit(4));
    // The entry applies to positions with two dimensions, which is what the held point has.
    pRoot->getDomains()->addDomain(
        qel::cTypeDimension(2),
        qel::cDomainVector(std::vector<qel::cDomain*>{pNibble.get(), pNibble.get()}));
    const Stored held = elementBits(*pHeld);
    ASSERT_TRUE(held.bOk);
    // With 4 bits an entry the same layout takes 4 + 2 * 5 = 14 bits instead of 38.
    EXPECT_EQ(held.ulBits, 4u + 2 * (1 + 4));
    EXPECT_EQ(pHeld->getCompressedSize(), held.ulBits);

    // Sized after the held point on purpose: were the domains of the last root remembered
    // anywhere, this point would now shrink to 14 bits or change its data.
    const Stored again = elementBits(*alone);
    EXPECT_EQ(alone->getCompressedSize(), ulStandardBits);
    EXPECT_EQ(again.ulBits, first.ulBits);
    EXPECT_EQ(again.data, first.data);

    // Taken out of the root, the copy of the held point is sized alone again.
    const std::unique_ptr<cQelElement, ObjectDeleter> copy(pHeld->copyElement('p', 0, false));
    const Stored copied = elementBits(*copy);
    // The held point took 14 bits; its copy has no root to ask and is back at 38.
    EXPECT_EQ(copied.ulBits, ulStandardBits);
    EXPECT_EQ(copy->getCompressedSize(), ulStandardBits);
}

TEST(PointTest, CompressedReaderWithTheDomainsOfTheRoot) {
    // Three dimensions of 4 bits each.
    cRoot* pRoot = new cRoot(newPositionPoint({1, 2, 3}));
    const std::unique_ptr<cQelElement, ObjectDeleter> object(pRoot);
    const std::unique_ptr<qel::cDomain> pNibble(new qel::cDomainNaturalNumberBit(4));
    pRoot->getDomains()->addDomain(qel::cTypeDimension(3),
                                   qel::cDomainVector(std::vector<qel::cDomain*>{
                                       pNibble.get(), pNibble.get(), pNibble.get()}));
    // Element 1 is the root itself, so its point has number 2.
    const cQelElement* pPoint = pRoot->getConstQelElement(2);
    const Stored stored = elementBits(*pPoint);
    ASSERT_TRUE(stored.bOk);
    // 4 + 3 * (1 + 4) = 19 bits.
    EXPECT_EQ(stored.ulBits, 4u + 3 * (1 + 4));
    EXPECT_EQ(pPoint->getCompressedSize(), stored.ulBits);

    // The constructor for the compressed form starts after the code, so the caller has to take the
    // four code bits from the reader first.
    Reader reader(stored.data);
    unsigned int uiCode = 0;
    ASSERT_EQ(reader.readBits(uiCode, 4), 4u);
    EXPECT_EQ(uiCode, 1u);
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    // The reader needs the same domains the writer used. With others it would take a different
    // number of bits per entry and lose its place in the data.
    const cPoint read(reader, iStatus, liVariables, pRoot->getValidValueDomains());
    EXPECT_EQ(iStatus, 0);
    EXPECT_TRUE(read.equal(*pPoint));
    EXPECT_EQ(read.getPosition()->getDefiningQelElement(), &read);
    // All 19 bits are used up, the four code bits included, so an element stored next would be
    // found at the right bit.
    EXPECT_EQ(reader.getBitReadedCount(), stored.ulBits);
}

TEST(PointTest, CompressedReaderFieldsAfterTheCode) {
    // Without domains: two dimensions of 16 bits, variable numbers of 8 bits;
    // each entry starts with a bit that tells a variable (1) from a value.
    cQelVariable variable(nullptr);
    // The number in the data is matched with the variable's integer value, so 1 finds this
    // variable and 2 finds none.
    variable.setIntegerValue(1);
    struct BitCase {
        const char* szName;
        std::vector<std::pair<unsigned long long, unsigned char>> fields;
        int iStatus;
        bool bVariable;
    };
    // Two values take 2 * 17 = 34 bits, and a variable in the first entry shortens that to 9 + 17
    // = 26. An unknown variable number is passed over with status 2 and the entry stays a plain
    // value, whereas data that ends too early gives -2.
    const std::vector<BitCase> cases = {
        {"two values", {{0, 1}, {7, 16}, {0, 1}, {5, 16}}, 0, false},
        {"a variable", {{1, 1}, {1, 8}, {0, 1}, {5, 16}}, 0, true},
        {"a variable number nobody has", {{1, 1}, {2, 8}, {0, 1}, {5, 16}}, 2, false},
        {"cut short", {{0, 1}, {7, 16}}, -2, false},
        {"nothing", {}, -2, false},
    };
    for (const BitCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        Reader reader(bitString(testCase.fields));
        int iStatus = 0;
        std::list<cQelVariable*> liVariables{&variable};
        const cPoint read(reader, iStatus, liVariables, qel::cDomains());
        EXPECT_EQ(iStatus, testCase.iStatus);
        // Even a reading that broke off leaves a position object behind; only its entries are not
        // to be relied on, so they are checked for a status of 0 or more.
        ASSERT_NE(read.getPosition(), nullptr);
        if (iStatus >= 0) {
            EXPECT_EQ(read.getPosition()->getNumberOfElements(), 2u);
            EXPECT_EQ(read.getPosition()->getValue(2), 5);
        }
        EXPECT_EQ(read.getPosition()->isVariable(1), testCase.bVariable);
    }
    // Each point read above has gone at the end of its pass and must have signed off from the
    // variable.
    EXPECT_EQ(variable.getNumberOfUsingElements(), 0u);

    Reader reader(bitString({{0, 1}, {7, 16}, {0, 1}, {5, 16}}));
    // The data is complete, but the stream has failed before the first bit. That gives -1 and no
    // position at all, unlike an empty stream, which gives -2 and a position.
    reader.getStream().setstate(std::ios::failbit);
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    const cPoint failed(reader, iStatus, liVariables, qel::cDomains());
    EXPECT_EQ(iStatus, -1);
    EXPECT_EQ(failed.getPosition(), nullptr);
}

}  // namespace
