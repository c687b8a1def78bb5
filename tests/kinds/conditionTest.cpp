// The condition kinds and their factories: values, both stored forms,
// statuses of bad input, time need and the depth bound.
#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "expressionTestSupport.h"
#include "kinds/cConditionAnd.h"
#include "kinds/cConditionEqualInteger.h"
#include "kinds/cConditionFalse.h"
#include "kinds/cConditionGreater.h"
#include "kinds/cConditionLower.h"
#include "kinds/cConditionNot.h"
#include "kinds/cConditionOr.h"
#include "kinds/cConditionTrue.h"
#include "kinds/cConditionXor.h"
#include "kinds/cFunctionValue.h"
#include "values/cQelVariable.h"

namespace {

using qel::cCondition;
using qel::cConditionFalse;
using qel::cConditionTrue;
using qel::cFunctionValue;
using qelTest::bitString;
using qelTest::node;
using qelTest::readBits;
using qelTest::readXml;
using qelTest::value;
using qelTest::xmlOf;

// Reads a condition from text that is expected to be well formed. The status check is an EXPECT
// because gtest's ASSERT macros need a function returning void, so a null tree can still come back
// and callers check for it before dereferencing.
std::unique_ptr<cCondition> fromXml(const std::string& text) {
    int iStatus = 0;
    std::unique_ptr<cCondition> tree = readXml<cCondition>(text, iStatus);
    EXPECT_EQ(iStatus, 0) << text;
    return tree;
}

const std::string T = "<true/>";
const std::string F = "<false/>";

// One row of the value table; the XML text doubles as the failure message, which identifies the
// failing row.
struct tValueCase {
    std::string xml;
    bool bExpected;
};

TEST(conditionTest, evaluatesEveryKindAsItsRuleSays) {
    // The eqInt rows pin rounding to the nearest integer with halves away from zero: 2.5 becomes 3
    // and -2.5 becomes -3, while -0.4 and 0.4 both become 0. The row with 0.49999999999999994
    // rules out rounding by adding 0.5 and cutting off, because that sum is already 1.0 in double
    // arithmetic. The gr and lo rows pin strict comparison, and a not-a-number operand makes the
    // comparison false on whichever side it is tried.
    const std::vector<tValueCase> cases = {
        {T, true},
        {F, false},
        {node("not", T), false},
        {node("not", node("not", F)), false},
        {node("and", T, T), true},
        {node("and", T, F), false},
        {node("and", F, T), false},
        {node("or", F, F), false},
        {node("or", F, T), true},
        {node("or", T, F), true},
        {node("xor", T, T), false},
        {node("xor", T, F), true},
        {node("xor", F, T), true},
        {node("xor", F, F), false},
        {node("eqInt", value("2.5"), value("3")), true},
        {node("eqInt", value("-2.5"), value("-3")), true},
        {node("eqInt", value("2.4"), value("2.6")), false},
        {node("eqInt", value("-0.4"), value("0.4")), true},
        // Beyond the range of 64-bit integers both saturate; not-a-number is 0.
        {node("eqInt", value("1e300"), value("2e300")), true},
        {node("eqInt", value("-1e300"), value("1e300")), false},
        {node("eqInt", qelTest::notANumberValue(), value("0")), true},
        {node("eqInt", value("0.49999999999999994"), value("0")), true},
        {node("gr", value("3"), value("3")), false},
        {node("gr", value("3"), value("2")), true},
        {node("gr", qelTest::notANumberValue(), value("1")), false},
        {node("gr", value("1"), qelTest::notANumberValue()), false},
        {node("lo", value("1"), value("2")), true},
        {node("lo", value("2"), value("2")), false},
        {node("lo", qelTest::notANumberValue(), value("1")), false},
    };
    for (const tValueCase& testCase : cases) {
        const std::unique_ptr<cCondition> tree = fromXml(testCase.xml);
        // A null tree ends the whole test here, since the next line dereferences it; a wrong value
        // is just recorded and the loop goes on.
        ASSERT_NE(tree, nullptr) << testCase.xml;
        EXPECT_EQ(tree->getValue(), testCase.bExpected) << testCase.xml;
    }
}

// A constant condition that counts how often it is evaluated.
class cCountingTrue : public cConditionTrue {
public:
    // The counter belongs to the test, because the condition itself is handed over to a parent and
    // is gone once that parent is destroyed.
    explicit cCountingTrue(unsigned int& uiCount) : uiCount(uiCount) {}
    // Incrementing is allowed in this const method because constness covers the reference member,
    // not the integer it refers to.
    bool getValue() const override {
        ++uiCount;
        return true;
    }

private:
    // Must outlive the condition, as it is written on each evaluation.
    unsigned int& uiCount;
};

TEST(conditionTest, missingAndUnneededSubConditionsAreNotEvaluated) {
    unsigned int uiCount = 0;
    // The first operand already decides the result, false for "and" and true for "or", so the
    // counting operand must stay untouched and the count remain 0.
    EXPECT_FALSE(qel::cConditionAnd(new cConditionFalse(), new cCountingTrue(uiCount)).getValue());
    EXPECT_TRUE(qel::cConditionOr(new cConditionTrue(), new cCountingTrue(uiCount)).getValue());
    EXPECT_EQ(uiCount, 0u);
    // The result of "xor" depends on both operands, so here the second one has to be evaluated
    // exactly once.
    EXPECT_TRUE(qel::cConditionXor(new cConditionFalse(), new cCountingTrue(uiCount)).getValue());
    EXPECT_EQ(uiCount, 1u);

    // In these three two-operand cases a missing sub-condition acts like false: and(true, missing)
    // and or(false, missing) are false, xor(missing, true) is true.
    EXPECT_FALSE(qel::cConditionAnd(new cConditionTrue(), nullptr).getValue());
    EXPECT_FALSE(qel::cConditionOr(new cConditionFalse(), nullptr).getValue());
    EXPECT_TRUE(qel::cConditionXor(nullptr, new cConditionTrue()).getValue());
    // A "not" without its operand is false as well, so the missing operand is not simply taken as
    // false and negated. The cast gives the null pointer the type cCondition*, which selects the
    // constructor taking a sub-condition pointer.
    const qel::cConditionNot emptyNot(static_cast<cCondition*>(nullptr));
    EXPECT_FALSE(emptyNot.getValue());
    EXPECT_FALSE(emptyNot.isValid());
    // A missing operand adds nothing to the size; the 4 bits are the code of "not" itself.
    EXPECT_EQ(emptyNot.getCompressedSize(), 4u);

    const qel::cConditionGreater greater(new cFunctionValue(3), nullptr);
    EXPECT_FALSE(greater.getValue());
    EXPECT_FALSE(greater.isValid());
    // The operand that is present is still counted, although the comparison as a whole is not
    // valid.
    EXPECT_EQ(greater.getCompressedSize(), 4u + cFunctionValue(3).getCompressedSize());
}

// One condition kind with its 4-bit code; the expected XML and bits are put together from these
// fields in the test.
struct tCodeCase {
    std::string name;
    std::string code;  // least significant bit first
    unsigned int uiChildren;
    // Selects the operands: value functions for comparisons, "true" conditions for the other
    // kinds.
    bool bComparison;
};

// The 18 bits that a stored value of 0 adds as an operand. A comparison of two such values
// therefore takes 4 + 18 + 18 = 40 bits.
const std::string szZero = "00" + std::string(16, '0');

TEST(conditionTest, writesTheXmlAndTheBitsOfEveryCode) {
    const std::vector<tCodeCase> cases = {
        {"false", "0000", 0, false}, {"true", "1111", 0, false}, {"not", "1000", 1, false},
        {"or", "0100", 2, false},    {"and", "1100", 2, false},  {"xor", "0010", 2, false},
        {"eqInt", "0001", 2, true},  {"lo", "1001", 2, true},    {"gr", "0101", 2, true},
    };
    for (const tCodeCase& testCase : cases) {
        std::string xml;
        std::string bits = testCase.code;
        // Appends the operands to both forms in step. For "and" the bits grow from 1100 to
        // 110011111111, and the XML gets two lines with "true".
        for (unsigned int ui = 0; ui < testCase.uiChildren; ++ui) {
            xml += testCase.bComparison ? "<value>0</value>\n" : "<true/>\n";
            bits += testCase.bComparison ? szZero : "1111";
        }
        // Kinds without operands are written as a self-closing element, the others as an opening
        // and a closing tag on lines of their own. The text matches the writer's layout exactly,
        // since it serves both as input and as expected output.
        xml = testCase.uiChildren == 0
                  ? "<" + testCase.name + "/>\n"
                  : "<" + testCase.name + ">\n" + xml + "</" + testCase.name + ">\n";
        const std::unique_ptr<cCondition> tree = fromXml(xml);
        ASSERT_NE(tree, nullptr) << xml;
        EXPECT_EQ(tree->getConditionName(), testCase.name);
        EXPECT_EQ(xmlOf(*tree), xml);
        const qelTest::Stored stored = qelTest::store(*tree);
        EXPECT_TRUE(stored.bOk) << testCase.name;
        EXPECT_EQ(bitString(stored), bits) << testCase.name;
        // The size is computed without writing, so it has to be held against the number of bits
        // really stored.
        EXPECT_EQ(tree->getCompressedSize(), stored.ulBits) << testCase.name;
        qelTest::expectRoundTrips(*tree);
    }
    // and(true, not(false)): 4 + 4 + 8 bits.
    const qel::cConditionAnd nested(new cConditionTrue(),
                                    new qel::cConditionNot(new cConditionFalse()));
    EXPECT_EQ(nested.getCompressedSize(), 16u);
    EXPECT_EQ(bitString(qelTest::store(nested)),
              "1100"
              "1111"
              "1000"
              "0000");
    // The type is named because nested is declared as a cConditionAnd, while the trees above are
    // handled through the base class.
    qelTest::expectRoundTrips<cCondition>(nested);
}

TEST(conditionTest, aTreeThatCannotBeWrittenWholeIsAFailedWrite) {
    // The order matters: the checks after the loop pick entries 0 and 3 by index.
    std::vector<std::unique_ptr<cCondition>> trees;
    trees.emplace_back(new qel::cConditionNot(static_cast<cCondition*>(nullptr)));
    trees.emplace_back(new qel::cConditionAnd(new cConditionTrue(), nullptr));
    trees.emplace_back(new qel::cConditionXor(nullptr, new cConditionTrue()));
    trees.emplace_back(new qel::cConditionLower(new cFunctionValue(1), nullptr));
    trees.emplace_back(new qel::cConditionEqualInteger(nullptr, new cFunctionValue(1)));
    // Both direct operands of this "or" exist; the gap is one level lower, so the failure has to
    // be passed up through a parent that is complete itself.
    trees.emplace_back(new qel::cConditionOr(
        new cConditionTrue(), new qel::cConditionNot(static_cast<cCondition*>(nullptr))));
    for (const std::unique_ptr<cCondition>& tree : trees) {
        // Starts as true so that the check below fails if the writer never reports its result.
        bool bStored = true;
        const std::string text = xmlOf(*tree, &bStored);
        EXPECT_FALSE(bStored) << text;
        EXPECT_FALSE(qelTest::store(*tree).bOk) << text;
    }
    // A failed XML write still leaves text behind, here the tags around the missing operand. The
    // compressed form leaves no bits at all, even for entry 3, whose first operand is present.
    EXPECT_EQ(xmlOf(*trees[0]), "<not>\n</not>\n");
    EXPECT_EQ(qelTest::store(*trees[0]).ulBits, 0u);
    EXPECT_EQ(qelTest::store(*trees[3]).ulBits, 0u);
}

// One bad input with its status. Whether a tree is built is listed separately, because a non-zero
// status does not imply a null result.
struct tStatusCase {
    std::string xml;
    int iExpected;
    bool bBuilt;
};

TEST(conditionTest, xmlFactoryAnswersBadInputWithItsStatus) {
    // An unknown root element gives status 2 and no tree; names are case-sensitive, so "True" is
    // unknown too. An unknown element further down also gives 2, but its parent is still built. A
    // missing operand gives -1 with a tree, and the last row shows that this status comes up from
    // a nested condition.
    const std::vector<tStatusCase> cases = {
        {"<True/>", 2, false},
        {"<maybe/>", 2, false},
        {"<not/>", -1, true},
        {"<not>text</not>", -1, true},
        {"<and/>", -1, true},
        {"<and><true/></and>", -1, true},
        {"<gr><value>1</value></gr>", -1, true},
        {"<lo/>", -1, true},
        {"<not><maybe/></not>", 2, true},
        {"<or><maybe/><true/></or>", 2, true},
        {"<eqInt><unknown/><value>1</value></eqInt>", 2, true},
        {"<and><not/><true/></and>", -1, true},
    };
    for (const tStatusCase& testCase : cases) {
        int iStatus = 0;
        const std::unique_ptr<cCondition> tree = readXml<cCondition>(testCase.xml, iStatus);
        EXPECT_EQ(iStatus, testCase.iExpected) << testCase.xml;
        EXPECT_EQ(tree != nullptr, testCase.bBuilt) << testCase.xml;
    }
    int iStatus = 0;
    // The result is dereferenced without a check because the table above already expects a tree
    // for this same text. The single child must land in the first place and leave the second one
    // null.
    std::unique_ptr<cCondition> oneChild = readXml<cCondition>("<and><true/></and>", iStatus);
    const auto& twoValue = static_cast<const qel::cConditionTwoValue&>(*oneChild);
    EXPECT_NE(twoValue.getFirstSubCondition(), nullptr);
    EXPECT_EQ(twoValue.getSecondSubCondition(), nullptr);
    std::unique_ptr<cCondition> unknownChild = readXml<cCondition>("<not><maybe/></not>", iStatus);
    // The rejected child leaves the "not" without an operand, and it then evaluates to false just
    // like one built with a null pointer.
    EXPECT_FALSE(unknownChild->getValue());

    std::list<qel::cQelVariable*> liVariables;
    iStatus = 0;
    EXPECT_EQ(cCondition::restoreXml(nullptr, iStatus, liVariables), nullptr);
    EXPECT_EQ(iStatus, -1);
    const qelTest::Xml unknown("<maybe/>");
    // The same element gives status 2 when the status starts at 0; a -2 that is already set must
    // not be replaced by it.
    iStatus = -2;
    EXPECT_EQ(cCondition::restoreXml(unknown.root(), iStatus, liVariables), nullptr);
    EXPECT_EQ(iStatus, -2);
}

// One bit string, least significant bit first, with the status, the presence of a tree and the
// number of bits consumed.
struct tBitStatusCase {
    std::string bits;
    int iExpected;
    bool bBuilt;
    unsigned int uiBitsRead;
};

TEST(conditionTest, compressedFactoryAnswersBadInputWithItsStatus) {
    // The first character has weight 1, so "1010" is 1 + 4 = 5. The trailing zeros would
    // themselves read as a "false" condition; a count of 4 shows that the reader stops after the
    // unknown code instead of going on into them. In the last row the "not" is read first, so 8
    // bits are consumed and the tree exists without its operand.
    const std::vector<tBitStatusCase> cases = {
        {"1010"
         "0000",
         2, false, 4},  // 5
        {"1110"
         "0000",
         2, false, 4},  // 7
        {"1101"
         "0000",
         2, false, 4},  // 11
        {"0111"
         "0000",
         2, false, 4},  // 14
        {"0110"
         "0000",
         2, false, 4},  // 6
        {"1011"
         "0000",
         2, false, 4},  // 13
        {"1111"
         "0000",
         0, true, 4},  // 15: true, nothing more read
        {"1000"
         "1010",
         2, true, 8},  // not of an unknown code
    };
    for (const tBitStatusCase& testCase : cases) {
        int iStatus = 0;
        unsigned int uiBitsRead = 0;
        const std::unique_ptr<cCondition> tree =
            readBits<cCondition>(qelTest::fromBitString(testCase.bits), iStatus, &uiBitsRead);
        EXPECT_EQ(iStatus, testCase.iExpected) << testCase.bits;
        EXPECT_EQ(tree != nullptr, testCase.bBuilt) << testCase.bits;
        EXPECT_EQ(uiBitsRead, testCase.uiBitsRead) << testCase.bits;
    }
    // Only 3 bits left.
    const qelTest::StandardDomains domains;
    std::list<qel::cQelVariable*> liVariables;
    // Reading 5 of the 8 bits leaves 3, one fewer than a condition code needs, so no condition can
    // be built and the status is -2.
    qelTest::Reader reader(qelTest::bytes({0xFF}));
    unsigned int uiIgnored = 0;
    reader.readBits(uiIgnored, 5);
    int iStatus = 0;
    EXPECT_EQ(cCondition::restore(reader, iStatus, liVariables, &domains.valueDomain,
                                  &domains.variableDomain),
              nullptr);
    EXPECT_EQ(iStatus, -2);
    // A stream that ends inside the second sub-condition.
    iStatus = 0;
    // The bits are "and" (1100) and "true" (1111), after which the stream has nothing left for the
    // second operand. The status reports the failure, yet the part already read is returned.
    std::unique_ptr<cCondition> truncated =
        readBits<cCondition>(qelTest::fromBitString("11001111"), iStatus);
    EXPECT_EQ(iStatus, -2);
    ASSERT_NE(truncated, nullptr);
}

// One time need query; a maximum of 0 means that the count is not limited.
struct tTimeCase {
    std::string xml;
    unsigned long long ulMax;
    unsigned long long ulExpected;
};

TEST(conditionTest, timeNeedCountsNodesUpToTheMaximum) {
    const std::string notNot = node("not", node("not", T));
    const std::string andTF = node("and", T, F);
    const std::string gr = node("gr", value("1"), value("2"));
    // Each node counts 1, including the value functions below a comparison, so "gr" with two
    // values needs 3. A limit cuts the result: the three nodes of the nested "not" give 2 for a
    // maximum of 2.
    const std::vector<tTimeCase> cases = {
        {T, 0, 1},     {T, 5, 1},     {notNot, 0, 3}, {notNot, 2, 2}, {andTF, 0, 3},
        {andTF, 2, 2}, {andTF, 1, 1}, {andTF, 3, 3},  {gr, 0, 3},     {gr, 2, 2},
    };
    for (const tTimeCase& testCase : cases) {
        const std::unique_ptr<cCondition> tree = fromXml(testCase.xml);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->getTimeNeed(testCase.ulMax), testCase.ulExpected)
            << testCase.xml << " with maximum " << testCase.ulMax;
    }
}

