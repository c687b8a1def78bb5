// The compressed conversion of an image: areas of one colour become area
// elements with fitted spline borders, small areas and the pixels that no
// area covers become points, each colour's elements one property element.
#ifndef QEL_CONVERTER_NCONVERTOPTIMIZED_H
#define QEL_CONVERTER_NCONVERTOPTIMIZED_H

class fipImage;

namespace qel {
class cRoot;
}

namespace nConvertToQel {

// A new root (the caller owns it), or null when the image gives no element.
// With evaluateBackground (and no background named by the image file) the
// colour whose elements take the most bits becomes the background; with
// correctPoints every pixel the object shows wrongly gets a point.
qel::cRoot* convertOptimized(const fipImage& image, bool evaluateBackground, bool correctPoints);

}  // namespace nConvertToQel

#endif
