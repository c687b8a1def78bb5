// The four integer domains: bounds and rounding, value coding, the scaling
// factor, both stored forms of the records and their readers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomainInteger.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cReadBits.h"

namespace qel {
namespace {

using namespace qelTest;
using DomainPtr = std::shared_ptr<cDomainIntegerBasis>;

// The result is a pointer to the common base, so that one table can hold all four kinds. The
// argument types are deduced from the call, which is why the callers write suffixes such as 3u or
// 1ULL.
template <class tDomain, class... tArgs>
DomainPtr make(tArgs... args) {
    return std::make_shared<tDomain>(args...);
}

// The record, whose length must be the one the domain announces.
std::string storeSizedRecord(const cDomain& domain) {
    const Stored stored = store(domain);
    // These checks use EXPECT because the ASSERT macros return without a value and cannot stand in
    // a function that returns a string.
    EXPECT_TRUE(stored.bOk);
    EXPECT_EQ(stored.ulBits, domain.getCompressedSize());
    return stored.data;
}

// A domain of the same kind whose fields all differ from the usual test values.
DomainPtr otherOfSameKind(const cDomain& domain) {
    // A reader that forgets to set a field is caught because the old value stays visible in the
    // comparison. The factor 5.0 matters most: a record without a factor has to put it back to 1.
    // A type name not tested above ends in the integer domain.
    const std::string szType = domain.getType();
    if (szType == "DomainNaturalNumberBit") return make<cDomainNaturalNumberBit>(1u, 5.0);
    if (szType == "DomainNaturalNumber") return make<cDomainNaturalNumber>(1ULL, 5.0);
    if (szType == "DomainIntegerBit") return make<cDomainIntegerBit>(1u, 5.0);
    return make<cDomainInteger>(1LL, 2LL, 5.0);
}

// Bounds, null and sizes of each kind.
struct BoundsCase {
    // The table rows fill these fields by position. The fields with l are counted in steps and
    // those with d are the same bounds times the factor. Null is the value of the range nearest to
    // zero: 0 for -3..4, but 3 for 3..10 and -1 for -5..-1. The value bits are the width of one
    // coded value, the record bits the size of the stored domain itself.
    const char* szName;
    std::function<DomainPtr()> create;
    long long lMin, lMax, lNull;
    double dMin, dMax, dNull;
    unsigned int uiValueBits;
    unsigned long ulRecordBits;
};

TEST(DomainIntegerTest, BoundsNullAndSizes) {
    // LLONG_MAX has no exact double and rounds up to 2^63. Its negative is therefore exactly
    // LLONG_MIN as a double, which is why -kMax63 can serve as the lower bound.
    const double kMax63 = static_cast<double>(LLONG_MAX);
    // Record sizes add up as 8 bits of type and then the fields: 8 for a width, 64 for a maximum,
    // 128 for two bounds. A factor with one-byte parts adds 24. Value widths follow the span: 1000
    // needs 10 bits, and -5..-1 spans 4 and needs 3. Above 64 bits the bounds saturate, but the
    // width is still reported as given.
    const std::vector<BoundsCase> cases = {
        {"nnb3 x0.5", [] { return make<cDomainNaturalNumberBit>(3u, 0.5); }, 0, 7, 0, 0, 3.5, 0, 3,
         40},
        {"nnb0", [] { return make<cDomainNaturalNumberBit>(0u); }, 0, 0, 0, 0, 0, 0, 0, 16},
        {"nnb63", [] { return make<cDomainNaturalNumberBit>(63u); }, 0, LLONG_MAX, 0, 0, kMax63, 0,
         63, 16},
        {"nnb64 saturates", [] { return make<cDomainNaturalNumberBit>(64u); }, 0, LLONG_MAX, 0, 0,
         kMax63, 0, 64, 16},
        {"nn0", [] { return make<cDomainNaturalNumber>(0ULL); }, 0, 0, 0, 0, 0, 0, 0, 72},
        {"nn1000 x3", [] { return make<cDomainNaturalNumber>(1000ULL, 3.0); }, 0, 1000, 0, 0, 3000,
         0, 10, 72 + 24},
        {"nn max saturates", [] { return make<cDomainNaturalNumber>(ULLONG_MAX); }, 0, LLONG_MAX, 0,
         0, kMax63, 0, 64, 72},
        {"ib4", [] { return make<cDomainIntegerBit>(4u); }, -8, 7, 0, -8, 7, 0, 4, 16},
        {"ib0", [] { return make<cDomainIntegerBit>(0u); }, 0, 0, 0, 0, 0, 0, 0, 16},
        {"ib1", [] { return make<cDomainIntegerBit>(1u); }, -1, 0, 0, -1, 0, 0, 1, 16},
        {"ib64", [] { return make<cDomainIntegerBit>(64u); }, LLONG_MIN, LLONG_MAX, 0, -kMax63,
         kMax63, 0, 64, 16},
        {"ib70 saturates", [] { return make<cDomainIntegerBit>(70u); }, LLONG_MIN, LLONG_MAX, 0,
         -kMax63, kMax63, 0, 70, 16},
        {"int 3..10", [] { return make<cDomainInteger>(3LL, 10LL); }, 3, 10, 3, 3, 10, 3, 3, 136},
        {"int -5..-1 x0.5", [] { return make<cDomainInteger>(-5LL, -1LL, -0.5); }, -5, -1, -1, -2.5,
         -0.5, -0.5, 3, 136 + 24},
        {"int (10, 3) swapped", [] { return make<cDomainInteger>(10LL, 3LL); }, 3, 10, 3, 3, 10, 3,
         3, 136},
        {"int -3..4", [] { return make<cDomainInteger>(-3LL, 4LL); }, -3, 4, 0, -3, 4, 0, 3, 136},
        {"int full", [] { return make<cDomainInteger>(LLONG_MIN, LLONG_MAX); }, LLONG_MIN,
         LLONG_MAX, 0, -kMax63, kMax63, 0, 64, 136},
        {"int 5..5", [] { return make<cDomainInteger>(5LL, 5LL); }, 5, 5, 5, 5, 5, 5, 0, 136},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.szName);
        const DomainPtr domain = c.create();
        EXPECT_EQ(domain->getMinimumUnscaled(), c.lMin);
        EXPECT_EQ(domain->getMaximumUnscaled(), c.lMax);
        EXPECT_EQ(domain->getNullUnscaled(), c.lNull);
        // Exact comparison is right here, because the factors 0.5 and 3 and their products with
        // the small bounds are all exact in a double.
        EXPECT_EQ(domain->getMinimum(), c.dMin);
        EXPECT_EQ(domain->getMaximum(), c.dMax);
        EXPECT_EQ(domain->getNull(), c.dNull);
        EXPECT_EQ(domain->getCompressedSizeForValue(), c.uiValueBits);
        EXPECT_EQ(domain->getCompressedSize(), c.ulRecordBits);
        EXPECT_TRUE(domain->isScalar());
        EXPECT_FALSE(domain->isVector());
        EXPECT_FALSE(domain->isReference());
    }
}

TEST(DomainIntegerTest, ConstructorCorrectsTheFactor) {
    // The constructor turns the factor 0 into 1 and drops a minus sign. The record reader makes no
    // such correction for 0, so code working on restored domains still has to cope with it.
    EXPECT_EQ(cDomainNaturalNumberBit(3, 0.0).getScalingFactor(), 1.0);
    EXPECT_EQ(cDomainIntegerBit(3, -0.25).getScalingFactor(), 0.25);
    EXPECT_EQ(cDomainInteger(1, 2).getScalingFactor(), 1.0);
}

struct RoundCase {
    const char* szName;
    std::function<DomainPtr()> create;
    double dValue;
    double dRounded;
};

TEST(DomainIntegerTest, RoundGoesToTheNearerMultipleTiesTowardZero) {
    // In steps these ranges are 0..7, -8..7 and 3..10, which the factors 0.5, 1 and 0.25 turn into
    // 0..3.5, -8..7 and 0.75..2.5.
    auto nnb3 = [] { return make<cDomainNaturalNumberBit>(3u, 0.5); };
    auto ib4 = [] { return make<cDomainIntegerBit>(4u); };
    auto int3to10 = [] { return make<cDomainInteger>(3LL, 10LL, 0.25); };
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    // A tie goes to the multiple nearer zero: 1.25 is 2.5 steps of 0.5 and becomes 2 steps, or
    // 1.0, and -2.5 becomes -2. Values outside the range, infinities included, land on the nearer
    // bound. NaN has no nearer bound and gives 0 here.
    const std::vector<RoundCase> cases = {
        {"nnb 1.26", nnb3, 1.26, 1.5},
        {"nnb tie 1.25", nnb3, 1.25, 1.0},
        {"nnb tie 1.75", nnb3, 1.75, 1.5},
        {"nnb below", nnb3, -7, 0},
        {"nnb above", nnb3, 100, 3.5},
        {"nnb max", nnb3, 3.5, 3.5},
        {"nnb NaN", nnb3, kNaN, 0},
        {"nnb inf", nnb3, kInf, 3.5},
        {"ib tie -2.5", ib4, -2.5, -2},
        {"ib -2.6", ib4, -2.6, -3},
        {"ib tie 2.5", ib4, 2.5, 2},
        {"ib 7.6", ib4, 7.6, 7},
        {"ib -9", ib4, -9, -8},
        {"ib -inf", ib4, -kInf, -8},
        {"int below", int3to10, 0, 0.75},
        {"int 1.3", int3to10, 1.3, 1.25},
        {"int tie 1.125", int3to10, 1.125, 1.0},
        {"int 2.6", int3to10, 2.6, 2.5},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.szName);
        const DomainPtr domain = c.create();
        EXPECT_EQ(domain->round(c.dValue), c.dRounded);
        // A value belongs to the domain exactly when rounding leaves it unchanged. For NaN the
        // right side is false by itself, since NaN compares unequal to everything.
        EXPECT_EQ(domain->isElement(c.dValue), c.dValue == c.dRounded);
    }
}

