/*
 * Reduces a scalar domain to its bounds, step and number of values, and maps values onto pixel
 * brightness or pixel positions. Reading comes first and fills all four fields; the mappings then
 * use only these and never go back to the domain. Integer domains are counted from their unscaled
 * integers, other scalars from their bounds in steps of 1. An invalid range keeps its bounds but
 * gets the count 0, which makes the index mapping refuse every value.
 */
#include "tools/cDomainRange.h"

#include <cmath>
#include <limits>
#include <string>

#include "values/cDomainIntegerBasis.h"
#include "values/cDomainSingle.h"

namespace {

constexpr unsigned long long ulSaturated = std::numeric_limits<unsigned long long>::max();
// 2^64 as a double: every count at or above it saturates.
constexpr double dTwoTo64 = 18446744073709551616.0;

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool beginsWith(const std::string& szText, const char* szStart) {
    return szText.rfind(szStart, 0) == 0;
}

// Both the type name and the class must fit. A domain that passes only one of the two tests is
// treated as a plain scalar with scaling 1.
const qel::cDomainIntegerBasis* asIntegerDomain(const qel::cDomain& domain) {
    const std::string szType = domain.getType();
    if (!beginsWith(szType, "DomainNaturalNumber") && !beginsWith(szType, "DomainInteger")) {
        return nullptr;
    }
    return dynamic_cast<const qel::cDomainIntegerBasis*>(&domain);
}

// max - min + 1 of unscaled integers, without overflow.
unsigned long long countUnscaled(long long lMinimum, long long lMaximum) {
    if (lMaximum < lMinimum) return 0;
    // Subtracting as unsigned numbers keeps the widest range defined: from the smallest to the
    // largest long long it gives 2^64 - 1, where a signed difference would overflow. From -2 to 3
    // it gives 5, so the count is 6.
    const unsigned long long ulDistance =
        static_cast<unsigned long long>(lMaximum) - static_cast<unsigned long long>(lMinimum);
    // Adding 1 to the largest distance would wrap to 0 and make the widest range look empty.
    return ulDistance == ulSaturated ? ulSaturated : ulDistance + 1;
}

// (max - min) / scaling, truncated, + 1; 0 when that is no number.
unsigned long long countScaled(double dMinimum, double dMaximum, double dScaling) {
    const double dSteps = std::trunc((dMaximum - dMinimum) / dScaling);
    // Written as a negation so that not-a-number, which fails every comparison, ends here too.
    // Bounds 0 and 2.5 give 2 steps and so 3 values.
    if (!(dSteps >= 0.0)) return 0;
    // Converting a double of 2^64 or more to the integer type is undefined, so this has to come
    // before the cast.
    if (dSteps + 1.0 >= dTwoTo64) return ulSaturated;
    return static_cast<unsigned long long>(dSteps) + 1;
}

}  // namespace

cDomainRange::cDomainRange()
    : dMinimum(0.0), dMaximum(0.0), dScalingFactor(1.0), ulNumberOfValues(0) {}

bool cDomainRange::read(const qel::cDomain* pDomain) {
    *this = cDomainRange();
    const qel::cDomainSingle* pScalar = (pDomain != nullptr && pDomain->isScalar())
                                            ? dynamic_cast<const qel::cDomainSingle*>(pDomain)
                                            : nullptr;
    if (pScalar == nullptr) return false;
    dMinimum = pScalar->getMinimum();
    dMaximum = pScalar->getMaximum();
    const qel::cDomainIntegerBasis* pInteger = asIntegerDomain(*pScalar);
    if (pInteger != nullptr) {
        dScalingFactor = pInteger->getScalingFactor();
        ulNumberOfValues =
            countUnscaled(pInteger->getMinimumUnscaled(), pInteger->getMaximumUnscaled());
    } else {
        ulNumberOfValues = countScaled(dMinimum, dMaximum, dScalingFactor);
    }
    // Needs the bounds and the scaling factor set above. The result is still true, since the
    // domain was a scalar and has been read.
    if (!isValid()) ulNumberOfValues = 0;
    return true;
}

double cDomainRange::getMinimum() const {
    return dMinimum;
}

double cDomainRange::getMaximum() const {
    return dMaximum;
}

double cDomainRange::getScalingFactor() const {
    return dScalingFactor;
}

unsigned long long cDomainRange::getNumberOfValues() const {
    return ulNumberOfValues;
}

bool cDomainRange::isValid() const {
    return std::isfinite(dMinimum) && std::isfinite(dMaximum) && dMinimum <= dMaximum &&
           std::isfinite(dScalingFactor) && dScalingFactor > 0.0;
}

bool cDomainRange::isExactly(double dInMinimum, double dInMaximum,
                             unsigned long long ulInNumberOfValues) const {
    return dMinimum == dInMinimum && dMaximum == dInMaximum &&
           ulNumberOfValues == ulInNumberOfValues;
}

unsigned int cDomainRange::toPixelValue(double dValue, unsigned int uiLargest) const {
    // Excludes a division by zero for equal bounds, and bounds that are not numbers.
    if (!(dMaximum > dMinimum)) return 0;
    const double dPart = (dValue - dMinimum) / (dMaximum - dMinimum);
    if (!(dPart > 0.0)) return 0;
    if (dPart >= 1.0) return uiLargest;
    // A half rounds up: 5 in the range 0 to 10 with 255 as largest gives 127.5 and so 128. Values
    // at or beyond a bound, infinities and not-a-number were settled above.
    const double dPixel = std::round(dPart * uiLargest);
    return dPixel >= uiLargest ? uiLargest : static_cast<unsigned int>(dPixel);
}

bool cDomainRange::toIndex(double dValue, unsigned long long& ulOutIndex) const {
    if (ulNumberOfValues == 0) return false;
    const double dIndex = std::round((dValue - dMinimum) / dScalingFactor);
    // The index is checked as a double before the cast. A saturated count becomes 2^64 here, so
    // whatever passes still fits the integer type. The output stays unchanged on false.
    if (!(dIndex >= 0.0) || dIndex >= static_cast<double>(ulNumberOfValues)) return false;
    // With minimum -1 and scaling 0.5, the value 0.3 is 2.6 steps away and gets the index 3.
    ulOutIndex = static_cast<unsigned long long>(dIndex);
    return true;
}
