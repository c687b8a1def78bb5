// The first phase of the reduced conversion: the pixels of each colour
// split into 8-connected areas, one node per area, linked to the nodes of
// the areas it touches.
#ifndef QEL_CONVERTER_NAREAGRAPH_H
#define QEL_CONVERTER_NAREAGRAPH_H

#include "converter/nReducedTypes.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cReducedImage;
struct cReducedSettings;

// The nodes (the caller owns and deletes them). Pixels of the file
// background colour (when given) are left out. With addNeighbours every
// node holds its border positions too, and pOutOwnAreaSizes (when given)
// receives the pixel count of each node's own area. With bOnlyMergeable
// the links that merging would cut first (colours too different) are not
// made: for a graph that goes to merging without neighbour points and
// without small neighbours absorbed, nothing else reads them.
tNodeSet createAreaGraph(const cReducedImage& image, const cReducedSettings& settings,
                         const qel::cVectorProperty* pFileBackground,
                         tOwnAreaSizes* pOutOwnAreaSizes, bool bOnlyMergeable = false);

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
