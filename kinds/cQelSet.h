// The set element: a limb that defines variables and evaluates its subobject
// once for each of its value vectors. So far only what the set vectors ask.
#ifndef QEL_KINDS_CQELSET_H
#define QEL_KINDS_CQELSET_H

#include <vector>

#include "elements/cQelLimb.h"

namespace qel {

class cQelSet : public cQelLimb {
public:
    // 0 stands for the default set domain.
    unsigned int getDomainNr() const;
    unsigned int getNumberOfVariables() const;

protected:
    unsigned int uiDomainNr = 0;
    std::vector<cQelVariable*> vecDefinedVariables;
};

}  // namespace qel

#endif
