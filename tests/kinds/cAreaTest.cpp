// The area element: the walk over its subareas (order, 64-bit limits,
// stopping), cost, both stored forms and their readers, variables, copying,
// comparison and the subarea operations.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cEvaluePositionList.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "kinds/cArea.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "tests/elements/rootTestSupport.h"
#include "values/cDomainIntegerBit.h"
#include "values/cQelVariable.h"
#include "values/cTypeArea.h"

namespace {

using namespace qelTest;
using qel::cArea;
using qel::cList;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;
using qel::cVectorArea;
using qel::cVectorPosition;
using qel::cVectorProperty;

using Range = std::pair<double, double>;

// A subarea of two number bounds.
cVectorArea subarea(double dLower, double dUpper) {
    // Entries count from 1. Entry 1 is where the walk starts and entry 2 where it ends, so dLower
    // may be above dUpper, and the subarea then counts down.
    cVectorArea vector;
    vector.setValue(1, dLower);
    vector.setValue(2, dUpper);
    return vector;
}

// An area over the ranges, over a point whose one position entry is the
// area's variable.
cArea* areaOverPoint(const std::vector<Range>& ranges) {
    // The list must hold at least one range, since the first one goes to the constructor. The 0 in
    // the point is only a placeholder that the variable replaces below. The caller takes over the
    // area and must delete it or hand it to an owner.
    cArea* pArea = new cArea(subarea(ranges[0].first, ranges[0].second), newPoint({0}));
    for (size_t i = 1; i < ranges.size(); ++i) {
        pArea->addSubarea(subarea(ranges[i].first, ranges[i].second));
    }
    // Elements are numbered from 1 with the object itself first, so 2 is the area's direct
    // subobject, which is the point here.
    cPoint* pPoint = static_cast<cPoint*>(pArea->getQelElement(2));
    pPoint->getPosition()->setVariable(1, pArea->getDefinedVariable());
    return pArea;
}

// Records the area's variable at every point; answers false at the
// uiStopAfter-th point (0: never), and asks to stop from the uiStopAsked-th
// question on (0: never).
class VariableRecorder : public qel::iEvaluePosition {
public:
    // The recorder only borrows the area and reads its variable during the walk, so the area must
    // outlive it. With both numbers left at 0 it lets the walk run to its end.
    VariableRecorder(cArea& area, size_t uiStopAfter = 0, size_t uiStopAsked = 0)
        : area(area), uiStopAfter(uiStopAfter), uiStopAsked(uiStopAsked) {}

    // The value is stored before the answer is formed, so the value at which the walk is stopped
    // is recorded too: with uiStopAfter 3, the third call stores its value and then answers false.
    bool evaluePosition(const cVectorPosition&, const std::list<cVectorProperty>&) override {
        values.push_back(area.getDefinedVariable()->getIntegerValue());
        return uiStopAfter == 0 || values.size() < uiStopAfter;
    }
    // The question is const in the interface, so the counter is mutable. Once the limit is reached
    // every later question is answered with yes as well, which keeps the answer steady if a caller
    // asks again while it unwinds.
    bool isEvaluationStopped() const override {
        ++uiAsked;
        return uiStopAsked != 0 && uiAsked >= uiStopAsked;
    }

