#include "algorithms/nD2/cPointRuns.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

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
template <class tX, class tSet>
typename tSet::const_iterator lineAfter(const tSet& setLines, const tPoint<tX>& point) {
    return setLines.upper_bound(point);
}

}  // namespace

template <class tX>
template <class tFunction>
auto cPointRuns<tX>::withLines(const structColumn& column, tFunction function) {
    return column.pSetLines ? function(*column.pSetLines) : function(column.vecLines);
}

template <class tX>
template <class tFunction>
void cPointRuns<tX>::forEachColumn(tFunction function) const {
    // The columns of the map all lie beyond those of the table.
    for (const structColumn& column : vecDense) function(column);
    for (const auto& column : mapColumns) function(column.second);
}

template <class tX>
std::vector<tLine<tX>> cPointRuns<tX>::getLines() const {
    std::vector<tLine<tX>> vecLines;
    vecLines.reserve(uiLines);
    forEachColumn([&vecLines](const structColumn& column) {
        withLines(column, [&vecLines](const auto& lines) {
            vecLines.insert(vecLines.end(), lines.begin(), lines.end());
        });
    });
    return vecLines;
}

template <class tX>
const typename cPointRuns<tX>::structColumn* cPointRuns<tX>::findColumn(const tX& x) const {
    if (x < vecDense.size()) return &vecDense[static_cast<size_t>(x)];
    const auto it = mapColumns.find(x);
    return it == mapColumns.end() ? nullptr : &it->second;
}

template <class tX>
typename cPointRuns<tX>::structColumn& cPointRuns<tX>::columnAt(const tX& x) {
    if (x < vecDense.size()) return vecDense[static_cast<size_t>(x)];
    // The table reaches as far as a few times the lines ever added.
    const unsigned long long ullReach = 4 * ullAddedLines + 1024;
    if (static_cast<unsigned long long>(x) >= ullReach) return mapColumns[x];
    vecDense.resize(static_cast<size_t>(x) + 1);
    auto it = mapColumns.begin();
    for (; it != mapColumns.end() && !(x < it->first); ++it) {
        vecDense[static_cast<size_t>(it->first)] = std::move(it->second);
    }
    mapColumns.erase(mapColumns.begin(), it);
    return vecDense[static_cast<size_t>(x)];
}

template <class tX>
const tLine<tX>* cPointRuns<tX>::findLine(const tPoint<tX>& point) const {
    const structColumn* pColumn = findColumn(point.x);
    if (pColumn == nullptr) return nullptr;
    // The last line whose lower end is not after the point.
    return withLines(*pColumn, [&point](const auto& lines) {
        return lineHolding(lines.begin(), lineAfter(lines, point), point);
    });
}

template <class tX>
unsigned long long cPointRuns<tX>::countRows(const tPoint<tX>& low, const tX& yHigh) const {
    if (yHigh < low.y) return 0;
    const structColumn* pColumn = findColumn(low.x);
    if (pColumn == nullptr) return 0;
    return withLines(*pColumn, [&low, &yHigh](const auto& lines) {
        return countHeldRows(lines.begin(), lineAfter(lines, low), lines.end(), low, yHigh);
    });
}

template <class tX>
tX cPointRuns<tX>::getLargestCoordinate() const {
    tX largest = 0;
    forEachColumn([&largest](const structColumn& column) {
        largest = std::max(largest, withLines(column, [](const auto& lines) {
                               return largestCoordinate<tX>(lines.begin(), lines.end());
                           }));
    });
    return largest;
}

template <class tX>
unsigned long cPointRuns<tX>::join(const tLine<tX>& line) {
    ++ullAddedLines;
    structColumn& column = columnAt(line.first.x);
    const auto size = [&column]() {
        return withLines(column, [](const auto& lines) { return lines.size(); });
    };
    const size_t uiBefore = size();
    const unsigned long ulNew =
        column.pSetLines ? joinLine(*column.pSetLines, line) : joinInVector(column.vecLines, line);
    keepVectorSmall(column);
    uiLines = uiLines + size() - uiBefore;
    return ulNew;
}

