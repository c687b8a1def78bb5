// The type element base, its factories and the element-kind type elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomainInteger.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cDomainReference.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cTypeArea.h"
#include "values/cTypeComments.h"
#include "values/cTypeDimension.h"
#include "values/cTypeExtObject.h"
#include "values/cTypeExtObjectInput.h"
#include "values/cTypeExtSubobject.h"
#include "values/cTypeInVar.h"
#include "values/cTypeProperty.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeUnderFunction.h"
#include "values/cTypeVariable.h"

namespace {

using namespace qelTest;
using qel::cDomain;
using qel::cTypeElement;

using tTypeMaker = std::function<cTypeElement*()>;
using tDomainMaker = std::function<cDomain*()>;

// Domain builders beside natural() and vectorOf(); the caller owns what they return.
cDomain* integer(unsigned int uiBits) {
    // The width form of the signed domain. The cases treat it as an integer but never as a
    // counter, so isCounterDomain() must give false for it even though the same width from
    // natural() gives true.
    return new qel::cDomainIntegerBit(uiBits);
}

cDomain* rational() {
    // The cases need a scalar that is neither an integer nor a counter. The under function accepts
    // it, while area bounds, matrix ranges, the variable and the external object identifier refuse
    // it. The widths 8 and 4 play no part in those answers.
    return new qel::cDomainRational(qel::cDomainIntegerBit(8), qel::cDomainIntegerBit(4));
}

// One element kind with one value, and the exact forms it must take. TypeKindTest runs its whole
// set of tests once for each KindCase, so a new row here is enough to cover a new kind or a new
// boundary value.
struct KindCase {
    // Becomes the last part of the test name, and GoogleTest accepts only letters, digits and
    // underscores there and needs the names to be unique. That is why a negative value is spelled
    // out, as in extInputMinus128.
    std::string name;
    // A maker and not an object, because the parameter is shared by tests that each need a fresh
    // element they own. Calling it again also gives an untouched copy to compare with after a
    // failed read.
    tTypeMaker make;
    // The value getType() returns. It is not the number held in the type byte of the record: the
    // area has type 2 but the record byte 0x18, and the under function has type 3 but 0x10.
    unsigned int uiType;
    // The complete compressed record. EveryTruncatedRecordFails cuts it at each shorter length, so
    // it must hold no padding byte beyond what the element itself needs.
    std::string record;
    // The exact output of storeXml() without a domain, including the final newline and the odd
    // blank before the slash of the property tag.
    std::string xml;
};

std::vector<KindCase> kindCases() {
    // Numbers sit on both sides of the limits between field widths. An inVar number of 255 still
    // fits the 8-bit field (0x2A, 0xFF), while 256 moves to the 64-bit field (0x2C and eight
    // bytes). The external object input is signed, so its 8-bit field ends at -128 and 127, and
    // both -129 and 128 take 64 bits. Zero needs no field for the subobject, set, matrix and
    // input, but inVar still writes 0x2A, 0x00. In XML the set and matrix leave out domainNr for
    // 0, while the subobject writes number="0".
    return {
        {"area", [] { return new qel::cTypeArea(); }, 2, bytes({0x18}), "<area/>\n"},
        {"underFunction", [] { return new qel::cTypeUnderFunction(); }, 3, bytes({0x10}),
         "<subfunction/>\n"},
        {"inVar0", [] { return new qel::cTypeInVar(0); }, 5, bytes({0x2A, 0x00}),
         "<inVar number=\"0\"/>\n"},
        {"inVar3", [] { return new qel::cTypeInVar(3); }, 5, bytes({0x2A, 0x03}),
         "<inVar number=\"3\"/>\n"},
        {"inVar255", [] { return new qel::cTypeInVar(255); }, 5, bytes({0x2A, 0xFF}),
         "<inVar number=\"255\"/>\n"},
        {"inVar256", [] { return new qel::cTypeInVar(256); }, 5, bytes({0x2C}) + le64(256),
         "<inVar number=\"256\"/>\n"},
        {"inVarIntMax", [] { return new qel::cTypeInVar(INT_MAX); }, 5,
         bytes({0x2C}) + le64(INT_MAX), "<inVar number=\"2147483647\"/>\n"},
        {"variable", [] { return new qel::cTypeVariable(); }, 10, bytes({0x88}), "<variable/>\n"},
        {"comments", [] { return new qel::cTypeComments(); }, 11, bytes({0x90}), "<comments/>\n"},
        {"extObject", [] { return new qel::cTypeExtObject(); }, 12, bytes({0xC0}),
         "<externObject/>\n"},
        {"extSubobject0", [] { return new qel::cTypeExtSubobject(0); }, 13, bytes({0xC8}),
         "<externSubobject number=\"0\"/>\n"},
        {"extSubobject7", [] { return new qel::cTypeExtSubobject(7); }, 13, bytes({0xCA, 0x07}),
         "<externSubobject number=\"7\"/>\n"},
        {"extSubobject70000", [] { return new qel::cTypeExtSubobject(70000); }, 13,
         bytes({0xCC}) + le64(70000), "<externSubobject number=\"70000\"/>\n"},
        {"set0", [] { return new qel::cTypeQelSet(0); }, 14, bytes({0xD0}), "<setElement/>\n"},
        {"set2", [] { return new qel::cTypeQelSet(2); }, 14, bytes({0xD2, 0x02}),
         "<setElement domainNr=\"2\"/>\n"},
        {"set300", [] { return new qel::cTypeQelSet(300); }, 14, bytes({0xD4}) + le64(300),
         "<setElement domainNr=\"300\"/>\n"},
        {"matrix0", [] { return new qel::cTypeQelMatrix(0); }, 15, bytes({0xD8}),
         "<matrixElement/>\n"},
        {"matrix255", [] { return new qel::cTypeQelMatrix(255); }, 15, bytes({0xDA, 0xFF}),
         "<matrixElement domainNr=\"255\"/>\n"},
        {"matrix256", [] { return new qel::cTypeQelMatrix(256); }, 15, bytes({0xDC}) + le64(256),
         "<matrixElement domainNr=\"256\"/>\n"},
        {"extInput0", [] { return new qel::cTypeExtObjectInput(0); }, 16, bytes({0xE0}),
         "<externObjectInput identifier=\"0\"/>\n"},
        {"extInputMinus128", [] { return new qel::cTypeExtObjectInput(-128); }, 16,
         bytes({0xE2, 0x80}), "<externObjectInput identifier=\"-128\"/>\n"},
        {"extInput127", [] { return new qel::cTypeExtObjectInput(127); }, 16, bytes({0xE2, 0x7F}),
         "<externObjectInput identifier=\"127\"/>\n"},
        {"extInput128", [] { return new qel::cTypeExtObjectInput(128); }, 16,
         bytes({0xE4}) + le64(128), "<externObjectInput identifier=\"128\"/>\n"},
        {"extInputMinus129", [] { return new qel::cTypeExtObjectInput(-129); }, 16,
         bytes({0xE4}) + le64(static_cast<unsigned long long>(-129LL)),
         "<externObjectInput identifier=\"-129\"/>\n"},
        {"extInput2Pow33", [] { return new qel::cTypeExtObjectInput(1LL << 33); }, 16,
         bytes({0xE4}) + le64(1ULL << 33), "<externObjectInput identifier=\"8589934592\"/>\n"},
        {"extInputMin", [] { return new qel::cTypeExtObjectInput(LLONG_MIN); }, 16,
         bytes({0xE4}) + le64(1ULL << 63),
         "<externObjectInput identifier=\"-9223372036854775808\"/>\n"},
        {"propertyColour", [] { return new qel::cTypeProperty(1); }, 6, bytes({0x22, 0x01}),
         "<property name=\"colorRGB\" />\n"},
        {"dimension12", [] { return new qel::cTypeDimension(2u); }, 1,
         bytes({0x0E, 0x03, 0x00, 0x02, 0x00, 0x21}),
         "<dim count=\"2\">\n<dimension number=\"1\" direction=\"horizontal\"/>\n"
         "<dimension number=\"2\" direction=\"vertical\"/>\n</dim>\n"},
    };
}

// Carries no fixture state: each test builds its elements from GetParam(), so the tests of one
// kind cannot influence one another.
class TypeKindTest : public ::testing::TestWithParam<KindCase> {};

// Compares with literal bytes before reading back, because a round trip alone would also pass if
// writer and reader changed their format together.
TEST_P(TypeKindTest, CompressedRecordIsExactAndReadsBack) {
    const KindCase& kind = GetParam();
    std::unique_ptr<cTypeElement> type(kind.make());
    EXPECT_EQ(type->getType(), kind.uiType);
    const Stored stored = store(*type);
    ASSERT_TRUE(stored.bOk);
    EXPECT_EQ(stored.data, kind.record);
    // getCompressedSize() counts bits, not bytes, and has to agree with what the writer really put
    // out.
    EXPECT_EQ(stored.ulBits, type->getCompressedSize());

    int iStatus = 0;
    std::unique_ptr<cTypeElement> read = restoreType(stored.data, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    // Both comparisons are called on purpose: operator== and equal() are separate entry points and
    // must agree on a restored element.
    EXPECT_TRUE(*read == *type);
    EXPECT_TRUE(read->equal(*type));
}

// Records need not start on a byte boundary. Offsets 1 to 7 cover the misaligned positions within
// a byte; offset 0 is already covered by the test of the exact record.
TEST_P(TypeKindTest, RecordReadsBackAfterUnalignedBits) {
    const KindCase& kind = GetParam();
    std::unique_ptr<cTypeElement> type(kind.make());
    for (unsigned char uiOffset = 1; uiOffset < 8; ++uiOffset) {
        Writer writer;
        const unsigned int uiOnes = 0xFF;
        // Ones are put in front, not zeros, so that a reader or writer that mixes the leading bits
        // into the type byte gives a wrong value instead of passing by luck. 0xFF has enough ones
        // for the largest offset, 7.
        ASSERT_TRUE(writer.put(uiOnes, uiOffset));
        ASSERT_TRUE(writer.put(*type));
        // The trailer shows that the reader takes exactly the bits of its record. One bit too many
        // or too few would shift these 8 bits and they would no longer read as 0x5A.
        const unsigned int uiTrailer = 0x5A;
        ASSERT_TRUE(writer.put(uiTrailer, 8));

        Reader reader(writer.finish());
        unsigned int uiSkipped = 0;
        ASSERT_EQ(reader.readBits(uiSkipped, uiOffset), uiOffset);
        int iStatus = 0;
        std::unique_ptr<cTypeElement> read(cTypeElement::restore(reader, iStatus));
        // The offset is cast to int because an unsigned char would be printed as a character, not
        // as a number.
        EXPECT_EQ(iStatus, 0) << "offset " << int(uiOffset);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(*read == *type);
        unsigned int uiRead = 0;
        EXPECT_EQ(reader.readBits(uiRead, 8), 8u);
        EXPECT_EQ(uiRead, uiTrailer);
    }
}

TEST_P(TypeKindTest, XmlTextIsExactAndReadsBack) {
    const KindCase& kind = GetParam();
    std::unique_ptr<cTypeElement> type(kind.make());
    const std::string text = xmlText(*type);
    EXPECT_EQ(text, kind.xml);
    const XmlRead read = restoreTypeXml(text, false);
    // The under function, type 3, looks for its domain even when the caller does not ask for it.
    // This text has none, so it reports 2, yet the type is still built and equal; the other kinds
    // report 0.
    EXPECT_EQ(read.status, kind.uiType == 3 ? 2 : 0);
    ASSERT_NE(read.type, nullptr);
    EXPECT_TRUE(*read.type == *type);
    EXPECT_EQ(read.domain, nullptr);

    int iStatus = 0;
    Xml xml(text);
    // The status is left unchecked here because it differs for the under function;
    // RestoreXmlTypeDropsTheDomainOfTheUnderFunction checks the values.
    std::unique_ptr<cTypeElement> typeOnly(cTypeElement::restoreXmlType(xml.root(), iStatus));
    ASSERT_NE(typeOnly, nullptr);
    EXPECT_TRUE(*typeOnly == *type);
}

TEST_P(TypeKindTest, XmlWithStandardDomainReadsBackBoth) {
    const KindCase& kind = GetParam();
    std::unique_ptr<cTypeElement> type(kind.make());
    // The caller owns the domain from getStandardDomain(), hence the unique_ptr. The element must
    // accept its own standard domain, which the next check asserts before the domain is used for
    // writing.
    std::unique_ptr<cDomain> standard(type->getStandardDomain());
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(type->isCompatible(*standard));

    const std::string text = xmlText(*type, standard.get());
    const XmlRead read = restoreTypeXml(text, true);
    // With the domain present the under function also gives 0, in contrast to the status 2 it
    // gives for the text without one.
    EXPECT_EQ(read.status, 0) << text;
    ASSERT_NE(read.type, nullptr);
    EXPECT_TRUE(*read.type == *type);
    ASSERT_NE(read.domain, nullptr);
    EXPECT_TRUE(*read.domain == *standard) << text;

    // Asked without the domain, only the under-function type reads it anyway.
    const XmlRead typeOnly = restoreTypeXml(text, false);
    ASSERT_NE(typeOnly.type, nullptr);
    EXPECT_EQ(typeOnly.domain != nullptr, kind.uiType == 3);
}

// A string buffer that records how much output stood in it at each flush.
class FlushRecorder : public std::stringbuf {
public:
    // Text lengths, not times or counts, so that a flush can be matched with the line end it
    // belongs to. One length may occur more than once if the stream is flushed twice without new
    // output.
    std::vector<size_t> flushedAt;

protected:
    // std::ostream::flush(), and so std::endl, reaches the buffer through this virtual function.
    // The base std::stringbuf does nothing useful here, so overriding it is what makes a flush
    // visible.
    int sync() override {
        flushedAt.push_back(str().size());
        // Zero means success. Returning -1 would make flush() set badbit on the stream, and the
        // writer under test would then fail.
        return 0;
    }
};

// The positions just after each newline of text[from, to).
std::vector<size_t> lineEnds(const std::string& text, size_t from, size_t to) {
    // Positions are one past the newline, the same measure FlushRecorder stores. For "<area/>\n"
    // the newline has index 7, so the result is 8, which is the buffer size at a flush right after
    // that line.
    std::vector<size_t> ends;
    for (size_t i = from; i < to; ++i) {
        if (text[i] == '\n') ends.push_back(i + 1);
    }
    return ends;
}

// Checks that each line the type writes itself is followed by a flush at exactly that length of
// output. A newline without a flush gives the same text, so the exact XML test cannot notice the
// difference.
TEST_P(TypeKindTest, EveryLineEndOfTheTypeFlushesTheStream) {
    const KindCase& kind = GetParam();
    std::unique_ptr<cTypeElement> type(kind.make());
    std::unique_ptr<cDomain> standard(type->getStandardDomain());
    // The vector type is written out because a braced list of nullptr and a plain pointer has no
    // common type to deduce. The null entry is the call without a domain, and standard stays the
    // owner of the other one.
    for (const cDomain* pDomain : std::vector<const cDomain*>{nullptr, standard.get()}) {
        SCOPED_TRACE(pDomain == nullptr ? "without domain" : "with domain");
        FlushRecorder buffer;
        std::ostream out(&buffer);
        ASSERT_TRUE(type->storeXml(out, pDomain));
        const std::string text = buffer.str();
        // The domain's lines stand between the type's own lines.
        const std::string domainText = (pDomain != nullptr) ? xmlText(*pDomain) : "";
        // Without a domain the split point is the end of the text, so the first range covers the
        // whole output and the second one is empty. With a domain, only the lines before and after
        // the domain text are expected; how the domain writer flushes is not checked here.
        const size_t domainAt = (pDomain != nullptr) ? text.find(domainText) : text.size();
        ASSERT_NE(domainAt, std::string::npos);
        std::vector<size_t> expected = lineEnds(text, 0, domainAt);
        const std::vector<size_t> after = lineEnds(text, domainAt + domainText.size(), text.size());
        expected.insert(expected.end(), after.begin(), after.end());
        // Each expected length must be among the recorded ones, but extra flushes at other places
        // are allowed. An exact comparison of both lists would also fail on flushes made by the
        // domain writer.
        for (size_t end : expected) {
            EXPECT_NE(std::find(buffer.flushedAt.begin(), buffer.flushedAt.end(), end),
                      buffer.flushedAt.end())
                << "no flush after " << text.substr(0, end);
        }
    }
}

// The copy is compared through the base class interface, so a clone() that returned another kind
// or lost the number would fail on equality, on the key or on the type.
TEST_P(TypeKindTest, CloneIsEqual) {
    std::unique_ptr<cTypeElement> type(GetParam().make());
    std::unique_ptr<cTypeElement> copy(type->clone());
    EXPECT_TRUE(*copy == *type);
    EXPECT_TRUE(copy->equalElementType(*type));
    EXPECT_EQ(copy->getType(), type->getType());
}

TEST_P(TypeKindTest, WritersRefuseAPendingCountAbove7AndAFailedStream) {
    std::unique_ptr<cTypeElement> type(GetParam().make());
    std::ostringstream out;
    char cRest = 0x15;
    // The pending bits are the unfinished rest of a byte, so 0 to 7 is the valid range and 8 is
    // the first value to refuse. The refusal must leave both the stream and the count as they
    // were.
    unsigned char uiRestBits = 8;
    EXPECT_FALSE(type->store(out, cRest, uiRestBits));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(uiRestBits, 8);

    std::ostringstream failed;
    failed.setstate(std::ios::badbit);
    // The refused call left the count at 8. It is set back to 0 so that the failed stream is the
    // only reason left for store() to return false.
    uiRestBits = 0;
    EXPECT_FALSE(type->store(failed, cRest, uiRestBits));
    EXPECT_FALSE(type->storeXml(failed));
}

// A cut record must give -2 at each length from 0 up to one byte short. A one-byte record such as
// the area's is therefore tried only as empty input. Only for length 0 is it fixed that no object
// comes back; for longer pieces the kind is known, and an object may be returned beside the error.
TEST_P(TypeKindTest, EveryTruncatedRecordFails) {
    const KindCase& kind = GetParam();
    for (size_t uiLength = 0; uiLength < kind.record.size(); ++uiLength) {
        int iStatus = 0;
        std::unique_ptr<cTypeElement> read = restoreType(kind.record.substr(0, uiLength), iStatus);
        EXPECT_EQ(iStatus, -2) << "length " << uiLength;
        if (uiLength == 0) {
            EXPECT_EQ(read, nullptr);
        }
    }
}

TEST_P(TypeKindTest, StreamAtItsEndGivesMinus1) {
    std::istringstream in("");
    // Reading once from the empty stream sets its end flag before the bit reader sees it. This
    // separates the status -1, where the stream was already at its end, from -2, which an empty
    // record gives in the other tests.
    in.get();
    qel::cReadBits reader(in, 256);
    int iStatus = 0;
    EXPECT_EQ(cTypeElement::restore(reader, iStatus), nullptr);
    EXPECT_EQ(iStatus, -1);
    std::unique_ptr<cTypeElement> type(GetParam().make());
    // The member restore() must report the same -1 as the static factory, but as its return value
    // and not through a status argument.
    EXPECT_EQ(type->restore(reader), -1);
}

// Calls the element's own reader, not the factory, so the element exists already and could be
// damaged by a failed read. The names are close misses: the full word for "dim", a capital letter,
// and the tag of a domain.
TEST_P(TypeKindTest, OwnReaderRejectsWrongXmlNamesAndNull) {
    const KindCase& kind = GetParam();
    std::unique_ptr<cTypeElement> type(kind.make());
    for (const char* szText : {"<dimension/>", "<Area/>", "<vector elements=\"0\"/>", "<x/>"}) {
        Xml xml(szText);
        int iStatus = 0;
        std::unique_ptr<cDomain> domain(type->restoreXmlWithDomain(xml.root(), iStatus, true));
        EXPECT_EQ(iStatus, -2) << szText;
        EXPECT_EQ(domain, nullptr);
        // A second fresh element from the maker serves as the picture of the state before the
        // call. A rejected tag name must leave the number or mapping untouched.
        EXPECT_TRUE(*type == *std::unique_ptr<cTypeElement>(kind.make())) << "data changed";
    }
    int iStatus = 0;
    // A null node gives -1, apart from the -2 for a node with the wrong name, so callers can tell
    // nothing to read from the wrong thing to read.
    EXPECT_EQ(type->restoreXmlWithDomain(nullptr, iStatus, true), nullptr);
    EXPECT_EQ(iStatus, -1);
}

TEST_P(TypeKindTest, DomainWriterFailureStopsTheWriter) {
    // A domain whose writer fails: the type's writer returns false without an end tag.
    struct cFailingDomain : qel::cDomainNaturalNumberBit {
        // Any base domain that can be constructed would do, since only storeXml() is replaced. The
        // constructor written here also allows the const object below to be created without an
        // initializer.
        cFailingDomain() : qel::cDomainNaturalNumberBit(8) {}
        bool storeXml(std::ostream& ostream) const override {
            // Leaves recognisable output before failing. The test then looks at the last 7
            // characters, the length of "<broken", to show that nothing was written after the
            // failure.
            ostream << "<broken";
            return false;
        }
    };
    std::unique_ptr<cTypeElement> type(GetParam().make());
    std::ostringstream out;
    const cFailingDomain domain;
    EXPECT_FALSE(type->storeXml(out, &domain));
    const std::string text = out.str();
    EXPECT_EQ(text.substr(text.size() - 7), "<broken");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TypeKindTest, ::testing::ValuesIn(kindCases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             // Uses the readable name instead of the running index GoogleTest
                             // would give, so a failure names the kind and value directly.
                             return info.param.name;
                         });

// With a domain the empty tag turns into a start and an end tag on their own lines around the
// unchanged domain text. The attributes stay in the start tag, and the property keeps its blank
// before the closing bracket, as it does in the form without a domain.
TEST(TypeElementTest, XmlWithDomainWrapsTheDomainText) {
    const std::unique_ptr<cDomain> domain(natural(8));
    EXPECT_EQ(xmlText(qel::cTypeArea(), domain.get()), "<area>\n" + xmlText(*domain) + "</area>\n");
    EXPECT_EQ(xmlText(qel::cTypeQelSet(2), domain.get()),
              "<setElement domainNr=\"2\">\n" + xmlText(*domain) + "</setElement>\n");
    EXPECT_EQ(xmlText(qel::cTypeProperty(2), domain.get()),
              "<property name=\"colorGrayscale\" >\n" + xmlText(*domain) + "</property>\n");
}

// One input for the factory together with its status and the kind of object it returns. The two
// results are kept apart because a bad record of a known kind yields an object as well as an
// error.
struct TypeByteCase {
    std::string name;
    std::string data;
    // As the cases use it: 0 is a clean read, 2 a tolerated deviation and -2 an error. Unused bits
    // set in a type byte give 2 for the area, but -2 for the under function.
    int iStatus;
    int iType;  // -1: no object
};

TEST(TypeElementTest, FactoryChoosesTheKindByTypeByte) {
    // The kind is decided first and the rest is checked afterwards, so an invalid form of a known
    // kind gives -2 with an object of that kind. A byte of no known kind gives 2 and no object.
    // The lowest bit does not count for the set: 0xD3 is read like 0xD2 with a number field of 8
    // bits and gives 0.
    const std::vector<TypeByteCase> cases = {
        {"variableWithBits", bytes({0x8F}), 2, 10},
        {"dimensionWrongByte", bytes({0x0F, 0x02, 0x00, 0x00, 0x00}), -2, 1},
        {"dimensionZeroByte", bytes({0x08}), -2, 1},
        {"noKind", bytes({0x30}), 2, -1},
        {"noKindHigh", bytes({0xF8}), 2, -1},
        {"areaWithBit", bytes({0x19}), 2, 2},
        {"underFunctionWithBit", bytes({0x11}), -2, 3},
        {"commentsWithBits", bytes({0x96}), 2, 11},
        {"extObjectWithBit", bytes({0xC1}), 2, 12},
        {"inVarForm0", bytes({0x28, 0x05}), -2, 5},
        {"inVarForm6", bytes({0x2E, 0x05}), -2, 5},
        {"extSubobjectForm6", bytes({0xCE, 0x05}), -2, 13},
        {"setBit0Ignored", bytes({0xD3, 0x05}), 0, 14},
        {"matrixForm6", bytes({0xDE}), -2, 15},
        {"extInputForm6", bytes({0xE6}), -2, 16},
        {"empty", "", -2, -1},
    };
    for (const TypeByteCase& test : cases) {
        SCOPED_TRACE(test.name);
        int iStatus = 0;
        std::unique_ptr<cTypeElement> read = restoreType(test.data, iStatus);
        EXPECT_EQ(iStatus, test.iStatus);
        // A null result is expected, so this branch must not go on to call getType().
        if (test.iType < 0) {
            EXPECT_EQ(read, nullptr);
        } else {
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->getType(), static_cast<unsigned int>(test.iType));
        }
    }
}

// An unknown type byte is not consumed, which lets the caller handle it in another way. The caller
// has to skip it itself: the test reads the 8 bits and gets 0x30 back, and only then does the next
// restore() find the area at 0x18. Calling restore() in a loop without skipping would stay at the
// same byte.
TEST(TypeElementTest, TypeByteOfNoKindStaysToBeReadAgain) {
    Reader reader(bytes({0x30, 0x18}));
    int iStatus = 0;
    EXPECT_EQ(cTypeElement::restore(reader, iStatus), nullptr);
    EXPECT_EQ(iStatus, 2);
    unsigned int uiByte = 0;
    EXPECT_EQ(reader.readBits(uiByte, 8), 8u);
    EXPECT_EQ(uiByte, 0x30u);
    iStatus = 0;
    std::unique_ptr<cTypeElement> area(cTypeElement::restore(reader, iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getType(), 2u);
}

TEST(TypeElementTest, ReaderThatCannotStepBackGivesMinus2) {
    // A ring of one byte cannot return to the whole type byte.
    Reader reader(bytes({0x18, 0x18}), 1);
    int iStatus = 0;
    // The bytes are a valid area, so the kind is not the reason for the failure. The factory has
    // to look at the type byte and then give it back for the element's own reader; when the reader
    // cannot go back, the result is -2 and no object, not the 2 of an unknown kind.
    EXPECT_EQ(cTypeElement::restore(reader, iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
}

TEST(TypeElementTest, NumberFieldsReadTheirForms) {
    struct Case {
        std::string data;
        int iStatus;
        long long lNumber;
    };
    // 8-bit field sign-extended for the external object input only.
    const std::vector<Case> inputs = {{bytes({0xE2, 0xFF}), 0, -1},
                                      {bytes({0xE3, 0x05}), 0, 5},
                                      {bytes({0xE4}) + le64(~0ULL), 0, -1},
                                      {bytes({0xE1}), 0, 0}};
    // The same number can be stored in either width: -1 comes back from one byte 0xFF and from
    // eight of them. The form without a field, 0xE1, means 0 and still counts as a complete
    // record.
    for (const Case& test : inputs) {
        int iStatus = 0;
        std::unique_ptr<cTypeElement> read = restoreType(test.data, iStatus);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(iStatus, test.iStatus);
        // The cast is valid only because the type bytes in this table all select the external
        // object input; a case of another kind must not be added here.
        EXPECT_EQ(static_cast<qel::cTypeExtObjectInput&>(*read).getExtObjectIdentifier(),
                  test.lNumber);
    }
    // A 64-bit field of a 32-bit number gives its low 32 bits.
    int iStatus = 0;
    std::unique_ptr<cTypeElement> set = restoreType(bytes({0xD4}) + le64(0x700000009ULL), iStatus);
    EXPECT_EQ(iStatus, 0);
    // 0x700000009 lies above 32 bits. The upper part, 0x7, is dropped and 9 remains, with status
    // 0, so the reader gives no sign that the number was shortened.
    EXPECT_EQ(static_cast<qel::cTypeQelSet&>(*set).getNumberOfDomain(), 9u);
    std::unique_ptr<cTypeElement> subobject = restoreType(bytes({0xCA, 0xFF}), iStatus);
    // The counterpart to the signed input above: the same byte 0xFF is 255 for the subobject,
    // because its number is unsigned.
    EXPECT_EQ(static_cast<qel::cTypeExtSubobject&>(*subobject).getNumberOfExtSubobject(), 255u);
}

// Reads through an existing element instead of the factory, so the kind in the record may differ
// from the kind of the object. The area and the variable answer a foreign type byte with 2, while
// the under function and the kinds with a number answer with -2.
TEST(TypeElementTest, OwnReadersCheckTheKindByte) {
    struct Case {
        std::string name;
        tTypeMaker make;
        std::string data;
        int iStatus;
    };
    const std::vector<Case> cases = {
        {"inVarFromSet", [] { return new qel::cTypeInVar(4); }, bytes({0xD2, 0x01}), -2},
        {"setFromMatrix", [] { return new qel::cTypeQelSet(4); }, bytes({0xDA, 0x01}), -2},
        {"areaFromVariable", [] { return new qel::cTypeArea(); }, bytes({0x88}), 2},
        {"variableFromArea", [] { return new qel::cTypeVariable(); }, bytes({0x18}), 2},
        {"underFunctionFromArea", [] { return new qel::cTypeUnderFunction(); }, bytes({0x18}), -2},
        {"extInputFromDimension", [] { return new qel::cTypeExtObjectInput(4); }, bytes({0x0E}),
         -2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<cTypeElement> type(test.make());
        Reader reader(test.data);
        EXPECT_EQ(type->restore(reader), test.iStatus);
        // Only an error promises an unchanged element: after inVarFromSet the number must still be
        // 4 and not the 1 from the record. For status 2 the content is not compared.
        if (test.iStatus < 0) {
            EXPECT_TRUE(*type == *std::unique_ptr<cTypeElement>(test.make()));
        }
    }
}

// The factory matches names exactly, including case, so "Variable" and "dimension" give 2 and no
// object; the dimension element is called "dim". "underarea" and "underfunction" are accepted as
// second names for the area and the under function. The 2 for "underfunction" has another cause:
// its domain is missing, and the object is still returned.
TEST(TypeElementTest, XmlFactoryNames) {
    struct Case {
        std::string text;
        int iStatus;
        int iType;
    };
    const std::vector<Case> cases = {
        {"<underarea/>", 0, 2},     {"<area/>", 0, 2},
        {"<underfunction/>", 2, 3}, {"<dimension/>", 2, -1},
        {"<Variable/>", 2, -1},     {"<inVar number=\"1\"/>", 0, 5},
        {"<externObject/>", 0, 12}, {"<dim count=\"0\"/>", 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const XmlRead read = restoreTypeXml(test.text, false);
        EXPECT_EQ(read.status, test.iStatus);
        if (test.iType < 0) {
            EXPECT_EQ(read.type, nullptr);
        } else {
            ASSERT_NE(read.type, nullptr);
            EXPECT_EQ(read.type->getType(), static_cast<unsigned int>(test.iType));
        }
    }
    int iStatus = 0;
    // The result is a pair of type and domain, and first is the type. A null node gives -1 here as
    // it does for an element's own reader.
    EXPECT_EQ(cTypeElement::restoreXmlTypeWithDomain(nullptr, iStatus, true).first, nullptr);
    EXPECT_EQ(iStatus, -1);
    const XmlRead underarea = restoreTypeXml("<underarea/>", false);
    // The second name must lead to the same element, not just to the same type number, so that
    // writing it again gives "area".
    EXPECT_TRUE(*underarea.type == qel::cTypeArea());
}

TEST(TypeElementTest, RestoreXmlTypeDropsTheDomainOfTheUnderFunction) {
    // The temporary unique_ptr lives until the end of this statement, so the domain exists while
    // its text is made and is deleted afterwards. Only the string is used later.
    const std::string domain = xmlText(*std::unique_ptr<cDomain>(natural(8)));
    struct Case {
        std::string text;
        int iStatus;
    };
    // The under function reads its domain although restoreXmlType() returns just the type. A
    // domain that was read and then dropped gives 1, a missing domain or a second one gives 2. The
    // area does not look at its children here and gives 0 even with a domain inside.
    const std::vector<Case> cases = {
        {"<subfunction/>", 2},
        {"<subfunction>" + domain + "</subfunction>", 1},
        {"<underfunction>" + domain + domain + "</underfunction>", 2},
        {"<area>" + domain + "</area>", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        Xml xml(test.text);
        int iStatus = 0;
        std::unique_ptr<cTypeElement> type(cTypeElement::restoreXmlType(xml.root(), iStatus));
        EXPECT_EQ(iStatus, test.iStatus);
        EXPECT_NE(type, nullptr);
    }
}

TEST(TypeElementTest, XmlDomainChildren) {
    const std::string domain = xmlText(*std::unique_ptr<cDomain>(natural(8)));
    struct Case {
        std::string text;
        bool bRestoreDomain;
        int iStatus;
        bool bDomain;
    };
    // The domain has to be the first child element. An unknown element after it gives 2 but keeps
    // the domain, while an unknown element before it gives 2 and no domain. Text alone counts as
    // no domain. When the domain is not asked for, the children are ignored and the status is 0.
    const std::vector<Case> cases = {
        {"<area>" + domain + "</area>", true, 0, true},
        {"<area>" + domain + "</area>", false, 0, false},
        {"<area/>", true, 2, false},
        {"<area>" + domain + "<x/></area>", true, 2, true},
        {"<area><x/></area>", true, 2, false},
        {"<area>text only</area>", true, 2, false},
        {"<inVar number=\"1\"><x/>" + domain + "</inVar>", true, 2, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const XmlRead read = restoreTypeXml(test.text, test.bRestoreDomain);
        EXPECT_EQ(read.status, test.iStatus);
        // None of these faults in the children costs the type itself, so a caller that gets 2 can
        // still use the element.
        ASSERT_NE(read.type, nullptr);
        EXPECT_EQ(read.domain != nullptr, test.bDomain);
    }
}

// Starts from elements with a number that is not the default, so that a kept value can be told
// from a reset one. Only inVar treats a missing or unreadable number as a fault: it gives 2 and
// falls back to 0. The other kinds keep their old number and give 0.
TEST(TypeElementTest, XmlAttributesMissingOrMalformed) {
    struct Case {
        std::string name;
        tTypeMaker make;
        std::string text;
        int iStatus;
        tTypeMaker expected;
    };
    // The limits are those of the number types. 4294967295 is the largest 32-bit unsigned value
    // and is read; 4294967296 does not fit, and the matrix keeps 4. For the signed 64-bit
    // identifier 9223372036854775808 is one above the maximum, so the input keeps 3, while
    // -8589934592, which needs more than 32 bits, is read in full.
    const std::vector<Case> cases = {
        {"inVarMissing", [] { return new qel::cTypeInVar(5); }, "<inVar/>", 2,
         [] { return new qel::cTypeInVar(0); }},
        {"inVarNoNumber", [] { return new qel::cTypeInVar(5); }, "<inVar number=\"x\"/>", 2,
         [] { return new qel::cTypeInVar(0); }},
        {"subobjectKept", [] { return new qel::cTypeExtSubobject(7); }, "<externSubobject/>", 0,
         [] { return new qel::cTypeExtSubobject(7); }},
        {"setKept", [] { return new qel::cTypeQelSet(4); }, "<setElement/>", 0,
         [] { return new qel::cTypeQelSet(4); }},
        {"setNoNumber", [] { return new qel::cTypeQelSet(4); }, "<setElement domainNr=\"abc\"/>", 0,
         [] { return new qel::cTypeQelSet(4); }},
        {"matrixRead", [] { return new qel::cTypeQelMatrix(4); }, "<matrixElement domainNr=\"9\"/>",
         0, [] { return new qel::cTypeQelMatrix(9); }},
        {"matrixFullUnsigned", [] { return new qel::cTypeQelMatrix(4); },
         "<matrixElement domainNr=\"4294967295\"/>", 0,
         [] { return new qel::cTypeQelMatrix(4294967295u); }},
        {"matrixTooLarge", [] { return new qel::cTypeQelMatrix(4); },
         "<matrixElement domainNr=\"4294967296\"/>", 0, [] { return new qel::cTypeQelMatrix(4); }},
        {"subobjectFullUnsigned", [] { return new qel::cTypeExtSubobject(7); },
         "<externSubobject number=\"3000000000\"/>", 0,
         [] { return new qel::cTypeExtSubobject(3000000000u); }},
        {"inputKept", [] { return new qel::cTypeExtObjectInput(3); }, "<externObjectInput/>", 0,
         [] { return new qel::cTypeExtObjectInput(3); }},
        {"inputTooLarge", [] { return new qel::cTypeExtObjectInput(3); },
         "<externObjectInput identifier=\"9223372036854775808\"/>", 0,
         [] { return new qel::cTypeExtObjectInput(3); }},
        {"inputNoNumber", [] { return new qel::cTypeExtObjectInput(3); },
         "<externObjectInput identifier=\"id\"/>", 0,
         [] { return new qel::cTypeExtObjectInput(3); }},
        {"inputFull64Bits", [] { return new qel::cTypeExtObjectInput(3); },
         "<externObjectInput identifier=\"-8589934592\"/>", 0,
         [] { return new qel::cTypeExtObjectInput(-(1LL << 33)); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<cTypeElement> type(test.make());
        Xml xml(test.text);
        int iStatus = 0;
        // The domain is not asked for, so the status depends on the attributes alone and a missing
        // domain cannot turn a 0 into a 2.
        EXPECT_EQ(type->restoreXmlWithDomain(xml.root(), iStatus, false), nullptr);
        EXPECT_EQ(iStatus, test.iStatus);
        EXPECT_TRUE(*type == *std::unique_ptr<cTypeElement>(test.expected()));
    }
}

// A counter domain is a scalar integer domain that cannot hold negative values. The range from 0
// to 5 qualifies, but the one from -1 to 5 does not, so the lower bound decides and not the class.
// Null is allowed and gives false.
TEST(TypeElementTest, IsCounterDomain) {
    struct Case {
        std::string name;
        tDomainMaker make;
        bool bCounter;
    };
    const std::vector<Case> cases = {
        {"null", [] { return nullptr; }, false},
        {"vector", [] { return vectorOf({natural(8)}); }, false},
        {"naturalBits", [] { return natural(8); }, true},
        {"naturalMaximum", [] { return new qel::cDomainNaturalNumber(10); }, true},
        {"integerFrom0", [] { return new qel::cDomainInteger(0, 5); }, true},
        {"integerFromMinus1", [] { return new qel::cDomainInteger(-1, 5); }, false},
        {"integerBits", [] { return integer(8); }, false},
        {"rational", [] { return rational(); }, false},
        {"reference", [] { return new qel::cDomainReference(qel::cTypeVariable()); }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<cDomain> domain(test.make());
        EXPECT_EQ(cTypeElement::isCounterDomain(domain.get()), test.bCounter);
    }
}

// Each kind is tried with domains that just fit and with ones that differ in a single point, such
// as the number of elements, a signed count, a rational where an integer is needed, or a scalar in
// place of a vector. Keeping to one difference per case shows which rule was broken when a case
// fails.
TEST(TypeElementTest, CompatibleDomainsPerKind) {
    struct Case {
        std::string name;
        tTypeMaker type;
        tDomainMaker domain;
        bool bCompatible;
    };
    const tTypeMaker area = [] { return new qel::cTypeArea(); };
    const tTypeMaker under = [] { return new qel::cTypeUnderFunction(); };
    const tTypeMaker inVar = [] { return new qel::cTypeInVar(1); };
    const tTypeMaker variable = [] { return new qel::cTypeVariable(); };
    const tTypeMaker comments = [] { return new qel::cTypeComments(); };
    const tTypeMaker extObject = [] { return new qel::cTypeExtObject(); };
    const tTypeMaker subobject = [] { return new qel::cTypeExtSubobject(1); };
    const tTypeMaker input = [] { return new qel::cTypeExtObjectInput(1); };
    const tTypeMaker set = [] { return new qel::cTypeQelSet(1); };
    const tTypeMaker matrix = [] { return new qel::cTypeQelMatrix(1); };
    // Builds a new pair at each call, so no two cases share domain objects. One bound is signed
    // and the other is not, since both are allowed for bounds and for matrix ranges, unlike for
    // counts.
    const tDomainMaker bounds = [] { return vectorOf({integer(16), natural(16)}); };
    // An area needs a counter and a vector of exactly two integer bounds, fixed or open-ended. The
    // external object takes four scalars, where the identifier may be signed but the last count
    // may not. Subobject and input take a vector of scalars of any length, even empty, but no
    // nesting. Set and matrix need three and four elements, the last one being a vector of values.
    const std::vector<Case> cases = {
        {"areaIntegerBounds", area,
         [=] {
             return vectorOf({natural(8), bounds()});
         },
         true},
        {"areaOpenEnd", area,
         [=] {
             return vectorOf({natural(8), vectorOf({natural(4), natural(4)}, true)}, true);
         },
         true},
        {"areaCountSigned", area,
         [=] {
             return vectorOf({integer(8), bounds()});
         },
         false},
        {"areaThreeBounds", area,
         [] {
             return vectorOf({natural(8), vectorOf({natural(8), natural(8), natural(8)})});
         },
         false},
        {"areaRationalBound", area,
         [] {
             return vectorOf({natural(8), vectorOf({natural(8), rational()})});
         },
         false},
        {"areaScalarBounds", area,
         [] {
             return vectorOf({natural(8), natural(8)});
         },
         false},
        {"areaThreeElements", area,
         [=] {
             return vectorOf({natural(8), bounds(), natural(8)});
         },
         false},
        {"areaScalar", area, [] { return natural(8); }, false},
        {"underRational", under, [] { return rational(); }, true},
        {"underInteger", under, [] { return new qel::cDomainInteger(-3, 3); }, true},
        {"underVector", under, [] { return vectorOf({natural(8)}); }, false},
        {"underReference", under, [] { return new qel::cDomainReference(qel::cTypeVariable()); },
         false},
        {"inVarNatural", inVar, [] { return new qel::cDomainNaturalNumber(3); }, true},
        {"inVarVector", inVar, [] { return vectorOf({}); }, false},
        {"variableIntegerBits", variable, [] { return integer(8); }, true},
        {"variableNatural", variable, [] { return new qel::cDomainNaturalNumber(9); }, true},
        {"variableRational", variable, [] { return rational(); }, false},
        {"commentsInteger", comments, [] { return new qel::cDomainInteger(-2, 2); }, true},
        {"commentsVector", comments, [] { return vectorOf({natural(8)}); }, false},
        {"extObjectNaturalIdentifier", extObject,
         [] {
             return vectorOf({natural(16), natural(4), natural(2), natural(2)});
         },
         true},
        {"extObjectRationalIdentifier", extObject,
         [] {
             return vectorOf({rational(), natural(4), natural(2), natural(2)});
         },
         false},
        {"extObjectSignedCount", extObject,
         [] {
             return vectorOf({integer(32), natural(4), natural(2), integer(2)});
         },
         false},
        {"extObjectThree", extObject,
         [] {
             return vectorOf({integer(32), natural(4), natural(2)});
         },
         false},
        {"subobjectEmpty", subobject, [] { return vectorOf({}); }, true},
        {"subobjectOpenEnd", subobject, [] { return vectorOf({rational()}, true); }, true},
        {"subobjectNested", subobject,
         [] {
             return vectorOf({natural(8), vectorOf({})});
         },
         false},
        {"subobjectScalar", subobject, [] { return natural(8); }, false},
        {"inputVector", input,
         [] {
             return vectorOf({integer(8), natural(3)});
         },
         true},
        {"inputNested", input, [] { return vectorOf({vectorOf({integer(8)})}, true); }, false},
        {"setOpenValues", set,
         [] {
             return vectorOf({natural(8), natural(32), vectorOf({integer(8)}, true)});
         },
         true},
        {"setScalarValues", set,
         [] {
             return vectorOf({natural(8), natural(32), integer(8)});
         },
         false},
        {"setSignedCount", set,
         [] {
             return vectorOf({new qel::cDomainInteger(-1, 3), natural(32), vectorOf({})});
         },
         false},
        {"setFour", set,
         [] {
             return vectorOf({natural(8), natural(32), vectorOf({}), natural(1)});
         },
         false},
        {"matrixFixedValues", matrix,
         [=] {
             return vectorOf({natural(8), natural(8), bounds(), vectorOf({integer(4)})});
         },
         true},
        {"matrixScalarValues", matrix,
         [=] {
             return vectorOf({natural(8), natural(8), bounds(), integer(4)});
         },
         false},
        {"matrixThreeRanges", matrix,
         [] {
             return vectorOf({natural(8), natural(8),
                              vectorOf({integer(4), integer(4), integer(4)}), vectorOf({})});
         },
         false},
        {"matrixRationalRange", matrix,
         [] {
             return vectorOf(
                 {natural(8), natural(8), vectorOf({integer(4), rational()}), vectorOf({})});
         },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both objects are made inside the loop and freed after each case; isCompatible() is given
        // the domain by reference and the test stays its owner.
        std::unique_ptr<cTypeElement> type(test.type());
        std::unique_ptr<cDomain> domain(test.domain());
        EXPECT_EQ(type->isCompatible(*domain), test.bCompatible);
    }
}

// Fixes the exact default domains. TypeKindTest only shows that a standard domain is accepted and
// survives the XML text, which a changed bit width would still satisfy, so a change of a default
// has to be noticed here.
TEST(TypeElementTest, StandardDomains) {
    struct Case {
        std::string name;
        tTypeMaker type;
        tDomainMaker expected;
    };
    const std::vector<Case> cases = {
        {"area", [] { return new qel::cTypeArea(); },
         [] {
             return vectorOf({natural(8), vectorOf({natural(16), natural(16)})});
         }},
        {"underFunction", [] { return new qel::cTypeUnderFunction(); }, [] { return natural(16); }},
        {"inVar", [] { return new qel::cTypeInVar(2); }, [] { return natural(16); }},
        {"variable", [] { return new qel::cTypeVariable(); }, [] { return natural(8); }},
        {"comments", [] { return new qel::cTypeComments(); }, [] { return natural(8); }},
        {"extObject", [] { return new qel::cTypeExtObject(); },
         [] {
             return vectorOf({integer(32), natural(4), natural(2), natural(2)});
         }},
        {"extSubobject", [] { return new qel::cTypeExtSubobject(2); }, [] { return vectorOf({}); }},
        {"set", [] { return new qel::cTypeQelSet(0); },
         [] {
             return vectorOf({natural(8), natural(32), vectorOf({integer(32)}, true)});
         }},
        {"matrix", [] { return new qel::cTypeQelMatrix(0); },
         [] {
             return vectorOf({natural(8), natural(32), vectorOf({integer(16), integer(16)}),
                              vectorOf({integer(32)}, true)});
         }},
        {"extInput", [] { return new qel::cTypeExtObjectInput(2); },
         [] { return vectorOf({integer(8)}, true); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<cTypeElement> type(test.type());
        std::unique_ptr<cDomain> standard(type->getStandardDomain());
        std::unique_ptr<cDomain> expected(test.expected());
        ASSERT_NE(standard, nullptr);
        // Compares the contents and not the pointers, since the expected domain is built
        // separately from the standard one.
        EXPECT_TRUE(*standard == *expected);
    }
}

// Separates two notions: equalElementType() compares the key, operator== the whole content. They
// part for dimensions: the mappings 1, 2 and 2, 1 have the same key but are not equal. For inVar,
// subobject and input the number belongs to the key, so inVar 1 and inVar 2 differ in both.
TEST(TypeElementTest, KeysEqualityAndInheritance) {
    struct Case {
        std::string name;
        tTypeMaker first;
        tTypeMaker second;
        bool bSameKey;
        bool bEqual;
    };
    const std::vector<Case> cases = {
        {"inVar1And2", [] { return new qel::cTypeInVar(1); }, [] { return new qel::cTypeInVar(2); },
         false, false},
        {"inVar1And1", [] { return new qel::cTypeInVar(1); }, [] { return new qel::cTypeInVar(1); },
         true, true},
        {"extObjects", [] { return new qel::cTypeExtObject(); },
         [] { return new qel::cTypeExtObject(); }, true, true},
        {"subobjects1And2", [] { return new qel::cTypeExtSubobject(1); },
         [] { return new qel::cTypeExtSubobject(2); }, false, false},
        {"setAndMatrix", [] { return new qel::cTypeQelSet(1); },
         [] { return new qel::cTypeQelMatrix(1); }, false, false},
        {"inputs5And6", [] { return new qel::cTypeExtObjectInput(5); },
         [] { return new qel::cTypeExtObjectInput(6); }, false, false},
        {"inputs5And5", [] { return new qel::cTypeExtObjectInput(5); },
         [] { return new qel::cTypeExtObjectInput(5); }, true, true},
        {"areaAndUnderFunction", [] { return new qel::cTypeArea(); },
         [] { return new qel::cTypeUnderFunction(); }, false, false},
        {"variableAndComments", [] { return new qel::cTypeVariable(); },
         [] { return new qel::cTypeComments(); }, false, false},
        {"dimensionMappings",
         [] {
             return new qel::cTypeDimension(std::vector<unsigned>{1, 2});
         },
         [] {
             return new qel::cTypeDimension(std::vector<unsigned>{2, 1});
         },
         true, false},
        {"dimensionAndArea", [] { return new qel::cTypeDimension(2u); },
         [] { return new qel::cTypeArea(); }, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<cTypeElement> first(test.first());
        std::unique_ptr<cTypeElement> second(test.second());
        EXPECT_EQ(first->equalElementType(*second), test.bSameKey);
        // The key comparison is asked in both directions, because each object runs its own
        // implementation and a pair such as the dimension and the area must be refused from either
        // side.
        EXPECT_EQ(second->equalElementType(*first), test.bSameKey);
        EXPECT_EQ(*first == *second, test.bEqual);
        EXPECT_EQ(*first != *second, !test.bEqual);
    }
    EXPECT_FALSE(qel::cTypeInVar(1).isInherited());
    EXPECT_FALSE(qel::cTypeExtSubobject(1).isInherited());
    for (const KindCase& kind : kindCases()) {
        std::unique_ptr<cTypeElement> type(kind.make());
        // Type 5 is inVar and type 13 the external subobject, the two kinds that are not
        // inherited. Every other kind in kindCases() must be, so a new row there is checked for
        // inheritance as well.
        if (kind.uiType != 5 && kind.uiType != 13) {
            EXPECT_TRUE(type->isInherited()) << kind.name;
        }
    }
}

}  // namespace
