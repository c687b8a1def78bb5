// What the image output takes from an object's domains: the orientation
// and ranges of its two dimensions, the optional transparency range, and
// the ranges of the colour channels (RGB) or of the grey value.
#ifndef QEL_TOOLS_CIMAGEDOMAINS_H
#define QEL_TOOLS_CIMAGEDOMAINS_H

#include "tools/cDomainRange.h"
#include "values/cDomains.h"

namespace qel {
class cDomainVectorBasis;
class cQelElement;
}  // namespace qel

class cImageDomains {
public:
    cImageDomains();
    cImageDomains(const cImageDomains&) = delete;
    cImageDomains& operator=(const cImageDomains&) = delete;

    // Reads the domains valid at the object, printing the size and range
    // lines on the standard output; false, with its error line on the
    // standard error, when they allow no image.
    bool read(const qel::cQelElement& object);

    // Dimension 1 runs horizontally (else dimension 2 does).
    bool isFirstDimensionHorizontal() const;
    const cDomainRange& getHorizontal() const;
    const cDomainRange& getVertical() const;
    unsigned long getWidth() const;
    unsigned long getHeight() const;
    // The dimension domain, valid while this object lives.
    const qel::cDomainVectorBasis* getDimensionDomain() const;

    bool hasTransparency() const;
    const cDomainRange& getTransparency() const;
    // RGB colours, else grey values.
    bool isColor() const;
    // Channel 1 red, 2 green, 3 blue; the grey range in greyscale mode.
    const cDomainRange& getColor(unsigned int uiChannel) const;
    const cDomainRange& getGrey() const;

    // RGB channels and positions that are exactly the 8-bit pixel grid.
    bool isPixelGrid() const;

private:
    bool readMapping(const qel::cQelElement& object);
    bool readDimensions();
    bool checkImageSize() const;
    void readTransparency();
    bool readColors();
    bool readGrey();

    // Kept so that the domains found in it stay valid.
    qel::cDomains domains;
    bool bFirstDimensionHorizontal;
    const qel::cDomainVectorBasis* pDimensionDomain;
    cDomainRange horizontal;
    cDomainRange vertical;
    bool bTransparency;
    cDomainRange transparency;
    bool bColor;
    cDomainRange colors[3];
    cDomainRange grey;
};

#endif