    std::vector<long long> values;
    mutable size_t uiAsked = 0;

private:
    cArea& area;
    size_t uiStopAfter;
    size_t uiStopAsked;
};

// Runs a complete walk and returns the variable's value at each point. The area lives only for
// this call, and the result is a copy. Use it only for ranges that end soon, as nothing here stops
// the walk.
std::vector<long long> walk(const std::vector<Range>& ranges) {
    ElementPtr area(areaOverPoint(ranges));
    VariableRecorder recorder(static_cast<cArea&>(*area));
    EXPECT_TRUE(area->evalueObjectSimple(recorder));
    return recorder.values;
}

TEST(AreaTest, ValuesInListOrderEachRangeTowardsItsUpperBound) {
    struct WalkCase {
        const char* szName;
        std::vector<Range> ranges;
        std::vector<long long> values;
    };
    // The start and end are rounded first, and then their order decides the direction. So 0.5 to
    // 2.4 becomes 1 to 2 and counts up, while -0.5 to -1.5 becomes -1 to -2 and counts down. Equal
    // bounds give one value.
    const std::vector<WalkCase> cases = {
        {"one value", {{7, 7}}, {7}},
        {"counting down", {{5, 3}}, {5, 4, 3}},
        {"through zero", {{-2, 1}}, {-2, -1, 0, 1}},
        {"values are not made unique", {{1, 2}, {1, 2}}, {1, 2, 1, 2}},
        {"bounds rounded half away from zero", {{0.5, 2.4}, {-0.5, -1.5}}, {1, 2, -1, -2}},
    };
    for (const WalkCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        EXPECT_EQ(walk(testCase.ranges), testCase.values);
    }
}

TEST(AreaTest, WalksEndAtThe64BitLimitsAndOddBoundsSaturate) {
    const double dInf = std::numeric_limits<double>::infinity();
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    // Doubles do not reach every integer near the limits: the walk is
    // checked on the variable, which holds the integer itself.
    struct WalkCase {
        const char* szName;
        std::vector<Range> ranges;
        std::vector<long long> values;
    };
    // Bounds outside the 64-bit range are pulled to the nearest limit before the walk. 1e30 and
    // 9.3e18 both lie above 2^63, about 9.22e18, so both become LLONG_MAX and the range holds a
    // single value, although its bounds differ.
    const std::vector<WalkCase> cases = {
        {"up to the largest", {{dInf, dInf}}, {LLONG_MAX}},
        {"beyond 2^63", {{1e30, 9.3e18}}, {LLONG_MAX}},
        {"down to the smallest", {{-dInf, -1e300}}, {LLONG_MIN}},
        {"not a number is 0", {{dNaN, 1}, {-1, dNaN}}, {0, 1, -1, 0}},
    };
    for (const WalkCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        EXPECT_EQ(walk(testCase.ranges), testCase.values);
    }

    // The last steps before each limit (bounds are doubles: 2048 below 2^63
    // is the nearest): the walk ends there.
    struct LimitCase {
        const char* szName;
        Range range;
        size_t uiValues;
        long long lLast;
    };
    // The upward start is 2^63 - 2048 and the end 2^63 - 1, which makes 2048 values. Downwards the
    // end is -2^63 itself, one further from zero, which makes 2049. A step taken past the last
    // value would overflow, so the end has to be noticed before stepping.
    const std::vector<LimitCase> limits = {
        {"up", {9223372036854773760.0, dInf}, 2048, LLONG_MAX},
        {"down", {-9223372036854773760.0, -dInf}, 2049, LLONG_MIN},
    };
    for (const LimitCase& testCase : limits) {
        SCOPED_TRACE(testCase.szName);
        const std::vector<long long> values = walk({testCase.range});
        ASSERT_EQ(values.size(), testCase.uiValues);
        EXPECT_EQ(values.back(), testCase.lLast);
        // The cast is exact, because the finite start bound is an integer that a double can hold
        // and that fits into 64 bits.
        EXPECT_EQ(values.front(), static_cast<long long>(testCase.range.first));
    }
}

TEST(AreaTest, TheWholeRangeYieldsValuesOneByOne) {
    // Nothing is built for the range as a whole: the receiver's false after
    // three values ends a walk over all 64-bit integers.
    const double dInf = std::numeric_limits<double>::infinity();
    // The second range shows that a false answer ends the whole evaluation and not just the
    // current subarea: none of its values may turn up in the record.
    ElementPtr area(areaOverPoint({{-dInf, dInf}, {1, 2}}));
    VariableRecorder recorder(static_cast<cArea&>(*area), 3);
    EXPECT_FALSE(area->evalueObjectSimple(recorder));
    EXPECT_EQ(recorder.values, (std::vector<long long>{LLONG_MIN, LLONG_MIN + 1, LLONG_MIN + 2}));
}

TEST(AreaTest, ALongWalkWithoutPointsAsksWhetherToStop) {
    // A point without position hands nothing: only the question between the
    // steps ends this walk.
    cArea* pArea = new cArea(subarea(0, 1e18), new cPoint());
    // The owner deletes the area together with the point below it. The plain pointer is kept
    // beside it for calls that need the cArea type.
    ElementPtr owner(pArea);
    VariableRecorder recorder(*pArea, 0, 1000);
    EXPECT_FALSE(pArea->evalueObjectSimple(recorder));
    EXPECT_EQ(recorder.uiAsked, 1000u);
    // Counting from 0, 998 is the 999th value, so the 1000 questions asked are one more than the
    // values begun. A change in where the walk asks would shift this number.
    EXPECT_EQ(pArea->getDefinedVariable()->getIntegerValue(), 998);
}

TEST(AreaTest, BoundsReadWhenTheSubareaStarts) {
    // An outer area 2..3 gives the inner one its upper bound.
    cArea* pInner = areaOverPoint({{1, 1}});
    // The outer area takes the inner one as its subobject, so deleting the outer one through its
    // owner removes the whole chain. The inner pointer is only borrowed from here on.
    cArea* pOuter = new cArea(subarea(2, 3), pInner);
    ElementPtr owner(pOuter);
    // This replaces the upper bound 1 with the outer variable. The inner walk thus runs 1 to 2
    // while the outer value is 2, and 1 to 3 while it is 3. If the bounds were read once for the
    // whole evaluation, both inner walks would have the same length.
    pInner->getSubarea(1)->setVariable(2, pOuter->getDefinedVariable());
    VariableRecorder recorder(*pInner);
    EXPECT_TRUE(pOuter->evalueObjectSimple(recorder));
    EXPECT_EQ(recorder.values, (std::vector<long long>{1, 2, 1, 2, 3}));
}

TEST(AreaTest, StoppingAndEvaluationWithoutSubobject) {
    ElementPtr area(areaOverPoint({{1, 3}, {7, 9}}));
    // The limit of 2 falls inside the first subarea, so neither its last value 3 nor anything of 7
    // to 9 may be recorded.
    VariableRecorder recorder(static_cast<cArea&>(*area), 2);
    EXPECT_FALSE(area->evalueObjectSimple(recorder));
    EXPECT_EQ(recorder.values, (std::vector<long long>{1, 2}));

    // An area with no subobject has nothing to hand to a position receiver, so that evaluation
    // answers false. Asking for elements of type 'a' still succeeds, since the area itself is one.
    // The element list is compared after both element calls, so it also shows that the failed one
    // for 'p' added nothing.
    cArea alone(subarea(1, 2));
    PositionCollector collector;
    EXPECT_FALSE(alone.evalueObjectSimple(collector));
    ElementCollector elements;
    EXPECT_FALSE(alone.evalueObjectSimple(elements, 0, {'p'}));
    EXPECT_TRUE(alone.evalueObjectSimple(elements, 0, {'a'}));
    EXPECT_EQ(elements.elements, (std::vector<const cQelElement*>{&alone}));
    EXPECT_EQ(alone.getTimeNeed(0), 1u);
}

TEST(AreaTest, PropertiesInForceAreCopiedForEveryValue) {
    cArea* pArea = areaOverPoint({{1, 3}});
    cQelElement* pProperty = new qel::cProperty(property(1, {1, 2, 3}), pArea);
    ElementPtr owner(pProperty);
    PositionCollector collector;
    EXPECT_TRUE(pProperty->evalueObjectSimple(collector));
    ASSERT_EQ(collector.seen.size(), 3u);
    // One property stands above the area, so each point must see exactly one. If the walk handed
    // on the same list for every value and the evaluation below changed it, later points would see
    // a different number of entries.
    for (const SeenPoint& seen : collector.seen) {
        EXPECT_EQ(seen.kinds, (std::vector<unsigned int>{1}));
    }
    EXPECT_EQ(collector.seen[2].position, (std::vector<double>{3}));

    ElementCollector points;
    EXPECT_TRUE(pProperty->evalueObjectSimple(points, 0, {'l'}));
    EXPECT_EQ(points.elements.size(), 3u);
    // The collector is not cleared, so its count goes on from the three elements already there.
    // With a false answer the first element handed over ends the evaluation, which makes four and
    // no more.
    points.bAnswer = false;
    EXPECT_FALSE(pProperty->evalueObjectSimple(points, 0, {}));
    EXPECT_EQ(points.elements.size(), 4u);
}

TEST(AreaTest, TimeNeed) {
    // The point costs 2 (one entry); it uses the variable, so the walk is
    // stepped through. A point without position (cost 1) does not use it.
    struct TimeCase {
        const char* szName;
        std::vector<Range> ranges;
        bool bUsesVariable;
        // A maximum of 0 means that there is none. Any other maximum caps the answer, and the
        // count may end as soon as it is reached.
        unsigned long long ulMax;
        unsigned long long ulNeed;
    };
    // The need is 1 for the area plus the subobject's need for every value. 1 to 3 and 5 to 5 are
    // four values, so stepping gives 1 + 4 * 2 = 9 and counting 1 + 4 * 1 = 5. Over all integers
    // the counted sum does not fit 64 bits and stays at ULLONG_MAX. The stepped walk over all
    // integers ends in practical time only through its maximum of 1001.
    const std::vector<TimeCase> cases = {
        {"stepped", {{1, 3}, {5, 5}}, true, 0, 9},
        {"counted", {{1, 3}, {5, 5}}, false, 0, 5},
        {"maximum 1", {{1, 3}}, true, 1, 1},
        {"stepped, maximum reached", {{1, 3}, {5, 5}}, true, 6, 6},
        {"counted, maximum reached", {{1, 3}, {5, 5}}, false, 4, 4},
        {"stepped, maximum above", {{1, 3}, {5, 5}}, true, 100, 9},
        {"counted over all integers", {{-1e300, 1e300}}, false, 0, ULLONG_MAX},
        {"counted over 2^62 values",
         {{1, 4611686018427387904.0}},
         false,
         0,
         4611686018427387905ULL},
        {"stepped over all integers up to a maximum", {{-1e300, 1e300}}, true, 1001, 1001},
    };
    for (const TimeCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ElementPtr area(testCase.bUsesVariable ? areaOverPoint(testCase.ranges)
                                               : new cArea(subarea(testCase.ranges[0].first,
                                                                   testCase.ranges[0].second),
                                                           new cPoint()));
        // areaOverPoint already enters all its ranges. Only the area built directly over a plain
        // point still lacks those after the first.
        for (size_t i = 1; !testCase.bUsesVariable && i < testCase.ranges.size(); ++i) {
            static_cast<cArea&>(*area).addSubarea(
                subarea(testCase.ranges[i].first, testCase.ranges[i].second));
        }
        EXPECT_EQ(area->getTimeNeed(testCase.ulMax), testCase.ulNeed);
    }
}

// Stored forms

// A root with the standard domains over an area 1..3 over a point whose
// position is the area's variable.
cRoot* rootOverArea() {
    cRoot* pRoot = new cRoot(areaOverPoint({{1, 3}}));
    // The declared domain gives the one entry of a position 8 bits as a natural number. The area
    // type is left undeclared, so its fields follow the standard domain, on which the bit
    // positions in the tests below depend.
    declare(*pRoot->getDomains(), qel::cTypeDimension(1), vectorOf({natural(8)}));
    return pRoot;
}

TEST(AreaTest, XmlText) {
    ElementPtr area(areaOverPoint({{1, 3}, {-2, 5}}));
    // The XML form takes the variable's current integer value as its number, both where the area
    // defines it and where the point uses it. Setting 3 here is what puts 3 in both places of the
    // expected text.
    area->getDefinedVariables(qel::ED_THIS).front()->setIntegerValue(3);
    const std::string szSubareas =
        "<vector type=\"subarea\">\n<value>1</value>\n<value>3</value>\n</vector>\n"
        "<vector type=\"subarea\">\n<value>-2</value>\n<value>5</value>\n</vector>\n";
    EXPECT_EQ(elementXml(*area),
              "<area define_variable=\"3\">\n" + szSubareas +
                  "<point>\n<vector type=\"position\">\n<variable>3</variable>\n</vector>\n"
                  "</point>\n</area>\n");

    // Without subobject the XML writer writes what there is and succeeds.
    cArea alone(subarea(1, 3));
    // Nothing has set this area's variable, so it is written with the number 0. The compressed
    // writer is stricter and refuses an area like this one, as a later test shows.
    std::ostringstream out;
    EXPECT_TRUE(alone.storeXml(out));
    EXPECT_EQ(out.str(),
              "<area define_variable=\"0\">\n<vector type=\"subarea\">\n<value>1</value>\n"
              "<value>3</value>\n</vector>\n</area>\n");
}

TEST(AreaTest, XmlReader) {
    const std::string szSubarea =
        "<vector type=\"subarea\"><value>1</value><value>2</value></vector>";
    struct XmlCase {
        const char* szName;
        std::string szText;
        int iStatus;
        std::vector<Range> ranges;
        bool bSubobject;
    };
    // Status 0 means read without remark, 2 that something was passed over or replaced by a
    // default, and -2 that no usable area came out. The variable number 4294967297 is 2^32 + 1:
    // cut down to 32 bits it would pass as 1, so it has to be refused before it is narrowed.
    const std::vector<XmlCase> cases = {
        {"subarea first",
         "<area define_variable=\"1\">" + szSubarea + "<point/></area>",
         0,
         {{1, 2}},
         true},
        {"subobject first",
         "<area define_variable=\"1\"><point/>" + szSubarea + "</area>",
         0,
         {{1, 2}},
         true},
        {"underarea is a subarea",
         "<area define_variable=\"1\"><vector type=\"underarea\"><value>4</value><value>3</value>"
         "</vector><point/></area>",
         0,
         {{4, 3}},
         true},
        {"comments and text are passed over",
         "<area define_variable=\"1\"><!-- c -->t" + szSubarea + "u<point/></area>",
         0,
         {{1, 2}},
         true},
        {"no variable number", "<area>" + szSubarea + "<point/></area>", 2, {{1, 2}}, true},
        {"a variable number beyond int",
         "<area define_variable=\"4294967297\">" + szSubarea + "<point/></area>",
         2,
         {{1, 2}},
         true},
        {"a vector of type area is passed over",
         "<area define_variable=\"1\"><vector type=\"area\"><value>7</value><value>8</value>"
         "</vector>" +
             szSubarea + "<point/></area>",
         2,
         {{1, 2}},
         true},
        {"a vector without type is passed over",
         "<area define_variable=\"1\"><vector/>" + szSubarea + "<point/></area>",
         2,
         {{1, 2}},
         true},
        {"no subarea gives 0..0", "<area define_variable=\"1\"><point/></area>", 2, {{0, 0}}, true},
        {"a second subobject is passed over",
         "<area define_variable=\"1\">" + szSubarea + "<point/><background/></area>",
         2,
         {{1, 2}},
         true},
        {"no subobject",
         "<area define_variable=\"1\">" + szSubarea + "</area>",
         -2,
         {{1, 2}},
         false},
        {"a subobject of no kind",
         "<area define_variable=\"1\">" + szSubarea + "<pointer/></area>",
         -2,
         {{1, 2}},
         false},
        {"another name",
         "<areas define_variable=\"1\">" + szSubarea + "<point/></areas>",
         -2,
         {},
         false},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        const Xml xml(testCase.szText);
        ASSERT_FALSE(xml.document.Error());
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        // The constructor leaves an object behind even when the status is negative, so the owner
        // takes it before any check can end the test.
        cArea* pRead = new cArea(xml.root(), iStatus, liVariables);
        ElementPtr owner(pRead);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(pRead->getConstQelElement(2) != nullptr, testCase.bSubobject);
        ASSERT_EQ(pRead->getNumberOfSubareas(), testCase.ranges.size());
        for (unsigned int i = 1; i <= testCase.ranges.size(); ++i) {
            EXPECT_EQ(
                valuesOf(*pRead->getSubarea(i)),
                (std::vector<double>{testCase.ranges[i - 1].first, testCase.ranges[i - 1].second}));
            // Every subarea must name the area just read as its defining element. A pointer to a
            // temporary would still compare well by value but would break the bookkeeping of
            // variables.
            EXPECT_EQ(pRead->getSubarea(i)->getDefiningQelElement(), pRead);
        }
        // The element with another name is the case without ranges. There reading gives up early,
        // and the list of variables is not checked.
        if (!testCase.ranges.empty()) {
            // The variable stays in front of the list.
            ASSERT_EQ(liVariables.size(), 1u);
            EXPECT_EQ(liVariables.front(), pRead->getDefinedVariable());
        }
    }
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    const cArea none(static_cast<const TiXmlElement*>(nullptr), iStatus, liVariables);
    EXPECT_EQ(iStatus, -1);
}

TEST(AreaTest, XmlReaderResolvesTheVariableBelowAndInTheSubareas) {
    // Variable 5 is the outer area's, 6 the inner one's.
    const std::string szText =
        "<area define_variable=\"5\"><vector type=\"subarea\"><value>1</value><value>2</value>"
        "</vector><area define_variable=\"6\"><vector type=\"subarea\"><value>0</value>"
        "<variable>5</variable></vector><point><vector type=\"position\"><variable>6</variable>"
        "<variable>5</variable></vector></point></area></area>";
    // The reader finds a variable by its number among those of the areas around it. The inner
    // upper bound 5 is therefore the outer variable, which must be in the list before the inner
    // area is read.
    std::istringstream in(szText);
    int iStatus = 0;
    ElementPtr read(cQelElement::restoreXml(in, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    PositionCollector collector;
    EXPECT_TRUE(read->evalueObjectSimple(collector));
    std::vector<std::vector<double>> positions;
    for (const SeenPoint& seen : collector.seen) positions.push_back(seen.position);
    // The first entry is the inner variable and the second the outer one. The outer value 1 gives
    // the inner values 0 and 1, and the outer value 2 gives 0, 1 and 2, so the bound follows the
    // outer variable.
    EXPECT_EQ(positions,
              (std::vector<std::vector<double>>{{0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST(AreaTest, CompressedFieldsWithTheStandardDomains) {
    // Code 8, the count in 8 bits, each bound as its variable bit and 16
    // bits (a variable as its number in the variable domain), the point.
    RootPtr root(rootOverArea());
    cArea& area = static_cast<cArea&>(*root->getQelElement(2));
    // The bounds 6 and 4 stand in falling order and must be stored so, because their order carries
    // the direction of the walk.
    area.addSubarea(subarea(6, 4));
    std::ostringstream out;
    ASSERT_TRUE(root->store(out));  // numbers the variable for storing
    EXPECT_EQ(area.getDefinedVariable()->getIntegerValue(), 1);
    // The number is set again from 0 before the area is written on its own, so that its variable
    // is number 1 here and the point's reference to it is written with that number.
    area.enumerateVariablesForStoring(0);
    const Stored stored = elementBits(area);
    ASSERT_TRUE(stored.bOk);
    EXPECT_EQ(bitsAt(stored.data, 0, 4), 8u);
    EXPECT_EQ(bitsAt(stored.data, 4, 8), 2u);
    const unsigned long ulBounds[] = {1, 3, 6, 4};
    // The code and the count take 4 + 8 = 12 bits. Each bound takes 1 + 16 = 17, so the variable
    // bits stand at 12, 29, 46 and 63 with each value one bit later. The four bounds end at bit
    // 80, where the point begins.
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(bitsAt(stored.data, 12 + 17 * i, 1), 0u);
        EXPECT_EQ(bitsAt(stored.data, 13 + 17 * i, 16), ulBounds[i]);
    }
    EXPECT_EQ(bitsAt(stored.data, 80, 4), 1u);  // the point's code
    EXPECT_EQ(area.getCompressedSize(), stored.ulBits);

    Reader reader(stored.data);
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    // An area stored alone carries no domains, so the reader is given those of the root it was
    // written under. With other domains the field widths would differ and the bits would be read
    // wrongly.
    cQelElement* pRead = cQelElement::restoreInternal(reader, iStatus, liVariables,
                                                      root->getValidValueDomains(), root.get());
    ElementPtr readOwner(pRead);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->equal(area));
    // The reader must use exactly the bits that were written. In a whole object the next element
    // begins right behind them, and one bit more or less would shift everything that follows.
    EXPECT_EQ(reader.getBitReadedCount(), stored.ulBits);
    EXPECT_EQ(liVariables.front(), static_cast<cArea*>(pRead)->getDefinedVariable());
}

// Every point of an object, as the point list holds it.
std::string pointsOf(const cQelElement& object) {
    // Each point becomes its entries, each followed by a space, and then a bar, as in "0 1 | ".
    // The text holds the order and the repeats as well as the values, so comparing two texts
    // compares two walks.
    qel::cEvaluePositionList list;
    EXPECT_TRUE(object.evalueObjectSimple(list));
    std::ostringstream out;
    for (const auto& point : list.positionData) {
        for (unsigned int i = 1; i <= point.first.getNumberOfElements(); ++i) {
            out << point.first.getValue(i) << ' ';
        }
        out << "| ";
    }
    return out.str();
}

TEST(AreaTest, WholeObjectsRoundTripInBothForms) {
    // Nested areas, the inner one bounded by the outer one's variable, in a
    // list with a point, under a root with its own area and dimension
    // domains.
    cArea* pInner = areaOverPoint({{0, 0}});
    cArea* pOuter = new cArea(subarea(-1, 2), pInner);
    pOuter->addSubarea(subarea(9, 7));
    pInner->getSubarea(1)->setVariable(2, pOuter->getDefinedVariable());
    RootPtr root(new cRoot(new cList(pOuter, newPoint({5}))));
    // The domains have to hold every value used below, or the stored form would change it: the
    // count 2 fits 3 bits, and the bounds from -1 to 9 fit 5 signed bits. The dimension's 6 bits
    // hold the positions from -1 to 9.
    declare(*root->getDomains(), qel::cTypeArea(),
            vectorOf({natural(3),
                      vectorOf({new qel::cDomainIntegerBit(5), new qel::cDomainIntegerBit(5)})}));
    declare(*root->getDomains(), qel::cTypeDimension(1), vectorOf({new qel::cDomainIntegerBit(6)}));
    // The outer values -1, 0, 1, 2, 9, 8, 7; the inner ones from 0 to each.
    std::string szExpected = "0 | -1 | ";
    // The outer value -1 is written out above because its inner walk goes down from 0 to -1, while
    // this loop only counts up. For the outer value 2, for example, it adds "0 | 1 | 2 | ".
    for (int iOuter : {0, 1, 2, 9, 8, 7}) {
        for (int iInner = 0; iInner <= iOuter; ++iInner)
            szExpected += std::to_string(iInner) + " | ";
    }
    const std::string szPoints = pointsOf(*root);
    EXPECT_EQ(szPoints, szExpected + "5 | ");

    std::ostringstream xml;
    ASSERT_TRUE(root->storeXml(xml));
    std::istringstream xmlIn(xml.str());
    int iStatus = 0;
    ElementPtr fromXml(cQelElement::restoreXml(xmlIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromXml, nullptr);
    EXPECT_TRUE(fromXml->equal(*root));
    EXPECT_EQ(pointsOf(*fromXml), szPoints);

    std::ostringstream bits;
    ASSERT_TRUE(root->store(bits));
    // A root is stored as a file of whole bytes, so its size must be the byte count times 8.
    // Single elements are compared by their exact bits instead.
    EXPECT_EQ(root->getCompressedSize(), bits.str().size() * 8);
    std::istringstream bitsIn(bits.str());
    ElementPtr fromBits(cQelElement::restore(bitsIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromBits, nullptr);
    EXPECT_TRUE(fromBits->equal(*root));
    EXPECT_EQ(pointsOf(*fromBits), szPoints);
}

TEST(AreaTest, SubareasOfOtherLengthsAreStoredAsTwoBounds) {
    // XML subareas may hold any number of entries; the compressed form
    // takes two per subarea, so the walk reads back the same.
    const std::string szText =
        "<root><domains><dim count=\"1\"><dimension number=\"1\" direction=\"horizontal\"/>"
        "<vector elements=\"1\"><naturalNumberB bit=\"8\"/></vector></dim></domains>"
        "<main_qel_object><area define_variable=\"1\">"
        "<vector type=\"subarea\"><value>2</value></vector>"
        "<vector type=\"subarea\"><value>4</value><value>5</value><value>9</value></vector>"
        "<point><vector "
        "type=\"position\"><variable>1</variable></vector></point></area></main_qel_object></root>";
    std::istringstream in(szText);
    int iStatus = 0;
    ElementPtr read(cQelElement::restoreXml(in, &iStatus));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(iStatus, 0);
    // The first subarea has one entry, and its absent upper bound counts as 0, so the walk goes 2,
    // 1, 0. In the second the third entry 9 is ignored, which leaves 4 and 5. The same text is
    // expected again after the compressed round trip.
    EXPECT_EQ(pointsOf(*read), "2 | 1 | 0 | 4 | 5 | ");
    std::ostringstream bits;
    ASSERT_TRUE(read->store(bits));
    EXPECT_EQ(read->getCompressedSize(), bits.str().size() * 8);
    std::istringstream bitsIn(bits.str());
    ElementPtr fromBits(cQelElement::restore(bitsIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromBits, nullptr);
    EXPECT_EQ(pointsOf(*fromBits), "2 | 1 | 0 | 4 | 5 | ");
}

TEST(AreaTest, CompressedWriterRefusesWhatWouldNotReadBack) {
    struct WriteCase {
        const char* szName;
        qel::cDomain* pAreaDomain;  // null: the standard domain
        unsigned int uiSubareas;
    };
    const std::vector<WriteCase> cases = {
        // The standard count domain holds 0..255.
        {"more subareas than the count domain holds", nullptr, 256},
    };
    for (const WriteCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        RootPtr root(rootOverArea());
        if (testCase.pAreaDomain != nullptr) {
            declare(*root->getDomains(), qel::cTypeArea(), testCase.pAreaDomain);
        }
        cArea& area = static_cast<cArea&>(*root->getQelElement(2));
        // The area starts with one subarea, so the loop begins at 1 and uiSubareas is the total:
        // 255 are added to reach 256.
        for (unsigned int i = 1; i < testCase.uiSubareas; ++i) area.addSubarea(subarea(1, 1));
        const Stored stored = elementBits(area);
        EXPECT_FALSE(stored.bOk);
        // A refused write must leave no bits behind, since a code or count without the rest would
        // be taken for the start of an element.
        EXPECT_EQ(stored.ulBits, 0u);
        std::ostringstream out;
        // The refusal has to travel up to the root, so that the caller does not take a partly
        // written object for a good one.
        EXPECT_FALSE(root->store(out));
    }
    // 255 subareas still fit.
    RootPtr root(rootOverArea());
    cArea& area = static_cast<cArea&>(*root->getQelElement(2));
    // One subarea plus 254 added ones makes 255, the largest count that 8 bits can hold.
    for (unsigned int i = 1; i < 255; ++i) area.addSubarea(subarea(1, 1));
    EXPECT_TRUE(elementBits(area).bOk);

    cArea alone(subarea(1, 2));
    // A single area with no subobject is refused as well, although its bounds and count would fit.
    // The reader expects an element after the subareas.
    const Stored stored = elementBits(alone);
    EXPECT_FALSE(stored.bOk);
    EXPECT_EQ(stored.ulBits, 0u);
}

// The fields of a bit string, least significant bit first.
std::string bitString(const std::vector<std::pair<unsigned long long, unsigned char>>& fields) {
    // Each pair is a value and the number of bits it takes, so {4, 16} writes 4 into 16 bits. The
    // fields follow one another without any alignment, and the order of the pairs is the order in
    // the stream.
    Writer writer;
    for (const auto& field : fields) EXPECT_TRUE(writer.put(field.first, field.second));
    return writer.finish();
}

TEST(AreaTest, CompressedReaderFieldsAfterTheCode) {
    // Standard domains: the count in 8 bits, each bound after its variable
    // bit in 16 bits; a variable number in the standard variable domain.
    // A background point is 2 in 4 bits and the bit 0.
    using tFields = std::vector<std::pair<unsigned long long, unsigned char>>;
    // These are the 8-bit count 1, then the bounds 4 and 6, each after a variable bit of 0, which
    // makes 8 + 17 + 17 = 42 bits. The element code is left out, as the constructor called below
    // starts behind it.
    const tFields oneSubarea = {{1, 8}, {0, 1}, {4, 16}, {0, 1}, {6, 16}};
    const tFields point = {{2, 4}, {0, 1}};
    auto join = [](tFields first, const tFields& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    struct BitCase {
        const char* szName;
        tFields fields;
        int iStatus;
        std::vector<Range> ranges;
        bool bSubobject;
    };
    // Ranges are compared only where the status is not negative, so those given with a failing
    // case are not checked. A subobject code of 0 leaves the area without subobject but is only a
    // warning, while the XML reader answers -2 when the subobject is absent.
    const std::vector<BitCase> cases = {
        {"one subarea over a point", join(oneSubarea, point), 0, {{4, 6}}, true},
        {"no subarea: 0..0", join({{0, 8}}, point), 2, {{0, 0}}, true},
        {"an empty subobject", join(oneSubarea, {{0, 4}}), 2, {{4, 6}}, false},
        {"a subarea cut short", {{1, 8}, {0, 1}, {4, 16}, {0, 1}}, -2, {}, false},
        {"more subareas than follow", join({{200, 8}}, oneSubarea), -2, {{6, 0}}, false},
        {"the count cut short", {{1, 4}}, -2, {}, false},
        {"nothing", {}, -2, {}, false},
    };
    RootPtr root(rootOverArea());
    const qel::cDomains domains = root->getValidValueDomains();
    for (const BitCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        Reader reader(bitString(testCase.fields));
        int iStatus = 0;
        // Two null entries stand in for variables of areas further up. The new variable gets the
        // list's length plus one, which is 3, and goes to the front, so the numbers fall along the
        // list.
        std::list<cQelVariable*> liVariables = {nullptr, nullptr};
        cArea* pRead = new cArea(reader, iStatus, liVariables, domains, root.get());
        ElementPtr owner(pRead);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(pRead->getConstQelElement(2) != nullptr, testCase.bSubobject);
        // Numbered one past the variables above, in front of them.
        EXPECT_EQ(pRead->getDefinedVariable()->getIntegerValue(), 3);
        EXPECT_EQ(liVariables.front(), pRead->getDefinedVariable());
        if (iStatus >= 0) {
            ASSERT_EQ(pRead->getNumberOfSubareas(), testCase.ranges.size());
            EXPECT_EQ(valuesOf(*pRead->getSubarea(1)),
                      (std::vector<double>{testCase.ranges[0].first, testCase.ranges[0].second}));
        }
    }

    Reader reader(bitString(join(oneSubarea, point)));
    // The stream has already failed before the first bit is read. That gives -1, which keeps it
    // apart from the -2 of an input that ends too early.
    reader.getStream().setstate(std::ios::failbit);
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    const cArea failed(reader, iStatus, liVariables, domains, root.get());
    EXPECT_EQ(iStatus, -1);
}

TEST(AreaTest, CompressedReaderLargeCountsEndWithTheInput) {
    // A 64-bit count with a few bytes after it ends with the input.
    RootPtr wide(rootOverArea());
    declare(*wide->getDomains(), qel::cTypeArea(),
            vectorOf({natural(64), vectorOf({natural(8), natural(8)})}));
    // The count is 2^63 - 1, but only the subarea 1 to 2 and the first bit of another one follow.
    // The reader has to stop at the end of the input and must not reserve memory by the count,
    // which the check for at most two subareas bears out.
    Reader large(bitString({{~0ULL >> 1, 64}, {0, 1}, {1, 8}, {0, 1}, {2, 8}, {0, 1}}));
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    const cArea fromLarge(large, iStatus, liVariables, wide->getValidValueDomains(), wide.get());
    EXPECT_EQ(iStatus, -2);
    EXPECT_LE(fromLarge.getNumberOfSubareas(), 2u);
}

// Variables

class AreaVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // top (area) over area over inner (area) over a point using all three.
        pInner = areaOverPoint({{1, 1}});
        pArea = new cArea(subarea(1, 2), pInner);
        pTop = new cArea(subarea(0, 0), pArea);
        // The middle area's upper bound is the top variable. Thus the top variable has two users,
        // this subarea and the point, and the tests below rely on both.
        pArea->getSubarea(1)->setVariable(2, pTop->getDefinedVariable());
        cPoint* pPoint = static_cast<cPoint*>(pInner->getQelElement(2));
        cVectorPosition position(3);
        position.setVariable(1, pInner->getDefinedVariable());
        position.setVariable(2, pArea->getDefinedVariable());
        position.setVariable(3, pTop->getDefinedVariable());
        *pPoint->getPosition() = position;
    }
    // Deleting the top area also deletes the two areas and the point below it. The other pointers
    // only borrow and must not be deleted.
    void TearDown() override { cQelElement::deleteObject(pTop); }

    cArea* pInner = nullptr;
    cArea* pArea = nullptr;
    cArea* pTop = nullptr;
};

TEST_F(AreaVariablesTest, DefinedAndUsedByDirection) {
    cQelVariable* pOwn = pArea->getDefinedVariable();
    cQelVariable* pAbove = pTop->getDefinedVariable();
    cQelVariable* pBelow = pInner->getDefinedVariable();
    struct DirectionCase {
        qel::edDirection direction;
        std::list<cQelVariable*> defined;
        std::set<cQelVariable*> used;
    };
    // Defined variables come in order from the top down. The middle area itself uses only the top
    // variable, in its bound, while the point below uses all three. Nothing above uses any,
    // because the top area's own bounds are plain numbers.
    const std::vector<DirectionCase> cases = {
        {qel::ED_ALL, {pAbove, pOwn, pBelow}, {pAbove, pOwn, pBelow}},
        {qel::ED_THIS, {pOwn}, {pAbove}},
        {qel::ED_BELOW, {pBelow}, {pAbove, pOwn, pBelow}},
        {qel::ED_ABOVE, {pAbove}, {}},
        {qel::ED_THIS_AND_BELOW, {pOwn, pBelow}, {pAbove, pOwn, pBelow}},
        {qel::ED_THIS_AND_ABOVE, {pAbove, pOwn}, {pAbove}},
    };
    for (const DirectionCase& testCase : cases) {
        SCOPED_TRACE(testCase.direction);
        EXPECT_EQ(pArea->getDefinedVariables(testCase.direction), testCase.defined);
        // The questions about one variable must agree with the lists: each of the three is asked
        // for in every direction, including those where the answer is no.
        for (cQelVariable* pVariable : {pAbove, pOwn, pBelow}) {
            const bool bDefined = std::find(testCase.defined.begin(), testCase.defined.end(),
                                            pVariable) != testCase.defined.end();
            EXPECT_EQ(pArea->isDefinedVariable(pVariable, testCase.direction), bDefined);
            EXPECT_EQ(pArea->isUsedVariable(pVariable, testCase.direction),
                      testCase.used.count(pVariable) == 1);
        }
        EXPECT_EQ(pArea->getUsedVariables(testCase.direction), testCase.used);
    }
}

TEST_F(AreaVariablesTest, NumberingReplacingAndCopying) {
    // Numbers go from the top down, starting after the given 4, so the areas get 5, 6 and 7. The
    // last number comes back, and further variables can be numbered on from it.
    EXPECT_EQ(pTop->enumerateVariablesForStoring(4), 7u);
    EXPECT_EQ(pTop->getDefinedVariable()->getIntegerValue(), 5);
    EXPECT_EQ(pArea->getDefinedVariable()->getIntegerValue(), 6);
    EXPECT_EQ(pInner->getDefinedVariable()->getIntegerValue(), 7);

    // The replacement is a local variable, so the replacement has to be undone before the test
    // ends. Otherwise the subarea and the point would still refer to it when TearDown deletes
    // them.
    cQelVariable replacement(nullptr);
    EXPECT_FALSE(pArea->replaceVariable(nullptr, &replacement));
    EXPECT_TRUE(pArea->replaceVariable(pTop->getDefinedVariable(), &replacement));
    EXPECT_EQ(pTop->getDefinedVariable()->getNumberOfUsingElements(), 0u);
    // The replacing starts at the middle area and reaches everything below it, so the users are
    // the area, for its bound, and the point. The variable given up must have no users left.
    EXPECT_EQ(replacement.getUsingElements(),
              (std::set<cQelElement*>{pArea, pInner->getQelElement(2)}));
    EXPECT_TRUE(pArea->replaceVariable(&replacement, pTop->getDefinedVariable()));

    // The copy's subobject refers to the copy's variable, the variable
    // above stays.
    ElementPtr copy(pArea->copy(0));
    ASSERT_NE(copy, nullptr);
    cArea& copied = static_cast<cArea&>(*copy);
    EXPECT_EQ(copied.getSubarea(1)->getVariable(2), pTop->getDefinedVariable());
    const std::set<cQelVariable*> setUsed = copy->getUsedVariables(qel::ED_BELOW);
    EXPECT_EQ(setUsed.count(copied.getDefinedVariable()), 1u);
    EXPECT_EQ(setUsed.count(pArea->getDefinedVariable()), 0u);
    EXPECT_TRUE(copy->equal(*pArea));
    // The copy is deleted first, so that the count afterwards shows only the original's users. One
    // is left, the original point. A copied point still registered with the original variable
    // would have changed this count.
    copy.reset();
    EXPECT_EQ(pArea->getDefinedVariable()->getNumberOfUsingElements(), 1u);
}

TEST(AreaTest, CopyingAndComparison) {
    ElementPtr area(areaOverPoint({{1, 3}, {5, 4}}));
    cArea& original = static_cast<cArea&>(*area);
    // The copy constructor takes the subareas but neither the superior nor the subobject, and the
    // new area gets a variable of its own. This is why equalElement, which looks at the element
    // alone, holds, while equal, which also compares what is below, does not.
    cArea alone(original);
    EXPECT_EQ(alone.getSuperiorQelElement(), nullptr);
    EXPECT_EQ(alone.getConstQelElement(2), nullptr);
    EXPECT_EQ(alone.getNumberOfSubareas(), 2u);
    EXPECT_NE(&*alone.getDefinedVariables(qel::ED_THIS).front(), original.getDefinedVariable());
    EXPECT_TRUE(alone.equalElement(original));
    EXPECT_FALSE(alone.equal(original));

    ElementPtr element(area->copyElement('u', 0, false));
    EXPECT_TRUE(element->equalElement(*area));
    ElementPtr point(area->copyElement('p', 1, false));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getType(), 'p');
    // The number 1 yields no copy, whether or not the area has a subobject, while copy(0) in the
    // other tests copies the area and all below it.
    EXPECT_EQ(area->copy(1), nullptr);
    EXPECT_EQ(alone.copy(1), nullptr);

    struct EqualCase {
        const char* szName;
        std::vector<Range> ranges;
        bool bEqual;
    };
    const std::vector<EqualCase> cases = {
        {"same", {{1, 3}, {5, 4}}, true},
        {"another bound", {{1, 3}, {5, 5}}, false},
        {"fewer subareas", {{1, 3}}, false},
        {"other order", {{5, 4}, {1, 3}}, false},
    };
    for (const EqualCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ElementPtr other(areaOverPoint(testCase.ranges));
        // Equality is asked both ways, since a comparison that only walked its own subareas could
        // take the shorter list for equal to the longer one.
        EXPECT_EQ(area->equal(*other), testCase.bEqual);
        EXPECT_EQ(other->equal(*area), testCase.bEqual);
    }
    // The point uses the area's variable: a point with a number there differs.
    cArea* pNumbers = new cArea(subarea(1, 3), newPoint({0}));
    pNumbers->addSubarea(subarea(5, 4));
    ElementPtr numbers(pNumbers);
    EXPECT_FALSE(area->equal(*numbers));
    EXPECT_FALSE(area->equal(*area->getConstQelElement(2)));
}

TEST(AreaTest, ASubareaWithTheAreasOwnVariableComparesAndCopies) {
    // The readers let a subarea refer to its own area's variable.
    const std::string szText =
        "<area define_variable=\"1\"><vector type=\"subarea\"><value>1</value>"
        "<variable>1</variable></vector><point/></area>";
    std::istringstream in(szText);
    int iStatus = 0;
    ElementPtr read(cQelElement::restoreXml(in, &iStatus));
    ASSERT_NE(read, nullptr);
    cArea& area = static_cast<cArea&>(*read);
    // For this to hold, the area's variable must be in the list before its subareas are read.
    ASSERT_EQ(area.getSubarea(1)->getVariable(2), area.getDefinedVariable());
    EXPECT_TRUE(read->equal(*read));
    ElementPtr copy(read->copy(0));
    cArea& copied = static_cast<cArea&>(*copy);
    // The copied bound must point to the copy's own variable. If it kept the original's, it would
    // refer to freed memory once the original is deleted. Comparing has to treat the two own
    // variables as matching, although they are different objects.
    EXPECT_EQ(copied.getSubarea(1)->getVariable(2), copied.getDefinedVariable());
    EXPECT_TRUE(copy->equal(*read));
    EXPECT_TRUE(read->equal(*copy));
}

// Subareas

std::vector<Range> rangesOf(cArea& area) {
    std::vector<Range> ranges;
    for (unsigned int i = 1; i <= area.getNumberOfSubareas(); ++i) {
        ranges.emplace_back(area.getSubarea(i)->getValue(1), area.getSubarea(i)->getValue(2));
    }
    return ranges;
}

TEST(AreaTest, AddGetAndDeleteSubareas) {
    cArea area(subarea(1, 1));
    EXPECT_EQ(area.getSubarea(0), nullptr);
    EXPECT_EQ(area.getSubarea(2), nullptr);
    // The last subarea cannot be deleted, so an area built from values keeps at least one.
    // Positions outside 1 to the count are refused as well.
    EXPECT_FALSE(area.deleteSubarea(1));
    // Position 0 appends, so the list goes from 1 to 1, 2. Position 2 equals the count and appends
    // 3. Position 1 puts 0 in front, and position 3 then sets 9 between 1 and 2.
    EXPECT_TRUE(area.addSubarea(subarea(2, 2), 0));
    EXPECT_TRUE(area.addSubarea(subarea(3, 3), 2));  // position = count: appended
    EXPECT_TRUE(area.addSubarea(subarea(0, 0), 1));  // in front of the first
    EXPECT_TRUE(area.addSubarea(subarea(9, 9), 3));  // becomes the third
    EXPECT_EQ(rangesOf(area), (std::vector<Range>{{0, 0}, {1, 1}, {9, 9}, {2, 2}, {3, 3}}));
    EXPECT_EQ(area.getSubarea(3)->getDefiningQelElement(), &area);
    EXPECT_FALSE(area.deleteSubarea(0));
    EXPECT_FALSE(area.deleteSubarea(6));
    EXPECT_TRUE(area.deleteSubarea(3));
    EXPECT_EQ(rangesOf(area), (std::vector<Range>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST(AreaTest, Sort) {
    struct SortCase {
        const char* szName;
        std::vector<Range> ranges;
        std::vector<Range> sorted;
    };
    // Each range is first turned to rising order, so 3 to 1 becomes 1 to 3 and joins 2 to 5 into 1
    // to 5. Ranges of whole numbers also merge when they are neighbours, as 7 and 8 are, while 2
    // and 4 leave out 3 and stay apart.
    const std::vector<SortCase> cases = {
        {"swapped, merged and ordered", {{3, 1}, {10, 12}, {2, 5}}, {{1, 5}, {10, 12}}},
        {"touching ranges merge", {{8, 9}, {1, 7}}, {{1, 9}}},
        {"a gap stays", {{1, 2}, {4, 5}}, {{1, 2}, {4, 5}}},
        {"one range", {{5, 1}}, {{1, 5}}},
        {"reversed order", {{20, 21}, {10, 11}, {0, 1}}, {{0, 1}, {10, 11}, {20, 21}}},
        {"all into one", {{4, 6}, {0, 9}, {2, 3}, {8, 12}}, {{0, 12}}},
    };
    for (const SortCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        cArea area(subarea(testCase.ranges[0].first, testCase.ranges[0].second));
        for (size_t i = 1; i < testCase.ranges.size(); ++i) {
            area.addSubarea(subarea(testCase.ranges[i].first, testCase.ranges[i].second));
        }
        EXPECT_TRUE(area.sort());
        EXPECT_EQ(rangesOf(area), testCase.sorted);
    }

    // A subarea whose lower bound is a variable keeps its place and bounds;
    // the ranges of numbers around it are merged past it.
    cQelVariable bound(nullptr);
    // The bound is declared before the area and the vector that use it. Locals are destroyed in
    // reverse order, so it outlives both of them.
    bound.setIntegerValue(0);
    cArea area(subarea(5, 6));
    area.addSubarea(subarea(1, 2));
    cVectorArea variable = subarea(9, 1);
    variable.setVariable(1, &bound);
    area.addSubarea(variable);
    area.addSubarea(subarea(3, 4));
    EXPECT_TRUE(area.sort());
    // The three number ranges 5 to 6, 1 to 2 and 3 to 4 become the one range 1 to 6, although the
    // variable subarea stood between them. That subarea keeps its upper bound 1 and is not turned
    // round, as its lower bound may change with the variable.
    ASSERT_EQ(area.getNumberOfSubareas(), 2u);
    EXPECT_EQ(valuesOf(*area.getSubarea(1)), (std::vector<double>{1, 6}));
    EXPECT_TRUE(area.getSubarea(2)->isVariable(1));
    EXPECT_EQ(area.getSubarea(2)->getValue(2), 1);
}

TEST(AreaTest, ValueConstructorEntersTheSuperiorAndFitsTheSubarea) {
    RootPtr root(new cRoot(newPoint({1})));
    cQelElement* pPoint = root->getQelElement(2);
    // The domain has to be declared before the area is built, because the constructor fits the
    // bounds to the domains valid at its place.
    declare(*root->getDomains(), qel::cTypeArea(),
            vectorOf({natural(8),
                      vectorOf({new qel::cDomainIntegerBit(5), new qel::cDomainIntegerBit(5)})}));
    // The new area enters between the root and the point, so the root owns it and no separate
    // owner is needed. Its 5-bit signed domain ends at 15, so 70000 becomes 15 while -5 fits and
    // stays.
    cArea* pArea = new cArea(subarea(-5, 70000), pPoint, root.get());
    EXPECT_EQ(root->getQelElement(2), pArea);
    EXPECT_EQ(pPoint->getSuperiorQelElement(), pArea);
    EXPECT_EQ(valuesOf(*pArea->getSubarea(1)), (std::vector<double>{-5, 15}));
    EXPECT_EQ(root->getNumberOfElements('a'), 1u);

    // With no superior there is no root whose declared domain could limit the bounds, and 70000 is
    // kept as it was given.
    cArea free(subarea(-5, 70000));
    EXPECT_EQ(valuesOf(*free.getSubarea(1)), (std::vector<double>{-5, 70000}));
    EXPECT_EQ(free.getType(), 'a');
}

}  // namespace
