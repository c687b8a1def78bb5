/*
 * Keeps a set of points as sorted, disjoint maximal lines in one of three forms: a single line in
 * place, a block of 2 to 16 lines, or a tree. When pLines is set, the tree holds everything and
 * uiLines is 0 between calls; otherwise uiLines tells whether singleLine or few is the live part
 * of the union. Insertions go through insertLine, which merges a line with those it touches, while
 * erase works on the tree. spill moves to the tree and gather leaves it only when at most one line
 * remains, so a tree may hold fewer than 16 lines.
 */
#include "converter/cAreaPoints.h"

#include <algorithm>
#include <memory>
#include <new>

namespace nConvertToQel {
namespace nConvertReduced {

template <class tX>
cAreaPoints<tX>::const_iterator::const_iterator(const tLine* pInLine, const tLine* pInLineEnd,
                                                typename tLines::const_iterator itInLine,
                                                typename tLines::const_iterator itInEnd)
    : pLine(pInLine == pInLineEnd ? nullptr : pInLine),
      pLineEnd(pInLineEnd),
      itLine(itInLine),
      itEnd(itInEnd) {
    if (!isAtEnd()) point = line().first;
}

template <class tX>
typename cAreaPoints<tX>::const_iterator& cAreaPoints<tX>::const_iterator::operator++() {
    // Testing before the step keeps y from passing the upper end, so it cannot overflow there.
    // Line (3,5)-(3,7) gives y 5, 6 and 7, then the next line's lower end.
    if (point.y != line().second.y) {
        ++point.y;
        return *this;
    }
    if (pLine != nullptr) {
        // A null pLine is what end() carries, so a finished walk over the block compares equal to
        // it.
        if (++pLine == pLineEnd) pLine = nullptr;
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
cAreaPoints<tX>::cAreaPoints(const std::vector<tLine>& vecSortedLines)
    : singleLine(), ulPoints(0), uiLines(0) {
    for (const tLine& line : vecSortedLines) ulPoints += qel::algorithms::nD2::countPoints(line);
    if (vecSortedLines.size() > uiMostFewLines) {
        pLines = std::make_unique<tLines>();
        for (const tLine& line : vecSortedLines) pLines->emplace_hint(pLines->end(), line);
        return;
    }
    const auto uiCount = static_cast<std::uint32_t>(vecSortedLines.size());
    std::copy(vecSortedLines.begin(), vecSortedLines.end(), makeRoom(uiCount));
    // Set only now, because makeRoom reads uiLines as the number of lines already stored and would
    // copy that many.
    uiLines = uiCount;
}

template <class tX>
cAreaPoints<tX>::cAreaPoints(const cAreaPoints& other)
    : singleLine(),
      pLines(other.pLines ? std::make_unique<tLines>(*other.pLines) : nullptr),
      ulPoints(other.ulPoints),
      uiLines(0) {
    if (pLines) return;
    std::copy(other.firstLine(), other.firstLine() + other.uiLines, makeRoom(other.uiLines));
    uiLines = other.uiLines;
}

template <class tX>
cAreaPoints<tX>::cAreaPoints(cAreaPoints&& other) noexcept
    : singleLine(), pLines(std::move(other.pLines)), ulPoints(other.ulPoints), uiLines(0) {
    if (!pLines) {
        // The block changes hands.
        if (other.uiLines > 1) {
            few = other.few;
        } else if (other.uiLines == 1) {
            singleLine = other.singleLine;
        }
        uiLines = other.uiLines;
    }
    // The block's address is still in the other set; a count of 0 keeps its destructor from
    // freeing it again.
    other.uiLines = 0;
    other.ulPoints = 0;
}

template <class tX>
cAreaPoints<tX>& cAreaPoints<tX>::operator=(const cAreaPoints& other) {
    // The copy is complete before the old lines go, so a failed allocation leaves this set
    // unchanged.
    if (&other != this) *this = cAreaPoints(other);
    return *this;
}

template <class tX>
cAreaPoints<tX>& cAreaPoints<tX>::operator=(cAreaPoints&& other) noexcept {
    if (&other == this) return *this;
    clear();
    pLines = std::move(other.pLines);
    ulPoints = other.ulPoints;
    if (!pLines) {
        if (other.uiLines > 1) {
            few = other.few;
        } else if (other.uiLines == 1) {
            new (&singleLine) tLine(other.singleLine);
        }
        uiLines = other.uiLines;
    }
    other.uiLines = 0;
    other.ulPoints = 0;
    return *this;
}

template <class tX>
cAreaPoints<tX>::~cAreaPoints() {
    freeFew();
}

template <class tX>
const typename cAreaPoints<tX>::tLines& cAreaPoints<tX>::emptyLines() {
    // One shared tree gives begin() and end() iterators of the same container to compare while a
    // set has no tree of its own.
    static const tLines empty;
    return empty;
}

template <class tX>
void cAreaPoints<tX>::freeFew() {
    // The allocator needs the size it was asked for, hence uiRoom and not uiLines. Callers must
    // then replace pBlock or lower uiLines, or the block would be freed twice.
    if (!pLines && uiLines > 1) std::allocator<tLine>().deallocate(few.pBlock, few.uiRoom);
}

template <class tX>
typename cAreaPoints<tX>::tLine* cAreaPoints<tX>::makeRoom(std::uint32_t uiCount) {
    if (uiCount <= 1) return &singleLine;
    if (uiLines > 1 && few.uiRoom >= uiCount) return few.pBlock;
    // Room doubles up to the most a block holds.
    std::uint32_t uiRoom = uiLines > 1 ? few.uiRoom : 2;
    while (uiRoom < uiCount) uiRoom *= 2;
    uiRoom = std::min(uiRoom, uiMostFewLines);
    tLine* pNew = std::allocator<tLine>().allocate(uiRoom);
    // The lines are copied before few is written, since few shares its storage with singleLine,
    // which may be the source.
    std::uninitialized_copy(firstLine(), firstLine() + uiLines, pNew);
    freeFew();
    few.pBlock = pNew;
    few.uiRoom = uiRoom;
    return pNew;
}

template <class tX>
void cAreaPoints<tX>::spill() {
    if (pLines) return;
    auto pTree = std::make_unique<tLines>();
    for (const tLine* pLine = firstLine(); pLine != firstLine() + uiLines; ++pLine) {
        pTree->emplace_hint(pTree->end(), *pLine);
    }
    // Must precede setting uiLines and pLines, as freeFew frees nothing once the count is 0 or a
    // tree is set.
    freeFew();
    uiLines = 0;
    pLines = std::move(pTree);
}

template <class tX>
void cAreaPoints<tX>::gather() {
    if (!pLines || pLines->size() > 1) return;
    uiLines = static_cast<std::uint32_t>(pLines->size());
    if (uiLines == 1) new (&singleLine) tLine(*pLines->begin());
    pLines.reset();
}

template <class tX>
const typename cAreaPoints<tX>::tLine* cAreaPoints<tX>::findLine(const tPoint& point) const {
    if (!pLines) {
        const tLine* const pBegin = firstLine();
        // Lines are disjoint and sorted, so only the one before the first line starting above the
        // point can hold it.
        const tLine* const pAfter =
            std::upper_bound(pBegin, pBegin + uiLines, point,
                             [](const tPoint& key, const tLine& line) { return key < line.first; });
        return qel::algorithms::nD2::lineHolding(pBegin, pAfter, point);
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
    std::size_t ulAdded = 0;
    if (!other.pLines) {
        for (std::uint32_t i = 0; i < other.uiLines; ++i) {
            ulAdded += insertLine(other.firstLine()[i]);
        }
        return ulAdded;
    }
    for (const tLine& line : *other.pLines) ulAdded += insertLine(line);
    return ulAdded;
}

template <class tX>
std::size_t cAreaPoints<tX>::insertLine(const tLine& line) {
    if (!pLines) return insertFewLine(line);
    const std::size_t ulAdded = qel::algorithms::nD2::joinLine(*pLines, line);
    ulPoints += ulAdded;
    // Joining may have merged the whole tree into one line, which then moves back in place.
    gather();
    return ulAdded;
}

template <class tX>
std::size_t cAreaPoints<tX>::insertFewLine(const tLine& line) {
    if (uiLines == 0) {
        new (&singleLine) tLine(line);
        uiLines = 1;
        ulPoints = qel::algorithms::nD2::countPoints(line);
        return ulPoints;
    }
    tLine* pBegin = firstLine();
    tLine* pEnd = pBegin + uiLines;
    tLine joined = line;
    unsigned long ulHeld = 0;
    const tLine* const pAfter =
        std::upper_bound(pBegin, pEnd, line.first,
                         [](const tPoint& key, const tLine& other) { return key < other.first; });
    const auto touched = qel::algorithms::nD2::touchedLines(
        static_cast<const tLine*>(pBegin), pAfter, static_cast<const tLine*>(pEnd), joined, ulHeld);
    const std::size_t ulAdded = qel::algorithms::nD2::countPoints(line) - ulHeld;
    // Kept as offsets, because makeRoom may move the lines to another block and leave pointers
    // stale.
    const auto uiFirst = static_cast<std::uint32_t>(touched.first - pBegin);
    const auto uiAfter = static_cast<std::uint32_t>(touched.second - pBegin);
    if (uiFirst == uiAfter) {
        // A line of its own.
        if (uiLines == uiMostFewLines) {
            spill();
            // With the tree now set this takes the other branch of insertLine, which also counts
            // the points, so nothing is added twice.
            return insertLine(line);
        }
        pBegin = makeRoom(uiLines + 1);
        std::move_backward(pBegin + uiFirst, pBegin + uiLines, pBegin + uiLines + 1);
        pBegin[uiFirst] = joined;
        ++uiLines;
    } else {
        // The touched lines become the joined one.
        pBegin[uiFirst] = joined;
        std::move(pBegin + uiAfter, pBegin + uiLines, pBegin + uiFirst + 1);
        // Adding (3,5)-(3,7) to (3,1)-(3,4) and (3,8)-(3,9) touches both: uiFirst is 0, uiAfter 2,
        // and 2 - (2 - 0 - 1) leaves 1 line.
        const std::uint32_t uiLeft = uiLines - (uiAfter - uiFirst - 1);
        if (uiLeft == 1 && uiLines > 1) {
            // Copied out first: the line lies in the block about to be freed, and singleLine
            // overlays the block's pointer.
            const tLine only = pBegin[0];
            freeFew();
            new (&singleLine) tLine(only);
        }
        uiLines = uiLeft;
    }
    ulPoints += ulAdded;
    return ulAdded;
}

template <class tX>
std::size_t cAreaPoints<tX>::erase(const tPoint& point) {
    if (findLine(point) == nullptr) return 0;
    spill();
    tLines& setLines = *pLines;
    // Searched again, since spill may have moved the lines, and copied, since its node is erased
    // next.
    const tLine line = *findLine(point);
    auto itNext = setLines.erase(setLines.find(line.first));
    // What remains above and below the point goes back as up to two lines: (3,5)-(3,9) without y 7
    // becomes (3,8)-(3,9) and (3,5)-(3,6). At an end of the line one part is empty and is left
    // out.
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
    // Comes before uiLines is reset, which freeFew reads to know that there is a block.
    freeFew();
    pLines.reset();
    uiLines = 0;
    ulPoints = 0;
}

template <class tX>
void cAreaPoints<tX>::appendLinesTo(std::vector<tLine>& outLines) const {
    if (!pLines) {
        outLines.insert(outLines.end(), firstLine(), firstLine() + uiLines);
    } else {
        outLines.insert(outLines.end(), pLines->begin(), pLines->end());
    }
}

template <class tX>
std::vector<typename cAreaPoints<tX>::tLine> cAreaPoints<tX>::getLines() const {
    std::vector<tLine> vecLines;
    appendLinesTo(vecLines);
    return vecLines;
}

// The member definitions live in this source file, so another coordinate type needs its own
// instantiation here to link.
template class cAreaPoints<unsigned int>;

}  // namespace nConvertReduced
}  // namespace nConvertToQel
