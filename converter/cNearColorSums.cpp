#include "converter/cNearColorSums.h"

#include <algorithm>
#include <cmath>

#include "converter/cNearColorIndex.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// Entries up to this size are whole numbers whose sums of differences the
// distances hold exactly.
constexpr double dLargestWholeEntry = 1 << 20;
// Limits from which the tables pay: below, the index looks at few colours.
constexpr unsigned long long ulSmallestTableLimit = 8;
// The tables serve while their cells are at most this many per wanted
// colour, and no plane's table is larger than this.
constexpr unsigned long long ulTableCellsPerColor = 4096;
constexpr unsigned long long ulLargestTable = 1ULL << 22;
// A limit beyond every distance of whole entries.
constexpr long long lLargestLimit = 1LL << 23;

}  // namespace

cNearColorSums::cNearColorSums(const std::vector<const qel::cVectorProperty*>& vecInColors,
                               const std::vector<unsigned long long>& vecInValues)
    : vecColors(vecInColors), vecValues(vecInValues) {
    if (vecColors.empty()) return;
    const unsigned int uiEntries = vecColors.front()->getNumberOfElements();
    if (uiEntries == 0 || uiEntries > 3) return;
    std::vector<cWhole> vecAll;
    vecAll.reserve(vecColors.size());
    for (const qel::cVectorProperty* pColor : vecColors) {
        if (pColor->getNumberOfElements() != uiEntries) return;
        long long aEntries[3] = {0, 0, 0};
        for (unsigned int i = 1; i <= uiEntries; ++i) {
            const double dEntry = pColor->getValue(i);
            if (!(std::fabs(dEntry) <= dLargestWholeEntry) || dEntry != std::floor(dEntry)) return;
            aEntries[i - 1] = static_cast<long long>(dEntry);
        }
        vecAll.push_back(cWhole{aEntries[0], aEntries[1] + aEntries[2], aEntries[1] - aEntries[2]});
    }
    vecWhole = std::move(vecAll);
}

std::vector<unsigned long long> cNearColorSums::sumsNear(unsigned long long ulLimit,
                                                         const std::vector<bool>& vecWanted) const {
    if (vecWhole.empty() || ulLimit < ulSmallestTableLimit) {
        return sumsByIndex(ulLimit, vecWanted);
    }
    std::vector<std::size_t> vecByPlane;
    const std::vector<cPlane> vecPlanes = planesOf(vecByPlane);
    const auto ulWanted =
        static_cast<unsigned long long>(std::count(vecWanted.begin(), vecWanted.end(), true));
    unsigned long long ulCells = 0;
    for (const cPlane& plane : vecPlanes) {
        const auto ulTable = static_cast<unsigned long long>(plane.uHigh - plane.uLow + 2) *
                             static_cast<unsigned long long>(plane.vHigh - plane.vLow + 2);
        if (ulTable > ulLargestTable) return sumsByIndex(ulLimit, vecWanted);
        ulCells += ulTable;
    }
    if (ulCells > ulTableCellsPerColor * ulWanted) return sumsByIndex(ulLimit, vecWanted);
    const long long lLimit =
        static_cast<long long>(std::min<unsigned long long>(ulLimit, lLargestLimit));
    return sumsByPlanes(lLimit, vecWanted, vecByPlane, vecPlanes);
}

std::vector<unsigned long long> cNearColorSums::sumsByIndex(
    unsigned long long ulLimit, const std::vector<bool>& vecWanted) const {
    std::vector<unsigned long long> vecSums(vecColors.size(), 0);
    const cNearColorIndex index(vecColors, ulLimit);
    for (std::size_t i = 0; i < vecColors.size(); ++i) {
        if (!vecWanted[i]) continue;
        index.forEachNear(*vecColors[i], [&](std::size_t j) { vecSums[i] += vecValues[j]; });
    }
    return vecSums;
}

std::vector<cNearColorSums::cPlane> cNearColorSums::planesOf(
    std::vector<std::size_t>& outByPlane) const {
    outByPlane.clear();
    for (std::size_t i = 0; i < vecWhole.size(); ++i) {
        if (vecValues[i] != 0) outByPlane.push_back(i);
    }
    std::sort(outByPlane.begin(), outByPlane.end(), [&](std::size_t uiFirst, std::size_t uiSecond) {
        return vecWhole[uiFirst].plane < vecWhole[uiSecond].plane;
    });
    std::vector<cPlane> vecPlanes;
    for (std::size_t k = 0; k < outByPlane.size(); ++k) {
        const cWhole& whole = vecWhole[outByPlane[k]];
        if (vecPlanes.empty() || vecPlanes.back().plane != whole.plane) {
            vecPlanes.push_back(cPlane{whole.plane, k, k, whole.u, whole.u, whole.v, whole.v});
        }
        cPlane& plane = vecPlanes.back();
        plane.uiEnd = k + 1;
        plane.uLow = std::min(plane.uLow, whole.u);
        plane.uHigh = std::max(plane.uHigh, whole.u);
        plane.vLow = std::min(plane.vLow, whole.v);
        plane.vHigh = std::max(plane.vHigh, whole.v);
    }
    return vecPlanes;
}

