#include "kinds/cQelSet.h"

namespace qel {

unsigned int cQelSet::getDomainNr() const {
    return uiDomainNr;
}

unsigned int cQelSet::getNumberOfVariables() const {
    return static_cast<unsigned int>(vecDefinedVariables.size());
}

}  // namespace qel
