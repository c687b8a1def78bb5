/*
 * Keeps a set of points as maximal vertical lines grouped by column, so that points and lines can
 * be added, taken out and looked up without storing each point. Low columns lie in a table indexed
 * by x, far ones in an ordered map, and the table takes over map columns as it grows. A column's
 * lines are sorted by lower end in a vector, which gives way to a tree set once there are too many
 * to shift cheaply. Insertions join the lines they touch and erasures split or shorten one, and
 * both keep the total line count in step.
 */
#include "algorithms/nD2/cPointRuns.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

// The first line of a column whose lower end lies after the row.
template <class tX>
typename std::vector<structRows<tX>>::const_iterator lineAfter(
    const std::vector<structRows<tX>>& vecLines, const tX& row) {
    return std::upper_bound(
        vecLines.begin(), vecLines.end(), row,
        [](const tX& value, const structRows<tX>& rows) { return value < rows.low; });
}
// A call with a vector picks the more specialised overload above. The set's own upper_bound
// descends the tree, whereas std::upper_bound would step through its iterators one by one.
template <class tX, class tSet>
typename tSet::const_iterator lineAfter(const tSet& setLines, const tX& row) {
    return setLines.upper_bound(row);
}

}  // namespace

// The function is compiled for both containers and must return the same type for each. A set, once
// present, is the one that counts; the vector is then empty.
template <class tX>
template <class tFunction>
auto cPointRuns<tX>::withLines(const structColumn& column, tFunction function) {
    return column.pSetLines ? function(*column.pSetLines) : function(column.vecLines);
}

// Visits columns in ascending x, which gives getLines its order. Columns without lines are visited
// too: gaps in the table and columns emptied by erase.
template <class tX>
template <class tFunction>
void cPointRuns<tX>::forEachColumn(tFunction function) const {
    // The columns of the map all lie beyond those of the table.
    for (size_t ui = 0; ui < vecDense.size(); ++ui) function(static_cast<tX>(ui), vecDense[ui]);
    for (const auto& column : mapColumns) function(column.first, column.second);
}

template <class tX>
std::vector<tLine<tX>> cPointRuns<tX>::getLines() const {
    std::vector<tLine<tX>> vecLines;
    vecLines.reserve(uiLines);
    forEachColumn([&vecLines](const tX& x, const structColumn& column) {
        withLines(column, [&vecLines, &x](const auto& lines) {
            for (const structRows<tX>& rows : lines) {
                vecLines.emplace_back(tPoint<tX>(x, rows.low), tPoint<tX>(x, rows.high));
            }
        });
    });
    return vecLines;
}

// Null means no column was made for x. A column that is found may still hold no lines.
template <class tX>
const typename cPointRuns<tX>::structColumn* cPointRuns<tX>::findColumn(const tX& x) const {
    if (x < vecDense.size()) return &vecDense[static_cast<size_t>(x)];
    const auto it = mapColumns.find(x);
    return it == mapColumns.end() ? nullptr : &it->second;
}

// Makes the column if there is none. The reference holds only until the table next grows, since
// that may move every column.
template <class tX>
typename cPointRuns<tX>::structColumn& cPointRuns<tX>::columnAt(const tX& x) {
    if (x < vecDense.size()) return vecDense[static_cast<size_t>(x)];
    return columnBeyond(x);
}

template <class tX>
typename cPointRuns<tX>::structColumn& cPointRuns<tX>::columnBeyond(const tX& x) {
    // The table reaches as far as a few times the lines ever added.
    const unsigned long long ullReach = 4 * ullAddedLines + 1024;
    // With one line added the reach is 1028, so column 1027 goes into the table and column 1028
    // into the map.
    if (static_cast<unsigned long long>(x) >= ullReach) return mapColumns[x];
    vecDense.resize(static_cast<size_t>(x) + 1);
    // Map columns up to x must move now, because lookups below the table's size no longer ask the
    // map. Those left all lie beyond x, which keeps the two ranges apart.
    auto it = mapColumns.begin();
    for (; it != mapColumns.end() && !(x < it->first); ++it) {
        vecDense[static_cast<size_t>(it->first)] = std::move(it->second);
    }
    mapColumns.erase(mapColumns.begin(), it);
    return vecDense[static_cast<size_t>(x)];
}

