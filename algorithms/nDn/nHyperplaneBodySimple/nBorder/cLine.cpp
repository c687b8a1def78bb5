/*
 * Builds the line through two points and maintains its links to points and facets. A link is a raw
 * pointer held by both ends without ownership, so the destructor must withdraw the line from its
 * partners before it vanishes.
 */
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cLine.h"

#include <vector>

#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cHyperplaneData.h"
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cPoint.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

template <class tNumber>
cLine<tNumber>::cLine(cPoint<tNumber>& first, cPoint<tNumber>& second) {
    hyperplane.setBase(first.vecPosition);
    std::vector<tNumber> direction(second.vecPosition);
    // The first point fixes the dimension: missing coordinates of the second count as 0 and
    // surplus ones are dropped, so (1,2) and (4) give the direction (3,-2).
    direction.resize(first.vecPosition.size(), 0);
    for (size_t i = 0; i < direction.size(); ++i) direction[i] -= first.vecPosition[i];
    hyperplane.addDirections({direction});
    hyperplane.iHyperplaneKind = cHyperplane<tNumber>::PROPER;
    addContainedPoint(&first);
    addContainedPoint(&second);
}

template <class tNumber>
cLine<tNumber>::~cLine() {
    // Erasing changes the partner's set, not the one being iterated, so the loops stay valid.
    for (cPoint<tNumber>* pPoint : setPoints) pPoint->setLines.erase(this);
    for (cHyperplaneData<tNumber>* pFacet : setHyperplanes) pFacet->setLines.erase(this);
}

template <class tNumber>
bool cLine<tNumber>::addContainedPoint(cPoint<tNumber>* pPoint) {
    if (!pPoint) return false;
    setPoints.insert(pPoint);
    return pPoint->setLines.insert(this).second;
}

template class cLine<double>;

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
