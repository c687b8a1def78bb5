#include "converter/nReducedBackground.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "converter/cNearColorIndex.h"
#include "converter/cReducedSettings.h"
#include "converter/nReducedColors.h"

namespace nConvertToQel {
namespace nConvertReduced {

std::unique_ptr<qel::cVectorProperty> chooseBackground(const tResultMap& mapResult,
                                                       const cReducedSettings& settings) {
    // Per colour: its nodes of area size, and the points of its smaller nodes.
    std::vector<const qel::cVectorProperty*> vecColors;
    std::vector<unsigned long long> vecAreaNodes;
    std::vector<unsigned long long> vecSmallPoints;
    for (const auto& entry : mapResult) {
        vecColors.push_back(&entry.first);
        vecAreaNodes.push_back(0);
        vecSmallPoints.push_back(0);
        for (const tNode* pNode : entry.second) {
            if (pNode->points.size() >= settings.minPointsForArea) {
                ++vecAreaNodes.back();
            } else {
                vecSmallPoints.back() += pNode->points.size();
            }
        }
    }
    // A colour's score sums what the colours near it hold, so each colour
    // is looked at once, not once per node; distances are symmetric.
    const cNearColorIndex nearArea(vecColors, settings.maxAreaDiff);
    std::vector<unsigned long long> vecArea(vecColors.size(), 0);
    for (std::size_t i = 0; i < vecColors.size(); ++i) {
        if (vecAreaNodes[i] == 0) continue;
        nearArea.forEachNear(*vecColors[i], [&](std::size_t j) { vecArea[j] += vecAreaNodes[i]; });
    }
    // Each score is 14 times the area score and the points near; their sum
    // over the colours that a search looks at bounds it. Scores are worked
    // out, the highest bound first, while one could still win (the first
    // colour in colour order on equal scores).
    const cNearColorIndex nearPoint(vecColors, settings.maxDiff);
    const std::vector<unsigned long long> vecSums = nearPoint.sumsInOrder(vecSmallPoints);
    std::vector<std::pair<unsigned long long, std::size_t>> vecBounds;
    for (std::size_t i = 0; i < vecColors.size(); ++i) {
        if (vecArea[i] == 0) continue;
        vecBounds.emplace_back(14 * vecArea[i] + nearPoint.sumAround(*vecColors[i], vecSums), i);
    }
    std::sort(vecBounds.begin(), vecBounds.end(), [](const auto& first, const auto& second) {
        return first.first != second.first ? first.first > second.first
                                           : first.second < second.second;
    });
    bool bFound = false;
    std::size_t uiChosen = 0;
    unsigned long long ulBest = 0;
    for (const auto& bound : vecBounds) {
        if (bFound && bound.first < ulBest) break;
        const std::size_t i = bound.second;
        unsigned long long ulValue = 14 * vecArea[i];
        nearPoint.forEachNear(*vecColors[i], [&](std::size_t j) { ulValue += vecSmallPoints[j]; });
        if (!bFound || ulValue > ulBest || (ulValue == ulBest && i < uiChosen)) {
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
            auto& vecNodes = it->second;
            vecNodes.erase(std::remove_if(vecNodes.begin(), vecNodes.end(),
                                          [&](const tNode* pNode) {
                                              return pNode->points.size() <= settings.minPoints;
                                          }),
                           vecNodes.end());
            bDrop = it->second.empty();
        }
        it = bDrop ? mapResult.erase(it) : std::next(it);
    }
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
