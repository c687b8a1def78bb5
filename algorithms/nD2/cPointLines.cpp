#include "algorithms/nD2/cPointLines.h"

#include <algorithm>
#include <iterator>

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

template <class tX>
bool lowerEndBefore(const tLine<tX>& first, const tLine<tX>& second) {
    return first.first < second.first;
}

// Rows low to high of one line coordinate whose lines start at the same
// column, while the sweep of the transposed lines runs.
template <class tX>
struct structOpenRows {
    tX low;
    tX high;
    tX start;
};

// Builds the transposed lines column by column: every row open in a column
// stays open in the next when that column holds it too, and is closed as a
// line of the transposed set where it ends.
template <class tX>
class cTransposeSweep {
public:
    std::vector<tLine<tX>> run(const std::vector<tLine<tX>>& vecLines) {
        vecOpen.clear();
        vecNext.clear();
        vecOut.clear();
        lastX = tX{};
        reserveFor(vecLines);
        for (size_t i = 0; i < vecLines.size();) {
            const tX x = vecLines[i].first.x;
            size_t uiEnd = i;
            while (uiEnd < vecLines.size() && vecLines[uiEnd].first.x == x) ++uiEnd;
            if (!isNextColumn(lastX, x)) closeAll();
            mergeColumn(vecLines, i, uiEnd, x);
            lastX = x;
            i = uiEnd;
        }
        closeAll();
        std::sort(vecOut.begin(), vecOut.end(), lowerEndBefore<tX>);
        // The open rows' storage is kept for the next run unless it grew large.
        if (vecOpen.capacity() + vecNext.capacity() > uiMaxKeptOpen) {
            std::vector<structOpenRows<tX>>().swap(vecOpen);
            std::vector<structOpenRows<tX>>().swap(vecNext);
        }
        return std::move(vecOut);
    }

private:
    // Room for the rows open at once and the lines out, so that the
    // vectors do not grow step by step: the open rows lie in one column,
    // and they change their start column or end only between lines of that
    // column or where one starts; every row of a column ends in its own
    // line out, and mostly there are about as many lines out as in.
    void reserveFor(const std::vector<tLine<tX>>& vecLines) {
        unsigned long long ulMostPoints = 0;
        unsigned long long ulPoints = 0;
        for (size_t i = 0; i < vecLines.size(); ++i) {
            if (i == 0 || vecLines[i].first.x != vecLines[i - 1].first.x) ulPoints = 0;
            ulPoints += countPoints(vecLines[i]);
            ulMostPoints = std::max(ulMostPoints, ulPoints);
        }
        const unsigned long long ulLines = vecLines.size();
        const auto uiOpen = static_cast<size_t>(std::min(ulMostPoints, 2 * ulLines + 1));
        vecOpen.reserve(uiOpen);
        vecNext.reserve(uiOpen);
        vecOut.reserve(static_cast<size_t>(std::max(ulLines, std::min(ulMostPoints, 4 * ulLines))));
    }
    void close(const tX& low, const tX& high, const tX& start) {
        for (tX y = low;; ++y) {
            vecOut.emplace_back(tPoint<tX>(y, start), tPoint<tX>(y, lastX));
            if (y == high) break;
        }
    }
    void closeAll() {
        for (const structOpenRows<tX>& rows : vecOpen) close(rows.low, rows.high, rows.start);
        vecOpen.clear();
    }
    void open(const tX& low, const tX& high, const tX& start) {
        if (!vecNext.empty() && vecNext.back().start == start && vecNext.back().high + 1 == low) {
            vecNext.back().high = high;
        } else {
            vecNext.push_back(structOpenRows<tX>{low, high, start});
        }
    }
    // The open rows of the column's lines [uiFirst, uiEnd): kept with their
    // start where they were open, new ones starting at x; the others close.
    void mergeColumn(const std::vector<tLine<tX>>& vecLines, size_t uiFirst, size_t uiEnd,
                     const tX& x) {
        vecNext.clear();
        size_t uiOpen = 0;
        size_t uiLine = uiFirst;
        structOpenRows<tX> rows = uiOpen < vecOpen.size() ? vecOpen[uiOpen] : structOpenRows<tX>{};
        tX lineLow = vecLines[uiLine].first.y;
        while (uiOpen < vecOpen.size() && uiLine < uiEnd) {
            const tX lineHigh = vecLines[uiLine].second.y;
            bool bNextOpen = false;
            bool bNextLine = false;
            if (rows.high < lineLow) {
                close(rows.low, rows.high, rows.start);
                bNextOpen = true;
            } else if (lineHigh < rows.low) {
                open(lineLow, lineHigh, x);
                bNextLine = true;
            } else if (rows.low < lineLow) {
                close(rows.low, lineLow - 1, rows.start);
                rows.low = lineLow;
            } else if (lineLow < rows.low) {
                open(lineLow, rows.low - 1, x);
                lineLow = rows.low;
            } else {
                const tX high = std::min(rows.high, lineHigh);
                open(rows.low, high, rows.start);
                bNextOpen = rows.high == high;
                bNextLine = lineHigh == high;
                if (!bNextOpen) rows.low = high + 1;
                if (!bNextLine) lineLow = high + 1;
            }
            if (bNextOpen && ++uiOpen < vecOpen.size()) rows = vecOpen[uiOpen];
            if (bNextLine && ++uiLine < uiEnd) lineLow = vecLines[uiLine].first.y;
        }
        for (; uiOpen < vecOpen.size(); ++uiOpen) {
            close(rows.low, rows.high, rows.start);
            if (uiOpen + 1 < vecOpen.size()) rows = vecOpen[uiOpen + 1];
        }
        for (; uiLine < uiEnd; ++uiLine) {
            open(lineLow, vecLines[uiLine].second.y, x);
            if (uiLine + 1 < uiEnd) lineLow = vecLines[uiLine + 1].first.y;
        }
        vecOpen.swap(vecNext);
    }