TEST(DomainIntegerTest, IsInBoundariesAllowsOneStep) {
    // Two bits hold 0..3, and one step of 1 on either side allows -1..4.
    const cDomainNaturalNumberBit nnb2(2);
    EXPECT_TRUE(nnb2.isInBoundaries(-1));
    EXPECT_TRUE(nnb2.isInBoundaries(4));
    EXPECT_FALSE(nnb2.isInBoundaries(-1.5));
    EXPECT_FALSE(nnb2.isInBoundaries(4.5));
    // The tolerance is one scaled step, not 1: the bounds are 1.5 and 5.0 with steps of 0.5, so
    // the limits are 1.0 and 5.5.
    const cDomainInteger int3to10(3, 10, 0.5);
    EXPECT_TRUE(int3to10.isInBoundaries(1.0));
    EXPECT_FALSE(int3to10.isInBoundaries(0.9));
    EXPECT_TRUE(int3to10.isInBoundaries(5.5));
    EXPECT_FALSE(int3to10.isInBoundaries(5.6));
}

TEST(DomainIntegerTest, UnscaledRoundingClampsMinimumFirst) {
    // The minimum is compared first. With ordered bounds this makes no difference, but for bounds
    // read the wrong way round it decides which of the two a value lands on.
    const cDomainInteger domain(-3, 4);
    EXPECT_EQ(domain.roundUnscaled(LLONG_MIN), -3);
    EXPECT_EQ(domain.roundUnscaled(LLONG_MAX), 4);
    EXPECT_EQ(domain.roundUnscaled(2), 2);
    EXPECT_TRUE(domain.isUnscaledElement(-3));
    EXPECT_FALSE(domain.isUnscaledElement(5));
    // The method scale clamps the step count before it multiplies: 9 becomes 4, then 4 * 1.0.
    EXPECT_EQ(domain.scale(9), 4.0);
}

// A value written by storeValue: the field and its width, and what reads back.
struct CodingCase {
    // The field is the raw unsigned number expected in the stream, the last member the scaled
    // value after reading. They differ from the given value where that is clamped or shifted.
    const char* szName;
    std::function<DomainPtr()> create;
    double dValue;
    unsigned long long ulField;
    double dReadBack;
};

