// Node graphs of the reduced conversion in its tests: the graph of a
// picture, its nodes found by colour, and their deletion.
#ifndef QEL_TESTS_CONVERTER_REDUCEDTESTSUPPORT_H
#define QEL_TESTS_CONVERTER_REDUCEDTESTSUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"
#include "converter/nAreaGraph.h"
#include "converter/nReducedTypes.h"
#include "tests/converter/imageTestSupport.h"

namespace qelTest {

using namespace nConvertToQel::nConvertReduced;

inline qel::cVectorProperty rgbColor(double dRed, double dGreen, double dBlue) {
    qel::cVectorProperty property(1, 3);
    property.setValue(1, dRed);
    property.setValue(2, dGreen);
    property.setValue(3, dBlue);
    return property;
}

inline qel::cVectorProperty redColor(double dRed) {
    return rgbColor(dRed, 0, 0);
}

inline qel::cVectorProperty greyColor(double dGrey) {
    qel::cVectorProperty property(2, 1);
    property.setValue(1, dGrey);
    return property;
}

// The list of colours of an image of every red (green and blue 0) and the
// other colours given, for nodes made by hand: their colours are numbers of
// such a list.
class ColorList {
public:
    explicit ColorList(const std::vector<RGBQUAD>& vecOthers = {}) {
        pImage = colorImage(256 + vecOthers.size(), 1, 24, [&](unsigned long x, unsigned long) {
            return x < 256 ? rgb(static_cast<unsigned char>(x), 0, 0) : vecOthers[x - 256];
        });
        pReduced = std::make_unique<cReducedImage>(*pImage);
    }
    const nConvertToQel::cColorNumbers& numbers() const { return pReduced->getColorNumbers(); }
    // The number of a colour of the list.
    tNode::tColors::tColor operator()(const qel::cVectorProperty& color) const {
        const std::uint32_t uiNumber = pReduced->colorNumberOf(color);
        EXPECT_NE(uiNumber, cReducedImage::uiNoColor);
        return uiNumber;
    }
    qel::cVectorProperty colorAt(tNode::tColors::tColor uiNumber) const {
        return pReduced->colorAt(uiNumber);
    }

private:
    ImagePtr pImage;
    std::unique_ptr<cReducedImage> pReduced;
};

// One row of pixels of the given values: reds of a colour picture, or
// greys of a greyscale palette picture.
inline ImagePtr redRow(const std::vector<int>& vecValues) {
    return colorImage(vecValues.size(), 1, 24, [&](auto x, auto) {
        return rgb(static_cast<unsigned char>(vecValues[x]), 0, 0);
    });
}

inline ImagePtr greyRow(const std::vector<int>& vecValues) {
    return paletteImage(vecValues.size(), 1, 8, greyRamp(8),
                        [&](auto x, auto) { return static_cast<unsigned char>(vecValues[x]); });
}

// The nodes of a set, deleted with it.
struct NodeSetOwner {
    tNodeSet setNodes;
    ~NodeSetOwner() {
        for (tNode* pNode : setNodes) delete pNode;
    }
};

// The nodes of the graph of the image whose colours include the colour, in
// node order.
inline std::vector<tNode*> nodesOfColor(const tNodeSet& setNodes, const fipImage& image,
                                        const qel::cVectorProperty& color) {
    std::vector<tNode*> vecNodes;
    const std::uint32_t uiNumber = cReducedImage(image).colorNumberOf(color);
    EXPECT_NE(uiNumber, cReducedImage::uiNoColor);
    for (tNode* pNode : setNodes) {
        if (pNode->colors.count(uiNumber) != 0) vecNodes.push_back(pNode);
    }
    return vecNodes;
}

// Calls visit(colour, points) for the nodes and pixels of a result in its order.
template <class tVisit>
void forEachResultNode(const tResultMap& mapResult, tVisit visit) {
    for (const tResultMap::cEntry& entry : mapResult) {
        visit(mapResult.colorOf(entry), entry.numberOfPoints());
    }
}

// Every link is symmetric and every sum is the neighbours' points.
inline void expectConsistentGraph(const tNodeSet& setNodes) {
    for (const tNode* pNode : setNodes) {
        unsigned long ulSum = 0;
        for (tNode* pNeighbour : pNode->neighbours) {
            EXPECT_EQ(setNodes.count(pNeighbour), 1u);
            EXPECT_TRUE(pNeighbour->hasNeighbour(pNode));
            ulSum += pNeighbour->points.size();
        }
        EXPECT_EQ(pNode->pointsOfNeighbours, ulSum);
    }
}

// A picture of a few regions whose pixels stray a little from the region's
// colour, with single pixels of far colours: areas of many sizes, close and
// far colours side by side.
inline ImagePtr noisyRegions(unsigned int uiSeed, unsigned long ulWidth, unsigned long ulHeight) {
    std::mt19937 random(uiSeed);
    std::vector<RGBQUAD> vecPixels;
    for (unsigned long i = 0; i < ulWidth * ulHeight; ++i) {
        const unsigned long x = i / ulHeight;
        const unsigned long y = i % ulHeight;
        const int iRegion =
            static_cast<int>((x * 3 / ulWidth + (y * 2 / ulHeight) * 3 + uiSeed) % 4);
        const unsigned int uiDraw = random() % 16;
        const int iStray = uiDraw < 8 ? static_cast<int>(uiDraw % 5) - 2 : 0;
        const int iFar = uiDraw == 15 ? 90 : 0;
        vecPixels.push_back(rgb(static_cast<unsigned char>(40 * iRegion + 10 + iStray + iFar),
                                static_cast<unsigned char>(200 - 30 * iRegion + iFar),
                                static_cast<unsigned char>(iRegion == 2 ? 5 + iStray : 7)));
    }
    return colorImage(ulWidth, ulHeight, 24, [&](unsigned long x, unsigned long y) {
        return vecPixels[x * ulHeight + y];
    });
}

}  // namespace qelTest

#endif
