/*
 * Unlinks an inequation record from its facet on destruction, so either of the two can be deleted
 * first.
 */
#include "algorithms/nDn/nHyperplaneBodyFull/cInequationData.h"

#include "algorithms/nDn/nHyperplaneBodyFull/cHyperplaneData.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodyFull {

template <class tNumber>
cInequationData<tNumber>::~cInequationData() {
    // A facet that already points to another record keeps that link.
    if (pHyperplane && pHyperplane->pInequation == this) pHyperplane->pInequation = nullptr;
}

template class cInequationData<double>;

}  // namespace nHyperplaneBodyFull
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