std::vector<unsigned long long> cNearColorSums::sumsByPlanes(
    long long lLimit, const std::vector<bool>& vecWanted,
    const std::vector<std::size_t>& vecByPlane, const std::vector<cPlane>& vecPlanes) const {
    std::vector<unsigned long long> vecSums(vecColors.size(), 0);
    std::vector<std::size_t> vecQueries;
    for (std::size_t i = 0; i < vecWhole.size(); ++i) {
        if (vecWanted[i]) vecQueries.push_back(i);
    }
    const auto lowerPlane = [&](std::size_t uiColor, long long lPlane) {
        return vecWhole[uiColor].plane < lPlane;
    };
    std::sort(vecQueries.begin(), vecQueries.end(), [&](std::size_t uiFirst, std::size_t uiSecond) {
        return vecWhole[uiFirst].plane < vecWhole[uiSecond].plane;
    });
    // Since u and v share their parity, a plane's colours lie on two grids
    // of every other cell (u of one parity each): where the cells outweigh
    // the queries, a table per grid holds half the cells of one over the
    // whole box, for two looks a query.
    std::vector<unsigned long long> vecTables[2];
    for (const cPlane& plane : vecPlanes) {
        const long long lRows = plane.uHigh - plane.uLow + 1;
        const long long lColumns = plane.vHigh - plane.vLow + 1;
        auto itQuery = std::lower_bound(vecQueries.begin(), vecQueries.end(), plane.plane - lLimit,
                                        lowerPlane);
        const auto itQueryEnd =
            std::lower_bound(itQuery, vecQueries.end(), plane.plane + lLimit + 1, lowerPlane);
        const long long lStep = lRows * lColumns > 8 * (itQueryEnd - itQuery) ? 2 : 1;
        // The parity of the columns of a grid (offsets from the box's low corner).
        const long long lColumnParity[2] = {lStep == 1 ? 0 : (plane.uLow - plane.vLow) & 1,
                                            (plane.uLow - plane.vLow + 1) & 1};
        // Sums over the cells up to (i, j), with a row and a column of 0 before.
        long long lGridRows[2] = {0, 0};
        long long lGridWidths[2] = {0, 0};
        for (int g = 0; g < lStep; ++g) {
            lGridRows[g] = lRows > g ? (lRows - 1 - g) / lStep + 1 : 0;
            lGridWidths[g] =
                (lColumns > lColumnParity[g] ? (lColumns - 1 - lColumnParity[g]) / lStep + 1 : 0) +
                1;
            vecTables[g].assign(static_cast<std::size_t>((lGridRows[g] + 1) * lGridWidths[g]), 0);
        }
        const auto cellOf = [&](int g, long long i, long long j) {
            return static_cast<std::size_t>((i + 1) * lGridWidths[g] + (j + 1));
        };
        for (std::size_t k = plane.uiFirst; k < plane.uiEnd; ++k) {
            const cWhole& whole = vecWhole[vecByPlane[k]];
            const long long lRow = whole.u - plane.uLow;
            const int g = static_cast<int>(lRow & (lStep - 1));
            vecTables[g][cellOf(g, lRow / lStep, (whole.v - plane.vLow) / lStep)] +=
                vecValues[vecByPlane[k]];
        }
        for (int g = 0; g < lStep; ++g) {
            // A cell's sum is the one above and the row's own up to it.
            const auto uiWidth = static_cast<std::size_t>(lGridWidths[g]);
            for (std::size_t uiCell = uiWidth; uiCell < vecTables[g].size(); uiCell += uiWidth) {
                unsigned long long* pRow = vecTables[g].data() + uiCell;
                const unsigned long long* pAbove = pRow - uiWidth;
                unsigned long long ulRowSum = 0;
                for (std::size_t j = 1; j < uiWidth; ++j) {
                    ulRowSum += pRow[j];
                    pRow[j] = pAbove[j] + ulRowSum;
                }
            }
        }
        // The places on a grid of offsets from first to last of the parity;
        // false when there is none.
        const auto placesOf = [lStep](long long lFirst, long long lLast, long long lParity,
                                      long long& outLow, long long& outHigh) {
            const long long lFrom = lFirst + ((lFirst ^ lParity) & (lStep - 1));
            const long long lTo = lLast - ((lLast ^ lParity) & (lStep - 1));
            if (lFrom > lTo) return false;
            outLow = lFrom / lStep;
            outHigh = lTo / lStep;
            return true;
        };
        for (; itQuery != itQueryEnd; ++itQuery) {
            const cWhole& query = vecWhole[*itQuery];
            // The rest of the limit within the plane: a square of that radius.
            const long long lRadius = lLimit - std::llabs(query.plane - plane.plane);
            const long long uLow = std::max(query.u - lRadius, plane.uLow);
            const long long uHigh = std::min(query.u + lRadius, plane.uHigh);
            const long long vLow = std::max(query.v - lRadius, plane.vLow);
            const long long vHigh = std::min(query.v + lRadius, plane.vHigh);
            if (uLow > uHigh || vLow > vHigh) continue;
            for (int g = 0; g < lStep; ++g) {
                long long iLow = 0;
                long long iHigh = 0;
                long long jLow = 0;
                long long jHigh = 0;
                if (!placesOf(uLow - plane.uLow, uHigh - plane.uLow, g, iLow, iHigh) ||
                    !placesOf(vLow - plane.vLow, vHigh - plane.vLow, lColumnParity[g], jLow,
                              jHigh)) {
                    continue;
                }
                const std::vector<unsigned long long>& vecTable = vecTables[g];
                vecSums[*itQuery] +=
                    vecTable[cellOf(g, iHigh, jHigh)] - vecTable[cellOf(g, iLow - 1, jHigh)] -
                    vecTable[cellOf(g, iHigh, jLow - 1)] + vecTable[cellOf(g, iLow - 1, jLow - 1)];
            }
        }
    }
    return vecSums;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
