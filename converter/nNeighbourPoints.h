// With neighbour points every node starts with its area's border positions
// too: each shared position stays with the nodes in which it has the most
// neighbour positions, within an allowance per node; afterwards the nodes
// whose points all lie in neighbours are dropped.
#ifndef QEL_CONVERTER_NNEIGHBOURPOINTS_H
#define QEL_CONVERTER_NNEIGHBOURPOINTS_H

#include "converter/nReducedTypes.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cReducedImage;
struct cReducedSettings;

void resolveNeighbourPoints(tNodeSet& setNodes, const tOwnAreaSizes& mapOwnAreaSizes,
                            const cReducedImage& image, const cReducedSettings& settings);

// Deletes the nodes whose points all lie in their neighbours, asked one
// after the other in node order.
void removeNodesNotNeeded(tNodeSet& setNodes);

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
