// Orders vertex pointers by their positions, lexicographically and exactly; a
// position that is a prefix of the other comes first.
#ifndef QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CPOINTPOSITIONPOINTERCOMPARE_H
#define QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CPOINTPOSITIONPOINTERCOMPARE_H

#include <algorithm>

#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cPoint.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

template <class tNumber>
class cPointPositionPointerCompare {
public:
    bool operator()(const cPoint<tNumber>* a, const cPoint<tNumber>* b) const {
        return std::lexicographical_compare(a->vecPosition.begin(), a->vecPosition.end(),
                                            b->vecPosition.begin(), b->vecPosition.end());
    }
};

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