TEST(DomainIntegerTest, ValueCodingOfEachKind) {
    // The coding depends on where the range lies. If zero is outside it, the offset from the
    // minimum is written: in 3..10 the value 10 becomes 7, in -5..-1 the value -1 becomes 4. If
    // the range -3..4 holds zero, values from 0 up stand as they are and negative ones wrap within
    // the three bits, so -3 becomes 8 - 3 = 5.
    auto int3to10 = [] { return make<cDomainInteger>(3LL, 10LL); };
    auto intM5toM1 = [] { return make<cDomainInteger>(-5LL, -1LL); };
    auto intM3to4 = [] { return make<cDomainInteger>(-3LL, 4LL); };
    auto ib4 = [] { return make<cDomainIntegerBit>(4u); };
    auto ib64 = [] { return make<cDomainIntegerBit>(64u); };
    auto intFull = [] { return make<cDomainInteger>(LLONG_MIN, LLONG_MAX); };
    auto nn5 = [] { return make<cDomainNaturalNumber>(5ULL); };
    // This is -2^63, exact as a double, and so can go through storeValue and back without loss.
    const double kMin = -9223372036854775808.0;
    const std::vector<CodingCase> cases = {
        {"nnb 2.0 x0.5", [] { return make<cDomainNaturalNumberBit>(3u, 0.5); }, 2.0, 4, 2.0},
        {"nnb clamps", [] { return make<cDomainNaturalNumberBit>(3u); }, 9, 7, 7},
        {"nnb64 max", [] { return make<cDomainNaturalNumberBit>(64u); }, 1e30,
         static_cast<unsigned long long>(LLONG_MAX), static_cast<double>(LLONG_MAX)},
        {"nn 5", nn5, 5, 5, 5},
        {"nn clamps to max", nn5, 6, 5, 5},
        {"nn0", [] { return make<cDomainNaturalNumber>(0ULL); }, 3, 0, 0},
        {"nn 2^40", [] { return make<cDomainNaturalNumber>(1ULL << 40); }, 1099511627775.0,
         1099511627775ULL, 1099511627775.0},
        {"ib -3", ib4, -3, 13, -3},
        {"ib 7", ib4, 7, 7, 7},
        {"ib -8", ib4, -8, 8, -8},
        {"ib0", [] { return make<cDomainIntegerBit>(0u); }, -3, 0, 0},
        {"ib64 min", ib64, kMin, 1ULL << 63, kMin},
        {"ib64 -1", ib64, -1, ULLONG_MAX, -1},
        {"int 3", int3to10, 3, 0, 3},
        {"int 10", int3to10, 10, 7, 10},
        {"int -5", intM5toM1, -5, 0, -5},
        {"int -1", intM5toM1, -1, 4, -1},
        {"int -3", intM3to4, -3, 5, -3},
        {"int -2", intM3to4, -2, 6, -2},
        {"int -1 of -3..4", intM3to4, -1, 7, -1},
        {"int 0", intM3to4, 0, 0, 0},
        {"int 4", intM3to4, 4, 4, 4},
        {"int full -1", intFull, -1, ULLONG_MAX, -1},
        {"int full min", intFull, kMin, 1ULL << 63, kMin},
        {"int full 5", intFull, 5, 5, 5},
    };
    for (const CodingCase& c : cases) {
        SCOPED_TRACE(c.szName);
        const DomainPtr domain = c.create();
        const unsigned int uiBits = domain->getCompressedSizeForValue();
        Writer writer;
        // The writer's pending byte and its bit count are handed over by reference, so that values
        // whose width is no multiple of eight can follow each other without gaps.
        ASSERT_TRUE(domain->storeValue(c.dValue, writer.out, writer.cRest, writer.uiRestBits));
        EXPECT_EQ(writer.bitsWritten(), uiBits);
        const std::string data = writer.finish();
        // The field is also checked in the raw bytes. Reading it back alone would not notice an
        // error that the writing and the reading side shared.
        EXPECT_EQ(bitsAt(data, 0, uiBits), c.ulField);
        Reader reader(data);
        int iStatus = 0;
        EXPECT_EQ(domain->restoreValue(reader, iStatus), c.dReadBack);
        EXPECT_EQ(iStatus, 0);
    }
}

// The unscaled value is the nearest step count of the rounded value: with an
// inexact factor cutting toward zero would store some values one step low.
TEST(DomainIntegerTest, InexactFactorValuesRoundTrip) {
    // For example, 0.3 / 0.1 gives 2.9999999999999996 in doubles, so cutting off would store 2
    // steps where 3 are meant.
    const std::vector<DomainPtr> domains = {
        make<cDomainInteger>(-100000LL, 100000LL, 0.1),
        make<cDomainNaturalNumberBit>(20u, 0.1),
        make<cDomainIntegerBit>(24u, 0.3),
        make<cDomainNaturalNumber>(1000000ULL, 0.01),
    };
    for (const DomainPtr& domain : domains) {
        SCOPED_TRACE(domain->getType());
        Writer writer;
        std::vector<double> values;
        // The second term pushes most values off the multiples of 0.1, so rounding really has to
        // choose. The values run from about -300 to 300, which also makes the natural number
        // domains clamp the negative ones to 0.
        for (int i = -3000; i <= 3000; ++i) values.push_back(i * 0.1 + (i % 7) * 0.013);
        for (double value : values) {
            ASSERT_TRUE(domain->storeValue(value, writer.out, writer.cRest, writer.uiRestBits));
        }
        Reader reader(writer.finish());
        int iStatus = 0;
        // The values come back in the order of writing, since the stream holds no marks between
        // them. The expectation is the rounded value and not the original, as only whole steps are
        // stored.
        for (double value : values) {
            ASSERT_EQ(domain->restoreValue(reader, iStatus), domain->round(value)) << value;
        }
        EXPECT_EQ(iStatus, 0);
    }
}

TEST(DomainIntegerTest, WidthsAboveSixtyFourCannotCodeValues) {
    const std::vector<DomainPtr> domains = {make<cDomainNaturalNumberBit>(65u),
                                            make<cDomainIntegerBit>(100u)};
    for (const DomainPtr& domain : domains) {
        SCOPED_TRACE(domain->getType());
        Writer writer;
        EXPECT_FALSE(domain->storeValue(1, writer.out, writer.cRest, writer.uiRestBits));
        // The refusal has to come before the first bit is put out; otherwise the values already in
        // the stream would be followed by a piece of this one.
        EXPECT_EQ(writer.bitsWritten(), 0u);
        // The 256 bits here are enough for widths of 65 and 100, so the -2 comes from the width
        // and not from data that ended early.
        Reader reader(std::string(32, '\x01'));
        int iStatus = 0;
        EXPECT_EQ(domain->restoreValue(reader, iStatus), 0);
        EXPECT_EQ(iStatus, -2);
    }
}

