// The under-function kinds and their factories: values, both stored forms,
// statuses of bad input, time need and the depth bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "elements/cRoot.h"
#include "expressionTestSupport.h"
#include "kinds/cConditionFalse.h"
#include "kinds/cConditionLower.h"
#include "kinds/cConditionTrue.h"
#include "kinds/cFunctionAbs.h"
#include "kinds/cFunctionAdd.h"
#include "kinds/cFunctionIf.h"
#include "kinds/cFunctionMult.h"
#include "kinds/cFunctionRound.h"
#include "kinds/cFunctionSin.h"
#include "kinds/cFunctionSub.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainRational.h"
#include "values/cQelVariable.h"
#include "values/cTypeUnderFunction.h"
#include "values/cTypeVariable.h"

namespace {

using qel::cFunctionValue;
using qel::cUnderFunction;
using qelTest::bitString;
using qelTest::node;
using qelTest::readBits;
using qelTest::readXml;
using qelTest::value;
using qelTest::xmlOf;

// NaN compares unequal to itself, so a case expecting it has to be tested with std::isnan and
// never with an equality check.
const double dNaN = std::numeric_limits<double>::quiet_NaN();
// The largest 64-bit integer, 2^63 - 1, has no exact double. The nearest double is 2^63, so a
// result saturated at the upper end shows up as this value.
const double dTwoTo63 = 9223372036854775808.0;

// The status check does not end the test and the tree is returned even when it fails, so a caller
// has to test for null before using the result.
std::unique_ptr<cUnderFunction> fromXml(const std::string& text) {
    int iStatus = 0;
    std::unique_ptr<cUnderFunction> tree = readXml<cUnderFunction>(text, iStatus);
    EXPECT_EQ(iStatus, 0) << text;
    return tree;
}

// A tree read whatever the status, for trees with missing parts.
std::unique_ptr<cUnderFunction> partial(const std::string& text,
                                        qel::cQelElement* pDefiningElement = nullptr) {
    // The status is dropped on purpose: a missing or unknown operand sets it, yet the node around
    // the gap is still built. The variable list is empty, so a variable number in the text cannot
    // resolve.
    const qelTest::Xml xml(text);
    std::list<qel::cQelVariable*> liVariables;
    int iStatus = 0;
    return std::unique_ptr<cUnderFunction>(
        cUnderFunction::restoreXml(xml.root(), iStatus, liVariables, nullptr, pDefiningElement));
}

// A dExpected of not-a-number means that the tree has to evaluate to not-a-number.
struct tValueCase {
    std::string xml;
    double dExpected;
};

TEST(underFunctionTest, evaluatesEveryKindAsItsRuleSays) {
    // std::to_string keeps six decimals, so the tree reads 2.718282 and not e itself. The expected
    // value is the logarithm of that rounded text, which is close to 1 but not equal to it.
    const double dE = std::exp(1.0);
    // Results outside a rule's range become 0: log of 0 or -1, arcsin of 1.5, division by 0,
    // 2^1024 and the fourth root of -8. For min and max the order of operands matters with
    // not-a-number: as the first operand it is the result, as the second it is ignored. In the if
    // cases the + joins two XML strings, giving the then and the else operand as siblings; it adds
    // no numbers.
    const std::vector<tValueCase> cases = {
        {value("3 * 2^(-1)"), 1.5},
        {value("2.25"), 2.25},
        {node("abs", value("-2.5")), 2.5},
        {node("sin", value("0")), 0.0},
        {node("log", value("0")), 0.0},
        {node("log", value("-1")), 0.0},
        {node("log", value(std::to_string(dE))), std::log(std::stod(std::to_string(dE)))},
        {node("log", qelTest::notANumberValue()), dNaN},
        {node("arcsin", value("1.5")), 0.0},
        {node("arcsin", value("-1.0001")), 0.0},
        {node("arcsin", value("-1")), -M_PI / 2},
        {node("round", value("2.5")), 3.0},
        {node("round", value("-2.5")), -3.0},
        {node("round", value("2.4999")), 2.0},
        {node("round", value("-0.4")), 0.0},
        // A half just below 0.5 and an odd whole number beyond 2^52 stay.
        {node("round", value("0.49999999999999994")), 0.0},
        {node("round", value("4503599627370497")), 4503599627370497.0},
        // Beyond the range of 64-bit integers: saturated; not-a-number: 0.
        {node("round", value("1e300")), dTwoTo63},
        {node("round", value("-1e300")), -dTwoTo63},
        {node("round", qelTest::infinityValue()), dTwoTo63},
        {node("round", qelTest::notANumberValue()), 0.0},
        {node("add", value("1"), value("2")), 3.0},
        {node("sub", value("5"), value("7")), -2.0},
        {node("mult", value("1.5"), value("-4")), -6.0},
        {node("div", value("1"), value("0")), 0.0},
        {node("div", value("1"), value("-0")), 0.0},
        {node("div", value("0"), value("0")), 0.0},
        {node("div", value("1"), value("4")), 0.25},
        {node("mod", value("5.5"), value("2")), 1.5},
        {node("mod", value("-5.5"), value("2")), -1.5},
        {node("mod", value("0"), value("3")), 0.0},
        {node("mod", value("3"), value("0")), 0.0},
        {node("exp", value("0"), value("-1")), 0.0},
        {node("exp", value("0"), value("0")), 1.0},
        {node("exp", value("2"), value("10")), 1024.0},
        {node("exp", value("2"), value("1024")), 0.0},
        {node("exp", value("-8"), value("1 * 2^(-2)")), 0.0},
        {node("exp", value("-2"), value("3")), -8.0},
        {node("min", value("3"), value("2")), 2.0},
        {node("min", value("2"), value("2")), 2.0},
        {node("min", qelTest::notANumberValue(), value("1")), dNaN},
        {node("min", value("1"), qelTest::notANumberValue()), 1.0},
        {node("max", qelTest::notANumberValue(), value("1")), dNaN},
        {node("max", value("1"), qelTest::notANumberValue()), 1.0},
        {node("max", value("1"), value("2")), 2.0},
        {node("if", node("lo", value("1"), value("2")), value("10") + value("20")), 10.0},
        {node("if", node("lo", value("2"), value("2")), value("10") + value("20")), 20.0},
        {node("add", node("mult", value("2"), value("3")), value("1")), 7.0},
    };
    for (const tValueCase& testCase : cases) {
        const std::unique_ptr<cUnderFunction> tree = fromXml(testCase.xml);
        ASSERT_NE(tree, nullptr) << testCase.xml;
        // The double comparison allows a few units in the last place and takes -0.0 as equal to
        // 0.0, so the sign of a zero, as from rounding -0.4, is not pinned here.
        if (std::isnan(testCase.dExpected)) {
            EXPECT_TRUE(std::isnan(tree->getValue())) << testCase.xml;
        } else {
            EXPECT_DOUBLE_EQ(tree->getValue(), testCase.dExpected) << testCase.xml;
        }
    }
}

// A gap is replaced by 0 and the operation still runs: 4 - 0 gives 4, and 0 * 4 gives 0. An if
// without condition takes its else operand, here 2. Evaluating thus works on incomplete trees, and
// isValid is what tells them apart.
TEST(underFunctionTest, missingOperandsCountAsTheNullValue) {
    const qel::cFunctionAbs abs(nullptr);
    EXPECT_EQ(abs.getValue(), 0.0);
    EXPECT_FALSE(abs.isValid());
    EXPECT_EQ(partial(node("sub", value("4")))->getValue(), 4.0);
    EXPECT_EQ(partial(node("mult", "<unknown/>", value("4")))->getValue(), 0.0);
    qel::cFunctionIf withoutCondition(nullptr, new cFunctionValue(1), new cFunctionValue(2));
    EXPECT_EQ(withoutCondition.getValue(), 2.0);
    EXPECT_FALSE(withoutCondition.isValid());
}

// One kind with its XML name and its code. uiOperands counts the condition of the if as an
// operand, so 3 stands for a condition and two values.
struct tCodeCase {
    std::string name;
    std::string code;  // least significant bit first
    unsigned int uiOperands;
};

// A constant 0 in the standard 16-bit domain: its code and 16 value bits.
const std::string szZero = "00" + std::string(16, '0');

// The expected text and bits are put together by hand from the code table, so a changed code or
// tag shows up even if writer and reader still agree. For abs that is 4 + 18 = 22 bits, for the if
// 10 + 4 + 18 + 18 = 50.
TEST(underFunctionTest, writesTheXmlAndTheBitsOfEveryCode) {
    const std::vector<tCodeCase> cases = {
        {"abs", "0100", 1},       {"sin", "0110", 1},      {"log", "010100", 1},
        {"arcsin", "010110", 1},  {"round", "010101", 1},  {"add", "11000", 2},
        {"sub", "11100", 2},      {"mult", "11010", 2},    {"div", "11110", 2},
        {"exp", "11001", 2},      {"min", "11101", 2},     {"max", "11011", 2},
        {"mod", "1111101000", 2}, {"if", "1111100000", 3},
    };
    for (const tCodeCase& testCase : cases) {
        std::string xml;
        std::string bits = testCase.code;
        // The condition comes before the two values in both forms. It is the true condition, whose
        // own code is 1111 and which has no operands.
        if (testCase.uiOperands == 3) {
            xml = "<true/>\n";
            bits += "1111";
        }
        // The condition is already in place, so at most two constants are added, also for the if
        // with its count of 3.
        for (unsigned int ui = 0; ui < std::min(testCase.uiOperands, 2u); ++ui) {
            xml += "<value>0</value>\n";
            bits += szZero;
        }
        xml = "<" + testCase.name + ">\n" + xml + "</" + testCase.name + ">\n";
        const std::unique_ptr<cUnderFunction> tree = fromXml(xml);
        ASSERT_NE(tree, nullptr) << xml;
        EXPECT_EQ(tree->getUnderFunctionName(), testCase.name);
        EXPECT_EQ(xmlOf(*tree), xml);
        const qelTest::Stored stored = qelTest::store(*tree);
        EXPECT_TRUE(stored.bOk) << testCase.name;
        EXPECT_EQ(bitString(stored), bits) << testCase.name;
        // The size is computed apart from the writing, and both have to count the same bits, or
        // sizes derived from it would not fit the stored data.
        EXPECT_EQ(tree->getCompressedSize(), stored.ulBits) << testCase.name;
        qelTest::expectRoundTrips(*tree);
    }
}

// A leaf is its two-bit code followed by one field, least significant bit first. The constant 3
// fills 16 bits and starts with 11; the variable number 5 fills 8 bits and starts with 101.
TEST(underFunctionTest, leavesWriteTheirCodeAndValue) {
    const cFunctionValue constant(3);
    EXPECT_EQ(xmlOf(constant), "<value>3</value>\n");
    EXPECT_EQ(bitString(qelTest::store(constant)),
              "00"
              "1100000000000000");
    EXPECT_EQ(xmlOf(cFunctionValue(0.125)), "<value>1 * 2^(-3)</value>\n");
    EXPECT_EQ(xmlOf(cFunctionValue(-45.5)), "<value>-45.5</value>\n");

    qel::cQelVariable variable(nullptr);
    variable.setIntegerValue(5);
    const qel::cFunctionVariable user(&variable);
    EXPECT_EQ(xmlOf(user), "<variable>5</variable>\n");
    const qelTest::Stored stored = qelTest::store(user);
    EXPECT_EQ(bitString(stored),
              "10"
              "10100000");
    EXPECT_EQ(user.getCompressedSize(), stored.ulBits);
    // The stored form holds only the variable's number, so the variable has to be in the list
    // given to the reader. With the number 5 found there, the node read refers to the same
    // variable and compares equal.
    int iStatus = 0;
    std::unique_ptr<cUnderFunction> read =
        readBits<cUnderFunction>(stored.data, iStatus, nullptr, {&variable});
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == user);
    EXPECT_EQ(read->getValue(), 5.0);
}

