#include "converter/nReducedElements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"
#include "converter/cAreaPixels.h"
#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"
#include "converter/cShownPixels.h"
#include "converter/nAreaElements.h"
#include "converter/nAreaReplacement.h"
#include "converter/nImageDomains.h"
#include "converter/nPixelPoint.h"
#include "elements/cPoint.h"
#include "values/cDomainVector.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// The bound of the fitted factors, per pixel of the larger side: the
// constant factor must reach every row of the image (a bound of 1 reaches
// only the first), and far larger bounds leave the linear programs so
// badly scaled that the solver runs into its time limit.
constexpr double dFactorBoundPerSide = 2.0;
// The bound of the summed error of one border fit, per pixel of the larger side.
constexpr double dErrorPerSide = 128.0;

// A node (or single pixel) in building order: buckets ascending, in a
// bucket the colours descending (by their place in the result), of a colour
// as listed.
struct cBuildStep {
    int iBucket;
    std::uint32_t uiColor;
    std::uint32_t uiListed;
    tNode* pNode;
    tPixel pixel;

    bool operator<(const cBuildStep& other) const {
        if (iBucket != other.iBucket) return iBucket < other.iBucket;
        if (uiColor != other.uiColor) return uiColor > other.uiColor;
        return uiListed < other.uiListed;
    }
};

// The steps of the nodes of the result map, in building order, and the
// numbers in the map of the colours they take; the map is emptied.
std::vector<cBuildStep> buildSteps(tResultMap& mapResult, unsigned int uiMinPointsForArea,
                                   std::vector<std::uint32_t>& outColors) {
    // Both made at their size: a photo has about as many colours and nodes
    // as pixels.
    std::vector<cBuildStep> vecSteps;
    vecSteps.reserve(mapResult.size());
    outColors.reserve(outColors.size() + mapResult.numberOfColors());
    for (auto itColor = mapResult.begin(); itColor != mapResult.end();) {
        const auto itEnd = mapResult.colorEnd(itColor);
        const auto uiColor = static_cast<std::uint32_t>(outColors.size());
        outColors.push_back(itColor->uiColor);
        for (; itColor != itEnd; ++itColor) {
            vecSteps.push_back(cBuildStep{sizeBucket(itColor->numberOfPoints(), uiMinPointsForArea),
                                          uiColor, static_cast<std::uint32_t>(vecSteps.size()),
                                          itColor->pNode, itColor->pixel});
        }
    }
    mapResult.clear();
    std::sort(vecSteps.begin(), vecSteps.end());
    return vecSteps;
}

// Builds the elements of the nodes, smallest bucket and last colour first,
// so that the covered pixels handed to the area builder are those painted
// after the node (and the node's own).
class cElementBuilder {
public:
    cElementBuilder(const cReducedImage& inImage, const cReducedSettings& inSettings)
        : image(inImage), settings(inSettings) {}

    void addNode(const tNode::tPoints& points, int iBucket, const qel::cVectorProperty& color);
    // The points of the pixels that no area covers, in their own colours.
    void addMissingPoints();
    tElementMap& getElements() { return mapElements; }

private:
    void addPoints(const tNode::tPoints& points, const qel::cVectorProperty& color);
    // The area elements of the node's points, or null when none fits.
    qel::cQelElement* createArea(const tNode::tPoints& points);
    // The node's pixels join the covered sets line by line: its own lines
    // in the columns, the sorted transposed pixels in the rows.
    void cover(const tNode::tPoints& points) {
        std::vector<tPixel> vecTransposed;
        vecTransposed.reserve(points.size());
        for (const tPixel& pixel : points) vecTransposed.emplace_back(pixel.y, pixel.x);
        for (const auto& line : points.getLines()) coveredColumns.insert(line);
        coveredRows.insertAll(std::move(vecTransposed));
    }
    // The pixels of the nodes before the first area join the covered set at
    // once, when the area builder is first called.
    void coverPending() {
        if (vecPending.empty()) return;
        // Sorted once: transposed, the pixels then come in row order, which
        // the rows take without sorting them again.
        std::sort(vecPending.begin(), vecPending.end());
        std::vector<tPixel> vecTransposed;
        vecTransposed.reserve(vecPending.size());
        for (const tPixel& pixel : vecPending) vecTransposed.emplace_back(pixel.y, pixel.x);
        coveredColumns.insertAll(std::move(vecPending));
        coveredRows.insertAll(std::move(vecTransposed));
        vecPending.clear();
    }
    void uncover(const tPixel& pixel) {
        coveredColumns.erase(pixel);
        coveredRows.erase(tPixel(pixel.y, pixel.x));
    }

    const cReducedImage& image;
    const cReducedSettings& settings;
    tElementMap mapElements;
    // The covered pixels as columns and as rows (x and y swapped), changed
    // pixel by pixel and handed to every call of the area builder as they
    // are, so that a call costs what its own area walks.
    qel::algorithms::nD2::cPointRuns<unsigned int> coveredColumns;
    qel::algorithms::nD2::cPointRuns<unsigned int> coveredRows;
    std::vector<tPixel> vecPending;
    // The pixels that areas leave uncovered, gathered as they come and
    // sorted once when they become points.
    std::vector<tPixel> vecMissing;
};

void cElementBuilder::addNode(const tNode::tPoints& points, int iBucket,
                              const qel::cVectorProperty& color) {
    if (points.size() < settings.minPointsForArea) {
        vecPending.insert(vecPending.end(), points.begin(), points.end());
        addPoints(points, color);
        return;
    }
    coverPending();
    cover(points);
    qel::cQelElement* pArea = createArea(points);
    if (pArea == nullptr) {
        addPoints(points, color);
        return;
    }
    mapElements[iBucket].add(color, pArea);
}

