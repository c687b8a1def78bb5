// A receiver that paints evaluated points into a buffer of width by height
// points of four bytes (alpha, red, green, blue). It understands colour RGB
// and transparency; points with an empty position paint a separate
// background colour, which can finally be blended into the image.
#ifndef QEL_ELEMENTS_CEVALUESIMPLERGBA255_H
#define QEL_ELEMENTS_CEVALUESIMPLERGBA255_H

#include <cstddef>
#include <list>

#include "elements/iEvaluePosition.h"
#include "elements/iImageData.h"

namespace qel {

class cEvalueSimpleRGBA255 : public iEvaluePosition, public iImageData {
public:
    // Without a buffer (its size does not fit or it cannot be allocated)
    // no point can be painted.
    cEvalueSimpleRGBA255(unsigned int uiWidth, unsigned int uiHeight);
    cEvalueSimpleRGBA255(const cEvalueSimpleRGBA255&) = delete;
    cEvalueSimpleRGBA255& operator=(const cEvalueSimpleRGBA255&) = delete;
    ~cEvalueSimpleRGBA255() override;

    // Paints the point; points outside the image are dropped. False only
    // without a buffer.
    bool evaluePosition(const cVectorPosition& vPosition,
                        const std::list<cVectorProperty>& vProperties) override;
    // Every byte 0, no background.
    void clear() override;
    cDomains* getPropertyDomains() const override;
    // Empty for an image of width or height 0.
    cDomains* getPositionDomain() const override;
    // False for a point outside the image or without a buffer.
    bool setPoint(const cVectorPosition& vPosition,
                  const std::list<cVectorProperty>& liProperties) override;
    // Transparency, then colour RGB; empty outside the image and for an
    // unset background.
    std::list<cVectorProperty> getPointProperties(const cVectorPosition& vPosition) const override;

    // Blends the background into every point that is not fully opaque;
    // false without a background.
    bool colorWithBackgroundColor();
    bool hasImageBuffer() const;

protected:
    // The four bytes of the addressed point or of the background record;
    // null outside the image or without a buffer.
    unsigned char* findPoint(const cVectorPosition& vPosition);
    const unsigned char* findPoint(const cVectorPosition& vPosition) const;
    std::size_t getBufferSize() const;

    unsigned int uiWidth;
    unsigned int uiHeight;
    // ((x * height) + y) * 4 is the offset of the point (x, y).
    unsigned char* pImageData;
    unsigned char backgroundColor[4];
    bool bBackgroundColorExists;
};

}  // namespace qel

#endif