TEST(underFunctionTest, aTreeThatCannotBeWrittenWholeIsAFailedWrite) {
    qel::cQelVariable variable(nullptr);
    variable.setIntegerValue(300);  // beyond the 8-bit variable domain
    // The gaps sit in different places: a sole operand, the second and the first operand of a
    // difference, the else operand of an if, the right side of a comparison inside a condition,
    // and the variable of a leaf. The two checks after the loop use the first two trees by index,
    // so their order matters.
    std::vector<std::unique_ptr<cUnderFunction>> trees;
    trees.emplace_back(new qel::cFunctionAbs(nullptr));
    trees.push_back(partial(node("sub", value("1"))));
    trees.push_back(partial(node("sub", "<unknown/>", value("1"))));
    trees.emplace_back(
        new qel::cFunctionIf(new qel::cConditionTrue(), new cFunctionValue(1), nullptr));
    trees.emplace_back(
        new qel::cFunctionIf(new qel::cConditionLower(new cFunctionValue(1), nullptr),
                             new cFunctionValue(1), new cFunctionValue(2)));
    trees.emplace_back(new qel::cFunctionVariable(nullptr));
    for (const std::unique_ptr<cUnderFunction>& tree : trees) {
        // Starts as true so that the false expected below has to come from the write itself.
        bool bStored = true;
        const std::string text = xmlOf(*tree, &bStored);
        EXPECT_FALSE(bStored) << text;
        const qelTest::Stored stored = qelTest::store(*tree);
        EXPECT_FALSE(stored.bOk) << text;
    }
    // A variable number the variable domain cannot hold would be written as
    // another variable's.
    EXPECT_FALSE(qelTest::store(qel::cFunctionVariable(&variable)).bOk);
    // An operand missing at the top writes no bits at all.
    EXPECT_EQ(qelTest::store(*trees[1]).ulBits, 0u);
    // The XML writer still puts out the tags around the gap, so text in the stream is no sign of
    // success; only the returned flag is.
    EXPECT_EQ(xmlOf(*trees[0]), "<abs>\n</abs>\n");
}

