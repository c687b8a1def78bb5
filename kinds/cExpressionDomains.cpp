#include "kinds/cExpressionDomains.h"

#include "values/cDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomains.h"
#include "values/cTypeElement.h"
#include "values/cTypeUnderFunction.h"
#include "values/cTypeVariable.h"

namespace qel {

namespace {

// The domain of the type in the list, or its standard domain (kept in
// pStandard); null when that is no scalar domain.
const cDomainSingle* findScalar(const cDomains& validDomains, const cTypeElement& typeElement,
                                std::unique_ptr<cDomain>& pStandard) {
    const cDomain* pDomain = validDomains.getDomainForElement(typeElement);
    if (pDomain == nullptr) {
        pStandard.reset(typeElement.getStandardDomain());
        pDomain = pStandard.get();
    }
    // Only scalar domains answer isScalar.
    return (pDomain != nullptr && pDomain->isScalar()) ? static_cast<const cDomainSingle*>(pDomain)
                                                       : nullptr;
}

}  // namespace

cExpressionDomains::cExpressionDomains(const cDomains& validDomains)
    : pValueDomain(findScalar(validDomains, cTypeUnderFunction(), pStandardValue)),
      pVariableDomain(findScalar(validDomains, cTypeVariable(), pStandardVariable)) {}

cExpressionDomains::~cExpressionDomains() = default;

const cDomainSingle* cExpressionDomains::getValueDomain() const {
    return pValueDomain;
}

const cDomainSingle* cExpressionDomains::getVariableDomain() const {
    return pVariableDomain;
}

}  // namespace qel
