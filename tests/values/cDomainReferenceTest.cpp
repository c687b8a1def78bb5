// The reference domain: its index path in both stored forms, its readers and
// its equality.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainReference.h"
#include "values/cDomainVector.h"
#include "values/cReadBits.h"
#include "values/cTypeProperty.h"
#include "values/cTypeVariable.h"

namespace qel {
namespace {

using namespace qelTest;
using Path = std::vector<unsigned int>;
// A bit field of a record: the value and its width.
using Fields = std::vector<std::pair<unsigned long long, unsigned char>>;

// No field in the tables has width 0: an index stored in 0 bits is simply left out of the list. A
// failed put is reported, and the remaining fields are still written.
void putFields(Writer& writer, const Fields& fields) {
    for (const auto& field : fields) EXPECT_TRUE(writer.put(field.first, field.second));
}

// The reference type byte and the type record, then the given path bits.
std::string recordWith(const cTypeElement& type, const Fields& pathBits,
                       unsigned int uiTypeByte = 0xF0) {
    Writer writer;
    EXPECT_TRUE(writer.put(uiTypeByte, 8));
    EXPECT_TRUE(writer.put(type));
    putFields(writer, pathBits);
    // The last byte is filled up with zero bits. A field list that stops in the middle of a path
    // is therefore followed by up to seven 0 bits, which a reader can take for path data; the
    // broken records below depend on that.
    return writer.finish();
}

// Null for an empty pointer as well as for another kind of domain, so one ASSERT_NE covers both
// before the result is used. The pointer is borrowed and valid only as long as pDomain.
const cDomainReference* asReference(const std::unique_ptr<cDomain>& pDomain) {
    return dynamic_cast<const cDomainReference*>(pDomain.get());
}

TEST(DomainReferenceTest, KindAndAccess) {
    const cTypeProperty colour(1, 2);
    const cDomainReference domain(colour, {2, 1});
    EXPECT_EQ(domain.getType(), "DomainReference");
    EXPECT_TRUE(domain.isReference());
    EXPECT_FALSE(domain.isScalar());
    EXPECT_FALSE(domain.isVector());
    ASSERT_NE(domain.getTypeElement(), nullptr);
    // The domain keeps its own copy of the type element: another address, an equal value. Other
    // tests rely on this when they pass a temporary type or return domains whose types were
    // locals.
    EXPECT_NE(domain.getTypeElement(), &colour);
    EXPECT_TRUE(*domain.getTypeElement() == colour);
    EXPECT_EQ(domain.getElement(), (Path{2, 1}));

    // The caller owns the clone. The type element is copied once more, so the two domains share
    // nothing that one could free under the other.
    std::unique_ptr<cDomainReference> pClone(domain.clone());
    EXPECT_NE(pClone->getTypeElement(), domain.getTypeElement());
    EXPECT_TRUE(*pClone == domain);
    EXPECT_EQ(pClone->getElement(), domain.getElement());
}

// After the type record, a 1 bit opens the path, 8 bits give one width for all indexes, and each
// index follows in that width, with a 1 bit before each further index and a 0 bit after the last.
// The width fits the largest index: {1, 300, 5} needs 9 bits for 300, so the path takes 1 + 8 + 9
// + 1 + 9 + 1 + 9 + 1 = 39 bits. An empty path is a single 0 bit.
TEST(DomainReferenceTest, StoredBitLayout) {
    const cTypeProperty colour(1, 2);
    struct Case {
        Path path;
        Fields pathBits;
    };
    // A path of zeros has width 0, so its indexes take no bits and the flag bits alone count them:
    // {0, 0, 0} is the opening 1, the width, two more 1 bits and the closing 0, together 12 bits.
    const std::vector<Case> cases = {
        {{}, {{0, 1}}},
        {{2}, {{1, 1}, {2, 8}, {2, 2}, {0, 1}}},
        {{2, 1}, {{1, 1}, {2, 8}, {2, 2}, {1, 1}, {1, 2}, {0, 1}}},
        {{1, 300, 5}, {{1, 1}, {9, 8}, {1, 9}, {1, 1}, {300, 9}, {1, 1}, {5, 9}, {0, 1}}},
        {{0}, {{1, 1}, {0, 8}, {0, 1}}},
        {{0, 0, 0}, {{1, 1}, {0, 8}, {1, 1}, {1, 1}, {0, 1}}},
        {{UINT_MAX}, {{1, 1}, {32, 8}, {UINT_MAX, 32}, {0, 1}}},
    };
    const unsigned long long ullTypeBits = colour.getCompressedSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "path length " << c.path.size());
        const cDomainReference domain(colour, c.path);
        const std::string data = storeRecord(domain);
        EXPECT_EQ(data, recordWith(colour, c.pathBits));

