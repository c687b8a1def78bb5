// The if element: the choice of its case, object points, cost, both stored
// forms, the readers, the case setters, editing, copying and comparison.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "kinds/cConditionFalse.h"
#include "kinds/cConditionLower.h"
#include "kinds/cConditionTrue.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "kinds/cIf.h"
#include "tests/elements/elementTestSupport.h"
#include "tests/kinds/expressionTestSupport.h"
#include "tests/kinds/functionElementTestSupport.h"

namespace {

using namespace qelTest;
using qel::cConditionFalse;
using qel::cConditionLower;
using qel::cConditionTrue;
using qel::cFunction;
using qel::cFunctionValue;
using qel::cFunctionVariable;
using qel::cIf;
using qel::cList;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;

using tPoints = std::vector<std::vector<double>>;

// x = dValue above "if x < 5" with the point (1) as true case and (2) as
// false case.
struct ChoiceOverPoints {
    // Top of the small tree. The struct has no destructor, so each test must hand this element, or
    // a root put above it, to an owner; the other three pointers lead into the same tree.
    cFunction* pFunction;
    cIf* pIf;
    cPoint* pTrue;
    cPoint* pFalse;

    // The function has to exist first, because the condition refers to the variable it defines.
    // The two points are built before the if, which takes them over as its cases.
    explicit ChoiceOverPoints(double dValue) {
        pFunction = new cFunction(cFunctionValue(dValue));
        pTrue = newPoint({1, 1});
        pFalse = newPoint({2, 2});
        // The last argument hangs the new if below the function, so the function needs no separate
        // call to receive its subobject.
        pIf = new cIf(
            cConditionLower(cFunctionVariable(pFunction->getDefinedVariable()), cFunctionValue(5)),
            pTrue, pFalse, pFunction);
    }
};

// Checks the links in both directions after construction: if to cases, cases to if, and condition
// to if.
TEST(IfTest, ConstructionTakesBothCases) {
    ChoiceOverPoints object(3);
    ObjectOwner owner(object.pFunction);
    cIf* pIf = object.pIf;
    EXPECT_EQ(pIf->getType(), 'i');
    EXPECT_EQ(pIf->getSuperiorQelElement(), object.pFunction);
    EXPECT_EQ(pIf->getTrueCase(), object.pTrue);
    EXPECT_EQ(pIf->getFalseCase(), object.pFalse);
    EXPECT_EQ(object.pTrue->getSuperiorQelElement(), pIf);
    // The condition was passed as a temporary, so the if must hold its own one and enter itself as
    // the defining element.
    EXPECT_EQ(pIf->getCondition()->getDefiningQelElement(), pIf);
    EXPECT_TRUE(pIf->hasUnderAllObjects());
    // The count for 'u' includes the element it is asked of: the if and its two points make 3.
    // Object points count just the two points.
    EXPECT_EQ(pIf->getNumberOfElements('u'), 3u);
    EXPECT_EQ(pIf->getNumberOfObjectPoints(), 2u);
    EXPECT_EQ(object.pFunction->getNumberOfElements('i'), 1u);
    // Element numbers start with the if itself as 1, so the true case is 2 and the false case is
    // 3.
    EXPECT_EQ(pIf->getConstQelElement(2), object.pTrue);
    EXPECT_EQ(pIf->getConstQelElement(3), object.pFalse);

    // Only the false case given.
    cIf* pFalseOnly = new cIf(cConditionTrue(), nullptr, newPoint({2}));
    ObjectOwner falseOwner(pFalseOnly);
    // A lone false case must keep its role. If the if went by position alone, this point would
    // slide into the true role and be chosen by the true condition.
    EXPECT_EQ(pFalseOnly->getTrueCase(), nullptr);
    EXPECT_NE(pFalseOnly->getFalseCase(), nullptr);
    EXPECT_FALSE(pFalseOnly->hasUnderAllObjects());

    // A copy is the element alone with a copy of the condition.
    cIf copy(*pIf);
    // Both ways to a case have to agree that there is none: the role pointer and the numbered
    // access.
    EXPECT_EQ(copy.getTrueCase(), nullptr);
    EXPECT_EQ(copy.getConstQelElement(2), nullptr);
    EXPECT_NE(copy.getCondition(), pIf->getCondition());
    EXPECT_EQ(copy.getCondition()->getDefiningQelElement(), &copy);
    // equalElement compares the element without its subobjects, so it holds although the copy has
    // no cases and the source has two.
    EXPECT_TRUE(copy.equalElement(*pIf));
}

// With 3 the test 3 < 5 holds and the point (1, 1) comes out; with 7 it fails and (2, 2) comes
// out.
TEST(IfTest, TheConditionChoosesTheCase) {
    struct ChoiceCase {
        double dValue;
        tPoints points;
    };
    for (const ChoiceCase& testCase : {ChoiceCase{3, {{1, 1}}}, ChoiceCase{7, {{2, 2}}}}) {
        SCOPED_TRACE(testCase.dValue);
        ChoiceOverPoints object(testCase.dValue);
        // The root becomes the top of the tree, so the owner takes the root and not the function.
        ObjectOwner owner(new cRoot(object.pFunction));
        EXPECT_EQ(pointsOf(*object.pFunction), testCase.points);
        // Parts below are evaluated whole, without asking the condition.
        EXPECT_EQ(pointsOf(*object.pFunction, 1), (tPoints{{1, 1}}));
        // Asked by number, the if counts object points through both cases: 1 lies in the true case
        // and 2 in the false one. There are two in total, so 3 yields nothing.
        EXPECT_EQ(pointsOf(*object.pIf, 1), (tPoints{{1, 1}}));
        EXPECT_EQ(pointsOf(*object.pIf, 2), (tPoints{{2, 2}}));
        EXPECT_EQ(pointsOf(*object.pIf, 3), (tPoints{}));
    }
    for (bool bHolds : {true, false}) {
        SCOPED_TRACE(bHolds);
        // The two conditions are objects of different classes, so the choice is made between whole
        // new expressions and not inside one argument list.
        cIf* pIf = bHolds ? new cIf(cConditionTrue(), newPoint({1}), newPoint({2}))
                          : new cIf(cConditionFalse(), newPoint({1}), newPoint({2}));
        ObjectOwner owner(pIf);
        EXPECT_EQ(pointsOf(*pIf), (tPoints{{bHolds ? 1.0 : 2.0}}));
        ElementCollector elements;
        std::list<qel::cVectorProperty> liProperties;
        // With 'p' as the wanted type the if hands the call on to the chosen case and does not
        // report itself; the collector ends up with that one point.
        EXPECT_TRUE(pIf->evalueObject(elements, 0, liProperties, {'p'}));
        EXPECT_EQ(
            elements.elements,
            (std::vector<const cQelElement*>{bHolds ? pIf->getTrueCase() : pIf->getFalseCase()}));
        // With 'i' among the wanted types the if is reported too. The same collector is used
        // again, so just its last entry is compared.
        EXPECT_TRUE(pIf->evalueObject(elements, 0, liProperties, {'i', 'p'}));
        EXPECT_EQ(elements.elements.back(), pIf);
    }
}

// The property element sits inside the true case, and the point below it has to be reported with
// that property. This works because the if passes the caller's list down by reference and makes no
// list of its own.
TEST(IfTest, TheCaseGetsTheCallersPropertyList) {
    cIf* pIf = new cIf(cConditionTrue(),
                       new qel::cProperty(property(1, {10, 20, 30}), newPoint({1})), newPoint({2}));
    ObjectOwner owner(pIf);
    PositionCollector collector;
    std::list<qel::cVectorProperty> liProperties;
    EXPECT_TRUE(pIf->evalueObject(collector, 0, liProperties));
    ASSERT_EQ(collector.seen.size(), 1u);
    // One entry of type 1 reached the point, which shows that the property was in the list before
    // the point was evaluated.
    EXPECT_EQ(collector.seen[0].kinds, (std::vector<unsigned int>{1}));
    // The property element appended to the caller's list itself.
    EXPECT_EQ(liProperties.size(), 1u);
}

// The cost is 1 for the condition plus the cost of the case it chooses; the other case adds
// nothing. An argument of 0 means no limit, and another value caps the result.
TEST(IfTest, TimeNeedOfTheConditionAndTheChosenCase) {
    // The true case is a list of two points, the false case one point.
    cPoint* pProbe = newPoint({1});
    // The cost of a point is measured, not written down as a number, so the test follows if that
    // cost changes.
    const unsigned long long ulPoint = pProbe->getTimeNeed(0);
    // The probe was never put into a tree, so no owner would delete it.
    cQelElement::deleteObject(pProbe);
    for (bool bHolds : {true, false}) {
        SCOPED_TRACE(bHolds);
        cList* pList = new cList(newPoint({1}), newPoint({1}));
        // Measured before the if is built. The list is the true case in both rounds, so with the
        // false condition its higher cost must not show up in the sum.
        const unsigned long long ulTrue = pList->getTimeNeed(0);
        cIf* pIf = bHolds ? new cIf(cConditionTrue(), pList, newPoint({2}))
                          : new cIf(cConditionFalse(), pList, newPoint({2}));
        ObjectOwner owner(pIf);
        const unsigned long long ulNeed = 1 + (bHolds ? ulTrue : ulPoint);
        EXPECT_EQ(pIf->getTimeNeed(0), ulNeed);
        // A limit of 1 is used up by the condition alone; a limit of 2 is reached inside the
        // chosen case. Both come back as the limit itself.
        EXPECT_EQ(pIf->getTimeNeed(1), 1u);
        EXPECT_EQ(pIf->getTimeNeed(2), 2u);
        // At exactly the full cost the limit changes nothing, and one above it the true cost is
        // returned, not the limit.
        EXPECT_EQ(pIf->getTimeNeed(ulNeed), ulNeed);
        EXPECT_EQ(pIf->getTimeNeed(ulNeed + 1), ulNeed);
    }
}

// The XML form has no tags for the roles: the first object after the condition is the true case,
// the second the false case. A point built from an empty position list is written as background, a
// default one as point.
TEST(IfTest, XmlText) {
    cIf* pIf = new cIf(cConditionTrue(), new cPoint(), newPoint({}));
    ObjectOwner owner(pIf);
    EXPECT_EQ(wholeXml(*pIf),
              "<if>\n<condition>\n<true/>\n</condition>\n<point/>\n<background/>\n</if>\n");
}

// The compressed form cannot mark a gap, so the writer has to refuse an if that lacks its
// condition or a case. The XML form can leave a part out and still be written.
TEST(IfTest, OnlyTheCompressedWriterNeedsTheConditionAndBothCases) {
    // The XML writer writes what there is; the compressed one refuses.
    cIf* pOneCase = new cIf(cConditionTrue(), new cPoint());
    ObjectOwner owner(pOneCase);
    std::ostringstream xml;
    EXPECT_TRUE(pOneCase->storeXml(xml));
    EXPECT_EQ(xml.str(), "<if>\n<condition>\n<true/>\n</condition>\n<point/>\n</if>\n");
    Stored stored = elementBits(*pOneCase);
    EXPECT_FALSE(stored.bOk);
    // The refusal must come before the first bit, or the stream would be left with half an
    // element.
    EXPECT_EQ(stored.ulBits, 0u);

    // An unknown condition code leaves the element without condition.
    const std::string bits =
        "0011"
        "1010"
        "01001"
        "01000";
    // The string above holds the element code, a condition code that the reader does not know, and
    // two points.
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    cRoot* pRoot = new cRoot();
    ObjectOwner rootOwner(pRoot);
    auto read = owned(readElementBits(fromBitString(bits), iStatus, liVariables, pRoot));
    // Status 2 comes with an object that could be built although a part of the input was dropped.
    // Both cases behind the bad condition are still read, so the reader has to stay in step with
    // the bits.
    EXPECT_EQ(iStatus, 2);
    ASSERT_NE(read, nullptr);
    cIf* pRead = static_cast<cIf*>(read.get());
    EXPECT_EQ(pRead->getCondition(), nullptr);
    EXPECT_NE(pRead->getTrueCase(), nullptr);
    EXPECT_NE(pRead->getFalseCase(), nullptr);
    // Without a condition there is no choice to make: the element is not valid, costs nothing and
    // yields no points, though both cases are present.
    EXPECT_FALSE(pRead->isValidQelElement());
    EXPECT_EQ(pRead->getTimeNeed(0), 0u);
    EXPECT_EQ(pointsOf(*pRead), (tPoints{}));
    std::ostringstream readXml;
    EXPECT_TRUE(pRead->storeXml(readXml));
    EXPECT_EQ(readXml.str(), "<if>\n<point/>\n<background/>\n</if>\n");
    // Both cases are there this time, so the refusal comes from the missing condition alone.
    stored = elementBits(*pRead);
    EXPECT_FALSE(stored.bOk);
    EXPECT_EQ(stored.ulBits, 0u);
}

// Bits appear lowest first, so the code 12 = 4 + 8 reads 0011. Nothing separates the parts, hence
// each reader must take exactly the bits its writer put there.
TEST(IfTest, CompressedFormIsTheCodeTheConditionAndBothCases) {
    // This larger tree serves twice: its root is the context for reading, and its own if, with a
    // variable in the condition, is stored further down.
    ChoiceOverPoints object(3);
    cRoot* pRoot = new cRoot(object.pFunction);
    ObjectOwner owner(pRoot);
    cIf* pIf = new cIf(cConditionTrue(), new cPoint(), newPoint({}));
    ObjectOwner ifOwner(pIf);
    const Stored stored = elementBits(*pIf);
    ASSERT_TRUE(stored.bOk);
    // Code 12, the condition "true" (code 1), the point without position
    // and the background point.
    EXPECT_EQ(bitString(stored),
              "0011"
              "1111"
              "01001"
              "01000");
    // The size is computed without writing, so it must follow the writer step by step: 4 + 4 + 5 +
    // 5 = 18 bits here.
    EXPECT_EQ(pIf->getCompressedSize(), stored.ulBits);
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    unsigned int uiBitsRead = 0;
    auto read = owned(readElementBits(stored.data, iStatus, liVariables, pRoot, &uiBitsRead));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    // Reading has to end right behind the last case. One bit more or less would shift whatever
    // follows the element in a stream.
    EXPECT_EQ(uiBitsRead, stored.ulBits);
    EXPECT_TRUE(read->equal(*pIf));
    // A condition that was read must be tied to the new if just as one given to the constructor
    // is.
    EXPECT_EQ(static_cast<cIf*>(read.get())->getCondition()->getDefiningQelElement(), read.get());
    expectPrefixesFail(stored, pRoot);

    const Stored whole = elementBits(*object.pIf);
    ASSERT_TRUE(whole.bOk);
    EXPECT_EQ(object.pIf->getCompressedSize(), whole.ulBits);
    expectPrefixesFail(whole, pRoot);
}

// Each row gives a text with its expected status and cases. Status 0 is a complete element, 2 one
// that was repaired or shortened, and -2 a failed read.
TEST(IfTest, XmlReader) {
    struct XmlCase {
        const char* szName;
        std::string text;
        int iStatus;
        // Counts the subobjects; the comparison below takes the if itself off the 'u' count.
        unsigned int uiEntries;
        bool bTrue;
        bool bFalse;
        tPoints points;
    };
    // The pieces are joined in different orders to show that the condition may stand anywhere,
    // while the order of the two objects decides which is the true case.
    const std::string yes = "<condition><true/></condition>";
    const std::string no = "<condition><false/></condition>";
    const std::string one = "<background/>";
    const std::string two = "<point/>";
    const std::vector<XmlCase> cases = {
        {"complete", "<if>" + yes + one + two + "</if>", 0, 2, true, true, {}},
        {"condition last", "<if>" + one + two + no + "</if>", 0, 2, true, true, {}},
        {"comments and text",
         "<if><!-- c -->" + yes + "text" + one + two + "</if>",
         0,
         2,
         true,
         true,
         {}},
        {"a second condition", "<if>" + yes + no + one + two + "</if>", 2, 2, true, true, {}},
        {"an empty condition",
         "<if><condition/>" + yes + one + two + "</if>",
         2,
         2,
         true,
         true,
         {}},
        {"a third case", "<if>" + yes + one + two + two + "</if>", 2, 2, true, true, {}},
        {"an unknown element first",
         "<if>" + yes + "<pointer/>" + one + two + "</if>",
         -2,
         2,
         true,
         true,
         {}},
        {"no condition", "<if>" + one + two + "</if>", 2, 2, true, true, {}},
        {"nothing inside", "<if/>", 2, 0, false, false, {}},
        {"one case", "<if>" + yes + one + "</if>", -2, 1, true, false, {}},
        {"a broken case", "<if>" + yes + one + "<property/></if>", -2, 1, true, false, {}},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        auto read = owned(readElementXml(testCase.text, iStatus, liVariables));
        EXPECT_EQ(iStatus, testCase.iStatus);
        // None of the texts defines a variable, so the list must come back as empty as it went in.
        EXPECT_TRUE(liVariables.empty());
        // After a failed read the test makes no demand on the object, not even that there is one.
        if (iStatus < 0) continue;
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->getType(), 'i');
        cIf* pRead = static_cast<cIf*>(read.get());
        // This holds for the rows without a condition as well: the XML reader puts one in, where
        // the compressed reader leaves the element without.
        ASSERT_NE(pRead->getCondition(), nullptr);
        EXPECT_EQ(pRead->getCondition()->getDefiningQelElement(), pRead);
        EXPECT_EQ(pRead->getNumberOfElements('u') - 1, testCase.uiEntries);
        EXPECT_EQ(pRead->getTrueCase() != nullptr, testCase.bTrue);
        EXPECT_EQ(pRead->getFalseCase() != nullptr, testCase.bFalse);
    }
}

