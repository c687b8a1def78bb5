#include "values/cTypeQelMatrix.h"

#include <string>

#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

cTypeQelMatrix::cTypeQelMatrix(unsigned int uiDomainNumber) : uiDomainNumber(uiDomainNumber) {}

unsigned int cTypeQelMatrix::getType() const {
    return 15;
}

bool cTypeQelMatrix::isCompatible(const cDomain& domain) const {
    // The numbers of dimensions and of vectors, the index ranges, the value vectors.
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    if (pVector == nullptr || pVector->getNumberOfElements() != 4) return false;
    if (!isCounterDomain(pVector->getElementDomain(1)) ||
        !isCounterDomain(pVector->getElementDomain(2))) {
        return false;
    }
    const cDomainVectorBasis* pRanges = getAnyVectorDomain(pVector->getElementDomain(3));
    return pRanges != nullptr && pRanges->getNumberOfElements() == 2 &&
           isNaturalOrIntegerDomain(pRanges->getElementDomain(1)) &&
           isNaturalOrIntegerDomain(pRanges->getElementDomain(2)) &&
           getVectorDomain(pVector->getElementDomain(4)) != nullptr;
}

cDomain* cTypeQelMatrix::getStandardDomain() const {
    return newVectorDomain({new cDomainNaturalNumberBit(8), new cDomainNaturalNumberBit(32),
                            newVectorDomain({new cDomainIntegerBit(16), new cDomainIntegerBit(16)}),
                            newVectorDomain({new cDomainIntegerBit(32)}, true)});
}

bool cTypeQelMatrix::operator==(const cTypeElement& typeElement) const {
    const cTypeQelMatrix* pOther = dynamic_cast<const cTypeQelMatrix*>(&typeElement);
    return pOther != nullptr && pOther->uiDomainNumber == uiDomainNumber;
}

std::size_t cTypeQelMatrix::getElementTypeHash() const {
    return hashElementTypeKey(static_cast<unsigned long long>(uiDomainNumber));
}

cTypeQelMatrix* cTypeQelMatrix::clone() const {
    return new cTypeQelMatrix(*this);
}

unsigned long long cTypeQelMatrix::getCompressedSize() const {
    return 8 + getNumberFieldBits(uiDomainNumber, true);
}

bool cTypeQelMatrix::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    tXmlAttributes attributes;
    if (uiDomainNumber != 0) attributes.emplace_back("domainNr", std::to_string(uiDomainNumber));
    return storeXmlElement(ostream, "matrixElement", attributes, pDomain);
}

cDomain* cTypeQelMatrix::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                              bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"matrixElement"})) return nullptr;
    int iNumber = 0;
    if (restoreXmlIntAttribute(pXmlElement, "domainNr", iNumber)) {
        uiDomainNumber = static_cast<unsigned int>(iNumber);
    }
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeQelMatrix::store(std::ostream& stream, char& cRestBits,
                           unsigned char& uiRestBitPosition) const {
    return storeNumberRecord(stream, cRestBits, uiRestBitPosition, 0xD8, uiDomainNumber,
                             getNumberFieldBits(uiDomainNumber, true));
}

int cTypeQelMatrix::restore(cReadBits& iBitStream) {
    unsigned long long ulNumber = uiDomainNumber;
    const int iStatus =
        restoreNumberRecord(iBitStream, 0xD8, NUMBER_FORMS_WITH_ZERO, false, ulNumber);
    uiDomainNumber = static_cast<unsigned int>(ulNumber);
    return iStatus;
}

unsigned int cTypeQelMatrix::getNumberOfDomain() const {
    return uiDomainNumber;
}

}  // namespace qel
