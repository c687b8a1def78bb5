/*
 * Stores, reads and compares a type element that consists of its kind and one domain number.
 * Derived classes supply the type code, XML name and record byte through virtual methods, and the
 * shared number record of cTypeElement does the encoding. The number 0 is left out of both the
 * stream and the XML.
 */
#include "values/cTypeDefiner.h"

#include <string>

namespace qel {

cTypeDefiner::cTypeDefiner(unsigned int uiDomainNumber) : uiDomainNumber(uiDomainNumber) {}

// The cast alone would accept another kind derived from this base, so the type codes are compared
// too.
bool cTypeDefiner::operator==(const cTypeElement& typeElement) const {
    const cTypeDefiner* pOther = dynamic_cast<const cTypeDefiner*>(&typeElement);
    return pOther != nullptr && pOther->getType() == getType() &&
           pOther->uiDomainNumber == uiDomainNumber;
}

// Built from the same two values that operator== compares, so equal elements hash alike.
std::size_t cTypeDefiner::getElementTypeHash() const {
    return hashElementTypeKey(static_cast<unsigned long long>(uiDomainNumber));
}

// Number 0 takes 8 bits, 5 takes 16 and 300 takes 72.
unsigned long long cTypeDefiner::getCompressedSize() const {
    return 8 + getNumberFieldBits(uiDomainNumber, true);
}

bool cTypeDefiner::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    tXmlAttributes attributes;
    // An absent attribute keeps the number on reading, so 0 comes back only into an object that
    // was built with 0.
    if (uiDomainNumber != 0) attributes.emplace_back("domainNr", std::to_string(uiDomainNumber));
    return storeXmlElement(ostream, getXmlName(), attributes, pDomain);
}

cDomain* cTypeDefiner::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                            bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {getXmlName()})) return nullptr;
    int iNumber = 0;
    if (restoreXmlIntAttribute(pXmlElement, "domainNr", iNumber)) {
        uiDomainNumber = static_cast<unsigned int>(iNumber);
    }
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeDefiner::store(std::ostream& stream, char& cRestBits,
                         unsigned char& uiRestBitPosition) const {
    return storeNumberRecord(stream, cRestBits, uiRestBitPosition, getRecordByte(), uiDomainNumber,
                             getNumberFieldBits(uiDomainNumber, true));
}

int cTypeDefiner::restore(cReadBits& iBitStream) {
    // Starts from the present number, so that a field that ends too early leaves it unchanged.
    unsigned long long ulNumber = uiDomainNumber;
    const int iStatus =
        restoreNumberRecord(iBitStream, getRecordByte(), NUMBER_FORMS_WITH_ZERO, false, ulNumber);
    uiDomainNumber = static_cast<unsigned int>(ulNumber);
    return iStatus;
}

unsigned int cTypeDefiner::getNumberOfDomain() const {
    return uiDomainNumber;
}

}  // namespace qel