    static constexpr size_t uiMaxKeptOpen = 4096;

    std::vector<structOpenRows<tX>> vecOpen;
    std::vector<structOpenRows<tX>> vecNext;
    std::vector<tLine<tX>> vecOut;
    tX lastX{};
};

// The maximal runs of the sorted points, each as one line (x, low) - (x, high).
template <class tX>
std::vector<tLine<tX>> runsOf(const std::vector<tPoint<tX>>& vecSorted) {
    std::vector<tLine<tX>> vecRuns;
    // Counted first, so that the vector is made once.
    size_t uiRuns = 0;
    for (size_t i = 0; i < vecSorted.size(); ++i) {
        if (i == 0 || vecSorted[i].x != vecSorted[i - 1].x ||
            vecSorted[i].y - vecSorted[i - 1].y > 1) {
            ++uiRuns;
        }
    }
    vecRuns.reserve(uiRuns);
    for (const tPoint<tX>& point : vecSorted) {
        if (!vecRuns.empty() && vecRuns.back().second.x == point.x &&
            point.y - vecRuns.back().second.y <= 1) {
            vecRuns.back().second.y = point.y;
        } else {
            vecRuns.emplace_back(point, point);
        }
    }
    return vecRuns;
}

}  // namespace

template <class tX>
cPointLines<tX>::cPointLines(const tPointSet<tX>& points) {
    for (const tPoint<tX>& point : points) {
        if (!vecLines.empty() && vecLines.back().second.x == point.x &&
            point.y - vecLines.back().second.y == 1) {
            vecLines.back().second.y = point.y;
        } else {
            vecLines.emplace_back(point, point);
        }
    }
}

template <class tX>
cPointLines<tX>::cPointLines(std::vector<tLine<tX>> vecInLines) : vecLines(std::move(vecInLines)) {}

template <class tX>
unsigned long long cPointLines<tX>::getNumberOfPoints() const {
    unsigned long long ulPoints = 0;
    for (const tLine<tX>& line : vecLines) ulPoints += countPoints(line);
    return ulPoints;
}

template <class tX>
const tLine<tX>* cPointLines<tX>::findLine(const tPoint<tX>& point) const {
    // The last line whose lower end is not after the point.
    const auto itAfter = std::upper_bound(
        vecLines.begin(), vecLines.end(), point,
        [](const tPoint<tX>& value, const tLine<tX>& line) { return value < line.first; });
    return lineHolding(vecLines.begin(), itAfter, point);
}

template <class tX>
unsigned long long cPointLines<tX>::countRows(const tPoint<tX>& low, const tX& yHigh) const {
    if (yHigh < low.y) return 0;
    const auto itAfter = std::upper_bound(
        vecLines.begin(), vecLines.end(), low,
        [](const tPoint<tX>& value, const tLine<tX>& line) { return value < line.first; });
    return countHeldRows(vecLines.begin(), itAfter, vecLines.end(), low, yHigh);
}

template <class tX>
unsigned long long cPointLines<tX>::countRows(const tPoint<tX>& low, const tX& yHigh,
                                              size_t& uiHint) const {
    if (yHigh < low.y) return 0;
    const size_t uiLines = vecLines.size();
    // No line before uiFirst lies after low; the line at uiEnd does, or it
    // is the end.
    size_t uiFirst = 0;
    if (uiHint <= uiLines && (uiHint == 0 || !(low < vecLines[uiHint - 1].first))) {
        uiFirst = uiHint;
    }
    size_t uiEnd = uiFirst;
    for (size_t uiStep = 1; uiEnd < uiLines && !(low < vecLines[uiEnd].first); uiStep *= 2) {
        uiFirst = uiEnd + 1;
        uiEnd = uiLines - uiFirst > uiStep ? uiFirst + uiStep : uiLines;
    }
    const auto itAfter = std::upper_bound(
        vecLines.begin() + static_cast<std::ptrdiff_t>(uiFirst),
        vecLines.begin() + static_cast<std::ptrdiff_t>(uiEnd), low,
        [](const tPoint<tX>& value, const tLine<tX>& line) { return value < line.first; });
    uiHint = static_cast<size_t>(itAfter - vecLines.begin());
    return countHeldRows(vecLines.begin(), itAfter, vecLines.end(), low, yHigh);
}

