#include "converter/cColorNumbers.h"

#include <map>
#include <unordered_map>

#include "converter/cPixelColors.h"
#include "tools/fipImage.h"

namespace nConvertToQel {

cColorNumbers::cColorNumbers(const fipImage& image, const cPixelColors& colors) {
    const unsigned long ulWidth = image.getWidth();
    const unsigned long ulHeight = image.getHeight();
    vecNumbers.assign(static_cast<std::size_t>(ulWidth) * ulHeight, uiNoColor);
    // A colour depends on the channels that the property takes alone; the
    // colours are numbered as found first, then in colour order.
    std::unordered_map<std::uint32_t, std::uint32_t> mapFound;
    std::vector<qel::cVectorProperty> vecFound;
    tagRGBQUAD record{};
    std::size_t uiPixel = 0;
    // Neighbouring pixels mostly share their colour.
    std::uint32_t uiLastChannels = 0;
    std::uint32_t uiLastNumber = uiNoColor;
    for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulHeight; ++ulY, ++uiPixel) {
            if (!colors.getColor(ulX, ulY, record)) continue;
            const std::uint32_t uiChannels =
                colors.isGrayscale()
                    ? record.rgbRed
                    : (static_cast<std::uint32_t>(record.rgbRed) << 16) |
                          (static_cast<std::uint32_t>(record.rgbGreen) << 8) | record.rgbBlue;
            if (uiLastNumber == uiNoColor || uiChannels != uiLastChannels) {
                const auto inserted =
                    mapFound.emplace(uiChannels, static_cast<std::uint32_t>(vecFound.size()));
                if (inserted.second) vecFound.push_back(colors.propertyOf(record));
                uiLastChannels = uiChannels;
                uiLastNumber = inserted.first->second;
            }
            vecNumbers[uiPixel] = uiLastNumber;
        }
    }
    std::map<qel::cVectorProperty, std::uint32_t> mapOrder;
    for (std::uint32_t i = 0; i < vecFound.size(); ++i) mapOrder.emplace(vecFound[i], i);
    std::vector<std::uint32_t> vecRank(vecFound.size());
    for (const auto& color : mapOrder) {
        vecRank[color.second] = static_cast<std::uint32_t>(vecColors.size());
        vecColors.push_back(color.first);
    }
    vecColors.shrink_to_fit();
    for (std::uint32_t& uiNumber : vecNumbers) {
        if (uiNumber != uiNoColor) uiNumber = vecRank[uiNumber];
    }
}

}  // namespace nConvertToQel