// The two forms differ here: the XML write counts as a success although the condition is absent,
// while the compressed write of the same tree fails.
TEST(underFunctionTest, anIfWithoutConditionIsWrittenAsXmlWithNothingInItsPlace) {
    const qel::cFunctionIf withoutCondition(nullptr, new cFunctionValue(1), new cFunctionValue(2));
    bool bStored = false;
    EXPECT_EQ(xmlOf(withoutCondition, &bStored),
              "<if>\n<value>1</value>\n<value>2</value>\n</if>\n");
    EXPECT_TRUE(bStored);
    EXPECT_FALSE(qelTest::store(withoutCondition).bOk);
}

// bBuilt tells whether a node comes back. It is separate from the status, since a node can be
// returned together with a warning or an error.
struct tStatusCase {
    std::string xml;
    int iExpected;
    bool bBuilt;
};

// Names are case-sensitive, and an unknown one gives 2 and no node. A known leaf with unusable
// content gives 2 but is built. A missing operand gives -1, also when it is missing deeper down,
// and the outer node is still built. In the last case the unreadable constant first gives 2, and
// the empty abs then turns it into -1: an error replaces a warning.
TEST(underFunctionTest, xmlFactoryAnswersBadInputWithItsStatus) {
    const std::vector<tStatusCase> cases = {
        {"<Add><value>1</value><value>2</value></Add>", 2, false},
        {"<unknown/>", 2, false},
        {"<value></value>", 2, true},
        {"<value>apples</value>", 2, true},
        {"<variable>7</variable>", 2, true},
        {"<variable>x</variable>", 2, true},
        {"<abs/>", -1, true},
        {"<abs>text only</abs>", -1, true},
        {"<add><value>1</value></add>", -1, true},
        {"<add><mult><value>1</value></mult><value>2</value></add>", -1, true},
        {"<if/>", -1, true},
        {"<if><true/><value>1</value></if>", -1, true},
        {"<if><true/></if>", -1, true},
        {"<abs><unknown/></abs>", 2, true},
        {"<add><value>x</value><abs/></add>", -1, true},
    };
    for (const tStatusCase& testCase : cases) {
        int iStatus = 0;
        // A node can come back with a negative status as well, so the result has to be owned
        // whatever the status says.
        const std::unique_ptr<cUnderFunction> tree = readXml<cUnderFunction>(testCase.xml, iStatus);
        EXPECT_EQ(iStatus, testCase.iExpected) << testCase.xml;
        EXPECT_EQ(tree != nullptr, testCase.bBuilt) << testCase.xml;
    }
    std::list<qel::cQelVariable*> liVariables;
    int iStatus = 0;
    EXPECT_EQ(cUnderFunction::restoreXml(nullptr, iStatus, liVariables), nullptr);
    EXPECT_EQ(iStatus, -1);
    // A status that is already a warning or negative stays.
    const qelTest::Xml unknown("<Add/>");
    // On its own the unknown name would give 2. Starting from -2 shows that a later warning does
    // not cover an earlier error.
    iStatus = -2;
    EXPECT_EQ(cUnderFunction::restoreXml(unknown.root(), iStatus, liVariables), nullptr);
    EXPECT_EQ(iStatus, -2);
}

