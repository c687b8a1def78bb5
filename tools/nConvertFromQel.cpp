/*
 * Evaluates a Qel object and turns its points into an image. convertToFipImage() reads the image
 * domains, sets up the deadline and picks a path: for a pixel grid convertFast() lets one
 * evaluator collect the image data directly, otherwise convertGeneral() gathers points in a list,
 * sorts them and draws the background before the points. An evaluation cut off by the deadline
 * still gives an image of what was reached. The status starts at 0 and becomes 1 after such a cut,
 * or -1 for a lack of memory or domains that could not be read.
 */
#include "tools/nConvertFromQel.h"

#include <iostream>
#include <list>
#include <memory>
#include <new>

#include "elements/cEvaluePositionListMemLimit.h"
#include "elements/cQelElement.h"
#include "tools/cEvalueDeadline.h"
#include "tools/cEvalueDrawnColour.h"
#include "tools/cEvaluePositionListMemLimitSec.h"
#include "tools/cEvalueSimpleRGBA255Sec.h"
#include "tools/cImageDomains.h"
#include "tools/fipImage.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"

namespace nConvertFromQel {

namespace {

// These values are compared with getPropertyType(), and drawnKind() also hands one of them to the
// evaluation as a filter.
constexpr unsigned int uiKindColorRGB = 1;
constexpr unsigned int uiKindColorGrayscale = 2;
// Greyscale images are written with 8 bits whatever the number of grey
// values: the library's greyscale form of fewer bits keeps the small
// indexes, which would show nearly black.
constexpr unsigned int uiLargestPixelValue = 255;

using tPoints = std::list<qel::cEvaluePositionList::tPositionData>;

void setStatus(int* pOutStatus, int iStatus) {
    // The status is optional: a caller that does not want it passes null.
    if (pOutStatus != nullptr) *pOutStatus = iStatus;
}

// Returns null so that callers can report, set the status and leave in one return statement. It
// serves caught bad_alloc as well as allocations that fail without an exception.
fipImage* outOfMemory(int* pOutStatus) {
    std::cerr << "Error: Not enough memory to convert the Qel object into an image." << std::endl;
    setStatus(pOutStatus, -1);
    return nullptr;
}

// After the evaluation answered false: true when the deadline ended it, so
// that the image of what was evaluated goes on.
bool endedByDeadline(const cEvalueDeadline& deadline, int* pOutStatus) {
    // The evaluation answers false for a timeout and for a real failure alike; only the deadline
    // tells them apart.
    if (deadline.isExceeded()) {
        std::cerr << "Warning: Max time reached object not evalued fully." << std::endl;
        setStatus(pOutStatus, 1);
        return true;
    }
    std::cerr << "Error: The given Qel object couldn't be evalued." << std::endl;
    return false;
}

fipImage* convertFast(const qel::cQelElement& object, const cImageDomains& domains,
                      const cEvalueDeadline& deadline, const char* szIntermediateFileName,
                      int* pOutStatus) {
    std::cout << "Using cEvalueSimpleRGBA255Sec to evalue image data" << std::endl;
    cEvalueSimpleRGBA255Sec evaluator(static_cast<unsigned int>(domains.getWidth()),
                                      static_cast<unsigned int>(domains.getHeight()), deadline,
                                      szIntermediateFileName);
    // Checked before the evaluation, which needs the buffer for its results.
    if (!evaluator.hasImageBuffer()) return outOfMemory(pOutStatus);
    // endedByDeadline() is asked only after a false answer. If it confirms the deadline, the code
    // goes on and converts the partial data.
    if (!object.evalueObjectSimple(evaluator, 0) && !endedByDeadline(deadline, pOutStatus)) {
        return nullptr;
    }
    fipImage* pImage = evaluator.convertToFipImage();
    if (pImage == nullptr) return outOfMemory(pOutStatus);
    std::cout << "nConvertFromQel::convert() ended correctly "
                 "(valueSimpleRGBA255Sec.convertToFipImage())"
              << std::endl;
    return pImage;
}

tagRGBQUAD colorOf(const qel::cVectorProperty& property, const cImageDomains& domains) {
    tagRGBQUAD color{};
    // Property values count from 1: 1, 2 and 3 are red, green and blue, and each channel is scaled
    // by its own domain.
    color.rgbRed = static_cast<BYTE>(
        domains.getColor(1).toPixelValue(property.getValue(1), uiLargestPixelValue));
    color.rgbGreen = static_cast<BYTE>(
        domains.getColor(2).toPixelValue(property.getValue(2), uiLargestPixelValue));
    color.rgbBlue = static_cast<BYTE>(
        domains.getColor(3).toPixelValue(property.getValue(3), uiLargestPixelValue));
    return color;
}

unsigned char greyOf(const qel::cVectorProperty& property, const cImageDomains& domains) {
    return static_cast<unsigned char>(
        domains.getGrey().toPixelValue(property.getValue(1), uiLargestPixelValue));
}

// Sets the file's background colour and fills every pixel with it.
void paintBackground(fipImage& image, const cImageDomains& domains,
                     const qel::cVectorProperty& property) {
    const unsigned long ulWidth = image.getWidth();
    const unsigned long ulHeight = image.getHeight();
    if (domains.isColor()) {
        tagRGBQUAD color = colorOf(property, domains);
        image.setFileBkColor(&color);
        for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
            for (unsigned long ulY = 0; ulY < ulHeight; ++ulY)
                image.setPixelColor(ulX, ulY, &color);
        }
        return;
    }
    unsigned char uiGrey = greyOf(property, domains);
    tagRGBQUAD color{};
    // The file's background is a colour even for a grey image, so the grey goes into all three
    // channels; the pixels below take it as a palette index. A grey of 200 gives the colour (200,
    // 200, 200) and the index 200.
    color.rgbRed = color.rgbGreen = color.rgbBlue = uiGrey;
    image.setFileBkColor(&color);
    for (unsigned long ulX = 0; ulX < ulWidth; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulHeight; ++ulY) image.setPixelIndex(ulX, ulY, &uiGrey);
    }
}

