// Lines of pixels, the candidate areas chained from lines of neighbouring
// columns, and the border ranges that the spline fitting of a candidate's
// lower and upper border receives. Coordinates are in the line system: x is
// the line coordinate, y the row within a line.
#ifndef QEL_ALGORITHMS_ND2_NBORDERRANGES_H
#define QEL_ALGORITHMS_ND2_NBORDERRANGES_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include "algorithms/nD1/cDataPoint.h"
#include "algorithms/nD1/cDataPointRange.h"

namespace qel {
namespace algorithms {
namespace nD2 {

template <class tX>
class cPointLines;
template <class tX>
class cPointRuns;

template <class tX>
using tPoint = nD1::cDataPoint<tX, tX>;
template <class tX>
using tPointSet = std::set<tPoint<tX>>;
// Lower end (x, yLow) and upper end (x, yHigh) of a run of points in one line.
template <class tX>
using tLine = std::pair<tPoint<tX>, tPoint<tX>>;
// The number of points of all lines, and the lines in ascending x, each one
// column after the one before.
template <class tX>
using tCandidateArea = std::pair<unsigned long, std::list<tLine<tX>>>;
template <class tX>
using tCandidateList = std::list<tCandidateArea<tX>>;
template <class tX>
using tBorderRange = nD1::cDataPointRange<tX, double>;

// Half the width of a border range around a row.
constexpr double dBorderSlack = 0.49;
// Branches that one line may add to a candidate list. Every branch is a new
// path through the lines of the columns so far, and their number grows
// exponentially with the columns of a ragged area (a 362-pixel noise patch
// gave 480110); with the bound the list grows at most linearly.
constexpr size_t uiMaxBranchesPerLine = 16;

// The rows low to high of a line whose column is known from elsewhere.
template <class tX>
struct structRows {
    tX low;
    tX high;
};

// The rows of a line, and whether it lies in the column of another; rows
// alone lie in the column they are kept for.
template <class tX>
const tX& lowRow(const tLine<tX>& line) {
    return line.first.y;
}
template <class tX>
const tX& highRow(const tLine<tX>& line) {
    return line.second.y;
}
template <class tX>
bool inColumn(const tLine<tX>& line, const tX& x) {
    return line.first.x == x;
}
template <class tX>
const tX& lowRow(const structRows<tX>& rows) {
    return rows.low;
}
template <class tX>
const tX& highRow(const structRows<tX>& rows) {
    return rows.high;
}
template <class tX>
bool inColumn(const structRows<tX>&, const tX&) {
    return true;
}
template <class tX>
bool sameColumn(const tLine<tX>& line, const tLine<tX>& other) {
    return line.first.x == other.first.x;
}
template <class tX>
bool sameColumn(const structRows<tX>&, const structRows<tX>&) {
    return true;
}
template <class tX>
void setRows(tLine<tX>& line, const tX& low, const tX& high) {
    line.first.y = low;
    line.second.y = high;
}
template <class tX>
void setRows(structRows<tX>& rows, const tX& low, const tX& high) {
    rows.low = low;
    rows.high = high;
}
// What lines ordered by their lower ends are searched by.
template <class tX>
const tPoint<tX>& lowerEnd(const tLine<tX>& line) {
    return line.first;
}
template <class tX>
const tX& lowerEnd(const structRows<tX>& rows) {
    return rows.low;
}

// The number of points of the line.
template <class tLineOrRows>
unsigned long countPoints(const tLineOrRows& line) {
    return static_cast<unsigned long>(highRow(line) - lowRow(line)) + 1;
}

// Rows that overlap or are adjacent; written without y + 1, which could
// overflow at the largest row.
template <class tLineOrRows>
bool linesTouch(const tLineOrRows& line, const tLineOrRows& other) {
    const auto& low = lowRow(line);
    const auto& high = highRow(line);
    const auto& otherLow = lowRow(other);
    const auto& otherHigh = highRow(other);
    const bool bReachesUp = otherLow <= high || otherLow - high == 1;
    const bool bReachesDown = low <= otherHigh || low - otherHigh == 1;
    return bReachesUp && bReachesDown;
}

template <class tX>
bool sameLine(const tLine<tX>& line, const tLine<tX>& other) {
    return line.first.x == other.first.x && line.first.y == other.first.y &&
           line.second.x == other.second.x && line.second.y == other.second.y;
}

template <class tX>
bool isNextColumn(const tX& x, const tX& nextX) {
    return nextX > x && nextX - x == 1;
}

// Of lines ordered by their lower ends, none touching another, the lines
// that the line (of one column) touches, [first, second), found from itAfter
// (the first line whose lower end lies after the line's): adds their points
// to joined and counts in ulHeld those that the line holds too. The lines
// are lines or the rows of the line's column.
template <class tIterator, class tLineOrRows>
std::pair<tIterator, tIterator> touchedLines(tIterator itBegin, tIterator itAfter, tIterator itEnd,
                                             tLineOrRows& joined, unsigned long& ulHeld) {
    const tLineOrRows line = joined;
    tIterator it = itAfter;
    if (it != itBegin) {
        const auto itBefore = std::prev(it);
        if (sameColumn(*itBefore, line) && linesTouch(*itBefore, line)) it = itBefore;
    }
    const tIterator itFirst = it;
    for (; it != itEnd && sameColumn(*it, line) && linesTouch(*it, line); ++it) {
        const auto overlapLow = std::max(lowRow(line), lowRow(*it));
        const auto overlapHigh = std::min(highRow(line), highRow(*it));
        if (overlapLow <= overlapHigh) {
            ulHeld += static_cast<unsigned long>(overlapHigh - overlapLow) + 1;
        }
        setRows(joined, std::min(lowRow(joined), lowRow(*it)),
                std::max(highRow(joined), highRow(*it)));
    }
    return {itFirst, it};
}

// Adds the line (of one column) to a set of lines ordered by their lower
// ends, none touching another: joined with those it touches, found with one
// search. Returns how many of its points were new.
template <class tLines, class tLineOrRows>
unsigned long joinLine(tLines& setLines, const tLineOrRows& line) {
    tLineOrRows joined = line;
    unsigned long ulHeld = 0;
    const auto touched = touchedLines(setLines.begin(), setLines.upper_bound(lowerEnd(line)),
                                      setLines.end(), joined, ulHeld);
    if (touched.first == touched.second) {
        setLines.emplace_hint(touched.second, joined);
    } else {
        // The first touched line's node takes the joined line in its place:
        // no node is given back and another taken.
        const auto itNext = setLines.erase(std::next(touched.first), touched.second);
        auto node = setLines.extract(touched.first);
        node.value() = typename tLines::value_type(joined);
        setLines.insert(itNext, std::move(node));
    }
    return countPoints(line) - ulHeld;
}

// Of lines ordered by their lower ends, the one before itAfter (the first
// line whose lower end lies after the point) when it holds the point, else
// null. The lines are lines or the rows of the point's column.
template <class tX, class tIterator>
auto lineHolding(tIterator itBegin, tIterator itAfter, const tPoint<tX>& point)
    -> decltype(&*itBegin) {
    if (itAfter == itBegin) return nullptr;
    const auto& line = *std::prev(itAfter);
    if (!inColumn(line, point.x) || highRow(line) < point.y) return nullptr;
    return &line;
}

// Of lines ordered by their lower ends, none touching the next in its
// column, the points with x = low.x and y from low.y to yHigh; itAfter is
// the first line whose lower end lies after low. The lines are lines or
// the rows of low's column.
template <class tX, class tIterator>
unsigned long long countHeldRows(tIterator itBegin, tIterator itAfter, tIterator itEnd,
                                 const tPoint<tX>& low, const tX& yHigh) {
    unsigned long long ulHeld = 0;
    if (itAfter != itBegin) {
        const auto& before = *std::prev(itAfter);
        if (inColumn(before, low.x) && !(highRow(before) < low.y)) {
            ulHeld += static_cast<unsigned long long>(std::min(highRow(before), yHigh) - low.y) + 1;
        }
    }
    for (auto it = itAfter; it != itEnd && inColumn(*it, low.x) && !(yHigh < lowRow(*it)); ++it) {
        ulHeld += static_cast<unsigned long long>(std::min(highRow(*it), yHigh) - lowRow(*it)) + 1;
    }
    return ulHeld;
}

// The largest x or y of any point of the lines; 0 for no lines.
template <class tX, class tIterator>
tX largestCoordinate(tIterator itBegin, tIterator itEnd) {
    tX largest = 0;
    for (; itBegin != itEnd; ++itBegin) {
        largest = std::max({largest, itBegin->first.x, itBegin->second.y});
    }
    return largest;
}

// Points ordered by y, then x, put in set order (by x, then y): counted out
// by their x when the columns they span are not many more than the points,
// else sorted. vecStart is working storage.
template <class tX>
void sortFromRowOrder(std::vector<tPoint<tX>>& vecPoints, std::vector<size_t>& vecStart) {
    if (vecPoints.empty()) return;
    const auto minMax = std::minmax_element(
        vecPoints.begin(), vecPoints.end(),
        [](const tPoint<tX>& first, const tPoint<tX>& second) { return first.x < second.x; });
    const tX low = minMax.first->x;
    const tX span = minMax.second->x - low;
    if (span / 4 > vecPoints.size()) {
        std::sort(vecPoints.begin(), vecPoints.end());
        return;
    }
    // Where each column starts in the output; within a column the points
    // keep their order, which is that of their y.
    vecStart.assign(static_cast<size_t>(span) + 2, 0);
    for (const tPoint<tX>& point : vecPoints) ++vecStart[static_cast<size_t>(point.x - low) + 1];
    for (size_t i = 1; i < vecStart.size(); ++i) vecStart[i] += vecStart[i - 1];
    std::vector<tPoint<tX>> vecOut(vecPoints.size());
    for (const tPoint<tX>& point : vecPoints)
        vecOut[vecStart[static_cast<size_t>(point.x - low)]++] = point;
    vecPoints.swap(vecOut);
}

// Whether the points are ordered by y, then x.
template <class tX>
bool isInRowOrder(const std::vector<tPoint<tX>>& vecPoints) {
    return std::is_sorted(
        vecPoints.begin(), vecPoints.end(), [](const tPoint<tX>& first, const tPoint<tX>& second) {
            return first.y < second.y || (first.y == second.y && first.x < second.x);
        });
}

// Keeps the uiMaxBranchesPerLine branches (pairs of a point count and their
// lines) with the most points, of equal counts the earlier ones, in their
// order.
template <class tBranches>
void keepLargestBranches(tBranches& branches) {
    if (branches.size() <= uiMaxBranchesPerLine) return;
    // The least count kept, and how many of that count fit after the larger.
    std::vector<unsigned long> vecCounts;
    for (const auto& branch : branches) vecCounts.push_back(branch.first);
    const auto itLeast = vecCounts.begin() + (uiMaxBranchesPerLine - 1);
    std::nth_element(vecCounts.begin(), itLeast, vecCounts.end(), std::greater<unsigned long>());
    const unsigned long ulLeast = *itLeast;
    size_t uiLeastLeft = uiMaxBranchesPerLine;
    for (const unsigned long ulCount : vecCounts) {
        if (ulCount > ulLeast) --uiLeastLeft;
    }
    auto itKept = branches.begin();
    for (auto it = branches.begin(); it != branches.end(); ++it) {
        const bool bLeast = it->first == ulLeast && uiLeastLeft > 0;
        if (!(it->first > ulLeast || bLeast)) continue;
        if (bLeast) --uiLeastLeft;
        if (itKept != it) *itKept = std::move(*it);
        ++itKept;
    }
    branches.erase(itKept, branches.end());
}

// Adds the line to every candidate whose last line lies in the column before
// and touches it, branches a candidate whose second last line touches it
// while its last line is another line of the same column, and appends the
// line as a candidate of its own. Branches with the lines of a candidate
// already made in this call are not added again, and of more than
// uiMaxBranchesPerLine branches only that many with the most points.
template <class tX>
void integrateLineInAreas(tCandidateList<tX>& liCandidates, const tLine<tX>& line);

// Appends per line of the candidate its lower and its upper border range;
// they reach over the border points (in the line system: borderPoints when
// bVerticalLines, else borderPointsTransposed) that continue the line. True
// when every line's two ranges are equal (the candidate is one pixel thick).
template <class tX>
bool findBorderRanges(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                      const tPointSet<tX>& borderPoints,
                      const tPointSet<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges);

// Takes the end points of the lines at the largest steps of the candidate's
// borders out of the points (image orientation) and their transposed set,
// and returns them in image orientation.
template <class tX>
tPointSet<tX> smoothBorders(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                            const tPointSet<tX>& borderPoints,
                            const tPointSet<tX>& borderPointsTransposed, tPointSet<tX>& points,
                            tPointSet<tX>& pointsTransposed);

// The same with the border points and the points held as lines.
template <class tX>
bool findBorderRanges(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                      const cPointLines<tX>& borderPoints,
                      const cPointLines<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges);
template <class tX>
tPointSet<tX> smoothBorders(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                            const cPointLines<tX>& borderPoints,
                            const cPointLines<tX>& borderPointsTransposed, cPointLines<tX>& points,
                            cPointLines<tX>& pointsTransposed);

// The same with the border points held as changeable lines.
template <class tX>
bool findBorderRanges(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                      const cPointRuns<tX>& borderPoints,
                      const cPointRuns<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges);
template <class tX>
tPointSet<tX> smoothBorders(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                            const cPointRuns<tX>& borderPoints,
                            const cPointRuns<tX>& borderPointsTransposed, cPointLines<tX>& points,
                            cPointLines<tX>& pointsTransposed);

// findBorderRanges of a candidate given by its lines alone, in order.
template <class tX>
bool findBorderRanges(const std::vector<tLine<tX>>& vecLines, bool bVerticalLines,
                      const cPointLines<tX>& borderPoints,
                      const cPointLines<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges);
template <class tX>
bool findBorderRanges(const std::vector<tLine<tX>>& vecLines, bool bVerticalLines,
                      const cPointRuns<tX>& borderPoints,
                      const cPointRuns<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges);

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
