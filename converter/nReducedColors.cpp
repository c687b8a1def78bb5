#include "converter/nReducedColors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "values/cVectorProperty.h"

namespace nConvertToQel {
namespace nConvertReduced {

unsigned long long roundedDistance(const qel::cVectorProperty& first,
                                   const qel::cVectorProperty& second) {
    // Colours of small whole numbers, as the merging compares them again and
    // again, are summed as whole numbers: the same sum, without a call per entry.
    const unsigned int uiCount = first.getNumberOfElements();
    std::int32_t aiFirst[3];
    std::int32_t aiSecond[3];
    if (first.getWholeValues(aiFirst, uiCount) && second.getWholeValues(aiSecond, uiCount)) {
        unsigned long long ulDistance = 0;
        for (unsigned int i = 0; i < uiCount; ++i) {
            ulDistance += static_cast<unsigned long long>(
                std::llabs(static_cast<long long>(aiFirst[i]) - aiSecond[i]));
        }
        return ulDistance;
    }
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
