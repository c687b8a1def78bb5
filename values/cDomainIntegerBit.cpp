/*
 * Codes signed integers in two's complement fields of a given bit width. setBits turns the width
 * into bounds and coder, and the constructor, restore and restoreXml call it. Storing clamps a
 * value to the bounds and keeps its low bits; restoring extends the sign bit to 64 bits again. The
 * domain itself is saved as its width and, if not 1, its scaling factor.
 */
#include "values/cDomainIntegerBit.h"

#include <tinyxml.h>

#include <climits>

#include "values/cReadBits.h"
#include "values/qelDatatyps.h"
#include "values/qelTypeByte.h"

namespace qel {

cDomainIntegerBit::cDomainIntegerBit(unsigned int uiBits, double dScalingFactor)
    : cDomainIntegerBasis(dScalingFactor), valueDomain(0), lMaxNumber(0), lMinNumber(0) {
    setBits(uiBits);
}

void cDomainIntegerBit::setBits(unsigned int uiBits) {
    valueDomain = cDomainNaturalNumberBit(uiBits);
    if (uiBits == 0) {
        lMinNumber = 0;
        lMaxNumber = 0;
    } else if (uiBits >= 64) {
        // Taken from the limits, since 1LL << 63 does not fit a signed 64-bit integer. Wider
        // widths get the same bounds.
        lMinNumber = LLONG_MIN;
        lMaxNumber = LLONG_MAX;
    } else {
        // Width 8 gives -128..127, width 1 gives -1..0.
        lMinNumber = -(1LL << (uiBits - 1));
        lMaxNumber = (1LL << (uiBits - 1)) - 1;
    }
}

std::string cDomainIntegerBit::getType() const {
    return "DomainIntegerBit";
}

cDomainIntegerBit* cDomainIntegerBit::clone() const {
    return new cDomainIntegerBit(*this);
}

bool cDomainIntegerBit::operator==(const cDomain& domain) const {
    if (!cDomainIntegerBasis::operator==(domain)) return false;
    // The bounds follow from the width, so comparing the coders is enough.
    return valueDomain == static_cast<const cDomainIntegerBit&>(domain).valueDomain;
}

unsigned int cDomainIntegerBit::getCompressedSizeForValue() const {
    return valueDomain.getNumberOfBits();
}

long long cDomainIntegerBit::getMaximumUnscaled() const {
    return lMaxNumber;
}

long long cDomainIntegerBit::getMinimumUnscaled() const {
    return lMinNumber;
}

// Clamping guards the sign: in 4 bits 9 would be 1001 and read back as -7, so 7 is stored instead.
// -3 is stored as 1101, that is 13.
bool cDomainIntegerBit::storeUnscaledValue(long long lValue, std::ostream& stream, char& cRestBits,
                                           unsigned char& uiRestBitPosition) const {
    // The low bits of the two's complement pattern: c, or c + 2^w when negative.
    return storeField(static_cast<unsigned long long>(roundUnscaled(lValue)),
                      valueDomain.getNumberOfBits(), stream, cRestBits, uiRestBitPosition);
}

long long cDomainIntegerBit::restoreIntegerValue(cReadBits& iBitStream, int& outStatus) const {
    const unsigned int uiBits = valueDomain.getNumberOfBits();
    int iStatus = 0;
    unsigned long long ulField = restoreField(iBitStream, uiBits, iStatus);
    if (iStatus < 0) {
        outStatus = iStatus;
        return 0;
    }
    // A field above the maximum is negative: extend its sign bit upward.
    if (uiBits > 0 && uiBits < 64 && ulField > static_cast<unsigned long long>(lMaxNumber)) {
        ulField |= ~0ULL << uiBits;
    }
    return roundUnscaled(toSignedTwosComplement(ulField));
}

unsigned long cDomainIntegerBit::getCompressedSize() const {
    // 8 bits of type byte and 8 of width.
    return 16 + getCompressedSizeForScalingFactor();
}

bool cDomainIntegerBit::storeXml(std::ostream& ostream) const {
    ostream << "<integerB";
    storeXmlScaling(ostream);
    ostream << "  bit=\"" << valueDomain.getNumberOfBits() << "\" />\n";
    return !ostream.fail();
}

int cDomainIntegerBit::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (pXmlElement->ValueStr() != "integerB") return -2;
    setXmlScaling(pXmlElement->Attribute("scalingfactor"));
    unsigned long long ulBits = 0;
    // The limit is tested before the cast, which could otherwise cut a huge number down to a
    // plausible width. A failed read gives width 0 and status 2.
    const bool bRead = readXmlUnsigned(pXmlElement, "bit", ulBits) && ulBits <= UINT_MAX;
    setBits(bRead ? static_cast<unsigned int>(ulBits) : 0);
    return bRead ? 0 : 2;
}

bool cDomainIntegerBit::store(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition) const {
    const unsigned int uiBits = valueDomain.getNumberOfBits();
    // The width field has 8 bits: a wider width cannot be written faithfully.
    if (uiBits > 0xFF) return false;
    const unsigned int uiTypeByte = (dScalingFactor == 1.0) ? 0x40 : 0x42;
    return storeField(uiTypeByte, 8, stream, cRestBits, uiRestBitPosition) &&
           storeField(uiBits, 8, stream, cRestBits, uiRestBitPosition) &&
           storeScalingFactor(stream, cRestBits, uiRestBitPosition);
}

int cDomainIntegerBit::restore(cReadBits& iBitStream) {
    unsigned int uiTypeByte = 0;
    const int iTypeStatus = readTypeByte(iBitStream, 0x40, 0xFC, uiTypeByte);
    if (iTypeStatus != 0) return iTypeStatus;
    int iStatus = 0;
    const unsigned long long ulBits = restoreField(iBitStream, 8, iStatus);
    if (iStatus < 0) return iStatus;
    setBits(static_cast<unsigned int>(ulBits));
    // Bit 0x02 is the mark store sets (0x42) when a scaling factor record follows the width.
    if (uiTypeByte & 0x02) return restoreScalingFactor(iBitStream);
    dScalingFactor = 1.0;
    return 0;
}

unsigned int cDomainIntegerBit::getNumberOfBits() const {
    return valueDomain.getNumberOfBits();
}

}  // namespace qel