// The colour property kind this image draws: RGB in colour mode, grey otherwise.
unsigned int drawnKind(const cImageDomains& domains) {
    return domains.isColor() ? uiKindColorRGB : uiKindColorGrayscale;
}

bool isDrawnProperty(const qel::cVectorProperty& property, const cImageDomains& domains) {
    return property.getPropertyType() == drawnKind(domains);
}

// Paints the background points and removes them from the list.
void drawBackground(fipImage& image, const cImageDomains& domains, tPoints& liPoints) {
    for (auto itPoint = liPoints.begin(); itPoint != liPoints.end();) {
        // A position without elements names no place in the image, so its properties apply to the
        // whole of it.
        if (itPoint->first.getNumberOfElements() != 0) {
            ++itPoint;
            continue;
        }
        for (const qel::cVectorProperty& property : itPoint->second) {
            // With several fitting properties the last one stays visible, since each repaints
            // every pixel.
            if (isDrawnProperty(property, domains)) paintBackground(image, domains, property);
        }
        // erase() returns the next element, so the iterator advances here without ++. Background
        // points of another property kind are removed too.
        itPoint = liPoints.erase(itPoint);
    }
}

void drawPoints(fipImage& image, const cImageDomains& domains, const tPoints& liPoints) {
    // Elements of a position count from 1. For the point (3, 7) a horizontal first dimension gives
    // x from 3 and y from 7, otherwise x from 7 and y from 3.
    const unsigned int uiHorizontal = domains.isFirstDimensionHorizontal() ? 1 : 2;
    const unsigned int uiVertical = domains.isFirstDimensionHorizontal() ? 2 : 1;
    for (const auto& point : liPoints) {
        if (point.first.getNumberOfElements() < 2) continue;
        unsigned long long ulX = 0;
        unsigned long long ulY = 0;
        // A point that has no index on either one of the axes is skipped, and drawing goes on with
        // the next.
        if (!domains.getHorizontal().toIndex(point.first.getValue(uiHorizontal), ulX) ||
            !domains.getVertical().toIndex(point.first.getValue(uiVertical), ulY)) {
            continue;
        }
        // Later entries overwrite earlier ones at the same pixel, so the order of the list decides
        // which colour is seen.
        for (const qel::cVectorProperty& property : point.second) {
            if (!isDrawnProperty(property, domains)) continue;
            if (domains.isColor()) {
                tagRGBQUAD color = colorOf(property, domains);
                image.setPixelColor(ulX, ulY, &color);
            } else {
                unsigned char uiGrey = greyOf(property, domains);
                image.setPixelIndex(ulX, ulY, &uiGrey);
            }
        }
    }
}

