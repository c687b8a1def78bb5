/*
 * Implements a type element that carries no number: it has no fields, so any two instances are the
 * same key and both equality tests compare the type number alone. The XML element has no
 * attributes, and the compressed record is the single byte 0xC0, which store writes and restore
 * expects. The matching domain is a vector of four numbers; isCompatible and getStandardDomain
 * each spell out that layout, so a change to one needs the same change in the other.
 */
#include "values/cTypeExtObject.h"

#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

unsigned int cTypeExtObject::getType() const {
    return 12;
}

bool cTypeExtObject::isCompatible(const cDomain& domain) const {
    // The identifier, the number of inputs, of subobjects and of outputs per subobject.
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    // The count is tested before the elements, so domains 1 to 4 are fetched only from a vector
    // that has exactly four.
    return pVector != nullptr && pVector->getNumberOfElements() == 4 &&
           isNaturalOrIntegerDomain(pVector->getElementDomain(1)) &&
           isCounterDomain(pVector->getElementDomain(2)) &&
           isCounterDomain(pVector->getElementDomain(3)) &&
           isCounterDomain(pVector->getElementDomain(4));
}

cDomain* cTypeExtObject::getStandardDomain() const {
    // The vector's builder deletes these four element domains, so only the returned vector is left
    // for the caller to own.
    return newVectorDomain({new cDomainIntegerBit(32), new cDomainNaturalNumberBit(4),
                            new cDomainNaturalNumberBit(2), new cDomainNaturalNumberBit(2)});
}

bool cTypeExtObject::equalElementType(const cTypeElement& typeElement) const {
    return typeElement.getType() == getType();
}

bool cTypeExtObject::operator==(const cTypeElement& typeElement) const {
    return typeElement.getType() == getType();
}

cTypeExtObject* cTypeExtObject::clone() const {
    return new cTypeExtObject(*this);
}

unsigned long long cTypeExtObject::getCompressedSize() const {
    return 8;
}

bool cTypeExtObject::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "externObject", {}, pDomain);
}

cDomain* cTypeExtObject::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                              bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"externObject"})) return nullptr;
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeExtObject::store(std::ostream& stream, char& cRestBits,
                           unsigned char& uiRestBitPosition) const {
    return storeTypeByte(stream, cRestBits, uiRestBitPosition, 0xC0);
}

int cTypeExtObject::restore(cReadBits& iBitStream) {
    // The record holds no value to take over; a byte other than 0xC0 gives status 2.
    return restoreBareTypeByte(iBitStream, 0xC0, 2);
}

}  // namespace qel