// Reads whole objects with a root and evaluates them, so that the order of the points in the text
// is tied to the choice: (1, 2) stands first and is the true case.
TEST(IfTest, HandWrittenObjectsEvaluateTheChosenCase) {
    struct TextCase {
        const char* szCondition;
        tPoints points;
    };
    const std::vector<TextCase> cases = {
        {"<condition><true/></condition>", {{1, 2}}},
        {"<condition><false/></condition>", {{3, 4}}},
        // Without condition the false case is always taken.
        {"", {{3, 4}}},
    };
    for (const TextCase& testCase : cases) {
        SCOPED_TRACE(testCase.szCondition);
        const std::string text =
            std::string("<root><main_qel_object><if>") + testCase.szCondition +
            "<point><vector type=\"position\"><value>1</value><value>2</value></vector></point>"
            "<point><vector type=\"position\"><value>3</value><value>4</value></vector></point>"
            "</if></main_qel_object></root>";
        std::istringstream in(text);
        int iStatus = 0;
        auto read = owned(cQelElement::restoreXml(in, &iStatus));
        ASSERT_NE(read, nullptr);
        // A text that begins with its terminating zero holds no condition. The reader then
        // supplies one and reports 2; with a condition given the status is 0.
        EXPECT_EQ(iStatus, testCase.szCondition[0] == 0 ? 2 : 0);
        EXPECT_EQ(pointsOf(*read), testCase.points);
    }
}

