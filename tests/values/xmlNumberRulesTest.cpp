// Every integer that the XML form gives is read by one rule: the whole text,
// white space around it allowed, within the range of its reader; anything
// else is no number, and each reader treats no number as a missing one.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "valueTestSupport.h"
#include "values/cDomainInteger.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainReference.h"
#include "values/cDomainVector.h"
#include "values/cQelVariable.h"
#include "values/cTypeExtObjectInput.h"
#include "values/cTypeInVar.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeVariable.h"
#include "values/cVectorPosition.h"
#include "values/qelNumberText.h"

namespace qel {
namespace {

using qelTest::restoreXmlInto;
using qelTest::Xml;

// Texts that hold the number 3, and texts that hold no number.
const std::vector<std::string> vecThree = {"3", " 3 ", "\t3\n", "+3", "03", "  +003  "};
// The texts come close to a number in different ways: trailing or leading letters, two numbers, an
// exponent, a hexadecimal prefix, a sign on its own or parted from its digit. The last one lies
// above 2^64 - 1, so it is out of range for a reader of any 64-bit integer.
const std::vector<std::string> vecNone = {
    "", " ", "3x", "x3", "3 4", "3e0", "0x3", "- 3", "+", "3,", "99999999999999999999"};

// What one reader makes of an attribute text: the number 3 it read, or the
// state it keeps for a missing number.
struct Reader {
    const char* szName;
    // Runs the reader on one text. Where the object exists beforehand it starts with a number
    // other than 3, such as 7 or 9, so that a number read, a number reset to 0 and a number left
    // alone can be told apart.
    std::function<void(const std::string&, bool bThree)> check;
};

// Gives name="text" for pasting into a larger element. The printer turns characters such as tab
// and newline into character references, so the texts with white space stay well-formed XML.
std::string attribute(const char* szName, const std::string& szText) {
    TiXmlElement element("x");
    element.SetAttribute(szName, szText.c_str());
    TiXmlPrinter printer;
    element.Accept(&printer);
    // The attribute as the printer escapes it, without the element around it.
    const std::string szPrinted = printer.CStr();
    // The printed form starts with "<x ", three characters to skip, and the last quote closes the
    // value. For <x bit="3" /> that quote is at index 9, so 9 - 2 = 7 characters from index 3 give
    // bit="3".
    return szPrinted.substr(3, szPrinted.rfind('"') - 2);
}

// What a missing number means differs by reader. The number domains report status 2 and fall back
// to 0, the subdomain and the entry number report -2, and the set element reports 0 and keeps the
// number it had. A new reader of integers needs its own entry here.
const std::vector<Reader> readers = {
    {"naturalNumberB bit",
     [](const std::string& szText, bool bThree) {
         // The domain starts with 9 bits, so a size of 0 shows that a missing number resets the
         // domain and does not leave it as it was.
         cDomainNaturalNumberBit domain(9u);
         EXPECT_EQ(restoreXmlInto(domain, "<naturalNumberB " + attribute("bit", szText) + "/>"),
                   bThree ? 0 : 2);
         EXPECT_EQ(domain.getCompressedSizeForValue(), bThree ? 3u : 0u);
     }},
    {"naturalNumber max",
     [](const std::string& szText, bool bThree) {
         cDomainNaturalNumber domain(9ULL);
         EXPECT_EQ(restoreXmlInto(domain, "<naturalNumber " + attribute("max", szText) + "/>"),
                   bThree ? 0 : 2);
         EXPECT_EQ(domain.getMaximumUnscaled(), bThree ? 3 : 0);
     }},
    {"integer min",
     [](const std::string& szText, bool bThree) {
         cDomainInteger domain(-9LL, 9LL);
         // The maximum is given and valid in both outcomes, so the status depends on the minimum
         // alone; 3 still lies below 7.
         EXPECT_EQ(restoreXmlInto(domain, "<integer " + attribute("min", szText) + " max=\"7\"/>"),
                   bThree ? 0 : 2);
         EXPECT_EQ(domain.getMinimumUnscaled(), bThree ? 3 : 0);
     }},
    {"vector elements",
     [](const std::string& szText, bool bThree) {
         cDomainVector domain(std::vector<cDomain*>{});
         const std::string szChild = "<naturalNumberB bit=\"1\"/>";
         // Three children are always present, so the count agrees with them only when the text is
         // read as 3.
         EXPECT_EQ(restoreXmlInto(domain, "<vector " + attribute("elements", szText) + ">" +
                                              szChild + szChild + szChild + "</vector>"),
                   bThree ? 0 : 2);
     }},
    {"domainReference subdomain",
     [](const std::string& szText, bool bThree) {
         cDomainReference domain(cTypeVariable(), {});
         EXPECT_EQ(restoreXmlInto(domain, "<domainReference " + attribute("subdomain", szText) +
                                              "><variable/></domainReference>"),
                   bThree ? 0 : -2);
         if (bThree) {
             // The element is compared only after a successful read; with status -2 nothing is
             // expected of its content.
             EXPECT_EQ(domain.getElement(), std::vector<unsigned int>{3});
         }
     }},
    {"inVar number",
     [](const std::string& szText, bool bThree) {
         const qelTest::XmlRead read =
             qelTest::restoreTypeXml("<inVar " + attribute("number", szText) + "/>", false);
         EXPECT_EQ(read.status, bThree ? 0 : 2);
         // A type is returned even when the number is missing, and it then equals the input
         // variable with number 0. The assertion leaves this lambda before the pointer is used if
         // there is none.
         ASSERT_NE(read.type, nullptr);
         EXPECT_TRUE(*read.type == cTypeInVar(bThree ? 3 : 0));
     }},
    {"setElement domainNr",
     [](const std::string& szText, bool bThree) {
         cTypeQelSet type(7);
         const Xml xml("<setElement " + attribute("domainNr", szText) + "/>");
         int iStatus = 0;
         // The result is null and the status 0 in both outcomes, so only the domain number tells
         // whether the text was taken: 3 when read, the former 7 when not.
         EXPECT_EQ(type.restoreXmlWithDomain(xml.root(), iStatus, false), nullptr);
         EXPECT_EQ(iStatus, 0);
         EXPECT_EQ(type.getNumberOfDomain(), bThree ? 3u : 7u);
     }},
    {"externObjectInput identifier",
     [](const std::string& szText, bool bThree) {
         cTypeExtObjectInput type(7);
         const Xml xml("<externObjectInput " + attribute("identifier", szText) + "/>");
         int iStatus = 0;
         EXPECT_EQ(type.restoreXmlWithDomain(xml.root(), iStatus, false), nullptr);
         // A missing identifier leaves the 7 from the constructor in place.
         EXPECT_EQ(type.getExtObjectIdentifier(), bThree ? 3 : 7);
     }},
    {"vector entry number",
     [](const std::string& szText, bool bThree) {
         const Xml xml("<vector type=\"position\"><value " + attribute("number", szText) +
                       ">1</value></vector>");
         std::list<cQelVariable*> liVariables;
         int iStatus = 0;
         const cVectorPosition vector(xml.root(), iStatus, liVariables);
         // An index that is no number cannot place the entry.
         EXPECT_EQ(iStatus, bThree ? 0 : -2);
         if (bThree) {
             // The single value is placed at index 3, and the vector grows to three elements to
             // hold it.
             EXPECT_EQ(vector.getNumberOfElements(), 3u);
         }
     }},
    {"vector variable text",
     [](const std::string& szText, bool bThree) {
         TiXmlElement variableElement("variable");
         // The element tree is built directly because the parser may condense white space in text,
         // which is part of what is tested. Inserting a node stores a copy of it, so the text has
         // to go in before the variable element is put into the vector.
         variableElement.InsertEndChild(TiXmlText(szText.c_str()));
         TiXmlElement vectorElement("vector");
         vectorElement.SetAttribute("type", "position");
         vectorElement.InsertEndChild(variableElement);
         cQelVariable variable(nullptr);
         // The XML text refers to a variable by its integer value. This variable is the only
         // candidate in the list, so the entry becomes a variable exactly when the text is read as
         // 3.
         variable.setIntegerValue(3);
         std::list<cQelVariable*> liVariables = {&variable};
         int iStatus = 0;
         const cVectorPosition vector(&vectorElement, iStatus, liVariables);
         EXPECT_EQ(iStatus, bThree ? 0 : 2);
         EXPECT_EQ(vector.isVariable(1), bThree);
     }},
};

TEST(XmlNumberRulesTest, EveryReaderTakesTheSameTexts) {
    for (const Reader& reader : readers) {
        for (const std::string& szText : vecThree) {
            // The brackets make leading and trailing white space, and the empty text, visible in a
            // failure message.
            SCOPED_TRACE(std::string(reader.szName) + " [" + szText + "]");
            reader.check(szText, true);
        }
        for (const std::string& szText : vecNone) {
            SCOPED_TRACE(std::string(reader.szName) + " [" + szText + "]");
            reader.check(szText, false);
        }
    }
}

// The rules themselves: ranges, signs and the leading number of the C library.
TEST(XmlNumberRulesTest, RangesAndTheLeadingNumber) {
    struct Case {
        const char* szText;
        long long lMin;
        long long lMax;
        bool bRead;
        long long lValue;
    };
    // The pairs sit on either side of a bound. 2147483648 is a valid 64-bit number but one above
    // the int range, so it is the given range that rejects it. "-0" is accepted where negative
    // numbers are not, because its value is 0. Rejected texts expect the value 0.
    const std::vector<Case> cases = {
        {"-9223372036854775808", LLONG_MIN, LLONG_MAX, true, LLONG_MIN},
        {"9223372036854775807", LLONG_MIN, LLONG_MAX, true, LLONG_MAX},
        {"9223372036854775808", LLONG_MIN, LLONG_MAX, false, 0},
        {"-9223372036854775809", LLONG_MIN, LLONG_MAX, false, 0},
        {"2147483648", INT_MIN, INT_MAX, false, 0},
        {"-2147483648", INT_MIN, INT_MAX, true, INT_MIN},
        {"4294967295", INT_MIN, UINT_MAX, true, 4294967295LL},
        {"-1", 0, UINT_MAX, false, 0},
        {"-0", 0, UINT_MAX, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szText);
        long long lValue = 0;
        EXPECT_EQ(readDecimalText(c.szText, c.lMin, c.lMax, lValue), c.bRead);
        EXPECT_EQ(lValue, c.lValue);
    }
    // The 5 differs from the expected result, so the check below proves that the value was
    // written.
    unsigned long long ulValue = 5;
    EXPECT_TRUE(readUnsignedDecimalText(" 18446744073709551615 ", ulValue));
    EXPECT_EQ(ulValue, ULLONG_MAX);
    for (const char* szText :
         std::vector<const char*>{"18446744073709551616", "-1", "1e3", nullptr}) {
        // A null text is one of the rejected inputs, so the message replaces it before streaming.
        EXPECT_FALSE(readUnsignedDecimalText(szText, ulValue)) << (szText ? szText : "null");
    }
    // The rejected texts leave the last value read untouched.
    EXPECT_EQ(ulValue, ULLONG_MAX);

    // A leading number ends at the first non-digit and clamps into its range.
    long long lValue = 0;
    bool bInRange = false;
    const std::string szText = " -99999999999999999999x";
    // The expected end is the address of the "x", the last character. The scan has passed the
    // blank, the sign and all the digits, even those beyond the range.
    EXPECT_EQ(scanDecimalInteger(szText.c_str(), LLONG_MIN, LLONG_MAX, lValue, bInRange),
              szText.c_str() + szText.size() - 1);
    EXPECT_EQ(lValue, LLONG_MIN);
    EXPECT_FALSE(bInRange);
    // 12 lies above the maximum of 10: the scan still succeeds and gives an end, but the value is
    // clamped to 10.
    EXPECT_NE(scanDecimalInteger("12s", 0, 10, lValue, bInRange), nullptr);
    EXPECT_EQ(lValue, 10);
    // Null means that no number stands at the start of the text; digits further on do not count.
    EXPECT_EQ(scanDecimalInteger("s12", 0, 10, lValue, bInRange), nullptr);
}

TEST(XmlNumberRulesTest, DoublesOfTheInputVariables) {
    // As the C library writes a double: infinities and not-a-number too.
    for (const char* szText : {"1.5", " 1.5 ", "inf", "-inf", "1e+300"}) {
        double dValue = 0;
        EXPECT_TRUE(readDoubleText(szText, dValue)) << szText;
    }
    for (const char* szText : {"", "1.5x", "x"}) {
        // The 4 shows that a rejected text leaves the caller's value as it was.
        double dValue = 4;
        EXPECT_FALSE(readDoubleText(szText, dValue)) << szText;
        EXPECT_EQ(dValue, 4);
    }
}

}  // namespace
}  // namespace qel
