/*
 * Adds up, for each wanted colour, the values of the colours near it. The constructor turns the
 * colours into whole coordinates if all of them allow it, and sumsNear then chooses between two
 * ways. Either planesOf groups the colours that hold values and sumsByPlanes reads squares from
 * one table per plane, filled by makeTable, or sumsByIndex visits the near colours one by one.
 * Both lists are held by reference and must stay unchanged between construction and the calls.
 */
#include "converter/cNearColorSums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "converter/cNearColorIndex.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// Entries up to this size are whole numbers whose sums of differences the
// distances hold exactly.
constexpr double dLargestWholeEntry = 1 << 20;
// The tables serve while their cells are at most this many per wanted
// colour, and no plane's table is larger than this.
constexpr unsigned long long ulTableCellsPerColor = 4096;
constexpr unsigned long long ulLargestTable = 1ULL << 22;
// A limit beyond every distance of whole entries.
constexpr long long lLargestLimit = 1LL << 23;

}  // namespace

// All or nothing: the coordinates are gathered in a local list and handed over only after the last
// colour has passed, so each early return leaves vecWhole empty and sumsNear goes to the index.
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
            // The negated comparison makes NaN fail too; the cast below needs a finite number in
            // range.
            if (!(std::fabs(dEntry) <= dLargestWholeEntry) || dEntry != std::floor(dEntry)) return;
            aEntries[i - 1] = static_cast<long long>(dEntry);
        }
        // Colours (5, 7, 2) and (5, 4, 3) become u 9, v 5 and u 7, v 1. Their differences 2 and 4
        // have the maximum 4, which equals 3 + 1 from the entries themselves.
        vecAll.push_back(cWhole{aEntries[0], aEntries[1] + aEntries[2], aEntries[1] - aEntries[2]});
    }
    vecWhole = std::move(vecAll);
}

std::vector<unsigned long long> cNearColorSums::sumsNear(unsigned long long ulLimit,
                                                         const std::vector<bool>& vecWanted) const {
    if (vecWhole.empty()) return sumsByIndex(ulLimit, vecWanted);
    std::vector<std::size_t> vecByPlane;
    const std::vector<cPlane> vecPlanes = planesOf(vecByPlane);
    const auto ulWanted =
        static_cast<unsigned long long>(std::count(vecWanted.begin(), vecWanted.end(), true));
    unsigned long long ulCells = 0;
    for (const cPlane& plane : vecPlanes) {
        // The row of 0 is counted as well: u from 3 to 5 gives 4. makeTable drops empty rows and
        // columns, so this is an upper bound.
        const auto ulTable = static_cast<unsigned long long>(plane.uHigh - plane.uLow + 2) *
                             static_cast<unsigned long long>(plane.vHigh - plane.vLow + 2);
        if (ulTable > ulLargestTable) return sumsByIndex(ulLimit, vecWanted);
        ulCells += ulTable;
    }
    if (ulCells > ulTableCellsPerColor * ulWanted) return sumsByIndex(ulLimit, vecWanted);
    // Entries of at most 2^20 in size differ by at most 3 * 2^21 = 6291456 in total, below the cap
    // of 8388608. Capping thus changes no sum and keeps the additions of the radius from
    // overflowing.
    const long long lLimit =
        static_cast<long long>(std::min<unsigned long long>(ulLimit, lLargestLimit));
    return sumsByPlanes(lLimit, vecWanted, vecByPlane, vecPlanes);
}