TEST(DomainIntegerTest, NaturalFieldsReadBackClampedAndScaled) {
    // Every field of three bits, as a writer of the format may leave them:
    // above the maximum a field reads as the maximum, and the factor applies.
    struct Case {
        const char* szName;
        DomainPtr domain;
        std::vector<double> expected;
    };
    std::vector<Case> cases;
    // Three bits can hold 6 and 7 although the maximum is 5, and both read as 5. In the next row
    // the fields 5 to 7 are held at 4 and then halved to 2. Eight is the full range of the last
    // domain, so nothing is clamped there and field 7 gives 21.
    cases.push_back({"nn 5", make<cDomainNaturalNumber>(5ULL), {0, 1, 2, 3, 4, 5, 5, 5}});
    cases.push_back(
        {"nn 4 by 0.5", make<cDomainNaturalNumber>(4ULL, 0.5), {0, 0.5, 1, 1.5, 2, 2, 2, 2}});
    cases.push_back(
        {"nnb 3 by 3", make<cDomainNaturalNumberBit>(3u, 3.0), {0, 3, 6, 9, 12, 15, 18, 21}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ASSERT_EQ(c.domain->getCompressedSizeForValue(), 3u);
        Writer writer;
        for (unsigned int uiField = 0; uiField < 8; ++uiField) {
            // The fields are put in raw because storeValue would clamp its value first and so
            // could not produce the fields above the maximum.
            ASSERT_TRUE(writer.put(uiField, 3));
        }
        Reader reader(writer.finish());
        for (unsigned int uiField = 0; uiField < 8; ++uiField) {
            int iStatus = 0;
            EXPECT_EQ(c.domain->restoreValue(reader, iStatus), c.expected[uiField]) << uiField;
            EXPECT_EQ(iStatus, 0);
        }
    }
}

TEST(DomainIntegerTest, SixtyFourBitFieldAboveTheSignedRangeClamps) {
    const cDomainNaturalNumberBit domain(64);
    // All 64 bits are set. Taken over as a signed number without the clamp, this field would turn
    // into -1, which lies below the domain's minimum.
    Reader reader(le64(ULLONG_MAX));
    int iStatus = 0;
    EXPECT_EQ(domain.restoreIntegerValue(reader, iStatus), LLONG_MAX);
    EXPECT_EQ(iStatus, 0);
}

TEST(DomainIntegerTest, ShortValueReadGivesStatusMinus2) {
    // Each of these domains needs 12 bits per value, while the stream below has only 8. For the
    // last one the span is 3997, which still takes 12.
    const std::vector<DomainPtr> domains = {
        make<cDomainNaturalNumberBit>(12u), make<cDomainNaturalNumber>(4095ULL),
        make<cDomainIntegerBit>(12u), make<cDomainInteger>(3LL, 4000LL, 0.5)};
    for (const DomainPtr& domain : domains) {
        SCOPED_TRACE(domain->getType());
        Reader reader(bytes({0xFF}));
        int iStatus = 0;
        // The value read is 0, then clamped and scaled.
        EXPECT_EQ(domain->restoreValue(reader, iStatus), domain->scale(0));
        EXPECT_EQ(iStatus, -2);
    }
}

// Records: exact bytes, round trip through the kind's reader.
struct RecordCase {
    // The bytes are written out by hand, so a change of the stored form shows up even if writer
    // and reader were changed together.
    const char* szName;
    std::function<DomainPtr()> create;
    std::string data;
};

std::vector<RecordCase> recordCases() {
    // A factor sets the flag 0x02 in the type byte and follows the other fields as a byte width, a
    // mantissa and a signed exponent, low bytes first. So 1/16 = 1 * 2^(-4) is 01 01 FC and 0.25
    // ends in FE. The mantissa of 0.1, 3602879701896397 with exponent -55, needs seven bytes, and
    // both parts share that width.
    return {
        {"nnb8", [] { return make<cDomainNaturalNumberBit>(8u); }, bytes({0x00, 0x08})},
        {"nnb3 x1/16", [] { return make<cDomainNaturalNumberBit>(3u, 0.0625); },
         bytes({0x02, 0x03, 0x01, 0x01, 0xFC})},
        {"nnb3 x3", [] { return make<cDomainNaturalNumberBit>(3u, 3.0); },
         bytes({0x02, 0x03, 0x01, 0x03, 0x00})},
        {"nn1000", [] { return make<cDomainNaturalNumber>(1000ULL); }, bytes({0x04}) + le64(1000)},
        {"nn 2^63+1 x0.1", [] { return make<cDomainNaturalNumber>((1ULL << 63) + 1, 0.1); },
         bytes({0x06}) + le64((1ULL << 63) + 1) + bytes({0x07}) +
             le64(3602879701896397).substr(0, 7) +
             le64(static_cast<unsigned long long>(-55LL)).substr(0, 7)},
        {"ib12 x0.25", [] { return make<cDomainIntegerBit>(12u, 0.25); },
         bytes({0x42, 0x0C, 0x01, 0x01, 0xFE})},
        {"ib64", [] { return make<cDomainIntegerBit>(64u); }, bytes({0x40, 0x40})},
        {"int -3..4", [] { return make<cDomainInteger>(-3LL, 4LL); },
         bytes({0x44}) + le64(static_cast<unsigned long long>(-3LL)) + le64(4)},
        {"int full x6", [] { return make<cDomainInteger>(LLONG_MIN, LLONG_MAX, 6.0); },
         bytes({0x46}) + le64(1ULL << 63) + le64(static_cast<unsigned long long>(LLONG_MAX)) +
             bytes({0x01, 0x03, 0x01})},
    };
}

TEST(DomainIntegerTest, RecordsHaveTheirBytesAndReadBack) {
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.szName);
        const DomainPtr domain = c.create();
        EXPECT_EQ(storeSizedRecord(*domain), c.data);
        // A reader of the same kind, built with other fields, takes them all over.
        const DomainPtr target = otherOfSameKind(*domain);
        // If the target were equal to the source from the start, the comparison after reading
        // would prove nothing.
        ASSERT_FALSE(*target == *domain);
        ASSERT_EQ(restoreInto(*target, c.data), 0);
        EXPECT_TRUE(*target == *domain);
        // The caller owns the clone, so it is put into a pointer that deletes it.
        const std::unique_ptr<cDomain> copy(domain->clone());
        EXPECT_TRUE(*copy == *domain);
    }
}

