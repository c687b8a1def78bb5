// The external object element: a branch that calls the root object of its
// identifier with its input values. So far only what the input vector asks.
#ifndef QEL_KINDS_CEXTOBJECT_H
#define QEL_KINDS_CEXTOBJECT_H

#include "elements/cQelBranch.h"
#include "values/cVectorExtObject.h"

namespace qel {

class cExtObject : public cQelBranch {
public:
    // The identifier of the called root object.
    long long getIdentifier() const;
    // The number of entries of the input vector.
    unsigned int getNumberOfInputValues() const;

protected:
    long long lIdentifier = 0;
    cVectorExtObject vecInputValues{0u};
};

}  // namespace qel

#endif