// The index is built for one limit, so each call makes its own.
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
        // A value of 0 adds nothing to a sum and would only enlarge the box. Such a colour can
        // still be asked for, since the queries come from vecWhole.
        if (vecValues[i] != 0) outByPlane.push_back(i);
    }
    std::sort(outByPlane.begin(), outByPlane.end(), [&](std::size_t uiFirst, std::size_t uiSecond) {
        return vecWhole[uiFirst].plane < vecWhole[uiSecond].plane;
    });
    std::vector<cPlane> vecPlanes;
    for (std::size_t k = 0; k < outByPlane.size(); ++k) {
        const cWhole& whole = vecWhole[outByPlane[k]];
        if (vecPlanes.empty() || vecPlanes.back().plane != whole.plane) {
            // The box starts as the point of the plane's first colour. Sorted planes 2, 2, 5 give
            // the ranges [0, 2) and [2, 3).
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

// Each plane adds its share to the queries it can reach, so a query's sum is complete only after
// the last plane.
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
    cTable table;
    for (const cPlane& plane : vecPlanes) {
        // For plane 10 and limit 3 these are the queries of planes 7 to 13; farther ones would
        // have a negative radius.
        auto itQuery = std::lower_bound(vecQueries.begin(), vecQueries.end(), plane.plane - lLimit,
                                        lowerPlane);
        const auto itQueryEnd =
            std::lower_bound(itQuery, vecQueries.end(), plane.plane + lLimit + 1, lowerPlane);
        if (itQuery == itQueryEnd) continue;
        makeTable(plane, vecByPlane, table);
        const long long lLowColumn = plane.vLow;
        const std::uint32_t* pRowCounts = table.vecRowCounts.data();
        const std::uint32_t* pColumnCounts = table.vecColumnCounts.data();
        const unsigned long long* pCells = table.vecCells.data();
        const std::size_t uiWidth = table.uiWidth;
        for (; itQuery != itQueryEnd; ++itQuery) {
            const cWhole& query = vecWhole[*itQuery];
            // The rest of the limit within the plane: a square of that radius.
            const long long lRadius = lLimit - std::llabs(query.plane - plane.plane);
            // The square is cut to the box and turned into offsets. For a box from 10 to 20, a
            // query at 5 with radius 3 gives 0 to -2 and is skipped, which also keeps negative
            // offsets out of the lookups below.
            const long long uLow = std::max(query.u - lRadius, plane.uLow) - plane.uLow;
            const long long uHigh = std::min(query.u + lRadius, plane.uHigh) - plane.uLow;
            const long long vLow = std::max(query.v - lRadius, plane.vLow) - lLowColumn;
            const long long vHigh = std::min(query.v + lRadius, plane.vHigh) - lLowColumn;
            if (uLow > uHigh || vLow > vHigh) continue;
            // The rows and columns of the table up to the square's last and
            // before its first.
            const unsigned long long* pHigh =
                pCells + pRowCounts[static_cast<std::size_t>(uHigh) + 1] * uiWidth;
            const unsigned long long* pLow =
                pCells + pRowCounts[static_cast<std::size_t>(uLow)] * uiWidth;
            const std::uint32_t uiHighColumn = pColumnCounts[static_cast<std::size_t>(vHigh) + 1];
            const std::uint32_t uiLowColumn = pColumnCounts[static_cast<std::size_t>(vLow)];
            // The corner before both the first row and the first column is taken off twice and so
            // added back once. Unsigned wrapping in between does no harm, as the result is right
            // modulo 2^64.
            vecSums[*itQuery] +=
                pHigh[uiHighColumn] - pLow[uiHighColumn] - pHigh[uiLowColumn] + pLow[uiLowColumn];
        }
    }
    return vecSums;
}

void cNearColorSums::makeTable(const cPlane& plane, const std::vector<std::size_t>& vecByPlane,
                               cTable& outTable) const {
    const auto uiRows = static_cast<std::size_t>(plane.uHigh - plane.uLow + 1);
    const auto uiColumns = static_cast<std::size_t>(plane.vHigh - plane.vLow + 1);
    // Per offset x of the box (at x + 1) the number of rows, and columns,
    // that hold colours up to it; the first is 0 for the offset before.
    outTable.vecRowCounts.assign(uiRows + 1, 0);
    outTable.vecColumnCounts.assign(uiColumns + 1, 0);
    // Set to 1 rather than counted up, so that several colours in one row mark it once.
    for (std::size_t k = plane.uiFirst; k < plane.uiEnd; ++k) {
        const cWhole& whole = vecWhole[vecByPlane[k]];
        outTable.vecRowCounts[static_cast<std::size_t>(whole.u - plane.uLow) + 1] = 1;
        outTable.vecColumnCounts[static_cast<std::size_t>(whole.v - plane.vLow) + 1] = 1;
    }
    // Running sums turn the marks into row numbers: 0, 1, 0, 0, 1 become 0, 1, 1, 1, 2. An empty
    // row thus shares the number of the last filled one before it.
    for (std::size_t x = 0; x < uiRows; ++x) {
        outTable.vecRowCounts[x + 1] += outTable.vecRowCounts[x];
    }
    for (std::size_t x = 0; x < uiColumns; ++x) {
        outTable.vecColumnCounts[x + 1] += outTable.vecColumnCounts[x];
    }
    // The sums over the rows and columns that hold colours, up to each
    // (from 1), with a row and a column of 0 before.
    const std::size_t uiHeight = outTable.vecRowCounts[uiRows] + 1;
    const std::size_t uiWidth = outTable.vecColumnCounts[uiColumns] + 1;
    outTable.uiWidth = uiWidth;
    outTable.vecCells.assign(uiHeight * uiWidth, 0);
    for (std::size_t k = plane.uiFirst; k < plane.uiEnd; ++k) {
        const cWhole& whole = vecWhole[vecByPlane[k]];
        const std::size_t uiRow =
            outTable.vecRowCounts[static_cast<std::size_t>(whole.u - plane.uLow) + 1];
        const std::size_t uiColumn =
            outTable.vecColumnCounts[static_cast<std::size_t>(whole.v - plane.vLow) + 1];
        // Colours with equal coordinates share a cell, hence the addition. Row and column numbers
        // are at least 1 here, so the borders stay 0.
        outTable.vecCells[uiRow * uiWidth + uiColumn] += vecValues[vecByPlane[k]];
    }
    for (std::size_t uiCell = uiWidth; uiCell < outTable.vecCells.size(); uiCell += uiWidth) {
        // A cell's sum is the one above and the row's own up to it.
        unsigned long long* pRow = outTable.vecCells.data() + uiCell;
        const unsigned long long* pAbove = pRow - uiWidth;
        unsigned long long ulRowSum = 0;
        for (std::size_t j = 1; j < uiWidth; ++j) {
            ulRowSum += pRow[j];
            pRow[j] = pAbove[j] + ulRowSum;
        }
    }
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
