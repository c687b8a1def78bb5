// The pixels that an object shows close enough to their own colours, as its
// elements paint them one after another; and a point of its own colour for
// every pixel shown too far from it. Both conversions correct their objects
// so, the compressed one asking for the same colour, the reduced one for a
// colour within its tolerance.
#ifndef QEL_CONVERTER_CSHOWNPIXELS_H
#define QEL_CONVERTER_CSHOWNPIXELS_H

#include <functional>
#include <list>
#include <map>
#include <vector>

#include "values/cDomainVector.h"
#include "values/cVectorProperty.h"

class fipImage;

namespace qel {
class cQelElement;
}

namespace nConvertToQel {

class cPixelColors;
namespace nConvertReduced {
class cAreaPixels;
}

class cShownPixels {
public:
    // The colour of the pixel (x, y); false when it has none.
    using tReadColor = std::function<bool(unsigned long, unsigned long, qel::cVectorProperty&)>;
    // Points by colour, each list in pixel order (x outside, y inside).
    using tPoints = std::map<qel::cVectorProperty, std::list<qel::cQelElement*>>;

    // A pixel is shown right when its colour lies within ulTolerance (the
    // rounded colour distance; 0 for the same colour) of the colour that the
    // image output shows there: of the element painted last over it, or
    // first where the output keeps the first painter (showsLastPainter), or,
    // where nothing paints it, of the background (none: the pixel is shown
    // wrongly).
    cShownPixels(const fipImage& image, tReadColor inReadColor, unsigned long long ulInTolerance,
                 const qel::cVectorProperty* pBackground);
    // The colours as the pixel colours read them (the object must outlive
    // the reader).
    static tReadColor readerOf(const cPixelColors& colors);

    // The pixels that the element paints show the colour from now on; with
    // bOnlyWithProperties only the positions that come with properties count.
    void paint(const qel::cQelElement& element, const qel::cVectorProperty& color,
               bool bOnlyWithProperties);
    // The same for the pixels an element paints alone, gathered beforehand.
    void paint(const nConvertReduced::cAreaPixels& pixels, const qel::cVectorProperty& color);
    // A new point for every pixel with a colour that is shown wrongly.
    tPoints correctionPoints() const;
    // Whether a later element paints over an earlier one; else the
    // correction points must be painted before the other elements.
    bool isLastPainterShown() const { return bLastPainterShown; }

private:
    // The element of the colour paints the pixel; pixelColor is working room.
    void show(unsigned long ulX, unsigned long ulY, const qel::cVectorProperty& color,
              qel::cVectorProperty& pixelColor);
    std::vector<bool>::reference at(unsigned long ulX, unsigned long ulY) {
        return vecShown[ulX * ulHeight + ulY];
    }

    const unsigned long ulWidth;
    const unsigned long ulHeight;
    const tReadColor readColor;
    const unsigned long long ulTolerance;
    const qel::cDomainVector positionDomain;
    const bool bLastPainterShown;
    std::vector<bool> vecShown;
    // The pixels some element paints, where the first painter stays.
    std::vector<bool> vecPainted;
};

}  // namespace nConvertToQel

#endif
