// The simple conversion of an image: every pixel becomes a property element
// with its colour over a point element at its position; nothing is merged.
#ifndef QEL_CONVERTER_NCONVERTSIMPLE_H
#define QEL_CONVERTER_NCONVERTSIMPLE_H

class fipImage;

namespace qel {
class cRoot;
}

namespace nConvertToQel {

// A new root (the caller owns it, never null) over the file's background
// colour, when it names one, as a point without position entries, then the
// image columns from left to right, each a balanced list of its pixels in
// increasing y. No list holds fewer than two elements: a column of one
// pixel is that pixel's element, a column without colours is left out, and
// an image without any is a point without position.
qel::cRoot* convert(const fipImage& image);

}  // namespace nConvertToQel

#endif
