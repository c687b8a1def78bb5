// The point element of one pixel, as every conversion makes it.
#ifndef QEL_CONVERTER_NPIXELPOINT_H
#define QEL_CONVERTER_NPIXELPOINT_H

namespace qel {
class cPoint;
}

namespace nConvertToQel {

// A new point element (no superior) at the position (x, y).
qel::cPoint* newPixelPoint(unsigned long ulX, unsigned long ulY);

}  // namespace nConvertToQel

#endif
