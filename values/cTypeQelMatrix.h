// The type element of the domains of matrix elements that name a domain number.
#ifndef QEL_VALUES_CTYPEQELMATRIX_H
#define QEL_VALUES_CTYPEQELMATRIX_H

#include "values/cTypeDefiner.h"

namespace qel {

class cTypeQelMatrix : public cTypeDefiner {
public:
    explicit cTypeQelMatrix(unsigned int uiDomainNumber);
    cTypeQelMatrix(const cTypeQelMatrix& typeElement) = default;

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    cTypeQelMatrix* clone() const override;

protected:
    const char* getXmlName() const override;
    unsigned char getRecordByte() const override;
};

}  // namespace qel

#endif
