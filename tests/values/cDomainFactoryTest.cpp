// The two domain factories: dispatch by type byte and by XML element name,
// round trips of every kind through both stored forms, broken inputs and the
// bound on nesting.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomain.h"
#include "values/cDomainInteger.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cDomainReference.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cReadBits.h"
#include "values/cTypeVariable.h"
#include "values/qelLimits.h"

namespace qel {
namespace {

using namespace qelTest;
using DomainPtr = std::unique_ptr<cDomain>;

// One domain of every kind, some with scaling factors, some nested.
std::vector<std::shared_ptr<cDomain>> sampleDomains() {
    // The vector domains clone their element domains.
    cDomainNaturalNumberBit nnb8(8);
    // The sample elements differ in kind and factor, so nested records carry different type bytes
    // and lengths, and a reader that mistook one element's end for another's would fail the
    // comparison.
    cDomainInteger intM3to4(-3, 4);
    cDomainIntegerBit ib4(4, 0.5);
    cDomainRational rational(cDomainInteger(-8, 7), cDomainInteger(-4, 3));
    cDomainNaturalNumber nn9(9);
    cDomainVector inner(std::vector<cDomain*>{&nnb8, &intM3to4});
    // Shared pointers are used because an initializer list hands out its elements as constants: a
    // vector can copy them out of it but could not move unique pointers. The round trip,
    // truncation and inequality tests all run over this list, so a kind left out here is not
    // covered by them.
    return {
        std::make_shared<cDomainNaturalNumberBit>(8),
        std::make_shared<cDomainNaturalNumberBit>(3, 0.0625),
        std::make_shared<cDomainNaturalNumber>(5000000000ULL),
        std::make_shared<cDomainNaturalNumber>(0, 0.1),
        std::make_shared<cDomainIntegerBit>(12, 0.25),
        std::make_shared<cDomainIntegerBit>(64),
        std::make_shared<cDomainInteger>(-3, 4),
        std::make_shared<cDomainInteger>(LLONG_MIN, LLONG_MAX, 6.0),
        std::make_shared<cDomainRational>(rational),
        std::make_shared<cDomainRational>(cDomainNaturalNumberBit(5, 2.0), cDomainIntegerBit(3)),
        std::make_shared<cDomainVector>(std::vector<cDomain*>()),
        std::make_shared<cDomainVector>(std::vector<cDomain*>{&nnb8, &intM3to4}),
        // More than 255 elements: the count takes 64 bits.
        std::make_shared<cDomainVector>(std::vector<cDomain*>(300, &nn9)),
        std::make_shared<cDomainVectorOpenEnd>(std::vector<cDomain*>{&ib4, &rational}),
        std::make_shared<cDomainVector>(std::vector<cDomain*>{&inner, &rational, &inner}),
        std::make_shared<cDomainReference>(cTypeVariable()),
        std::make_shared<cDomainReference>(cTypeVariable(), std::vector<unsigned int>{1, 2}),
    };
}

// Writes a record after three bits of other data, so that it starts inside a byte.
std::string storeUnaligned(const cDomain& domain) {
    // Three bits are put first and the domain after them, so a record of 16 bits has to end at bit
    // 19. The check of bitsWritten ties what was really written to the size that the domain
    // announces. A caller has to skip the same three bits before it restores.
    Writer writer;
    EXPECT_TRUE(writer.put(5u, 3));
    EXPECT_TRUE(writer.put(domain));
    EXPECT_EQ(writer.bitsWritten(), 3 + domain.getCompressedSize());
    return writer.finish();
}

TEST(DomainFactoryTest, EveryKindRoundTripsThroughTheCompressedForm) {
    for (const auto& domain : sampleDomains()) {
        SCOPED_TRACE(domain->getType());
        Reader reader(storeUnaligned(*domain));
        unsigned int uiPrefix = 0;
        // This is an assertion that ends the test, because the record begins at bit 3 and reading
        // from another place would make the checks below meaningless.
        ASSERT_EQ(reader.readBits(uiPrefix, 3), 3u);
        int iStatus = 0;
        const DomainPtr restored(cDomain::restore(reader, iStatus));
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->getType(), domain->getType());
        EXPECT_TRUE(*restored == *domain);
        // The reader has to stop exactly at the end of the record. If it took padding or left bits
        // behind, whatever follows in the same stream would be read from the wrong position, even
        // though the domain itself compared equal.
        EXPECT_EQ(reader.getBitReadedCount(), 3 + domain->getCompressedSize());
    }
}

TEST(DomainFactoryTest, EveryKindRoundTripsThroughTheXmlForm) {
    for (const auto& domain : sampleDomains()) {
        SCOPED_TRACE(domain->getType());
        std::ostringstream out;
        ASSERT_TRUE(domain->storeXml(out));
        int iStatus = 0;
        const DomainPtr restored = restoreDomainXml(out.str(), iStatus);
        // Status 0 also rules out warnings: the writer has to emit each attribute that its reader
        // wants, since a missing one would be reported as 2. The text is printed on failure.
        EXPECT_EQ(iStatus, 0) << out.str();
        ASSERT_NE(restored, nullptr);
        EXPECT_TRUE(*restored == *domain) << out.str();
    }
}

TEST(DomainFactoryTest, TruncatedRecordsGiveNegativeStatus) {
    for (const auto& domain : sampleDomains()) {
        SCOPED_TRACE(domain->getType());
        const Stored stored = store(*domain);
        ASSERT_TRUE(stored.bOk);
        const std::string& data = stored.data;
        // Cuts are made at each byte length from 0 up to one less than the whole, so each field of
        // the record is once the one that is missing. Only the status is checked, not the pointer,
        // and the smart pointer frees whatever came back.
        for (size_t uiLength = 0; uiLength < data.size(); ++uiLength) {
            int iStatus = 0;
            const DomainPtr restored = restoreDomain(data.substr(0, uiLength), iStatus);
            EXPECT_LT(iStatus, 0) << uiLength;
        }
    }
}

// Dispatch by the type byte with its two low bits cleared.
TEST(DomainFactoryTest, TypeByteSelectsTheKind) {
    // The expected kind follows from the byte with its two low bits cleared: 0x47 becomes 0x44, an
    // integer domain, while 0x48 stays 0x48 and names nothing. The vector kinds each answer to two
    // cleared values, as 0xC5 becomes 0xC4 and 0xE7 becomes 0xE4.
    struct Case {
        unsigned char ucTypeByte;
        const char* szType;  // null: no domain
    };
    const std::vector<Case> cases = {
        {0x00, "DomainNaturalNumberBit"},
        {0x01, "DomainNaturalNumberBit"},
        {0x03, "DomainNaturalNumberBit"},
        {0x04, "DomainNaturalNumber"},
        {0x07, "DomainNaturalNumber"},
        {0x40, "DomainIntegerBit"},
        {0x43, "DomainIntegerBit"},
        {0x44, "DomainInteger"},
        {0x47, "DomainInteger"},
        {0x80, "DomainRational"},
        {0x83, "DomainRational"},
        {0xC0, "DomainVector"},
        {0xC5, "DomainVector"},
        {0xE0, "DomainVectorOpenEnd"},
        {0xE7, "DomainVectorOpenEnd"},
        {0xF0, "DomainReference"},
        {0xF3, "DomainReference"},
        {0x08, nullptr},
        {0x48, nullptr},
        {0x84, nullptr},
        {0xF4, nullptr},
        {0x10, nullptr},
        {0x3C, nullptr},
        {0xFF, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ucTypeByte));
        int iStatus = 0;
        // Forty zero bytes follow the type byte so that the kind's reader has fields to read and
        // the choice of kind can be seen alone. The status is therefore compared only for unknown
        // bytes, which give no domain and -2.
        const DomainPtr domain =
            restoreDomain(bytes({c.ucTypeByte}) + std::string(40, '\0'), iStatus);
        if (c.szType == nullptr) {
            EXPECT_EQ(domain, nullptr);
            EXPECT_EQ(iStatus, -2);
        } else {
            ASSERT_NE(domain, nullptr);
            EXPECT_EQ(domain->getType(), c.szType);
        }
    }
}

