#include "converter/cColorNumbers.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "converter/cPixelColors.h"
#include "tools/fipImage.h"

namespace nConvertToQel {

namespace {

// The channels of a colour record as the colour depends on them alone.
std::uint32_t channelsOf(const tagRGBQUAD& record, bool bGrayscale) {
    if (bGrayscale) return record.rgbRed;
    return (static_cast<std::uint32_t>(record.rgbRed) << 16) |
           (static_cast<std::uint32_t>(record.rgbGreen) << 8) | record.rgbBlue;
}

}  // namespace

cColorNumbers::cColorNumbers(const fipImage& image, const cPixelColors& inColors)
    : colors(inColors), blackColor(inColors.propertyOf(tagRGBQUAD{})) {
    const unsigned long ulWidth = image.getWidth();
    const unsigned long ulHeight = image.getHeight();
    vecNumbers.assign(static_cast<std::size_t>(ulWidth) * ulHeight, uiNoColor);
    // A colour depends on the channels that the property takes alone; the
    // colours are numbered as found first, then in colour order.
    std::unordered_map<std::uint32_t, std::uint32_t> mapFound;
    std::vector<std::uint32_t> vecFound;
    tagRGBQUAD record{};
    std::size_t uiPixel = 0;
    // Neighbouring pixels mostly share their colour.
    std::uint32_t uiLastChannels = 0;
    std::uint32_t uiLastNumber = uiNoColor;
    for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulHeight; ++ulY, ++uiPixel) {
            if (!colors.getColor(ulX, ulY, record)) continue;
            const std::uint32_t uiChannels = channelsOf(record, colors.isGrayscale());
            if (uiLastNumber == uiNoColor || uiChannels != uiLastChannels) {
                const auto inserted =
                    mapFound.emplace(uiChannels, static_cast<std::uint32_t>(vecFound.size()));
                if (inserted.second) vecFound.push_back(uiChannels);
                uiLastChannels = uiChannels;
                uiLastNumber = inserted.first->second;
            }
            vecNumbers[uiPixel] = uiLastNumber;
        }
    }
    decltype(mapFound)().swap(mapFound);
    // The colours in colour order. Their properties share one type and take
    // the channels as their entries, highest first in the word, so the
    // properties' order is that of the words.
    std::vector<std::uint32_t> vecOrder(vecFound.size());
    std::iota(vecOrder.begin(), vecOrder.end(), 0);
    std::sort(vecOrder.begin(), vecOrder.end(), [&](std::uint32_t uiFirst, std::uint32_t uiSecond) {
        return vecFound[uiFirst] < vecFound[uiSecond];
    });
    std::vector<std::uint32_t> vecRank(vecFound.size());
    vecChannels.reserve(vecFound.size());
    for (const std::uint32_t uiFound : vecOrder) {
        vecRank[uiFound] = static_cast<std::uint32_t>(vecChannels.size());
        vecChannels.push_back(vecFound[uiFound]);
    }
    for (std::uint32_t& uiNumber : vecNumbers) {
        if (uiNumber != uiNoColor) uiNumber = vecRank[uiNumber];
    }
}

qel::cVectorProperty cColorNumbers::colorOf(std::uint32_t uiChannels) const {
    qel::cVectorProperty color(blackColor);
    if (colors.isGrayscale()) {
        color.setValue(1, static_cast<double>(uiChannels));
    } else {
        color.setValue(1, static_cast<double>(uiChannels >> 16));
        color.setValue(2, static_cast<double>((uiChannels >> 8) & 0xFF));
        color.setValue(3, static_cast<double>(uiChannels & 0xFF));
    }
    return color;
}

qel::cVectorProperty cColorNumbers::colorAt(std::uint32_t uiColor) const {
    return colorOf(vecChannels[uiColor]);
}

std::uint32_t cColorNumbers::numberOf(const qel::cVectorProperty& color) const {
    std::uint32_t uiLow = 0;
    auto uiHigh = static_cast<std::uint32_t>(vecChannels.size());
    while (uiLow < uiHigh) {
        const std::uint32_t uiMiddle = uiLow + (uiHigh - uiLow) / 2;
        if (colorAt(uiMiddle) < color) {
            uiLow = uiMiddle + 1;
        } else {
            uiHigh = uiMiddle;
        }
    }
    if (uiLow == vecChannels.size() || color < colorAt(uiLow)) return uiNoColor;
    return uiLow;
}

}  // namespace nConvertToQel
