/*
 * Scans numbers at the front of a string and decides what counts as one. The integer readers share
 * one scan of sign and magnitude: scanDecimalInteger clamps its result, readLeadingDecimal refuses
 * what had to be clamped, and readDecimalText also refuses trailing characters. A reader stores to
 * the caller's value only when it succeeds, so a default set beforehand survives a failed read.
 * The floating-point readers find the number's end by the grammar here or by strtod.
 */
#include "values/qelNumberText.h"

#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>

namespace qel {

namespace {

bool isSpace(char cChar) {
    return std::isspace(static_cast<unsigned char>(cChar)) != 0;
}

bool isDigit(char cChar) {
    return cChar >= '0' && cChar <= '9';
}

const char* skipSpace(const char* szText) {
    while (isSpace(*szText)) ++szText;
    return szText;
}

// Sign and magnitude of the decimal integer at szText; bTooLarge when the
// magnitude passes 64 bits. Null when no digits stand there.
const char* scanMagnitude(const char* szText, bool& bNegative, unsigned long long& ulMagnitude,
                          bool& bTooLarge) {
    if (szText == nullptr) return nullptr;
    const char* pChar = skipSpace(szText);
    bNegative = *pChar == '-';
    if (*pChar == '-' || *pChar == '+') ++pChar;
    // A digit must follow the sign at once, so a blank after the minus means no number.
    if (!isDigit(*pChar)) return nullptr;
    constexpr unsigned long long ulMax = std::numeric_limits<unsigned long long>::max();
    ulMagnitude = 0;
    bTooLarge = false;
    for (; isDigit(*pChar); ++pChar) {
        const unsigned int uiDigit = static_cast<unsigned int>(*pChar - '0');
        // Tests for overflow before multiplying. The flag is never reset, though a later, smaller
        // digit may still be added, so the magnitude means nothing once it is set. The loop runs
        // on so that the returned position lies after all digits.
        if (ulMagnitude > (ulMax - uiDigit) / 10) {
            bTooLarge = true;
        } else {
            ulMagnitude = ulMagnitude * 10 + uiDigit;
        }
    }
    return pChar;
}

bool onlySpaceLeft(const char* szText) {
    return *skipSpace(szText) == '\0';
}

}  // namespace

const char* scanDecimalInteger(const char* szText, long long lMin, long long lMax,
                               long long& lValue, bool& bInRange) {
    bool bNegative = false;
    unsigned long long ulMagnitude = 0;
    bool bTooLarge = false;
    const char* szEnd = scanMagnitude(szText, bNegative, ulMagnitude, bTooLarge);
    if (szEnd == nullptr) return nullptr;
    // The value saturated at the bounds of long long, then clamped.
    constexpr unsigned long long ulMinMagnitude = 1ULL << 63;
    long long lRead = 0;
    bool bExact = !bTooLarge;
    if (!bNegative) {
        bExact = bExact && ulMagnitude <= ulMinMagnitude - 1;
        lRead =
            bExact ? static_cast<long long>(ulMagnitude) : std::numeric_limits<long long>::max();
    } else {
        // A minus allows one more than a plus, 2^63 against 2^63 - 1. That magnitude is mapped
        // directly, since it does not fit a positive long long that could be negated.
        bExact = bExact && ulMagnitude <= ulMinMagnitude;
        lRead = !bExact || ulMagnitude == ulMinMagnitude ? std::numeric_limits<long long>::min()
                                                         : -static_cast<long long>(ulMagnitude);
    }
    bInRange = bExact && lRead >= lMin && lRead <= lMax;
    // With bounds 0 and 255 the text 300 stores 255 and reports false, yet the position after its
    // digits is still returned.
    lValue = lRead < lMin ? lMin : (lRead > lMax ? lMax : lRead);
    return szEnd;
}

const char* readLeadingDecimal(const char* szText, long long lMin, long long lMax,
                               long long& lValue) {
    // The local keeps a clamped value from reaching the caller when the number is out of range.
    long long lRead = 0;
    bool bInRange = false;
    const char* szEnd = scanDecimalInteger(szText, lMin, lMax, lRead, bInRange);
    if (szEnd == nullptr || !bInRange) return nullptr;
    lValue = lRead;
    return szEnd;
}

bool readDecimalText(const char* szText, long long lMin, long long lMax, long long& lValue) {
    long long lRead = 0;
    const char* szEnd = readLeadingDecimal(szText, lMin, lMax, lRead);
    if (szEnd == nullptr || !onlySpaceLeft(szEnd)) return false;
    lValue = lRead;
    return true;
}

bool readUnsignedDecimalText(const char* szText, unsigned long long& ulValue) {
    bool bNegative = false;
    unsigned long long ulMagnitude = 0;
    bool bTooLarge = false;
    const char* szEnd = scanMagnitude(szText, bNegative, ulMagnitude, bTooLarge);
    // Minus zero is taken as 0, but -1 is refused. The magnitude is used directly because
    // scanDecimalInteger ends at 2^63 - 1.
    if (szEnd == nullptr || bTooLarge || (bNegative && ulMagnitude != 0) || !onlySpaceLeft(szEnd)) {
        return false;
    }
    ulValue = ulMagnitude;
    return true;
}

namespace {

const char* skipDigits(const char* pChar) {
    while (isDigit(*pChar)) ++pChar;
    return pChar;
}

// The end of the decimal floating-point number that starts at pChar (after
// the white space), or null when none starts there.
const char* decimalNumberEnd(const char* pChar) {
    if (*pChar == '-' || *pChar == '+') ++pChar;
    const char* pDigits = pChar;
    pChar = skipDigits(pChar);
    bool bDigits = pChar != pDigits;
    if (*pChar == '.') {
        const char* pFraction = pChar + 1;
        const char* pEnd = skipDigits(pFraction);
        // Digits on one side of the point are enough: .5 and 5. are numbers, a lone point is not.
        bDigits = bDigits || pEnd != pFraction;
        pChar = pEnd;
    }
    if (!bDigits) return nullptr;
    if (*pChar == 'e' || *pChar == 'E') {
        const char* pExponent = pChar + 1;
        if (*pExponent == '-' || *pExponent == '+') ++pExponent;
        // An exponent without digits is not part of the number.
        if (isDigit(*pExponent)) pChar = skipDigits(pExponent);
    }
    return pChar;
}

}  // namespace

// For 0x10 the number ends after the first 0, so the value is 0 and the returned position is at
// the x.
const char* readLeadingDecimalDouble(const char* szText, double& dValue) {
    if (szText == nullptr) return nullptr;
    const char* szStart = skipSpace(szText);
    const char* szEnd = decimalNumberEnd(szStart);
    if (szEnd == nullptr) return nullptr;
    // Converted alone, so that the C library reads nothing beyond it.
    const std::string szNumber(szStart, szEnd);
    dValue = std::strtod(szNumber.c_str(), nullptr);
    return szEnd;
}

// Here strtod sees the whole text, so unlike in readLeadingDecimalDouble the hexadecimal form, inf
// and nan are taken. An end equal to the start means that no number was found.
bool readDoubleText(const char* szText, double& dValue) {
    if (szText == nullptr) return false;
    char* szEnd = nullptr;
    const double dRead = std::strtod(szText, &szEnd);
    if (szEnd == szText || !onlySpaceLeft(szEnd)) return false;
    dValue = dRead;
    return true;
}

}  // namespace qel
