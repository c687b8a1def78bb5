// The colours of an image's pixels numbered in colour order: per pixel,
// column by column (x * height + y), the number of its colour, and the
// colours ascending. A pixel's colour is read once.
#ifndef QEL_CONVERTER_CCOLORNUMBERS_H
#define QEL_CONVERTER_CCOLORNUMBERS_H

#include <cstddef>
#include <cstdint>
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

    cColorNumbers(const fipImage& image, const cPixelColors& colors);

    const std::vector<qel::cVectorProperty>& getColors() const { return vecColors; }
    std::uint32_t numberAt(std::size_t uiPixel) const { return vecNumbers[uiPixel]; }

private:
    std::vector<qel::cVectorProperty> vecColors;
    std::vector<std::uint32_t> vecNumbers;
};

}  // namespace nConvertToQel

#endif
