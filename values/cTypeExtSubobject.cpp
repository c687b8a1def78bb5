/*
 * Implements a type element keyed by an unsigned subobject number. Equality, hash, XML attribute
 * and compressed record are all built from that number, and the restore methods replace it in
 * place. The record is the kind byte 0xC8 plus form bits and an optional number field, with a
 * short form for number 0. Unlike the external object input, the field is read without sign
 * extension.
 */
#include "values/cTypeExtSubobject.h"

#include <string>

#include "values/cDomainVector.h"

namespace qel {

cTypeExtSubobject::cTypeExtSubobject(unsigned int uiNumber) : uiSubobject(uiNumber) {}

unsigned int cTypeExtSubobject::getType() const {
    return 13;
}

bool cTypeExtSubobject::isCompatible(const cDomain& domain) const {
    const cDomainVectorBasis* pVector = getAnyVectorDomain(&domain);
    return pVector != nullptr && hasScalarElements(*pVector);
}

cDomain* cTypeExtSubobject::getStandardDomain() const {
    // The element list is empty: the type knows only the subobject's number, not how many output
    // values it has.
    return new cDomainVector(std::vector<cDomain*>());
}

bool cTypeExtSubobject::operator==(const cTypeElement& typeElement) const {
    // The pointer form of dynamic_cast yields null for another class, so comparing with a foreign
    // type is simply false and does not throw.
    const cTypeExtSubobject* pOther = dynamic_cast<const cTypeExtSubobject*>(&typeElement);
    return pOther != nullptr && pOther->uiSubobject == uiSubobject;
}

std::size_t cTypeExtSubobject::getElementTypeHash() const {
    return hashElementTypeKey(static_cast<unsigned long long>(uiSubobject));
}

cTypeExtSubobject* cTypeExtSubobject::clone() const {
    return new cTypeExtSubobject(*this);
}

unsigned long long cTypeExtSubobject::getCompressedSize() const {
    // In bits: number 0 takes 8 (0xC8 alone), 5 takes 16 (0xCA, then 5) and 300 takes 72 (0xCC,
    // then 64 bits).
    return 8 + getNumberFieldBits(uiSubobject, true);
}

bool cTypeExtSubobject::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "externSubobject", {{"number", std::to_string(uiSubobject)}},
                           pDomain);
}

cDomain* cTypeExtSubobject::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                                 bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"externSubobject"})) return nullptr;
    int iNumber = 0;
    // A missing or unreadable attribute keeps the current number and leaves the status alone.
    if (restoreXmlIntAttribute(pXmlElement, "number", iNumber)) {
        uiSubobject = static_cast<unsigned int>(iNumber);
    }
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeExtSubobject::store(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition) const {
    return storeNumberRecord(stream, cRestBits, uiRestBitPosition, 0xC8, uiSubobject,
                             getNumberFieldBits(uiSubobject, true));
}

int cTypeExtSubobject::restore(cReadBits& iBitStream) {
    // Seeded with the current number, which therefore survives a field that is cut short.
    unsigned long long ulNumber = uiSubobject;
    const int iStatus =
        restoreNumberRecord(iBitStream, 0xC8, NUMBER_FORMS_WITH_ZERO, false, ulNumber);
    uiSubobject = static_cast<unsigned int>(ulNumber);
    return iStatus;
}

bool cTypeExtSubobject::isInherited() const {
    // The number refers to a subobject of one particular root, so the domain must not carry over
    // to sub-roots.
    return false;
}

unsigned int cTypeExtSubobject::getNumberOfExtSubobject() const {
    return uiSubobject;
}

}  // namespace qel
