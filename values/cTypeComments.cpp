/*
 * Implements the kind with type code 11, whose values are single natural or integer numbers. It
 * carries no data beyond its kind, so its stream record is the byte 0x90 alone and its XML element
 * has no attributes, only the optional domain.
 */
#include "values/cTypeComments.h"

#include "values/cDomainNaturalNumberBit.h"

namespace qel {

unsigned int cTypeComments::getType() const {
    return 11;
}

// Unlike the counter check for areas, this lets integer domains with a negative minimum through.
bool cTypeComments::isCompatible(const cDomain& domain) const {
    return isNaturalOrIntegerDomain(&domain);
}

cDomain* cTypeComments::getStandardDomain() const {
    return new cDomainNaturalNumberBit(8);
}

// With no data to compare, the type code decides alone.
bool cTypeComments::operator==(const cTypeElement& typeElement) const {
    return typeElement.getType() == getType();
}

cTypeComments* cTypeComments::clone() const {
    return new cTypeComments(*this);
}

unsigned long long cTypeComments::getCompressedSize() const {
    return 8;
}

bool cTypeComments::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "comments", {}, pDomain);
}

cDomain* cTypeComments::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                             bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"comments"})) return nullptr;
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeComments::store(std::ostream& stream, char& cRestBits,
                          unsigned char& uiRestBitPosition) const {
    return storeTypeByte(stream, cRestBits, uiRestBitPosition, 0x90);
}

// Another byte, even one that differs only in its low three bits, gives status 2.
int cTypeComments::restore(cReadBits& iBitStream) {
    return restoreBareTypeByte(iBitStream, 0x90, 2);
}

}  // namespace qel
