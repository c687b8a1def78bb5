// The vector domain "DomainVector": exactly one entry per element domain.
#ifndef QEL_VALUES_CDOMAINVECTOR_H
#define QEL_VALUES_CDOMAINVECTOR_H

#include "values/cDomainVectorBasis.h"

namespace qel {

// Describes vectors whose number of entries equals the number of element domains. The basis class
// clones and owns those domains and does the storing and testing; this class supplies the answers
// that make the basis demand an exact length.
class cDomainVector : public cDomainVectorBasis {
public:
    explicit cDomainVector(const std::vector<cDomain*>& vecDomains);
    explicit cDomainVector(const std::vector<cDomainSingle*>& vecDomains);
    cDomainVector(const cDomainVector& domain);

    std::string getType() const override;
    cDomainVector* clone() const override;
    cDomain* getElementDomain(unsigned int uiPosition) override;
    const cDomain* getElementDomain(unsigned int uiPosition) const override;

protected:
    bool isOpenEnd() const override;
    const char* getXmlName() const override;
};

}  // namespace qel

#endif