// The constructor of sin is called directly on an abs element, past the factory that picks the
// class by name. The wrong name gives -2, but the operand has been read by then and stays attached
// to the new node, which has to release it as usual.
TEST(underFunctionTest, aKindsReaderChecksItsNameAfterItsOperand) {
    const qelTest::Xml xml("<abs><value>1</value></abs>");
    std::list<qel::cQelVariable*> liVariables;
    int iStatus = 0;
    const qel::cFunctionSin sin(xml.root(), iStatus, liVariables, nullptr, nullptr);
    EXPECT_EQ(iStatus, -2);
    ASSERT_NE(sin.getUnderFunction(), nullptr);
    EXPECT_EQ(sin.getUnderFunction()->getSuperiorUnderFunction(), &sin);
}

// Marks the cases whose count of bits read is not compared, as those where the stream ends too
// early.
const unsigned int kAnyBits = ~0u;

struct tBitStatusCase {
    std::string bits;
    int iExpected;
    bool bBuilt;
    unsigned int uiBitsRead;
};

// Trailing zeros in the rejected codes only fill up the byte, and the count shows that the reader
// stops right after the code. A constant takes 2 + 16 = 18 bits, so the remainder with two of them
// ends at 10 + 36 = 46. The last case reads number 7 in full, 2 + 8 = 10 bits, and then finds no
// variable for it.
TEST(underFunctionTest, compressedFactoryAnswersBadInputWithItsStatus) {
    const std::vector<tBitStatusCase> cases = {
        // Groups 2 then 3, and 2, 2 then 3: no kind; the code's bits are read.
        {"0111"
         "0000",
         2, false, 4},
        {"010111"
         "00",
         2, false, 6},
        // 3, 7 and then the five-bit value 1.
        {"1111110000"
         "000000",
         2, false, 10},
        // The codes of the remainder, of round and of abs are read back.
        {"1111101000" + szZero + szZero, 0, true, 10 + 36},
        {"010101" + szZero, 0, true, 6 + 18},
        {"0100" + szZero, 0, true, 4 + 18},
        // The stream ends inside an operand.
        {"0100"
         "0000",
         -2, true, kAnyBits},
        {"11000" + szZero + "000", -2, true, kAnyBits},
        {"0100", -2, true, kAnyBits},
        // A variable number that no listed variable carries.
        {"10"
         "11100000",
         2, true, 10},
    };
    for (const tBitStatusCase& testCase : cases) {
        int iStatus = 0;
        unsigned int uiBitsRead = 0;
        const std::unique_ptr<cUnderFunction> tree =
            readBits<cUnderFunction>(qelTest::fromBitString(testCase.bits), iStatus, &uiBitsRead);
        EXPECT_EQ(iStatus, testCase.iExpected) << testCase.bits;
        EXPECT_EQ(tree != nullptr, testCase.bBuilt) << testCase.bits;
        if (testCase.uiBitsRead != kAnyBits) {
            EXPECT_EQ(uiBitsRead, testCase.uiBitsRead) << testCase.bits;
        }
    }
}

