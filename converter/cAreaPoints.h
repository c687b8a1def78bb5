// The pixel positions of an area node: an ordered set of points held as its
// maximal lines (runs of consecutive y in one column), so that a flat area
// takes a few lines per column, and sets are joined line by line. A single
// line, as most nodes of a photo have, is kept in place, a few lines in one
// sorted block, and only more in a tree, held through a pointer, so that a
// set of one line takes a few words and joining small sets costs no tree.
#ifndef QEL_CONVERTER_CAREAPOINTS_H
#define QEL_CONVERTER_CAREAPOINTS_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "algorithms/nD2/nBorderRanges.h"

namespace nConvertToQel {
namespace nConvertReduced {

template <class tX>
class cAreaPoints {
public:
    using tPoint = qel::algorithms::nD2::tPoint<tX>;
    using tLine = qel::algorithms::nD2::tLine<tX>;

private:
    // Orders lines by their lower ends; a point stands for a lower end.
    struct cLowerEnd {
        using is_transparent = void;
        bool operator()(const tLine& first, const tLine& second) const {
            return first.first < second.first;
        }
        bool operator()(const tLine& line, const tPoint& point) const { return line.first < point; }
        bool operator()(const tPoint& point, const tLine& line) const { return point < line.first; }
    };
    using tLines = std::set<tLine, cLowerEnd>;

public:
    // The points in set order (x, then y).
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = tPoint;
        using difference_type = std::ptrdiff_t;
        using pointer = const tPoint*;
        using reference = const tPoint&;

        const_iterator() = default;
        // Over the lines from pInLine to pInLineEnd when they are given, else
        // over the lines of the tree.
        const_iterator(const tLine* pInLine, const tLine* pInLineEnd,
                       typename tLines::const_iterator itInLine,
                       typename tLines::const_iterator itInEnd);
        reference operator*() const { return point; }
        pointer operator->() const { return &point; }
        const_iterator& operator++();
        const_iterator operator++(int);
        bool operator==(const const_iterator& other) const {
            return pLine == other.pLine && itLine == other.itLine &&
                   (isAtEnd() || point.y == other.point.y);
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        bool isAtEnd() const { return pLine == nullptr && itLine == itEnd; }
        const tLine& line() const { return pLine != nullptr ? *pLine : *itLine; }

        const tLine* pLine = nullptr;
        const tLine* pLineEnd = nullptr;
        typename tLines::const_iterator itLine;
        typename tLines::const_iterator itEnd;
        tPoint point;
    };

    cAreaPoints() : singleLine(), ulPoints(0), uiLines(0) {}
    // Lines in set order, none touching the next in its column.
    explicit cAreaPoints(const std::vector<tLine>& vecSortedLines);
    cAreaPoints(const cAreaPoints& other);
    cAreaPoints(cAreaPoints&& other) noexcept;
    cAreaPoints& operator=(const cAreaPoints& other);
    cAreaPoints& operator=(cAreaPoints&& other) noexcept;
    ~cAreaPoints();

    std::size_t size() const { return ulPoints; }
    bool empty() const { return ulPoints == 0; }
    const_iterator begin() const {
        if (pLines) return const_iterator(nullptr, nullptr, pLines->begin(), pLines->end());
        return const_iterator(firstLine(), firstLine() + uiLines, emptyLines().end(),
                              emptyLines().end());
    }
    const_iterator end() const {
        return const_iterator(nullptr, nullptr, lines().end(), lines().end());
    }
    std::size_t count(const tPoint& point) const { return findLine(point) != nullptr ? 1 : 0; }

    // Whether the point was added (false when it was held already).
    bool insert(const tPoint& point);
    // Adds the points of the other set; returns how many were new.
    std::size_t insert(const cAreaPoints& other);
    // Adds the points of the line (of one column); returns how many were new.
    std::size_t insert(const tLine& line) { return insertLine(line); }
    // How many points were taken out (0 or 1).
    std::size_t erase(const tPoint& point);
    void clear();

    std::size_t getNumberOfLines() const { return pLines ? pLines->size() : uiLines; }
    // The maximal lines in set order.
    std::vector<tLine> getLines() const;
    // Appends the maximal lines in set order to outLines.
    void appendLinesTo(std::vector<tLine>& outLines) const;

private:
    // Up to this many lines lie in one block rather than in a tree: joining
    // a line moves at most these few, and a tree takes a block per line.
    static constexpr std::uint32_t uiMostFewLines = 16;

    // The tree of lines; an empty one while there is none.
    const tLines& lines() const { return pLines ? *pLines : emptyLines(); }
    static const tLines& emptyLines();
    // Without a tree: the lines in order, from the single one or the block.
    tLine* firstLine() { return uiLines > 1 ? few.pBlock : &singleLine; }
    const tLine* firstLine() const { return uiLines > 1 ? few.pBlock : &singleLine; }
    // The lines into the tree before a change that the block cannot hold;
    // back in place when one is left after it.
    void spill();
    void gather();
    // Gives the block back (the lines keep their count).
    void freeFew();
    // Room for uiCount lines without a tree, the lines kept; where they
    // start then (the count of lines is the caller's to set).
    tLine* makeRoom(std::uint32_t uiCount);
    const tLine* findLine(const tPoint& point) const;
    // Adds the line, joined with the lines it touches; returns the new points.
    std::size_t insertLine(const tLine& line);
    std::size_t insertFewLine(const tLine& line);

    // Without a tree: the only line while there is one, else the block of
    // uiLines lines with room for uiRoom.
    union {
        tLine singleLine;
        struct {
            tLine* pBlock;
            std::uint32_t uiRoom;
        } few;
    };
    // The tree of all lines when there are more than a few.
    std::unique_ptr<tLines> pLines;
    // The number of points, and of lines while there is no tree, in one
    // word: a set takes four words.
    std::size_t ulPoints : 59;
    std::size_t uiLines : 5;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
