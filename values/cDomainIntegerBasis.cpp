/*
 * Maps doubles to whole steps of a scaling factor and back for the integer domains, and reads and
 * writes that factor. A double is rounded to a multiple inside the bounds, divided by the factor
 * and handed to the derived class as a 64-bit integer; restoring runs the other way through scale.
 * Derived classes supply the unscaled bounds and the bit coding, on which the rounding and
 * clamping here rest. The helpers at the end move single bit fields and XML numbers, with
 * cRestBits and uiRestBitPosition carrying the unfinished byte from one store call to the next.
 */
#include "values/cDomainIntegerBasis.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "values/cDomainInteger.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cReadBits.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelNumberText.h"

namespace qel {

namespace {

// The integer nearest to the value, saturating; not-a-number gives 0.
long long nearestLongLong(double dValue) {
    // Saturation matters at the ends: LLONG_MAX as a double is 2^63, one too large for long long,
    // and has to come back as LLONG_MAX.
    if (std::isnan(dValue)) return 0;
    return toLongLongSaturated(std::round(dValue));
}

// The integer domain from the smallest to the largest value.
template <class tValues>
cDomainIntegerBasis* goodDomainOf(const tValues& values) {
    // An empty container has to leave here, since minmax_element would return the end iterator
    // twice and dereferencing it is undefined.
    if (values.empty()) return new cDomainNaturalNumberBit(0);
    const auto bounds = std::minmax_element(values.begin(), values.end());
    return new cDomainInteger(*bounds.first, *bounds.second);
}

}  // namespace

// -0.5 becomes 0.5 and 0 becomes 1. Not-a-number passes through, as it does not compare equal to
// 0.
cDomainIntegerBasis::cDomainIntegerBasis(double dScalingFactor)
    : dScalingFactor(std::fabs(dScalingFactor) == 0 ? 1.0 : std::fabs(dScalingFactor)) {}

cDomainIntegerBasis* cDomainIntegerBasis::createGoodDomain(const std::list<long long>& liValues) {
    return goodDomainOf(liValues);
}

cDomainIntegerBasis* cDomainIntegerBasis::createGoodDomain(
    const std::vector<long long>& vecValues) {
    return goodDomainOf(vecValues);
}

bool cDomainIntegerBasis::isElement(double dValue) const {
    // An exact comparison: a value one bit off the computed multiple is no element. Not-a-number
    // is none either, since it equals nothing.
    return round(dValue) == dValue;
}

bool cDomainIntegerBasis::isInBoundaries(double dValue) const {
    // One step of tolerance at both ends, limits included: 0..10 with factor 0.5 accepts -0.5 to
    // 5.5.
    return getMinimum() - dScalingFactor <= dValue && dValue <= getMaximum() + dScalingFactor;
}

double cDomainIntegerBasis::round(double dValue) const {
    // Handled first, because comparisons with not-a-number are false and it would slip past both
    // clamps below.
    if (std::isnan(dValue)) return getNull();
    const double dMinimum = getMinimum();
    if (dValue <= dMinimum) return dMinimum;
    const double dMaximum = getMaximum();
    if (dValue >= dMaximum) return dMaximum;
    // The multiple of the factor below the value (toward zero) and the next
    // one away from zero; a tie keeps the one toward zero.
    const double dSteps = static_cast<double>(toLongLongSaturated(dValue / dScalingFactor));
    // With factor 0.5 the value 1.3 is 2.6 steps, cut to 2: near is 1.0, far is 1.5, and 1.5 is
    // closer. 1.25 is a tie and gives 1.0.
    const double dNear = dScalingFactor * dSteps;
    const double dFar = dScalingFactor * (dValue >= 0 ? dSteps + 1 : dSteps - 1);
    return std::fabs(dFar - dValue) < std::fabs(dNear - dValue) ? dFar : dNear;
}

double cDomainIntegerBasis::getMaximum() const {
    // Integers beyond 2^53 may be rounded by the conversion to double, so the scaled bounds can
    // differ slightly from the exact ones.
    return static_cast<double>(getMaximumUnscaled()) * dScalingFactor;
}

double cDomainIntegerBasis::getMinimum() const {
    return static_cast<double>(getMinimumUnscaled()) * dScalingFactor;
}

double cDomainIntegerBasis::getNull() const {
    return static_cast<double>(getNullUnscaled()) * dScalingFactor;
}

// Not-a-number is stored as the null value and values out of range as the nearer bound, both
// through round. With a factor of 0 round gives 0 for any input and 0 / 0 is not-a-number, so the
// minimum is stored without dividing.
bool cDomainIntegerBasis::storeValue(double dValue, std::ostream& stream, char& cRestBits,
                                     unsigned char& uiRestBitPosition) const {
    // The rounded value is a multiple of the factor up to the last bit of the
    // division: the nearest integer, not the one toward zero, is its step count.
    const long long lUnscaled = (dScalingFactor == 0)
                                    ? getMinimumUnscaled()
                                    : nearestLongLong(round(dValue) / dScalingFactor);
    return storeUnscaledValue(lUnscaled, stream, cRestBits, uiRestBitPosition);
}

double cDomainIntegerBasis::restoreValue(cReadBits& iBitStream, int& outStatus) const {
    // After a failed read the result is still a number, the clamped 0 times the factor, so the
    // caller has to look at outStatus.
    return scale(restoreIntegerValue(iBitStream, outStatus));
}

bool cDomainIntegerBasis::operator==(const cDomain& domain) const {
    if (!cDomain::operator==(domain)) return false;
    const auto* pOther = dynamic_cast<const cDomainIntegerBasis*>(&domain);
    if (pOther == nullptr) return false;
    // Not-a-number differs from itself; without the second test a domain with such a factor would
    // not equal its own clone.
    return dScalingFactor == pOther->dScalingFactor ||
           (std::isnan(dScalingFactor) && std::isnan(pOther->dScalingFactor));
}

bool cDomainIntegerBasis::isUnscaledElement(long long lValue) const {
    return roundUnscaled(lValue) == lValue;
}

long long cDomainIntegerBasis::roundUnscaled(long long lValue) const {
    const long long lMinimum = getMinimumUnscaled();
    // The minimum is tested first, which decides the result when the bounds are reversed: with
    // 10..3, 5 gives 10 and 12 gives 3.
    if (lValue < lMinimum) return lMinimum;
    const long long lMaximum = getMaximumUnscaled();
    if (lValue > lMaximum) return lMaximum;
    return lValue;
}

long long cDomainIntegerBasis::getNullUnscaled() const {
    // Not clamped: a domain whose range can leave out 0 has to override this, as cDomainInteger
    // does.
    return 0;
}

double cDomainIntegerBasis::getScalingFactor() const {
    return dScalingFactor;
}

double cDomainIntegerBasis::scale(long long lValue) const {
    return static_cast<double>(roundUnscaled(lValue)) * dScalingFactor;
}

unsigned long cDomainIntegerBasis::getCompressedSizeForScalingFactor() const {
    if (dScalingFactor == 1.0) return 0;
    int iMantissaBits = 0;
    int iExponentBits = 0;
    // Only the two bit counts are wanted here. Both numbers get the larger width, in whole bytes:
    // 3 and 9 bits give 16 for either, 8 + 2 * 16 = 40 in total. Must agree with what
    // storeScalingFactor writes.
    qel::decomposeDoubleQel(dScalingFactor, nullptr, nullptr, &iMantissaBits, &iExponentBits);
    const unsigned long ulBits = static_cast<unsigned long>(std::max(iMantissaBits, iExponentBits));
    return 8 + 2 * roundUpToFullByte(ulBits);
}

bool cDomainIntegerBasis::storeScalingFactor(std::ostream& stream, char& cRestBits,
                                             unsigned char& uiRestBitPosition) const {
    // Nothing marks the missing record here; the type byte written before it has to say so.
    if (dScalingFactor == 1.0) return true;
    long long lMantissa = 0;
    long long lExponent = 0;
    int iMantissaBits = 0;
    int iExponentBits = 0;
    qel::decomposeDoubleQel(dScalingFactor, &lMantissa, &lExponent, &iMantissaBits, &iExponentBits);
    const unsigned long ulBits =
        roundUpToFullByte(static_cast<unsigned long>(std::max(iMantissaBits, iExponentBits)));
    const unsigned int uiByteWidth = static_cast<unsigned int>(ulBits / 8);
    return storeField(uiByteWidth, 8, stream, cRestBits, uiRestBitPosition) &&
           storeField(static_cast<unsigned long long>(lMantissa), 8 * uiByteWidth, stream,
                      cRestBits, uiRestBitPosition) &&
           storeField(static_cast<unsigned long long>(lExponent), 8 * uiByteWidth, stream,
                      cRestBits, uiRestBitPosition);
}

int cDomainIntegerBasis::restoreScalingFactor(cReadBits& iBitStream) {
    int iStatus = 0;
    const unsigned long long ulByteWidth = restoreField(iBitStream, 8, iStatus);
    // The width counts bytes, and 8 of them fill the 64 bits of a long long.
    if (iStatus < 0 || ulByteWidth > 8) return -2;
    const unsigned int uiBits = static_cast<unsigned int>(8 * ulByteWidth);
    long long lMantissa = 0;
    long long lExponent = 0;
    if (uiBits > 0) {
        // Both numbers are signed, so they are read straight into long long instead of through
        // restoreField. The factor keeps its old value if either read fails.
        if (iBitStream.readBits(lMantissa, uiBits) != uiBits || !iBitStream.getStream().good() ||
            iBitStream.readBits(lExponent, uiBits) != uiBits || !iBitStream.getStream().good()) {
            return -2;
        }
    }
    dScalingFactor = scaleByPowerOfTwo(lMantissa, lExponent);
    return 0;
}

void cDomainIntegerBasis::setXmlScaling(const char* szScaling) {
    dScalingFactor = readScalingFactorText(szScaling);
}

void cDomainIntegerBasis::storeXmlScaling(std::ostream& ostream) const {
    // Left out for 1, because a missing attribute is read back as 1.
    if (dScalingFactor != 1.0) {
        ostream << " scalingfactor=\"" << doubleToExactText(dScalingFactor) << "\"";
    }
}

bool cDomainIntegerBasis::readXmlUnsigned(const TiXmlElement* pXmlElement, const char* szName,
                                          unsigned long long& ulValue) {
    ulValue = 0;
    return readUnsignedDecimalText(pXmlElement->Attribute(szName), ulValue);
}

bool cDomainIntegerBasis::readXmlSigned(const TiXmlElement* pXmlElement, const char* szName,
                                        long long& lValue) {
    lValue = 0;
    return readDecimalText(pXmlElement->Attribute(szName), LLONG_MIN, LLONG_MAX, lValue);
}

bool cDomainIntegerBasis::storeField(unsigned long long ulField, unsigned int uiBits,
                                     std::ostream& stream, char& cRestBits,
                                     unsigned char& uiRestBitPosition) {
    // Tested before the cast below, which would turn a width of 256 into 0. On refusal nothing has
    // been written.
    if (uiBits > 64 || uiRestBitPosition > 7) return false;
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, ulField,
                             static_cast<unsigned char>(uiBits));
}

unsigned long long cDomainIntegerBasis::restoreField(cReadBits& iBitStream, unsigned int uiBits,
                                                     int& outStatus) {
    // A field of width 0 takes nothing from the stream. outStatus is set on failure and otherwise
    // left alone, so callers start it at 0.
    if (uiBits == 0) return 0;
    unsigned long long ulField = 0;
    if (uiBits > 64 || iBitStream.readBits(ulField, uiBits) != uiBits ||
        !iBitStream.getStream().good()) {
        outStatus = -2;
        return 0;
    }
    return ulField;
}

}  // namespace qel
