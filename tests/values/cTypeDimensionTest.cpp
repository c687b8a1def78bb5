// The dimension type: mapping, record, XML form and their edge cases.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cTypeArea.h"
#include "values/cTypeDimension.h"
#include "values/qelLimits.h"

namespace {

using namespace qelTest;
using qel::cDomain;
using qel::cTypeDimension;
using qel::cTypeElement;
using tMapping = std::vector<unsigned int>;

// Dimensions are numbered from 1, so the loop runs from 1 through the count; index 0 would give 0
// and shift the copy by one place. The result holds one direction per dimension, in order, with 0
// for a dimension that has none.
tMapping mappingOf(const cTypeDimension& type) {
    tMapping mapping;
    for (unsigned int i = 1; i <= type.getNumberOfDimensions(); ++i) {
        mapping.push_back(type.getDimensionMapping(i));
    }
    return mapping;
}

// The cast to a reference throws std::bad_cast when the element is of another type, which fails
// the test. The pointer must not be null, so callers assert that first, and the reference is valid
// only while the pointer still owns the element.
const cTypeDimension& asDimension(const std::unique_ptr<cTypeElement>& type) {
    return dynamic_cast<const cTypeDimension&>(*type);
}

// Returns an owning raw pointer, which callers put into a unique_ptr. A count of 0 is allowed and
// gives a vector without elements, the domain that a type of no dimensions expects.
cDomain* vectorOfNaturals(unsigned int uiCount, bool bOpenEnd = false) {
    std::vector<cDomain*> elements;
    for (unsigned int i = 0; i < uiCount; ++i) elements.push_back(natural(16));
    return vectorOf(elements, bOpenEnd);
}

// The count constructor numbers the directions 1 to n. The mapping constructor lets a nonzero
// direction appear once: the first dimension keeps it and later ones get 0, so {2, 2, 1, 2}
// becomes {2, 0, 1, 0}. Zeros may repeat.
TEST(TypeDimensionTest, ConstructorsBuildTheMapping) {
    struct Case {
        std::string name;
        cTypeDimension type;
        tMapping expected;
    };
    const std::vector<Case> cases = {
        {"count3", cTypeDimension(3u), {1, 2, 3}},
        {"count0", cTypeDimension(0u), {}},
        {"repeatsCleared", cTypeDimension(tMapping{2, 2, 1, 2}), {2, 0, 1, 0}},
        {"zerosKept", cTypeDimension(tMapping{0, 0, 4}), {0, 0, 4}},
        {"unnamedDirections", cTypeDimension(tMapping{7, 16, 7}), {7, 16, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(mappingOf(test.type), test.expected);
        // Reading just outside the range on either side gives 0, the same value as a dimension
        // without direction, so a caller can't tell the two apart by the result.
        EXPECT_EQ(test.type.getDimensionMapping(0), 0u);
        EXPECT_EQ(test.type.getDimensionMapping(test.type.getNumberOfDimensions() + 1), 0u);
        EXPECT_EQ(test.type.getType(), 1u);
    }
}

// One mapping and the exact bytes it must be stored as. The mapping may not repeat a nonzero
// direction, since the constructor would clear the repeat and the comparison after reading back
// would fail.
struct RecordCase {
    std::string name;
    tMapping mapping;
    std::string record;
};

class TypeDimensionRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(TypeDimensionRecordTest, RecordIsExactAndReadsBack) {
    const RecordCase& test = GetParam();
    const cTypeDimension type(test.mapping);
    const Stored stored = store(type);
    ASSERT_TRUE(stored.bOk);
    EXPECT_EQ(stored.data, test.record);
    // The size announced by the type is in bits and must match what was really written, so a
    // caller may rely on it before storing.
    EXPECT_EQ(stored.ulBits, type.getCompressedSize());

    int iStatus = 0;
    std::unique_ptr<cTypeElement> read = restoreType(stored.data, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(mappingOf(asDimension(read)), test.mapping);
    EXPECT_TRUE(*read == type);
}

TEST_P(TypeDimensionRecordTest, EveryTruncatedRecordFails) {
    const std::string& record = GetParam().record;
    // Cuts the record after each of its bytes except the last, so the cut falls in the type byte's
    // successor, the body length, the count or the fields in turn. The whole record is left out
    // because it reads without error.
    for (size_t uiLength = 1; uiLength < record.size(); ++uiLength) {
        int iStatus = 0;
        std::unique_ptr<cTypeElement> read = restoreType(record.substr(0, uiLength), iStatus);
        EXPECT_EQ(iStatus, -2) << "length " << uiLength;
    }
}

// After the type byte come a body length and a count, two bytes each with the low byte first; the
// length includes the count. The remaining bits divided by the count, rounded down, give the field
// width. Fields fill from the lowest bit: for "four", 5 bytes are 40 bits, less 16 is 24, so 6
// bits each, and 1 + (2 << 6) + (4 << 12) + (16 << 18) is 0x404081, stored as 81 40 40. When all
// directions are 0 the fields take no bits at all.
INSTANTIATE_TEST_SUITE_P(
    Mappings, TypeDimensionRecordTest,
    ::testing::Values(
        RecordCase{"empty", {}, bytes({0x0E, 0x02, 0x00, 0x00, 0x00})},
        RecordCase{"allNone", {0, 0}, bytes({0x0E, 0x02, 0x00, 0x02, 0x00})},
        // b = 2, L = 24, w = 4: the directions 1 and 2 in one byte.
        RecordCase{"plane", {1, 2}, bytes({0x0E, 0x03, 0x00, 0x02, 0x00, 0x21})},
        // b = 2, w = 2 and two bits of padding.
        RecordCase{"space", {1, 2, 3}, bytes({0x0E, 0x03, 0x00, 0x03, 0x00, 0x39})},
        // "anywhere" needs 5 bits and gets 8.
        RecordCase{"anywhere", {16}, bytes({0x0E, 0x03, 0x00, 0x01, 0x00, 0x10})},
        // b = 5, L = 40, w = 6.
        RecordCase{"four", {1, 2, 4, 16}, bytes({0x0E, 0x05, 0x00, 0x04, 0x00, 0x81, 0x40, 0x40})},
        RecordCase{
            "widest", {0xFFFFFFFF}, bytes({0x0E, 0x06, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(TypeDimensionTest, ReaderEdgeCases) {
    struct Case {
        std::string name;
        std::string data;
        int iStatus;
        // Compared when the status is not negative, and also for the wrong type byte; for the
        // other failing rows it has no effect.
        tMapping expected;
    };
    // The largest body length is 65535, and the count takes 2 of those bytes, which leaves 65533
    // bytes of padding when there are no fields.
    const std::string zeros(65533, '\0');
    // The reader takes the width from the body length, so writers may use wider fields than
    // needed: 18 bytes less 2 for the count, shared by 2 dimensions, is 64 bits each, which is
    // still accepted, while 784 bits are not. Unlike the constructor it keeps repeated directions.
    // A body under 2 bytes has no room for the count; it is skipped with status 2 and the old
    // mapping stays.
    const std::vector<Case> cases = {
        {"repeatedDirectionsKept", bytes({0x0E, 0x03, 0x00, 0x02, 0x00, 0x11}), 0, {1, 1}},
        {"paddingNotZero", bytes({0x0E, 0x03, 0x00, 0x03, 0x00, 0xF9}), 0, {1, 2, 3}},
        {"wrongTypeByte", bytes({0x0F, 0x02, 0x00, 0x00, 0x00}), -2, {9}},
        {"fieldOf784Bits", bytes({0x0E, 0x64, 0x00, 0x01, 0x00}) + std::string(98, '\x01'), -2, {}},
        {"widestBody", bytes({0x0E, 0xFF, 0xFF, 0x01, 0x00}), -2, {}},
        {"widthsOf64Bits", bytes({0x0E, 0x12, 0x00, 0x02, 0x00}) + le64(5) + le64(6), 0, {5, 6}},
        {"widthOf64BitsHighBits",
         bytes({0x0E, 0x0A, 0x00, 0x01, 0x00}) + le64(~0ULL),
         0,
         {0xFFFFFFFF}},
        {"longestPadding", bytes({0x0E, 0xFF, 0xFF, 0x00, 0x00}) + zeros, 0, {}},
        {"longestPaddingShort", bytes({0x0E, 0xFF, 0xFF, 0x00, 0x00}) + zeros.substr(1), -2, {}},
        {"manyEmptyFields", bytes({0x0E, 0x02, 0x00, 0x05, 0x00}), 0, {0, 0, 0, 0, 0}},
        // Fields of 0 bits cost nothing, so the count alone is bounded.
        {"emptyFieldsAtTheLimit", bytes({0x0E, 0x02, 0x00, 0x00, 0x04}), 0, tMapping(1024, 0)},
        {"emptyFieldsAboveTheLimit", bytes({0x0E, 0x02, 0x00, 0x01, 0x04}), -2, {}},
        {"emptyFieldsOfTheWidestCount", bytes({0x0E, 0x02, 0x00, 0xFF, 0xFF}), -2, {}},
        {"bodyOf0", bytes({0x0E, 0x00, 0x00}), 2, {9}},
        {"bodyOf1", bytes({0x0E, 0x01, 0x00, 0xAA}), 2, {9}},
        {"bodyOf1Short", bytes({0x0E, 0x01, 0x00}), -2, {9}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts from a direction that no successful row with a full body produces, so an
        // untouched mapping can be told from one that was read.
        cTypeDimension type(tMapping{9});
        Reader reader(test.data);
        EXPECT_EQ(type.restore(reader), test.iStatus);
        if (test.iStatus >= 0) {
            EXPECT_EQ(mappingOf(type), test.expected);
        }
        // A wrong type byte must be noticed before anything is changed, so here the mapping is
        // checked in spite of the failure.
        if (test.name == "wrongTypeByte") {
            EXPECT_EQ(mappingOf(type), test.expected);
        }
    }
}

// The body of one byte, 0xAA, has to be consumed even though it can't be used. Otherwise the next
// call would take it for a type byte and the area element behind it would be lost.
TEST(TypeDimensionTest, ShortBodyIsSkippedAndTheStreamStaysInStep) {
    Reader reader(bytes({0x0E, 0x01, 0x00, 0xAA, 0x18}));
    int iStatus = 0;
    std::unique_ptr<cTypeElement> dimension(cTypeElement::restore(reader, iStatus));
    EXPECT_EQ(iStatus, 2);
    // Cleared so that the 2 from the first call can't pass for the result of the second.
    iStatus = 0;
    std::unique_ptr<cTypeElement> area(cTypeElement::restore(reader, iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getType(), 2u);
}

TEST(TypeDimensionTest, LongPaddingIsSkippedAndTheStreamStaysInStep) {
    const std::string data =
        bytes({0x0E, 0xFF, 0xFF, 0x00, 0x00}) + std::string(65533, '\x55') + bytes({0x88});
    Reader reader(data);
    int iStatus = 0;
    std::unique_ptr<cTypeElement> dimension(cTypeElement::restore(reader, iStatus));
    EXPECT_EQ(iStatus, 0);
    std::unique_ptr<cTypeElement> variable(cTypeElement::restore(reader, iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->getType(), 10u);
}

// A refusal has to come before the first bit is written, as a partly written record would spoil
// the stream for whatever follows.
TEST(TypeDimensionTest, StoreRefusesWhatTheRecordCannotHold) {
    tMapping wideBody;
    // The set top bit forces 32 bits per field, and the differing low bits keep the constructor
    // from clearing repeats. 16384 fields of 4 bytes are 65536 bytes, plus 2 for the count, which
    // is more than a two-byte length can express.
    for (unsigned int i = 0; i < 16384; ++i) wideBody.push_back(0x80000000u | i);
    struct Case {
        std::string name;
        tMapping mapping;
        bool bStored;
    };
    const std::vector<Case> cases = {
        {"65536Dimensions", tMapping(65536, 0), false},
        {"aboveTheDimensionLimit", tMapping(qel::limits::uiMaxDimensions + 1, 0), false},
        {"atTheDimensionLimit", tMapping(qel::limits::uiMaxDimensions, 0), true},
        {"bodyOver65535Bytes", wideBody, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const cTypeDimension type(test.mapping);
        std::ostringstream out;
        char cRest = 0;
        // A start value other than 0 makes it visible if a refused call changes the bit position.
        unsigned char uiRestBits = 3;
        EXPECT_EQ(type.store(out, cRest, uiRestBits), test.bStored);
        if (!test.bStored) {
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(uiRestBits, 3);
        }
    }
}

// A nonzero direction belongs to at most one dimension, whether the other holder comes earlier or
// later, and a refused call leaves the mapping as it was. Setting a dimension's own direction
// again succeeds, and 0 is free for all. To swap {1, 2}, one therefore goes through 0: {0, 2},
// then {0, 1}, then {2, 1}.
TEST(TypeDimensionTest, SetDimensionMapping) {
    struct Case {
        std::string name;
        tMapping start;
        unsigned int uiDimension;
        unsigned int uiDirection;
        bool bResult;
        tMapping expected;
    };
    const std::vector<Case> cases = {
        {"directionOfOther", {1, 2}, 2, 1, false, {1, 2}},
        {"ownDirection", {1, 2}, 1, 1, true, {1, 2}},
        {"toNone", {1, 2}, 2, 0, true, {1, 0}},
        {"freeDirection", {1, 2}, 2, 3, true, {1, 3}},
        {"directionOfLater", {1, 2}, 1, 2, false, {1, 2}},
        {"dimension0", {1, 2}, 0, 5, false, {1, 2}},
        {"pastTheLast", {1, 2}, 3, 5, false, {1, 2}},
        {"noneBesideNone", {1, 0, 0}, 3, 0, true, {1, 0, 0}},
        {"noneTwice", {1, 0, 2}, 3, 0, true, {1, 0, 0}},
        {"freedDirection", {0, 2}, 2, 1, true, {0, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        cTypeDimension type(test.start);
        EXPECT_EQ(type.setDimensionMapping(test.uiDimension, test.uiDirection), test.bResult);
        EXPECT_EQ(mappingOf(type), test.expected);
    }
}

TEST(TypeDimensionTest, DirectionNamesAndUnits) {
    const cTypeDimension type(0u);
    // Directions without a word of their own are named by their decimal digits, so 5 and 7 also
    // survive the way to text and back.
    const std::vector<std::pair<unsigned int, std::string>> names = {
        {0, "none"}, {1, "horizontal"}, {2, "vertical"}, {3, "depth"},
        {4, "time"}, {16, "anywhere"},  {7, "7"},        {5, "5"}};
    for (const auto& name : names) {
        EXPECT_EQ(type.getDimensionMappingName(name.first), name.second);
        EXPECT_EQ(type.getNumberForDimensionMappingName(name.second), name.first);
    }
    // Text that is no known name is read as a number in the manner of strtoul: leading blanks are
    // skipped, reading stops at the first character that is no digit, "-1" wraps to the largest
    // value and too large a number is held at it. Names are case sensitive, so "Time" gives 0,
    // just as "none" does.
    const std::vector<std::pair<std::string, unsigned int>> texts = {{"7", 7},
                                                                     {"abc", 0},
                                                                     {"time", 4},
                                                                     {" 12x", 12},
                                                                     {"Time", 0},
                                                                     {"-1", 4294967295u},
                                                                     {"", 0},
                                                                     {"99999999999", 4294967295u},
                                                                     {"3000000000", 3000000000u}};
    for (const auto& text : texts) {
        EXPECT_EQ(type.getNumberForDimensionMappingName(text.first), text.second) << text.first;
    }
    // The list has one unit per dimension, in dimension order. Directions 1 to 3 are lengths in
    // "m" and 4 is in "s"; the others, including 0, keep their place with an empty string.
    EXPECT_EQ(cTypeDimension(tMapping{1, 2, 4, 16}).getUnit(),
              (std::vector<std::string>{"m", "m", "s", ""}));
    EXPECT_EQ(cTypeDimension(tMapping{0, 3, 5}).getUnit(), (std::vector<std::string>{"", "m", ""}));
    EXPECT_TRUE(cTypeDimension(0u).getUnit().empty());
}

TEST(TypeDimensionTest, KeysEqualityAndDomains) {
    const cTypeDimension plane(tMapping{1, 2});
    const cTypeDimension turned(tMapping{2, 1});
    // Two mappings can differ and still be the same kind of element; equalElementType ignores the
    // order of the directions here, while == and equal compare it.
    EXPECT_TRUE(plane.equalElementType(turned));
    EXPECT_FALSE(plane == turned);
    EXPECT_FALSE(plane.equal(turned));
    EXPECT_TRUE(plane == cTypeDimension(2u));
    EXPECT_FALSE(plane == cTypeDimension(tMapping{1, 2, 3}));
    EXPECT_FALSE(plane.equalElementType(qel::cTypeArea()));
    EXPECT_TRUE(plane.isInherited());

    // Begins at 0 to cover the empty vector. A compatible domain has one vector element per
    // dimension, and an open end does not matter as long as the count agrees; one element more in
    // a closed vector is refused.
    for (unsigned int n = 0; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const cTypeDimension type(n);
        std::unique_ptr<cDomain> standard(type.getStandardDomain());
        std::unique_ptr<cDomain> expected(vectorOfNaturals(n));
        EXPECT_TRUE(*standard == *expected);
        EXPECT_TRUE(type.isCompatible(*standard));
        // The temporary unique_ptr lives until the end of the full expression, so the domain
        // exists during the call and is freed after it.
        EXPECT_TRUE(type.isCompatible(*std::unique_ptr<cDomain>(vectorOfNaturals(n, true))));
        EXPECT_FALSE(type.isCompatible(*std::unique_ptr<cDomain>(vectorOfNaturals(n + 1))));
    }
    // A single number is no vector, so it can't describe a position in the plane even though its
    // bit width matches the elements used above.
    EXPECT_FALSE(plane.isCompatible(qel::cDomainNaturalNumberBit(16)));
}

// Line breaks are part of the expected text. An element without dimensions still gets separate
// opening and closing tags, and a domain that is passed in is written after the dimensions, inside
// the same element.
TEST(TypeDimensionTest, XmlTextIsExact) {
    EXPECT_EQ(xmlText(cTypeDimension(tMapping{1, 2})),
              "<dim count=\"2\">\n"
              "<dimension number=\"1\" direction=\"horizontal\"/>\n"
              "<dimension number=\"2\" direction=\"vertical\"/>\n"
              "</dim>\n");
    EXPECT_EQ(xmlText(cTypeDimension(0u)), "<dim count=\"0\">\n</dim>\n");
    EXPECT_EQ(xmlText(cTypeDimension(tMapping{7})),
              "<dim count=\"1\">\n<dimension number=\"1\" direction=\"7\"/>\n</dim>\n");
    const std::unique_ptr<cDomain> domain(vectorOfNaturals(1));
    EXPECT_EQ(xmlText(cTypeDimension(tMapping{16}), domain.get()),
              "<dim count=\"1\">\n<dimension number=\"1\" direction=\"anywhere\"/>\n" +
                  xmlText(*domain) + "</dim>\n");
}

TEST(TypeDimensionTest, XmlRoundTripWithDomain) {
    // The last mapping mixes a named direction, none, "anywhere" and 9, which is written as
    // digits, so each form of direction text is read back. The empty mapping checks that a domain
    // without elements also survives.
    for (const tMapping& mapping : {tMapping{}, tMapping{1, 2}, tMapping{4, 0, 16, 9}}) {
        const cTypeDimension type(mapping);
        std::unique_ptr<cDomain> standard(type.getStandardDomain());
        const XmlRead read = restoreTypeXml(xmlText(type, standard.get()), true);
        EXPECT_EQ(read.status, 0);
        ASSERT_NE(read.type, nullptr);
        EXPECT_EQ(mappingOf(asDimension(read.type)), mapping);
        ASSERT_NE(read.domain, nullptr);
        EXPECT_TRUE(*read.domain == *standard);
    }
}

// Status 2 means that something was off but a usable type still came back. A count above the
// dimensions found gives 2, while a count below them is accepted. Dimensions are taken in the
// order they appear: a wrong or absent number gives 2 but the direction is used, whereas one
// without direction is dropped, so only {2} remains in that row.
TEST(TypeDimensionTest, XmlReaderStatuses) {
    const std::string domain = xmlText(*std::unique_ptr<cDomain>(vectorOfNaturals(2)));
    const std::string one = "<dimension number=\"1\" direction=\"horizontal\"/>";
    const std::string two = "<dimension number=\"2\" direction=\"vertical\"/>";
    struct Case {
        std::string name;
        std::string text;
        bool bRestoreDomain;
        int iStatus;
        tMapping expected;
        // Tells whether a domain must be returned. It is true for two domains as well, where the
        // status is 2, and false when a domain is present but was not asked for, which is no
        // error.
        bool bDomain;
    };
    const std::vector<Case> cases = {
        {"moreAnnounced", "<dim count=\"3\">" + one + two + "</dim>", false, 2, {1, 2}, false},
        {"fewerAnnounced", "<dim count=\"1\">" + one + two + "</dim>", false, 0, {1, 2}, false},
        {"countMissing", "<dim>" + one + "</dim>", false, 0, {1}, false},
        {"countMissingWithDomain", "<dim>" + one + two + domain + "</dim>", true, 2, {1, 2}, true},
        {"wrongNumberStillUsed",
         "<dim count=\"1\"><dimension number=\"5\" direction=\"depth\"/></dim>",
         false,
         2,
         {3},
         false},
        {"numberMissing",
         "<dim count=\"1\"><dimension direction=\"time\"/></dim>",
         false,
         2,
         {4},
         false},
        {"directionMissing",
         "<dim count=\"1\"><dimension number=\"1\"/>" + two + "</dim>",
         false,
         2,
         {2},
         false},
        {"directionNumber",
         "<dim count=\"1\"><dimension number=\"1\" direction=\"7\"/></dim>",
         false,
         0,
         {7},
         false},
        {"domainAmongDimensions",
         "<dim count=\"2\">" + one + domain + two + "</dim>",
         true,
         0,
         {1, 2},
         true},
        {"domainNotAsked",
         "<dim count=\"2\">" + one + two + domain + "</dim>",
         false,
         0,
         {1, 2},
         false},
        {"twoDomains",
         "<dim count=\"2\">" + one + two + domain + domain + "</dim>",
         true,
         2,
         {1, 2},
         true},
        {"domainMissing", "<dim count=\"2\">" + one + two + "</dim>", true, 2, {1, 2}, false},
        {"domainOfNoKind", "<dim count=\"0\"><x/></dim>", true, 2, {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const XmlRead read = restoreTypeXml(test.text, test.bRestoreDomain);
        EXPECT_EQ(read.status, test.iStatus);
        // Checked before the cast below, which dereferences the pointer; this also shows that none
        // of these deviations costs the caller the type.
        ASSERT_NE(read.type, nullptr);
        EXPECT_EQ(mappingOf(asDimension(read.type)), test.expected);
        EXPECT_EQ(read.domain != nullptr, test.bDomain);
    }
}

// The root must be named exactly "dim": neither the name of its child element nor another case
// will do. The name is checked before the object is touched, so the mapping from the constructor
// has to remain after the failure.
TEST(TypeDimensionTest, XmlReaderRejectsOtherNames) {
    for (const char* szText : {"<dimension number=\"1\" direction=\"time\"/>", "<Dim/>"}) {
        cTypeDimension type(tMapping{1, 2});
        Xml xml(szText);
        int iStatus = 0;
        EXPECT_EQ(type.restoreXmlWithDomain(xml.root(), iStatus, true), nullptr);
        EXPECT_EQ(iStatus, -2);
        EXPECT_EQ(mappingOf(type), (tMapping{1, 2}));
    }
}

}  // namespace
