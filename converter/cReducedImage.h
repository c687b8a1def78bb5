// The image as the phases of the reduced conversion read it: its size, its
// colours in colour order, the colour of each pixel (read once) and the
// neighbour positions of a pixel.
#ifndef QEL_CONVERTER_CREDUCEDIMAGE_H
#define QEL_CONVERTER_CREDUCEDIMAGE_H

#include <cstdint>
#include <vector>

#include "converter/cColorNumbers.h"
#include "converter/cPixelColors.h"
#include "converter/nReducedTypes.h"

class fipImage;

namespace nConvertToQel {
namespace nConvertReduced {

class cReducedImage {
public:
    // The number of the colour of a pixel that has none.
    static constexpr std::uint32_t uiNoColor = cColorNumbers::uiNoColor;

    // The image must outlive this object.
    explicit cReducedImage(const fipImage& inImage);

    const fipImage& getImage() const { return image; }
    const cPixelColors& getColors() const { return colors; }
    unsigned int getWidth() const { return uiWidth; }
    unsigned int getHeight() const { return uiHeight; }

    // The colours of the pixels are numbered ascending: their number and
    // the colour of a number.
    const cColorNumbers& getColorNumbers() const { return numbers; }
    std::size_t numberOfColors() const { return numbers.numberOfColors(); }
    qel::cVectorProperty colorAt(std::uint32_t uiColor) const { return numbers.colorAt(uiColor); }
    // The number of the pixel's colour in that list, or uiNoColor.
    std::uint32_t colorNumberAt(unsigned int uiX, unsigned int uiY) const {
        return numbers.numberAt(static_cast<std::size_t>(uiX) * uiHeight + uiY);
    }
    // The number of the colour in the list, or uiNoColor when no pixel has it.
    std::uint32_t colorNumberOf(const qel::cVectorProperty& color) const {
        return numbers.numberOf(color);
    }

    // The colour of the pixel; false when it has none.
    bool readPixelColor(unsigned int uiX, unsigned int uiY, qel::cVectorProperty& outColor) const;
    // The neighbours inside the image, in the order left, right, above,
    // below, then the four corners (x-1 first, y-1 first).
    void neighbourPositions(const tPixel& pixel, std::vector<tPixel>& outNeighbours) const;

private:
    const fipImage& image;
    const cPixelColors colors;
    const unsigned int uiWidth;
    const unsigned int uiHeight;
    const cColorNumbers numbers;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
