#include "kinds/cExtSubobject.h"

namespace qel {

unsigned int cExtSubobject::getNumberSubobject() const {
    return uiNumberSubobject;
}

}  // namespace qel