// An end of data within a code and a stream that had already run out before the call have
// different statuses, -2 and -1.
TEST(underFunctionTest, aStreamThatEndsInsideAGroupGivesMinusTwo) {
    const std::string data = qelTest::bytes({0x00});
    const qelTest::StandardDomains domains;
    std::list<qel::cQelVariable*> liVariables;
    qelTest::Reader reader(data);
    unsigned int uiIgnored = 0;
    // Seven of the eight bits are used up, so one is left where the first group of a code needs
    // two.
    reader.readBits(uiIgnored, 7);
    int iStatus = 0;
    EXPECT_EQ(cUnderFunction::restore(reader, iStatus, liVariables, &domains.valueDomain,
                                      &domains.variableDomain),
              nullptr);
    EXPECT_EQ(iStatus, -2);

    // Asking an empty stream for one bit runs past its end before the factory starts, so the
    // factory meets a reader that has already failed.
    qelTest::Reader failed{std::string()};
    failed.readBits(uiIgnored, 1);
    iStatus = 0;
    EXPECT_EQ(cUnderFunction::restore(failed, iStatus, liVariables, &domains.valueDomain,
                                      &domains.variableDomain),
              nullptr);
    EXPECT_EQ(iStatus, -1);
}

// The codes themselves are right and enough bits follow; what is wrong is the domain needed to
// read the field behind the code. For the constant it is null, for the variable it is a signed
// rational domain. Only the status is checked, and the owning pointers release a node if one comes
// back.
TEST(underFunctionTest, aConstantWithoutValueDomainIsWrongData) {
    std::list<qel::cQelVariable*> liVariables;
    qelTest::Reader reader(qelTest::fromBitString("00" + std::string(16, '1')));
    int iStatus = 0;
    const std::unique_ptr<cUnderFunction> tree(
        cUnderFunction::restore(reader, iStatus, liVariables, nullptr, nullptr));
    EXPECT_EQ(iStatus, -2);
    // A variable domain that variable numbers cannot take.
    const qel::cDomainRational signedDomain(qel::cDomainIntegerBit(4), qel::cDomainIntegerBit(4));
    qelTest::Reader variableReader(
        qelTest::fromBitString("10"
                               "10000000"));
    iStatus = 0;
    const std::unique_ptr<cUnderFunction> variable(cUnderFunction::restore(
        variableReader, iStatus, liVariables, &signedDomain, &signedDomain));
    EXPECT_EQ(iStatus, -2);
}

// A ulMax of 0 means no limit.
struct tTimeCase {
    std::string xml;
    unsigned long long ulMax;
    unsigned long long ulExpected;
};

// The expected need is the number of nodes, cut off at the maximum. Three abs around a constant
// make 4. The if makes 6: itself, the comparison with its two constants, and both branches,
// although evaluating takes only one of them. With a maximum of 5 the answer is 5, so a result
// equal to the maximum does not tell whether the tree is larger.
TEST(underFunctionTest, timeNeedCountsNodesUpToTheMaximum) {
    const std::string abs3 = node("abs", node("abs", node("abs", value("1"))));
    const std::string sum = node("add", value("1"), value("2"));
    const std::string ifLower =
        node("if", node("lo", value("1"), value("2")), value("1") + value("2"));
    const std::vector<tTimeCase> cases = {
        {value("1"), 0, 1}, {value("1"), 1, 1}, {abs3, 0, 4},    {abs3, 3, 3},    {abs3, 1, 1},
        {sum, 0, 3},        {sum, 3, 3},        {sum, 2, 2},     {sum, 1, 1},     {ifLower, 0, 6},
        {ifLower, 6, 6},    {ifLower, 5, 5},    {ifLower, 3, 3}, {ifLower, 2, 2},
    };
    for (const tTimeCase& testCase : cases) {
        const std::unique_ptr<cUnderFunction> tree = fromXml(testCase.xml);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->getTimeNeed(testCase.ulMax), testCase.ulExpected)
            << testCase.xml << " with maximum " << testCase.ulMax;
    }
}

