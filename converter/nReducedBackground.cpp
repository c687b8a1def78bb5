#include "converter/nReducedBackground.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "converter/cNearColorIndex.h"
#include "converter/cNearColorSums.h"
#include "converter/cReducedSettings.h"
#include "converter/nReducedColors.h"

namespace nConvertToQel {
namespace nConvertReduced {

std::unique_ptr<qel::cVectorProperty> chooseBackground(const tResultMap& mapResult,
                                                       const cReducedSettings& settings) {
    // Per colour: its nodes of area size, and the points of its smaller nodes.
    std::vector<qel::cVectorProperty> vecOwnColors;
    std::vector<unsigned long long> vecAreaNodes;
    std::vector<unsigned long long> vecSmallPoints;
    const std::size_t uiColors = mapResult.numberOfColors();
    vecOwnColors.reserve(uiColors);
    vecAreaNodes.reserve(uiColors);
    vecSmallPoints.reserve(uiColors);
    for (auto itColor = mapResult.begin(); itColor != mapResult.end();) {
        const auto itEnd = mapResult.colorEnd(itColor);
        vecOwnColors.push_back(mapResult.colorOf(*itColor));
        vecAreaNodes.push_back(0);
        vecSmallPoints.push_back(0);
        for (; itColor != itEnd; ++itColor) {
            const std::size_t uiPoints = itColor->numberOfPoints();
            if (uiPoints >= settings.minPointsForArea) {
                ++vecAreaNodes.back();
            } else {
                vecSmallPoints.back() += uiPoints;
            }
        }
    }
    std::vector<const qel::cVectorProperty*> vecColors;
    vecColors.reserve(vecOwnColors.size());
    for (const qel::cVectorProperty& color : vecOwnColors) vecColors.push_back(&color);
    // A colour's score sums what the colours near it hold, so each colour
    // is looked at once, not once per node; distances are symmetric. Over
    // tables every colour's sum is made at once; else each colour of area
    // nodes adds to those near it, found by the index.
    std::vector<unsigned long long> vecArea;
    const cNearColorSums areaSums(vecColors, vecAreaNodes);
    if (areaSums.hasWholeColors()) {
        vecArea =
            areaSums.sumsNear(settings.maxAreaDiff, std::vector<bool>(vecColors.size(), true));
    } else {
        vecArea.assign(vecColors.size(), 0);
        const cNearColorIndex nearArea(vecColors, settings.maxAreaDiff);
        for (std::size_t i = 0; i < vecColors.size(); ++i) {
            if (vecAreaNodes[i] == 0) continue;
            nearArea.forEachNear(*vecColors[i],
                                 [&](std::size_t j) { vecArea[j] += vecAreaNodes[i]; });
        }
    }
    // Each score is 14 times the area score and the points near; the first
    // colour in colour order wins on equal scores.
    std::vector<bool> vecScored(vecColors.size());
    for (std::size_t i = 0; i < vecColors.size(); ++i) vecScored[i] = vecArea[i] != 0;
    const std::vector<unsigned long long> vecPoint =
        cNearColorSums(vecColors, vecSmallPoints).sumsNear(settings.maxDiff, vecScored);
    bool bFound = false;
    std::size_t uiChosen = 0;
    unsigned long long ulBest = 0;
    for (std::size_t i = 0; i < vecColors.size(); ++i) {
        if (!vecScored[i]) continue;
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
    // The distance of the last colour looked at: a colour's entries follow
    // each other.
    bool bFirst = true;
    std::uint32_t uiLast = 0;
    unsigned long long ulDistance = 0;
    mapResult.keepIf([&](const tResultMap::cEntry& entry) {
        if (bFirst || !mapResult.sameColor(entry.uiColor, uiLast)) {
            bFirst = false;
            uiLast = entry.uiColor;
            const qel::cVectorProperty color = mapResult.colorOf(entry);
            ulDistance =
                tResultMap::sameColor(color, background) ? 0 : roundedDistance(color, background);
        }
        if (ulDistance <= settings.maxAreaDiff) return false;
        return ulDistance > settings.maxDiff || entry.numberOfPoints() > settings.minPoints;
    });
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
