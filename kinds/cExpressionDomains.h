// The domains an element's expression tree is read with from the compressed
// form: those the element's domain list holds for under-function values and
// for variable numbers, else the standard domains of the two types.
#ifndef QEL_KINDS_CEXPRESSIONDOMAINS_H
#define QEL_KINDS_CEXPRESSIONDOMAINS_H

#include <memory>

namespace qel {

class cDomain;
class cDomainSingle;
class cDomains;

class cExpressionDomains {
public:
    explicit cExpressionDomains(const cDomains& validDomains);
    ~cExpressionDomains();
    cExpressionDomains(const cExpressionDomains&) = delete;
    cExpressionDomains& operator=(const cExpressionDomains&) = delete;

    // Null when the domain found is not a scalar domain.
    const cDomainSingle* getValueDomain() const;
    const cDomainSingle* getVariableDomain() const;

private:
    std::unique_ptr<cDomain> pStandardValue;
    std::unique_ptr<cDomain> pStandardVariable;
    const cDomainSingle* pValueDomain;
    const cDomainSingle* pVariableDomain;
};

}  // namespace qel

#endif
