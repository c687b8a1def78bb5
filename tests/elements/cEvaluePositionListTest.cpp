// The position-list receivers: storing points with their properties,
// tidying (sorting, merging, dropping points without properties), distances,
// objects from points, printing, and the limits of the limited lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/cEvaluePositionList.h"
#include "elements/cEvaluePositionListLimit.h"
#include "elements/cEvaluePositionListMemLimit.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "kinds/cArea.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainVector.h"
#include "values/cQelVariable.h"
#include "values/cVectorArea.h"

namespace {

using namespace qelTest;
using qel::cArea;
using qel::cDomainNaturalNumber;
using qel::cDomainSingle;
using qel::cDomainVector;
using qel::cEvaluePositionList;
using qel::cEvaluePositionListLimit;
using qel::cEvaluePositionListMemLimit;
using qel::cList;
using qel::cPoint;
using qel::cProperty;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cVectorPosition;
using qel::cVectorProperty;

using tProperties = std::list<cVectorProperty>;

// Kinds 1 and 200 print as property.colorRGB and property.transparency. Both overwrite: where
// points share a position, the property stored earlier stays.
constexpr unsigned int uiColor = 1;
constexpr unsigned int uiTransparency = 200;
constexpr unsigned int uiAmplitude = 305;  // a kind that never overwrites

// Deletes a whole object at the end of the test, even when an ASSERT leaves it early. Give it only
// the outermost object, as the parts go with it, and do not copy it, since both copies would
// delete the same object.
struct ObjectOwner {
    cQelElement* pObject;
    explicit ObjectOwner(cQelElement* pObject) : pObject(pObject) {}
    ~ObjectOwner() { cQelElement::deleteObject(pObject); }
};

// A property as (kind, entries), to state expectations briefly.
struct Prop {
    unsigned int uiKind;
    std::vector<double> values;
    // The values are compared exactly, without a tolerance, so expectations should use numbers
    // that are stored and computed without rounding.
    bool operator==(const Prop& other) const {
        return uiKind == other.uiKind && values == other.values;
    }
};

// GoogleTest finds this operator and the one for Point when it prints a failed comparison; without
// them it would show only raw bytes.
std::ostream& operator<<(std::ostream& stream, const Prop& prop) {
    stream << prop.uiKind << "(";
    for (double dValue : prop.values) stream << dValue << ";";
    return stream << ")";
}

struct Point {
    std::vector<double> position;
    std::vector<Prop> properties;
    // The properties are compared in order, so a test also fixes the order in which a receiver
    // keeps them.
    bool operator==(const Point& other) const {
        return position == other.position && properties == other.properties;
    }
};

std::ostream& operator<<(std::ostream& stream, const Point& point) {
    stream << "{(";
    for (double dValue : point.position) stream << dValue << ";";
    stream << ")";
    for (const Prop& prop : point.properties) stream << " " << prop;
    return stream << "}";
}

// Entries of the vectors count from 1, hence i + 1. An empty list of values gives a position
// without entries, which the tests use as the background point.
cVectorPosition positionOf(const std::vector<double>& values) {
    cVectorPosition vector(static_cast<unsigned int>(values.size()));
    for (unsigned int i = 0; i < values.size(); ++i) vector.setValue(i + 1, values[i]);
    return vector;
}

// Keeps the order given, which matters because earlier properties win over later ones when they
// are merged.
tProperties propertiesOf(const std::vector<Prop>& props) {
    tProperties list;
    for (const Prop& prop : props) {
        cVectorProperty vector(prop.uiKind, static_cast<unsigned int>(prop.values.size()));
        for (unsigned int i = 0; i < prop.values.size(); ++i)
            vector.setValue(i + 1, prop.values[i]);
        list.push_back(vector);
    }
    return list;
}

// The way back from propertiesOf(), so that a stored list can be compared with expectations
// written as Prop.
std::vector<Prop> propsOf(const tProperties& list) {
    std::vector<Prop> props;
    for (const cVectorProperty& vector : list) {
        props.push_back({vector.getPropertyType(), valuesOf(vector)});
    }
    return props;
}

std::vector<Point> pointsOf(const std::list<cEvaluePositionList::tPositionData>& data) {
    std::vector<Point> points;
    for (const auto& pair : data) points.push_back({valuesOf(pair.first), propsOf(pair.second)});
    return points;
}

// Makes one call as an evaluation would; the answer false asks the caller to stop. The vectors
// handed over are temporaries and end with the call, so what a test reads from the receiver later
// must be the receiver's own data.
bool evalue(qel::iEvaluePosition& receiver, const Point& point) {
    return receiver.evaluePosition(positionOf(point.position), propertiesOf(point.properties));
}

// The caller must pass the new point on to an object that contains it or to an ObjectOwner,
// otherwise it is not deleted.
cPoint* newPoint(const std::vector<double>& values) {
    const cVectorPosition vector = positionOf(values);
    return new cPoint(&vector);
}

TEST(EvaluePositionListTest, StoresTheEvaluatedPointsOfAnObject) {
    // list( colour(point (1, 2)), transparency(colour(point (3))), background point )
    cProperty* pColor = new cProperty(property(uiColor, {10, 20, 30}), newPoint({1, 2}));
    cProperty* pInner = new cProperty(property(uiColor, {4, 5, 6}), newPoint({3}));
    // The order of nesting is what the second expected point checks: transparency is outside and
    // comes first, the inner colour second.
    cProperty* pTransparency = new cProperty(property(uiTransparency, {50}), pInner);
    cList* pList = new cList(pColor, pTransparency);
    pList->addUnderobject(newPoint({}), 3);
    ObjectOwner owner(pList);

    cEvaluePositionList list;
    // The walk hands the receiver one point after another with the properties around it, and
    // answers true only if it was not stopped.
    EXPECT_TRUE(pList->evalueObjectSimple(list));
    const std::vector<Point> expected = {
        {{1, 2}, {{uiColor, {10, 20, 30}}}},
        {{3}, {{uiTransparency, {50}}, {uiColor, {4, 5, 6}}}},
        {{}, {}},
    };
    EXPECT_EQ(pointsOf(list.positionData), expected);
    // Positions lose their defining element, properties keep theirs.
    ASSERT_EQ(list.positionData.size(), 3u);
    const auto& first = list.positionData.front();
    EXPECT_EQ(first.first.getDefiningQelElement(), nullptr);
    // The expected element is read from the property inside the object, so the stored copy must
    // refer to the same one.
    EXPECT_EQ(first.second.front().getDefiningQelElement(),
              pColor->getProperty()->getDefiningQelElement());

    list.clear();
    EXPECT_TRUE(list.positionData.empty());
}

TEST(EvaluePositionListTest, StoredPointsHoldTheValuesOfVariables) {
    cQelVariable variable(nullptr);
    variable.setValue(5);
    cVectorPosition position = positionOf({1, 0});
    // Entry 2 of the position and entry 1 of the colour now take their value from the variable, so
    // the zeros written there before do not matter.
    position.setVariable(2, &variable);
    cVectorProperty color = property(uiColor, {0, 2, 3});
    color.setVariable(1, &variable);

    cEvaluePositionList list;
    // Zeros and a null domain switch off the tidying interval, the filter and both maxima, so this
    // list should store just what the plain one does.
    cEvaluePositionListLimit limit(0, nullptr, false, 0, 0);
    cEvaluePositionListMemLimit memLimit(100, nullptr, false);
    // The calls go through the base class, so the virtual evaluePosition() of each list is the one
    // tested.
    for (cEvaluePositionList* pList : std::vector<cEvaluePositionList*>{&list, &limit, &memLimit}) {
        // The round before left the variable at 7, so it must be set back before the next list
        // stores its point.
        variable.setValue(5);
        EXPECT_TRUE(pList->evaluePosition(position, {color}));
        // Changed only after storing: a copy still tied to the variable would now read 7 instead
        // of the expected 5.
        variable.setValue(7);
        ASSERT_EQ(pList->positionData.size(), 1u);
        const auto& pair = pList->positionData.front();
        EXPECT_FALSE(pair.first.isVariable(2));
        EXPECT_FALSE(pair.second.front().isVariable(1));
        EXPECT_EQ(pointsOf(pList->positionData),
                  (std::vector<Point>{{{1, 5}, {{uiColor, {5, 2, 3}}}}}));
    }
    // The stored copies no longer use the variable.
    EXPECT_EQ(variable.getNumberOfUsingElements(), 2u);
}

TEST(EvaluePositionListTest, HoldsAtMostItsValues) {
    // (1, 2) under a colour: three vectors, seven values.
    const Point red{{1, 2}, {{uiColor, {255, 0, 0}}}};
    // Two red points fill the 14 values exactly, so the third call must be refused and must leave
    // the two stored points as they are.
    cEvaluePositionList list(14);
    EXPECT_TRUE(evalue(list, red));
    EXPECT_TRUE(evalue(list, red));
    EXPECT_FALSE(evalue(list, red));
    // Not even a background point without properties fits any more.
    EXPECT_FALSE(evalue(list, {{}, {}}));
    EXPECT_EQ(list.positionData.size(), 2u);
    list.clear();
    // Clearing must also give the counted room back; if only the points went, this call would
    // still be refused.
    EXPECT_TRUE(evalue(list, red));

    // A vector's entries count, however few vectors the point has.
    cEvaluePositionList longVectors(100);
    // 98 entries in only two vectors use up the room of 100, so that not even a point without
    // entries fits. A limit that counted vectors alone would still accept it.
    EXPECT_TRUE(evalue(longVectors, {{1}, {{uiAmplitude, std::vector<double>(97, 1.0)}}}));
    EXPECT_FALSE(evalue(longVectors, {{}, {}}));
}

// Counts the points it is handed.
class CountingList : public cEvaluePositionList {
public:
    using cEvaluePositionList::cEvaluePositionList;
    // Counts before passing the call on, so a refused point is counted too. That is why the test
    // below expects one call more than there are stored points.
    bool evaluePosition(const cVectorPosition& vPosition, const tProperties& vProperties) override {
        ++ulCalls;
        return cEvaluePositionList::evaluePosition(vPosition, vProperties);
    }
    unsigned long long ulCalls = 0;
};

TEST(EvaluePositionListTest, AListFullUpStopsTheEvaluation) {
    // A red point (x, 0) for each x of 0..2^31 - 1, into a list of room
    // for 1000 of them: the walk ends at the first point refused.
    cPoint* pPoint = newPoint({0, 0});
    // The constant is written with 1LL because the shift by 31 needs more than a 32-bit int can
    // hold.
    cArea* pArea = new cArea(qel::cVectorArea(0LL, (1LL << 31) - 1), pPoint);
    // The area defines the variable, so this can be done only once the area exists. It replaces
    // the first 0 of the position, which then runs through the area's numbers.
    pPoint->getPosition()->setVariable(1, pArea->getDefinedVariable());
    ObjectOwner owner(new cProperty(property(uiColor, {255, 0, 0}), pArea));

    // A red point with two position entries takes seven values, so 7000 gives room for 1000.
    CountingList list(7000);
    // The refusal must pass up through the area and the property to reach this answer. If a level
    // ignored it, the walk would go on through 2^31 points.
    EXPECT_FALSE(owner.pObject->evalueObjectSimple(list));
    EXPECT_EQ(list.ulCalls, 1001u);
    ASSERT_EQ(list.positionData.size(), 1000u);
    // x starts at 0, so the thousandth point stored is the one at 999.
    EXPECT_EQ(pointsOf(list.positionData).back(), (Point{{999, 0}, {{uiColor, {255, 0, 0}}}}));
}

// The points are stored in the order given, which decides which of two overwriting properties
// counts as the earlier.
struct TidyCase {
    const char* szName;
    std::vector<Point> points;
    bool bDeletePointsWithoutProperties;
    std::vector<Point> expected;
};

TEST(EvaluePositionListTest, TidyingSortsMergesAndDrops) {
    const Prop red{uiColor, {255, 0, 0}};
    const Prop blue{uiColor, {0, 0, 255}};
    // Own kind as an example: at (4) transparency 50 comes first, so 80 is dropped; red is added
    // as a new kind, so the later blue is dropped. Sorting by kind then puts red before the
    // transparency. Amplitudes 3 and 1 both stay and come out as 1, 3.
    const std::vector<TidyCase> cases = {
        {"empty", {}, true, {}},
        {"earlier colour wins", {{{1, 1}, {red}}, {{1, 1}, {blue}}}, false, {{{1, 1}, {red}}}},
        {"sorted by count, then entries",
         {{{2, 1}, {red}}, {{1}, {red}}, {{1, 5}, {red}}, {{}, {blue}}, {{1, 2}, {red}}},
         false,
         {{{}, {blue}}, {{1}, {red}}, {{1, 2}, {red}}, {{1, 5}, {red}}, {{2, 1}, {red}}}},
        {"non-overwriting kinds accumulate",
         {{{0}, {{uiAmplitude, {3}}}}, {{0}, {{uiAmplitude, {1}}}}},
         false,
         {{{0}, {{uiAmplitude, {1}}, {uiAmplitude, {3}}}}}},
        {"own kind overwrites, other kinds are added",
         {{{4}, {{uiTransparency, {50}}}}, {{4}, {{uiTransparency, {80}}, red}}, {{4}, {blue}}},
         false,
         {{{4}, {red, {uiTransparency, {50}}}}}},
        {"properties sorted by kind",
         {{{9}, {{uiTransparency, {7}}, {uiAmplitude, {1}}, blue}}},
         false,
         {{{9}, {blue, {uiTransparency, {7}}, {uiAmplitude, {1}}}}}},
        {"point without properties kept",
         {{{1}, {}}, {{2}, {red}}},
         false,
         {{{1}, {}}, {{2}, {red}}}},
        {"point without properties dropped",
         {{{1}, {}}, {{2}, {red}}, {{}, {}}},
         true,
         {{{2}, {red}}}},
        {"merged before dropping", {{{3}, {}}, {{3}, {red}}}, true, {{{3}, {red}}}},
    };
    for (const TidyCase& tidyCase : cases) {
        SCOPED_TRACE(tidyCase.szName);
        cEvaluePositionList list;
        for (const Point& point : tidyCase.points) EXPECT_TRUE(evalue(list, point));
        // Merging has to come before dropping. At (3) the first point has no properties but the
        // second is red; dropping by the merged result keeps one red point.
        list.sortPositionsData(tidyCase.bDeletePointsWithoutProperties);
        EXPECT_EQ(pointsOf(list.positionData), tidyCase.expected);
    }
    // The static form must accept a null list. There is nothing to compare; the test only needs
    // the call to return.
    cEvaluePositionList::sortPositionsData(nullptr, true);
}

TEST(EvaluePositionListTest, MergePropertiesKeepsEarlierOverwritingProperties) {
    const std::vector<Prop> later = {{uiColor, {1, 2, 3}}, {uiTransparency, {4}}};
    // With one side empty the other must come back unchanged and in the same order, whichever side
    // it is.
    EXPECT_EQ(propsOf(cEvaluePositionList::mergeProperties({}, propertiesOf(later))), later);
    EXPECT_EQ(propsOf(cEvaluePositionList::mergeProperties(propertiesOf(later), {})), later);
    // The first argument holds the earlier properties. Kind 2 keeps out the later colour of kind
    // 1, so overwriting can reach across kinds. The result is in order of arrival, not sorted: 305
    // stands before 200.
    const std::vector<Prop> earlier = {{2, {9}}, {uiAmplitude, {5}}};
    // Grey scale is overwritten by colour RGB; amplitudes accumulate.
    EXPECT_EQ(propsOf(cEvaluePositionList::mergeProperties(
                  propertiesOf(earlier),
                  propertiesOf({{uiColor, {1, 1, 1}}, {uiAmplitude, {6}}, {uiTransparency, {3}}}))),
              (std::vector<Prop>{
                  {2, {9}}, {uiAmplitude, {5}}, {uiAmplitude, {6}}, {uiTransparency, {3}}}));
}

TEST(EvaluePositionListTest, DistanceOfProperties) {
    struct DistanceCase {
        std::vector<Prop> first;
        std::vector<Prop> second;
        double dDistance;
    };
    // The distance adds up absolute differences entry by entry within a kind; a kind found on one
    // side only counts with its absolute values. Colours (1, 2, 3) and (2, 2, 0) give 1 + 0 + 3 =
    // 4. In the fifth case the unmatched colour gives 6 and the transparencies 10 - 4 = 6,
    // together 12.
    const std::vector<DistanceCase> cases = {
        {{}, {}, 0},
        {{{uiColor, {1, -2, 3}}}, {}, 6},
        {{}, {{uiTransparency, {-5}}}, 5},
        {{{uiColor, {1, 2, 3}}}, {{uiColor, {2, 2, 0}}}, 4},
        {{{uiColor, {1, 2, 3}}, {uiTransparency, {10}}}, {{uiTransparency, {4}}}, 12},
        {{{uiColor, {1, 1, 1}}, {uiAmplitude, {2}}},
         {{uiTransparency, {3}}, {uiAmplitude, {7}}},
         3 + 3 + 5},
    };
    for (const DistanceCase& distanceCase : cases) {
        EXPECT_DOUBLE_EQ(cEvaluePositionList::distanceOfProperties(
                             propertiesOf(distanceCase.first), propertiesOf(distanceCase.second)),
                         distanceCase.dDistance);
    }
}

TEST(EvaluePositionListTest, ToQelObjectNestsTheFirstPropertyInnermost) {
    const std::vector<Prop> props = {{uiColor, {1, 2, 3}}, {uiTransparency, {40}}};
    cQelElement* pObject =
        cEvaluePositionList::toQelObject(positionOf({4, 5}), propertiesOf(props));
    // The result is a new object that the caller owns, so it gets its owner before the first check
    // that could leave the test.
    ObjectOwner owner(pObject);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->getSuperiorQelElement(), nullptr);
    // Elements count from 1 and start with the object itself, so 1 is the outer property, 2 the
    // inner property and 3 the point.
    const std::string szTypes = {pObject->getConstQelElement(1)->getType(),
                                 pObject->getConstQelElement(2)->getType(),
                                 pObject->getConstQelElement(3)->getType()};
    EXPECT_EQ(szTypes, "yyp");
    EXPECT_EQ(static_cast<const cProperty*>(pObject)->getProperty()->getPropertyType(),
              uiTransparency);
    EXPECT_EQ(static_cast<const cProperty*>(pObject->getConstQelElement(2))
                  ->getProperty()
                  ->getPropertyType(),
              uiColor);
    // Evaluating the object gives the point back, outermost property first.
    cEvaluePositionList list;
    EXPECT_TRUE(pObject->evalueObjectSimple(list));
    // The order is reversed against props, because toQelObject() puts the first property innermost
    // while an evaluation reports the outermost first. Using the result as input again would
    // therefore swap the nesting.
    EXPECT_EQ(pointsOf(list.positionData), (std::vector<Point>{{{4, 5}, {props[1], props[0]}}}));

