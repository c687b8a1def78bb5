/*
 * Codes signed integers of a closed range in a field sized by the span of the range, and saves the
 * range itself as a bit record or an XML element. setBounds derives the range count and the field
 * width from the two bounds; the constructor, restore and restoreXml go through it, so the four
 * stay in step. storeUnscaledValue and restoreIntegerValue undo each other and must pick the same
 * one of two mappings, depending on whether 0 lies in the range. Conversion to and from scaled
 * doubles is left to the base class.
 */
#include "values/cDomainInteger.h"

#include <tinyxml.h>

#include <climits>

#include "values/cReadBits.h"
#include "values/qelDatatyps.h"
#include "values/qelTypeByte.h"

namespace qel {

cDomainInteger::cDomainInteger(long long lMinNumber, long long lMaxNumber, double dScalingFactor)
    : cDomainIntegerBasis(dScalingFactor),
      lMinNumber(0),
      lMaxNumber(0),
      ulRangeCount(1),
      valueDomain(0) {
    // The parameters hide the members of the same names, so this compares the arguments, not the
    // zeros just set. (10, 3) becomes 3..10 with span 7.
    if (lMinNumber > lMaxNumber) {
        setBounds(lMaxNumber, lMinNumber);
    } else {
        setBounds(lMinNumber, lMaxNumber);
    }
}

void cDomainInteger::setBounds(long long lMinNumber, long long lMaxNumber) {
    this->lMinNumber = lMinNumber;
    this->lMaxNumber = lMaxNumber;
    // The difference b - a in unsigned arithmetic, exact for every pair of
    // bounds; bounds read the wrong way round give its wrapped value, so that
    // every reader of the file sizes their values alike (10..3: 64 bits).
    const unsigned long long ulSpan =
        static_cast<unsigned long long>(lMaxNumber) - static_cast<unsigned long long>(lMinNumber);
    // The full 64-bit range has 2^64 values: its count wraps to 0, which the
    // coding below, taken modulo 2^64, handles the same way.
    ulRangeCount = ulSpan + 1;
    // Sized by the span, not the count, because the largest field is the count less one: 0..7 has
    // 8 values, but its largest field is 7.
    valueDomain = cDomainNaturalNumberBit(getDigits(ulSpan));
}

std::string cDomainInteger::getType() const {
    return "DomainInteger";
}

cDomainInteger* cDomainInteger::clone() const {
    return new cDomainInteger(*this);
}

bool cDomainInteger::operator==(const cDomain& domain) const {
    if (!cDomainIntegerBasis::operator==(domain)) return false;
    const auto& other = static_cast<const cDomainInteger&>(domain);
    return lMinNumber == other.lMinNumber && lMaxNumber == other.lMaxNumber;
}

unsigned int cDomainInteger::getCompressedSizeForValue() const {
    return valueDomain.getNumberOfBits();
}

long long cDomainInteger::getMaximumUnscaled() const {
    return lMaxNumber;
}

long long cDomainInteger::getMinimumUnscaled() const {
    return lMinNumber;
}

long long cDomainInteger::getNullUnscaled() const {
    // The value of the range nearest to 0: 10 for 10..12, -2 for -5..-2, and 0 itself when the
    // range holds it.
    return roundUnscaled(0);
}

bool cDomainInteger::storeUnscaledValue(long long lValue, std::ostream& stream, char& cRestBits,
                                        unsigned char& uiRestBitPosition) const {
    // Clamping comes first: the mapping below gives distinct fields within the width only for
    // values inside the bounds.
    const long long lRounded = roundUnscaled(lValue);
    const unsigned long long ulValue = static_cast<unsigned long long>(lRounded);
    unsigned long long ulField = 0;
    // For 10..12, 11 is stored as 1. For -3..5 the count is 9, so 5 stays 5, -3 becomes 6 and -1
    // becomes 8.
    if (lMaxNumber < 0 || lMinNumber > 0) {
        // 0 lies outside the range: the offset from the minimum.
        ulField = ulValue - static_cast<unsigned long long>(lMinNumber);
    } else {
        // Values from 0 up stand as they are, negative ones above the maximum.
        ulField = (lRounded >= 0) ? ulValue : ulValue + ulRangeCount;
    }
    return storeField(ulField, valueDomain.getNumberOfBits(), stream, cRestBits, uiRestBitPosition);
}

long long cDomainInteger::restoreIntegerValue(cReadBits& iBitStream, int& outStatus) const {
    int iStatus = 0;
    const unsigned long long ulField =
        restoreField(iBitStream, valueDomain.getNumberOfBits(), iStatus);
    // outStatus is written on failure only, so the caller has to set it beforehand; the 0 returned
    // then may lie outside the range.
    if (iStatus < 0) {
        outStatus = iStatus;
        return 0;
    }
    long long lValue = 0;
    // The same test as in storeUnscaledValue. For -3..5 field 8 exceeds 5 and gives 8 - 9 = -1;
    // the spare field 15 gives 6, which the final clamp turns into 5.
    if (lMaxNumber < 0 || lMinNumber > 0) {
        lValue = toSignedTwosComplement(static_cast<unsigned long long>(lMinNumber) + ulField);
    } else if (ulField <= static_cast<unsigned long long>(lMaxNumber)) {
        lValue = static_cast<long long>(ulField);
    } else {
        lValue = toSignedTwosComplement(ulField - ulRangeCount);
    }
    return roundUnscaled(lValue);
}

unsigned long cDomainInteger::getCompressedSize() const {
    // 8 bits of type byte and 64 for either bound, as store writes them.
    return 136 + getCompressedSizeForScalingFactor();
}

bool cDomainInteger::storeXml(std::ostream& ostream) const {
    ostream << "<integer";
    storeXmlScaling(ostream);
    ostream << " min=\"" << lMinNumber << "\" max=\"" << lMaxNumber << "\" />\n";
    return !ostream.fail();
}

int cDomainInteger::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (pXmlElement->ValueStr() != "integer") return -2;
    setXmlScaling(pXmlElement->Attribute("scalingfactor"));
    long long lMin = 0;
    long long lMax = 0;
    const bool bMinRead = readXmlSigned(pXmlElement, "min", lMin);
    const bool bMaxRead = readXmlSigned(pXmlElement, "max", lMax);
    // A bound that could not be read counts as 0 and is still applied; status 2 tells the caller.
    setBounds(lMin, lMax);
    return (bMinRead && bMaxRead) ? 0 : 2;
}

