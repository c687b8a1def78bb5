// Number helpers and the number text of the XML form.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "values/qelDatatyps.h"

namespace {

// kNaN also serves as a preset output below, because it compares unequal to everything and so
// exposes a result that was never stored.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kDenormMin = std::numeric_limits<double>::denorm_min();

// Copies the raw bytes, so two doubles can be compared bit for bit. This is stricter than ==,
// which treats 0.0 and -0.0 as equal.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST(QelDatatypsTest, GetDigits) {
    // The result is the number of binary digits: 255 fits in 8 and 256 needs 9. Zero needs none,
    // and the last two entries reach the full 64.
    const std::vector<std::pair<unsigned long long, unsigned int>> cases = {
        {0, 0}, {1, 1}, {8, 4}, {255, 8}, {256, 9}, {1ULL << 63, 64}, {~0ULL, 64}};
    for (const auto& c : cases) EXPECT_EQ(qel::getDigits(c.first), c.second) << c.first;
}

TEST(QelDatatypsTest, DecomposeDouble) {
    struct Case {
        double value;
        long long mantissa, exponent;
        int mantissaBits, exponentBits;
    };
    // Each value equals mantissa * 2^exponent, with factors of two moved out of the mantissa, so
    // -6 becomes -3 * 2^1. Nonzero values count one sign bit in both widths: 0.75 is 3 * 2^-2,
    // where 3 and 2 take two digits each, giving 3 and 3. Exponent 0 therefore still takes one
    // bit, while a zero value has both widths 0. Infinity is written as 1 * 2^1024, one step past
    // the range of finite doubles.
    const std::vector<Case> cases = {
        {1.0, 1, 0, 2, 1},
        {0.75, 3, -2, 3, 3},
        {-6.0, -3, 1, 3, 2},
        {0.0625, 1, -4, 2, 4},
        {0.0, 0, 0, 0, 0},
        {-0.0, 0, 0, 0, 0},
        {kDenormMin, 1, -1074, 2, 12},
        {0.1, 3602879701896397LL, -55, 53, 7},
        {DBL_MAX, (1LL << 53) - 1, 971, 54, 11},
        {-DBL_MIN, -1, -1022, 2, 11},
        {kInf, 1, 1024, 2, 12},
        {-kInf, -1, 1024, 2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The presets reveal an output that was not written, above all for zero, where all four
        // must be set to 0.
        long long m = 7, e = 7;
        int mBits = 7, eBits = 7;
        qel::decomposeDoubleQel(c.value, &m, &e, &mBits, &eBits);
        EXPECT_EQ(m, c.mantissa);
        EXPECT_EQ(e, c.exponent);
        EXPECT_EQ(mBits, c.mantissaBits);
        EXPECT_EQ(eBits, c.exponentBits);
        // Any output may be left out.
        int onlyBits = 7;
        // The exponent width must come out right even when the exponent itself is not asked for.
        qel::decomposeDoubleQel(c.value, nullptr, nullptr, nullptr, &onlyBits);
        EXPECT_EQ(onlyBits, c.exponentBits);
        qel::decomposeDoubleQel(c.value, nullptr, nullptr, nullptr, nullptr);
    }
}

TEST(QelDatatypsTest, RoundUpToFullByte) {
    // Multiples of 8 stay as they are, anything else moves up to the next one: 2049 becomes 257 *
    // 8 = 2056.
    const std::vector<std::pair<unsigned long, unsigned long>> cases = {
        {0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {2049, 2056}};
    for (const auto& c : cases) EXPECT_EQ(qel::roundUpToFullByte(c.first), c.second) << c.first;
}

TEST(QelDatatypsTest, Gcd) {
    struct Case {
        double a, b, expected;
    };
    // The divisor may be a fraction: 0.75 and 0.5 are 3 and 2 times 0.25. Signs are dropped, and a
    // zero argument yields the magnitude of the other. For 1 and 0.1 the stored 0.1 is an odd
    // number times 2^-55, so 2^-55 is the largest power of two that divides both, and their gcd.
    const std::vector<Case> cases = {
        {0.75, 0.5, 0.25},
        {6, 4, 2},
        {-6, 4, 2},
        {6, -4, 2},
        {0, -3.5, 3.5},
        {-3.5, 0, 3.5},
        {0, 0, 0},
        {7, 7, 7},
        {1, 0.1, std::ldexp(1.0, -55)},
        {DBL_MAX, kDenormMin, kDenormMin},
        {kDenormMin, DBL_MAX, kDenormMin},
        {DBL_MAX, DBL_MAX / 2, DBL_MAX / 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qel::gcd(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
    // One infinite or NaN argument is enough to give NaN, even beside 0, where a finite partner
    // would be returned as its magnitude.
    const std::vector<std::pair<double, double>> nonFinite = {{kInf, 1}, {1, -kInf}, {kNaN, 2},
                                                              {0, kNaN}, {0, kInf},  {kNaN, kNaN}};
    for (const auto& c : nonFinite) {
        EXPECT_TRUE(std::isnan(qel::gcd(c.first, c.second))) << c.first << ", " << c.second;
    }
}

TEST(QelDatatypsTest, AbsAndZeroBand) {
    EXPECT_EQ(qel::absF(-2.5), 2.5);
    EXPECT_EQ(qel::absF(2.5), 2.5);
    EXPECT_EQ(qel::absF(-2.5f), 2.5f);
    // The band around zero includes its edge, 1e-300 for double. The float overload has a far
    // wider one, with its edge at 1e-35.
    EXPECT_TRUE(qel::isEqualNull(1e-300));
    EXPECT_TRUE(qel::isEqualNull(-1e-300));
    EXPECT_FALSE(qel::isEqualNull(2e-300));
    EXPECT_TRUE(qel::isEqualNull(1e-35f));
    EXPECT_FALSE(qel::isEqualNull(-2e-35f));
}

TEST(QelDatatypsTest, CompareDouble) {
    struct Case {
        double a, b;
        bool expected;
    };
    // Next to zero the absolute band decides, elsewhere the difference counts relative to the size
    // of the values. At 1e10 a gap of 1e-4 is 1e-14 of the value and passes, while 1e-2 is 1e-12
    // of it and fails.
    const std::vector<Case> cases = {
        {0.0, 1e-301, true},         {0.0, 1e-299, false},         {1e-299, 0.0, false},
        {1.0, 1.0 + 1e-14, true},    {1.0, 1.0 - 1e-14, true},     {1.0, 1.0 + 1e-12, false},
        {-1e10, -1e10 - 1e-4, true}, {-1e10, -1e10 - 1e-2, false}, {1.0, kNaN, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qel::compareDouble(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
    struct FloatCase {
        float a, b;
        bool expected;
    };
    // The float overload has coarser limits: a relative gap of about 5e-7 passes and 1e-5 does
    // not.
    const std::vector<FloatCase> floatCases = {
        {1.0f, 1.0000005f, true},
        {1.0f, 1.00001f, false},
        {0.0f, 1e-36f, true},
        {0.0f, 1e-34f, false},
    };
    for (const FloatCase& c : floatCases) {
        EXPECT_EQ(qel::compareDouble(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(QelDatatypsTest, AddToFirstAndCompareVector) {
    double first = 1.0;
    // The plain sum would be about -1e-15, far outside the zero band, yet it must become exactly 0
    // because the two summands cancel within tolerance. The sum is both returned and written back
    // to the first argument.
    EXPECT_EQ(qel::addToFirst(first, -(1.0 + 1e-15)), 0.0);
    EXPECT_EQ(first, 0.0);
    first = 1.0;
    EXPECT_EQ(qel::addToFirst(first, 2.0), 3.0);
    EXPECT_EQ(first, 3.0);

    using tVector = std::vector<double>;
    // Lengths must match before elements count, so a shared prefix is not enough. Elements are
    // then compared with the tolerance of compareDouble, which lets 0 match 1e-301.
    EXPECT_TRUE(qel::compareVectorDouble(tVector{}, tVector{}));
    EXPECT_FALSE(qel::compareVectorDouble(tVector{1, 2}, tVector{1, 2, 3}));
    EXPECT_TRUE(qel::compareVectorDouble(tVector{1, 0}, tVector{1 + 1e-14, 1e-301}));
    EXPECT_FALSE(qel::compareVectorDouble(tVector{1, 2}, tVector{1, 2.001}));
}

TEST(QelDatatypsTest, SaturatedConversions) {
    const long long kMax = std::numeric_limits<long long>::max();
    const long long kMin = std::numeric_limits<long long>::min();
    // Fractions are cut towards zero, NaN gives 0, and values out of range stop at the nearest
    // limit. 9223372036854775808.0 is 2^63, one more than kMax, so a plain cast would be
    // undefined. The last literal is 2^53 + 1, which no double can hold; it is already rounded to
    // 2^53 before the call.
    const std::vector<std::pair<double, long long>> cases = {
        {kNaN, 0},
        {kInf, kMax},
        {-kInf, kMin},
        {1e30, kMax},
        {-1e30, kMin},
        {9223372036854775808.0, kMax},
        {-9223372036854775808.0, kMin},
        {3.9, 3},
        {-3.9, -3},
        {-0.0, 0},
        {9007199254740993.0, 9007199254740992LL},
    };
    for (const auto& c : cases) EXPECT_EQ(qel::toLongLongSaturated(c.first), c.second) << c.first;

    const unsigned long long kUMax = std::numeric_limits<unsigned long long>::max();
    // Negative values end at 0. The last entry, 2^64 - 2048, is the largest double below 2^64 and
    // must convert exactly, while 2^64 itself saturates.
    const std::vector<std::pair<double, unsigned long long>> unsignedCases = {
        {kNaN, 0},
        {kInf, kUMax},
        {-kInf, 0},
        {-1, 0},
        {-0.5, 0},
        {0.9, 0},
        {42.7, 42},
        {1e30, kUMax},
        {18446744073709551616.0, kUMax},
        {18446744073709549568.0, 18446744073709549568ULL},
    };
    for (const auto& c : unsignedCases) {
        EXPECT_EQ(qel::toUnsignedLongLongSaturated(c.first), c.second) << c.first;
    }
}

TEST(QelDatatypsTest, ShortestTextReadsBackExactly) {
    const std::vector<std::pair<double, std::string>> cases = {
        {1.5, "1.5"},    {100, "100"},
        {0.1, "0.1"},    {-250000, "-250000"},
        {1e20, "1e+20"}, {123456.789, "123456.789"},
        {0, "0"}};
    for (const auto& testCase : cases) {
        EXPECT_EQ(qel::doubleToShortestText(testCase.first), testCase.second);
    }
    // These values need many digits, so the check is that the text parses back to an equal double,
    // not what it looks like.
    for (double dValue : {1.0 / 3, 2.0 / 3 * 1e-300, 1.7976931348623157e308}) {
        EXPECT_EQ(std::strtod(qel::doubleToShortestText(dValue).c_str(), nullptr), dValue);
    }
}

TEST(QelDatatypsTest, ExactAndXmlText) {
    const std::vector<std::pair<double, std::string>> exact = {
        {0.75, "3 * 2^(-2)"},
        {-6.0, "-3 * 2^(1)"},
        {0.0, "0 * 2^(0)"},
        {1000000.0, "15625 * 2^(6)"},
        {0.1, "3602879701896397 * 2^(-55)"},
        {kInf, "1 * 2^(1024)"},
        {-kInf, "-1 * 2^(1024)"},
    };
    for (const auto& c : exact) EXPECT_EQ(qel::doubleToExactText(c.first), c.second);

    // Plain decimals are used for magnitudes below 1000000 with at most two decimal places; the
    // rest take the exact form. So -999999.99 stays plain, while 1000000 and 0.125 do not.
    const std::vector<std::pair<double, std::string>> xml = {
        {0.25, "0.25"},
        {-3.0, "-3"},
        {45.5, "45.5"},
        {0.0, "0"},
        {0.01, "0.01"},
        {123456.7, "123456.7"},
        {-999999.99, "-999999.99"},
        {0.001, "1152921504606847 * 2^(-60)"},
        {1000000.0, "15625 * 2^(6)"},
        {-1000000.0, "-15625 * 2^(6)"},
        {0.125, "1 * 2^(-3)"},
        {kInf, "1 * 2^(1024)"},
    };
    for (const auto& c : xml) EXPECT_EQ(qel::doubleToXmlText(c.first), c.second) << c.first;
    // For NaN only the shape of the exact form is checked, not its numbers.
    EXPECT_NE(qel::doubleToXmlText(kNaN).find(" * 2^("), std::string::npos);
}

// The exact text, and the XML text, read back to the very same double.
void expectRoundTrip(double value) {
    for (const std::string& text : {qel::doubleToExactText(value), qel::doubleToXmlText(value)}) {
        double read = kNaN;
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next
        // value.
        ASSERT_TRUE(qel::readXmlDouble(text.c_str(), read)) << text;
        if (value == 0) {
            EXPECT_EQ(read, 0.0) << text;  // -0.0 may come back as 0
        } else {
            EXPECT_EQ(bitsOf(read), bitsOf(value)) << text;
        }
    }
}

TEST(QelDatatypsTest, NumberTextRoundTrips) {
    const std::vector<double> values = {
        0.0,       -0.0,    1.0,      -1.0,    0.1,      -0.1,       123456.7,
        999999.99, DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, kDenormMin, -kDenormMin,
        1e-310,    kInf,    -kInf,    1e300,   3.5,      1.0 / 3,
    };
    for (double value : values) expectRoundTrip(value);

    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 4000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        // Using random bits as a double spreads the values over the whole exponent range,
        // including very small and very large ones.
        std::memcpy(&value, &bits, sizeof(value));
        if (!std::isfinite(value)) continue;
        expectRoundTrip(value);
        // Cutting to below 1e6 and rounding to two places gives values for the decimal branch:
        // 1234567.891 becomes 234567.89. Tiny inputs become 0 or -0.0.
        expectRoundTrip(std::round(std::fmod(value, 1e6) * 100) / 100);  // the plain form
    }
}

TEST(QelDatatypsTest, ReadXmlDouble) {
    struct Case {
        const char* text;
        double expected;
    };
    // Spaces may surround the parts, but "2^(" must stand together; the closing bracket may be
    // missing and trailing text is ignored. Without a readable power the text counts as a plain
    // decimal, so "3 * 2^(x)" gives 3. Oversized exponents end in infinity or 0, and an oversized
    // mantissa stops at the long long limit. 3 * 2^-1075 is 1.5 times the smallest double, a tie
    // that rounds to the even neighbour, 2 times.
    const std::vector<Case> cases = {
        {"-3 * 2^( -2 )", -0.75},
        {"  -3*2^(-2)", -0.75},
        {"\t-3 \n*\t 2^(\n-2)", -0.75},
        {"5 * 2^(3", 40},
        {"+5 * 2^(1) tail", 10},
        {"1.5", 1.5},
        {"-2", -2},
        {"1e3", 1000},
        {"7 apples", 7},
        {"3 * 2^(x)", 3},
        {"3 * 2 ^(1)", 3},
        {"1 * 2^(99999999999999999999999)", kInf},
        {"-1 * 2^(99999999999999999999999)", -kInf},
        {"1 * 2^(-99999999999999999999999)", 0},
        {"0 * 2^(1024)", 0},
        {"99999999999999999999 * 2^(0)", 9223372036854775807.0},
        {"3 * 2^(-1075)", kDenormMin * 2},
        // The second step reads a decimal number only.
        {"0x10", 0},
        {"-0X1p4", 0},
        {".5", 0.5},
        {"2.", 2},
        {"1e", 1},
        {"1.5e+x", 1.5},
        {"1e999", kInf},
        {" +4e-1", 0.4},
    };
    for (const Case& c : cases) {
        double value = kNaN;
        EXPECT_TRUE(qel::readXmlDouble(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    // Words such as "nan" and "inf", which strtod would accept, are refused here. A refused text
    // must leave the output at its old value.
    for (const char* text : {"", "   ", "abc", "*", "- 3", "x1", "nan", "NaN", "-nan", "inf",
                             "-inf", "infinity", "INF", "+Infinity", ".", "-.e1"}) {
        double value = 4.25;
        EXPECT_FALSE(qel::readXmlDouble(text, value)) << text;
        EXPECT_EQ(value, 4.25) << text;
    }
    double value = 4.25;
    EXPECT_FALSE(qel::readXmlDouble(nullptr, value));
    EXPECT_EQ(value, 4.25);
}

TEST(QelDatatypsTest, ReadScalingFactorText) {
    struct Case {
        const char* text;
        double expected;
    };
    // Null means factor 1, but text without a leading integer gives 0. There is no decimal
    // fallback as in readXmlDouble, so "0.5" is read only up to its 0.
    const std::vector<Case> cases = {
        {nullptr, 1},
        {"3 * 2^(-2)", 0.75},
        {"3", 3},
        {"0.5", 0},
        {"abc", 0},
        {"", 0},
        {"3 * 2^(", 3},
        {"-1 * 2^(1024)", -kInf},
        {" 5 * 2^( 2 )", 20},
    };
    for (const Case& c : cases) {
        // The message replaces a null text, since streaming a null char pointer is undefined.
        EXPECT_EQ(qel::readScalingFactorText(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
}

}  // namespace