    // Without properties nothing is wrapped around the point, so the point itself is the outermost
    // object.
    cQelElement* pBare = cEvaluePositionList::toQelObject(positionOf({}), {});
    ObjectOwner bareOwner(pBare);
    EXPECT_EQ(pBare->getType(), 'p');
    EXPECT_EQ(pBare->getNumberOfElements('u'), 1u);
}

TEST(EvaluePositionListTest, PrintsOneLinePerPoint) {
    cEvaluePositionList list;
    EXPECT_TRUE(evalue(list, {{1, 2.5}, {{uiColor, {10, 20, 30}}, {uiTransparency, {7}}}}));
    EXPECT_TRUE(evalue(list, {{}, {}}));
    std::ostringstream out;
    EXPECT_TRUE(cEvaluePositionList::printPositionsData(list.positionData, out));
    // A separator follows each entry and each property, the last one included, so a line with
    // properties ends in "; " before the line break. The background point shows the bare frame
    // with nothing in it.
    EXPECT_EQ(out.str(),
              "( 1; 2.5; )-> property.colorRGB( 10; 20; 30; ); property.transparency( 7; ); \n"
              "( )-> \n");

    std::ostringstream failed;
    // The stream is broken before printing starts, so the writes fail and the answer must report
    // it.
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(cEvaluePositionList::printPositionsData(list.positionData, failed));
    // With no points nothing is written, and on a working stream that counts as success.
    EXPECT_TRUE(cEvaluePositionList::printPositionsData({}, out));
}