bool cDomainInteger::store(std::ostream& stream, char& cRestBits,
                           unsigned char& uiRestBitPosition) const {
    // Bit 0x02 announces a scaling factor record. The test must match the one in
    // storeScalingFactor, which writes nothing for 1.
    const unsigned int uiTypeByte = (dScalingFactor == 1.0) ? 0x44 : 0x46;
    return storeField(uiTypeByte, 8, stream, cRestBits, uiRestBitPosition) &&
           storeField(static_cast<unsigned long long>(lMinNumber), 64, stream, cRestBits,
                      uiRestBitPosition) &&
           storeField(static_cast<unsigned long long>(lMaxNumber), 64, stream, cRestBits,
                      uiRestBitPosition) &&
           storeScalingFactor(stream, cRestBits, uiRestBitPosition);
}

int cDomainInteger::restore(cReadBits& iBitStream) {
    unsigned int uiTypeByte = 0;
    const int iTypeStatus = readTypeByte(iBitStream, 0x44, 0xFC, uiTypeByte);
    if (iTypeStatus != 0) return iTypeStatus;
    int iStatus = 0;
    const unsigned long long ulMin = restoreField(iBitStream, 64, iStatus);
    // Skipped after a failed first read. The bounds change only once both reads have succeeded.
    const unsigned long long ulMax = (iStatus < 0) ? 0 : restoreField(iBitStream, 64, iStatus);
    if (iStatus < 0) return iStatus;
    setBounds(toSignedTwosComplement(ulMin), toSignedTwosComplement(ulMax));
    if (uiTypeByte & 0x02) return restoreScalingFactor(iBitStream);
    // Without a record the factor is 1; a factor held from before must not survive.
    dScalingFactor = 1.0;
    return 0;
}

}  // namespace qel