TEST(DomainIntegerTest, RecordReadersRebuildTheirCoders) {
    // The domain starts with zero bits, where its bounds and value width are 0. The reader
    // therefore has to derive them anew from the record: 12 bits give -2048..2047. Stale values
    // here would code later fields with the wrong width.
    cDomainIntegerBit integerBit(0);
    ASSERT_EQ(restoreInto(integerBit, bytes({0x42, 0x0C, 0x01, 0x01, 0xFE})), 0);
    EXPECT_EQ(integerBit.getNumberOfBits(), 12u);
    EXPECT_EQ(integerBit.getMinimumUnscaled(), -2048);
    EXPECT_EQ(integerBit.getMaximumUnscaled(), 2047);
    EXPECT_EQ(integerBit.getScalingFactor(), 0.25);
    EXPECT_EQ(integerBit.getCompressedSizeForValue(), 12u);

    cDomainNaturalNumber natural(0);
    ASSERT_EQ(restoreInto(natural, bytes({0x04}) + le64(5000000000ULL)), 0);
    EXPECT_EQ(natural.getMaxNumber(), 5000000000ULL);
    // 5000000000 lies between 2^32 and 2^33, so 33 bits are needed.
    EXPECT_EQ(natural.getCompressedSizeForValue(), 33u);

    // The low bits of a type byte are ignored, except the factor flag.
    cDomainInteger integer(0, 0, 2.0);
    ASSERT_EQ(restoreInto(integer, bytes({0x45}) + le64(3) + le64(10)), 0);
    EXPECT_EQ(integer.getMinimumUnscaled(), 3);
    EXPECT_EQ(integer.getMaximumUnscaled(), 10);
    EXPECT_EQ(integer.getScalingFactor(), 1.0);
    EXPECT_EQ(integer.getCompressedSizeForValue(), 3u);
}

TEST(DomainIntegerTest, ScalingFactorZeroFromAFile) {
    cDomainIntegerBit domain(0);
    // A factor width of 0 means that no mantissa and no exponent follow, which reads as the factor
    // 0. The record is then three bytes long, and writing the domain again gives the same three.
    ASSERT_EQ(restoreInto(domain, bytes({0x42, 0x04, 0x00})), 0);
    EXPECT_EQ(domain.getScalingFactor(), 0.0);
    EXPECT_EQ(domain.getCompressedSize(), 24u);
    EXPECT_EQ(storeSizedRecord(domain), bytes({0x42, 0x04, 0x00}));
    EXPECT_EQ(domain.round(5.0), 0.0);
    // Every scaled value is 0; the value written is the unscaled minimum.
    Writer writer;
    ASSERT_TRUE(domain.storeValue(5.0, writer.out, writer.cRest, writer.uiRestBits));
    const std::string data = writer.finish();
    // The minimum of four bits is -8, and its bit pattern 1000 read as an unsigned number is 8.
    EXPECT_EQ(bitsAt(data, 0, 4), 8u);
    Reader reader(data);
    int iStatus = 0;
    EXPECT_EQ(domain.restoreValue(reader, iStatus), 0.0);
    EXPECT_EQ(iStatus, 0);
}

TEST(DomainIntegerTest, NonFiniteFactorsFromAFileStayDefined) {
    // Byte width 8 with M = 1 and E = 2^62: the factor overflows to infinity;
    // with E = -2^62 it underflows to 0.
    const std::vector<std::string> records = {
        bytes({0x42, 0x08, 0x08}) + le64(1) + le64(1ULL << 62),
        bytes({0x42, 0x08, 0x08}) + le64(static_cast<unsigned long long>(-1LL)) + le64(1ULL << 62),
        bytes({0x42, 0x08, 0x08}) + le64(1) + le64(static_cast<unsigned long long>(-(1LL << 62))),
    };
    for (const std::string& record : records) {
        cDomainIntegerBit domain(0);
        ASSERT_EQ(restoreInto(domain, record), 0);
        // This makes sure that each record really produces an infinite factor or 0, so that the
        // calls below meet the case they are meant for.
        EXPECT_FALSE(std::isfinite(domain.getScalingFactor()) && domain.getScalingFactor() != 0.0);
        Writer writer;
        for (double value : {-1e300, -3.0, 0.0, 2.5, 1e300}) {
            // The results of these three calls are dropped on purpose: with such factors they only
            // have to return, without an undefined conversion of an infinity or NaN to an integer.
            // Storing still has to succeed, because it leaves one field per value for the reads
            // that follow.
            domain.round(value);
            domain.isElement(value);
            domain.isInBoundaries(value);
            EXPECT_TRUE(domain.storeValue(value, writer.out, writer.cRest, writer.uiRestBits));
        }
        Reader reader(writer.finish());
        int iStatus = 0;
        // Five reads match the five values stored, so status 0 means that each of them took a
        // whole field.
        for (int i = 0; i < 5; ++i) domain.restoreValue(reader, iStatus);
        EXPECT_EQ(iStatus, 0);
    }
}

TEST(DomainIntegerTest, ScalingFactorByteWidthAboveEightIsRejected) {
    cDomainNaturalNumberBit domain(0);
    // The eighteen bytes would fill a mantissa and an exponent of nine bytes each, so the -2 is
    // due to the width and not to missing data.
    EXPECT_EQ(restoreInto(domain, bytes({0x02, 0x03, 0x09}) + std::string(18, '\0')), -2);
}

