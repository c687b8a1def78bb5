// Point correction of a converted image: every pixel that the property
// elements of the top list show in another colour gets a point element of
// its own colour.
#ifndef QEL_CONVERTER_NPOINTCORRECTION_H
#define QEL_CONVERTER_NPOINTCORRECTION_H

#include <list>

class fipImage;

namespace qel {
class cQelElement;
class cVectorProperty;
}  // namespace qel

namespace nConvertToQel {

class cPixelColors;

// The top list holds property elements only; pBackground is the colour of
// the background element, if any. The correction points of each colour go
// into a new property element appended to the top list, so that they are
// painted after every element that could cover their pixels, or put in
// front of it where the image output keeps the first painter of a pixel;
// each pixel has at most one of them.
void correctWrongPoints(std::list<qel::cQelElement*>& liTop, const fipImage& image,
                        const cPixelColors& colors, const qel::cVectorProperty* pBackground);

}  // namespace nConvertToQel

#endif
