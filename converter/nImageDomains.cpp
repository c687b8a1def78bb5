/*
 * Declares on a converted image's root which positions and colours it can hold, and tells which
 * painter wins where elements overlap. The position domain is also available by itself, for
 * callers that evaluate elements against the image's grid. Element domains are made on the heap,
 * held by unique pointers and handed over only as borrowed pointers to build a vector domain.
 */
#include "converter/nImageDomains.h"

#include <memory>
#include <vector>

#include "converter/cPixelColors.h"
#include "elements/cRoot.h"
#include "tools/fipImage.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomains.h"
#include "values/cTypeDimension.h"

namespace nConvertToQel {

namespace {

constexpr unsigned int kBitsPerChannel = 8;
// The image output paints into a buffer only positions below this.
constexpr unsigned long long kBufferedCoordinates = 32000;

// The largest coordinate of a side; 0 for an empty side.
unsigned long long lastCoordinate(unsigned long ulSize) {
    // Without the test an empty side would wrap to the largest unsigned value instead of giving 0.
    return ulSize == 0 ? 0 : ulSize - 1;
}

// A vector domain of copies of the given element domains.
qel::cDomainVector vectorOf(const std::vector<std::unique_ptr<qel::cDomainSingle>>& vecOwned) {
    // These pointers are only borrowed; vecOwned keeps the domains alive until the vector domain
    // is built.
    std::vector<qel::cDomainSingle*> vecDomains;
    for (const auto& pDomain : vecOwned) vecDomains.push_back(pDomain.get());
    return qel::cDomainVector(vecDomains);
}

}  // namespace

qel::cDomainVector createPositionDomain(const fipImage& image) {
    std::vector<std::unique_ptr<qel::cDomainSingle>> vecPositions;
    // Entry 1 is x and entry 2 is y: an image of 640 x 480 gives 0 to 639 and 0 to 479.
    vecPositions.emplace_back(new qel::cDomainNaturalNumber(lastCoordinate(image.getWidth())));
    vecPositions.emplace_back(new qel::cDomainNaturalNumber(lastCoordinate(image.getHeight())));
    return vectorOf(vecPositions);
}

void addImageDomains(qel::cRoot& root, const fipImage& image) {
    qel::cDomains& domains = *root.getDomains();
    domains.addDomain(qel::cTypeDimension(2), createPositionDomain(image));

    const cPixelColors colors(image);
    std::vector<std::unique_ptr<qel::cDomainSingle>> vecChannels;
    // The number of entries has to fit the colours' property type under which the domain is added:
    // one for grey, three for colour.
    const unsigned int uiChannels = colors.isGrayscale() ? 1 : 3;
    for (unsigned int i = 0; i < uiChannels; ++i) {
        vecChannels.emplace_back(new qel::cDomainNaturalNumberBit(kBitsPerChannel));
    }
    domains.addDomain(colors.getPropertyType(), vectorOf(vecChannels));
}

bool showsLastPainter(const fipImage& image) {
    // The last coordinate is compared, not the size: a side of 32000 ends at 31999 and still
    // passes, one of 32001 does not.
    return !image.isGrayscale() && lastCoordinate(image.getWidth()) < kBufferedCoordinates &&
           lastCoordinate(image.getHeight()) < kBufferedCoordinates;
}

}  // namespace nConvertToQel
