#include "kinds/cExtObject.h"

namespace qel {

long long cExtObject::getIdentifier() const {
    return lIdentifier;
}

unsigned int cExtObject::getNumberOfInputValues() const {
    return vecInputValues.getNumberOfElements();
}

}  // namespace qel
