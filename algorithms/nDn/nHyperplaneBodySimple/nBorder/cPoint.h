// A vertex of a simple hyperplane body and the edge lines through it.
#ifndef QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CPOINT_H
#define QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CPOINT_H

#include <set>
#include <vector>

#include "algorithms/nDn/cCreationOrder.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

template <class tNumber>
class cLine;

template <class tNumber>
class cPoint {
public:
    const unsigned long ulCreation = nextCreationNumber();
    std::vector<tNumber> vecPosition;
    std::set<cLine<tNumber>*, cCreationOrder<cLine<tNumber>>> setLines;

    explicit cPoint(const std::vector<tNumber>& inPosition) : vecPosition(inPosition) {}
    cPoint(const cPoint&) = delete;
    cPoint& operator=(const cPoint&) = delete;
    // Leaves every line through it.
    ~cPoint();
};

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
