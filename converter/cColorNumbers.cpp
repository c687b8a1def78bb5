#include "converter/cColorNumbers.h"

#include <algorithm>

#include "converter/cPixelColors.h"
#include "converter/nSortNumbers.h"
#include "tools/fipImage.h"

namespace nConvertToQel {

namespace {

// The channels of a colour record as the colour depends on them alone.
std::uint32_t channelsOf(const tagRGBQUAD& record, bool bGrayscale) {
    if (bGrayscale) return record.rgbRed;
    return (static_cast<std::uint32_t>(record.rgbRed) << 16) |
           (static_cast<std::uint32_t>(record.rgbGreen) << 8) | record.rgbBlue;
}

// The channels' words hold 24 bits; their highest 12 choose a bucket.
constexpr unsigned int uiBucketShift = 12;
constexpr std::size_t uiBuckets = std::size_t{1} << 12;

std::size_t bucketOf(std::uint32_t uiChannels) {
    return uiChannels >> uiBucketShift;
}

}  // namespace

cColorNumbers::cColorNumbers(const fipImage& image, const cPixelColors& inColors)
    : colors(inColors), blackColor(inColors.propertyOf(tagRGBQUAD{})) {
    const unsigned long ulWidth = image.getWidth();
    const unsigned long ulHeight = image.getHeight();
    // A colour depends on the channels that the property takes alone: each
    // pixel's channels first, then the colours as the sorted distinct
    // channels (the properties take the channels as their entries, highest
    // first in the word, so the properties' order is that of the words),
    // then each pixel's number among them. No word of channels is uiNoColor.
    vecNumbers.assign(static_cast<std::size_t>(ulWidth) * ulHeight, uiNoColor);
    tagRGBQUAD record{};
    std::size_t uiPixel = 0;
    for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulHeight; ++ulY, ++uiPixel) {
            if (!colors.getColor(ulX, ulY, record)) continue;
            vecNumbers[uiPixel] = channelsOf(record, colors.isGrayscale());
        }
    }
    // A run of pixels of one colour adds it once; the runs are counted first.
    auto forEachRun = [&](auto visit) {
        std::uint32_t uiLast = uiNoColor;
        for (const std::uint32_t uiChannels : vecNumbers) {
            if (uiChannels == uiNoColor || uiChannels == uiLast) continue;
            visit(uiChannels);
            uiLast = uiChannels;
        }
    };
    std::size_t uiRuns = 0;
    forEachRun([&](std::uint32_t) { ++uiRuns; });
    vecChannels.reserve(uiRuns);
    forEachRun([&](std::uint32_t uiChannels) { vecChannels.push_back(uiChannels); });
    sortNumbers(vecChannels);
    vecChannels.erase(std::unique(vecChannels.begin(), vecChannels.end()), vecChannels.end());
    vecChannels.shrink_to_fit();
    // Where the colours of each value of the high channel bits start: a
    // pixel's colour is searched among those of its bucket, a few lines of
    // memory, instead of among all.
    std::vector<std::uint32_t> vecBucketStarts(uiBuckets + 1, 0);
    for (const std::uint32_t uiChannels : vecChannels) ++vecBucketStarts[bucketOf(uiChannels) + 1];
    for (std::size_t i = 1; i < vecBucketStarts.size(); ++i) {
        vecBucketStarts[i] += vecBucketStarts[i - 1];
    }
    // Neighbouring pixels mostly share their colour.
    std::uint32_t uiLastChannels = uiNoColor;
    std::uint32_t uiLastNumber = uiNoColor;
    for (std::uint32_t& uiNumber : vecNumbers) {
        if (uiNumber == uiNoColor) continue;
        if (uiNumber != uiLastChannels) {
            uiLastChannels = uiNumber;
            const std::size_t uiBucket = bucketOf(uiNumber);
            const auto itBegin = vecChannels.begin() + vecBucketStarts[uiBucket];
            const auto itEnd = vecChannels.begin() + vecBucketStarts[uiBucket + 1];
            uiLastNumber = static_cast<std::uint32_t>(std::lower_bound(itBegin, itEnd, uiNumber) -
                                                      vecChannels.begin());
        }
        uiNumber = uiLastNumber;
    }
}

unsigned int cColorNumbers::firstEntryOf(std::uint32_t uiColor) const {
    const std::uint32_t uiChannels = vecChannels[uiColor];
    return colors.isGrayscale() ? uiChannels : uiChannels >> 16;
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
