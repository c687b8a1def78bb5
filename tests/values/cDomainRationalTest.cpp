// The rational domain: decomposition into mantissa and exponent, value
// coding, both stored forms and their readers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomainInteger.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cReadBits.h"

namespace qel {
namespace {

using namespace qelTest;

// Mantissa -8..7 in 4 bits, exponent -4..3 in 3 bits.
cDomainRational smallDomain() {
    // The two ranges give a largest value of 7 * 2^3 = 56 and a smallest of -8 * 2^3 = -64, and a
    // coded value takes 4 + 3 = 7 bits. Expected numbers throughout the tests are derived from
    // these ranges, so changing one here means recomputing them.
    return cDomainRational(cDomainInteger(-8, 7), cDomainInteger(-4, 3));
}

struct DecomposeCase {
    double dValue;
    long long lMantissa;
    long long lExponent;
};

TEST(DomainRationalTest, DecomposesIntoThePairOfTheAlgorithm) {
    const cDomainRational domain = smallDomain();
    // A fraction left after scaling is cut toward zero: 13 is 6.5 * 2^1 and gives 6, -13 gives -6,
    // and 5.5 is 11 * 2^-1, whose mantissa 11 is halved to 5.5 and cut to 5 at exponent 0. A value
    // too small for the lowest exponent keeps that exponent with mantissa 0, as 0.0001 does, while
    // zero itself has the pair (0, 0).
    const std::vector<DecomposeCase> cases = {
        {0.75, 3, -2},                 // exact
        {100, 7, 3},                   // above the maximum 56
        {56, 7, 3},    {-100, -8, 3},  // below the minimum -64
        {-64, -8, 3},  {0.3, 4, -4},   // exponent -54 clamped, mantissa cut from 4.8
        {0.1, 1, -4},  {13, 6, 1},     // outside the mantissa range: halved
        {6, 3, 1},     {0, 0, 0},     {1, 1, 0},       {-0.75, -3, -2},
        {-13, -6, 1},  {5.5, 5, 0},   {0.0001, 0, -4},
    };
    for (const DecomposeCase& c : cases) {
        SCOPED_TRACE(c.dValue);
        // 99 lies outside both ranges, so an output that the call leaves unwritten fails the
        // comparison.
        long long lMantissa = 99;
        long long lExponent = 99;
        domain.decomposeDoubleQel(c.dValue, lMantissa, lExponent);
        EXPECT_EQ(lMantissa, c.lMantissa);
        EXPECT_EQ(lExponent, c.lExponent);
        // Computed from the expected pair, not from the returned one, so round() is checked
        // independently of decomposeDoubleQel(). For 0.3 this is 4 * 2^-4 = 0.25, which differs
        // from the input, so isElement() must be false there; for 0.75 the two agree and it must
        // be true.
        const double dRounded = std::ldexp(static_cast<double>(c.lMantissa), c.lExponent);
        EXPECT_EQ(domain.round(c.dValue), dRounded);
        EXPECT_EQ(domain.isElement(c.dValue), dRounded == c.dValue);

        // Stored in the 7 bits of the two sub-domains, read back as the rounding.
        Writer writer;
        // Storing succeeds for values outside the domain too: 100 is written as the pair of 56 and
        // reads back as 56.
        ASSERT_TRUE(domain.storeValue(c.dValue, writer.out, writer.cRest, writer.uiRestBits));
        EXPECT_EQ(writer.bitsWritten(), 7u);
        Reader reader(writer.finish());
        int iStatus = 0;
        EXPECT_EQ(domain.restoreValue(reader, iStatus), dRounded);
        EXPECT_EQ(iStatus, 0);
    }
}

// A value whose own pair (odd mantissa) lies inside both ranges is a domain
// value and keeps that pair, for mantissa ranges on both sides of zero and
// on one side.
TEST(DomainRationalTest, AValueOfAPairInsideTheRangesKeepsItsPair) {
    const std::vector<cDomainRational> domains = {
        smallDomain(),
        cDomainRational(cDomainInteger(3, 12), cDomainInteger(-2, 2)),
        cDomainRational(cDomainInteger(-6, -2), cDomainInteger(-1, 2)),
    };
    // Counts the pairs that pass the filter below, so that the test can't succeed by skipping
    // everything.
    unsigned int uiInside = 0;
    for (const cDomainRational& domain : domains) {
        const cDomainIntegerBasis& mantissa = *domain.getMantissaDomain();
        const cDomainIntegerBasis& exponent = *domain.getExponentDomain();
        for (long long m = -16; m <= 16; ++m) {
            for (long long e = -6; e <= 6; ++e) {
                // Moves factors of two from the mantissa into the exponent until the mantissa is
                // odd: 12 * 2^-2 becomes 6 * 2^-1 and then 3 * 2^0. Zero has no odd form, so it
                // gets exponent 0 and must be kept out of the loop, which would otherwise never
                // end.
                long long lOddM = m;
                long long lOddE = m == 0 ? 0 : e;
                for (; lOddM != 0 && lOddM % 2 == 0; lOddM /= 2) ++lOddE;
                // Values whose odd pair is out of range are left out because they may still be
                // representable through another pair. With mantissas 3 to 12, the value 8 has the
                // odd pair (1, 3), which doesn't fit, yet 4 * 2^1 does.
                if (!mantissa.isUnscaledElement(lOddM) || !exponent.isUnscaledElement(lOddE)) {
                    continue;
                }
                ++uiInside;
                // Uses the unreduced m and e, so the same value is reached by several routes: 12 *
                // 2^-2, 6 * 2^-1 and 3 * 2^0 must all decompose to (3, 0).
                const double dValue = std::ldexp(static_cast<double>(m), static_cast<int>(e));
                SCOPED_TRACE(dValue);
                long long lMantissa = 99;
                long long lExponent = 99;
                domain.decomposeDoubleQel(dValue, lMantissa, lExponent);
                EXPECT_EQ(lMantissa, lOddM);
                EXPECT_EQ(lExponent, lOddE);
                EXPECT_EQ(domain.round(dValue), dValue);
                EXPECT_TRUE(domain.isElement(dValue));
            }
        }
    }
    EXPECT_GT(uiInside, 100u);
}

TEST(DomainRationalTest, BoundsHaveNoTolerance) {
    const cDomainRational domain = smallDomain();
    EXPECT_EQ(domain.getMinimum(), -64);
    EXPECT_EQ(domain.getMaximum(), 56);
    EXPECT_EQ(domain.getNull(), 0);
    EXPECT_EQ(domain.getCompressedSizeForValue(), 7u);
    EXPECT_TRUE(domain.isInBoundaries(56));
    EXPECT_TRUE(domain.isInBoundaries(-64));
    // 56.5 would round to 56, but the boundary check looks at the value as given and not at its
    // rounding.
    EXPECT_FALSE(domain.isInBoundaries(56.5));
    EXPECT_FALSE(domain.isInBoundaries(-64.5));

    // Negative mantissa ranges take the other end of the exponent range.
    const cDomainRational negative(cDomainInteger(-6, -2), cDomainInteger(-1, 2));
    // The minimum is -6 * 2^2 = -24, but the maximum takes the smallest exponent, -2 * 2^-1 = -1,
    // because a larger exponent moves a negative value further from zero.
    EXPECT_EQ(negative.getMinimum(), -24);
    EXPECT_EQ(negative.getMaximum(), -1);
}

TEST(DomainRationalTest, DomainOfWidthZeroHoldsOnlyZero) {
    // With no bits on either side the single pair is (0, 0), so every input rounds to 0 * 2^0 = 0.
    const cDomainRational domain(cDomainNaturalNumberBit(0), cDomainNaturalNumberBit(0));
    for (double value : {-5.0, 0.0, 0.3, 1e300}) EXPECT_EQ(domain.round(value), 0.0) << value;
    EXPECT_EQ(domain.getCompressedSizeForValue(), 0u);
    Writer writer;
    // Storing still reports success although no bits are written, and 7.0 is coded as 0.
    EXPECT_TRUE(domain.storeValue(7.0, writer.out, writer.cRest, writer.uiRestBits));
    EXPECT_EQ(writer.bitsWritten(), 0u);
}

// Sub-domains at the ends of the 64-bit range: every loop ends, nothing overflows,
// and the result lies in both sub-domains.
TEST(DomainRationalTest, ExtremeSubDomainsStayDefined) {
    // The domain is held by shared_ptr because an initializer list copies its elements into the
    // vector, which a unique_ptr member would not allow.
    struct Case {
        const char* szName;
        std::shared_ptr<cDomainRational> domain;
    };
    // Takes the sub-domains by their common base so that the table can mix kinds. The arguments
    // are temporaries that are gone once the table is built, so the later queries rely on each
    // rational domain having sub-domains of its own.
    auto rational = [](const cDomainIntegerBasis& m, const cDomainIntegerBasis& e) {
        return std::make_shared<cDomainRational>(m, e);
    };
    // The full-range entry must stay first, since the end of the test picks it by index. The
    // others put one range at an edge: mantissas that can't be brought down to small numbers,
    // exponents far beyond what a double can have, or a sub-domain that holds just 0.
    const std::vector<Case> cases = {
        {"full",
         rational(cDomainInteger(LLONG_MIN, LLONG_MAX), cDomainInteger(LLONG_MIN, LLONG_MAX))},
        {"huge mMin", rational(cDomainInteger(1LL << 62, LLONG_MAX), cDomainInteger(-10, 10))},
        {"near LLONG_MIN",
         rational(cDomainInteger(LLONG_MIN, LLONG_MIN + 5), cDomainInteger(-3, 3))},
        {"natural 64", rational(cDomainNaturalNumberBit(64), cDomainIntegerBit(64))},
        {"narrow exponent at top",
         rational(cDomainIntegerBit(8), cDomainInteger(LLONG_MAX - 2, LLONG_MAX))},
        {"narrow exponent at bottom",
         rational(cDomainIntegerBit(8), cDomainInteger(LLONG_MIN, LLONG_MIN + 2))},
        {"exponent 0 only", rational(cDomainIntegerBit(3), cDomainNaturalNumberBit(0))},
        {"mantissa 0 only", rational(cDomainNaturalNumberBit(0), cDomainIntegerBit(64))},
    };
    // The fixed seed makes the sequence repeatable, so a failing value turns up again on the next
    // run.
    std::mt19937_64 random(7);
    // Covers both zeros, the infinities, NaN, the smallest subnormal and 9.3e18, which lies just
    // above 2^63 (about 9.22e18) and so doesn't fit a signed 64-bit integer.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.3,
                                  -13.0,
                                  1e300,
                                  -1e300,
                                  1e-300,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -2e18,
                                  9.3e18};
    // Random bit patterns, not random numbers, spread the values over the whole exponent range of
    // a double. NaN patterns are drawn again, as NaN is already in the fixed list.
    for (int i = 0; i < 200; ++i) {
        double value = 0;
        do {
            const unsigned long long ulBits = random();
            std::memcpy(&value, &ulBits, sizeof(value));
        } while (std::isnan(value));
        values.push_back(value);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const cDomainIntegerBasis& mantissa = *c.domain->getMantissaDomain();
        const cDomainIntegerBasis& exponent = *c.domain->getExponentDomain();
        for (double value : values) {
            long long lMantissa = 0;
            long long lExponent = 0;
            // Only membership in the two ranges is checked here, and it must hold for infinities
            // and NaN as well.
            c.domain->decomposeDoubleQel(value, lMantissa, lExponent);
            EXPECT_TRUE(mantissa.isUnscaledElement(lMantissa)) << value;
            EXPECT_TRUE(exponent.isUnscaledElement(lExponent)) << value;
        }
    }
    // With the full ranges every finite double is a domain value.
    const cDomainRational& full = *cases[0].domain;
    for (double value : values) {
        // A finite double is an integer of at most 53 bits times a power of two no lower than
        // 2^-1074, so both parts fit the full ranges. NaN has to be skipped in any case because it
        // never equals itself.
        if (std::isfinite(value)) {
            EXPECT_EQ(full.round(value), value);
        }
    }
}

TEST(DomainRationalTest, ShortValueReadGivesStatusMinus2) {
    const cDomainRational domain = smallDomain();
    for (const std::string& data : {std::string(), bytes({0x0F})}) {
        Reader reader(data);
        int iStatus = 0;
        if (!data.empty()) {
            unsigned int uiSkip = 0;
            // The mantissa takes 4 of the 6 remaining bits, which leaves 2 for an exponent that
            // needs 3.
            reader.readBits(uiSkip, 2);  // 6 bits left: the exponent is cut short
        }
        // A failed read returns 0.0, which is also a legal domain value, so a caller can detect
        // the failure only by the status.
        EXPECT_EQ(domain.restoreValue(reader, iStatus), 0.0);
        EXPECT_EQ(iStatus, -2);
    }
}

TEST(DomainRationalTest, RecordAndXmlForms) {
    const cDomainRational domain = smallDomain();
    Writer writer;
    ASSERT_TRUE(writer.put(domain));
    EXPECT_EQ(writer.bitsWritten(), domain.getCompressedSize());
    // One type byte for the rational domain, then 136 bits per integer sub-domain: a type byte and
    // two 64-bit bounds.
    EXPECT_EQ(domain.getCompressedSize(), 8u + 136 + 136);
    const std::string data = writer.finish();
    // The mantissa record comes before the exponent record, and each holds its minimum before its
    // maximum.
    EXPECT_EQ(data, bytes({0x80, 0x44}) + le64(static_cast<unsigned long long>(-8LL)) + le64(7) +
                        bytes({0x44}) + le64(static_cast<unsigned long long>(-4LL)) + le64(3));

    // Starts from a different domain, and the assertion below confirms it, so the later equality
    // can only come from the restore.
    cDomainRational restored(cDomainNaturalNumberBit(0), cDomainNaturalNumberBit(0));
    ASSERT_FALSE(restored == domain);
    EXPECT_EQ(restoreInto(restored, data), 0);
    EXPECT_TRUE(restored == domain);

    std::ostringstream out;
    ASSERT_TRUE(domain.storeXml(out));
    EXPECT_EQ(out.str(),
              "<rational>\n"
              "<integer min=\"-8\" max=\"7\" />\n"
              "<integer min=\"-4\" max=\"3\" />\n"
              "</rational>\n");
    const Xml xml(out.str());
    // The constructor has to set the status itself on success; the 99 would show if it didn't.
    int iStatus = 99;
    const cDomainRational fromXml(xml.root(), iStatus);
    EXPECT_EQ(iStatus, 0);
    EXPECT_TRUE(fromXml == domain);
    EXPECT_EQ(fromXml.getType(), "DomainRational");
    EXPECT_TRUE(fromXml.isScalar());
}

TEST(DomainRationalTest, Equality) {
    const cDomainRational domain = smallDomain();
    // clone() returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
    const std::unique_ptr<cDomainRational> copy(domain.clone());
    EXPECT_TRUE(*copy == domain);
    EXPECT_FALSE(domain == cDomainRational(cDomainInteger(-8, 7), cDomainInteger(-4, 4)));
    // Equality goes beyond the bounds: the same mantissa range with factor 2.0 differs, and so
    // does a 4-bit mantissa of another integer kind in the next check.
    EXPECT_FALSE(domain == cDomainRational(cDomainInteger(-8, 7, 2.0), cDomainInteger(-4, 3)));
    EXPECT_FALSE(domain == cDomainRational(cDomainIntegerBit(4), cDomainInteger(-4, 3)));
    EXPECT_FALSE(domain == cDomainInteger(-8, 7));
}

// Sub-records of every integer kind are taken, any other kind is rejected.
TEST(DomainRationalTest, RecordReaderChecksTheSubDomains) {
    struct Case {
        const char* szName;
        std::string data;
        int iStatus;
    };
    // Building blocks for the cases below, each a complete sub-record of one integer kind: its
    // type byte followed by a one-byte width or by 64-bit bounds.
    const std::string nnb = bytes({0x00, 0x03});
    const std::string nn = bytes({0x04}) + le64(5);
    const std::string ib = bytes({0x40, 0x04});
    const std::string in = bytes({0x44}) + le64(1) + le64(2);
    // The type byte 0x81 is accepted like 0x80, while 0x84 is rejected. A rational domain is not
    // allowed as its own sub-domain, so nesting fails with -2 like a vector or an unknown type.
    const std::vector<Case> cases = {
        {"nnb, nn", bytes({0x80}) + nnb + nn, 0},
        {"ib, int", bytes({0x81}) + ib + in, 0},
        {"factor record with width 9", bytes({0x80}) + bytes({0x02, 0x03, 0x09}) + nn, -2},
        {"vector mantissa", bytes({0x80, 0xC0, 0x00}) + nn, -2},
        {"vector exponent", bytes({0x80}) + nn + bytes({0xC0, 0x00}), -2},
        {"rational mantissa", bytes({0x80, 0x80}) + nnb + nnb + nnb, -2},
        {"unknown mantissa", bytes({0x80, 0x08}) + nnb, -2},
        {"wrong type byte", bytes({0x84}) + nnb + nnb, -2},
        {"integer type byte", bytes({0x44}) + nnb + nnb, -2},
    };
    for (const Case& c : cases) {
        // A fresh target for each case keeps a failed restore from affecting the next one.
        cDomainRational domain = smallDomain();
        EXPECT_EQ(restoreInto(domain, c.data), c.iStatus) << c.szName;
    }
}

TEST(DomainRationalTest, TruncatedRecordsGiveNegativeStatus) {
    const cDomainRational domain(cDomainIntegerBit(4, 0.5), cDomainNaturalNumber(9));
    Writer writer;
    ASSERT_TRUE(writer.put(domain));
    const std::string data = writer.finish();
    // Tries every proper prefix, from no data up to one byte short, so the cut falls in the type
    // byte, in the mantissa record with its factor and in the exponent record.
    for (size_t uiLength = 0; uiLength < data.size(); ++uiLength) {
        cDomainRational target = smallDomain();
        EXPECT_EQ(restoreInto(target, data.substr(0, uiLength)), -2) << uiLength;
    }
    cDomainRational target = smallDomain();
    EXPECT_EQ(restoreInto(target, data), 0);
    EXPECT_TRUE(target == domain);
    // A stream that is not good before the record.
    std::istringstream in("");
    // Reading from the empty stream sets its end and fail flags before the reader is used. That
    // gives -1, whereas the empty prefix above starts from a good stream and runs out of data,
    // which gives -2.
    in.get();
    cReadBits reader(in, 256);
    EXPECT_EQ(target.restore(reader), -1);
}

TEST(DomainRationalTest, XmlReaderChecksTheSubDomains) {
    struct Case {
        const char* szXml;
        int iStatus;
    };
    // A missing attribute of a known sub-domain, such as max or bit, gives the positive status 2.
    // A missing, unknown or non-integer sub-domain, or a wrong root element, gives -2.
    const std::vector<Case> cases = {
        {"<rational><naturalNumberB bit=\"3\"/><integerB bit=\"2\"/></rational>", 0},
        {"<rational><integer min=\"1\"/><naturalNumber max=\"3\"/></rational>", 2},
        {"<rational><naturalNumberB bit=\"3\"/><integerB/></rational>", 2},
        {"<rational><naturalNumberB bit=\"3\"/></rational>", -2},
        {"<rational/>", -2},
        {"<rational><vector elements=\"0\"/><integerB bit=\"2\"/></rational>", -2},
        {"<rational><integerB bit=\"2\"/><rational/></rational>", -2},
        {"<rational><unknown/><integerB bit=\"2\"/></rational>", -2},
        {"<rational><integerB bit=\"2\"/><unknown/></rational>", -2},
        {"<integer min=\"1\" max=\"2\"/>", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szXml);
        cDomainRational domain = smallDomain();
        EXPECT_EQ(restoreXmlInto(domain, c.szXml), c.iStatus);
        // The same document goes through the constructor as well, which must report the same
        // status as restoring into an existing domain.
        const Xml xml(c.szXml);
        int iStatus = 99;
        const cDomainRational constructed(xml.root(), iStatus);
        EXPECT_EQ(iStatus, c.iStatus);
    }
    cDomainRational domain = smallDomain();
    // A null element gives -1, distinct from the -2 for an element with the wrong content.
    EXPECT_EQ(domain.restoreXml(nullptr), -1);
}

}  // namespace
}  // namespace qel