// One call of a limited list: the point and the answer expected.
struct Call {
    Point point;
    bool bAnswer;
};

// In the maxima 0 stands for no limit. The calls are made one after another on the same list, and
// they go on after an answer of false, so uiStored may count points that came after the stop was
// asked for.
struct LimitCase {
    const char* szName;
    unsigned long long ulSortInterval;
    bool bDomain;  // positions 0..9 by 0..9 (bounds with a tolerance of one step)
    bool bDelete;
    unsigned long long ulMaxPoints;
    unsigned long long ulMaxCalls;
    std::vector<Call> calls;
    size_t uiStored;
};

TEST(EvaluePositionListTest, LimitedListFiltersTidiesAndStops) {
    const Prop red{uiColor, {255, 0, 0}};
    // A false answer does not mean the point was left out: with a call maximum of 3, calls 4 and 5
    // answer false and yet 5 points are stored. The reverse holds for the domain, where points
    // outside are dropped but answered with true. With interval 2 the first three calls leave
    // three equal points, and the fourth tidies them into one.
    const std::vector<LimitCase> cases = {
        {"no limits",
         0,
         false,
         false,
         0,
         0,
         {{{{1}, {red}}, true}, {{{1}, {red}}, true}, {{{1}, {red}}, true}},
         3},
        {"point maximum reached at distinct positions",
         0,
         false,
         true,
         1,
         0,
         {{{{1}, {red}}, true}, {{{2}, {red}}, false}},
         2},
        {"point maximum kept by merging",
         0,
         false,
         true,
         1,
         0,
         {{{{1}, {red}}, true}, {{{1}, {red}}, true}, {{{1}, {red}}, true}},
         1},
        {"point maximum kept by dropping",
         0,
         false,
         true,
         1,
         0,
         {{{{1}, {red}}, true}, {{{2}, {}}, true}},
         1},
        {"call maximum",
         0,
         false,
         false,
         0,
         3,
         {{{{1}, {red}}, true},
          {{{2}, {red}}, true},
          {{{3}, {red}}, true},
          {{{4}, {red}}, false},
          {{{5}, {red}}, false}},
         5},
        {"calls counted for filtered points",
         0,
         true,
         false,
         0,
         1,
         {{{{11, 3}, {red}}, true}, {{{1, 1}, {red}}, false}},
         1},
        {"position domain",
         0,
         true,
         false,
         0,
         0,
         {{{{11, 3}, {red}}, true},
          {{{9, 9}, {red}}, true},
          {{{-2, 0}, {red}}, true},
          {{{4}, {red}}, true},
          {{{}, {red}}, true}},
         2},
        {"tidied when more than the interval arrived",
         2,
         false,
         false,
         0,
         0,
         {{{{1}, {red}}, true}, {{{1}, {red}}, true}, {{{1}, {red}}, true}},
         3},
        {"tidied at the fourth of interval 2",
         2,
         false,
         false,
         0,
         0,
         {{{{1}, {red}}, true}, {{{1}, {red}}, true}, {{{1}, {red}}, true}, {{{1}, {red}}, true}},
         1},
    };
    // Both places of the domain use the same digit object, which is declared first and so outlives
    // the domain that was given its address.
    cDomainNaturalNumber digit(9);
    const cDomainVector domain(std::vector<cDomainSingle*>{&digit, &digit});
    for (const LimitCase& limitCase : cases) {
        SCOPED_TRACE(limitCase.szName);
        // Each case gets a new list, so no counter or point carries over from the case before.
        cEvaluePositionListLimit list(limitCase.ulSortInterval,
                                      limitCase.bDomain ? &domain : nullptr, limitCase.bDelete,
                                      limitCase.ulMaxPoints, limitCase.ulMaxCalls);
        for (size_t i = 0; i < limitCase.calls.size(); ++i) {
            EXPECT_EQ(evalue(list, limitCase.calls[i].point), limitCase.calls[i].bAnswer)
                << "call " << i + 1;
        }
        EXPECT_EQ(list.positionData.size(), limitCase.uiStored);
    }
}

