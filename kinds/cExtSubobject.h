// The external subobject element: a leaf that stands, inside a called
// object, for a subobject of the calling external object element. So far
// only what the output vector asks.
#ifndef QEL_KINDS_CEXTSUBOBJECT_H
#define QEL_KINDS_CEXTSUBOBJECT_H

#include "elements/cQelLeaf.h"

namespace qel {

class cExtSubobject : public cQelLeaf {
public:
    // Counted from 1; 0 marks an invalid number.
    unsigned int getNumberSubobject() const;

protected:
    unsigned int uiNumberSubobject = 0;
};

}  // namespace qel

#endif
