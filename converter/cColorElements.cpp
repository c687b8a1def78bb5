#include "converter/cColorElements.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "converter/nWholeColorKeys.h"

namespace nConvertToQel {
namespace nConvertReduced {

void cColorElements::add(const qel::cVectorProperty& color, qel::cQelElement* pElement) {
    // Sorted as long as no colour comes below the last entry's; the last
    // entry's colour is kept once for the entries of it that follow.
    if (!deqEntries.empty()) {
        const std::uint32_t uiLast = deqEntries.back().uiColor;
        const bool bBelow = color < vecColors[uiLast];
        if (bBelow) bSorted = false;
        if (!bBelow && !(vecColors[uiLast] < color)) {
            deqEntries.push_back(
                cEntry{uiLast, static_cast<std::uint32_t>(deqEntries.size()), pElement});
            return;
        }
    }
    vecColors.push_back(color);
    deqEntries.push_back(cEntry{static_cast<std::uint32_t>(vecColors.size() - 1),
                                static_cast<std::uint32_t>(deqEntries.size()), pElement});
}

void cColorElements::clear() {
    std::deque<cEntry>().swap(deqEntries);
    std::vector<qel::cVectorProperty>().swap(vecColors);
    bSorted = true;
}

std::vector<std::uint32_t> cColorElements::colorOrder() const {
    const auto lower = [&](std::uint32_t uiFirst, std::uint32_t uiSecond) {
        return vecColors[uiFirst] < vecColors[uiSecond];
    };
    const std::size_t uiColors = vecColors.size();
    std::vector<std::uint32_t> vecOrder(uiColors);
    std::iota(vecOrder.begin(), vecOrder.end(), std::uint32_t{0});
    const auto at = [&](std::size_t uiPlace) {
        return vecOrder.begin() + static_cast<std::ptrdiff_t>(uiPlace);
    };
    // The colours come in long runs, ascending or descending, as the
    // elements are built colour by colour: the runs are merged, kept on a
    // stack (start, length) whose lengths fall fast towards the top, so
    // that a long run meets runs of about its length only.
    std::vector<std::pair<std::size_t, std::size_t>> vecRuns;
    const auto mergeAt = [&](std::size_t k) {
        const std::size_t uiEnd = vecRuns[k + 1].first + vecRuns[k + 1].second;
        std::inplace_merge(at(vecRuns[k].first), at(vecRuns[k + 1].first), at(uiEnd), lower);
        vecRuns[k].second += vecRuns[k + 1].second;
        vecRuns.erase(vecRuns.begin() + static_cast<std::ptrdiff_t>(k + 1));
    };
    for (std::size_t i = 0; i < uiColors;) {
        const std::size_t uiStart = i++;
        if (i < uiColors && lower(vecOrder[i], vecOrder[i - 1])) {
            while (i < uiColors && !lower(vecOrder[i - 1], vecOrder[i])) ++i;
            std::reverse(at(uiStart), at(i));
        } else {
            while (i < uiColors && !lower(vecOrder[i], vecOrder[i - 1])) ++i;
        }
        vecRuns.emplace_back(uiStart, i - uiStart);
        while (vecRuns.size() >= 2) {
            const std::size_t n = vecRuns.size();
            if (n >= 3 && vecRuns[n - 3].second <= vecRuns[n - 2].second + vecRuns[n - 1].second) {
                mergeAt(vecRuns[n - 3].second < vecRuns[n - 1].second ? n - 3 : n - 2);
            } else if (vecRuns[n - 2].second <= vecRuns[n - 1].second) {
                mergeAt(n - 2);
            } else {
                break;
            }
        }
    }
    while (vecRuns.size() > 1) mergeAt(vecRuns.size() - 2);
    return vecOrder;
}

bool cColorElements::colorKeys(
    std::vector<std::pair<std::uint64_t, std::uint32_t>>& outKeys) const {
    outKeys.clear();
    if (vecColors.empty()) return false;
    const unsigned int uiType = vecColors.front().getPropertyType();
    const unsigned int uiEntries = vecColors.front().getNumberOfElements();
    if (uiEntries > 3) return false;
    outKeys.reserve(vecColors.size());
    for (std::size_t k = 0; k < vecColors.size(); ++k) {
        const qel::cVectorProperty& color = vecColors[k];
        if (color.getPropertyType() != uiType || color.getNumberOfElements() != uiEntries) {
            return false;
        }
        std::int32_t aiValues[3] = {0, 0, 0};
        const bool bWhole = color.getWholeValues(aiValues, uiEntries);
        std::uint64_t uiKey = 0;
        for (unsigned int i = 0; i < uiEntries; ++i) {
            const double dValue = bWhole ? aiValues[i] : color.getValue(i + 1);
            if (!appendWholeKeyField(dValue, uiKey)) return false;
        }
        outKeys.emplace_back(uiKey, static_cast<std::uint32_t>(k));
    }
    return true;
}

std::vector<std::uint32_t> cColorElements::colorRanks() const {
    std::vector<std::uint32_t> vecRank(vecColors.size());
    std::uint32_t uiRank = 0;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> vecKeys;
    if (colorKeys(vecKeys)) {
        std::sort(vecKeys.begin(), vecKeys.end());
        for (std::size_t i = 0; i < vecKeys.size(); ++i) {
            if (i > 0 && vecKeys[i - 1].first < vecKeys[i].first) ++uiRank;
            vecRank[vecKeys[i].second] = uiRank;
        }
        return vecRank;
    }
    const std::vector<std::uint32_t> vecOrder = colorOrder();
    for (std::size_t i = 0; i < vecOrder.size(); ++i) {
        if (i > 0 && vecColors[vecOrder[i - 1]] < vecColors[vecOrder[i]]) ++uiRank;
        vecRank[vecOrder[i]] = uiRank;
    }
    return vecRank;
}

void cColorElements::sort() const {
    if (bSorted) return;
    // The colours are ranked once, equal ones alike, so that the entries
    // sort by numbers instead of comparing properties at every step.
    const std::vector<std::uint32_t> vecRank = colorRanks();
    if (!moveByRank(vecRank)) {
        std::sort(deqEntries.begin(), deqEntries.end(),
                  [&](const cEntry& first, const cEntry& second) {
                      const std::uint32_t uiFirstRank = vecRank[first.uiColor];
                      const std::uint32_t uiSecondRank = vecRank[second.uiColor];
                      if (uiFirstRank != uiSecondRank) return uiFirstRank < uiSecondRank;
                      return first.uiArrival < second.uiArrival;
                  });
    }
    // The entries of equal colours take the colour place of their first, so
    // that a reading groups them by their places alone.
    for (std::size_t i = 1; i < deqEntries.size(); ++i) {
        if (vecRank[deqEntries[i].uiColor] == vecRank[deqEntries[i - 1].uiColor]) {
            deqEntries[i].uiColor = deqEntries[i - 1].uiColor;
        }
    }
    bSorted = true;
}

bool cColorElements::moveByRank(const std::vector<std::uint32_t>& vecRank) const {
    // When the entries of each rank come in the order they were added, as
    // before any sort and after additions to a sorted bucket, a stable
    // count by rank sorts them.
    const std::size_t uiColors = vecColors.size();
    // Per rank one past the last arrival met (arrivals are below 2^32 - 1).
    std::vector<std::uint32_t> vecNextArrival(uiColors, 0);
    std::vector<std::uint32_t> vecRankNext(uiColors + 1, 0);
    for (const cEntry& entry : deqEntries) {
        const std::uint32_t uiRank = vecRank[entry.uiColor];
        if (entry.uiArrival < vecNextArrival[uiRank]) return false;
        vecNextArrival[uiRank] = entry.uiArrival + 1;
        ++vecRankNext[uiRank + 1];
    }
    std::vector<std::uint32_t>().swap(vecNextArrival);
    for (std::size_t r = 0; r < uiColors; ++r) vecRankNext[r + 1] += vecRankNext[r];
    // Each entry's place, a quarter of the entries' size; each swap brings
    // one entry to its place for good.
    std::vector<std::uint32_t> vecPlace;
    vecPlace.reserve(deqEntries.size());
    for (const cEntry& entry : deqEntries) {
        vecPlace.push_back(vecRankNext[vecRank[entry.uiColor]]++);
    }
    for (std::size_t i = 0; i < vecPlace.size(); ++i) {
        while (vecPlace[i] != i) {
            const std::uint32_t uiPlace = vecPlace[i];
            std::swap(deqEntries[i], deqEntries[uiPlace]);
            std::swap(vecPlace[i], vecPlace[uiPlace]);
        }
    }
    return true;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
