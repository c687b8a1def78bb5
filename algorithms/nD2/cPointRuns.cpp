#include "algorithms/nD2/cPointRuns.h"

#include <algorithm>
#include <iterator>

namespace qel {
namespace algorithms {
namespace nD2 {

template <class tX>
std::vector<tLine<tX>> cPointRuns<tX>::getLines() const {
    return std::vector<tLine<tX>>(setLines.begin(), setLines.end());
}

template <class tX>
const tLine<tX>* cPointRuns<tX>::findLine(const tPoint<tX>& point) const {
    // The last line whose lower end is not after the point.
    return lineHolding(setLines.begin(), setLines.upper_bound(point), point);
}

template <class tX>
unsigned long long cPointRuns<tX>::countRows(const tPoint<tX>& low, const tX& yHigh) const {
    if (yHigh < low.y) return 0;
    return countHeldRows(setLines.begin(), setLines.upper_bound(low), setLines.end(), low, yHigh);
}

template <class tX>
tX cPointRuns<tX>::getLargestCoordinate() const {
    tX largest = 0;
    for (const tLine<tX>& line : setLines)
        largest = std::max({largest, line.first.x, line.second.y});
    return largest;
}

template <class tX>
bool cPointRuns<tX>::insert(const tPoint<tX>& point) {
    return joinLine(setLines, tLine<tX>(point, point)) != 0;
}

template <class tX>
unsigned long cPointRuns<tX>::insert(const tLine<tX>& line) {
    return joinLine(setLines, line);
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
    if (!setLines.empty()) {
        for (const tLine<tX>& line : vecLines) joinLine(setLines, line);
        return;
    }
    // Sorted lines go in at the end, each in constant time.
    setLines.insert(vecLines.begin(), vecLines.end());
}

template <class tX>
bool cPointRuns<tX>::erase(const tPoint<tX>& point) {
    const tLine<tX>* pLine = findLine(point);
    if (pLine == nullptr) return false;
    const tLine<tX> line = *pLine;
    auto itNext = setLines.erase(setLines.find(line.first));
    if (point.y < line.second.y) {
        itNext = setLines.emplace_hint(itNext, tPoint<tX>(point.x, point.y + 1), line.second);
    }
    if (line.first.y < point.y) {
        setLines.emplace_hint(itNext, line.first, tPoint<tX>(point.x, point.y - 1));
    }
    return true;
}

template class cPointRuns<unsigned int>;
template class cPointRuns<unsigned long>;

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
