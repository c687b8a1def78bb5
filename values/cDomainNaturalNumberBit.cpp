/*
 * Handles integers kept as an unsigned field of a fixed number of bits and multiplied by a scaling
 * factor. The width sets the unscaled range: a value is rounded into it before it is written, and
 * reading takes the field back and applies the factor. The domain also describes itself, as an XML
 * element or as a bit record, and each reader expects the layout its writer produces. Width and
 * factor are the state that both descriptions carry.
 */
#include "values/cDomainNaturalNumberBit.h"

#include <tinyxml.h>

#include <climits>

#include "values/cReadBits.h"
#include "values/qelTypeByte.h"

namespace qel {

cDomainNaturalNumberBit::cDomainNaturalNumberBit(unsigned int uiBits, double dScalingFactor)
    : cDomainIntegerBasis(dScalingFactor), uiBits(uiBits) {}

std::string cDomainNaturalNumberBit::getType() const {
    return "DomainNaturalNumberBit";
}

cDomainNaturalNumberBit* cDomainNaturalNumberBit::clone() const {
    return new cDomainNaturalNumberBit(*this);
}

// The cast below needs an object of this class, so the base comparison has to come first and turn
// away other types.
bool cDomainNaturalNumberBit::operator==(const cDomain& domain) const {
    if (!cDomainIntegerBasis::operator==(domain)) return false;
    return uiBits == static_cast<const cDomainNaturalNumberBit&>(domain).uiBits;
}

unsigned int cDomainNaturalNumberBit::getCompressedSizeForValue() const {
    return uiBits;
}

long long cDomainNaturalNumberBit::getMaximumUnscaled() const {
    // Unscaled values are signed 64-bit: from 63 bits on the maximum saturates.
    if (uiBits >= 63) return LLONG_MAX;
    // Width 8 gives 256 - 1 = 255. Width 0 gives 0, which leaves 0 as the sole value.
    return (1LL << uiBits) - 1;
}

long long cDomainNaturalNumberBit::getMinimumUnscaled() const {
    return 0;
}

bool cDomainNaturalNumberBit::storeUnscaledValue(long long lValue, std::ostream& stream,
                                                 char& cRestBits,
                                                 unsigned char& uiRestBitPosition) const {
    // The conversion to unsigned needs a number that is not negative, hence the rounding into the
    // range, which starts at 0, before the cast.
    return storeField(static_cast<unsigned long long>(roundUnscaled(lValue)), uiBits, stream,
                      cRestBits, uiRestBitPosition);
}

long long cDomainNaturalNumberBit::restoreIntegerValue(cReadBits& iBitStream,
                                                       int& outStatus) const {
    const unsigned long long ulField = restoreField(iBitStream, uiBits, outStatus);
    // A field of 64 bits can exceed the signed range, so it saturates just as the maximum does.
    return ulField > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX
                                                                : static_cast<long long>(ulField);
}

double cDomainNaturalNumberBit::restoreValue(cReadBits& iBitStream, int& outStatus) const {
    // Called for millions of entries: without the calls of the general reader.
    return static_cast<double>(
               cDomainNaturalNumberBit::restoreIntegerValue(iBitStream, outStatus)) *
           dScalingFactor;
}

unsigned long cDomainNaturalNumberBit::getCompressedSize() const {
    // The 16 bits are the type byte and the width field written by store.
    return 16 + getCompressedSizeForScalingFactor();
}

bool cDomainNaturalNumberBit::storeXml(std::ostream& ostream) const {
    ostream << "<naturalNumberB";
    storeXmlScaling(ostream);
    ostream << " bit=\"" << uiBits << "\" />\n";
    return !ostream.fail();
}

int cDomainNaturalNumberBit::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (pXmlElement->ValueStr() != "naturalNumberB") return -2;
    setXmlScaling(pXmlElement->Attribute("scalingfactor"));
    unsigned long long ulBits = 0;
    // The bound is tested before narrowing: with a 32-bit unsigned int, 4294967296 would otherwise
    // turn into width 0 and be reported as read.
    const bool bRead = readXmlUnsigned(pXmlElement, "bit", ulBits) && ulBits <= UINT_MAX;
    uiBits = bRead ? static_cast<unsigned int>(ulBits) : 0;
    return bRead ? 0 : 2;
}

bool cDomainNaturalNumberBit::store(std::ostream& stream, char& cRestBits,
                                    unsigned char& uiRestBitPosition) const {
    // The width field has 8 bits: a wider width cannot be written faithfully.
    if (uiBits > 0xFF) return false;
    // Bit 0x02 tells restore that a scaling factor follows the width; a factor of exactly 1.0 is
    // left implicit.
    const unsigned int uiTypeByte = (dScalingFactor == 1.0) ? 0x00 : 0x02;
    return storeField(uiTypeByte, 8, stream, cRestBits, uiRestBitPosition) &&
           storeField(uiBits, 8, stream, cRestBits, uiRestBitPosition) &&
           storeScalingFactor(stream, cRestBits, uiRestBitPosition);
}

int cDomainNaturalNumberBit::restore(cReadBits& iBitStream) {
    unsigned int uiTypeByte = 0;
    // The mask 0xFC leaves the two low bits out of the comparison, so that the factor flag does
    // not make the type byte look foreign.
    const int iTypeStatus = readTypeByte(iBitStream, 0x00, 0xFC, uiTypeByte);
    if (iTypeStatus != 0) return iTypeStatus;
    int iStatus = 0;
    const unsigned long long ulBits = restoreField(iBitStream, 8, iStatus);
    if (iStatus < 0) return iStatus;
    uiBits = static_cast<unsigned int>(ulBits);
    if (uiTypeByte & 0x02) return restoreScalingFactor(iBitStream);
    // The object may hold a factor from earlier use, and a record without the flag means 1.0.
    dScalingFactor = 1.0;
    return 0;
}

unsigned int cDomainNaturalNumberBit::getNumberOfBits() const {
    return uiBits;
}

}  // namespace qel
