#include "converter/cReducedImage.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "tools/fipImage.h"

namespace nConvertToQel {
namespace nConvertReduced {

cReducedImage::cReducedImage(const fipImage& inImage)
    : image(inImage),
      colors(inImage),
      uiWidth(static_cast<unsigned int>(inImage.getWidth())),
      uiHeight(static_cast<unsigned int>(inImage.getHeight())) {
    vecColorOf.assign(static_cast<std::size_t>(uiWidth) * uiHeight, uiNoColor);
    // A colour depends on the channels that the property takes alone.
    std::unordered_map<std::uint32_t, std::uint32_t> mapFound;
    std::vector<qel::cVectorProperty> vecFound;
    tagRGBQUAD record{};
    std::size_t uiPixel = 0;
    for (unsigned int uiX = 0; uiX < uiWidth; ++uiX) {
        for (unsigned int uiY = 0; uiY < uiHeight; ++uiY, ++uiPixel) {
            if (!colors.getColor(uiX, uiY, record)) continue;
            const std::uint32_t uiChannels =
                colors.isGrayscale()
                    ? record.rgbRed
                    : (static_cast<std::uint32_t>(record.rgbRed) << 16) |
                          (static_cast<std::uint32_t>(record.rgbGreen) << 8) | record.rgbBlue;
            const auto inserted =
                mapFound.emplace(uiChannels, static_cast<std::uint32_t>(vecFound.size()));
            if (inserted.second) vecFound.push_back(colors.propertyOf(record));
            vecColorOf[uiPixel] = inserted.first->second;
        }
    }
    std::map<qel::cVectorProperty, std::uint32_t> mapOrder;
    for (std::uint32_t i = 0; i < vecFound.size(); ++i) mapOrder.emplace(vecFound[i], i);
    std::vector<std::uint32_t> vecRank(vecFound.size());
    for (const auto& color : mapOrder) {
        vecRank[color.second] = static_cast<std::uint32_t>(vecColors.size());
        vecColors.push_back(color.first);
    }
    for (std::uint32_t& uiColor : vecColorOf) {
        if (uiColor != uiNoColor) uiColor = vecRank[uiColor];
    }
}

std::uint32_t cReducedImage::colorNumberOf(const qel::cVectorProperty& color) const {
    const auto it = std::lower_bound(vecColors.begin(), vecColors.end(), color);
    if (it == vecColors.end() || color < *it) return uiNoColor;
    return static_cast<std::uint32_t>(it - vecColors.begin());
}

bool cReducedImage::readPixelColor(unsigned int uiX, unsigned int uiY,
                                   qel::cVectorProperty& outColor) const {
    const std::uint32_t uiColor = colorNumberAt(uiX, uiY);
    if (uiColor == uiNoColor) return false;
    outColor = vecColors[uiColor];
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

}  // namespace nConvertReduced
}  // namespace nConvertToQel