// The scope of a variable ends with its case. In the text the true case defines variable 1, and
// the subfunction in the false case refers to 1, which must not be found there.
TEST(IfTest, TheTrueCaseDefinesNothingForTheFalseCase) {
    // Both cases define variable 1; the false case's point uses variable 1,
    // which is its own function's.
    const std::string text =
        "<root><main_qel_object><if><condition><false/></condition>"
        "<function define_variable=\"1\"><subfunction><value>5</value></subfunction>"
        "<point/></function>"
        "<function define_variable=\"2\"><subfunction><variable>1</variable></subfunction>"
        "<point/></function></if></main_qel_object></root>";
    std::istringstream in(text);
    int iStatus = 0;
    auto read = owned(cQelElement::restoreXml(in, &iStatus));
    ASSERT_NE(read, nullptr);
    // The variable 1 is not defined above the false case.
    EXPECT_EQ(iStatus, 2);
    // Counted through the whole tree: root 1, if 2, first function 3, its point 4, second function
    // 5.
    const cQelElement* pFalse = read->getConstQelElement(5);
    ASSERT_NE(pFalse, nullptr);
    EXPECT_EQ(pFalse->getType(), 'f');
    // The reference that was not found is dropped, so the function uses no variable and is not
    // bound to the one from the true case.
    EXPECT_TRUE(const_cast<cQelElement*>(pFalse)->getUsedVariables(qel::ED_THIS).empty());

    // In the compressed form both functions get the number 1.
    cIf* pIf = new cIf(cConditionFalse(), new cFunction(cFunctionValue(5), new cPoint()),
                       new cFunction(cFunctionValue(6), new cPoint()));
    cRoot* pRoot = new cRoot(pIf);
    ObjectOwner owner(pRoot);
    std::ostringstream bits;
    ASSERT_TRUE(pRoot->store(bits));
    std::istringstream bitsIn(bits.str());
    auto fromBits = owned(cQelElement::restore(bitsIn, &iStatus));
    // The status still held 2 from the XML text, so 0 shows that this reader sets it anew.
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromBits, nullptr);
    cIf* pRead = static_cast<cIf*>(fromBits->getQelElement('i', 1));
    ASSERT_NE(pRead, nullptr);
    // Numbering starts again for the false case because the two variables are never visible
    // together. A count carried over from the true case would give the second function the number
    // 2.
    EXPECT_EQ(
        static_cast<cFunction*>(pRead->getTrueCase())->getDefinedVariable()->getIntegerValue(), 1);
    EXPECT_EQ(
        static_cast<cFunction*>(pRead->getFalseCase())->getDefinedVariable()->getIntegerValue(), 1);
}