template <class tX>
const structRows<tX>* cPointRuns<tX>::findRows(const structColumn& column, const tX& row) {
    // The last line whose lower end is not after the row.
    return withLines(column, [&row](const auto& lines) {
        // Lines within a column carry no x, so the 0 merely fills the point's place.
        return lineHolding(lines.begin(), lineAfter(lines, row), tPoint<tX>(0, row));
    });
}

template <class tX>
std::optional<tLine<tX>> cPointRuns<tX>::findLine(const tPoint<tX>& point) const {
    const structColumn* pColumn = findColumn(point.x);
    if (pColumn == nullptr) return std::nullopt;
    const structRows<tX>* pRows = findRows(*pColumn, point.y);
    if (pRows == nullptr) return std::nullopt;
    return tLine<tX>(tPoint<tX>(point.x, pRows->low), tPoint<tX>(point.x, pRows->high));
}

template <class tX>
unsigned long long cPointRuns<tX>::countRows(const tPoint<tX>& low, const tX& yHigh) const {
    if (yHigh < low.y) return 0;
    const structColumn* pColumn = findColumn(low.x);
    if (pColumn == nullptr) return 0;
    return withLines(*pColumn, [&low, &yHigh](const auto& lines) {
        return countHeldRows(lines.begin(), lineAfter(lines, low.y), lines.end(), low, yHigh);
    });
}

template <class tX>
tX cPointRuns<tX>::getLargestCoordinate() const {
    tX largest = 0;
    // The last line of a column reaches highest.
    forEachColumn([&largest](const tX& x, const structColumn& column) {
        withLines(column, [&largest, &x](const auto& lines) {
            // An emptied column has no last line to step back to, and its x must not count as a
            // coordinate.
            if (!lines.empty()) largest = std::max({largest, x, std::prev(lines.end())->high});
        });
    });
    return largest;
}

// Returns how many points of the line were not held before. The line is counted before columnAt,
// whose reach depends on that count.
template <class tX>
unsigned long cPointRuns<tX>::join(const tLine<tX>& line) {
    ++ullAddedLines;
    structColumn& column = columnAt(line.first.x);
    const structRows<tX> rows{line.first.y, line.second.y};
    if (column.pSetLines) {
        const size_t uiBefore = column.pSetLines->size();
        const unsigned long ulNew = joinLine(*column.pSetLines, rows);
        // The size can also fall, when the new line bridges several old ones.
        uiLines = uiLines + column.pSetLines->size() - uiBefore;
        return ulNew;
    }
    const size_t uiBefore = column.vecLines.size();
    const unsigned long ulNew = joinInVector(column.vecLines, rows);
    uiLines = uiLines + column.vecLines.size() - uiBefore;
    if (column.vecLines.size() > uiMaxVectorLines) keepVectorSmall(column);
    return ulNew;
}

