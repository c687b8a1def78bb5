/*
 * Looks a domain up once at construction, falls back to an owned standard one, and hands it out
 * only as the kind that was asked for.
 */
#include "kinds/cTypeDomain.h"

#include "values/cDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeElement.h"

namespace qel {

cTypeDomain::cTypeDomain(const cDomains& domains, const cTypeElement& type)
    : pDomain(domains.getDomainForElement(type)) {
    if (pDomain == nullptr) {
        pStandardDomain.reset(type.getStandardDomain());
        pDomain = pStandardDomain.get();
    }
}

// Defined here, where cDomain is a complete type, because the unique_ptr member has to delete it.
cTypeDomain::~cTypeDomain() = default;

const cDomainVectorBasis* cTypeDomain::getVector() const {
    return (pDomain != nullptr && pDomain->isVector())
               ? dynamic_cast<const cDomainVectorBasis*>(pDomain)
               : nullptr;
}

const cDomainSingle* cTypeDomain::getScalar() const {
    return (pDomain != nullptr && pDomain->isScalar()) ? dynamic_cast<const cDomainSingle*>(pDomain)
                                                       : nullptr;
}

}  // namespace qel