// Equality takes in the kind and the order of operands: 1 - 2 differs from 2 - 1 and from 1 + 2,
// although the same constants occur in all three.
TEST(underFunctionTest, comparesAndCopiesDeeply) {
    const std::unique_ptr<cUnderFunction> difference = fromXml(node("sub", value("1"), value("2")));
    const std::unique_ptr<cUnderFunction> same = fromXml(node("sub", value("1"), value("2")));
    const std::unique_ptr<cUnderFunction> swapped = fromXml(node("sub", value("2"), value("1")));
    const std::unique_ptr<cUnderFunction> sum = fromXml(node("add", value("1"), value("2")));
    EXPECT_TRUE(*difference == *same);
    EXPECT_TRUE(*difference != *swapped);
    EXPECT_TRUE(*difference != *sum);

    // The abs holds its own copy of the difference, which the test goes on owning and compares
    // with later.
    const qel::cFunctionAbs top(difference.get());
    cUnderFunction* pOperand = top.getUnderFunction();
    ASSERT_NE(pOperand, nullptr);
    EXPECT_EQ(pOperand->getSuperiorUnderFunction(), &top);
    // A clone of an inner node stands alone: it has no superior, although the node it was made
    // from has one.
    const std::unique_ptr<cUnderFunction> copy(pOperand->clone());
    EXPECT_EQ(copy->getSuperiorUnderFunction(), nullptr);
    EXPECT_TRUE(*copy == *difference);
    const std::unique_ptr<cUnderFunction> topCopy(top.clone());
    EXPECT_TRUE(*topCopy == top);
    // The operand of the copied tree has to point up to the copy. A link left on the original
    // would dangle once the original is gone.
    EXPECT_EQ(
        static_cast<qel::cFunctionAbs&>(*topCopy).getUnderFunction()->getSuperiorUnderFunction(),
        topCopy.get());
}

TEST(underFunctionTest, settersCopyAndReleaseTheOldOperand) {
    qel::cFunctionAdd sum(cFunctionValue(1), cFunctionValue(2));
    // Fetched before the setter runs, as the sum gives no access to the old operand afterwards.
    cUnderFunction* pOld = sum.getFirstUnderFunction();
    // With false as second argument the setter does not delete the old operand but cuts it loose,
    // and the caller has to delete it. The new operand is a temporary, so the sum has to keep a
    // copy. The values then go from 5 + 2 = 7 to 5 + 1 = 6.
    EXPECT_TRUE(sum.setFirstUnderFunction(cFunctionValue(5), false));
    const std::unique_ptr<cUnderFunction> released(pOld);
    EXPECT_EQ(released->getSuperiorUnderFunction(), nullptr);
    EXPECT_EQ(sum.getValue(), 7.0);
    EXPECT_TRUE(sum.setSecondUnderFunction(cFunctionValue(1)));
    EXPECT_EQ(sum.getValue(), 6.0);
}

// Without a defining element there is no declared domain to find, so the two domain queries give
// null and the constant does not count as valid. The variable and the standard domain fall back to
// natural numbers of 8 and 16 bits; these come back as objects that the caller has to delete.
TEST(underFunctionTest, domainsWithoutDefiningElement) {
    cFunctionValue constant(1);
    EXPECT_EQ(constant.getDomain(), nullptr);
    EXPECT_EQ(constant.getValueDomain(), nullptr);
    const std::unique_ptr<qel::cDomainSingle> pVariableDomain(constant.getVariableDomain());
    ASSERT_NE(pVariableDomain, nullptr);
    EXPECT_TRUE(*pVariableDomain == qel::cDomainNaturalNumberBit(8));
    const std::unique_ptr<qel::cDomainSingle> pStandard(constant.getStandardDomain());
    ASSERT_NE(pStandard, nullptr);
    EXPECT_TRUE(*pStandard == qel::cDomainNaturalNumberBit(16));
    EXPECT_FALSE(constant.isValid());
    EXPECT_FALSE(constant.replaceVariable(nullptr, nullptr));
}

