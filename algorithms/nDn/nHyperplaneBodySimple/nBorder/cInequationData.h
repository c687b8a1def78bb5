// An inequation in force in a simple hyperplane body and the facet it bounds.
#ifndef QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CINEQUATIONDATA_H
#define QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CINEQUATIONDATA_H

#include "algorithms/nLinearInequation/cInequation.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

template <class tNumber>
class cHyperplaneData;

template <class tNumber>
class cInequationData {
public:
    nLinearInequation::cInequation<tNumber> inequation;
    cHyperplaneData<tNumber>* pHyperplane = nullptr;

    explicit cInequationData(const nLinearInequation::cInequation<tNumber>& inInequation)
        : inequation(inInequation) {}
    cInequationData(const cInequationData&) = delete;
    cInequationData& operator=(const cInequationData&) = delete;
    // Clears the facet's link to this record.
    ~cInequationData();
};

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