TEST(EvaluePositionListTest, LimitedListStopsTheEvaluation) {
    std::list<cQelElement*> points;
    // The points have no properties. The list is told not to drop such points, so the number
    // stored shows how far the walk came.
    for (double dX = 0; dX < 5; ++dX) points.push_back(newPoint({dX}));
    cList* pList = new cList(points);
    ObjectOwner owner(pList);

    // Two calls are allowed, so the third is the first to be answered with false.
    cEvaluePositionListLimit list(0, nullptr, false, 0, 2);
    EXPECT_FALSE(pList->evalueObjectSimple(list));
    // Point (2) belongs to the refused call but is stored all the same; (3) and (4) are not
    // reached.
    EXPECT_EQ(pointsOf(list.positionData), (std::vector<Point>{{{0}, {}}, {{1}, {}}, {{2}, {}}}));
    // The calls counter runs on over a second evaluation.
    EXPECT_FALSE(pList->evalueObjectSimple(list));
    // The first call of the second evaluation is already the fourth in all. It stores its point
    // and stops the walk at once, which gives 3 + 1 = 4.
    EXPECT_EQ(list.positionData.size(), 4u);
}

TEST(EvaluePositionListTest, CopiesOfLimitedListsStartCountingAgain) {
    cDomainNaturalNumber digit(9);
    const cDomainVector domain(std::vector<cDomainSingle*>{&digit});
    cEvaluePositionListLimit limit(0, &domain, false, 0, 1);
    EXPECT_TRUE(evalue(limit, {{1}, {}}));
    // The copy takes over the stored point (1), the domain and the maximum, but not the count of
    // calls already made.
    cEvaluePositionListLimit limitCopy(limit);
    EXPECT_FALSE(evalue(limit, {{2}, {}}));
    // This is the copy's first call, so it is within the maximum of 1. Position 12 lies outside
    // the domain, so nothing is stored, but the call counts and the next one is refused.
    EXPECT_TRUE(evalue(limitCopy, {{12}, {}}));
    EXPECT_FALSE(evalue(limitCopy, {{3}, {}}));
    EXPECT_EQ(pointsOf(limitCopy.positionData), (std::vector<Point>{{{1}, {}}, {{3}, {}}}));

    cEvaluePositionListMemLimit memLimit(0, &domain, true);
    EXPECT_TRUE(evalue(memLimit, {{1}, {{uiColor, {1, 2, 3}}}}));
    cEvaluePositionListMemLimit memCopy(memLimit);
    // Position 12 is filtered out here too, which shows that the copy has the domain. The answer
    // stays true and the filtered point does not bring the tidying forward.
    EXPECT_TRUE(evalue(memCopy, {{12}, {{uiColor, {1, 2, 3}}}}));
    EXPECT_TRUE(evalue(memCopy, {{1}, {{uiColor, {4, 5, 6}}}}));
    // The copy's counter started at 0: its first point did not tidy, its second does.
    EXPECT_EQ(memCopy.positionData.size(), 2u);
    EXPECT_TRUE(evalue(memCopy, {{1}, {{uiColor, {7, 8, 9}}}}));
    // Tidying merges the three points at (1), and the colour stored first, which came with the
    // copy, is the one that stays.
    EXPECT_EQ(pointsOf(memCopy.positionData), (std::vector<Point>{{{1}, {{uiColor, {1, 2, 3}}}}}));
    // The original must not see the points given to its copy.
    EXPECT_EQ(memLimit.positionData.size(), 1u);
}

