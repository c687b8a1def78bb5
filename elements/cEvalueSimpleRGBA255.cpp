/*
 * Paints evaluated points into an image of four bytes each: opacity first, then three colour
 * channels. setPoint looks up the bytes through findPoint and takes the properties in order;
 * transparencies multiply into a factor that weakens the colours after them. A position without
 * entries stands for the background, which is kept apart until colorWithBackgroundColor lays it
 * under the image. Without a buffer pImageData is null, and the methods that use the image check
 * for that.
 */
#include "elements/cEvalueSimpleRGBA255.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomains.h"
#include "values/cTypeDimension.h"
#include "values/cTypeProperty.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"

namespace qel {

namespace {

constexpr unsigned int uiKindColorRGB = 1;
constexpr unsigned int uiKindTransparency = 200;

// Rounded to the nearest integer, halves away from zero, saturated at the
// limits of long long; NaN gives lNaNValue.
long long roundSaturated(double dValue, long long lNaNValue) {
    constexpr double dLimit = 9223372036854775808.0;  // 2^63
    // NaN fails both comparisons and reaches the check below. The upper one is strict because 2^63
    // itself does not fit into long long, and converting it would be undefined.
    if (dValue >= -dLimit && dValue < dLimit) {
        // Positions and colours are mostly whole numbers already.
        const long long lTruncated = static_cast<long long>(dValue);
        if (static_cast<double>(lTruncated) == dValue) return lTruncated;
        // 2.5 is cut to 2 above, differs from it and becomes 3 here.
        return static_cast<long long>(std::round(dValue));
    }
    if (std::isnan(dValue)) return lNaNValue;
    return dValue > 0.0 ? std::numeric_limits<long long>::max()
                        : std::numeric_limits<long long>::min();
}

// A colour entry rounded and clamped into 0..255.
float channelValue(double dValue) {
    // NaN counts as 0. Rounding comes before clamping, so 255.4 gives 255 and -0.4 gives 0.
    const long long lValue = roundSaturated(dValue, 0);
    if (lValue < 0) return 0.0f;
    if (lValue > 255) return 255.0f;
    return static_cast<float>(lValue);
}

// The factor by which a transparency entry lets a later colour through.
float transparencyFactor(double dValue) {
    // 0 or less lets everything through and 255 or more nothing; 51 gives 204 / 255 = 0.8.
    const long long lValue = roundSaturated(dValue, 0);
    if (lValue <= 0) return 1.0f;
    if (lValue >= 255) return 0.0f;
    return static_cast<float>(255 - lValue) / 255.0f;
}

// A blended byte, cut toward zero and kept in range.
unsigned char toByte(double dValue) {
    // The negated test also catches NaN, which becomes 0.
    if (!(dValue > 0.0)) return 0;
    if (dValue >= 255.0) return 255;
    return static_cast<unsigned char>(dValue);
}

void paintColor(unsigned char* pPoint, const cVectorProperty& color, float fFactorT,
                bool bTouched) {
    // The exact comparison works because the factor starts at 1 and stays there as long as each
    // transparency so far rounds to 0 or less.
    if (fFactorT == 1.0f) {
        // Nothing of the old colour shows through: the blend is the colour itself.
        if (!bTouched) pPoint[0] = 255;
        std::int32_t aiColor[3];
        // The short way when the entries come as integers; otherwise channelValue rounds them and
        // clamps to the same range.
        if (color.getWholeValues(aiColor, 3)) {
            for (unsigned int uiChannel = 1; uiChannel <= 3; ++uiChannel) {
                pPoint[uiChannel] = static_cast<unsigned char>(
                    std::min<std::int32_t>(std::max<std::int32_t>(aiColor[uiChannel - 1], 0), 255));
            }
            return;
        }
        for (unsigned int uiChannel = 1; uiChannel <= 3; ++uiChannel) {
            pPoint[uiChannel] = static_cast<unsigned char>(channelValue(color.getValue(uiChannel)));
        }
        return;
    }
    float fAlpha = 1.0f;
    if (bTouched) {
        fAlpha = static_cast<float>(pPoint[0]) / 255.0f;
    } else {
        pPoint[0] = 255;
    }
    for (unsigned int uiChannel = 1; uiChannel <= 3; ++uiChannel) {
        const float fColor = channelValue(color.getValue(uiChannel));
        const float fOld = static_cast<float>(pPoint[uiChannel]);
        // The old channel fills the share that the factor leaves free, weighted by the opacity in
        // byte 0. On an empty point a transparency of 51 and then a channel of 200 give 200 * 0.8
        // = 160, with the opacity at 204.
        pPoint[uiChannel] = toByte(fColor * fFactorT + fAlpha * fOld * (1.0f - fFactorT));
    }
}

cVectorProperty propertyOf(unsigned int uiKind, const std::vector<double>& vecValues) {
    cVectorProperty property(uiKind, static_cast<unsigned int>(vecValues.size()));
    for (unsigned int i = 0; i < vecValues.size(); ++i) property.setValue(i + 1, vecValues[i]);
    return property;
}

// The buffer size in bytes, or false when it does not fit into size_t.
bool bufferSize(unsigned int uiWidth, unsigned int uiHeight, std::size_t& outSize) {
    const std::size_t uiMax = std::numeric_limits<std::size_t>::max();
    // Dividing the maximum keeps the test itself from overflowing. A height of 0 skips the
    // division and gives a size of 0.
    if (uiHeight != 0 && static_cast<std::size_t>(uiWidth) > uiMax / 4 / uiHeight) return false;
    outSize = static_cast<std::size_t>(uiWidth) * uiHeight * 4;
    return true;
}

}  // namespace

cEvalueSimpleRGBA255::cEvalueSimpleRGBA255(unsigned int uiWidth, unsigned int uiHeight)
    : uiWidth(uiWidth),
      uiHeight(uiHeight),
      pImageData(nullptr),
      backgroundColor{0, 0, 0, 0},
      bBackgroundColorExists(false) {
    std::size_t uiSize = 0;
    if (bufferSize(uiWidth, uiHeight, uiSize)) {
        // A size that does not fit or a failed allocation leaves the image null instead of
        // throwing; hasImageBuffer tells the caller.
        try {
            pImageData = new unsigned char[uiSize];
        } catch (const std::bad_alloc&) {
            pImageData = nullptr;
        }
    }
    // Needed after the allocation, as new leaves the bytes unset.
    clear();
}

cEvalueSimpleRGBA255::~cEvalueSimpleRGBA255() {
    delete[] pImageData;
}

bool cEvalueSimpleRGBA255::evaluePosition(const cVectorPosition& vPosition,
                                          const std::list<cVectorProperty>& vProperties) {
    setPoint(vPosition, vProperties);
    // A point outside the image still gives true, so it does not end the evaluation; only a
    // missing buffer does.
    return pImageData != nullptr;
}

void cEvalueSimpleRGBA255::clear() {
    if (pImageData != nullptr) std::memset(pImageData, 0, getBufferSize());
    std::memset(backgroundColor, 0, sizeof(backgroundColor));
    bBackgroundColorExists = false;
}

cDomains* cEvalueSimpleRGBA255::getPropertyDomains() const {
    cDomainNaturalNumberBit domainByte(8);
    cDomains* pDomains = new cDomains();
    pDomains->addDomain(cTypeProperty(uiKindTransparency, 2),
                        cDomainVector(std::vector<cDomainSingle*>{&domainByte}));
    pDomains->addDomain(cTypeProperty(uiKindColorRGB, 2),
                        cDomainVector(std::vector<cDomainSingle*>(3, &domainByte)));
    return pDomains;
}

cDomains* cEvalueSimpleRGBA255::getPositionDomain() const {
    cDomains* pDomains = new cDomains();
    // For a size of 0 the subtraction below would wrap to the largest unsigned int, so an image
    // without points answers an empty set.
    if (uiWidth == 0 || uiHeight == 0) return pDomains;
    cDomainNaturalNumber domainX(uiWidth - 1);
    cDomainNaturalNumber domainY(uiHeight - 1);
    pDomains->addDomain(cTypeDimension(std::vector<unsigned int>{1, 2}),
                        cDomainVector(std::vector<cDomainSingle*>{&domainX, &domainY}));
    return pDomains;
}

bool cEvalueSimpleRGBA255::setPoint(const cVectorPosition& vPosition,
                                    const std::list<cVectorProperty>& liProperties) {
    unsigned char* pPoint = findPoint(vPosition);
    if (pPoint == nullptr) return false;
    // A background position counts even when it brings no property; its opacity then stays as it
    // was.
    if (pPoint == backgroundColor) bBackgroundColorExists = true;
    // Read before the loop changes byte 0, so that each transparency mixes with the opacity from
    // before this call.
    const float fOldAlpha = static_cast<float>(pPoint[0]) / 255.0f;
    float fFactorT = 1.0f;
    bool bTouched = false;
    for (const cVectorProperty& property : liProperties) {
        const unsigned int uiKind = property.getPropertyType();
        if (uiKind == uiKindColorRGB) {
            paintColor(pPoint, property, fFactorT, bTouched);
        } else if (uiKind == uiKindTransparency) {
            // The factors multiply: two transparencies of 51 give 0.8 * 0.8 = 0.64, and on an
            // empty point the opacity becomes 163.2, cut to 163.
            fFactorT *= transparencyFactor(property.getValue(1));
            pPoint[0] = toByte(255.0f * (fFactorT + (1.0f - fFactorT) * fOldAlpha));
        } else {
            // Other kinds leave bTouched alone, so a colour after them still counts as the first
            // paint.
            continue;
        }
        bTouched = true;
    }
    return true;
}

std::list<cVectorProperty> cEvalueSimpleRGBA255::getPointProperties(
    const cVectorPosition& vPosition) const {
    const unsigned char* pPoint = findPoint(vPosition);
    // A place outside the image and a background not yet set give an empty list. A point of the
    // image that was never painted gives transparency 255 and black instead.
    if (pPoint == nullptr || (pPoint == backgroundColor && !bBackgroundColorExists)) return {};
    return {propertyOf(uiKindTransparency, {255.0 - pPoint[0]}),
            propertyOf(uiKindColorRGB, {double(pPoint[1]), double(pPoint[2]), double(pPoint[3])})};
}

// The background stays set afterwards, so a second call blends it once more into points that are
// not yet opaque.
bool cEvalueSimpleRGBA255::colorWithBackgroundColor() {
    if (!bBackgroundColorExists || pImageData == nullptr) return false;
    // A background of opacity 0 would add nothing to any point.
    if (backgroundColor[0] == 0) return true;
    const double dAlpha = backgroundColor[0] / 255.0;
    const std::size_t uiSize = getBufferSize();
    for (std::size_t uiOffset = 0; uiOffset < uiSize; uiOffset += 4) {
        unsigned char* pPoint = pImageData + uiOffset;
        if (pPoint[0] == 255) continue;
        const double dFree = 255.0 - pPoint[0];
        for (unsigned int uiChannel = 1; uiChannel <= 3; ++uiChannel) {
            // The background fills only the opacity still free. Under a point of opacity 155 with
            // a channel of 60, an opaque background channel of 255 adds 100 and gives 160, and the
            // opacity rises to 255.
            pPoint[uiChannel] =
                toByte(pPoint[uiChannel] + (dAlpha * backgroundColor[uiChannel] / 255.0) * dFree);
        }
        pPoint[0] = toByte(pPoint[0] + dAlpha * dFree);
    }
    return true;
}

bool cEvalueSimpleRGBA255::hasImageBuffer() const {
    return pImageData != nullptr;
}

unsigned char* cEvalueSimpleRGBA255::findPoint(const cVectorPosition& vPosition) {
    // Casting const away is allowed here because this overload runs on an object that is not
    // const.
    return const_cast<unsigned char*>(
        static_cast<const cEvalueSimpleRGBA255*>(this)->findPoint(vPosition));
}

const unsigned char* cEvalueSimpleRGBA255::findPoint(const cVectorPosition& vPosition) const {
    if (pImageData == nullptr) return nullptr;
    const unsigned int uiEntries = vPosition.getNumberOfElements();
    if (uiEntries == 0) return backgroundColor;
    long long lX = 0;
    long long lY = 0;
    std::int32_t aiPosition[2];
    if (vPosition.getWholeValues(aiPosition, 2)) {
        // Entry 2 of a position with one entry reads 0.
        lX = aiPosition[0];
        lY = aiPosition[1];
    } else {
        // NaN lands at -1, outside the image.
        lX = roundSaturated(vPosition.getValue(1), -1);
        lY = uiEntries >= 2 ? roundSaturated(vPosition.getValue(2), -1) : 0;
    }
    // Values that were saturated above fail these tests as well, so they never reach the offset.
    if (lX < 0 || lX >= static_cast<long long>(uiWidth) || lY < 0 ||
        lY >= static_cast<long long>(uiHeight)) {
        return nullptr;
    }
    // The image lies column by column: with a height of 10 the point (2, 3) starts at byte (2 * 10
    // + 3) * 4 = 92. The constructor allocated only a size that fits into size_t, so this offset
    // fits too.
    const std::size_t uiOffset =
        (static_cast<std::size_t>(lX) * uiHeight + static_cast<std::size_t>(lY)) * 4;
    return pImageData + uiOffset;
}

std::size_t cEvalueSimpleRGBA255::getBufferSize() const {
    std::size_t uiSize = 0;
    // Without an image the size is 0, whatever width and height say.
    return (pImageData != nullptr && bufferSize(uiWidth, uiHeight, uiSize)) ? uiSize : 0;
}

}  // namespace qel
