/*
 * Converts doubles to an integer mantissa and a power of two, to text and back, beside tolerant
 * comparisons, saturating conversions and XML string helpers. Writing goes through
 * decomposeDoubleQel to a text such as 3 * 2^(-1); reading takes the two integers out of that text
 * and rebuilds the value in scaleByPowerOfTwo. Both directions must agree on the form, so a change
 * to the text on one side needs the same change on the other. The functions keep no state between
 * calls.
 */
#include "values/qelDatatyps.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "values/qelNumberText.h"

namespace qel {

unsigned int getDigits(unsigned long long value) {
    unsigned int uiDigits = 0;
    for (; value != 0; value >>= 1) ++uiDigits;
    return uiDigits;
}

// For 6.0 the stored bits give m = 3 * 2^51 and x = -50; dropping the 51 trailing zeros leaves 3 *
// 2^1, with 3 mantissa bits and 2 exponent bits. Zero of either sign gives 0 in every output.
void decomposeDoubleQel(double value, long long* mantissa, long long* exponent, int* mantissaBits,
                        int* exponentBits) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const bool bNegative = (bits >> 63) != 0;
    const unsigned int uiBiased = static_cast<unsigned int>((bits >> 52) & 0x7FF);
    long long m = static_cast<long long>(bits & ((1ULL << 52) - 1));
    // A biased exponent of 0 marks zero or a subnormal, which has no implicit leading bit and
    // counts in units of 2^-1074. Otherwise that bit is added, and 1075 is the bias 1023 plus 52
    // fraction bits.
    long long x = -1074;
    if (uiBiased != 0) {
        m += 1LL << 52;
        x = static_cast<long long>(uiBiased) - 1075;
    }
    int iMantissaBits = 0;
    int iExponentBits = 0;
    if (m == 0) {
        x = 0;
    } else {
        const int iZeros = __builtin_ctzll(static_cast<unsigned long long>(m));
        m >>= iZeros;
        x += iZeros;
        if (mantissaBits) iMantissaBits = static_cast<int>(getDigits(m)) + 1;
        if (exponentBits) iExponentBits = static_cast<int>(getDigits(x < 0 ? -x : x)) + 1;
        // The sign comes last, because getDigits takes an unsigned value and would count 64 bits
        // for a negative mantissa.
        if (bNegative) m = -m;
    }
    if (mantissa) *mantissa = m;
    if (exponent) *exponent = x;
    if (mantissaBits) *mantissaBits = iMantissaBits;
    if (exponentBits) *exponentBits = iExponentBits;
}

unsigned long roundUpToFullByte(unsigned long bits) {
    return (bits + 7) / 8 * 8;
}

// Euclid's algorithm by subtraction: the smaller number is doubled as far as it fits, then taken
// from the larger. For 6 and 4, x becomes 6 - 4 = 2, then y loses 4 and is 0, so the result is 2.
double gcd(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return std::numeric_limits<double>::quiet_NaN();
    // Both are multiples of 2^-1074 below 2^1024, and each step at least halves
    // one of them, so far fewer steps than this bound are ever needed.
    constexpr int kMaxSteps = 10000;
    long double x = std::fabs(static_cast<long double>(a));
    long double y = std::fabs(static_cast<long double>(b));
    // A zero x would never grow by doubling, and the first inner loop would not end.
    if (x == 0) return static_cast<double>(y);
    for (int i = 0; y != 0; ++i) {
        if (i == kMaxSteps) return std::numeric_limits<double>::quiet_NaN();
        if (y >= x) {
            long double c = x;
            while (2 * c <= y) c *= 2;
            y -= c;
        } else {
            // The strict comparison keeps c below x, so x stays above 0 and only y can reach 0 and
            // end the loop.
            long double c = y;
            while (2 * c < x) c *= 2;
            x -= c;
        }
    }
    return static_cast<double>(x);
}

float absF(const float& value) {
    return value < 0 ? -value : value;
}

double absF(const double& value) {
    return value < 0 ? -value : value;
}