template <class tX>
unsigned long cPointRuns<tX>::joinInVector(std::vector<structRows<tX>>& vecLines,
                                           const structRows<tX>& line) {
    structRows<tX> joined = line;
    unsigned long ulHeld = 0;
    const auto touched = touchedLines(vecLines.cbegin(), lineAfter(vecLines, line.low),
                                      vecLines.cend(), joined, ulHeld);
    // The joined line takes the place of the first line it touches.
    const auto itFirst = vecLines.begin() + (touched.first - vecLines.cbegin());
    // Taken before the vector changes, as inserting or erasing invalidates these iterators.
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
    // The vector is already sorted, so the set is built in linear time.
    column.pSetLines = std::make_unique<std::set<structRows<tX>, structLowerEnd>>(
        column.vecLines.begin(), column.vecLines.end());
    // Swapping with an empty vector releases the storage, which clear would keep.
    std::vector<structRows<tX>>().swap(column.vecLines);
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
    // Counted first, so that the lines are made in one vector of their size.
    size_t uiRuns = 0;
    for (size_t i = 0; i < vecPoints.size(); ++i) {
        // Sorted order keeps the difference from wrapping. A repeat differs by 0 and starts no
        // run: rows 1, 2, 2, 4 of one column give two runs.
        if (i == 0 || vecPoints[i].x != vecPoints[i - 1].x ||
            vecPoints[i].y - vecPoints[i - 1].y > 1) {
            ++uiRuns;
        }
    }
    std::vector<tLine<tX>> vecLines;
    vecLines.reserve(uiRuns);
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
    // Filling columns directly is right only while no column exists, since lines are appended
    // unjoined and uiLines is overwritten. Otherwise each line has to be joined.
    if (!vecDense.empty() || !mapColumns.empty()) {
        for (const tLine<tX>& line : vecLines) join(line);
        return;
    }
    // Added in one go, so the table's reach allows for the whole batch from the first column on.
    ullAddedLines += vecLines.size();
    // Sorted lines go in column by column, each at the end.
    for (auto it = vecLines.begin(); it != vecLines.end();) {
        const auto itNext = std::find_if(it, vecLines.end(), [it](const tLine<tX>& line) {
            return line.first.x != it->first.x;
        });
        structColumn& column = columnAt(it->first.x);
        column.vecLines.reserve(static_cast<size_t>(itNext - it));
        for (auto itLine = it; itLine != itNext; ++itLine) {
            column.vecLines.push_back(structRows<tX>{itLine->first.y, itLine->second.y});
        }
        keepVectorSmall(column);
        it = itNext;
    }
    uiLines = vecLines.size();
}

// Puts the zero, one or two remaining lines in place of the line at pLine, which must point into
// vecLines. A single remainder overwrites it, so nothing shifts.
template <class tX>
void cPointRuns<tX>::replaceInVector(std::vector<structRows<tX>>& vecLines,
                                     const structRows<tX>* pLine, const structRows<tX>* pRest,
                                     size_t uiRest) {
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
    // Looked up without columnAt first, so that erasing a point not held makes no column.
    const structColumn* pFound = findColumn(point.x);
    if (pFound == nullptr) return false;
    const structRows<tX>* pLine = findRows(*pFound, point.y);
    if (pLine == nullptr) return false;
    // The line's rows below and above the point, in order.
    const structRows<tX> line = *pLine;
    std::array<structRows<tX>, 2> rest;
    size_t uiRest = 0;
    // The comparisons also keep the subtraction and addition from wrapping at the ends of the
    // range. Taking row 5 from 2-9 leaves 2-4 and 6-9; taking row 2 leaves 3-9.
    if (line.low < point.y) rest[uiRest++] = {line.low, point.y - 1};
    if (point.y < line.high) rest[uiRest++] = {point.y + 1, line.high};
    // One line goes and uiRest lines come, so the count changes by -1, 0 or +1.
    uiLines = uiLines + uiRest - 1;
    // This may move the column from the map into the table. Moving a vector keeps its buffer, so
    // pLine still points at the line.
    structColumn& column = columnAt(point.x);
    if (!column.pSetLines) {
        replaceInVector(column.vecLines, pLine, rest.data(), uiRest);
        // A split may have pushed the vector past its limit.
        keepVectorSmall(column);
        return true;
    }
    // Elements of a set cannot be changed in place, so the line is taken out and its remainders go
    // in just before its successor. The copy in line is needed, as this destroys what pLine points
    // to.
    const auto itNext = column.pSetLines->erase(column.pSetLines->find(line.low));
    for (size_t ui = 0; ui < uiRest; ++ui) column.pSetLines->emplace_hint(itNext, rest[ui]);
    return true;
}

// The member bodies are in this source file, so other files can link only against the coordinate
// types instantiated here.
template class cPointRuns<unsigned int>;
template class cPointRuns<unsigned long>;

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