// 3 lies below the bound 5 of the condition and 7 above it, so objects of both choices make the
// trip.
TEST(IfTest, WholeObjectsRoundTripInBothForms) {
    for (double dValue : {3.0, 7.0}) {
        SCOPED_TRACE(dValue);
        ChoiceOverPoints object(dValue);
        cRoot* pRoot = new cRoot(object.pFunction);
        ObjectOwner owner(pRoot);
        expectObjectRoundTrips(*pRoot);
    }
}

TEST(IfTest, SettingTheCases) {
    cIf* pIf = new cIf(cConditionTrue(), newPoint({1}), newPoint({2}));
    ObjectOwner owner(pIf);
    // A null object, the if itself and the object already in the other role are refused. The
    // second would make the tree a circle, the third would put one object into both roles.
    EXPECT_FALSE(pIf->setTrueCase(nullptr));
    EXPECT_FALSE(pIf->setTrueCase(pIf));
    EXPECT_FALSE(pIf->setTrueCase(pIf->getFalseCase()));

    // Without bDeleteOld the old case belongs to the caller.
    cQelElement* pOld = pIf->getTrueCase();
    cPoint* pNew = newPoint({3});
    EXPECT_TRUE(pIf->setTrueCase(pNew, false));
    // The replaced case must be unhooked from the if before the caller deletes it on the next
    // line.
    EXPECT_EQ(pOld->getSuperiorQelElement(), nullptr);
    cQelElement::deleteObject(pOld);
    EXPECT_EQ(pIf->getTrueCase(), pNew);
    EXPECT_EQ(pIf->getConstQelElement(2), pNew);
    EXPECT_EQ(pointsOf(*pIf), (tPoints{{3}}));

    // The current case set again stays (and is not deleted).
    EXPECT_TRUE(pIf->setTrueCase(pNew, true));
    // Deleting the old case without first comparing it with the new one would destroy the very
    // point being set.
    EXPECT_EQ(pIf->getTrueCase(), pNew);
    EXPECT_EQ(pointsOf(*pIf), (tPoints{{3}}));

    // A case taken from inside the other case; the old one is deleted.
    cList* pList = new cList(newPoint({4}), newPoint({5}));
    EXPECT_TRUE(pIf->setFalseCase(pList, true));
    EXPECT_EQ(pIf->getFalseCase(), pList);
    // The if, the point (3), the list and its two points make 5.
    EXPECT_EQ(pIf->getNumberOfElements('u'), 5u);
    cQelElement* pInner = pList->getUnderobject(1);
    // The point (4) leaves the list and becomes the true case, while the former true case (3) is
    // deleted. The count falls from 5 to 4: if, point (4), list, point (5).
    EXPECT_TRUE(pIf->setTrueCase(pInner, true));
    EXPECT_EQ(pIf->getNumberOfElements('u'), 4u);
    EXPECT_EQ(pIf->getNumberOfObjectPoints(), 3u);
    EXPECT_EQ(pointsOf(*pIf), (tPoints{{4}}));
    expectCountsConsistent(pIf);
}

