// Number helpers shared by the value model: bit lengths, exact decomposition
// of doubles, tolerant comparison, and the number text of the XML form.
#ifndef QEL_VALUES_QELDATATYPS_H
#define QEL_VALUES_QELDATATYPS_H

#include <string>
#include <vector>

namespace qel {

// Number of significant bits of value (index of the highest set bit + 1).
unsigned int getDigits(unsigned long long value);

// Splits value exactly into an odd mantissa and an exponent (value = m * 2^e),
// with the bits each needs including a sign bit. Every output may be null.
void decomposeDoubleQel(double value, long long* mantissa, long long* exponent, int* mantissaBits,
                        int* exponentBits);

// Bit count rounded up to a multiple of eight.
unsigned long roundUpToFullByte(unsigned long bits);

// Greatest common divisor of |a| and |b|; a non-finite argument gives NaN.
double gcd(double a, double b);

float absF(const float& value);
double absF(const double& value);

bool isEqualNull(const double& value);
bool isEqualNull(const float& value);

// Equality within a tolerance relative to the first argument.
bool compareDouble(const double& a, const double& b);
bool compareDouble(const float& a, const float& b);

// Adds second to first; gives exactly 0 when the two cancel within tolerance.
template <class tNumber>
tNumber addToFirst(tNumber& first, const tNumber& second) {
    if (compareDouble(first, static_cast<tNumber>(-second))) {
        first = 0;
        return 0;
    }
    first += second;
    return first;
}

// Same length and element-wise equal by compareDouble.
template <class tNumber>
bool compareVectorDouble(const std::vector<tNumber>& a, const std::vector<tNumber>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!compareDouble(a[i], b[i])) return false;
    }
    return true;
}

// Conversions of doubles to 64-bit integers that saturate at the type's
// bounds; not-a-number gives 0.
long long toLongLongSaturated(double value);
unsigned long long toUnsignedLongLongSaturated(double value);

// The two's complement reading of a 64-bit pattern, without overflow.
long long toSignedTwosComplement(unsigned long long ulPattern);

// m * 2^e without overflow of the exponent.
double scaleByPowerOfTwo(long long lMantissa, long long lExponent);

// The shortest decimal text (as printf's %g writes it) that strtod reads back
// to the same value: 1.5 stays "1.5", 0.1 stays "0.1".
std::string doubleToShortestText(double value);

// Exact number text: "M * 2^(E)" with the decomposition of value.
std::string doubleToExactText(double value);

// Text of a vector entry or constant: the plain decimal form for whole
// hundredths strictly inside +-1000000, else the exact number text.
std::string doubleToXmlText(double value);

// Reads the exact number text or, failing that, a decimal number (not the
// hexadecimal form, nor nan or inf). Returns false (value untouched) when
// the text holds neither.
bool readXmlDouble(const char* text, double& value);

// Reads a scaling factor: only the exact number text, a part not read
// counting as 0; a null text gives 1.
double readScalingFactorText(const char* text);

// Text for an XML attribute value or element text: &, <, > and the double
// quote become entity references.
// Whether the text can stand in an XML document and be read back: UTF-8
// without control characters other than tab and line breaks.
bool isXmlText(const std::string& text);

std::string escapeXmlText(const std::string& text);

}  // namespace qel

#endif
