// The matrix element: a limb that defines one variable per dimension and
// further variables for its value vectors. So far only what the matrix and
// area vectors ask.
#ifndef QEL_KINDS_CQELMATRIX_H
#define QEL_KINDS_CQELMATRIX_H

#include <vector>

#include "elements/cQelLimb.h"

namespace qel {

class cVectorArea;

class cQelMatrix : public cQelLimb {
public:
    // 0 stands for the default matrix domain.
    unsigned int getDomainNr() const;
    // The defined variables less the dimensions: the entries of a value vector.
    unsigned int getNumberOfVectorElements() const;

protected:
    unsigned int uiDomainNr = 0;
    std::vector<cQelVariable*> vecDefinedVariables;
    // One area vector per dimension.
    std::vector<cVectorArea*> vecAreas;
};

}  // namespace qel

#endif
