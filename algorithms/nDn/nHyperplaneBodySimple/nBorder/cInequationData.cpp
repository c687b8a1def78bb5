/*
 * Unlinks an inequation record from its facet on destruction, so that the facet keeps no pointer
 * to it.
 */
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cInequationData.h"

#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cHyperplaneData.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

template <class tNumber>
cInequationData<tNumber>::~cInequationData() {
    if (!pHyperplane) return;
    // The record can be the facet's first or second inequation, so both links are compared.
    if (pHyperplane->pInequation == this) pHyperplane->pInequation = nullptr;
    if (pHyperplane->pSecondInequation == this) pHyperplane->pSecondInequation = nullptr;
}

template class cInequationData<double>;

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