        // The size is in bits and leaves out the padding of the last byte. Path {2} adds 1 + 8 + 2
        // + 1 = 12 bits to the type byte and the type record.
        unsigned long ulBits = 8 + ullTypeBits;
        for (const auto& field : c.pathBits) ulBits += field.second;
        EXPECT_EQ(domain.getCompressedSize(), ulBits);
        EXPECT_EQ(bitsAt(data, 0, 8), 0xF0u);
        // The path begins right after the type record.
        unsigned long ulAt = 8 + ullTypeBits;
        // Each field is read at its own bit offset, so a failure points to the field that moved,
        // where the comparison of whole records only shows that the bytes differ.
        for (const auto& field : c.pathBits) {
            EXPECT_EQ(bitsAt(data, ulAt, field.second), field.first);
            ulAt += field.second;
        }
    }
}

// References for the round trips and the truncation table, each built anew.
std::vector<std::unique_ptr<cDomainReference>> sampleReferences() {
    const cTypeProperty colour(1, 2);
    const cTypeProperty sound(300, 2);
    const cTypeVariable variable;
    std::vector<std::unique_ptr<cDomainReference>> vecDomains;
    // The paths cover no index at all and the index widths 2, 2, 17 (65536 is 2 to the power 16),
    // 0 and 32. The type elements end with this function; the domains stay valid because they own
    // copies.
    vecDomains.push_back(std::make_unique<cDomainReference>(colour));
    vecDomains.push_back(std::make_unique<cDomainReference>(colour, Path{2}));
    vecDomains.push_back(std::make_unique<cDomainReference>(sound, Path{2, 1}));
    vecDomains.push_back(std::make_unique<cDomainReference>(variable, Path{0, 7, 65536}));
    vecDomains.push_back(std::make_unique<cDomainReference>(variable, Path{0, 0}));
    vecDomains.push_back(std::make_unique<cDomainReference>(variable, Path{UINT_MAX, 1}));
    return vecDomains;
}

TEST(DomainReferenceTest, CompressedRoundTripThroughTheFactory) {
    for (const auto& pDomain : sampleReferences()) {
        SCOPED_TRACE(pDomain->getElement().size());
        int status = 0;
        unsigned int uiBitsRead = 0;
        const auto pRead = restoreDomain(storeRecord(*pDomain), status, &uiBitsRead);
        EXPECT_EQ(status, 0);
        ASSERT_NE(asReference(pRead), nullptr);
        EXPECT_TRUE(*pRead == *pDomain);
        EXPECT_EQ(asReference(pRead)->getElement(), pDomain->getElement());
        // The reader stops right after the closing 0 bit and does not count the padding, as a
        // record followed directly by another one requires.
        EXPECT_EQ(uiBitsRead, pDomain->getCompressedSize());
    }
}