TEST(EvaluePositionListTest, MemoryLimitedListFiltersAndTidies) {
    cDomainNaturalNumber digit(9);
    const cDomainVector domain(std::vector<cDomainSingle*>{&digit});
    cEvaluePositionListMemLimit list(0, &domain, true);
    EXPECT_TRUE(evalue(list, {{1}, {{uiColor, {1, 2, 3}}}}));
    EXPECT_EQ(list.positionData.size(), 1u);
    // A point outside the domain is dropped without asking the evaluation to stop.
    EXPECT_TRUE(evalue(list, {{11}, {{uiColor, {1, 2, 3}}}}));
    EXPECT_EQ(list.positionData.size(), 1u);
    EXPECT_TRUE(evalue(list, {{1}, {{uiColor, {4, 5, 6}}}}));
    // The second stored point at (1) sets off the tidying, which merges it into the first; the
    // later colour is lost.
    EXPECT_EQ(pointsOf(list.positionData), (std::vector<Point>{{{1}, {{uiColor, {1, 2, 3}}}}}));
    EXPECT_TRUE(evalue(list, {{}, {}}));
    EXPECT_TRUE(evalue(list, {{2}, {}}));
    // With interval 0 every stored point after the first tidies: points
    // without properties go at once.
    EXPECT_EQ(pointsOf(list.positionData), (std::vector<Point>{{{1}, {{uiColor, {1, 2, 3}}}}}));
}

