#include "values/cVectorQelSet.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "kinds/cQelSet.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeQelSet.h"
#include "values/qelStatus.h"

namespace qel {

cVectorQelSet::cVectorQelSet(unsigned int uiNumberOfElements, cQelElement* pDefiningElement)
    : cQelVector(uiNumberOfElements, pDefiningElement) {}

cVectorQelSet::cVectorQelSet(cQelSet& definingElement)
    : cQelVector(definingElement.getNumberOfVariables(), &definingElement) {}

cVectorQelSet::cVectorQelSet(const cVectorQelSet& vector, cQelElement* pDefiningElement)
    : cQelVector(vector, pDefiningElement) {}

cVectorQelSet::cVectorQelSet(cReadBits& iBitStream, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables,
                             const cDomainVectorBasis* pVectorDomain,
                             const cDomainSingle* pDomainVariable, unsigned int uiNumberOfEntries)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable,
                 uiNumberOfEntries) {}

cVectorQelSet::cVectorQelSet(const TiXmlElement* pXmlElement, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables)
    : cQelVector(pXmlElement, outStatus, liDefinedVariables) {
    if (pXmlElement == nullptr || outStatus < 0) return;
    const char* szType = pXmlElement->Attribute("type");
    if (szType == nullptr || std::strcmp(szType, "set") != 0) mergeStatus(outStatus, 2);
}

cVectorQelSet::~cVectorQelSet() = default;

cVectorQelSet* cVectorQelSet::createInstance(unsigned int uiNumberOfElements,
                                             cQelElement* pNewDefiningElement) const {
    return new cVectorQelSet(uiNumberOfElements, pNewDefiningElement);
}

cTypeElement* cVectorQelSet::getElementType() const {
    if (getDefiningType() == 'v') {
        return new cTypeQelSet(static_cast<const cQelSet*>(pDefiningElement)->getDomainNr());
    }
    return new cTypeQelSet(0);
}

cDomainVectorBasis* cVectorQelSet::findVectorDomain(const cDomains& domains) const {
    if (getDefiningType() == 'v') {
        const unsigned int uiDomainNumber =
            static_cast<const cQelSet*>(pDefiningElement)->getDomainNr();
        return getVectorElementDomain(findSetDomain(domains, uiDomainNumber), 3);
    }
    return getVectorElementDomain(domains.getDomainForElement(cTypeQelSet(0)), 3);
}

cDomain* cVectorQelSet::getStandardDomain() const {
    const std::unique_ptr<cDomain> pStandard(cQelVector::getStandardDomain());
    const cDomainVectorBasis* pValues = getVectorElementDomain(pStandard.get(), 3);
    return (pValues != nullptr) ? pValues->clone() : nullptr;
}

std::string cVectorQelSet::getVectorType() const {
    return "set";
}

unsigned int cVectorQelSet::getFittedNumberOfElements(const cDomainVectorBasis& domain) const {
    if (getDefiningType() == 'v') {
        return static_cast<const cQelSet*>(pDefiningElement)->getNumberOfVariables();
    }
    return domain.getNumberOfElements();
}

cVectorQelSet& cVectorQelSet::operator=(const cVectorQelSet& vector) {
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

}  // namespace qel