TEST(conditionTest, comparesAndCopiesDeeply) {
    const std::unique_ptr<cCondition> greater = fromXml(node("gr", value("1"), value("2")));
    const std::unique_ptr<cCondition> swapped = fromXml(node("gr", value("2"), value("1")));
    const std::unique_ptr<cCondition> lower = fromXml(node("lo", value("1"), value("2")));
    // The first pair differs just in the order of the operands, the second just in the kind, so
    // equality has to look at both.
    EXPECT_TRUE(*greater != *swapped);
    EXPECT_TRUE(*greater != *lower);
    const std::unique_ptr<cCondition> copy(greater->clone());
    EXPECT_TRUE(*copy == *greater);
    const auto& comparison = static_cast<const qel::cConditionComparison&>(*copy);
    // The operand sits directly below a condition, so there is no function above it to point to.
    EXPECT_EQ(comparison.getFirstSubFunction()->getSuperiorUnderFunction(), nullptr);

    // Constructing from a reference copies the condition; greater stays with its own pointer, and
    // the copy inside the negation points back to the negation.
    const qel::cConditionNot negation(*greater);
    EXPECT_EQ(negation.getSubCondition()->getSuperiorCondition(), &negation);
    const std::unique_ptr<cCondition> negationCopy(negation.clone());
    EXPECT_TRUE(*negationCopy == negation);
    // A clone is the root of its own tree and must not keep a link to any parent.
    EXPECT_EQ(negationCopy->getSuperiorCondition(), nullptr);
}

