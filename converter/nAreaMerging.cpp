#include "converter/nAreaMerging.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"
#include "converter/nReducedColors.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// Nodes with more points first, then in creation order.
struct cMorePoints {
    bool operator()(const tNode* pFirst, const tNode* pSecond) const {
        return higherPNeighboursPoints(pFirst, pSecond);
    }
};

void absorbSmallNeighbours(tNodeSet& setNodes, unsigned int uiMaxPoints) {
    std::vector<tNode*> vecPass;
    for (tNode* pNode : setNodes) {
        if (pNode->points.size() > uiMaxPoints) vecPass.push_back(pNode);
    }
    while (!vecPass.empty()) {
        std::sort(vecPass.begin(), vecPass.end(), higherPNeighboursPoints);
        std::vector<tNode*> vecNext;
        for (tNode* pNode : vecPass) {
            const tNodeSet setAbsorbed = pNode->combineWithSmallNeighbours(uiMaxPoints);
            if (setAbsorbed.empty()) continue;
            vecNext.push_back(pNode);
            for (tNode* pAbsorbed : setAbsorbed) {
                setNodes.erase(pAbsorbed);
                delete pAbsorbed;
            }
        }
        vecPass = std::move(vecNext);
    }
}

// The colours that the node gained or whose small flag it lost, compared
// with the colours before.
tNode::tColors changedColors(const tNode::tColors& before, const tNode::tColors& after) {
    tNode::tColors changed;
    for (const auto& color : after) {
        const auto itBefore = before.find(color.first);
        if (itBefore == before.end() || itBefore->second.second != color.second.second) {
            changed.insert(color);
        }
    }
    return changed;
}

// Absorbs the biggest neighbours one by one; after each, the neighbours
// too different from the grown node are cut off. A neighbour that stayed
// was compatible with every colour before, so only the changed colours
// and the new neighbours need the test.
void growNode(tNode& big, tNodeSet& setNodes, std::set<tNode*, cMorePoints>& setBySize,
              const cReducedSettings& settings) {
    while (big.pointsOfNeighbours != 0) {
        const tNode::tColors colorsBefore = big.colors;
        tNodeSet neighboursBefore = big.neighbours;
        tNode* pAbsorbed = big.combineWithBiggestNeighbourNode();
        if (pAbsorbed == nullptr) break;
        neighboursBefore.erase(pAbsorbed);
        setBySize.erase(pAbsorbed);
        setNodes.erase(pAbsorbed);
        delete pAbsorbed;
        const tNode::tColors changed = changedColors(colorsBefore, big.colors);
        std::vector<tNode*> vecCut;
        for (tNode* pNeighbour : big.neighbours) {
            const bool bNew = neighboursBefore.count(pNeighbour) == 0;
            if (tNode::areTooDifferent(bNew ? big.colors : changed, pNeighbour->colors,
                                       settings.maxAreaDiff, settings.maxDiff)) {
                vecCut.push_back(pNeighbour);
            }
        }
        for (tNode* pNeighbour : vecCut) big.unlink(pNeighbour);
    }
}

unsigned long saturatedWeight(double dWeight) {
    if (!(dWeight < static_cast<double>(std::numeric_limits<unsigned long>::max()))) {
        return std::numeric_limits<unsigned long>::max();
    }
    return static_cast<unsigned long>(dWeight);
}

}  // namespace

tNodeSet mergeAreas(tNodeSet& setNodes, const cReducedSettings& settings) {
    if (settings.minPointsForNeighbourArea != 0) {
        absorbSmallNeighbours(setNodes, settings.minPointsForNeighbourArea);
    }
    for (tNode* pNode : setNodes) pNode->reduceNeighbours(settings.maxAreaDiff, settings.maxDiff);
    tNodeSet setResult;
    for (auto it = setNodes.begin(); it != setNodes.end();) {
        if ((*it)->pointsOfNeighbours == 0) {
            setResult.insert(*it);
            it = setNodes.erase(it);
        } else {
            ++it;
        }
    }
    // Only the node being grown changes its points while it is out of this
    // order; the others keep their place.
    std::set<tNode*, cMorePoints> setBySize(setNodes.begin(), setNodes.end());
    while (!setBySize.empty()) {
        tNode* pBig = *setBySize.begin();
        if (pBig->points.empty()) break;
        setBySize.erase(setBySize.begin());
        growNode(*pBig, setNodes, setBySize, settings);
        setNodes.erase(pBig);
        setResult.insert(pBig);
    }
    setResult.insert(setNodes.begin(), setNodes.end());
    setNodes.clear();
    return setResult;
}

