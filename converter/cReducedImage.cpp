#include "converter/cReducedImage.h"

#include <cmath>

#include "tools/fipImage.h"

namespace nConvertToQel {
namespace nConvertReduced {

cReducedImage::cReducedImage(const fipImage& inImage)
    : image(inImage),
      colors(inImage),
      uiWidth(static_cast<unsigned int>(inImage.getWidth())),
      uiHeight(static_cast<unsigned int>(inImage.getHeight())) {}

bool cReducedImage::readPixelColor(unsigned int uiX, unsigned int uiY,
                                   qel::cVectorProperty& outColor) const {
    tagRGBQUAD record{};
    if (!colors.getColor(uiX, uiY, record)) return false;
    outColor = colors.propertyOf(record);
    return true;
}

void cReducedImage::neighbourPositions(const tPixel& pixel,
                                       std::vector<tPixel>& outNeighbours) const {
    outNeighbours.clear();
    const bool bLeft = pixel.x > 0;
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

bool cReducedImage::toPixel(double dX, double dY, tPixel& outPixel) const {
    const double dRoundX = std::round(dX);
    const double dRoundY = std::round(dY);
    if (!(dRoundX >= 0.0 && dRoundY >= 0.0 && dRoundX < static_cast<double>(uiWidth) &&
          dRoundY < static_cast<double>(uiHeight))) {
        return false;
    }
    outPixel = tPixel(static_cast<unsigned int>(dRoundX), static_cast<unsigned int>(dRoundY));
    return true;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