bool isEqualNull(const double& value) {
    return -1e-300 <= value && value <= 1e-300;
}

bool isEqualNull(const float& value) {
    return -1e-35f <= value && value <= 1e-35f;
}

// Near zero a relative tolerance shrinks to nothing, so there both values must lie in the
// isEqualNull band. Otherwise b may differ by 1e-13 of |a|, which is 1e-10 for a = 1000. Swapping
// the arguments can change a result at the edge.
bool compareDouble(const double& a, const double& b) {
    if (isEqualNull(a)) return isEqualNull(b);
    const double t = absF(a * 1e-13);
    return a - t <= b && b <= a + t;
}

bool compareDouble(const float& a, const float& b) {
    if (isEqualNull(a)) return isEqualNull(b);
    const float t = absF(a * 1e-6f);
    return a - t <= b && b <= a + t;
}

long long toLongLongSaturated(double value) {
    if (std::isnan(value)) return 0;
    // This is 2^63, which a double holds exactly, unlike the largest long long. From there on the
    // cast below would be undefined.
    if (value >= 9223372036854775808.0) return std::numeric_limits<long long>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

unsigned long long toUnsignedLongLongSaturated(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    if (value >= 18446744073709551616.0) return std::numeric_limits<unsigned long long>::max();
    return static_cast<unsigned long long>(value);
}

long long toSignedTwosComplement(unsigned long long ulPattern) {
    if (ulPattern <= static_cast<unsigned long long>(LLONG_MAX)) {
        return static_cast<long long>(ulPattern);
    }
    // The complement of a pattern with its top bit set fits long long: all ones gives -0 - 1 = -1,
    // and 2^63 gives the smallest long long.
    return -static_cast<long long>(~ulPattern) - 1;
}

std::string doubleToExactText(double value) {
    long long m = 0;
    long long e = 0;
    decomposeDoubleQel(value, &m, &e, nullptr, nullptr);
    return std::to_string(m) + " * 2^(" + std::to_string(e) + ")";
}

// Seventeen significant digits identify every finite double. A smaller count replaces the text
// only if it reads back equal and is no longer: 0.10000000000000001 gives way to 0.1 at 16 digits.
std::string doubleToShortestText(double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", value);
    std::string shortest = text;
    for (int iDigits = 16; iDigits >= 1; --iDigits) {
        std::snprintf(text, sizeof(text), "%.*g", iDigits, value);
        // Fewer digits may still need more characters: 100 is "100", not "1e+02".
        if (std::strtod(text, nullptr) == value && std::strlen(text) <= shortest.size()) {
            shortest = text;
        }
    }
    return shortest;
}

std::string doubleToXmlText(double value) {
    // 0.25 passes as 25 / 100, while 0.125 gives 12 / 100 and goes to the exact text 1 * 2^(-3).
    if (value > -1000000.0 && value < 1000000.0 && std::trunc(value * 100) / 100 == value) {
        // Eight significant digits hold every whole hundredth below a million.
        char text[32];
        std::snprintf(text, sizeof(text), "%.8g", value);
        if (std::strchr(text, 'e') == nullptr && std::strtod(text, nullptr) == value) return text;
    }
    return doubleToExactText(value);
}

namespace {

// Reads a signed decimal integer at text (after optional white space); returns
// the position after it, or null when there is none. The integers of the exact
// text saturate: an exponent that far out gives 0 or infinity all the same.
const char* readInteger(const char* text, long long& value) {
    bool bInRange = false;
    return scanDecimalInteger(text, std::numeric_limits<long long>::min(),
                              std::numeric_limits<long long>::max(), value, bInRange);
}

const char* skipSpace(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

// The exact number text "M * 2^(E"; M and E keep what was read, the return
// value tells whether both were.
bool readExactText(const char* text, long long& m, long long& e) {
    text = readInteger(text, m);
    if (text == nullptr) return false;
    text = skipSpace(text);
    if (*text != '*') return false;
    text = skipSpace(text + 1);
    if (std::strncmp(text, "2^(", 3) != 0) return false;
    // The closing parenthesis and anything after it are not looked at.
    return readInteger(text + 3, e) != nullptr;
}

}  // namespace

// The exact form must be tried first, since the decimal reader would take just the 3 of 3 * 2^(-1)
// and give 3 instead of 1.5. A text such as 1.5 fails there at the point and falls through.
bool readXmlDouble(const char* text, double& value) {
    if (text == nullptr) return false;
    long long m = 0;
    long long e = 0;
    if (readExactText(text, m, e)) {
        value = scaleByPowerOfTwo(m, e);
        return true;
    }
    return readLeadingDecimalDouble(text, value) != nullptr;
}

// m and e stay 0 for parts that were not read, so the text 5 gives 5 * 2^0 = 5 and 0.5 gives 0,
// from its leading integer.
double readScalingFactorText(const char* text) {
    if (text == nullptr) return 1;
    long long m = 0;
    long long e = 0;
    readExactText(text, m, e);
    return scaleByPowerOfTwo(m, e);
}

namespace {

// The length of the UTF-8 sequence that starts at text[uiAt], 0 when it is
// not a well-formed one.
size_t utf8SequenceLength(const std::string& text, size_t uiAt) {
    const unsigned char ucLead = static_cast<unsigned char>(text[uiAt]);
    if (ucLead < 0x80) return 1;
    size_t uiLength = 0;
    unsigned long ulCode = 0;
    if ((ucLead & 0xE0) == 0xC0) {
        uiLength = 2;
        ulCode = ucLead & 0x1F;
    } else if ((ucLead & 0xF0) == 0xE0) {
        uiLength = 3;
        ulCode = ucLead & 0x0F;
    } else if ((ucLead & 0xF8) == 0xF0) {
        uiLength = 4;
        ulCode = ucLead & 0x07;
    } else {
        return 0;
    }
    if (uiAt + uiLength > text.size()) return 0;
    for (size_t i = 1; i < uiLength; ++i) {
        const unsigned char ucNext = static_cast<unsigned char>(text[uiAt + i]);
        if ((ucNext & 0xC0) != 0x80) return 0;
        ulCode = (ulCode << 6) | (ucNext & 0x3F);
    }
    // Smallest code point for each sequence length: C0 80 decodes to 0, below 0x80, and is refused
    // as overlong. Surrogates and codes above 0x10FFFF are refused too.
    static const unsigned long ulSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ulCode < ulSmallest[uiLength] || ulCode > 0x10FFFF ||
        (ulCode >= 0xD800 && ulCode <= 0xDFFF)) {
        return 0;
    }
    return uiLength;
}

}  // namespace

bool isXmlText(const std::string& text) {
    for (size_t uiAt = 0; uiAt < text.size();) {
        const unsigned char ucChar = static_cast<unsigned char>(text[uiAt]);
        if (ucChar < 0x20 && ucChar != '\t' && ucChar != '\n' && ucChar != '\r') return false;
        const size_t uiLength = utf8SequenceLength(text, uiAt);
        if (uiLength == 0) return false;
        uiAt += uiLength;
    }
    return true;
}

// Working byte by byte leaves multi-byte UTF-8 characters intact, as their bytes are all 0x80 or
// above. Apostrophes stay, so attribute values need double quotes around them.
std::string escapeXmlText(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            // Line breaks and tabs would be read back as blanks.
            case '\t':
                escaped += "&#x9;";
                break;
            case '\n':
                escaped += "&#xA;";
                break;
            case '\r':
                escaped += "&#xD;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The conversion to double is exact for mantissas of up to 53 bits, which covers those of
// decomposeDoubleQel for finite values; longer ones may be rounded.
double scaleByPowerOfTwo(long long lMantissa, long long lExponent) {
    // Exponents this far out give 0 or infinity anyway; ldexp takes an int.
    constexpr long long kLimit = 100000;
    const long long lBounded =
        lExponent < -kLimit ? -kLimit : (lExponent > kLimit ? kLimit : lExponent);
    return std::ldexp(static_cast<double>(lMantissa), static_cast<int>(lBounded));
}

}  // namespace qel