// Bounds read from a file are not swapped: coding stays defined and every
// value lands on one of the two bounds.
TEST(DomainIntegerTest, UnswappedBoundsFromAFileStayDefined) {
    // The constructor puts its bounds in order, so such domains can only be made by reading. For
    // 10 and 3 the unsigned difference 3 - 10 is 2^64 - 7, which takes 64 bits.
    struct Case {
        long long lMin, lMax;
        unsigned int uiBits;
    };
    // Values are sized by the bit length of b - a taken unsigned: the wrapped
    // difference of bounds the wrong way round (LLONG_MIN - LLONG_MAX wraps to 1).
    const std::vector<Case> cases = {
        {10, 3, 64}, {-1, -5, 64}, {5, -5, 64}, {LLONG_MAX, LLONG_MIN, 1}, {0, LLONG_MIN, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lMin);
        cDomainInteger domain(0, 0);
        ASSERT_EQ(
            restoreInto(domain, bytes({0x44}) + le64(static_cast<unsigned long long>(c.lMin)) +
                                    le64(static_cast<unsigned long long>(c.lMax))),
            0);
        EXPECT_EQ(domain.getMinimumUnscaled(), c.lMin);
        EXPECT_EQ(domain.getMaximumUnscaled(), c.lMax);
        EXPECT_EQ(domain.getCompressedSizeForValue(), c.uiBits);
        // The outer values lie beyond the range of a signed 64-bit number, so they have to be
        // brought into bounds before any conversion to an integer.
        const std::vector<double> values = {-1e19, -6, -1, 0, 4, 11, 1e19};
        Writer writer;
        for (double value : values) {
            ASSERT_TRUE(domain.storeValue(value, writer.out, writer.cRest, writer.uiRestBits));
        }
        Reader reader(writer.finish());
        int iStatus = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const double dRead = domain.restoreValue(reader, iStatus);
            // With minimum 10 and maximum 3, the value 4 is below the minimum and becomes 10,
            // while 11 passes that test, is above the maximum and becomes 3. No value can satisfy
            // both comparisons, so one of the bounds comes out.
            EXPECT_TRUE(dRead == static_cast<double>(c.lMin) ||
                        dRead == static_cast<double>(c.lMax))
                << dRead;
        }
        EXPECT_EQ(iStatus, 0);
    }
}

TEST(DomainIntegerTest, WidthAboveTheRecordFieldIsNotWritten) {
    cDomainNaturalNumberBit natural(0);
    // The record keeps the width in one byte, which ends at 255, but the XML form has no such
    // limit. A domain read from XML can therefore be one that the compressed form cannot hold.
    ASSERT_EQ(restoreXmlInto(natural, "<naturalNumberB bit=\"300\" />"), 0);
    EXPECT_EQ(natural.getNumberOfBits(), 300u);
    cDomainIntegerBit integer(300);
    for (const cDomain* pDomain : std::vector<const cDomain*>{&natural, &integer}) {
        Writer writer;
        EXPECT_FALSE(writer.put(*pDomain));
        // Nothing may be written before the width is checked, or a lone type byte would be left in
        // the stream for the next reader.
        EXPECT_EQ(writer.bitsWritten(), 0u);
    }
}

TEST(DomainIntegerTest, RecordWritersRefuseABadPendingCount) {
    for (const RecordCase& c : recordCases()) {
        Writer writer;
        // Pending bits are those that do not yet fill a byte, so the count has to stay below 8.
        // The writers have to look at it before they put out anything, which the empty stream
        // confirms.
        writer.uiRestBits = 8;
        EXPECT_FALSE(writer.put(*c.create())) << c.szName;
        EXPECT_EQ(writer.out.str(), "");
    }
}

TEST(DomainIntegerTest, BrokenRecordsGiveNegativeStatus) {
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.szName);
        for (size_t uiLength = 0; uiLength < c.data.size(); ++uiLength) {
            // A fresh domain is built for each length, so that fields taken over from one broken
            // record cannot influence the next.
            const DomainPtr domain = c.create();
            // Even the empty record gives -2, because its stream is still good when the reading
            // starts; -1 is kept for a stream that has failed before.
            EXPECT_EQ(restoreInto(*domain, c.data.substr(0, uiLength)), -2) << uiLength;
        }
    }
    // A type byte of another kind is rejected.
    struct Case {
        std::function<DomainPtr()> create;
        std::string data;
    };
    // The first three rows hold enough bytes for the fields of the kind being read, and the fourth
    // has both bounds, so only the type byte can cause the refusal.
    const std::vector<Case> wrongKinds = {
        {[] { return make<cDomainNaturalNumberBit>(1u); }, bytes({0x04, 0x08})},
        {[] { return make<cDomainNaturalNumber>(1ULL); }, bytes({0x00}) + le64(1)},
        {[] { return make<cDomainIntegerBit>(1u); }, bytes({0x44, 0x08})},
        {[] { return make<cDomainInteger>(1LL, 2LL); }, bytes({0x80}) + le64(1) + le64(2)},
    };
    for (const Case& c : wrongKinds) EXPECT_EQ(restoreInto(*c.create(), c.data), -2);
    // A stream that is not good before the record begins.
    std::istringstream in("");
    // The read past the end puts the stream into a failed state before the bit reader is built on
    // it.
    in.get();
    cReadBits reader(in, 256);
    EXPECT_EQ(cDomainInteger(1, 2).restore(reader), -1);
}

struct XmlTextCase {
    const char* szName;
    std::function<DomainPtr()> create;
    const char* szXml;
};

