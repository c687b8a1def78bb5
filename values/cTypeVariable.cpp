/*
 * Describes the type element for variables, whose values lie in a natural number or integer
 * domain. It carries no data in either stored form: the bit stream gets one type byte and the XML
 * element no attributes of its own.
 */
#include "values/cTypeVariable.h"

#include "values/cDomainNaturalNumberBit.h"

namespace qel {

unsigned int cTypeVariable::getType() const {
    return 10;
}

bool cTypeVariable::isCompatible(const cDomain& domain) const {
    return isNaturalOrIntegerDomain(&domain);
}

cDomain* cTypeVariable::getStandardDomain() const {
    // An 8-bit natural number domain, which is one of the two sorts isCompatible accepts.
    return new cDomainNaturalNumberBit(8);
}

bool cTypeVariable::operator==(const cTypeElement& typeElement) const {
    // Only the type number counts, so two variable types are equal whatever objects they are.
    return typeElement.getType() == getType();
}

cTypeVariable* cTypeVariable::clone() const {
    return new cTypeVariable(*this);
}

unsigned long long cTypeVariable::getCompressedSize() const {
    // In bits: the one type byte written by store.
    return 8;
}

bool cTypeVariable::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "variable", {}, pDomain);
}

cDomain* cTypeVariable::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                             bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"variable"})) return nullptr;
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeVariable::store(std::ostream& stream, char& cRestBits,
                          unsigned char& uiRestBitPosition) const {
    return storeTypeByte(stream, cRestBits, uiRestBitPosition, 0x88);
}

int cTypeVariable::restore(cReadBits& iBitStream) {
    // Expects the same byte that store writes; both have to change together.
    return restoreBareTypeByte(iBitStream, 0x88, 2);
}

}  // namespace qel
