// The collections the phases of the reduced conversion hand on.
#ifndef QEL_CONVERTER_NREDUCEDTYPES_H
#define QEL_CONVERTER_NREDUCEDTYPES_H

#include <limits>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "algorithms/nD1/cDataPoint.h"
#include "converter/cAreaNeighbourNode.h"
#include "converter/cColorElements.h"
#include "converter/cResultColors.h"
#include "values/cVectorProperty.h"

namespace qel {
class cQelElement;
}

namespace nConvertToQel {
namespace nConvertReduced {

using tPixel = qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>;
using tPixelSet = std::set<tPixel>;
using tNode = cAreaNeighbourNode<unsigned int>;
// Nodes in creation order; a node set owns its nodes.
using tNodeSet = tNode::tNodeSet;
// The pixel count of each node's own area, before neighbour points.
using tOwnAreaSizes = std::map<tNode*, unsigned long, tNode::cLowerNumber>;
// The merged nodes grouped by the colour they take.
using tResultMap = cResultColors;
// Size bucket to the elements of the nodes by colour.
using tElementMap = std::map<int, cColorElements>;

// The bucket of single point elements.
constexpr int iPointBucket = -1;
// The bucket of the correction points, painted after everything else.
constexpr int iCorrectionBucket = -2;
// Their bucket where the image output keeps the first painter of a pixel:
// painted before everything else but the background.
constexpr int iFirstCorrectionBucket = std::numeric_limits<int>::max();

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
