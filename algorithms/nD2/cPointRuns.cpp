#include "algorithms/nD2/cPointRuns.h"

#include <algorithm>
#include <iterator>

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

// The first line whose lower end lies after the point.
template <class tX>
typename std::vector<tLine<tX>>::const_iterator lineAfter(const std::vector<tLine<tX>>& vecLines,
                                                          const tPoint<tX>& point) {
    return std::upper_bound(
        vecLines.begin(), vecLines.end(), point,
        [](const tPoint<tX>& value, const tLine<tX>& line) { return value < line.first; });
}

}  // namespace

template <class tX>
std::vector<tLine<tX>> cPointRuns<tX>::getLines() const {
    std::vector<tLine<tX>> vecLines;
    vecLines.reserve(uiLines);
    for (const std::vector<tLine<tX>>& vecColumn : vecColumns) {
        vecLines.insert(vecLines.end(), vecColumn.begin(), vecColumn.end());
    }
    return vecLines;
}

template <class tX>
const std::vector<tLine<tX>>* cPointRuns<tX>::findColumn(const tX& x) const {
    const auto it = std::lower_bound(vecColumnX.begin(), vecColumnX.end(), x);
    if (it == vecColumnX.end() || *it != x) return nullptr;
    return &vecColumns[static_cast<size_t>(it - vecColumnX.begin())];
}

template <class tX>
std::vector<tLine<tX>>& cPointRuns<tX>::column(const tX& x) {
    const auto it = std::lower_bound(vecColumnX.begin(), vecColumnX.end(), x);
    const auto uiColumn = static_cast<size_t>(it - vecColumnX.begin());
    if (it == vecColumnX.end() || *it != x) {
        vecColumnX.insert(it, x);
        vecColumns.emplace(vecColumns.begin() + static_cast<std::ptrdiff_t>(uiColumn));
    }
    return vecColumns[uiColumn];
}

template <class tX>
const tLine<tX>* cPointRuns<tX>::findLine(const tPoint<tX>& point) const {
    const std::vector<tLine<tX>>* pColumn = findColumn(point.x);
    if (pColumn == nullptr) return nullptr;
    // The last line whose lower end is not after the point.
    return lineHolding(pColumn->begin(), lineAfter(*pColumn, point), point);
}

template <class tX>
unsigned long long cPointRuns<tX>::countRows(const tPoint<tX>& low, const tX& yHigh) const {
    if (yHigh < low.y) return 0;
    const std::vector<tLine<tX>>* pColumn = findColumn(low.x);
    if (pColumn == nullptr) return 0;
    return countHeldRows(pColumn->begin(), lineAfter(*pColumn, low), pColumn->end(), low, yHigh);
}

template <class tX>
tX cPointRuns<tX>::getLargestCoordinate() const {
    tX largest = 0;
    for (const std::vector<tLine<tX>>& vecColumn : vecColumns) {
        largest = std::max(largest, largestCoordinate<tX>(vecColumn.begin(), vecColumn.end()));
    }
    return largest;
}

template <class tX>
unsigned long cPointRuns<tX>::join(const tLine<tX>& line) {
    std::vector<tLine<tX>>& vecColumn = column(line.first.x);
    tLine<tX> joined = line;
    unsigned long ulHeld = 0;
    const auto touched = touchedLines(vecColumn.cbegin(), lineAfter(vecColumn, line.first),
                                      vecColumn.cend(), joined, ulHeld);
    const auto uiTouched = static_cast<size_t>(touched.second - touched.first);
    // The joined line takes the place of the first line it touches.
    const auto itFirst = vecColumn.begin() + (touched.first - vecColumn.cbegin());
    if (uiTouched == 0) {
        vecColumn.insert(itFirst, joined);
    } else {
        *itFirst = joined;
        vecColumn.erase(touched.first + 1, touched.second);
    }
    uiLines = uiLines + 1 - uiTouched;
    return countPoints(line) - ulHeld;
}

template <class tX>
bool cPointRuns<tX>::insert(const tPoint<tX>& point) {
    return join(tLine<tX>(point, point)) != 0;
}

template <class tX>
unsigned long cPointRuns<tX>::insert(const tLine<tX>& line) {
    return join(line);
}

template <class tX>
void cPointRuns<tX>::insertAll(std::vector<tPoint<tX>> vecPoints) {
    std::sort(vecPoints.begin(), vecPoints.end());
    std::vector<tLine<tX>> vecLines;
    for (const tPoint<tX>& point : vecPoints) {
        if (!vecLines.empty() && vecLines.back().second.x == point.x) {
            tPoint<tX>& high = vecLines.back().second;
            if (!(high.y < point.y)) continue;  // a repeat
            if (point.y - high.y == 1) {
                high = point;
                continue;
            }
        }
        vecLines.emplace_back(point, point);
    }
    if (!vecColumns.empty()) {
        for (const tLine<tX>& line : vecLines) join(line);
        return;
    }
    // Sorted lines go in column by column, each at the end.
    for (const tLine<tX>& line : vecLines) {
        if (vecColumnX.empty() || vecColumnX.back() != line.first.x) {
            vecColumnX.push_back(line.first.x);
            vecColumns.emplace_back();
        }
        vecColumns.back().push_back(line);
    }
    uiLines = vecLines.size();
}

template <class tX>
bool cPointRuns<tX>::erase(const tPoint<tX>& point) {
    const tLine<tX>* pLine = findLine(point);
    if (pLine == nullptr) return false;
    std::vector<tLine<tX>>& vecColumn = column(point.x);
    const auto it = vecColumn.begin() + (pLine - vecColumn.data());
    const tLine<tX> line = *it;
    const bool bBelow = line.first.y < point.y;
    const bool bAbove = point.y < line.second.y;
    const tLine<tX> above(tPoint<tX>(point.x, point.y + 1), line.second);
    if (!bBelow && !bAbove) {
        vecColumn.erase(it);
        --uiLines;
    } else if (!bBelow) {
        *it = above;
    } else {
        it->second.y = point.y - 1;
        if (bAbove) {
            vecColumn.insert(it + 1, above);
            ++uiLines;
        }
    }
    return true;
}

template class cPointRuns<unsigned int>;
template class cPointRuns<unsigned long>;

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