TEST(DomainReferenceTest, XmlText) {
    const cTypeProperty colour(1, 2);
    const cTypeVariable variable;
    struct Case {
        // Refers to the locals above, which have to outlive the table.
        const cTypeElement& type;
        Path path;
        std::string opening;
    };
    const std::vector<Case> cases = {
        {colour, {2}, "<domainReference subdomain=\"2\">\n"},
        {colour, {}, "<domainReference>\n"},
        {variable, {2, 1, 300}, "<domainReference subdomain=\"2.1.300\">\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opening);
        // The text of the type element stands between the tags. Unlike the closing tag of a vector
        // domain, this one is not followed by a line break.
        EXPECT_EQ(xmlText(cDomainReference(c.type, c.path)),
                  c.opening + xmlText(c.type) + "</domainReference>");
    }
}

TEST(DomainReferenceTest, XmlRoundTripThroughTheFactory) {
    for (const auto& pDomain : sampleReferences()) {
        std::ostringstream out;
        ASSERT_TRUE(pDomain->storeXml(out));
        SCOPED_TRACE(out.str());
        int status = 0;
        const auto pRead = restoreDomainXml(out.str(), status);
        EXPECT_EQ(status, 0);
        ASSERT_NE(asReference(pRead), nullptr);
        EXPECT_TRUE(*pRead == *pDomain);
    }
}

// The indexes are decimal numbers parted by single dots. A missing attribute means an empty path
// with status 0, but an attribute with empty text is an error, so a writer must leave the
// attribute out for an empty path, as XmlText expects. Each number has to fit an unsigned int:
// 4294967295 is taken, 4294967296 is refused instead of wrapping to 0.
TEST(DomainReferenceTest, XmlSubdomainText) {
    const cTypeVariable variable;
    struct Case {
        const char* szSubdomain;  // null: no attribute
        int iStatus;
        Path path;
    };
    const std::vector<Case> cases = {
        {"2.1", 0, {2, 1}},
        {"7", 0, {7}},
        {"0.4294967295", 0, {0, UINT_MAX}},
        {nullptr, 0, {}},
        {"", -2, {}},
        {"2..1", -2, {}},
        {"2.", -2, {}},
        {".2", -2, {}},
        {"a", -2, {}},
        {"-1", -2, {}},
        {"2,1", -2, {}},
        {"4294967296", -2, {}},
        {"99999999999999999999999", -2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szSubdomain == nullptr ? "none" : c.szSubdomain);
        TiXmlElement element("domainReference");
        if (c.szSubdomain != nullptr) element.SetAttribute("subdomain", c.szSubdomain);
        const Xml child(xmlText(variable));
        ASSERT_NE(child.root(), nullptr);
        // InsertEndChild() stores a copy of the node, so the element does not depend on child,
        // which is destroyed first at the end of each pass.
        element.InsertEndChild(*child.root());

        // The domain starts with another type and path so that leftovers show: without the
        // attribute, {9, 9, 9} has to give way to an empty path.
        cDomainReference domain(cTypeProperty(1, 2), {9, 9, 9});
        EXPECT_EQ(domain.restoreXml(&element), c.iStatus);
        // The path is checked only after success, but the type element in every case: it is taken
        // over from the child even when the subdomain text is refused.
        if (c.iStatus == 0) {
            EXPECT_EQ(domain.getElement(), c.path);
        }
        ASSERT_NE(domain.getTypeElement(), nullptr);
        EXPECT_TRUE(*domain.getTypeElement() == variable);
    }
}

TEST(DomainReferenceTest, BrokenXml) {
    struct Case {
        const char* szName;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no child", "<domainReference subdomain=\"1\" />"},
        {"unknown child", "<domainReference><what /></domainReference>"},
        {"domain where the type belongs",
         "<domainReference><naturalNumberB bit=\"3\" /></domainReference>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        int status = 0;
        // The factory hands back the domain even when reading failed, so a caller has to go by the
        // status and not by a null pointer.
        const auto pRead = restoreDomainXml(c.text, status);
        EXPECT_EQ(status, -2);
        // A reference left without type element writes nothing that could be read back.
        ASSERT_NE(asReference(pRead), nullptr);
        EXPECT_EQ(asReference(pRead)->getTypeElement(), nullptr);
        Writer writer;
        EXPECT_FALSE(writer.put(*pRead));
        EXPECT_EQ(writer.out.str(), "");
        EXPECT_FALSE(pRead->storeXml(writer.out));
    }

    cDomainReference domain(cTypeVariable(), {1});
    EXPECT_EQ(domain.restoreXml(nullptr), -1);
    TiXmlElement other("vector");
    EXPECT_EQ(domain.restoreXml(&other), -2);
    EXPECT_EQ(domain.getElement(), Path{1});  // untouched by a refused element
}

TEST(DomainReferenceTest, CompressedReaderIgnoresTheLowTypeBits) {
    const cTypeVariable variable;
    int status = 0;
    // 0xF3 differs from 0xF0 in the two lowest bits only. The next higher bit does count: 0xF4 is
    // refused in BrokenCompressedRecords.
    const auto pRead =
        restoreDomain(recordWith(variable, {{1, 1}, {3, 8}, {5, 3}, {0, 1}}, 0xF3), status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(asReference(pRead), nullptr);
    EXPECT_EQ(asReference(pRead)->getElement(), Path{5});
}

TEST(DomainReferenceTest, BrokenCompressedRecords) {
    const cTypeVariable variable;
    // With width 0 each 1 bit adds another index 0 without any value bits. Running out of stream
    // must then be an error and not a quiet end of the path.
    Fields longZeroPath = {{1, 1}, {0, 8}};
    // 25 + 999 bits end exactly at a byte boundary, so no padding bit ends the path.
    for (int i = 0; i < 999; ++i) longZeroPath.push_back({1, 1});
    struct Case {
        const char* szName;
        std::string data;
        int iStatus;
        size_t uiPathLength;
    };
    // Padding decides two of these cases. Without a width, 17 bits are padded to 24, which leaves
    // 7 bits where the width needs 8. The index cut short has 28 bits padded to 32, which leaves 7
    // of the 20 bits it needs.
    const std::vector<Case> cases = {
        {"empty stream", "", -2, 0},
        {"type byte of another kind", recordWith(variable, {{0, 1}}, 0xF4), -2, 0},
        {"vector type byte", std::string("\xC0\x00", 2), -2, 0},
        {"no type record", std::string("\xF0", 1), -2, 0},
        {"unknown type record", std::string("\xF0\x00\x00", 3), -2, 0},
        {"no path bit", recordWith(variable, {}), -2, 0},
        {"no width", recordWith(variable, {{1, 1}}), -2, 0},
        {"width beyond 64 bits", recordWith(variable, {{1, 1}, {65, 8}, {~0ULL, 64}, {1, 8}}), -2,
         0},
        {"index beyond unsigned int",
         recordWith(variable, {{1, 1}, {33, 8}, {1ULL << 32, 33}, {0, 1}}), -2, 0},
        {"index cut short", recordWith(variable, {{1, 1}, {20, 8}, {5, 3}}), -2, 0},
        {"zero width, path ends", recordWith(variable, {{1, 1}, {0, 8}, {1, 1}, {1, 1}, {0, 1}}), 0,
         3},
        {"zero width, stream ends", recordWith(variable, longZeroPath), -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // The old path {4, 4} must be replaced on success; the one case with status 0 reads three
        // zeros.
        cDomainReference domain(variable, {4, 4});
        EXPECT_EQ(restoreInto(domain, c.data), c.iStatus);
        if (c.iStatus >= 0) {
            EXPECT_EQ(domain.getElement(), Path(c.uiPathLength, 0));
        }
    }

    // A stream that is no longer good has nothing to read.
    std::istringstream ended(recordWith(variable, {{0, 1}}));
    // Set by hand, since nothing has been read yet. This gives -1, while an empty stream that is
    // still good gives -2, as the first case of the table shows.
    ended.setstate(std::ios::eofbit);
    cReadBits reader(ended, 256);
    cDomainReference domain(variable);
    EXPECT_EQ(domain.restore(reader), -1);
}

TEST(DomainReferenceTest, EveryTruncationIsRefused) {
    for (const auto& pDomain : sampleReferences()) {
        const std::string data = storeRecord(*pDomain);
        SCOPED_TRACE(pDomain->getElement().size());
        // At least one bit of the last byte belongs to the record, so even the longest prefix
        // lacks record bits and none can pass as a complete reference.
        for (size_t uiLength = 0; uiLength < data.size(); ++uiLength) {
            SCOPED_TRACE(uiLength);
            int status = 0;
            const auto pRead = restoreDomain(data.substr(0, uiLength), status);
            EXPECT_LT(status, 0);
        }
    }
}

TEST(DomainReferenceTest, Equality) {
    const cTypeProperty colour(1, 2);
    const cTypeProperty grey(2, 2);
    const cTypeVariable variable;
    const cDomainReference base(colour, {2, 1});
    cDomainNaturalNumberBit natural(8);
    const cDomainVector vector(std::vector<cDomain*>{&natural});
    struct Case {
        const char* szName;
        const cDomain& other;
        bool bEqual;
    };
    const cDomainReference same(colour, {2, 1});
    const cDomainReference otherPath(colour, {2, 2});
    const cDomainReference prefix(colour, {2});
    const cDomainReference noPath(colour);
    const cDomainReference otherKind(grey, {2, 1});
    const cDomainReference otherType(variable, {2, 1});
    const std::vector<Case> cases = {
        {"same", same, true},
        {"other index", otherPath, false},
        {"shorter path", prefix, false},
        {"no path", noPath, false},
        {"other property kind", otherKind, false},
        {"other type element", otherType, false},
        {"vector domain", vector, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Both orders are compared because the left operand may decide which class does the work:
        // with the vector domain on the left, the comparison starts from the other kind.
        EXPECT_EQ(base == c.other, c.bEqual);
        EXPECT_EQ(c.other == base, c.bEqual);
        EXPECT_EQ(base.equal(c.other), c.bEqual);
    }
}

}  // namespace
}  // namespace qel
