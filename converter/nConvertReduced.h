// The reduced conversion of an image: similar neighbouring areas are merged
// before they are fitted, for a higher compression.
#ifndef QEL_CONVERTER_NCONVERTREDUCED_H
#define QEL_CONVERTER_NCONVERTREDUCED_H

class fipImage;

namespace qel {
class cRoot;
}

namespace nConvertToQel {

// A new root (the caller owns it), or null when there is nothing to convert.
// With all three colour limits 0 it is the compressed conversion.
qel::cRoot* convertReduced(const fipImage& image, bool evaluateBackground,
                           unsigned long maxAreaDiff, unsigned long minPoints,
                           unsigned long maxDiff, unsigned int minPointsForNeighbourArea,
                           bool correctPoints, bool correctMissingPoints, bool addNeighbours,
                           bool reduceFunctionDomains, bool replaceAreasWithPoints,
                           unsigned int minPointsForArea, double maxError);

}  // namespace nConvertToQel

#endif
