#include "kinds/cQelMatrix.h"

namespace qel {

unsigned int cQelMatrix::getDomainNr() const {
    return uiDomainNr;
}

unsigned int cQelMatrix::getNumberOfVectorElements() const {
    const size_t uiVariables = vecDefinedVariables.size();
    const size_t uiDimensions = vecAreas.size();
    return (uiVariables > uiDimensions) ? static_cast<unsigned int>(uiVariables - uiDimensions) : 0;
}

}  // namespace qel
