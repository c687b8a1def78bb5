/*
 * Finds a pixel's colour in two steps, from position to colour number and from number to colour,
 * and lists the neighbours of a pixel that lie inside the image.
 */
#include "converter/cReducedImage.h"

#include <algorithm>

#include "tools/fipImage.h"

namespace nConvertToQel {
namespace nConvertReduced {

// The members are built in the order the class declares them, so colors is complete when numbers
// is made from it; declaring numbers first would hand it an unbuilt object.
cReducedImage::cReducedImage(const fipImage& inImage)
    : image(inImage),
      colors(inImage),
      uiWidth(static_cast<unsigned int>(inImage.getWidth())),
      uiHeight(static_cast<unsigned int>(inImage.getHeight())),
      numbers(inImage, colors) {}

bool cReducedImage::readPixelColor(unsigned int uiX, unsigned int uiY,
                                   qel::cVectorProperty& outColor) const {
    const std::uint32_t uiColor = colorNumberAt(uiX, uiY);
    // On false outColor keeps what the caller had in it.
    if (uiColor == uiNoColor) return false;
    outColor = numbers.colorAt(uiColor);
    return true;
}

void cReducedImage::neighbourPositions(const tPixel& pixel,
                                       std::vector<tPixel>& outNeighbours) const {
    outNeighbours.clear();
    const bool bLeft = pixel.x > 0;
    // Adding to the coordinate rather than taking 1 from the unsigned size keeps a width or height
    // of 0 from wrapping round. In an image 3 wide and 2 high, pixel (0, 0) gets (1, 0), (0, 1)
    // and (1, 1).
    const bool bRight = pixel.x + 1 < uiWidth;
    const bool bUp = pixel.y > 0;
    const bool bDown = pixel.y + 1 < uiHeight;
    if (bLeft) outNeighbours.emplace_back(pixel.x - 1, pixel.y);
    if (bRight) outNeighbours.emplace_back(pixel.x + 1, pixel.y);
    if (bUp) outNeighbours.emplace_back(pixel.x, pixel.y - 1);
    if (bDown) outNeighbours.emplace_back(pixel.x, pixel.y + 1);
    if (bLeft && bUp) outNeighbours.emplace_back(pixel.x - 1, pixel.y - 1);
    if (bLeft && bDown) outNeighbours.emplace_back(pixel.x - 1, pixel.y + 1);
    if (bRight && bUp) outNeighbours.emplace_back(pixel.x + 1, pixel.y - 1);
    if (bRight && bDown) outNeighbours.emplace_back(pixel.x + 1, pixel.y + 1);
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