TEST(IfTest, InsertingObjectsIntoTheElement) {
    cIf* pIf = new cIf(cConditionFalse());
    ObjectOwner owner(pIf);
    cPoint* pFirst = newPoint({1});
    // With no case present the first object inserted becomes the true case, whatever the condition
    // says.
    EXPECT_TRUE(pIf->insertObjectInElement(pFirst, 'u', 0, false, false));
    EXPECT_EQ(pIf->getTrueCase(), pFirst);
    // Behind the only case: the false case.
    cPoint* pSecond = newPoint({2});
    EXPECT_TRUE(pIf->insertObjectInElement(pSecond, 'u', 0, false, false));
    EXPECT_EQ(pIf->getTrueCase(), pFirst);
    EXPECT_EQ(pIf->getFalseCase(), pSecond);
    // No third entry.
    cPoint* pThird = newPoint({3});
    // A refused object stays with the caller. That is why the same point can be offered twice and
    // is deleted by the test afterwards.
    EXPECT_FALSE(pIf->insertObjectInElement(pThird, 'u', 0, true, false));
    EXPECT_FALSE(pIf->insertObjectInElement(pThird, 'u', 2, true, false));
    cQelElement::deleteObject(pThird);
    EXPECT_EQ(pIf->getNumberOfElements('u'), 3u);
    EXPECT_EQ(pointsOf(*pIf), (tPoints{{2}}));

    // In front of the only case: the new true case.
    cIf* pOther = new cIf(cConditionTrue(), newPoint({1}));
    ObjectOwner otherOwner(pOther);
    cPoint* pFront = newPoint({0});
    // The new object goes in front of element 2, the present true case, and pushes it into the
    // false role. Here the roles follow the order of the entries.
    EXPECT_TRUE(pOther->insertObjectInElement(pFront, 'u', 2, true, false));
    EXPECT_EQ(pOther->getTrueCase(), pFront);
    EXPECT_EQ(pointsOf(*pOther), (tPoints{{0}}));
    EXPECT_EQ(pOther->getNumberOfObjectPoints(), 2u);

    // A case taken away by a new limb is no case any more.
    cQelElement* pTaken = pOther->getFalseCase();
    // The function's constructor takes the point out of its present place. The if has to clear its
    // false role at that moment, or it would keep a pointer to an object that belongs to another
    // tree.
    cFunction* pFunction = new cFunction(cFunctionValue(1), pTaken);
    ObjectOwner functionOwner(pFunction);
    EXPECT_EQ(pTaken->getSuperiorQelElement(), pFunction);
    EXPECT_EQ(pOther->getTrueCase(), pFront);
    EXPECT_EQ(pOther->getFalseCase(), nullptr);
    EXPECT_EQ(pOther->getNumberOfElements('u'), 2u);
    EXPECT_FALSE(pOther->hasUnderAllObjects());
    // With one case left the compressed form is refused again, as for an if built that way.
    EXPECT_FALSE(elementBits(*pOther).bOk);
}