TEST(DomainIntegerTest, XmlTextsAndTheirRoundTrip) {
    // The texts are compared character by character, including the two spaces before bit in
    // integerB and the final line break. The factor is written as mantissa and exponent to keep it
    // exact, 0.75 as 3 * 2^(-2), and is left out when it is 1.
    const std::vector<XmlTextCase> cases = {
        {"nnb8", [] { return make<cDomainNaturalNumberBit>(8u); },
         "<naturalNumberB bit=\"8\" />\n"},
        {"nnb3 x1/16", [] { return make<cDomainNaturalNumberBit>(3u, 0.0625); },
         "<naturalNumberB scalingfactor=\"1 * 2^(-4)\" bit=\"3\" />\n"},
        {"nn", [] { return make<cDomainNaturalNumber>(5000000000ULL); },
         "<naturalNumber max=\"5000000000\" />\n"},
        {"nn x0.1", [] { return make<cDomainNaturalNumber>(ULLONG_MAX, 0.1); },
         "<naturalNumber scalingfactor=\"3602879701896397 * 2^(-55)\" "
         "max=\"18446744073709551615\" />\n"},
        {"ib4", [] { return make<cDomainIntegerBit>(4u); }, "<integerB  bit=\"4\" />\n"},
        {"ib12 x3", [] { return make<cDomainIntegerBit>(12u, 3.0); },
         "<integerB scalingfactor=\"3 * 2^(0)\"  bit=\"12\" />\n"},
        {"int", [] { return make<cDomainInteger>(-3LL, 4LL); },
         "<integer min=\"-3\" max=\"4\" />\n"},
        {"int full x0.75", [] { return make<cDomainInteger>(LLONG_MIN, LLONG_MAX, 0.75); },
         "<integer scalingfactor=\"3 * 2^(-2)\" min=\"-9223372036854775808\" "
         "max=\"9223372036854775807\" />\n"},
    };
    for (const XmlTextCase& c : cases) {
        SCOPED_TRACE(c.szName);
        const DomainPtr domain = c.create();
        EXPECT_EQ(xmlText(*domain), c.szXml);
        const DomainPtr target = otherOfSameKind(*domain);
        // As with the records, the target has to start out different, or a reader that does
        // nothing would pass.
        ASSERT_FALSE(*target == *domain);
        EXPECT_EQ(restoreXmlInto(*target, c.szXml), 0);
        EXPECT_TRUE(*target == *domain);
    }
}

// XML readers: missing or malformed attributes count as 0 with status 2.
struct XmlReadCase {
    // The expected state is given as a second domain, so that derived bounds and widths can be
    // compared along with the attributes themselves.
    const char* szXml;
    std::function<DomainPtr()> create;
    int iStatus;
    std::function<DomainPtr()> expected;
};

TEST(DomainIntegerTest, XmlReadersAndTheirStatuses) {
    // The starting domains all have the factor 2.0 and non-zero fields. A missing scalingfactor
    // has to bring the factor back to 1 without a warning, while a missing bit, min or max has to
    // overwrite the old field with 0.
    auto nnb = [] { return make<cDomainNaturalNumberBit>(5u, 2.0); };
    auto nn = [] { return make<cDomainNaturalNumber>(7ULL, 2.0); };
    auto ib = [] { return make<cDomainIntegerBit>(5u, 2.0); };
    auto in = [] { return make<cDomainInteger>(-7LL, 7LL, 2.0); };
    // Spaces around a number are accepted, but a number followed by letters is dropped as a whole:
    // 12abc gives 0 and not 12. Numbers just past the type's range, such as 4294967296 for a width
    // or 18446744073709551616 for a maximum, also give 0 with status 2 instead of wrapping. One
    // bad bound leaves the other in force, so min x with max 4 gives 0..4.
    const std::vector<XmlReadCase> cases = {
        {"<naturalNumberB bit=\"12\"/>", nnb, 0, [] { return make<cDomainNaturalNumberBit>(12u); }},
        {"<naturalNumberB bit=\" 12 \"/>", nnb, 0,
         [] { return make<cDomainNaturalNumberBit>(12u); }},
        {"<naturalNumberB/>", nnb, 2, [] { return make<cDomainNaturalNumberBit>(0u); }},
        {"<naturalNumberB bit=\"x\"/>", nnb, 2, [] { return make<cDomainNaturalNumberBit>(0u); }},
        {"<naturalNumberB bit=\"-3\"/>", nnb, 2, [] { return make<cDomainNaturalNumberBit>(0u); }},
        {"<naturalNumberB bit=\"12abc\"/>", nnb, 2,
         [] { return make<cDomainNaturalNumberBit>(0u); }},
        {"<naturalNumberB bit=\"4294967296\"/>", nnb, 2,
         [] { return make<cDomainNaturalNumberBit>(0u); }},
        {"<naturalNumberB scalingfactor=\"3 * 2^(-2)\" bit=\"2\"/>", nnb, 0,
         [] { return make<cDomainNaturalNumberBit>(2u, 0.75); }},
        {"<naturalNumber max=\"5000000000\"/>", nn, 0,
         [] { return make<cDomainNaturalNumber>(5000000000ULL); }},
        {"<naturalNumber max=\"18446744073709551615\"/>", nn, 0,
         [] { return make<cDomainNaturalNumber>(ULLONG_MAX); }},
        {"<naturalNumber max=\"18446744073709551616\"/>", nn, 2,
         [] { return make<cDomainNaturalNumber>(0ULL); }},
        {"<naturalNumber max=\"-1\"/>", nn, 2, [] { return make<cDomainNaturalNumber>(0ULL); }},
        {"<naturalNumber/>", nn, 2, [] { return make<cDomainNaturalNumber>(0ULL); }},
        {"<integerB bit=\"70\"/>", ib, 0, [] { return make<cDomainIntegerBit>(70u); }},
        {"<integerB bit=\"\"/>", ib, 2, [] { return make<cDomainIntegerBit>(0u); }},
        {"<integer min=\"-3\" max=\"4\"/>", in, 0, [] { return make<cDomainInteger>(-3LL, 4LL); }},
        {"<integer min=\"-3\"/>", in, 2, [] { return make<cDomainInteger>(-3LL, 0LL); }},
        {"<integer max=\"4\"/>", in, 2, [] { return make<cDomainInteger>(0LL, 4LL); }},
        {"<integer min=\"x\" max=\"4\"/>", in, 2, [] { return make<cDomainInteger>(0LL, 4LL); }},
        {"<integer min=\"-9223372036854775809\" max=\"4\"/>", in, 2,
         [] { return make<cDomainInteger>(0LL, 4LL); }},
        {"<integer min=\"-9223372036854775808\" max=\"9223372036854775807\"/>", in, 0,
         [] { return make<cDomainInteger>(LLONG_MIN, LLONG_MAX); }},
        {"<integer scalingfactor=\"0.5\" min=\"1\" max=\"2\"/>", in, 0,
         [] { return make<cDomainInteger>(1LL, 2LL); }},
    };
    for (const XmlReadCase& c : cases) {
        SCOPED_TRACE(c.szXml);
        const DomainPtr domain = c.create();
        EXPECT_EQ(restoreXmlInto(*domain, c.szXml), c.iStatus);
        const DomainPtr expected = c.expected();
        EXPECT_EQ(domain->getMinimumUnscaled(), expected->getMinimumUnscaled());
        EXPECT_EQ(domain->getMaximumUnscaled(), expected->getMaximumUnscaled());
        EXPECT_EQ(domain->getCompressedSizeForValue(), expected->getCompressedSizeForValue());
        // The row with the decimal factor cannot be compared as a whole, because its expected
        // domain comes from a constructor and has the factor 1. Its bounds and width have already
        // been checked above.
        if (std::string(c.szXml).find("0.5") == std::string::npos) {
            EXPECT_TRUE(*domain == *expected);
        } else {
            // Only the integer part of a decimal factor is read: 0.
            EXPECT_EQ(domain->getScalingFactor(), 0.0);
        }
    }
}

