// The vector domain and the open-ended vector domain: element look-up, vector
// tests and rounding, both stored forms and their readers.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomainInteger.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cQelVariable.h"
#include "values/cQelVector.h"
#include "values/cReadBits.h"
#include "values/cVectorPosition.h"

namespace qel {
namespace {

using namespace qelTest;

// The domain tests round position vectors without defining element, so that
// no domain of their own interferes.
using cTestVector = cVectorPosition;

// A variable that vector entries refer to; it outlives every test vector.
cQelVariable variableEntry(nullptr);
// Vectors only borrow this pointer, and the object is static, so none of them may delete it. The
// Round test checks that the same pointer comes out again.
cQelVariable* const pVariable = &variableEntry;

// The caller has to delete the domains returned here. They are passed on as cDomainSingle
// pointers, while other tests pass cDomain pointers, so both forms of the constructors are used.
std::vector<cDomainSingle*> naturals(const std::vector<unsigned int>& widths) {
    std::vector<cDomainSingle*> vecDomains;
    for (unsigned int uiBits : widths) vecDomains.push_back(new cDomainNaturalNumberBit(uiBits));
    return vecDomains;
}

// Builds either kind from owned scalar element domains given by width.
std::unique_ptr<cDomainVectorBasis> makeDomain(bool bOpenEnd,
                                               const std::vector<unsigned int>& widths) {
    std::vector<cDomainSingle*> vecDomains = naturals(widths);
    std::unique_ptr<cDomainVectorBasis> pDomain;
    if (bOpenEnd) {
        pDomain = std::make_unique<cDomainVectorOpenEnd>(vecDomains);
    } else {
        pDomain = std::make_unique<cDomainVector>(vecDomains);
    }
    // The vector domains copy their element domains, so the originals still belong to this
    // function. They may be deleted only after the domain has been built from them.
    for (cDomainSingle* pElement : vecDomains) delete pElement;
    return pDomain;
}

// The result is 0 for null and also for a domain of another kind, so 0 cannot serve as a real
// width in the look-up table.
unsigned int widthOf(const cDomain* pDomain) {
    const auto* pNatural = dynamic_cast<const cDomainNaturalNumberBit*>(pDomain);
    return pNatural == nullptr ? 0 : pNatural->getNumberOfBits();
}

// Positions count from 1, so position 0 has no element domain in either kind. Past its end a
// vector domain gives null, while the open-ended one repeats its last domain: with widths {8, 16},
// positions 2, 3 and 100 all give the 16-bit domain. An open end without elements has nothing to
// repeat and gives null.
TEST(DomainVectorTest, ElementDomainLookUp) {
    struct Case {
        bool bOpenEnd;
        std::vector<unsigned int> widths;
        unsigned int uiPosition;
        unsigned int uiExpectedWidth;  // 0: no element domain
    };
    const std::vector<Case> cases = {
        {false, {8, 16}, 0, 0}, {false, {8, 16}, 1, 8}, {false, {8, 16}, 2, 16},
        {false, {8, 16}, 3, 0}, {true, {8, 16}, 0, 0},  {true, {8, 16}, 1, 8},
        {true, {8, 16}, 2, 16}, {true, {8, 16}, 3, 16}, {true, {8, 16}, 100, 16},
        {true, {}, 1, 0},       {true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "open end " << c.bOpenEnd << " position " << c.uiPosition);
        const auto pDomain = makeDomain(c.bOpenEnd, c.widths);
        const cDomainVectorBasis& constDomain = *pDomain;
        EXPECT_EQ(widthOf(pDomain->getElementDomain(c.uiPosition)), c.uiExpectedWidth);
        // The const and the non-const look-up have to return the same object, not just equal ones.
        EXPECT_EQ(pDomain->getElementDomain(c.uiPosition),
                  constDomain.getElementDomain(c.uiPosition));
        // Null is tested by itself because widthOf() would also give 0 for a domain that is not a
        // natural number domain.
        EXPECT_EQ(c.uiExpectedWidth == 0, pDomain->getElementDomain(c.uiPosition) == nullptr);
    }
}

TEST(DomainVectorTest, KindsAndTypeNames) {
    const auto pVector = makeDomain(false, {8});
    const auto pOpenEnd = makeDomain(true, {8});
    EXPECT_EQ(pVector->getType(), "DomainVector");
    EXPECT_EQ(pOpenEnd->getType(), "DomainVectorOpenEnd");
    for (const cDomain* pDomain : {static_cast<const cDomain*>(pVector.get()),
                                   static_cast<const cDomain*>(pOpenEnd.get())}) {
        EXPECT_TRUE(pDomain->isVector());
        EXPECT_FALSE(pDomain->isScalar());
        EXPECT_FALSE(pDomain->isReference());
    }
}

TEST(DomainVectorTest, ConstructorsAndCloneOwnCopies) {
    cDomainNaturalNumberBit natural(8);
    cDomainInteger integer(-3, 4);
    std::unique_ptr<cDomainVector> pDomain(
        new cDomainVector(std::vector<cDomain*>{&natural, &integer}));
    ASSERT_EQ(pDomain->getNumberOfElements(), 2u);
    // A different address with an equal value shows that the constructor copied the local domain,
    // which must not be deleted by the vector domain.
    EXPECT_NE(pDomain->getElementDomain(1), &natural);
    EXPECT_EQ(*pDomain->getElementDomain(1), natural);
    EXPECT_EQ(*pDomain->getElementDomain(2), integer);

    std::unique_ptr<cDomainVector> pClone(pDomain->clone());
    EXPECT_NE(pClone->getElementDomain(1), pDomain->getElementDomain(1));
    EXPECT_TRUE(*pClone == *pDomain);
    pDomain.reset();  // the clone keeps its own element domains
    EXPECT_EQ(*pClone->getElementDomain(2), integer);
}

TEST(DomainVectorTest, Equality) {
    cDomainNaturalNumberBit natural(8);
    // The inner domain is a temporary that lives to the end of this full expression. That is long
    // enough, because the outer constructor copies it.
    const std::unique_ptr<cDomain> pNested(
        new cDomainVector(std::vector<cDomain*>{makeDomain(false, {8, 8}).get()}));
    struct Case {
        std::unique_ptr<cDomain> pFirst;
        std::unique_ptr<cDomain> pSecond;
        bool bEqual;
    };
    // Filled by push_back, since a braced list would have to copy the cases, and their unique_ptr
    // members can only be moved.
    std::vector<Case> cases;
    cases.push_back({makeDomain(false, {8, 16}), makeDomain(false, {8, 16}), true});
    cases.push_back({makeDomain(true, {8, 16}), makeDomain(true, {8, 16}), true});
    // Equal element domains are not enough: the fixed and the open-ended kind differ in which
    // vectors they accept, so they are unequal.
    cases.push_back({makeDomain(false, {8, 16}), makeDomain(true, {8, 16}), false});
    cases.push_back({makeDomain(false, {8, 16}), makeDomain(false, {8}), false});
    cases.push_back({makeDomain(false, {8, 16}), makeDomain(false, {16, 8}), false});
    cases.push_back({makeDomain(false, {}), makeDomain(false, {}), true});
    cases.push_back({makeDomain(false, {8}), std::unique_ptr<cDomain>(natural.clone()), false});
    // Both sides hold one nested vector domain of two elements and differ only in the inner
    // widths, {8, 8} against {8, 16}. The comparison therefore has to go down into nested domains
    // and not stop at kind and count.
    cases.push_back({std::unique_ptr<cDomain>(pNested->clone()),
                     std::unique_ptr<cDomain>(new cDomainVector(
                         std::vector<cDomain*>{makeDomain(false, {8, 16}).get()})),
                     false});
    cases.push_back({std::unique_ptr<cDomain>(pNested->clone()),
                     std::unique_ptr<cDomain>(pNested->clone()), true});
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(*cases[i].pFirst == *cases[i].pSecond, cases[i].bEqual);
        EXPECT_EQ(*cases[i].pSecond == *cases[i].pFirst, cases[i].bEqual);
        EXPECT_EQ(cases[i].pFirst->equal(*cases[i].pSecond), cases[i].bEqual);
    }
}

// One entry of a test vector: a number or the variable.
struct Entry {
    // When true, dValue is ignored and the entry becomes pVariable.
    bool bVariable;
    double dValue;
};

cTestVector makeVector(const std::vector<Entry>& entries) {
    cTestVector vector(static_cast<unsigned int>(entries.size()));
    // The table index runs from 0, vector positions from 1, hence i + 1 in both setters.
    for (unsigned int i = 0; i < entries.size(); ++i) {
        if (entries[i].bVariable) {
            vector.setVariable(i + 1, pVariable);
        } else {
            vector.setValue(i + 1, entries[i].dValue);
        }
    }
    return vector;
}

const Entry kVar = {true, 0.0};
Entry num(double dValue) {
    return {false, dValue};
}

// The entry count comes first: a vector domain wants exactly its own count, an open end at least
// that many, with the extra entries tested against the last domain. isElement() then wants a value
// of the domain, while isInBoundaries() also takes values between the steps and up to one factor
// outside. For 8 bits, with bounds 0 and 255, the values -1, 1.5 and 256 are in the boundaries
// without being elements, and 257 is neither. Variables pass at any position, even where no
// element domain exists.
TEST(DomainVectorTest, IsElementAndIsInBoundaries) {
    struct Case {
        const char* szName;
        bool bOpenEnd;
        std::vector<unsigned int> widths;
        std::vector<Entry> entries;
        bool bElement;
        bool bInBoundaries;
    };
    const std::vector<Case> cases = {
        {"exact count", false, {8, 16}, {num(255), num(65535)}, true, true},
        {"too many", false, {8, 16}, {num(1), num(2), num(3)}, false, false},
        {"too few", false, {8, 16}, {num(1)}, false, false},
        {"open end five",
         true,
         {8, 16},
         {num(1), num(2), num(3), num(60000), num(65535)},
         true,
         true},
        {"open end one", true, {8, 16}, {num(1)}, false, false},
        {"open end checks the last domain",
         true,
         {8, 16},
         {num(1), num(2), num(70000)},
         false,
         false},
        {"not whole", false, {8, 16}, {num(1.5), num(2)}, false, true},
        {"one factor beyond the bound", false, {8, 16}, {num(256), num(2)}, false, true},
        {"beyond the tolerance", false, {8, 16}, {num(257), num(2)}, false, false},
        {"below the bound", false, {8, 16}, {num(-1), num(2)}, false, true},
        {"variables always pass", false, {8, 16}, {kVar, kVar}, true, true},
        {"variable beside a bad number", false, {8, 16}, {kVar, num(-5)}, false, false},
        {"empty open end, no entries", true, {}, {}, true, true},
        {"empty open end, a number", true, {}, {num(0)}, false, false},
        {"empty open end, a variable", true, {}, {kVar}, true, true},
        {"empty vector domain, no entries", false, {}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const auto pDomain = makeDomain(c.bOpenEnd, c.widths);
        const cTestVector vector = makeVector(c.entries);
        EXPECT_EQ(pDomain->isElement(vector), c.bElement);
        EXPECT_EQ(pDomain->isInBoundaries(vector), c.bInBoundaries);
    }
}

// A number at a position whose element domain is itself a vector domain is accepted unseen: 1000
// and -1000 pass although the inner domain has a single 1-bit element. The other positions are
// still tested, so 30 fails against the 4-bit domain with its largest value 15.
TEST(DomainVectorTest, NestedVectorDomainIsNotLookedInto) {
    const auto pInner = makeDomain(false, {1});
    cDomainNaturalNumberBit natural(4);
    const cDomainVector domain(std::vector<cDomain*>{pInner.get(), &natural});
    EXPECT_TRUE(domain.isElement(makeVector({num(1000), num(3)})));
    EXPECT_TRUE(domain.isInBoundaries(makeVector({num(-1000), num(3)})));
    EXPECT_FALSE(domain.isElement(makeVector({num(1000), num(30)})));
}

// A vector domain returns exactly its own number of entries; an open end returns the larger of its
// own and the given number. Numbers are rounded and then held within the bounds, so 1.4 becomes 1
// and 300 becomes 255. A missing position counts as 0 and is rounded like any other, which gives 3
// in the domain from 3 to 10.
TEST(DomainVectorTest, Round) {
    cDomainNaturalNumberBit natural8(8);
    cDomainInteger threeToTen(3, 10);
    const auto pInner = makeDomain(false, {1});
    struct Case {
        const char* szName;
        bool bOpenEnd;
        // Borrowed pointers to the locals above; the vector domain built in the loop makes its own
        // copies.
        std::vector<cDomain*> elements;
        std::vector<Entry> entries;
        std::vector<Entry> expected;
    };
    // Where no scalar element domain applies, a number is not carried over: 5.5 becomes the
    // default 0, both for a nested vector domain and for an empty open end. A variable is kept
    // even there.
    const std::vector<Case> cases = {
        {"vector domain cuts to its count",
         false,
         {&natural8, &natural8},
         {num(1.4), num(300), num(7)},
         {num(1), num(255)}},
        {"open end keeps the longer vector",
         true,
         {&natural8, &natural8},
         {num(1.4), num(300), num(7)},
         {num(1), num(255), num(7)}},
        {"missing positions get the rounded 0",
         false,
         {&natural8, &threeToTen},
         {num(20.6)},
         {num(21), num(3)}},
        {"open end fills up to its count",
         true,
         {&threeToTen, &natural8, &threeToTen},
         {},
         {num(3), num(0), num(3)}},
        {"variables are carried over",
         true,
         {&threeToTen},
         {kVar, num(11), kVar},
         {kVar, num(10), kVar}},
        {"non-scalar element domain leaves the default",
         false,
         {pInner.get(), &threeToTen},
         {num(5.5), num(4.4)},
         {num(0), num(4)}},
        {"empty open end leaves every default", true, {}, {num(5.5), kVar}, {num(0), kVar}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        std::unique_ptr<cDomainVectorBasis> pDomain;
        if (c.bOpenEnd) {
            pDomain = std::make_unique<cDomainVectorOpenEnd>(c.elements);
        } else {
            pDomain = std::make_unique<cDomainVector>(c.elements);
        }
        cTestVector vector = makeVector(c.entries);
        // round() returns a new vector that the caller owns and leaves its argument unchanged.
        const std::unique_ptr<cQelVector> pRounded(pDomain->round(vector));
        ASSERT_NE(pRounded, nullptr);
        // The result has the class of the given vector, not just the common base, so callers can
        // go on using it as a position vector.
        EXPECT_NE(dynamic_cast<cTestVector*>(pRounded.get()), nullptr);
        ASSERT_EQ(pRounded->getNumberOfElements(), c.expected.size());
        for (unsigned int i = 1; i <= c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            const Entry& expected = c.expected[i - 1];
            // An ASSERT, because the kind of entry decides which getter may be called next.
            ASSERT_EQ(pRounded->isVariable(i), expected.bVariable);
            if (expected.bVariable) {
                EXPECT_EQ(pRounded->getVariable(i), pVariable);
            } else {
                // Exact comparison is fine here, since all expected results are small whole
                // numbers that a double holds exactly.
                EXPECT_EQ(pRounded->getValue(i), expected.dValue);
            }
        }
        // The given vector stays as it was.
        EXPECT_EQ(vector.getNumberOfElements(), c.entries.size());
    }
}

// Up to 255 elements the count takes 8 bits; from 256 on it takes 64, and the type byte says so by
// its bit of value 4: 0xC0 becomes 0xC4, 0xE0 becomes 0xE4. The table therefore tests both sides
// of the step, 255 and 256.
TEST(DomainVectorTest, StoreChoosesTheCountField) {
    struct Case {
        bool bOpenEnd;
        unsigned int uiCount;
        unsigned int uiTypeByte;
        unsigned int uiCountBits;
    };
    const std::vector<Case> cases = {
        {false, 0, 0xC0, 8},    {false, 1, 0xC0, 8}, {false, 255, 0xC0, 8}, {false, 256, 0xC4, 64},
        {false, 300, 0xC4, 64}, {true, 0, 0xE0, 8},  {true, 255, 0xE0, 8},  {true, 300, 0xE4, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "open end " << c.bOpenEnd << " count " << c.uiCount);
        std::vector<cDomainSingle*> vecElements;
        cDomainNaturalNumberBit natural(5);
        // The same pointer is entered uiCount times. This works only because the domain copies
        // each entry instead of taking ownership, which would free one object repeatedly.
        vecElements.assign(c.uiCount, &natural);
        std::unique_ptr<cDomain> pDomain;
        if (c.bOpenEnd) {
            pDomain = std::make_unique<cDomainVectorOpenEnd>(vecElements);
        } else {
            pDomain = std::make_unique<cDomainVector>(vecElements);
        }
        const std::string data = storeRecord(*pDomain);
        // Each element record has 16 bits, 8 for its type byte and 8 for its width. For 300
        // elements with the 64-bit count this gives 8 + 64 + 4800 = 4872 bits, or 609 bytes.
        const unsigned long ulBits = 8 + c.uiCountBits + 16ul * c.uiCount;
        EXPECT_EQ(pDomain->getCompressedSize(), ulBits);
        EXPECT_EQ(data.size(), (ulBits + 7) / 8);
        EXPECT_EQ(bitsAt(data, 0, 8), c.uiTypeByte);
        EXPECT_EQ(bitsAt(data, 8, c.uiCountBits), c.uiCount);
        if (c.uiCount > 0) {
            // The first element record follows the count directly: type byte 0x00, width 5.
            EXPECT_EQ(bitsAt(data, 8 + c.uiCountBits, 16), 0x0500u);
        }
    }
}

// Domains for the round trips and the broken-input tables, each built anew.
std::vector<std::unique_ptr<cDomain>> sampleDomains() {
    cDomainNaturalNumberBit natural3(3);
    cDomainNaturalNumberBit scaled(7, 0.0625);
    cDomainInteger integer(-1000, 5);
    const auto pInner = makeDomain(true, {2, 4});
    std::vector<std::unique_ptr<cDomain>> vecDomains;
    vecDomains.push_back(makeDomain(false, {}));
    vecDomains.push_back(makeDomain(true, {}));
    vecDomains.push_back(makeDomain(false, {8, 16}));
    // Mixes scalar elements with a nested open end, so the readers have to return to the outer
    // domain after the inner one and go on with the next element.
    vecDomains.push_back(std::make_unique<cDomainVectorOpenEnd>(
        std::vector<cDomain*>{&scaled, pInner.get(), &integer}));
    // The inner domain is used twice, at both ends, and each use becomes a separate copy.
    vecDomains.push_back(std::make_unique<cDomainVector>(
        std::vector<cDomain*>{pInner.get(), &natural3, pInner.get()}));
    // With 300 elements this sample takes the 64-bit count. The one differing domain, at position
    // 151, would reveal elements that were lost or moved, which 300 equal ones could hide.
    std::vector<cDomainSingle*> vecMany(300, &natural3);
    vecMany[150] = &scaled;
    vecDomains.push_back(std::make_unique<cDomainVector>(vecMany));
    return vecDomains;
}

TEST(DomainVectorTest, CompressedRoundTripThroughTheFactory) {
    for (const auto& pDomain : sampleDomains()) {
        SCOPED_TRACE(xmlText(*pDomain));
        const std::string data = storeRecord(*pDomain);
        int status = 0;
        unsigned int uiBitsRead = 0;
        // The factory has to choose the class from the type byte alone; the check of getType()
        // below confirms the choice.
        const auto pRead = restoreDomain(data, status, &uiBitsRead);
        EXPECT_EQ(status, 0);
        ASSERT_NE(pRead, nullptr);
        EXPECT_TRUE(*pRead == *pDomain);
        EXPECT_EQ(pRead->getType(), pDomain->getType());
        // The bits read must match the computed size exactly, because a nested domain is followed
        // directly by the next element record.
        EXPECT_EQ(uiBitsRead, pDomain->getCompressedSize());
    }
}

// The count stands in the attribute and every element domain on a line of its own. An empty domain
// still gets both tags instead of a self-closing one, and the closing tag is followed by a line
// break, which separates nested domains.
TEST(DomainVectorTest, XmlText) {
    const auto pVector = makeDomain(false, {8, 16});
    EXPECT_EQ(xmlText(*pVector),
              "<vector elements=\"2\">\n"
              "<naturalNumberB bit=\"8\" />\n"
              "<naturalNumberB bit=\"16\" />\n"
              "</vector>\n");
    const auto pOpenEnd = makeDomain(true, {3});
    EXPECT_EQ(xmlText(*pOpenEnd),
              "<vectorOpenEnd elements=\"1\">\n"
              "<naturalNumberB bit=\"3\" />\n"
              "</vectorOpenEnd>\n");
    EXPECT_EQ(xmlText(*makeDomain(false, {})), "<vector elements=\"0\">\n</vector>\n");
}

TEST(DomainVectorTest, XmlRoundTripThroughTheFactory) {
    for (const auto& pDomain : sampleDomains()) {
        const std::string text = xmlText(*pDomain);
        SCOPED_TRACE(text);
        int status = 0;
        const auto pRead = restoreDomainXml(text, status);
        EXPECT_EQ(status, 0);
        ASSERT_NE(pRead, nullptr);
        EXPECT_TRUE(*pRead == *pDomain);
    }
}

TEST(DomainVectorTest, WritersFailOnAFailedStreamOrAMissingElement) {
    const auto pDomain = makeDomain(false, {8, 16});
    std::ostringstream failed;
    failed.setstate(std::ios::failbit);
    EXPECT_FALSE(pDomain->storeXml(failed));
    char cRest = 0;
    unsigned char uiRestBits = 0;
    EXPECT_FALSE(pDomain->store(failed, cRest, uiRestBits));

    // A null element domain is kept as a hole and still counts as a position. Look-up then gives
    // null, both writers report failure, and even 0 is no element, since there is no domain to
    // accept it.
    const cDomainVector withHole(std::vector<cDomain*>{nullptr});
    EXPECT_EQ(withHole.getElementDomain(1), nullptr);
    std::ostringstream out;
    EXPECT_FALSE(withHole.storeXml(out));
    EXPECT_FALSE(withHole.store(out, cRest, uiRestBits));
    EXPECT_FALSE(withHole.isElement(makeVector({num(0)})));
}

TEST(DomainVectorTest, CompressedReaderIgnoresTheLowTypeBits) {
    struct Case {
        std::string data;
        const char* szType;
        unsigned int uiCount;
    };
    // The lengths are given explicitly because the records contain zero bytes, at which a plain C
    // string would end.
    const std::vector<Case> cases = {
        {std::string("\xC1\x01\x00\x04", 4), "DomainVector", 1},
        {std::string("\xC7\x00\x00\x00\x00\x00\x00\x00\x00", 9), "DomainVector", 0},
        {std::string("\xE2\x00", 2), "DomainVectorOpenEnd", 0},
        {std::string("\xE5\x01\x00\x00\x00\x00\x00\x00\x00\x00\x09", 11), "DomainVectorOpenEnd", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szType);
        int status = 0;
        const auto pRead = restoreDomain(c.data, status);
        EXPECT_EQ(status, 0);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->getType(), c.szType);
        const auto* pVector = dynamic_cast<const cDomainVectorBasis*>(pRead.get());
        ASSERT_NE(pVector, nullptr);
        EXPECT_EQ(pVector->getNumberOfElements(), c.uiCount);
    }
}

TEST(DomainVectorTest, BrokenCompressedRecords) {
    struct Case {
        const char* szName;
        bool bOpenEnd;
        std::string data;
        int iStatus;
    };
    // The count is stored low byte first, so 0x10 in its eighth byte means 2 to the power 60
    // elements, and eight bytes of 0xFF mean the largest 64-bit number. Such counts have to end in
    // -2 like any short record, which rules out reserving memory for the stated count before the
    // elements have been read. The last case has a complete first element and only the type byte
    // of the second.
    const std::vector<Case> cases = {
        {"empty stream", false, "", -2},
        {"open-ended type byte", false, std::string("\xE0\x00", 2), -2},
        {"vector type byte", true, std::string("\xC0\x00", 2), -2},
        {"other type byte", false, std::string("\xF0\x00", 2), -2},
        {"no count", false, std::string("\xC0", 1), -2},
        {"short 64-bit count", false, std::string("\xC4\x01\x00\x00", 4), -2},
        {"huge count, short stream", false,
         std::string("\xC4\x00\x00\x00\x00\x00\x00\x00\x10\x00\x03", 11), -2},
        {"huge count, open end", true, std::string("\xE4\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9), -2},
        {"element of an unknown kind", false, std::string("\xC0\x01\x08\x00", 4), -2},
        {"element record cut", false, std::string("\xC0\x02\x00\x04\x00", 5), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // The record is read into a domain of a fixed kind, without the factory, so the domain
        // itself has to refuse the type byte of the other kind.
        std::unique_ptr<cDomainVectorBasis> pDomain = makeDomain(c.bOpenEnd, {});
        EXPECT_EQ(restoreInto(*pDomain, c.data), c.iStatus);
    }

    // A stream that is no longer good has nothing to read.
    std::istringstream ended(std::string("\xC0\x00", 2));
    // A stream that is not good at the start gives -1. An empty stream in good state gives -2
    // instead, because its end is noticed only while reading the type byte.
    ended.setstate(std::ios::eofbit);
    cReadBits reader(ended, 256);
    EXPECT_EQ(makeDomain(false, {})->restore(reader), -1);
}

TEST(DomainVectorTest, EveryTruncationIsRefused) {
    for (const auto& pDomain : sampleDomains()) {
        const std::string data = storeRecord(*pDomain);
        SCOPED_TRACE(xmlText(*pDomain));
        // Every prefix is tried, from no bytes up to one byte short. In the nested samples the cut
        // also falls inside inner records, so a failure there has to reach the status of the
        // outermost domain.
        for (size_t uiLength = 0; uiLength < data.size(); ++uiLength) {
            SCOPED_TRACE(uiLength);
            int status = 0;
            const auto pRead = restoreDomain(data.substr(0, uiLength), status);
            EXPECT_LT(status, 0);
        }
    }
}

TEST(DomainVectorTest, DeepNestingIsRefused) {
    // Each level is a vector domain of one element: the next level.
    std::string data;
    // Two bytes per level: the type byte and the count 1. The reader calls itself for each nested
    // domain, so it has to give up at some depth and return -2 before 100000 levels use up the
    // stack.
    for (int i = 0; i < 100000; ++i) data += std::string("\xC0\x01", 2);
    int status = 0;
    restoreDomain(data, status);
    EXPECT_EQ(status, -2);

    std::string text;
    // The innermost element announces one child and has none. By itself that wrong count would
    // only give the positive status 2, as XmlReaderStatuses shows, so a negative status tells that
    // the depth was refused.
    for (int i = 0; i < 200; ++i) text += "<vectorOpenEnd elements=\"1\">";
    for (int i = 0; i < 200; ++i) text += "</vectorOpenEnd>";
    restoreDomainXml(text, status);
    EXPECT_LT(status, 0);
}

// The children found decide the number of elements; the attribute is only compared with it. A
// missing, unreadable or wrong count, or an unknown child that is skipped, gives the positive
// status 2, and the domain remains usable. A child that is recognised but fails to read gives a
// negative status, which takes precedence over 2.
TEST(DomainVectorTest, XmlReaderStatuses) {
    struct Case {
        const char* szName;
        std::string text;
        int iStatus;
        unsigned int uiCount;
    };
    const std::vector<Case> cases = {
        {"complete", "<vector elements=\"1\"><naturalNumberB bit=\"4\" /></vector>", 0, 1},
        {"missing count", "<vector><naturalNumberB bit=\"4\" /><integerB bit=\"3\" /></vector>", 2,
         2},
        {"count not a number", "<vector elements=\"two\"><naturalNumberB bit=\"4\" /></vector>", 2,
         1},
        {"count too large", "<vector elements=\"2\"><naturalNumberB bit=\"4\" /></vector>", 2, 1},
        {"count too small", "<vector elements=\"0\"><naturalNumberB bit=\"4\" /></vector>", 2, 1},
        {"unknown child skipped",
         "<vector elements=\"1\"><what /><naturalNumberB bit=\"4\" /></vector>", 2, 1},
        {"negative child kept, reading goes on",
         "<vector elements=\"2\"><domainReference /><naturalNumberB bit=\"4\" /></vector>", -2, 2},
        {"wrong count and a negative child", "<vector elements=\"5\"><domainReference /></vector>",
         -2, 1},
        {"nested open end", "<vector elements=\"1\"><vectorOpenEnd elements=\"0\" /></vector>", 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        int status = 0;
        const auto pRead = restoreDomainXml(c.text, status);
        EXPECT_EQ(status, c.iStatus);
        const auto* pVector = dynamic_cast<const cDomainVectorBasis*>(pRead.get());
        // The domain has to be there even with a negative status, since its element count is
        // checked in every case.
        ASSERT_NE(pVector, nullptr);
        EXPECT_EQ(pVector->getNumberOfElements(), c.uiCount);
    }
}

TEST(DomainVectorTest, XmlReaderRefusesOtherElements) {
    const auto pVector = makeDomain(false, {});
    const auto pOpenEnd = makeDomain(true, {});
    EXPECT_EQ(pVector->restoreXml(nullptr), -1);
    EXPECT_EQ(pOpenEnd->restoreXml(nullptr), -1);
    TiXmlElement openEnd("vectorOpenEnd");
    TiXmlElement vector("vector");
    TiXmlElement other("naturalNumberB");
    // The two kinds do not read each other's elements, although their content has the same form.
    // Null gives -1, a wrong element name -2.
    EXPECT_EQ(pVector->restoreXml(&openEnd), -2);
    EXPECT_EQ(pVector->restoreXml(&other), -2);
    EXPECT_EQ(pOpenEnd->restoreXml(&vector), -2);
    // A refused element must not add anything to the domain.
    EXPECT_EQ(pVector->getNumberOfElements(), 0u);
}

}  // namespace
}  // namespace qel
