// The merging of the reduced conversion: small neighbours absorbed, links
// between too different colours cut, then, largest node first, each node
// absorbing its biggest neighbours while the colours stay within the
// limits; finally one colour chosen per merged node.
#ifndef QEL_CONVERTER_NAREAMERGING_H
#define QEL_CONVERTER_NAREAMERGING_H

#include "converter/nReducedTypes.h"

namespace nConvertToQel {

class cColorNumbers;

namespace nConvertReduced {

class cReducedImage;
struct cReducedSettings;

// Merges the nodes of setNodes (emptied) into the returned result set; their
// colours are numbers of the list. With bLinksMergeable every link already
// passed the colour test with the nodes' colours as they are (a graph made
// only of mergeable links), so the first cutting of links is left out.
tNodeSet mergeAreas(tNodeSet& setNodes, const cColorNumbers& colorList,
                    const cReducedSettings& settings, bool bLinksMergeable = false);

// The colour of one node of several colours: every colour weighs its count
// plus, for every other colour, factor^distance times that colour's count,
// with factor 1 - 1/maxAreaDiff; the heaviest wins, the first in colour
// order on ties (and always with maxAreaDiff 0). The colours and the one
// chosen are numbers of the list.
tNode::tColors::tColor chooseColor(const tNode::tColors& colors, const cColorNumbers& colorList,
                                   unsigned long ulMaxAreaDiff);

// The colour of every node of the result set. Nodes of fewer than
// minPointsForArea points and several colours leave the set (deleted), and
// each of their pixels is filed alone under its own colour.
tResultMap chooseColors(tNodeSet& setResult, const cReducedImage& image,
                        const cReducedSettings& settings);

// Makes the nodes of the result set anew, with their points and colours but
// without neighbours (nothing after merging reads them), after the old ones
// are deleted and their pages given back, so that they lie together instead
// of among the holes the graph left; the map then holds the new nodes.
void compactResult(tNodeSet& setResult, tResultMap& mapResult);

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