void cElementBuilder::addPoints(const tNode::tPoints& points, const qel::cVectorProperty& color) {
    cColorElements& pointBucket = mapElements[iPointBucket];
    for (const tPixel& pixel : points) pointBucket.add(color, newPixelPoint(pixel.x, pixel.y));
}

qel::cQelElement* cElementBuilder::createArea(const tNode::tPoints& nodePoints) {
    tPixelSet setUncovered;
    const double dSide = static_cast<double>(std::max(image.getWidth(), image.getHeight()));
    const qel::algorithms::nD2::cPointLines<unsigned int> points(nodePoints.getLines());
    qel::cQelElement* pArea =
        createAreaElements(points, coveredColumns, coveredRows, setUncovered,
                           dFactorBoundPerSide * dSide, dErrorPerSide * dSide, settings.maxError);
    // Without an area the node's pixels all become points, so none of them
    // is missing.
    if (pArea == nullptr) return nullptr;
    if (settings.correctMissingPoints) {
        vecMissing.insert(vecMissing.end(), setUncovered.begin(), setUncovered.end());
    } else {
        for (const tPixel& pixel : setUncovered) uncover(pixel);
    }
    return pArea;
}

void cElementBuilder::addMissingPoints() {
    std::sort(vecMissing.begin(), vecMissing.end());
    const auto same = [](const tPixel& a, const tPixel& b) { return !(a < b) && !(b < a); };
    vecMissing.erase(std::unique(vecMissing.begin(), vecMissing.end(), same), vecMissing.end());
    qel::cVectorProperty color(image.getColors().getPropertyType());
    for (const tPixel& pixel : vecMissing) {
        if (image.readPixelColor(pixel.x, pixel.y, color)) {
            mapElements[iPointBucket].add(color, newPixelPoint(pixel.x, pixel.y));
        }
    }
}

}  // namespace

int sizeBucket(unsigned long ulPoints, unsigned int uiMinPointsForArea) {
    if (ulPoints < uiMinPointsForArea || ulPoints < 2) return iPointBucket;
    return static_cast<int>(std::log(static_cast<double>(ulPoints)) / 0.4);
}

tElementMap buildElements(tResultMap& mapResult, tNodeSet& setResult, const cReducedImage& image,
                          const cReducedSettings& settings) {
    std::vector<std::uint32_t> vecColors;
    const std::vector<cBuildStep> vecSteps =
        buildSteps(mapResult, settings.minPointsForArea, vecColors);
    cElementBuilder builder(image, settings);
    // The steps of a colour follow each other: its property is made once.
    std::uint32_t uiLastColor = 0;
    std::optional<qel::cVectorProperty> color;
    for (const cBuildStep& step : vecSteps) {
        if (!color || step.uiColor != uiLastColor) {
            uiLastColor = step.uiColor;
            color.emplace(mapResult.colorOf(vecColors[step.uiColor]));
        }
        if (step.pNode == nullptr) {
            tNode::tPoints pixel;
            pixel.insert(step.pixel);
            builder.addNode(pixel, step.iBucket, *color);
            continue;
        }
        builder.addNode(step.pNode->points, step.iBucket, *color);
        // A node is done with once it is elements.
        setResult.erase(step.pNode);
        delete step.pNode;
    }
    for (tNode* pNode : setResult) delete pNode;
    setResult.clear();
    if (settings.correctMissingPoints) builder.addMissingPoints();
    return std::move(builder.getElements());
}

void correctShownPoints(tElementMap& mapElements, const cReducedImage& image,
                        const cReducedSettings& settings, const qel::cVectorProperty* pBackground,
                        tAreaPositions* pReadAreas) {
    cShownPixels shown(
        image.getImage(),
        [&image](unsigned long ulX, unsigned long ulY, qel::cVectorProperty& outColor) {
            return image.readPixelColor(static_cast<unsigned int>(ulX),
                                        static_cast<unsigned int>(ulY), outColor);
        },
        settings.maxDiff, pBackground);
    const qel::cDomainVector positionDomain = createPositionDomain(image.getImage());
    const unsigned long long ulPixels =
        static_cast<unsigned long long>(image.getWidth()) * image.getHeight();
    for (auto itBucket = mapElements.rbegin(); itBucket != mapElements.rend(); ++itBucket) {
        itBucket->second.forEachColor(
            [&](const qel::cVectorProperty& color, const cColorElements::tElements& vecElements) {
                // The element stands alone, without the property that will
                // carry its colour: its points count without properties.
                // The areas are read by columns where they can be.
                for (qel::cQelElement* pElement : vecElements) {
                    tReadAreas vecAreas;
                    cAreaPixels pixels;
                    if (!paintedPixels(*pElement, positionDomain, ulPixels, vecAreas, pixels)) {
                        continue;
                    }
                    shown.paint(pixels, color);
                    for (auto& area : vecAreas) {
                        shown.paint(area.second, color);
                        if (pReadAreas != nullptr) pReadAreas->emplace(std::move(area));
                    }
                }
            });
    }
    const int iBucket = shown.isLastPainterShown() ? iCorrectionBucket : iFirstCorrectionBucket;
    for (auto& correction : shown.correctionPoints()) {
        for (qel::cQelElement* pPoint : correction.second) {
            mapElements[iBucket].add(correction.first, pPoint);
        }
    }
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