TEST(conditionTest, settersTakeOverAndReleaseTheOld) {
    qel::cConditionNot negation(new cConditionTrue());
    cCondition* pOld = negation.getSubCondition();
    // A null pointer is refused and the old operand stays in place, so a failed call does not
    // change the condition.
    EXPECT_FALSE(negation.setSubCondition(nullptr));
    EXPECT_EQ(negation.getSubCondition(), pOld);
    // With false as second argument the replaced operand is detached instead of deleted. The test
    // has to take it over afterwards; doing so before this call would give it two owners.
    EXPECT_TRUE(negation.setSubCondition(new cConditionFalse(), false));
    const std::unique_ptr<cCondition> released(pOld);
    EXPECT_EQ(released->getSuperiorCondition(), nullptr);
    EXPECT_TRUE(negation.getValue());

    qel::cConditionLower lower(new cFunctionValue(1), new cFunctionValue(2));
    EXPECT_FALSE(lower.setFirstSubFunction(nullptr));
    EXPECT_TRUE(lower.getValue());
    // The argument is a temporary, so the setter has to keep a copy. The comparison changes from 1
    // < 2 to 5 < 2.
    EXPECT_TRUE(lower.setFirstSubFunction(cFunctionValue(5)));
    EXPECT_FALSE(lower.getValue());

    // Both operands are copied from the same object, which is why released can keep owning the
    // original.
    qel::cConditionAnd both(*released, *released);
    EXPECT_TRUE(both.setSecondSubCondition(new cConditionFalse()));
    EXPECT_FALSE(both.getValue());
}

