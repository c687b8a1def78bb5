/*
 * Works out the fewest points of an area element from the two reduction switches when the caller
 * gives 0.
 */
#include "converter/cReducedSettings.h"

namespace nConvertToQel {
namespace nConvertReduced {

unsigned int cReducedSettings::effectiveMinPointsForArea(unsigned int uiGiven,
                                                         bool bReplaceAreasWithPoints,
                                                         bool bReduceFunctionDomains) {
    if (uiGiven != 0) return uiGiven;
    // Area replacement is asked first, so with both switches on the result is 5, not 7.
    if (bReplaceAreasWithPoints) return 5;
    if (bReduceFunctionDomains) return 7;
    return 14;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
