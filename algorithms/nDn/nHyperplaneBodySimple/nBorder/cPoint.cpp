#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cPoint.h"

#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cLine.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

template <class tNumber>
cPoint<tNumber>::~cPoint() {
    for (cLine<tNumber>* pLine : setLines) pLine->setPoints.erase(this);
}

template class cPoint<double>;

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
