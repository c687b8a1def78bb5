// The property type: the table of kinds, both stored forms and the domain rules.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cTypeProperty.h"
#include "values/cTypeVariable.h"

namespace {

using namespace qelTest;
using qel::cDomain;
using qel::cTypeElement;
using qel::cTypeProperty;
using tUnits = std::vector<std::string>;

// Powers of two have an exact double value, so the factors built from these constants can be
// compared for equality without rounding error.
constexpr double d2PowMinus16 = 1.0 / 65536.0;
constexpr double d2PowMinus8 = 1.0 / 256.0;
constexpr double d2PowMinus4 = 1.0 / 16.0;

// Builds a vector domain of uiCount equal 8 bit elements; 0 gives a vector without elements. The
// result is a raw pointer that the tests put into a unique_ptr, so a new caller has to take it
// over as well.
cDomain* naturals(unsigned int uiCount) {
    std::vector<cDomain*> elements;
    for (unsigned int i = 0; i < uiCount; ++i) elements.push_back(natural(8));
    return vectorOf(elements);
}

// The cast to a reference throws std::bad_cast if another element type was read, which fails the
// test. It dereferences the pointer first, so a caller has to rule out null before; the returned
// reference is valid only as long as the unique_ptr keeps its object.
const cTypeProperty& asProperty(const std::unique_ptr<cTypeElement>& type) {
    return dynamic_cast<const cTypeProperty&>(*type);
}

// The kinds that have a name, plus 7 to stand for the numbers without one. The loops over all
// kinds use this list, so a new named kind has to be added here to be covered by them.
const std::vector<unsigned int> allKinds = {0,   1,   2,   100, 200, 300, 301, 305,
                                            310, 311, 312, 400, 410, 600, 7};

TEST(TypePropertyTest, NamesAndNumbers) {
    // The last three kinds have no name, so their decimal digits serve as the name. The values
    // above 2147483647 show that the number is written and read as unsigned: 4294967295 has to
    // come back as itself and not as -1.
    const std::vector<std::pair<unsigned int, std::string>> names = {
        {0, "none"},
        {1, "colorRGB"},
        {2, "colorGrayscale"},
        {100, "layer"},
        {200, "transparency"},
        {300, "sound"},
        {301, "soundPolarized"},
        {305, "soundAmplitude"},
        {310, "soundBarrier"},
        {311, "soundReflected"},
        {312, "soundDamping"},
        {400, "kelvin"},
        {410, "electroMagnetic"},
        {600, "checksum"},
        {7, "7"},
        {4000000000u, "4000000000"},
        {4294967295u, "4294967295"},
    };
    // Number to name and name to number are checked on the same pair, so the two directions can't
    // drift apart.
    for (const auto& name : names) {
        EXPECT_EQ(cTypeProperty(name.first).getNameOfProperty(), name.second);
        EXPECT_EQ(cTypeProperty(name.first).getNumberOfProperty(), name.first);
        EXPECT_EQ(cTypeProperty::getNumberForPropertyName(name.second), name.first);
    }
    // Text that is no known name is read as a number: leading blanks and trailing letters are
    // skipped, so " 42abc" gives 42, while text not starting with a number gives 0. Names are case
    // sensitive, hence 0 for "colorrgb". A negative number wraps around: -2 becomes 4294967296 - 2
    // = 4294967294.
    const std::vector<std::pair<std::string, unsigned int>> texts = {
        {"", 0}, {"colorrgb", 0}, {" 42abc", 42}, {"abc7", 0}, {"-2", 4294967294u}};
    for (const auto& text : texts) {
        EXPECT_EQ(cTypeProperty::getNumberForPropertyName(text.first), text.second) << text.first;
    }
}

// The size of a record depends on the kind alone: up to 255 it is stored in one byte, above that
// in eight. Each record is written, compared byte for byte, read back and then read again in every
// shortened length.
TEST(TypePropertyTest, RecordWidths) {
    struct Case {
        unsigned int uiKind;
        std::string record;
    };
    // 255 and 256 lie on both sides of the width limit. The short form takes 8 + 8 = 16 bits, the
    // long one 8 + 64 = 72 bits, even for 256, which would fit into two bytes.
    const std::vector<Case> cases = {
        {0, bytes({0x22, 0x00})},         {1, bytes({0x22, 0x01})},
        {255, bytes({0x22, 0xFF})},       {256, bytes({0x24}) + le64(256)},
        {600, bytes({0x24}) + le64(600)}, {0xFFFFFFFF, bytes({0x24}) + le64(0xFFFFFFFF)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.uiKind);
        // Three dimensions are given, but the expected records have no place for them: the binary
        // form doesn't keep the dimension count.
        const cTypeProperty type(test.uiKind, 3);
        const Stored stored = store(type);
        ASSERT_TRUE(stored.bOk);
        EXPECT_EQ(stored.data, test.record);
        // getCompressedSize() has to announce exactly the number of bits that storing writes,
        // header byte included.
        EXPECT_EQ(stored.ulBits, type.getCompressedSize());
        EXPECT_EQ(stored.ulBits, test.uiKind <= 255 ? 16u : 72u);
        int iStatus = 0;
        std::unique_ptr<cTypeElement> read = restoreType(stored.data, iStatus);
        EXPECT_EQ(iStatus, 0);
        // A fatal check, because asProperty() dereferences the pointer in the next step.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(asProperty(read).getNumberOfProperty(), test.uiKind);
        // Cuts the record after each byte but the last: once for the two byte form, eight times
        // for the nine byte form. A cut inside the number has to give -2 and not a kind made up
        // from the bytes present.
        for (size_t uiLength = 1; uiLength < stored.data.size(); ++uiLength) {
            std::unique_ptr<cTypeElement> cut =
                restoreType(stored.data.substr(0, uiLength), iStatus);
            EXPECT_EQ(iStatus, -2) << "length " << uiLength;
        }
    }
}

// Reads into an existing object, which shows what a failed read leaves behind: the kind stays as
// it was.
TEST(TypePropertyTest, ReaderForms) {
    struct Case {
        std::string name;
        std::string data;
        int iStatus;
        unsigned int uiKind;
    };
    // The reader accepts more header bytes than the writer test expects: 0x20 and 0x26 are
    // followed by 64 bits like 0x24, and 0x23 is read like 0x22. Of a 64 bit number just the low
    // 32 bits are kept, so 0x100000007 becomes 7.
    const std::vector<Case> cases = {
        {"form0Is64Bits", bytes({0x20}) + le64(0x100000007ULL), 0, 7},
        {"form6Is64Bits", bytes({0x26}) + le64(410), 0, 410},
        {"bit0Ignored", bytes({0x23, 0x05}), 0, 5},
        {"form6Short", bytes({0x26, 0x01, 0x00}), -2, 99},
        {"otherKindByte", bytes({0x28, 0x01}), -2, 99},
        {"dimensionByte", bytes({0x0E}), -2, 99},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // No record holds 99, so finding it afterwards proves that the read didn't touch the kind.
        cTypeProperty type(99);
        Reader reader(test.data);
        EXPECT_EQ(type.restore(reader), test.iStatus);
        EXPECT_EQ(type.getNumberOfProperty(), test.uiKind);
    }
}

TEST(TypePropertyTest, XmlText) {
    EXPECT_EQ(xmlText(cTypeProperty(1)), "<property name=\"colorRGB\" />\n");
    EXPECT_EQ(xmlText(cTypeProperty(7)), "<property name=\"7\" />\n");
    // With a domain the element is no longer closed in itself but encloses the text of the domain.
    // The expected text is built from the domain's own output, so just the enclosing tags are
    // tested here.
    const std::unique_ptr<cDomain> domain(naturals(3));
    EXPECT_EQ(xmlText(cTypeProperty(1), domain.get()),
              "<property name=\"colorRGB\" >\n" + xmlText(*domain) + "</property>\n");
}

TEST(TypePropertyTest, XmlReader) {
    // The temporary unique_ptr lives until the end of the statement, so the text is complete
    // before the domain is deleted.
    const std::string five = xmlText(*std::unique_ptr<cDomain>(naturals(5)));
    const std::string two = xmlText(*std::unique_ptr<cDomain>(naturals(2)));
    struct Case {
        std::string name;
        std::string text;
        bool bRestoreDomain;
        int iStatus;
        unsigned int uiKind;
        size_t uiUnits;
    };
    // Status 2 reports missing content, yet reading goes on: without a name the kind becomes 0,
    // without a requested domain the kind is still set. The unit counts of 301 and 410 reveal the
    // dimensions, as 4 + (dimensions - 1) but at least 4. Four dimensions give 7 units, so 7 means
    // the dimensions were kept; a vector of 5 gives two dimensions, one of 2 falls back to 4 units
    // and a scalar gives 5.
    const std::vector<Case> cases = {
        {"colour", "<property name=\"colorRGB\" />", false, 0, 1, 3},
        {"number", "<property name=\"7\"/>", false, 0, 7, 1},
        {"unknownName", "<property name=\"foo\"/>", false, 0, 0, 1},
        {"nameMissing", "<property/>", false, 2, 0, 1},
        {"electroMagneticOf5", "<property name=\"electroMagnetic\">" + five + "</property>", true,
         0, 410, 5},
        {"electroMagneticOf2", "<property name=\"electroMagnetic\">" + two + "</property>", true, 0,
         410, 4},
        {"soundPolarizedOf5", "<property name=\"soundPolarized\">" + five + "</property>", true, 0,
         301, 5},
        {"domainNotAsked", "<property name=\"soundPolarized\">" + two + "</property>", false, 0,
         301, 7},
        {"domainMissing", "<property name=\"soundPolarized\"/>", true, 2, 301, 7},
        {"scalarDomain", "<property name=\"soundPolarized\"><naturalNumberB bit=\"8\"/></property>",
         true, 0, 301, 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Four dimensions before reading: only a domain read sets them anew.
        cTypeProperty type(99, 4);
        Xml xml(test.text);
        // Reset for each case, so that a warning from the case before can't pass for this one.
        int iStatus = 0;
        std::unique_ptr<cDomain> domain(
            type.restoreXmlWithDomain(xml.root(), iStatus, test.bRestoreDomain));
        EXPECT_EQ(iStatus, test.iStatus);
        EXPECT_EQ(type.getNumberOfProperty(), test.uiKind);
        // For these two kinds the number of units follows the dimensions; the class is asked for
        // its units because that makes the dimensions visible.
        if (test.uiKind == 301 || test.uiKind == 410) {
            EXPECT_EQ(type.getUnit().size(), test.uiUnits);
        }
    }
    // A wrong element name is an error and not a warning: the status is -2, no domain is returned
    // and the old kind 5 remains.
    cTypeProperty type(5);
    Xml xml("<propertys name=\"colorRGB\"/>");
    int iStatus = 0;
    EXPECT_EQ(type.restoreXmlWithDomain(xml.root(), iStatus, true), nullptr);
    EXPECT_EQ(iStatus, -2);
    EXPECT_EQ(type.getNumberOfProperty(), 5u);
}

TEST(TypePropertyTest, XmlRoundTripOfEveryKind) {
    for (unsigned int uiKind : allKinds) {
        SCOPED_TRACE(uiKind);
        const cTypeProperty type(uiKind, 3);
        std::unique_ptr<cDomain> standard(type.getStandardDomain());
        // The property element has no attribute for the dimensions. They come back through the
        // domain: kind 301 with three dimensions writes a standard domain of 6 elements, from
        // which the reader finds three dimensions again.
        const XmlRead read = restoreTypeXml(xmlText(type, standard.get()), true);
        EXPECT_EQ(read.status, 0);
        ASSERT_NE(read.type, nullptr);
        EXPECT_TRUE(*read.type == type);
        // Equality of types ignores the dimensions, so a lost dimension would show up only in the
        // units.
        EXPECT_EQ(asProperty(read.type).getUnit(), type.getUnit());
        ASSERT_NE(read.domain, nullptr);
        EXPECT_TRUE(*read.domain == *standard);
    }
}

TEST(TypePropertyTest, DomainFitsTheDimensions) {
    struct Case {
        std::string name;
        unsigned int uiKind;
        unsigned int uiElements;
        bool bVector;
        size_t uiUnits;
    };
    // The type handed in has two dimensions, which would mean 5 units for 301 and 410. The results
    // 6 and 4 therefore prove that the element count of the domain decides. Three elements are
    // fewer than the four fixed ones and still give 4 units. Colour keeps its 3 units for any of
    // these domains, here one with 6 elements.
    const std::vector<Case> cases = {
        {"polarizedOf6", 301, 6, true, 6},     {"polarizedOf3", 301, 3, true, 4},
        {"polarizedScalar", 301, 0, false, 5}, {"electroOf4", 410, 4, true, 4},
        {"colourOf6", 1, 6, true, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<cDomain> domain(test.bVector ? naturals(test.uiElements) : natural(8));
        const cTypeProperty type(cTypeProperty(test.uiKind, 2), *domain);
        EXPECT_EQ(type.getNumberOfProperty(), test.uiKind);
        EXPECT_EQ(type.getUnit().size(), test.uiUnits);
    }
}

TEST(TypePropertyTest, UnitsAndStandardDomains) {
    struct Case {
        unsigned int uiKind;
        unsigned int uiDimensions;
        tUnits units;
        std::vector<cDomain*> elements;
    };
    // Kinds 301 and 410 have four fixed entries and one more "radian" for each dimension after the
    // first: 301 with 3 gives 4 + 2 = 6, 410 with 2 gives 4 + 1 = 5. With 0 dimensions 301 stays
    // at 4; an unsigned 0 - 1 would wrap around to a huge count. Units and domain elements have to
    // match in number and order.
    const std::vector<Case> cases = {
        {0, 2, {""}, {natural(16)}},
        {1, 2, {"red", "green", "blue"}, {natural(8), natural(8), natural(8)}},
        {2, 2, {"white"}, {natural(8)}},
        {100, 2, {"layer"}, {natural(4)}},
        {200, 2, {"fraction"}, {natural(8)}},
        {300,
         2,
         {"1/s", "Pa", "radian", "s"},
         {natural(16), natural(32), natural(16, d2PowMinus16), natural(32, d2PowMinus8)}},
        {301,
         3,
         {"1/s", "Pa", "radian", "s", "radian", "radian"},
         {natural(16), natural(32), natural(16, d2PowMinus16), natural(32, d2PowMinus8),
          natural(16, d2PowMinus16), natural(16, d2PowMinus16)}},
        {301,
         0,
         {"1/s", "Pa", "radian", "s"},
         {natural(16), natural(32), natural(16, d2PowMinus16), natural(32, d2PowMinus8)}},
        {305, 2, {""}, {natural(16)}},
        {310, 2, {"m/s"}, {natural(16)}},
        {311, 2, {"fraction"}, {natural(16, d2PowMinus16)}},
        {312, 2, {"fraction"}, {natural(16, d2PowMinus16)}},
        {400, 2, {"K"}, {natural(16, d2PowMinus4)}},
        {410,
         2,
         {"1/s", "cd", "radian", "s", "radian"},
         {natural(64), natural(64, d2PowMinus16), natural(16, d2PowMinus16),
          natural(32, d2PowMinus8), natural(16, d2PowMinus16)}},
        {410,
         1,
         {"1/s", "cd", "radian", "s"},
         {natural(64), natural(64, d2PowMinus16), natural(16, d2PowMinus16),
          natural(32, d2PowMinus8)}},
        {600, 2, {"type", "bits", "bits"}, {natural(4), natural(8), natural(8)}},
        {7, 2, {""}, {natural(16)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.uiKind) + " with " + std::to_string(test.uiDimensions));
        const cTypeProperty type(test.uiKind, test.uiDimensions);
        EXPECT_EQ(type.getUnit(), test.units);
        std::unique_ptr<cDomain> standard(type.getStandardDomain());
        std::unique_ptr<cDomain> expected(vectorOf(test.elements));
        // Compares the domains by value, so a change of a bit width, a factor or the order in a
        // standard domain fails here.
        EXPECT_TRUE(*standard == *expected);
    }
}

TEST(TypePropertyTest, EveryStandardDomainIsCompatible) {
    for (unsigned int uiKind : allKinds) {
        // 0 and 1 dimensions lie at the lower bound, where no direction is added, 2 and 3 in the
        // range where the domain grows.
        for (unsigned int uiDimensions = 0; uiDimensions <= 3; ++uiDimensions) {
            const cTypeProperty type(uiKind, uiDimensions);
            std::unique_ptr<cDomain> standard(type.getStandardDomain());
            EXPECT_TRUE(type.isCompatible(*standard)) << uiKind << " with " << uiDimensions;
        }
    }
}

TEST(TypePropertyTest, Compatibility) {
    struct Case {
        std::string name;
        unsigned int uiKind;
        unsigned int uiDimensions;
        // A function instead of a pointer, so that a domain is created only when its case runs and
        // then belongs to that case alone.
        std::function<cDomain*()> domain;
        bool bCompatible;
    };
    // Compatibility looks at the count and the sort of the elements, not at their width: sound
    // accepts four 8 bit elements although its standard domain uses 16 and 32 bits. Kinds 0 and 7
    // take any of the flat vectors here, even the empty one for 0. For 301 the count has to match
    // the dimensions: 4 with 0, 6 with 3, while 3 and 5 are refused.
    const std::vector<Case> cases = {
        {"colourOf3", 1, 2, [] { return naturals(3); }, true},
        {"colourNested", 1, 2,
         [] {
             // The count of three is right; the vector in the middle is what makes the domain
             // unfit.
             return vectorOf({natural(8), naturals(1), natural(8)});
         },
         false},
        {"colourOf4", 1, 2, [] { return naturals(4); }, false},
        {"colourOpenEndOf3", 1, 2,
         [] {
             return vectorOf({natural(8), natural(8), natural(8)}, true);
         },
         true},
        {"colourScalar", 1, 2, [] { return natural(8); }, false},
        {"greyOf1", 2, 2, [] { return naturals(1); }, true},
        {"checksumSigned", 600, 2,
         [] {
             // The bit widths equal those of the standard domain, so the refusal comes from the
             // signed elements alone.
             return vectorOf({new qel::cDomainIntegerBit(4), new qel::cDomainIntegerBit(8),
                              new qel::cDomainIntegerBit(8)});
         },
         false},
        {"checksumNaturalMaximum", 600, 2,
         [] {
             // A natural number given by its maximum instead of its bits is accepted as well, so
             // the check must not insist on one class of natural numbers.
             return vectorOf({natural(4), new qel::cDomainNaturalNumber(255), natural(8)});
         },
         true},
        {"checksumOf4", 600, 2, [] { return naturals(4); }, false},
        {"noneOf0", 0, 2, [] { return naturals(0); }, true},
        {"noneOf5", 0, 2, [] { return naturals(5); }, true},
        {"noneNested", 0, 2, [] { return vectorOf({naturals(2)}); }, false},
        {"otherOf9", 7, 2, [] { return naturals(9); }, true},
        {"soundOf4", 300, 2, [] { return naturals(4); }, true},
        {"soundOf5", 300, 2, [] { return naturals(5); }, false},
        {"polarizedOf4With0", 301, 0, [] { return naturals(4); }, true},
        {"polarizedOf3With0", 301, 0, [] { return naturals(3); }, false},
        {"polarizedOf6With3", 301, 3, [] { return naturals(6); }, true},
        {"polarizedOf5With3", 301, 3, [] { return naturals(5); }, false},
        {"electroOf4With1", 410, 1, [] { return naturals(4); }, true},
        {"electroOf5With2", 410, 2, [] { return naturals(5); }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<cDomain> domain(test.domain());
        EXPECT_EQ(cTypeProperty(test.uiKind, test.uiDimensions).isCompatible(*domain),
                  test.bCompatible);
    }
}

TEST(TypePropertyTest, EqualityIgnoresDimensions) {
    EXPECT_TRUE(cTypeProperty(1, 2) == cTypeProperty(1, 3));
    EXPECT_TRUE(cTypeProperty(1, 2).equal(cTypeProperty(1, 3)));
    EXPECT_TRUE(cTypeProperty(1, 2).equalElementType(cTypeProperty(1, 3)));
    EXPECT_FALSE(cTypeProperty(1) == cTypeProperty(2));
    EXPECT_FALSE(cTypeProperty(1).equalElementType(cTypeProperty(2)));
    // A type element of another class has to compare as different, not fail in a cast.
    EXPECT_FALSE(cTypeProperty(10) == qel::cTypeVariable());
    EXPECT_TRUE(cTypeProperty(410, 3) ==
                *std::unique_ptr<cTypeProperty>(cTypeProperty(410, 3).clone()));
    // Comparing the clone with == can't show whether the dimensions were copied; the 4 + 2 = 6
    // units can.
    EXPECT_EQ(std::unique_ptr<cTypeProperty>(cTypeProperty(301, 3).clone())->getUnit().size(), 6u);
    EXPECT_TRUE(cTypeProperty(1).isInherited());
    EXPECT_EQ(cTypeProperty(1).getType(), 6u);
}

TEST(TypePropertyTest, OverwritingAndEvaluation) {
    struct Case {
        unsigned int uiKind;
        unsigned int uiOther;
        bool bOverwritten;
    };
    // The two colour kinds overwrite each other as well as themselves. Other overwriting kinds
    // match just their own number, and 300, 410, 7 and 0 don't even overwrite themselves.
    const std::vector<Case> cases = {
        {2, 1, true},      {1, 2, true},     {1, 1, true},     {1, 200, false},
        {300, 300, false}, {600, 600, true}, {600, 1, false},  {200, 200, true},
        {100, 200, false}, {310, 310, true}, {311, 311, true}, {312, 312, true},
        {400, 400, true},  {7, 7, false},    {0, 0, false},    {410, 410, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.uiKind) + " by " + std::to_string(test.uiOther));
        const cTypeProperty type(test.uiKind);
        EXPECT_EQ(type.isOverwritenTyp(test.uiOther), test.bOverwritten);
        // The overload for a type must agree with the one for a number, whatever dimensions the
        // other type has.
        EXPECT_EQ(type.isOverwritenTyp(cTypeProperty(test.uiOther, 5)), test.bOverwritten);
    }
    for (unsigned int uiKind : allKinds) {
        SCOPED_TRACE(uiKind);
        const cTypeProperty type(uiKind, 3);
        std::list<unsigned int> overwriting;
        // Every type the list names has to be confirmed by isOverwritenTyp(), so list and query
        // can't contradict each other.
        for (const cTypeProperty& other : type.getOverwritenTyps()) {
            overwriting.push_back(other.getNumberOfProperty());
            EXPECT_TRUE(type.isOverwritenTyp(other));
        }
        std::list<unsigned int> expected;
        // Both colours give the same list in the same order, 1 before 2; the lists are compared
        // with their order. The remaining kinds name themselves or nothing.
        if (uiKind == 1 || uiKind == 2) {
            expected = {1, 2};
        } else if (cTypeProperty::isOverwriting(uiKind)) {
            expected = {uiKind};
        }
        EXPECT_EQ(overwriting, expected);
        EXPECT_EQ(type.isOverwriting(), !expected.empty());
        const bool bEvalued = uiKind != 0 && uiKind != 600;
        EXPECT_EQ(type.isEvalued(), bEvalued);
        EXPECT_EQ(cTypeProperty::isEvalued(uiKind), bEvalued);
    }
    // The loop takes its expectation for kinds other than colour from the static isOverwriting()
    // itself. These two fixed answers tie that function to known values.
    EXPECT_TRUE(cTypeProperty::isOverwriting(400));
    EXPECT_FALSE(cTypeProperty::isOverwriting(301));
}

TEST(TypePropertyTest, OrderByKind) {
    // The dimensions run against the kinds, 5 for the lower and 0 for the higher one, so an order
    // that looked at dimensions first would fail.
    const cTypeProperty colour(1, 5);
    const cTypeProperty grey(2, 0);
    EXPECT_TRUE(colour < grey);
    EXPECT_FALSE(grey < colour);
    // Equal kinds are not lower than each other, whatever their dimensions, as a strict order for
    // sorted containers requires.
    EXPECT_FALSE(colour < cTypeProperty(1, 2));
    EXPECT_TRUE(cTypeProperty::lowerTypeProperty(colour, grey));
    EXPECT_FALSE(cTypeProperty::lowerTypeProperty(grey, colour));
    // The pointer overload orders by the types pointed to, not by address.
    EXPECT_TRUE(cTypeProperty::lowerTypeProperty(&colour, &grey));
    EXPECT_FALSE(cTypeProperty::lowerTypeProperty(&grey, &colour));
    // Null sorts before every type used here, and two nulls count as equal, so neither is lower.
    // The casts below give the arguments the pointer type outright, since a bare nullptr has no
    // class type of its own.
    EXPECT_TRUE(cTypeProperty::lowerTypeProperty(nullptr, &colour));
    EXPECT_FALSE(cTypeProperty::lowerTypeProperty(&colour, nullptr));
    EXPECT_FALSE(cTypeProperty::lowerTypeProperty(static_cast<const cTypeProperty*>(nullptr),
                                                  static_cast<const cTypeProperty*>(nullptr)));
}

}  // namespace
