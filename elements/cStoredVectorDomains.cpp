#include "elements/cStoredVectorDomains.h"

#include "values/cDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cQelVector.h"
#include "values/cTypeElement.h"
#include "values/cTypeVariable.h"

namespace qel {

namespace {

// The standard domain of variable numbers, made once: every element read
// without a variable domain of its own takes it.
const cDomain& standardVariableDomain() {
    static const std::unique_ptr<const cDomain> pDomain(cTypeVariable().getStandardDomain());
    return *pDomain;
}

}  // namespace

cStoredVectorDomains::cStoredVectorDomains(const cDomains& validDomains,
                                           const cTypeElement& typeElement) {
    const cDomain* pVector = validDomains.getDomainForElement(typeElement);
    if (pVector == nullptr) {
        pStandardVector.reset(typeElement.getStandardDomain());
        pVector = pStandardVector.get();
    }
    const cDomain* pVariable = validDomains.getDomainForElement(cTypeVariable());
    if (pVariable == nullptr) pVariable = &standardVariableDomain();
    // Only vector domains answer isVector, and only scalar domains isScalar.
    pVectorDomain = (pVector != nullptr && pVector->isVector())
                        ? static_cast<const cDomainVectorBasis*>(pVector)
                        : nullptr;
    pVariableDomain = (pVariable != nullptr && pVariable->isScalar())
                          ? static_cast<const cDomainSingle*>(pVariable)
                          : nullptr;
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
