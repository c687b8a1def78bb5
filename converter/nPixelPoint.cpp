/*
 * Translates between pixels and point elements in both directions: one function makes the point
 * for a pixel, the other evaluates an element and reports the pixels its points fall on. The
 * evaluation collects all points first, so the visitor is called only once it has succeeded.
 */
#include "converter/nPixelPoint.h"

#include <cmath>

#include "elements/cEvaluePositionListLimit.h"
#include "elements/cPoint.h"
#include "values/cDomainVector.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {

qel::cPoint* newPixelPoint(unsigned long ulX, unsigned long ulY) {
    qel::cVectorPosition position(2);
    position.setValue(1, static_cast<double>(ulX));
    position.setValue(2, static_cast<double>(ulY));
    return new qel::cPoint(&position);
}

void forEachPaintedPixel(const qel::cQelElement& element, const qel::cDomainVector& positionDomain,
                         unsigned long ulWidth, unsigned long ulHeight, bool bOnlyWithProperties,
                         const std::function<void(unsigned long, unsigned long)>& visit) {
    // Widened before multiplying, since unsigned long may have only 32 bits, too few for 100000 x
    // 100000.
    const unsigned long long ulPixels = static_cast<unsigned long long>(ulWidth) * ulHeight;
    // A bound on points and calls a few times the image's pixels ends a
    // runaway evaluation.
    qel::cEvaluePositionListLimit evaluator(2 * ulPixels, &positionDomain, bOnlyWithProperties, 0,
                                            64 * ulPixels);
    // A failed evaluation reports no pixel at all, not even those found before it failed.
    if (!element.evalueObjectSimple(evaluator, 0)) return;
    for (const auto& point : evaluator.positionData) {
        const qel::cVectorPosition& position = point.first;
        if (position.getNumberOfElements() < 2) continue;
        const double dX = std::round(position.getValue(1));
        const double dY = std::round(position.getValue(2));
        // Written as a negated "inside" test because comparisons with NaN are false, so NaN is
        // passed over too. The test follows the rounding: -0.4 still counts as pixel 0, -0.5
        // rounds to -1 and is outside.
        if (!(dX >= 0.0 && dY >= 0.0 && dX < static_cast<double>(ulWidth) &&
              dY < static_cast<double>(ulHeight))) {
            continue;
        }
        visit(static_cast<unsigned long>(dX), static_cast<unsigned long>(dY));
    }
}

}  // namespace nConvertToQel
