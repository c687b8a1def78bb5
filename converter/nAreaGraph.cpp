#include "converter/nAreaGraph.h"

#include <utility>
#include <vector>

#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

using tColorMap = std::map<qel::cVectorProperty, tPixelSet>;
// An area's own pixels and the positions next to it that are not its own.
using tAreaRecord = std::pair<tPixelSet, tPixelSet>;

tColorMap collectColors(const cReducedImage& image, const qel::cVectorProperty* pFileBackground) {
    tColorMap mapColors;
    qel::cVectorProperty color(image.getColors().getPropertyType());
    for (unsigned int uiX = 0; uiX < image.getWidth(); ++uiX) {
        for (unsigned int uiY = 0; uiY < image.getHeight(); ++uiY) {
            if (image.readPixelColor(uiX, uiY, color)) {
                mapColors[color].emplace_hint(mapColors[color].end(), uiX, uiY);
            }
        }
    }
    if (pFileBackground != nullptr) mapColors.erase(*pFileBackground);
    return mapColors;
}

// Takes the 8-connected area of the smallest pixel out of the colour's set.
tAreaRecord takeArea(const cReducedImage& image, tPixelSet& colorSet) {
    tAreaRecord area;
    tPixelSet pending{*colorSet.begin()};
    colorSet.erase(colorSet.begin());
    std::vector<tPixel> vecNeighbours;
    while (!pending.empty()) {
        const tPixel pixel = *pending.begin();
        pending.erase(pending.begin());
        area.first.insert(pixel);
        image.neighbourPositions(pixel, vecNeighbours);
        for (const tPixel& neighbour : vecNeighbours) {
            if (area.first.count(neighbour) != 0 || pending.count(neighbour) != 0) continue;
            const auto itSame = colorSet.find(neighbour);
            if (itSame != colorSet.end()) {
                colorSet.erase(itSame);
                pending.insert(neighbour);
            } else {
                area.second.insert(neighbour);
            }
        }
    }
    return area;
}

// Which node's own area holds a pixel, column by column.
class cPointOwners {
public:
    explicit cPointOwners(const cReducedImage& image)
        : ulHeight(image.getHeight()),
          vecOwners(static_cast<std::size_t>(image.getWidth()) * image.getHeight(), nullptr) {}
    tNode*& at(const tPixel& pixel) { return vecOwners[pixel.x * ulHeight + pixel.y]; }

private:
    std::size_t ulHeight;
    std::vector<tNode*> vecOwners;
};

}  // namespace

tNodeSet createAreaGraph(const cReducedImage& image, const cReducedSettings& settings,
                         const qel::cVectorProperty* pFileBackground,
                         tOwnAreaSizes* pOutOwnAreaSizes) {
    tNodeSet setNodes;
    std::vector<std::pair<tNode*, tPixelSet>> vecBorders;
    cPointOwners owners(image);
    tColorMap mapColors = collectColors(image, pFileBackground);
    for (auto& color : mapColors) {
        while (!color.second.empty()) {
            tAreaRecord area = takeArea(image, color.second);
            auto* pNode = new tNode();
            setNodes.insert(pNode);
            for (const tPixel& pixel : area.first) owners.at(pixel) = pNode;
            const unsigned long ulOwnSize = area.first.size();
            pNode->points = std::move(area.first);
            if (settings.addNeighbours) {
                pNode->points.insert(area.second.begin(), area.second.end());
                if (pOutOwnAreaSizes != nullptr) (*pOutOwnAreaSizes)[pNode] = ulOwnSize;
            }
            pNode->colors[color.first] =
                tNode::tColorCount(pNode->points.size(), ulOwnSize <= settings.minPoints);
            vecBorders.emplace_back(pNode, std::move(area.second));
        }
    }
    // The nodes were made, and are listed, in creation order.
    for (auto& border : vecBorders) {
        for (const tPixel& position : border.second) {
            tNode* pOwner = owners.at(position);
            if (pOwner != nullptr) border.first->link(pOwner);
        }
    }
    return setNodes;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
