#include "values/cTypeQelSet.h"

#include <string>

#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

cTypeQelSet::cTypeQelSet(unsigned int uiDomainNumber) : uiDomainNumber(uiDomainNumber) {}

unsigned int cTypeQelSet::getType() const {
    return 14;
}

bool cTypeQelSet::isCompatible(const cDomain& domain) const {
    // The numbers of variables and of vectors, then the domain of the value vectors.
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    if (pVector == nullptr || pVector->getNumberOfElements() != 3) return false;
    const cDomain* pValues = pVector->getElementDomain(3);
    return isCounterDomain(pVector->getElementDomain(1)) &&
           isCounterDomain(pVector->getElementDomain(2)) && pValues != nullptr &&
           pValues->isVector();
}

cDomain* cTypeQelSet::getStandardDomain() const {
    return newVectorDomain({new cDomainNaturalNumberBit(8), new cDomainNaturalNumberBit(32),
                            newVectorDomain({new cDomainIntegerBit(32)}, true)});
}

bool cTypeQelSet::operator==(const cTypeElement& typeElement) const {
    const cTypeQelSet* pOther = dynamic_cast<const cTypeQelSet*>(&typeElement);
    return pOther != nullptr && pOther->uiDomainNumber == uiDomainNumber;
}

std::size_t cTypeQelSet::getElementTypeHash() const {
    return hashElementTypeKey(static_cast<unsigned long long>(uiDomainNumber));
}

cTypeQelSet* cTypeQelSet::clone() const {
    return new cTypeQelSet(*this);
}

unsigned long long cTypeQelSet::getCompressedSize() const {
    return 8 + getNumberFieldBits(uiDomainNumber, true);
}

bool cTypeQelSet::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    tXmlAttributes attributes;
    if (uiDomainNumber != 0) attributes.emplace_back("domainNr", std::to_string(uiDomainNumber));
    return storeXmlElement(ostream, "setElement", attributes, pDomain);
}

cDomain* cTypeQelSet::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                           bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"setElement"})) return nullptr;
    int iNumber = 0;
    if (restoreXmlIntAttribute(pXmlElement, "domainNr", iNumber)) {
        uiDomainNumber = static_cast<unsigned int>(iNumber);
    }
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeQelSet::store(std::ostream& stream, char& cRestBits,
                        unsigned char& uiRestBitPosition) const {
    return storeNumberRecord(stream, cRestBits, uiRestBitPosition, 0xD0, uiDomainNumber,
                             getNumberFieldBits(uiDomainNumber, true));
}

int cTypeQelSet::restore(cReadBits& iBitStream) {
    unsigned long long ulNumber = uiDomainNumber;
    const int iStatus =
        restoreNumberRecord(iBitStream, 0xD0, NUMBER_FORMS_WITH_ZERO, false, ulNumber);
    uiDomainNumber = static_cast<unsigned int>(ulNumber);
    return iStatus;
}

unsigned int cTypeQelSet::getNumberOfDomain() const {
    return uiDomainNumber;
}

}  // namespace qel