TEST(EvaluePositionListTest, MemoryLimitedListStaysBounded) {
    const unsigned long long ulInterval = 10;
    const size_t uiPositions = 5;
    cEvaluePositionListMemLimit list(ulInterval, nullptr, false);
    size_t uiLargest = 0;
    for (int i = 0; i < 2000; ++i) {
        const double dX = i % uiPositions;
        // The colour changes with every call while only five positions occur, so points can be
        // merged by position alone and not because they are equal.
        EXPECT_TRUE(evalue(list, {{dX, 1}, {{uiColor, {dX + i, 0, 0}}}}));
        // The size is taken after every call, so the highest level between two tidyings is caught
        // and not just the final one.
        uiLargest = std::max(uiLargest, list.positionData.size());
    }
    // Tidying leaves at most 5 points, 10 more may come before the next one is due, and one is
    // added for the point that sets it off: 16 in place of 2000.
    EXPECT_LE(uiLargest, uiPositions + ulInterval + 1);
    // Points that arrived after the last tidying may still repeat a position, so the list is
    // tidied once more before its size is compared.
    list.sortPositionsData(false);
    ASSERT_EQ(list.positionData.size(), uiPositions);
    // The first colour at each position stays.
    EXPECT_EQ(pointsOf(list.positionData).back(), (Point{{4, 1}, {{uiColor, {8, 0, 0}}}}));
}

}  // namespace