template <class tX>
tX cPointLines<tX>::getLargestCoordinate() const {
    return largestCoordinate<tX>(vecLines.begin(), vecLines.end());
}

template <class tX>
cPointLines<tX> cPointLines<tX>::transposed() const {
    // The sweep's working storage serves the calls one after the other.
    thread_local cTransposeSweep<tX> sweep;
    return cPointLines(sweep.run(vecLines));
}

template <class tX>
size_t cPointLines<tX>::erase(std::vector<tPoint<tX>> vecPoints) {
    if (vecPoints.empty() || vecLines.empty()) return vecLines.size();
    // The pixels of an area come sorted in the orientation of its lines.
    if (!std::is_sorted(vecPoints.begin(), vecPoints.end())) {
        std::sort(vecPoints.begin(), vecPoints.end());
    }
    return eraseLines(runsOf(vecPoints));
}

template <class tX>
size_t cPointLines<tX>::eraseLines(const std::vector<tLine<tX>>& vecRuns) {
    if (vecRuns.empty() || vecLines.empty()) return vecLines.size();
    // Lines that end before the first run or start after the last stay.
    const size_t uiFirst = static_cast<size_t>(
        std::lower_bound(
            vecLines.begin(), vecLines.end(), vecRuns.front().first,
            [](const tLine<tX>& line, const tPoint<tX>& value) { return line.second < value; }) -
        vecLines.begin());
    const size_t uiEnd = static_cast<size_t>(
        std::upper_bound(
            vecLines.begin(), vecLines.end(), vecRuns.back().second,
            [](const tPoint<tX>& value, const tLine<tX>& line) { return value < line.first; }) -
        vecLines.begin());
    if (uiFirst >= uiEnd) return vecLines.size();

    // A run splits one line in two at most.
    std::vector<tLine<tX>> vecNew;
    vecNew.reserve(uiEnd - uiFirst + vecRuns.size());
    size_t uiRun = 0;
    for (size_t i = uiFirst; i < uiEnd; ++i) {
        tLine<tX> line = vecLines[i];
        while (uiRun < vecRuns.size() && vecRuns[uiRun].second < line.first) ++uiRun;
        bool bLeft = true;
        for (; uiRun < vecRuns.size() && vecRuns[uiRun].first.x == line.first.x &&
               vecRuns[uiRun].first.y <= line.second.y;
             ++uiRun) {
            const tLine<tX>& run = vecRuns[uiRun];
            if (run.first.y > line.first.y) {
                vecNew.emplace_back(line.first, tPoint<tX>(line.first.x, run.first.y - 1));
            }
            // A run reaching past the line may reach into the next line too.
            if (run.second.y >= line.second.y) {
                bLeft = false;
                break;
            }
            line.first.y = run.second.y + 1;
        }
        if (bLeft) vecNew.push_back(line);
    }

    size_t uiSame = 0;
    const size_t uiOld = uiEnd - uiFirst;
    while (uiSame < uiOld && uiSame < vecNew.size() &&
           sameLine(vecNew[uiSame], vecLines[uiFirst + uiSame]))
        ++uiSame;
    if (uiSame == uiOld && uiSame == vecNew.size()) return vecLines.size();
    // The new lines overwrite the old ones; the lines after them move once.
    const size_t uiCopied = std::min(uiOld, vecNew.size());
    std::copy(vecNew.begin() + static_cast<std::ptrdiff_t>(uiSame),
              vecNew.begin() + static_cast<std::ptrdiff_t>(uiCopied),
              vecLines.begin() + static_cast<std::ptrdiff_t>(uiFirst + uiSame));
    if (vecNew.size() < uiOld) {
        vecLines.erase(vecLines.begin() + static_cast<std::ptrdiff_t>(uiFirst + uiCopied),
                       vecLines.begin() + static_cast<std::ptrdiff_t>(uiEnd));
    } else {
        vecLines.insert(vecLines.begin() + static_cast<std::ptrdiff_t>(uiEnd),
                        vecNew.begin() + static_cast<std::ptrdiff_t>(uiCopied), vecNew.end());
    }
    return uiFirst + uiSame;
}

template <class tX>
void cPointLines<tX>::insertInto(tPointSet<tX>& set) const {
    for (const tLine<tX>& line : vecLines) {
        for (tX y = line.first.y;; ++y) {
            set.emplace_hint(set.end(), line.first.x, y);
            if (y == line.second.y) break;
        }
    }
}

template class cPointLines<unsigned int>;
template class cPointLines<unsigned long>;

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
