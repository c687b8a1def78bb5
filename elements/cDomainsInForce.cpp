/*
 * Asks the element for domains it already holds and works out an own set only when that answer is
 * null.
 */
#include "elements/cDomainsInForce.h"

#include "elements/cQelElement.h"

namespace qel {

cDomainsInForce::cDomainsInForce(const cQelElement& element, edKind kind)
    : pDomains(kind == edKind::VALUE ? element.getHeldValidValueDomains()
                                     : element.getHeldValidDomains()) {
    if (pDomains != nullptr) return;
    owned.emplace(kind == edKind::VALUE ? element.getValidValueDomains()
                                        : element.getValidDomains());
    // This points into the object itself, so a plain copy would point into the wrong one.
    pDomains = &*owned;
}

}  // namespace qel