qel::cVectorProperty chooseColor(const tNode::tColors& colors, unsigned long ulMaxAreaDiff) {
    if (colors.size() == 1 || ulMaxAreaDiff == 0) return colors.begin()->first;
    const float fFactor = 1.0f - 1.0f / static_cast<float>(ulMaxAreaDiff);
    std::vector<std::vector<double>> vecEntries;
    std::vector<unsigned long> vecCounts;
    for (const auto& color : colors) {
        std::vector<double> vecColor;
        for (unsigned int i = 1; i <= color.first.getNumberOfElements(); ++i) {
            vecColor.push_back(color.first.getValue(i));
        }
        vecEntries.push_back(std::move(vecColor));
        vecCounts.push_back(color.second.first);
    }
    // The powers of the factor by rounded distance, made when first needed.
    std::map<unsigned long long, double> mapPowers;
    auto power = [&](unsigned long long ulDistance) {
        auto itPower = mapPowers.find(ulDistance);
        if (itPower == mapPowers.end()) {
            itPower = mapPowers
                          .emplace(ulDistance, std::pow(static_cast<double>(fFactor),
                                                        static_cast<double>(ulDistance)))
                          .first;
        }
        return itPower->second;
    };
    std::vector<unsigned long> vecWeights = vecCounts;
    for (std::size_t a = 0; a < vecEntries.size(); ++a) {
        for (std::size_t b = 0; b < vecEntries.size(); ++b) {
            if (a == b) continue;
            // As distanceOfProperty sums them, rounded half away from zero.
            double dDistance = 0.0;
            for (std::size_t i = 0; i < vecEntries[a].size(); ++i) {
                dDistance += std::fabs(vecEntries[a][i] - vecEntries[b][i]);
            }
            const unsigned long long ulDistance =
                dDistance < 1.8e19 ? static_cast<unsigned long long>(std::round(dDistance)) : ~0ULL;
            vecWeights[a] = saturatedWeight(static_cast<double>(vecWeights[a]) +
                                            power(ulDistance) * static_cast<double>(vecCounts[b]));
        }
    }
    std::size_t uiChosen = 0;
    for (std::size_t a = 1; a < vecWeights.size(); ++a) {
        if (vecWeights[a] > vecWeights[uiChosen]) uiChosen = a;
    }
    auto itChosen = colors.begin();
    std::advance(itChosen, uiChosen);
    return itChosen->first;
}

tResultMap chooseColors(tNodeSet& setResult, const cReducedImage& image,
                        const cReducedSettings& settings) {
    tResultMap mapResult;
    std::vector<tNode*> vecSplit;
    tNodeSet setPixels;
    qel::cVectorProperty color(image.getColors().getPropertyType());
    for (tNode* pNode : setResult) {
        if (pNode->colors.empty()) continue;
        if (pNode->points.size() >= settings.minPointsForArea || pNode->colors.size() < 2) {
            mapResult[chooseColor(pNode->colors, settings.maxAreaDiff)].push_back(pNode);
            continue;
        }
        vecSplit.push_back(pNode);
        for (const tPixel& pixel : pNode->points) {
            if (!image.readPixelColor(pixel.x, pixel.y, color)) continue;
            auto* pPixelNode = new tNode();
            setPixels.insert(pPixelNode);
            pPixelNode->points.insert(pixel);
            pPixelNode->colors[color] = tNode::tColorCount(1, false);
            mapResult[color].push_back(pPixelNode);
        }
    }
    for (tNode* pNode : vecSplit) {
        setResult.erase(pNode);
        delete pNode;
    }
    setResult.insert(setPixels.begin(), setPixels.end());
    return mapResult;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
