// The point element of one pixel, as every conversion makes it, and the
// pixels that an element paints.
#ifndef QEL_CONVERTER_NPIXELPOINT_H
#define QEL_CONVERTER_NPIXELPOINT_H

#include <functional>

namespace qel {
class cDomainVector;
class cPoint;
class cQelElement;
}  // namespace qel

namespace nConvertToQel {

// A new point element (no superior) at the position (x, y).
qel::cPoint* newPixelPoint(unsigned long ulX, unsigned long ulY);

// Calls visit(x, y), in the order of evaluation, for every position that the
// element paints, rounded to the nearest pixel of a width x height image;
// positions outside it, of fewer than two entries or not numbers, are passed
// over. Points without properties count only without bOnlyWithProperties.
void forEachPaintedPixel(const qel::cQelElement& element, const qel::cDomainVector& positionDomain,
                         unsigned long ulWidth, unsigned long ulHeight, bool bOnlyWithProperties,
                         const std::function<void(unsigned long, unsigned long)>& visit);

}  // namespace nConvertToQel

#endif
