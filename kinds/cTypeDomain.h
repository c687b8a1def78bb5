// The domain that a list of domains holds for a type element, else the
// type's standard domain, which the object keeps while it lives. The
// writers, sizes and readers of the element kinds look their domains up
// alike through it.
#ifndef QEL_KINDS_CTYPEDOMAIN_H
#define QEL_KINDS_CTYPEDOMAIN_H

#include <memory>

namespace qel {

class cDomain;
class cDomainSingle;
class cDomainVectorBasis;
class cDomains;
class cTypeElement;

class cTypeDomain {
public:
    // The domain refers into domains, which must outlive this object.
    cTypeDomain(const cDomains& domains, const cTypeElement& type);
    ~cTypeDomain();
    cTypeDomain(const cTypeDomain&) = delete;
    cTypeDomain& operator=(const cTypeDomain&) = delete;

    // Null when the domain is not of that kind.
    const cDomainVectorBasis* getVector() const;
    const cDomainSingle* getScalar() const;

private:
    std::unique_ptr<cDomain> pStandardDomain;
    const cDomain* pDomain;
};

}  // namespace qel

#endif