TEST(IfTest, EditingKeepsTwoEntriesAndTheRoles) {
    cIf* pIf = new cIf(cConditionFalse(), newPoint({1}));
    ObjectOwner owner(pIf);
    // A point fills the missing case; a third one finds no place.
    cPoint* pSecond = newPoint({2});
    // Number 2 is the existing true case; the new point is placed beside it and fills the free
    // role.
    EXPECT_TRUE(pIf->insertElement(pSecond, 'u', 2));
    EXPECT_EQ(pIf->getFalseCase(), pSecond);
    cPoint* pThird = newPoint({3});
    // Both roles are taken, so the point is refused at the if itself (0) and at either case (2,
    // 3), and it stays with the caller.
    EXPECT_FALSE(pIf->insertElement(pThird, 'u', 2));
    EXPECT_FALSE(pIf->insertElement(pThird, 'u', 0));
    EXPECT_FALSE(pIf->insertElement(pThird, 'u', 3));
    cQelElement::deleteObject(pThird);
    EXPECT_EQ(pointsOf(*pIf), (tPoints{{2}}));

    // A limb put above the false case takes its role.
    cFunction* pFunction = new cFunction(cFunctionValue(1));
    // Unlike a point, a function can take an object below it. It slips in between the if and the
    // point (2), so the number of entries stays at two.
    EXPECT_TRUE(pIf->insertElement(pFunction, 'u', 3));
    EXPECT_EQ(pIf->getFalseCase(), pFunction);
    EXPECT_EQ(pSecond->getSuperiorQelElement(), pFunction);
    EXPECT_EQ(pointsOf(*pIf), (tPoints{{2}}));
    expectCountsConsistent(pIf);

    // Cut out again, the point below is the false case again; a case that
    // is a single element cannot be cut.
    auto cut = owned(pIf->cutElement('f', 1));
    // The function comes back without the point and now belongs to the caller; the if has closed
    // the gap with the point.
    EXPECT_EQ(cut.get(), pFunction);
    EXPECT_EQ(pIf->getFalseCase(), pSecond);
    EXPECT_EQ(pIf->cutElement('u', 3), nullptr);
    EXPECT_EQ(pIf->getNumberOfElements('u'), 3u);

    // An object written over the false case takes its role.
    cPoint* pOver = newPoint({4});
    // The object at number 3 is replaced as a whole. The role has to move to the new point, since
    // the false case is what this condition chooses.
    EXPECT_TRUE(pIf->overwriteObjectWithObject(pOver, 'u', 3));
    EXPECT_EQ(pIf->getFalseCase(), pOver);
    EXPECT_EQ(pointsOf(*pIf), (tPoints{{4}}));
    expectCountsConsistent(pIf);

    // Into an empty element the object becomes the true case.
    cIf* pEmpty = new cIf(cConditionTrue());
    ObjectOwner emptyOwner(pEmpty);
    cPoint* pFirst = newPoint({5});
    // Number 0 addresses the place inside the empty if, where there is no object yet to write
    // over.
    EXPECT_TRUE(pEmpty->overwriteObjectWithObject(pFirst, 'u', 0));
    EXPECT_EQ(pEmpty->getTrueCase(), pFirst);
    EXPECT_EQ(pointsOf(*pEmpty), (tPoints{{5}}));
}

