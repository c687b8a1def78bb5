#ifndef QEL_ELEMENTS_CDOMAINSINFORCE_H
#define QEL_ELEMENTS_CDOMAINSINFORCE_H

#include <optional>

#include "values/cDomains.h"

namespace qel {

class cQelElement;

// The domains valid at an element (getValidDomains or getValidValueDomains):
// borrowed from the root above while that root holds them in force (when it
// is stored, sized or read), else worked out once for this use. Sizing and
// storing ask for them per element, and a copy per question cost more than
// the question.
class cDomainsInForce {
public:
    enum class edKind { VALID, VALUE };

    cDomainsInForce(const cQelElement& element, edKind kind);
    cDomainsInForce(const cDomainsInForce&) = delete;
    cDomainsInForce& operator=(const cDomainsInForce&) = delete;

    const cDomains& get() const { return *pDomains; }

private:
    std::optional<cDomains> owned;
    const cDomains* pDomains;
};

}  // namespace qel

#endif
