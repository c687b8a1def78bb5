/*
 * Turns the domains valid at a two-dimensional object into the ranges an image is built from. The
 * reading steps run in a fixed order and the first failure ends them: the dimension mapping
 * decides which vector element becomes the width, the domains are stored in a member, and size,
 * transparency and colours are then looked up in that member. A missing transparency domain is
 * accepted, a missing colour domain is not. The getters only hand out what was stored, so their
 * values describe an image only after a successful read.
 */
#include "tools/cImageDomains.h"

#include <initializer_list>
#include <iostream>

#include "elements/cQelElement.h"
#include "tools/nConvertFromQel.h"
#include "values/cDomainVectorBasis.h"
#include "values/cTypeDimension.h"
#include "values/cTypeProperty.h"

namespace {

// The kind numbers that select a property domain when passed to cTypeProperty in the lookups
// below.
constexpr unsigned int uiKindColorRGB = 1;
constexpr unsigned int uiKindColorGrayscale = 2;
constexpr unsigned int uiKindTransparency = 200;

// The result is always false, so that a caller can report an error and leave in one return
// statement.
bool fail(const char* szMessage) {
    std::cerr << szMessage << std::endl;
    return false;
}

// Null passes through as null, so a lookup result can be handed in unchecked; a domain that is no
// vector gives null too.
const qel::cDomainVectorBasis* asVector(const qel::cDomain* pDomain) {
    if (pDomain == nullptr || !pDomain->isVector()) return nullptr;
    return dynamic_cast<const qel::cDomainVectorBasis*>(pDomain);
}

// Reads element domain uiPosition of the vector; false when it is no scalar.
bool readElement(const qel::cDomainVectorBasis& vector, unsigned int uiPosition,
                 cDomainRange& range) {
    return range.read(vector.getElementDomain(uiPosition));
}

// Leaves the line open, because readDimensions puts width and height on one line. For minimum 0,
// maximum 99 and scaling 1 the count is followed by "(= (99 - 0) /1 + 1)".
void printSize(std::ostream& stream, const char* szName, const cDomainRange& range) {
    stream << szName << range.getNumberOfValues() << " (= (" << range.getMaximum() << " - "
           << range.getMinimum() << ") /" << range.getScalingFactor() << " + 1)";
}

void printRange(const char* szName, const cDomainRange& range) {
    std::cout << szName << " used with min=" << range.getMinimum() << " max=" << range.getMaximum()
              << " and count values=" << range.getNumberOfValues()
              << " (scaling=" << range.getScalingFactor() << ")" << std::endl;
}

bool isByteRange(const cDomainRange& range) {
    return range.isExactly(0.0, 255.0, 256);
}

}  // namespace

cImageDomains::cImageDomains()
    : bFirstDimensionHorizontal(true),
      pDimensionDomain(nullptr),
      bTransparency(false),
      bColor(false) {}

bool cImageDomains::read(const qel::cQelElement& object) {
    if (object.getNumberOfDimensions() != 2) return fail("Error: No 2 dimensional Qel object.");
    if (!readMapping(object)) return false;
    // Must come before the readers below, which search this member and not the object. A further
    // read replaces it, so a pointer obtained earlier from getDimensionDomain should not be kept
    // across that call.
    domains = object.getValidDomains();
    if (!readDimensions() || !checkImageSize()) return false;
    readTransparency();
    return readColors();
}

// Accepts just the two orders (1; 2) and (2; 1). A mapping such as (1; 1) or (1; 3) would leave an
// image axis without its dimension.
bool cImageDomains::readMapping(const qel::cQelElement& object) {
    const unsigned int uiFirst = object.getDimensionMapping(1);
    const unsigned int uiSecond = object.getDimensionMapping(2);
    if (uiFirst == 1 && uiSecond == 2) {
        bFirstDimensionHorizontal = true;
    } else if (uiFirst == 2 && uiSecond == 1) {
        bFirstDimensionHorizontal = false;
    } else {
        std::cerr << "Error: Wrong Dimensionmappings (" << uiFirst << "; " << uiSecond << ")."
                  << std::endl;
        return false;
    }
    return true;
}

bool cImageDomains::readDimensions() {
    const qel::cDomain* pDomain = domains.getDomainForElement(qel::cTypeDimension(2));
    if (pDomain == nullptr) return fail("Error: No dimension domain.");
    pDimensionDomain = asVector(pDomain);
    if (pDimensionDomain == nullptr || pDimensionDomain->getNumberOfElements() != 2) {
        return fail("Error: No 2 dimensional dimensiondomain in Qel object.");
    }
    cDomainRange first;
    cDomainRange second;
    if (!readElement(*pDimensionDomain, 1, first) || !readElement(*pDimensionDomain, 2, second)) {
        return fail("Error: A dimension subdomain in the Qel object is not a scalar.");
    }
    // The vector elements are in the order of the object's dimensions, not of the image axes. If
    // element 1 has 640 values and element 2 has 480, the mapping (1; 2) gives width 640 and
    // height 480, the mapping (2; 1) width 480 and height 640.
    horizontal = bFirstDimensionHorizontal ? first : second;
    vertical = bFirstDimensionHorizontal ? second : first;
    printSize(std::cout, "image size width=", horizontal);
    printSize(std::cout, " height=", vertical);
    std::cout << std::endl;
    return true;
}