TEST(conditionTest, variablesOfComparisons) {
    // Declared before the tree so that the variables outlive it, as the tree refers to them.
    qel::cQelVariable oldVariable(nullptr);
    qel::cQelVariable newVariable(nullptr);
    // Has to happen before reading, because the 1 in the variable element is matched against this
    // variable.
    oldVariable.setIntegerValue(1);
    int iStatus = 0;
    std::unique_ptr<cCondition> tree = readXml<cCondition>(
        node("not", node("gr", "<variable>1</variable>", value("3"))), iStatus, {&oldVariable});
    EXPECT_EQ(iStatus, 0);
    EXPECT_TRUE(tree->isUsedVariable(&oldVariable));
    EXPECT_EQ(tree->getUsedVariables().count(&oldVariable), 1u);
    // The tree holds the variable itself, not its value at reading time: after this change it
    // evaluates not(5 > 3), which is false.
    oldVariable.setValue(5);
    EXPECT_FALSE(tree->getValue());
    EXPECT_TRUE(tree->replaceVariable(&oldVariable, &newVariable));
    EXPECT_TRUE(tree->isUsedVariable(&newVariable));
    // A null variable to replace is refused, whereas replacing one that the condition does not use
    // counts as success.
    EXPECT_FALSE(cConditionTrue().replaceVariable(nullptr, &newVariable));
    EXPECT_TRUE(cConditionTrue().replaceVariable(&oldVariable, &newVariable));
}

