#include "values/cVectorQelMatrix.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "kinds/cQelMatrix.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeQelMatrix.h"
#include "values/qelStatus.h"

namespace qel {

cVectorQelMatrix::cVectorQelMatrix(unsigned int uiNumberOfElements, cQelElement* pDefiningElement)
    : cQelVector(uiNumberOfElements, pDefiningElement) {}

cVectorQelMatrix::cVectorQelMatrix(cQelMatrix& definingElement)
    : cQelVector(definingElement.getNumberOfVectorElements(), &definingElement) {}

cVectorQelMatrix::cVectorQelMatrix(const cVectorQelMatrix& vector, cQelElement* pDefiningElement)
    : cQelVector(vector, pDefiningElement) {}

cVectorQelMatrix::cVectorQelMatrix(cReadBits& iBitStream, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables,
                                   const cDomainVectorBasis* pVectorDomain,
                                   const cDomainSingle* pDomainVariable,
                                   unsigned int uiNumberOfEntries)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable,
                 uiNumberOfEntries) {}

cVectorQelMatrix::cVectorQelMatrix(const TiXmlElement* pXmlElement, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables)
    : cQelVector(pXmlElement, outStatus, liDefinedVariables) {
    if (pXmlElement == nullptr || outStatus < 0) return;
    const char* szType = pXmlElement->Attribute("type");
    if (szType == nullptr || std::strcmp(szType, "matrix") != 0) mergeStatus(outStatus, 2);
}

cVectorQelMatrix::~cVectorQelMatrix() = default;

cVectorQelMatrix* cVectorQelMatrix::createInstance(unsigned int uiNumberOfElements,
                                                   cQelElement* pNewDefiningElement) const {
    return new cVectorQelMatrix(uiNumberOfElements, pNewDefiningElement);
}

cTypeElement* cVectorQelMatrix::getElementType() const {
    if (getDefiningType() == 'm') {
        return new cTypeQelMatrix(static_cast<const cQelMatrix*>(pDefiningElement)->getDomainNr());
    }
    return new cTypeQelMatrix(0);
}

cDomainVectorBasis* cVectorQelMatrix::findVectorDomain(const cDomains& domains) const {
    if (getDefiningType() == 'm') {
        const unsigned int uiDomainNumber =
            static_cast<const cQelMatrix*>(pDefiningElement)->getDomainNr();
        return getVectorElementDomain(findMatrixDomain(domains, uiDomainNumber), 4);
    }
    return getVectorElementDomain(domains.getDomainForElement(cTypeQelMatrix(0)), 4);
}

cDomain* cVectorQelMatrix::getStandardDomain() const {
    const std::unique_ptr<cDomain> pStandard(cQelVector::getStandardDomain());
    const cDomainVectorBasis* pValues = getVectorElementDomain(pStandard.get(), 4);
    return (pValues != nullptr) ? pValues->clone() : nullptr;
}

std::string cVectorQelMatrix::getVectorType() const {
    return "matrix";
}

unsigned int cVectorQelMatrix::getFittedNumberOfElements(const cDomainVectorBasis& domain) const {
    if (getDefiningType() == 'm') {
        return static_cast<const cQelMatrix*>(pDefiningElement)->getNumberOfVectorElements();
    }
    return domain.getNumberOfElements();
}

cVectorQelMatrix& cVectorQelMatrix::operator=(const cVectorQelMatrix& vector) {
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

}  // namespace qel