bool cImageDomains::checkImageSize() const {
    // Empty ranges must be refused here, since the height is the divisor in the limit check below.
    if (!horizontal.isValid() || !vertical.isValid() || horizontal.getNumberOfValues() == 0 ||
        vertical.getNumberOfValues() == 0) {
        return fail("Error: The dimension domains of the Qel object give no valid image size.");
    }
    const unsigned long long ulWidth = horizontal.getNumberOfValues();
    const unsigned long long ulHeight = vertical.getNumberOfValues();
    // Dividing the limit avoids the product of width and height, which could overflow and pass as
    // small. With a limit of 100 and a height of 30 the quotient is 3: width 3 (90 pixels) passes,
    // width 4 (120 pixels) is refused.
    if (ulWidth > nConvertFromQel::ulMaxImagePixels / ulHeight) {
        std::cerr << "Error: The image of width=" << ulWidth << " and height=" << ulHeight
                  << " is larger than the limit of " << nConvertFromQel::ulMaxImagePixels
                  << " pixels." << std::endl;
        return false;
    }
    return true;
}

// Returns nothing because transparency cannot make the read fail: a domain that is absent, no
// vector or without a scalar first element counts as no transparency.
void cImageDomains::readTransparency() {
    const qel::cDomainVectorBasis* pDomain =
        asVector(domains.getDomainForElement(qel::cTypeProperty(uiKindTransparency, 2)));
    bTransparency = pDomain != nullptr && readElement(*pDomain, 1, transparency);
    if (!bTransparency) {
        // Back to the default range, so that getTransparency gives no values left from an earlier
        // read.
        transparency = cDomainRange();
        return;
    }
    printRange("Transparency", transparency);
}

bool cImageDomains::readColors() {
    const qel::cDomain* pDomain =
        domains.getDomainForElement(qel::cTypeProperty(uiKindColorRGB, 2));
    // Grey is tried only when there is no RGB domain at all. An RGB domain that is present but
    // malformed fails the read and does not fall back to grey.
    if (pDomain == nullptr) return readGrey();
    bColor = true;
    const qel::cDomainVectorBasis* pVector = asVector(pDomain);
    if (pVector == nullptr || pVector->getNumberOfElements() != 3) {
        return fail("Error: No 3 elements in the color RGB domain in Qel object.");
    }
    for (unsigned int uiChannel = 1; uiChannel <= 3; ++uiChannel) {
        if (!readElement(*pVector, uiChannel, colors[uiChannel - 1])) {
            return fail("Error: A color RGB subdomain in the Qel object is not a scalar.");
        }
    }
    printRange("color red", colors[0]);
    printRange("color green", colors[1]);
    printRange("color blue", colors[2]);
    return true;
}

bool cImageDomains::readGrey() {
    bColor = false;
    const qel::cDomain* pDomain =
        domains.getDomainForElement(qel::cTypeProperty(uiKindColorGrayscale, 2));
    if (pDomain == nullptr) return fail("Error: No colordomain in Qel object.");
    const qel::cDomainVectorBasis* pVector = asVector(pDomain);
    if (pVector == nullptr || pVector->getNumberOfElements() != 1) {
        return fail("Error: No 1 elements in the colorGrayscale domain in Qel object.");
    }
    if (!readElement(*pVector, 1, grey)) {
        return fail("Error: The monocrome color subdomain in the Qel object is not a scalar.");
    }
    return true;
}

bool cImageDomains::isFirstDimensionHorizontal() const {
    return bFirstDimensionHorizontal;
}

const cDomainRange& cImageDomains::getHorizontal() const {
    return horizontal;
}

const cDomainRange& cImageDomains::getVertical() const {
    return vertical;
}

unsigned long cImageDomains::getWidth() const {
    return static_cast<unsigned long>(horizontal.getNumberOfValues());
}

unsigned long cImageDomains::getHeight() const {
    return static_cast<unsigned long>(vertical.getNumberOfValues());
}

const qel::cDomainVectorBasis* cImageDomains::getDimensionDomain() const {
    return pDimensionDomain;
}

bool cImageDomains::hasTransparency() const {
    return bTransparency;
}

const cDomainRange& cImageDomains::getTransparency() const {
    return transparency;
}

bool cImageDomains::isColor() const {
    return bColor;
}

const cDomainRange& cImageDomains::getColor(unsigned int uiChannel) const {
    // Channels count from 1 but the array from 0; 0 or anything above 3 gives the grey range, also
    // in colour mode.
    return (uiChannel >= 1 && uiChannel <= 3) ? colors[uiChannel - 1] : grey;
}

const cDomainRange& cImageDomains::getGrey() const {
    return grey;
}

bool cImageDomains::isPixelGrid() const {
    if (!bColor || !bFirstDimensionHorizontal) return false;
    if (bTransparency && !isByteRange(transparency)) return false;
    for (const cDomainRange& channel : colors) {
        if (!isByteRange(channel)) return false;
    }
    for (const cDomainRange* pDimension : {&horizontal, &vertical}) {
        // The negated comparison also refuses a maximum that is not a number. A range from 0 to
        // 639 with scaling 1 passes, while a maximum of exactly 32000 does not.
        if (pDimension->getScalingFactor() != 1.0 || pDimension->getMinimum() != 0.0 ||
            !(pDimension->getMaximum() < 32000.0)) {
            return false;
        }
    }
    return true;
}
