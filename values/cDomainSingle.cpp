#include "values/cDomainSingle.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "values/cDomainInteger.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/qelDatatyps.h"

namespace qel {

namespace {

// 2^64 and 2^63 as doubles: step counts and unscaled bounds must stay below.
constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr double kTwoTo63 = 9223372036854775808.0;

// Ascending, not-a-number after every number.
bool lowerNumber(double dFirst, double dSecond) {
    if (std::isnan(dFirst)) return false;
    return std::isnan(dSecond) || dFirst < dSecond;
}

// The step that divides every value (from 0) and the bits the number of
// steps over the span needs. false refuses the integer form: the span is no
// whole number of the steps known so far, or too many steps for 64 bits.
template <class tValue>
bool findCommonStep(tValue itFirst, tValue itEnd, double dSpan, double& dStep,
                    unsigned int& uiBits) {
    dStep = 0;
    uiBits = 0;
    if (!std::isfinite(dSpan)) return false;
    double dPrevious = 0;
    for (tValue it = itFirst; it != itEnd; ++it) {
        if (*it != dPrevious) {
            dStep = dStep == 0 ? *it - dPrevious : gcd(dStep, *it - dPrevious);
            dPrevious = *it;
        }
        if (dStep == 0) continue;
        unsigned long long ulSteps = 0;
        if (dStep < 0) {
            if (dSpan > 0) return false;
        } else {
            const double dSteps = dSpan / dStep;
            if (!(dSteps < kTwoTo64)) return false;
            ulSteps = static_cast<unsigned long long>(dSteps);
            if (dSpan > static_cast<double>(ulSteps) * dStep) return false;
        }
        uiBits = getDigits(ulSteps + 1);
    }
    return true;
}

// The step count of a value, rounded with halves away from zero; false when
// it does not fit a 64-bit integer.
bool unscaled(double dValue, double dFactor, long long& lUnscaled) {
    const double dSteps = std::round(dValue / dFactor);
    if (!(dSteps >= -kTwoTo63 && dSteps < kTwoTo63)) return false;
    lUnscaled = static_cast<long long>(dSteps);
    return true;
}

// The integer domain over the values with the step as factor, or null when
// a value would not come back exactly from its step count.
template <class tValue>
cDomainInteger* integerDomainFor(tValue itFirst, tValue itEnd, double dLast, double dStep) {
    const double dFactor = std::fabs(dStep);
    long long lMinimum = 0;
    long long lMaximum = 0;
    if (!unscaled(*itFirst, dFactor, lMinimum) || !unscaled(dLast, dFactor, lMaximum)) {
        return nullptr;
    }
    for (tValue it = itFirst; it != itEnd; ++it) {
        long long lSteps = 0;
        if (!unscaled(*it, dFactor, lSteps) || static_cast<double>(lSteps) * dFactor != *it) {
            return nullptr;
        }
    }
    return new cDomainInteger(lMinimum, lMaximum, dFactor);
}

// The rational domain of the values' mantissa and exponent ranges.
template <class tValue>
cDomainRational* rationalDomainFor(tValue itFirst, tValue itEnd) {
    long long lMinMantissa = LLONG_MAX;
    long long lMaxMantissa = LLONG_MIN;
    long long lMinExponent = LLONG_MAX;
    long long lMaxExponent = LLONG_MIN;
    for (tValue it = itFirst; it != itEnd; ++it) {
        long long lMantissa = 0;
        long long lExponent = 0;
        decomposeDoubleQel(*it, &lMantissa, &lExponent, nullptr, nullptr);
        lMinMantissa = std::min(lMinMantissa, lMantissa);
        lMaxMantissa = std::max(lMaxMantissa, lMantissa);
        lMinExponent = std::min(lMinExponent, lExponent);
        lMaxExponent = std::max(lMaxExponent, lExponent);
    }
    return new cDomainRational(cDomainInteger(lMinMantissa, lMaxMantissa),
                               cDomainInteger(lMinExponent, lMaxExponent));
}

// The bits the widest mantissa and the widest exponent of the values need.
template <class tValue>
unsigned int rationalBits(tValue itFirst, tValue itEnd) {
    int iMantissaBits = 0;
    int iExponentBits = 0;
    for (tValue it = itFirst; it != itEnd; ++it) {
        int iMantissa = 0;
        int iExponent = 0;
        decomposeDoubleQel(*it, nullptr, nullptr, &iMantissa, &iExponent);
        iMantissaBits = std::max(iMantissaBits, iMantissa);
        iExponentBits = std::max(iExponentBits, iExponent);
    }
    return static_cast<unsigned int>(iMantissaBits + iExponentBits);
}

// The good domain of the values from itFirst on, sorted ascending with
// not-a-number last.
template <class tValue>
cDomainSingle* goodDomainOfSorted(tValue itFirst, tValue itValuesEnd) {
    const tValue itEnd =
        std::find_if(itFirst, itValuesEnd, [](double dValue) { return std::isnan(dValue); });
    if (itFirst == itEnd) return new cDomainNaturalNumberBit(0);
    const double dLast = *std::prev(itEnd);
    double dStep = 0;
    unsigned int uiIntegerBits = 0;
    if (findCommonStep(itFirst, itEnd, dLast - *itFirst, dStep, uiIntegerBits) && dStep != 0 &&
        uiIntegerBits < rationalBits(itFirst, itEnd)) {
        cDomainInteger* pInteger = integerDomainFor(itFirst, itEnd, dLast, dStep);
        if (pInteger != nullptr) return pInteger;
    }
    return rationalDomainFor(itFirst, itEnd);
}

}  // namespace

cDomainSingle* cDomainSingle::createGoodDomain(std::list<double>& liValues) {
    liValues.sort(lowerNumber);
    return goodDomainOfSorted(liValues.cbegin(), liValues.cend());
}

cDomainSingle* cDomainSingle::createGoodDomain(std::vector<double>& vecValues) {
    // The order among equal numbers (0 and -0) changes nothing of the domain.
    std::sort(vecValues.begin(), vecValues.end(), lowerNumber);
    return goodDomainOfSorted(vecValues.cbegin(), vecValues.cend());
}

bool cDomainSingle::isScalar() const {
    return true;
}

}  // namespace qel