TEST(underFunctionTest, theRootsDomainsApply) {
    qel::cRoot root;
    root.getDomains()->addDomain(qel::cTypeUnderFunction(), qel::cDomainNaturalNumberBit(4));
    // The constructor keeps 0.5 as given although the root allows only natural numbers of 4 bits,
    // which is why the constant is not valid yet.
    cFunctionValue half(0.5, nullptr, &root);
    EXPECT_FALSE(half.isValid());
    // This call rounds the constant to the domain of the root, after which it is valid. Its size
    // follows the same domain: 2 code bits and 4 value bits, not the standard 16.
    half.setDefiningQelElement(&root, true);
    EXPECT_TRUE(half.isValid());
    EXPECT_EQ(half.getValue(), qel::cDomainNaturalNumberBit(4).round(0.5));
    EXPECT_EQ(half.getCompressedSize(), 2u + 4u);
    EXPECT_EQ(qelTest::store(half).ulBits, 6u);
    // A missing operand counts as the domain's null value.
    EXPECT_EQ(partial(node("mult", value("3")), &root)->getValue(), 0.0);
    EXPECT_EQ(partial(node("add", value("3")), &root)->getValue(), 3.0);
}

TEST(underFunctionTest, aVariableNumberTakesTheVariableDomainInForceElseTheStandardOne) {
    // The number field of a variable node, as sized and as written, while the
    // domain of variable numbers at its defining element comes and goes.
    qel::cQelVariable variable(nullptr);
    variable.setIntegerValue(5);
    qel::cRoot root;
    // This node has no defining element, so it keeps to 8 bits even while the root declares a
    // domain of 4. The second node refers to the same variable but looks its domain up at the
    // root.
    const qel::cFunctionVariable alone(&variable);
    const qel::cFunctionVariable defined(&variable, nullptr, &root);
    const struct {
        const char* szName;
        int iDomainBits;  // 0: none declared
        const qel::cFunctionVariable* pNode;
        unsigned long long ulNumberBits;
    } cases[] = {
        {"no defining element", 4, &alone, 8},           {"no domain in force", 0, &defined, 8},
        {"a domain of 4 bits", 4, &defined, 4},          {"a domain of 12 bits", 12, &defined, 12},
        {"the domain taken away again", 0, &defined, 8},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        // The root is shared by the cases, so the domain of the case before has to go first;
        // otherwise a case that declares none would still find it.
        root.getDomains()->deleteDomain(qel::cTypeVariable());
        if (testCase.iDomainBits != 0) {
            root.getDomains()->addDomain(
                qel::cTypeVariable(),
                qel::cDomainNaturalNumberBit(static_cast<unsigned int>(testCase.iDomainBits)));
        }
        const qelTest::Stored stored = qelTest::store(*testCase.pNode);
        EXPECT_EQ(stored.ulBits, 2 + testCase.ulNumberBits);
        EXPECT_EQ(testCase.pNode->getCompressedSize(), stored.ulBits);
        // The code 10 and the lowest three bits of 5, 101, come first whatever the width of the
        // field, so one prefix fits all the cases.
        EXPECT_EQ(bitString(stored).substr(0, 5), "10101");
    }
}

TEST(underFunctionTest, variablesResolveToTheInnermost) {
    qel::cQelVariable outer(nullptr);
    qel::cQelVariable inner(nullptr);
    outer.setIntegerValue(2);
    inner.setIntegerValue(2);
    inner.setValue(7.5);
    // Both carry the number 2 while the values are read.
    inner.setIntegerValue(2);
    int iStatus = 0;
    // The list is searched from its front, so the innermost variable has to stand first. Both
    // carry the number 2, and only the order decides.
    std::unique_ptr<cUnderFunction> read =
        readXml<cUnderFunction>("<variable>2</variable>", iStatus, {&inner, &outer});
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<qel::cFunctionVariable&>(*read).getVariable(), &inner);
    // A variable node registers with its variable when it is read and signs off when it is
    // destroyed, so the count goes back to 0 after the reset.
    EXPECT_EQ(inner.getNumberOfUsingElements(), 1u);
    read.reset();
    EXPECT_EQ(inner.getNumberOfUsingElements(), 0u);
}

// The variable tells its users when it is destroyed, so the node ends up with a null variable and
// not a dangling pointer. From then on it evaluates to 0, is not valid and cannot be stored.
TEST(underFunctionTest, aDestroyedVariableLeavesTheUserWithout) {
    std::unique_ptr<qel::cQelVariable> variable(new qel::cQelVariable(nullptr));
    variable->setValue(4);
    qel::cFunctionVariable user(variable.get());
    EXPECT_EQ(user.getValue(), 4.0);
    const std::set<qel::cQelVariable*> setUsed = user.getUsedVariables();
    EXPECT_EQ(setUsed.count(variable.get()), 1u);
    variable.reset();
    EXPECT_EQ(user.getVariable(), nullptr);
    EXPECT_EQ(user.getValue(), 0.0);
    EXPECT_FALSE(user.isValid());
    EXPECT_FALSE(qelTest::store(user).bOk);
    EXPECT_FALSE(user.setVariable(nullptr));
}

