#include "converter/nReducedBackground.h"

#include <iterator>
#include <vector>

#include "converter/cNearColorIndex.h"
#include "converter/cReducedSettings.h"
#include "converter/nReducedColors.h"

namespace nConvertToQel {
namespace nConvertReduced {

std::unique_ptr<qel::cVectorProperty> chooseBackground(const tResultMap& mapResult,
                                                       const cReducedSettings& settings) {
    std::vector<const qel::cVectorProperty*> vecColors;
    for (const auto& entry : mapResult) vecColors.push_back(&entry.first);
    const cNearColorIndex nearArea(vecColors, settings.maxAreaDiff);
    const cNearColorIndex nearPoint(vecColors, settings.maxDiff);
    // Per colour: whether it has an area score, the area and point scores.
    std::vector<bool> vecHasArea(vecColors.size(), false);
    std::vector<unsigned long long> vecArea(vecColors.size(), 0);
    std::vector<unsigned long long> vecPoint(vecColors.size(), 0);
    for (const auto& entry : mapResult) {
        if (entry.second.empty()) continue;
        const std::vector<std::size_t> vecNearArea = nearArea.nearColors(entry.first);
        const std::vector<std::size_t> vecNearPoint = nearPoint.nearColors(entry.first);
        for (const tNode* pNode : entry.second) {
            if (pNode->points.size() >= settings.minPointsForArea) {
                for (std::size_t i : vecNearArea) {
                    vecHasArea[i] = true;
                    ++vecArea[i];
                }
            } else {
                for (std::size_t i : vecNearPoint) vecPoint[i] += pNode->points.size();
            }
        }
    }
    bool bFound = false;
    std::size_t uiChosen = 0;
    unsigned long long ulBest = 0;
    for (std::size_t i = 0; i < vecColors.size(); ++i) {
        if (!vecHasArea[i]) continue;
        const unsigned long long ulValue = 14 * vecArea[i] + vecPoint[i];
        if (!bFound || ulValue > ulBest) {
            bFound = true;
            uiChosen = i;
            ulBest = ulValue;
        }
    }
    if (!bFound) return nullptr;
    return std::make_unique<qel::cVectorProperty>(*vecColors[uiChosen]);
}

void dropNearBackground(tResultMap& mapResult, const qel::cVectorProperty& background,
                        const cReducedSettings& settings) {
    mapResult.erase(background);
    for (auto it = mapResult.begin(); it != mapResult.end();) {
        const unsigned long long ulDistance = roundedDistance(it->first, background);
        bool bDrop = ulDistance <= settings.maxAreaDiff;
        if (!bDrop && ulDistance <= settings.maxDiff) {
            it->second.remove_if(
                [&](const tNode* pNode) { return pNode->points.size() <= settings.minPoints; });
            bDrop = it->second.empty();
        }
        it = bDrop ? mapResult.erase(it) : std::next(it);
    }
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
