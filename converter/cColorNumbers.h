// The colours of an image's pixels numbered in colour order: per pixel,
// column by column (x * height + y), the number of its colour, and the
// colours ascending. A pixel's colour is read once. A photo has nearly a
// colour per pixel, so the colours are kept as their channels (one 32-bit
// word) and made property vectors only when asked for.
#ifndef QEL_CONVERTER_CCOLORNUMBERS_H
#define QEL_CONVERTER_CCOLORNUMBERS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "values/cVectorProperty.h"

class fipImage;

namespace nConvertToQel {

class cPixelColors;

class cColorNumbers {
public:
    // The number of a pixel without colour.
    static constexpr std::uint32_t uiNoColor = std::numeric_limits<std::uint32_t>::max();

    // The colours must outlive this object.
    cColorNumbers(const fipImage& image, const cPixelColors& inColors);

    std::size_t numberOfColors() const { return vecChannels.size(); }
    // The colour of the number (below numberOfColors()).
    qel::cVectorProperty colorAt(std::uint32_t uiColor) const;
    // The number of the colour, or uiNoColor when no pixel has it.
    std::uint32_t numberOf(const qel::cVectorProperty& color) const;
    std::uint32_t numberAt(std::size_t uiPixel) const { return vecNumbers[uiPixel]; }
    // The channels of the colour of the number, a byte each from the low
    // one on; a grey's word holds its one entry in the low byte, the others 0.
    std::uint32_t channelsOfNumber(std::uint32_t uiColor) const { return vecChannels[uiColor]; }
    // The first entry of the colour of the number: the colours ascend by it,
    // and no two colours lie nearer than their first entries differ.
    unsigned int firstEntryOf(std::uint32_t uiColor) const;
    // The distance of the colours of two numbers: the sum of the absolute
    // differences of their entries, read from their channels.
    unsigned long distanceOf(std::uint32_t uiFirst, std::uint32_t uiSecond) const {
        return distanceOfChannels(vecChannels[uiFirst], vecChannels[uiSecond]);
    }
    // The same distance of two colours given by their channels.
    // A grey's word holds its one entry in the low byte, the others are 0.
    // Without branches: which entry is the larger is a coin toss in a photo.
    static unsigned long distanceOfChannels(std::uint32_t uiA, std::uint32_t uiB) {
        const int iFirst = static_cast<int>(uiA & 0xFF) - static_cast<int>(uiB & 0xFF);
        const int iSecond =
            static_cast<int>((uiA >> 8) & 0xFF) - static_cast<int>((uiB >> 8) & 0xFF);
        const int iThird =
            static_cast<int>((uiA >> 16) & 0xFF) - static_cast<int>((uiB >> 16) & 0xFF);
        return static_cast<unsigned long>(std::abs(iFirst) + std::abs(iSecond) + std::abs(iThird));
    }

private:
    qel::cVectorProperty colorOf(std::uint32_t uiChannels) const;

    const cPixelColors& colors;
    // A colour of the image's kind whose entries are set to make the others.
    const qel::cVectorProperty blackColor;
    // The channels of each colour, in colour order.
    std::vector<std::uint32_t> vecChannels;
    std::vector<std::uint32_t> vecNumbers;
};

}  // namespace nConvertToQel

#endif
