// An inequation in force in a full hyperplane body and the facet it bounds.
#ifndef QEL_ALGORITHMS_NDN_NHYPERPLANEBODYFULL_CINEQUATIONDATA_H
#define QEL_ALGORITHMS_NDN_NHYPERPLANEBODYFULL_CINEQUATIONDATA_H

#include "algorithms/nLinearInequation/cInequation.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodyFull {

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

}  // namespace nHyperplaneBodyFull
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
