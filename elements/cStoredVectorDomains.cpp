#include "elements/cStoredVectorDomains.h"

#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cQelVector.h"
#include "values/cTypeElement.h"
#include "values/cTypeVariable.h"

namespace qel {

cStoredVectorDomains::cStoredVectorDomains(const cDomains& validDomains,
                                           const cTypeElement& typeElement) {
    const cTypeVariable typeVariable;
    cDomain* pVector = validDomains.getDomainForElement(typeElement);
    if (pVector == nullptr) {
        pStandardVector.reset(typeElement.getStandardDomain());
        pVector = pStandardVector.get();
    }
    cDomain* pVariable = validDomains.getDomainForElement(typeVariable);
    if (pVariable == nullptr) {
        pStandardVariable.reset(typeVariable.getStandardDomain());
        pVariable = pStandardVariable.get();
    }
    pVectorDomain = dynamic_cast<const cDomainVectorBasis*>(pVector);
    pVariableDomain = dynamic_cast<const cDomainSingle*>(pVariable);
}

cStoredVectorDomains::~cStoredVectorDomains() = default;

const cDomainVectorBasis* cStoredVectorDomains::getVectorDomain() const {
    return pVectorDomain;
}

const cDomainSingle* cStoredVectorDomains::getVariableDomain() const {
    return pVariableDomain;
}

bool cStoredVectorDomains::fits(const cQelVector& vector) const {
    return pVectorDomain != nullptr && pVariableDomain != nullptr &&
           vector.getNumberOfElements() == pVectorDomain->getNumberOfElements();
}

}  // namespace qel