TEST(DomainIntegerTest, XmlReadersRejectNullAndOtherNames) {
    const std::vector<DomainPtr> domains = {
        make<cDomainNaturalNumberBit>(1u), make<cDomainNaturalNumber>(1ULL),
        make<cDomainIntegerBit>(1u), make<cDomainInteger>(1LL, 2LL)};
    for (const DomainPtr& domain : domains) {
        SCOPED_TRACE(domain->getType());
        // A null element gives -1 and a wrong name -2, so a caller can tell a missing element from
        // a misplaced one.
        EXPECT_EQ(domain->restoreXml(nullptr), -1);
        EXPECT_EQ(restoreXmlInto(*domain, "<rational/>"), -2);
    }
    // The names naturalNumber and naturalNumberB differ only in their last letter, as do integer
    // and integerB, so the whole name has to be compared and not just its beginning.
    EXPECT_EQ(restoreXmlInto(*domains[0], "<naturalNumber max=\"3\"/>"), -2);
    EXPECT_EQ(restoreXmlInto(*domains[2], "<integer min=\"1\" max=\"3\"/>"), -2);
}

TEST(DomainIntegerTest, XmlBoundsAreNotSwapped) {
    cDomainInteger domain(0, 0);
    // The XML reader treats reversed bounds like the record reader: it keeps them as they stand
    // and reports no warning. The width is again that of 3 - 10 taken unsigned.
    ASSERT_EQ(restoreXmlInto(domain, "<integer min=\"10\" max=\"3\"/>"), 0);
    EXPECT_EQ(domain.getMinimumUnscaled(), 10);
    EXPECT_EQ(domain.getMaximumUnscaled(), 3);
    EXPECT_EQ(domain.getCompressedSizeForValue(), 64u);
}

TEST(DomainIntegerTest, UnswappedBoundsCodeTheOffsetFromTheMinimum) {
    // Min 10, max 3: the unscaled value c is written as c - 10 in a 64-bit
    // field, and a field v is read back as 10 + v; 3 stands as 2^64 - 7.
    cDomainInteger domain(0, 0);
    ASSERT_EQ(restoreInto(domain, bytes({0x44}) + le64(10) + le64(3)), 0);
    // The two bounds change places under rounding: 10 is not below the minimum 10 but is above the
    // maximum 3, so it becomes 3, while 3 is below the minimum and becomes 10 without a second
    // comparison.
    ASSERT_EQ(domain.roundUnscaled(10), 3);
    ASSERT_EQ(domain.roundUnscaled(3), 10);
    Writer writer;
    ASSERT_TRUE(domain.storeUnscaledValue(10, writer.out, writer.cRest, writer.uiRestBits));
    ASSERT_TRUE(domain.storeUnscaledValue(3, writer.out, writer.cRest, writer.uiRestBits));
    // Storing 10 therefore writes 3 - 10, which is 2^64 - 7 in an unsigned field, and storing 3
    // writes 10 - 10 = 0.
    EXPECT_EQ(writer.finish(), le64(0ULL - 7) + le64(0));
    Reader reader(le64(0ULL - 7) + le64(0));
    int iStatus = 0;
    EXPECT_EQ(domain.restoreIntegerValue(reader, iStatus), domain.roundUnscaled(3));
    EXPECT_EQ(domain.restoreIntegerValue(reader, iStatus), domain.roundUnscaled(10));
    EXPECT_EQ(iStatus, 0);
    // Two fields of 64 bits have been used up, which confirms that reading takes the same width as
    // writing.
    EXPECT_EQ(reader.getBitReadedCount(), 128u);
}

TEST(DomainIntegerTest, Equality) {
    struct Case {
        DomainPtr a, b;
        bool bEqual;
    };
    // Domains with the same values but of different kinds are unequal: eight bits and the maximum
    // 255 both describe 0..255 yet have different records. The last row is equal because the
    // constructor orders its bounds.
    const std::vector<Case> cases = {
        {make<cDomainNaturalNumberBit>(8u), make<cDomainNaturalNumberBit>(8u), true},
        {make<cDomainNaturalNumberBit>(8u, 0.5), make<cDomainNaturalNumberBit>(8u, 0.5), true},
        {make<cDomainNaturalNumberBit>(8u), make<cDomainNaturalNumberBit>(8u, 2.0), false},
        {make<cDomainNaturalNumberBit>(8u), make<cDomainNaturalNumberBit>(7u), false},
        {make<cDomainNaturalNumberBit>(8u), make<cDomainNaturalNumber>(255ULL), false},
        {make<cDomainNaturalNumber>(255ULL), make<cDomainNaturalNumber>(254ULL), false},
        {make<cDomainIntegerBit>(4u), make<cDomainNaturalNumberBit>(4u), false},
        {make<cDomainIntegerBit>(4u), make<cDomainIntegerBit>(4u), true},
        {make<cDomainIntegerBit>(4u), make<cDomainInteger>(-8LL, 7LL), false},
        {make<cDomainInteger>(0LL, 3LL), make<cDomainInteger>(0LL, 4LL), false},
        {make<cDomainInteger>(10LL, 3LL), make<cDomainInteger>(3LL, 10LL), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(*c.a == *c.b, c.bEqual) << c.a->getType() << " " << c.b->getType();
        // The method equal and both operators have to agree, whichever of them a caller uses.
        EXPECT_EQ(c.a->equal(*c.b), c.bEqual);
        EXPECT_EQ(*c.a != *c.b, !c.bEqual);
    }
}

}  // namespace
}  // namespace qel
