/*
 * Codes numbers from 0 up to a maximum in a plain unsigned field. The maximum fixes the field
 * width, and coding is passed on to a bit domain of that width, which must be rebuilt whenever the
 * maximum changes, as both restore methods do. The maximum is kept as a full unsigned 64-bit
 * number, while the unscaled interface of the base class is signed and sees it saturated.
 */
#include "values/cDomainNaturalNumber.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>

#include "values/cReadBits.h"
#include "values/qelDatatyps.h"
#include "values/qelTypeByte.h"

namespace qel {

cDomainNaturalNumber::cDomainNaturalNumber(unsigned long long ulMaxNumber, double dScalingFactor)
    : cDomainIntegerBasis(dScalingFactor),
      ulMaxNumber(ulMaxNumber),
      valueDomain(getDigits(ulMaxNumber)) {}

std::string cDomainNaturalNumber::getType() const {
    return "DomainNaturalNumber";
}

cDomainNaturalNumber* cDomainNaturalNumber::clone() const {
    return new cDomainNaturalNumber(*this);
}

bool cDomainNaturalNumber::operator==(const cDomain& domain) const {
    if (!cDomainIntegerBasis::operator==(domain)) return false;
    // The coder is derived from the maximum and needs no comparison. The cast relies on the base
    // comparison having refused other types.
    return ulMaxNumber == static_cast<const cDomainNaturalNumber&>(domain).ulMaxNumber;
}

unsigned int cDomainNaturalNumber::getCompressedSizeForValue() const {
    return valueDomain.getNumberOfBits();
}

// Affects clamping and scaling, not the saved domain: a maximum of 2^63 counts as LLONG_MAX here,
// yet store and storeXml write it in full.
long long cDomainNaturalNumber::getMaximumUnscaled() const {
    // Unscaled values are signed 64-bit: a larger maximum saturates.
    return ulMaxNumber > static_cast<unsigned long long>(LLONG_MAX)
               ? LLONG_MAX
               : static_cast<long long>(ulMaxNumber);
}

long long cDomainNaturalNumber::getMinimumUnscaled() const {
    return 0;
}

bool cDomainNaturalNumber::storeUnscaledValue(long long lValue, std::ostream& stream,
                                              char& cRestBits,
                                              unsigned char& uiRestBitPosition) const {
    return valueDomain.storeUnscaledValue(lValue, stream, cRestBits, uiRestBitPosition);
}

long long cDomainNaturalNumber::restoreIntegerValue(cReadBits& iBitStream, int& outStatus) const {
    return valueDomain.restoreIntegerValue(iBitStream, outStatus);
}

double cDomainNaturalNumber::restoreValue(cReadBits& iBitStream, int& outStatus) const {
    // Called for millions of entries: without the calls of the general reader.
    const long long lField = valueDomain.restoreIntegerValue(iBitStream, outStatus);
    // A field can exceed the maximum: for 5 it has 3 bits and may hold 7, which becomes 5. The
    // class name before the call bypasses virtual dispatch, so an override in a derived class
    // would not be seen here.
    return static_cast<double>(std::min(lField, cDomainNaturalNumber::getMaximumUnscaled())) *
           dScalingFactor;
}

unsigned long cDomainNaturalNumber::getCompressedSize() const {
    // 8 bits of type byte and 64 of maximum, whatever the size of the maximum.
    return 72 + getCompressedSizeForScalingFactor();
}

bool cDomainNaturalNumber::storeXml(std::ostream& ostream) const {
    ostream << "<naturalNumber";
    storeXmlScaling(ostream);
    ostream << " max=\"" << ulMaxNumber << "\" />\n";
    return !ostream.fail();
}

int cDomainNaturalNumber::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (pXmlElement->ValueStr() != "naturalNumber") return -2;
    setXmlScaling(pXmlElement->Attribute("scalingfactor"));
    // Reads straight into the member: a missing or malformed text leaves a maximum of 0, and the
    // coder is rebuilt to match before status 2 is returned.
    const bool bRead = readXmlUnsigned(pXmlElement, "max", ulMaxNumber);
    valueDomain = cDomainNaturalNumberBit(getDigits(ulMaxNumber));
    return bRead ? 0 : 2;
}

bool cDomainNaturalNumber::store(std::ostream& stream, char& cRestBits,
                                 unsigned char& uiRestBitPosition) const {
    // 0x06 is 0x04 with bit 0x02 set, which tells restore that a scaling factor record follows the
    // maximum.
    const unsigned int uiTypeByte = (dScalingFactor == 1.0) ? 0x04 : 0x06;
    return storeField(uiTypeByte, 8, stream, cRestBits, uiRestBitPosition) &&
           storeField(ulMaxNumber, 64, stream, cRestBits, uiRestBitPosition) &&
           storeScalingFactor(stream, cRestBits, uiRestBitPosition);
}

int cDomainNaturalNumber::restore(cReadBits& iBitStream) {
    unsigned int uiTypeByte = 0;
    const int iTypeStatus = readTypeByte(iBitStream, 0x04, 0xFC, uiTypeByte);
    if (iTypeStatus != 0) return iTypeStatus;
    int iStatus = 0;
    const unsigned long long ulMax = restoreField(iBitStream, 64, iStatus);
    // Up to here the domain is unchanged. A failure in the scaling factor record further down
    // comes after the new maximum has been taken over.
    if (iStatus < 0) return iStatus;
    ulMaxNumber = ulMax;
    valueDomain = cDomainNaturalNumberBit(getDigits(ulMaxNumber));
    if (uiTypeByte & 0x02) return restoreScalingFactor(iBitStream);
    // Replaces a factor the object may hold from before.
    dScalingFactor = 1.0;
    return 0;
}

unsigned long long cDomainNaturalNumber::getMaxNumber() const {
    return ulMaxNumber;
}

}  // namespace qel
