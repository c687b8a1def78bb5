// The image as the phases of the reduced conversion read it: its size, the
// colour of a pixel and the neighbour positions of a pixel.
#ifndef QEL_CONVERTER_CREDUCEDIMAGE_H
#define QEL_CONVERTER_CREDUCEDIMAGE_H

#include <vector>

#include "converter/cPixelColors.h"
#include "converter/nReducedTypes.h"

class fipImage;

namespace nConvertToQel {
namespace nConvertReduced {

class cReducedImage {
public:
    // The image must outlive this object.
    explicit cReducedImage(const fipImage& inImage);

    const fipImage& getImage() const { return image; }
    const cPixelColors& getColors() const { return colors; }
    unsigned int getWidth() const { return uiWidth; }
    unsigned int getHeight() const { return uiHeight; }

    // The colour of the pixel; false when it has none.
    bool readPixelColor(unsigned int uiX, unsigned int uiY, qel::cVectorProperty& outColor) const;
    // The neighbours inside the image, in the order left, right, above,
    // below, then the four corners (x-1 first, y-1 first).
    void neighbourPositions(const tPixel& pixel, std::vector<tPixel>& outNeighbours) const;
    // Whether the rounded position is a pixel; with its coordinates.
    bool toPixel(double dX, double dY, tPixel& outPixel) const;

private:
    const fipImage& image;
    const cPixelColors colors;
    const unsigned int uiWidth;
    const unsigned int uiHeight;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
