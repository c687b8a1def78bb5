#include "converter/nConvertReduced.h"

#include "converter/nConvertOptimized.h"

namespace nConvertToQel {

qel::cRoot* convertReduced(const fipImage& image, bool /*evaluateBackground*/,
                           unsigned long maxAreaDiff, unsigned long minPoints,
                           unsigned long maxDiff, unsigned int /*minPointsForNeighbourArea*/,
                           bool correctPoints, bool /*correctMissingPoints*/,
                           bool /*addNeighbours*/, bool /*reduceFunctionDomains*/,
                           bool /*replaceAreasWithPoints*/, unsigned int /*minPointsForArea*/,
                           double /*maxError*/) {
    if (maxAreaDiff == 0 && minPoints == 0 && maxDiff == 0) {
        return convertOptimized(image, true, correctPoints);
    }
    // The merging of similar areas is not there yet.
    return nullptr;
}

}  // namespace nConvertToQel
