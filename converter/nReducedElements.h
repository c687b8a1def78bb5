// The elements of the reduced conversion: merged nodes sorted into size
// buckets, large ones fitted with spline-border area elements, the others
// and the pixels no area covers as point elements, and on request a point
// for every pixel the object shows too far from its colour.
#ifndef QEL_CONVERTER_NREDUCEDELEMENTS_H
#define QEL_CONVERTER_NREDUCEDELEMENTS_H

#include "converter/nAreaReplacement.h"
#include "converter/nReducedTypes.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cReducedImage;
struct cReducedSettings;

// The size bucket of a node of so many points: -1 below minPointsForArea
// or 2, else the integer part of ln(points) / 0.4.
int sizeBucket(unsigned long ulPoints, unsigned int uiMinPointsForArea);

// The elements of the nodes of the result map, by bucket and colour; the
// map is emptied, every node of the result set deleted and the set emptied.
tElementMap buildElements(tResultMap& mapResult, tNodeSet& setResult, const cReducedImage& image,
                          const cReducedSettings& settings);

// Paints every element in painting order (buckets from large to small,
// colours ascending; areas read by columns where they can be) and gives
// each pixel whose shown painter (the last, or the first where the image
// output keeps that one; the background, when none paints it) lies
// farther than maxDiff from its colour a point of its own colour, in the
// correction bucket that the image output shows over all others: the one
// painted last or the one painted first. The areas it reads by columns go
// with their pixels to pReadAreas when given.
void correctShownPoints(tElementMap& mapElements, const cReducedImage& image,
                        const cReducedSettings& settings, const qel::cVectorProperty* pBackground,
                        tAreaPositions* pReadAreas = nullptr);

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
