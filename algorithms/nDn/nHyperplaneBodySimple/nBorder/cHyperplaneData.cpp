/*
 * Keeps the links between a facet, its lines and its inequation records in step on both sides.
 */
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cHyperplaneData.h"

#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cInequationData.h"
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cLine.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

// A facet takes itself out of each of its lines, so that none keeps a pointer to it.
template <class tNumber>
cHyperplaneData<tNumber>::~cHyperplaneData() {
    for (cLine<tNumber>* pLine : setLines) pLine->setHyperplanes.erase(this);
    if (pInequation && pInequation->pHyperplane == this) pInequation->pHyperplane = nullptr;
    // The second record of an equality is treated like the first: its link is cleared only if it
    // leads here.
    if (pSecondInequation && pSecondInequation->pHyperplane == this) {
        pSecondInequation->pHyperplane = nullptr;
    }
}

template <class tNumber>
bool cHyperplaneData<tNumber>::addContainedLine(cLine<tNumber>* pLine) {
    if (!pLine) return false;
    setLines.insert(pLine);
    return pLine->setHyperplanes.insert(this).second;
}

template class cHyperplaneData<double>;

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