template <class tX>
unsigned long cPointRuns<tX>::joinInVector(std::vector<tLine<tX>>& vecLines,
                                           const tLine<tX>& line) {
    tLine<tX> joined = line;
    unsigned long ulHeld = 0;
    const auto touched = touchedLines(vecLines.cbegin(), lineAfter(vecLines, line.first),
                                      vecLines.cend(), joined, ulHeld);
    // The joined line takes the place of the first line it touches.
    const auto itFirst = vecLines.begin() + (touched.first - vecLines.cbegin());
    ullShiftedLines += static_cast<unsigned long long>(vecLines.cend() - touched.second);
    if (touched.first == touched.second) {
        vecLines.insert(itFirst, joined);
    } else {
        *itFirst = joined;
        vecLines.erase(touched.first + 1, touched.second);
    }
    return countPoints(line) - ulHeld;
}

template <class tX>
void cPointRuns<tX>::keepVectorSmall(structColumn& column) {
    if (column.pSetLines || column.vecLines.size() <= uiMaxVectorLines) return;
    column.pSetLines = std::make_unique<std::set<tLine<tX>, structLowerEnd>>(
        column.vecLines.begin(), column.vecLines.end());
    std::vector<tLine<tX>>().swap(column.vecLines);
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
    // The pixels of an area come in row order when transposed.
    if (!std::is_sorted(vecPoints.begin(), vecPoints.end())) {
        if (isInRowOrder(vecPoints)) {
            sortFromRowOrder(vecPoints, vecStart);
        } else {
            std::sort(vecPoints.begin(), vecPoints.end());
        }
    }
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
    if (!vecDense.empty() || !mapColumns.empty()) {
        for (const tLine<tX>& line : vecLines) join(line);
        return;
    }
    ullAddedLines += vecLines.size();
    // Sorted lines go in column by column, each at the end.
    for (auto it = vecLines.begin(); it != vecLines.end();) {
        const auto itNext = std::find_if(it, vecLines.end(), [it](const tLine<tX>& line) {
            return line.first.x != it->first.x;
        });
        structColumn& column = columnAt(it->first.x);
        column.vecLines.assign(it, itNext);
        keepVectorSmall(column);
        it = itNext;
    }
    uiLines = vecLines.size();
}

template <class tX>
void cPointRuns<tX>::replaceInVector(std::vector<tLine<tX>>& vecLines, const tLine<tX>* pLine,
                                     const tLine<tX>* pRest, size_t uiRest) {
    const auto it = vecLines.begin() + (pLine - vecLines.data());
    if (uiRest != 1) ullShiftedLines += static_cast<unsigned long long>(vecLines.end() - it - 1);
    if (uiRest == 0) {
        vecLines.erase(it);
        return;
    }
    *it = pRest[0];
    if (uiRest == 2) vecLines.insert(it + 1, pRest[1]);
}

template <class tX>
bool cPointRuns<tX>::erase(const tPoint<tX>& point) {
    const tLine<tX>* pLine = findLine(point);
    if (pLine == nullptr) return false;
    // The line's points below and above the point, in order.
    const tLine<tX> line = *pLine;
    std::array<tLine<tX>, 2> rest;
    size_t uiRest = 0;
    if (line.first.y < point.y) rest[uiRest++] = {line.first, tPoint<tX>(point.x, point.y - 1)};
    if (point.y < line.second.y) rest[uiRest++] = {tPoint<tX>(point.x, point.y + 1), line.second};
    uiLines = uiLines + uiRest - 1;
    structColumn& column = columnAt(point.x);
    if (!column.pSetLines) {
        replaceInVector(column.vecLines, pLine, rest.data(), uiRest);
        keepVectorSmall(column);
        return true;
    }
    const auto itNext = column.pSetLines->erase(column.pSetLines->find(line.first));
    for (size_t ui = 0; ui < uiRest; ++ui) column.pSetLines->emplace_hint(itNext, rest[ui]);
    return true;
}

template class cPointRuns<unsigned int>;
template class cPointRuns<unsigned long>;

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
