#include "converter/cAreaPoints.h"

#include <algorithm>

namespace nConvertToQel {
namespace nConvertReduced {

template <class tX>
cAreaPoints<tX>::const_iterator::const_iterator(const tLine* pInSingle,
                                                typename tLines::const_iterator itInLine,
                                                typename tLines::const_iterator itInEnd)
    : pSingle(pInSingle), itLine(itInLine), itEnd(itInEnd) {
    if (!isAtEnd()) point = line().first;
}

template <class tX>
typename cAreaPoints<tX>::const_iterator& cAreaPoints<tX>::const_iterator::operator++() {
    if (point.y != line().second.y) {
        ++point.y;
        return *this;
    }
    if (pSingle != nullptr) {
        pSingle = nullptr;
    } else {
        ++itLine;
    }
    point = isAtEnd() ? tPoint() : line().first;
    return *this;
}

template <class tX>
typename cAreaPoints<tX>::const_iterator cAreaPoints<tX>::const_iterator::operator++(int) {
    const const_iterator before = *this;
    ++*this;
    return before;
}

template <class tX>
cAreaPoints<tX>::cAreaPoints(const std::vector<tLine>& vecSortedLines) {
    for (const tLine& line : vecSortedLines) ulPoints += qel::algorithms::nD2::countPoints(line);
    if (vecSortedLines.size() == 1) {
        singleLine = vecSortedLines.front();
        return;
    }
    if (vecSortedLines.empty()) return;
    pLines = std::make_unique<tLines>();
    for (const tLine& line : vecSortedLines) pLines->emplace_hint(pLines->end(), line);
}

template <class tX>
cAreaPoints<tX>::cAreaPoints(const cAreaPoints& other)
    : singleLine(other.singleLine),
      pLines(other.pLines ? std::make_unique<tLines>(*other.pLines) : nullptr),
      ulPoints(other.ulPoints) {}

template <class tX>
cAreaPoints<tX>& cAreaPoints<tX>::operator=(const cAreaPoints& other) {
    if (&other != this) *this = cAreaPoints(other);
    return *this;
}

template <class tX>
const typename cAreaPoints<tX>::tLines& cAreaPoints<tX>::emptyLines() {
    static const tLines empty;
    return empty;
}

template <class tX>
void cAreaPoints<tX>::spill() {
    if (!pLines) pLines = std::make_unique<tLines>();
    if (hasSingleLine()) pLines->insert(singleLine);
}

template <class tX>
void cAreaPoints<tX>::gather() {
    if (!pLines || pLines->size() > 1) return;
    if (pLines->size() == 1) singleLine = *pLines->begin();
    pLines.reset();
}

template <class tX>
const typename cAreaPoints<tX>::tLine* cAreaPoints<tX>::findLine(const tPoint& point) const {
    if (hasSingleLine()) {
        const tLine* pLine = &singleLine;
        return qel::algorithms::nD2::lineHolding(
            pLine, point < singleLine.first ? pLine : pLine + 1, point);
    }
    return qel::algorithms::nD2::lineHolding(lines().begin(), lines().upper_bound(point), point);
}

template <class tX>
bool cAreaPoints<tX>::insert(const tPoint& point) {
    return insertLine(tLine(point, point)) != 0;
}

template <class tX>
std::size_t cAreaPoints<tX>::insert(const cAreaPoints& other) {
    if (&other == this) return 0;
    if (other.hasSingleLine()) return insertLine(other.singleLine);
    std::size_t ulAdded = 0;
    for (const tLine& line : other.lines()) ulAdded += insertLine(line);
    return ulAdded;
}

template <class tX>
std::size_t cAreaPoints<tX>::insertLine(const tLine& line) {
    if (ulPoints == 0) {
        singleLine = line;
        ulPoints = qel::algorithms::nD2::countPoints(line);
        return ulPoints;
    }
    spill();
    const std::size_t ulAdded = qel::algorithms::nD2::joinLine(*pLines, line);
    ulPoints += ulAdded;
    gather();
    return ulAdded;
}

template <class tX>
std::size_t cAreaPoints<tX>::erase(const tPoint& point) {
    if (findLine(point) == nullptr) return 0;
    spill();
    tLines& setLines = *pLines;
    const tLine line = *findLine(point);
    auto itNext = setLines.erase(setLines.find(line.first));
    if (point.y < line.second.y) {
        itNext = setLines.emplace_hint(itNext, tPoint(point.x, point.y + 1), line.second);
    }
    if (line.first.y < point.y) {
        setLines.emplace_hint(itNext, line.first, tPoint(point.x, point.y - 1));
    }
    --ulPoints;
    gather();
    return 1;
}

template <class tX>
void cAreaPoints<tX>::clear() {
    pLines.reset();
    ulPoints = 0;
}

template <class tX>
std::vector<typename cAreaPoints<tX>::tLine> cAreaPoints<tX>::getLines() const {
    if (hasSingleLine()) return std::vector<tLine>{singleLine};
    return std::vector<tLine>(lines().begin(), lines().end());
}

template class cAreaPoints<unsigned int>;

}  // namespace nConvertReduced
}  // namespace nConvertToQel
