// The domains a converted image's root declares: positions (0 to w - 1,
// 0 to h - 1, so that the object evaluates back to the image's size) and
// colours of 8 bits per channel, as every pixel's channels are read as bytes.
#ifndef QEL_CONVERTER_NIMAGEDOMAINS_H
#define QEL_CONVERTER_NIMAGEDOMAINS_H

class fipImage;

namespace qel {
class cDomainVector;
class cRoot;
}  // namespace qel

namespace nConvertToQel {

// The positions of the image's pixels: 0 to w - 1 and 0 to h - 1.
qel::cDomainVector createPositionDomain(const fipImage& image);
void addImageDomains(qel::cRoot& root, const fipImage& image);

// Whether the image output shows a pixel that several elements paint in the
// colour painted last. It does for the colour objects of pixel-grid size,
// which it paints point by point into a buffer; all others it draws from
// their points merged by position, which keeps the colour painted first.
bool showsLastPainter(const fipImage& image);

}  // namespace nConvertToQel

#endif