fipImage* convertGeneral(const qel::cQelElement& object, const cImageDomains& domains,
                         const cEvalueDeadline& deadline, int* pOutStatus) {
    const unsigned long ulWidth = domains.getWidth();
    const unsigned long ulHeight = domains.getHeight();
    // The smart pointer frees the image on each early return and when the evaluation throws.
    std::unique_ptr<fipImage> pImage(
        new fipImage(FIT_BITMAP, ulWidth, ulHeight, domains.isColor() ? 24 : 8));
    if (!pImage->isValid()) return outOfMemory(pOutStatus);
    // Needed before drawing: grey pixels are written as indexes, which must mean grey values.
    if (!domains.isColor() && !pImage->convertToGrayscale()) return outOfMemory(pOutStatus);

    // Two entries per pixel: 640 x 480 gives 614400. Starting with 2ULL makes the whole product 64
    // bits wide, so 50000 x 50000 gives 5000000000 without wrapping.
    const unsigned long long ulSortInterval = 2ULL * ulWidth * ulHeight;
    std::unique_ptr<qel::cEvaluePositionListMemLimit> pPoints;
    if (deadline.hasLimit()) {
        pPoints.reset(new cEvaluePositionListMemLimitSec(
            ulSortInterval, domains.getDimensionDomain(), true, deadline));
    } else {
        pPoints.reset(new qel::cEvaluePositionListMemLimit(ulSortInterval,
                                                           domains.getDimensionDomain(), true));
    }
    // The list keeps of each point only what can still change its pixel.
    cEvalueDrawnColour drawnColours(*pPoints, drawnKind(domains));
    // The evaluation writes through drawnColours, and the results are read from pPoints
    // afterwards.
    if (!object.evalueObjectSimple(drawnColours, 0) && !endedByDeadline(deadline, pOutStatus)) {
        return nullptr;
    }
    pPoints->sortPositionsData(true);
    // The background has to come first, as it fills every pixel and would cover points already
    // drawn.
    drawBackground(*pImage, domains, pPoints->positionData);
    drawPoints(*pImage, domains, pPoints->positionData);
    pPoints.reset();
    std::cout << "nConvertFromQel::convert() ended correctly" << std::endl;
    // Ownership passes to the caller, who has to delete the image.
    return pImage.release();
}

}  // namespace

fipImage* convertToFipImage(const qel::cQelElement& object, unsigned long ulMaxEvalueTime,
                            int* pOutStatus, const char* szIntermediateFileName) {
    std::cout << "nConvertFromQel::convertToFipImage() started" << std::endl;
    setStatus(pOutStatus, 0);
    // Turns a bad_alloc from reading the domains or from either path into a null result with
    // status -1.
    try {
        cImageDomains domains;
        if (!domains.read(object)) {
            setStatus(pOutStatus, -1);
            return nullptr;
        }
        const cEvalueDeadline deadline(ulMaxEvalueTime);
        if (domains.isPixelGrid()) {
            return convertFast(object, domains, deadline, szIntermediateFileName, pOutStatus);
        }
        return convertGeneral(object, domains, deadline, pOutStatus);
    } catch (const std::bad_alloc&) {
        return outOfMemory(pOutStatus);
    }
}

}  // namespace nConvertFromQel
