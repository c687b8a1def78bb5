#include "converter/nReducedColors.h"

#include <cmath>

#include "values/cVectorProperty.h"

namespace nConvertToQel {
namespace nConvertReduced {

unsigned long long roundedDistance(const qel::cVectorProperty& first,
                                   const qel::cVectorProperty& second) {
    return roundedDistanceOf(qel::cVectorProperty::distanceOfProperty(first, second));
}

unsigned long long roundedDistanceOf(double dDistance) {
    // Not a number or beyond every limit: as far as a distance can be.
    if (!(dDistance < 1.8e19)) return ~0ULL;
    return static_cast<unsigned long long>(std::round(dDistance));
}

bool isWithin(const qel::cVectorProperty& first, const qel::cVectorProperty& second,
              unsigned long long ulLimit) {
    return roundedDistance(first, second) <= ulLimit;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
