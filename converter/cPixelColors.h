// The colours of an image's pixels as the converter reads them: through the
// palette when there is one (a pixel whose index is not below the palette
// size has no colour), else as the pixel's colour record; one entry (the
// red byte) for greyscale images, else red, green and blue.
#ifndef QEL_CONVERTER_CPIXELCOLORS_H
#define QEL_CONVERTER_CPIXELCOLORS_H

#include <FreeImage.h>

#include <cstdint>
#include <vector>

#include "values/cTypeProperty.h"
#include "values/cVectorProperty.h"

class fipImage;

namespace nConvertToQel {

class cPixelColors {
public:
    // The image must outlive this object; its palette is read, not copied.
    explicit cPixelColors(const fipImage& inImage);

    bool isGrayscale() const;
    bool hasPalette() const;
    unsigned int getPaletteSize() const;
    const tagRGBQUAD* getPalette() const;

    // The colour record of the pixel (x, y); false when it has none.
    bool getColor(unsigned long ulX, unsigned long ulY, tagRGBQUAD& outColor) const;
    // The background colour the image file names; false when it names none.
    bool getFileBackground(tagRGBQUAD& outColor) const;

    // The channels of a colour record: the red byte, or red, green, blue.
    std::vector<std::uint32_t> entriesOf(const tagRGBQUAD& color) const;
    // Colour RGB (1) or greyscale (2), with 2 dimensions.
    qel::cTypeProperty getPropertyType() const;
    // The colour record as a property vector of that type.
    qel::cVectorProperty propertyOf(const tagRGBQUAD& color) const;

private:
    const fipImage& image;
    const tagRGBQUAD* pPalette;
    unsigned int uiPaletteSize;
    bool bGrayscale;
    // For 24 and 32 bits per pixel without palette the rows' bytes are read
    // directly, as the library reads them: the bytes per pixel (0 when the
    // library is asked per pixel) and the rows, row 0 at the bottom.
    unsigned int uiBytesPerPixel = 0;
    unsigned long ulWidth = 0;
    std::vector<const BYTE*> vecRows;
};

}  // namespace nConvertToQel

#endif