TEST(IfTest, CopyingAndComparison) {
    ChoiceOverPoints object(3);
    ObjectOwner owner(object.pFunction);
    auto copy = owned(object.pFunction->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->equal(*object.pFunction));
    EXPECT_EQ(pointsOf(*copy), (tPoints{{1, 1}}));
    // Counted from the copied function as 1, the if is element 2.
    cIf* pIfCopy = static_cast<cIf*>(copy->getQelElement(2));
    // The copied condition must refer to the variable of the copied function. If it kept the
    // original one, the copy would depend on the value and the lifetime of another tree.
    EXPECT_TRUE(pIfCopy->isUsedVariable(static_cast<cFunction*>(copy.get())->getDefinedVariable(),
                                        qel::ED_THIS));
    EXPECT_EQ(pIfCopy->getNumberOfObjectPoints(), 2u);

    // A part below: the false case alone.
    auto part = owned(object.pIf->copy(2));
    // Here the number counts object points, not elements: 2 is the point of the false case, copied
    // without the if above it. There is no object point 3, hence the null result below.
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->equal(*object.pFalse));
    EXPECT_EQ(object.pIf->copy(3), nullptr);

    // Another condition or other cases differ.
    ChoiceOverPoints other(3);
    // Built on its own with the same value, so equality has to see through two different variable
    // objects.
    ObjectOwner otherOwner(other.pFunction);
    EXPECT_TRUE(other.pIf->equal(*object.pIf));
    other.pIf->setCondition(cConditionTrue());
    EXPECT_FALSE(other.pIf->equal(*object.pIf));
    // The condition belongs to the element itself, so changing it breaks both comparisons; a
    // changed case breaks just the full one further down.
    EXPECT_FALSE(other.pIf->equalElement(*object.pIf));
    other.pIf->setCondition(*object.pIf->getCondition());
    EXPECT_TRUE(other.pIf->equal(*object.pIf));
    other.pIf->setFalseCase(newPoint({9}));
    EXPECT_FALSE(other.pIf->equal(*object.pIf));
    EXPECT_TRUE(other.pIf->equalElement(*object.pIf));
}

}  // namespace