TEST(DomainFactoryTest, LowTypeBitsAreIgnoredButTheFactorFlag) {
    int iStatus = 0;
    // In 0x01 the factor flag 0x02 is not set, so the next byte is the width 5 and nothing follows
    // it.
    DomainPtr domain = restoreDomain(bytes({0x01, 0x05}), iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(domain, nullptr);
    EXPECT_TRUE(*domain == cDomainNaturalNumberBit(5));

    // 0x07 is the type 0x04 with the factor flag 0x02 and the ignored bit 0x01. After the maximum
    // 9 come the factor's byte width 1, the mantissa 3 and the exponent 1, which give 3 * 2^1 = 6.
    domain = restoreDomain(bytes({0x07}) + le64(9) + bytes({0x01, 0x03, 0x01}), iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(domain, nullptr);
    EXPECT_TRUE(*domain == cDomainNaturalNumber(9, 6.0));
}

TEST(DomainFactoryTest, StreamStates) {
    int iStatus = 0;
    // Ends inside (here: before) the type byte.
    EXPECT_EQ(restoreDomain("", iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
    {
        // One byte less the three skipped bits leaves five, too few for a type byte. The stream
        // was still good when the record began, so the status is -2 and not -1.
        Reader reader(bytes({0x00}));
        unsigned int uiSkip = 0;
        reader.readBits(uiSkip, 3);
        iStatus = 0;
        EXPECT_EQ(cDomain::restore(reader, iStatus), nullptr);
        EXPECT_EQ(iStatus, -2);
    }
    {
        // Already at its end before the record.
        std::istringstream in("");
        // Reading from the empty stream sets its end and failure flags, so the bit reader starts
        // on a stream that is already not good. That is the state told apart by -1.
        in.get();
        cReadBits reader(in, 256);
        // The status is reset because restore merges into it, and the value left by the step above
        // would otherwise take part in the result.
        iStatus = 0;
        EXPECT_EQ(cDomain::restore(reader, iStatus), nullptr);
        EXPECT_EQ(iStatus, -1);
    }
}

TEST(DomainFactoryTest, StatusMergesIntoTheCallersStatus) {
    struct Case {
        int iBefore;
        std::string data;
        int iAfter;
    };
    const std::string good = bytes({0x00, 0x05});
    const std::string broken = bytes({0x00});
    // The rule the rows show is that an error replaces 0 or a warning, while a good record leaves
    // the caller's status as it was. A caller can thus read several records with one status and
    // check it at the end. The broken record has its type byte but lacks the width.
    const std::vector<Case> cases = {
        {0, good, 0}, {2, good, 2}, {-1, good, -1}, {0, broken, -2}, {2, broken, -2},
    };
    for (const Case& c : cases) {
        Reader reader(c.data);
        int iStatus = c.iBefore;
        // The caller owns the returned domain. Deleting it directly also covers the broken rows,
        // as deleting a null pointer does nothing.
        delete cDomain::restore(reader, iStatus);
        EXPECT_EQ(iStatus, c.iAfter) << c.iBefore;
    }
    // A warning of the kind's reader replaces only a status of 0.
    TiXmlElement integer("integer");
    // An integer element without its max is readable with a warning, so it yields 2 where the
    // status was 0 and leaves -1 alone.
    integer.SetAttribute("min", "1");
    for (int iBefore : {0, 2, -1}) {
        int iStatus = iBefore;
        delete cDomain::restoreXml(&integer, iStatus);
        EXPECT_EQ(iStatus, iBefore == 0 ? 2 : iBefore);
    }
}

// An unknown XML name gives no domain but only the warning 2, unlike an unknown type byte, which
// gives -2. The rational with a single element shows the opposite pairing: a domain comes back
// together with -2, so callers have to look at the status as well as the pointer. Names are
// matched with their case, which is why naturalnumberB is refused.
TEST(DomainFactoryTest, XmlNameSelectsTheKind) {
    struct Case {
        const char* szXml;
        const char* szType;  // null: no domain
        int iStatus;
    };
    const std::vector<Case> cases = {
        {"<naturalNumberB bit=\"3\"/>", "DomainNaturalNumberBit", 0},
        {"<naturalNumber max=\"3\"/>", "DomainNaturalNumber", 0},
        {"<integerB bit=\"3\"/>", "DomainIntegerBit", 0},
        {"<integer min=\"1\" max=\"3\"/>", "DomainInteger", 0},
        {"<integer min=\"1\"/>", "DomainInteger", 2},
        {"<rational><integerB bit=\"3\"/><integerB bit=\"2\"/></rational>", "DomainRational", 0},
        {"<rational><integerB bit=\"3\"/></rational>", "DomainRational", -2},
        {"<vector elements=\"1\"><integerB bit=\"3\"/></vector>", "DomainVector", 0},
        {"<vectorOpenEnd elements=\"1\"><integerB bit=\"3\"/></vectorOpenEnd>",
         "DomainVectorOpenEnd", 0},
        {"<domainReference><variable/></domainReference>", "DomainReference", 0},
        {"<naturalnumberB bit=\"3\"/>", nullptr, 2},
        {"<domain/>", nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szXml);
        int iStatus = 0;
        const DomainPtr domain = restoreDomainXml(c.szXml, iStatus);
        EXPECT_EQ(iStatus, c.iStatus);
        if (c.szType == nullptr) {
            EXPECT_EQ(domain, nullptr);
        } else {
            ASSERT_NE(domain, nullptr);
            EXPECT_EQ(domain->getType(), c.szType);
        }
    }
    int iStatus = 0;
    EXPECT_EQ(cDomain::restoreXml(nullptr, iStatus), nullptr);
    EXPECT_EQ(iStatus, -1);
    // An unknown name does not hide an earlier failure.
    iStatus = -2;
    TiXmlElement unknown("unknown");
    EXPECT_EQ(cDomain::restoreXml(&unknown, iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
}

TEST(DomainFactoryTest, DifferentKindsAreNeverEqual) {
    const auto domains = sampleDomains();
    for (size_t i = 0; i < domains.size(); ++i) {
        for (size_t j = 0; j < domains.size(); ++j) {
            // Both orders of each pair are compared, so equality has to be refused from either
            // side. Samples of the same kind are passed over here, since this test is about the
            // kind alone.
            if (domains[i]->getType() != domains[j]->getType()) {
                EXPECT_FALSE(*domains[i] == *domains[j]) << i << " " << j;
            }
        }
        EXPECT_TRUE(domains[i]->equal(*domains[i]));
    }
}

// Nesting: each level costs the readers a stack frame, so a file cannot nest
// records without bound.
std::string nestedVectorRecord(unsigned int uiVectors) {
    // Each C0 01 opens a vector of one element, whose record starts with the next byte; 00 05
    // closes the chain with a five-bit natural number domain. Two vectors give C0 01 C0 01 00 05,
    // which is three levels.
    std::string data;
    for (unsigned int i = 0; i < uiVectors; ++i) data += bytes({0xC0, 0x01});
    return data + bytes({0x00, 0x05});
}

TEST(DomainFactoryTest, CompressedNestingIsBounded) {
    const unsigned int uiMax = limits::uiMaxDomainNesting;
    int iStatus = 0;
    // uiMax levels in all (the innermost natural number domain included) are read.
    DomainPtr domain = restoreDomain(nestedVectorRecord(uiMax - 1), iStatus);
    EXPECT_EQ(iStatus, 0);
    EXPECT_NE(domain, nullptr);
    // One vector more makes uiMax + 1 levels with the innermost domain, which is the first depth
    // to be refused.
    domain = restoreDomain(nestedVectorRecord(uiMax), iStatus);
    EXPECT_EQ(iStatus, -2);

    // A hostile file of rational records each opening the next.
    domain = restoreDomain(std::string(100000, '\x80'), iStatus);
    EXPECT_EQ(iStatus, -2);
    // The counter is back at the top level afterwards.
    domain = restoreDomain(nestedVectorRecord(uiMax - 1), iStatus);
    EXPECT_EQ(iStatus, 0);
}

// Builds uiLevels elements of the name, each holding the next; the innermost
// holds pLeaf when given.
std::unique_ptr<TiXmlElement> nestedXml(const char* szName, unsigned int uiLevels,
                                        const TiXmlElement* pLeaf) {
    // The loop starts at 1 because the root is the first level. LinkEndChild takes over the new
    // element, so the root frees the whole chain, whereas InsertEndChild stores a copy and the
    // caller's leaf can be used again.
    auto root = std::make_unique<TiXmlElement>(szName);
    TiXmlElement* pCurrent = root.get();
    for (unsigned int i = 1; i < uiLevels; ++i) {
        pCurrent = pCurrent->LinkEndChild(new TiXmlElement(szName))->ToElement();
    }
    if (pLeaf != nullptr) pCurrent->InsertEndChild(*pLeaf);
    return root;
}

TEST(DomainFactoryTest, XmlNestingIsBounded) {
    const unsigned int uiMax = limits::uiMaxDomainNesting;
    TiXmlElement leaf("naturalNumberB");
    leaf.SetAttribute("bit", "5");
    int iStatus = 0;
    auto xml = nestedXml("vector", uiMax - 1, &leaf);
    DomainPtr domain(cDomain::restoreXml(xml.get(), iStatus));
    EXPECT_EQ(iStatus, 2);  // the counts are missing, nothing else
    EXPECT_NE(domain, nullptr);

    xml = nestedXml("vector", uiMax, &leaf);
    // Here restoreXml is called directly and merges into the status, so it has to be cleared by
    // hand before each call.
    iStatus = 0;
    domain.reset(cDomain::restoreXml(xml.get(), iStatus));
    EXPECT_EQ(iStatus, -2);

    xml = nestedXml("rational", 200, nullptr);
    iStatus = 0;
    domain.reset(cDomain::restoreXml(xml.get(), iStatus));
    EXPECT_EQ(iStatus, -2);

    // The permitted depth is tried again after two failures, to show that the XML reader also
    // gives its levels back when it breaks off.
    xml = nestedXml("vector", uiMax - 1, &leaf);
    iStatus = 0;
    domain.reset(cDomain::restoreXml(xml.get(), iStatus));
    EXPECT_EQ(iStatus, 2);
}

}  // namespace
}  // namespace qel