TEST(conditionTest, readersRefuseTreesDeeperThanTheBound) {
    const unsigned int uiBound = qel::limits::uiMaxExpressionNesting;
    int iStatus = 0;
    std::unique_ptr<cCondition> atBound =
        readXml<cCondition>(qelTest::xmlChain("not", uiBound - 1, T), iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(atBound, nullptr);
    qelTest::expectRoundTrips(*atBound);
    std::unique_ptr<cCondition> deeper =
        readXml<cCondition>(qelTest::xmlChain("not", uiBound, T), iStatus);
    EXPECT_EQ(iStatus, -2);
    // A megabyte of compressed "not" codes.
    std::unique_ptr<cCondition> deepRead =
        readBits<cCondition>(qelTest::bitChain("1000", 2000000, "1111"), iStatus);
    EXPECT_EQ(iStatus, -2);
}

TEST(conditionTest, aVeryDeepTreeIsWalkedAndDeletedSafely) {
    std::unique_ptr<cCondition> tree(new cConditionTrue());
    for (unsigned int ui = 0; ui < 1000000; ++ui) {
        // The old root is released into the new node before reset stores that node. Using get here
        // would leave the old root owned twice and deleted by reset.
        tree.reset(new qel::cConditionNot(tree.release()));
    }
    EXPECT_FALSE(tree->isValid());
    EXPECT_FALSE(qelTest::store(*tree).bOk);
    std::ostringstream out;
    EXPECT_FALSE(tree->storeXml(out));
    // The walk stops near the nesting bound, so the result stays far below the 1000001 nodes
    // really present.
    EXPECT_LE(tree->getTimeNeed(), qel::limits::uiMaxExpressionNesting + 1ULL);
    const std::unique_ptr<cCondition> copy(tree->clone());
    // For a tree this deep, even its own clone does not compare equal, so a false result here does
    // not prove a difference.
    EXPECT_FALSE(*copy == *tree);
    // The results are ignored; these calls just have to return without using up the call stack.
    // The same goes for deleting both trees when the test ends.
    tree->getValue();
    tree->getCompressedSize();
    tree->setDefiningQelElement(nullptr, true);
}

}  // namespace
