// The background of the reduced conversion: a colour chosen by the areas
// and points near it, and the areas that the background point paints
// anyway dropped.
#ifndef QEL_CONVERTER_NREDUCEDBACKGROUND_H
#define QEL_CONVERTER_NREDUCEDBACKGROUND_H

#include <memory>

#include "converter/nReducedTypes.h"

namespace nConvertToQel {
namespace nConvertReduced {

struct cReducedSettings;

// The colour of the largest 14 times the large nodes near it plus the
// points of the small nodes near it; null when no node is large enough.
std::unique_ptr<qel::cVectorProperty> chooseBackground(const tResultMap& mapResult,
                                                       const cReducedSettings& settings);

// Removes from the map the background's colour, the colours within
// maxAreaDiff of it, and of the colours within maxDiff the nodes of at
// most minPoints points (the colour when none is left). The nodes stay in
// the result set.
void dropNearBackground(tResultMap& mapResult, const qel::cVectorProperty& background,
                        const cReducedSettings& settings);

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
