// The root element. The root comes with its own work; this definition lets
// the element base find the nearest root above an element.
#ifndef QEL_ELEMENTS_CROOT_H
#define QEL_ELEMENTS_CROOT_H

#include "elements/cQelBranch.h"

namespace qel {

class cRoot : public cQelBranch {};

}  // namespace qel

#endif