TEST(underFunctionTest, replaceVariableReachesBothOperands) {
    qel::cQelVariable oldVariable(nullptr);
    qel::cQelVariable newVariable(nullptr);
    const qel::cFunctionVariable user(&oldVariable);
    // Both operands are copies of user, so each refers to the old variable by itself and the
    // replacement has to reach the two of them. The node user is not part of the sum and keeps the
    // old variable.
    qel::cFunctionAdd sum(user, user);
    EXPECT_TRUE(sum.replaceVariable(&oldVariable, &newVariable));
    EXPECT_FALSE(sum.isUsedVariable(&oldVariable));
    EXPECT_TRUE(sum.isUsedVariable(&newVariable));
    // By now the tree no longer uses the old variable, and no replacement is given either, so
    // nothing is changed.
    EXPECT_FALSE(sum.replaceVariable(&oldVariable, nullptr));
}

// Readers refuse trees deeper than the bound; a tree of the bound is read.
TEST(underFunctionTest, readersRefuseTreesDeeperThanTheBound) {
    // The bound counts nodes on the way down, the leaf included: uiBound - 1 abs around one
    // constant are just accepted, one abs more gives -2. The constant is 0 because this tree is
    // compared at the end with one built from the zero bits.
    const unsigned int uiBound = qel::limits::uiMaxExpressionNesting;
    int iStatus = 0;
    std::unique_ptr<cUnderFunction> atBound =
        readXml<cUnderFunction>(qelTest::xmlChain("abs", uiBound - 1, value("0")), iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(atBound, nullptr);
    EXPECT_EQ(atBound->getTimeNeed(), uiBound);
    qelTest::expectRoundTrips(*atBound);
    std::unique_ptr<cUnderFunction> deeper =
        readXml<cUnderFunction>(qelTest::xmlChain("abs", uiBound, value("1")), iStatus);
    EXPECT_EQ(iStatus, -2);

    // A megabyte of compressed "abs" codes.
    const std::string deepBits = qelTest::bitChain("0100", 2000000, szZero);
    std::unique_ptr<cUnderFunction> deepRead = readBits<cUnderFunction>(deepBits, iStatus);
    EXPECT_EQ(iStatus, -2);
    const std::string boundBits = qelTest::bitChain("0100", uiBound - 1, szZero);
    // The status still holds -2 from the read before, so the 0 expected next also relies on the
    // helper starting with a fresh status.
    std::unique_ptr<cUnderFunction> boundRead = readBits<cUnderFunction>(boundBits, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(boundRead, nullptr);
    EXPECT_TRUE(*boundRead == *atBound);
}

// A tree built in memory may be deeper than any reader accepts: it is
// deleted without recursion, and every walk stops at the bound.
TEST(underFunctionTest, aVeryDeepTreeIsWalkedAndDeletedSafely) {
    const unsigned int uiLevels = 1000000;
    std::unique_ptr<cUnderFunction> tree(new cFunctionValue(1));
    for (unsigned int ui = 0; ui < uiLevels; ++ui) {
        // The tree so far is released first and becomes the else operand of the new if, so reset
        // finds nothing to delete. As the condition is false, evaluation has to follow this long
        // branch and not the constant 2.
        tree.reset(new qel::cFunctionIf(new qel::cConditionFalse(), new cFunctionValue(2),
                                        tree.release()));
    }
    EXPECT_FALSE(tree->isValid());
    // The constant 1 lies far below the bound. The walk stops before reaching it, and the part cut
    // off counts as 0.
    EXPECT_EQ(tree->getValue(), 0.0);
    EXPECT_FALSE(qelTest::store(*tree).bOk);
    bool bStored = true;
    std::ostringstream out;
    bStored = tree->storeXml(out);
    EXPECT_FALSE(bStored);
    // Each level adds three nodes, the if, its condition and the constant 2, so a walk that ends
    // at the bound stays within four per level.
    EXPECT_LE(tree->getTimeNeed(), 4ULL * qel::limits::uiMaxExpressionNesting);
    EXPECT_GT(tree->getCompressedSize(), 0u);
    const std::unique_ptr<cUnderFunction> copy(tree->clone());
    // Even a fresh clone does not compare equal at this depth, so equality cannot confirm a copy
    // of a tree beyond the bound.
    EXPECT_FALSE(*copy == *tree);
    EXPECT_TRUE(tree->getUsedVariables().empty());
    tree->setDefiningQelElement(nullptr, true);
}

}  // namespace
