// The open-ended vector domain "DomainVectorOpenEnd": its last element domain
// serves every further position.
#ifndef QEL_VALUES_CDOMAINVECTOROPENEND_H
#define QEL_VALUES_CDOMAINVECTOROPENEND_H

#include "values/cDomainVectorBasis.h"

namespace qel {

// Describes vectors with a minimum length but no maximum. The element domains are owned by the
// basis class, and the last one may be returned for many positions, so a change made through the
// non-const look-up affects all positions that share it.
class cDomainVectorOpenEnd : public cDomainVectorBasis {
public:
    explicit cDomainVectorOpenEnd(const std::vector<cDomain*>& vecDomains);
    explicit cDomainVectorOpenEnd(const std::vector<cDomainSingle*>& vecDomains);
    cDomainVectorOpenEnd(const cDomainVectorOpenEnd& domain);

    std::string getType() const override;
    cDomainVectorOpenEnd* clone() const override;
    cDomain* getElementDomain(unsigned int uiPosition) override;
    const cDomain* getElementDomain(unsigned int uiPosition) const override;

protected:
    bool isOpenEnd() const override;
    const char* getXmlName() const override;
};

}  // namespace qel

#endif
