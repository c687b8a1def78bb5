// The type element of the domains of set elements that name a domain number.
#ifndef QEL_VALUES_CTYPEQELSET_H
#define QEL_VALUES_CTYPEQELSET_H

#include "values/cTypeDefiner.h"

namespace qel {

class cTypeQelSet : public cTypeDefiner {
public:
    explicit cTypeQelSet(unsigned int uiDomainNumber);
    cTypeQelSet(const cTypeQelSet& typeElement) = default;

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    cTypeQelSet* clone() const override;

protected:
    const char* getXmlName() const override;
    unsigned char getRecordByte() const override;
};

}  // namespace qel

#endif
