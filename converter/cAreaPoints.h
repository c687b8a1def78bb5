// The pixel positions of an area node: an ordered set of points held as its
// maximal lines (runs of consecutive y in one column), so that a flat area
// takes a few lines per column, and sets are joined line by line. A single
// line, as most nodes of a photo have, is kept without a tree, and the tree
// is held through a pointer, so that a set of one line takes a few words.
#ifndef QEL_CONVERTER_CAREAPOINTS_H
#define QEL_CONVERTER_CAREAPOINTS_H

#include <cstddef>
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
        // Over the single line when it is given, else over the lines.
        const_iterator(const tLine* pInSingle, typename tLines::const_iterator itInLine,
                       typename tLines::const_iterator itInEnd);
        reference operator*() const { return point; }
        pointer operator->() const { return &point; }
        const_iterator& operator++();
        const_iterator operator++(int);
        bool operator==(const const_iterator& other) const {
            return pSingle == other.pSingle && itLine == other.itLine &&
                   (isAtEnd() || point.y == other.point.y);
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        bool isAtEnd() const { return pSingle == nullptr && itLine == itEnd; }
        const tLine& line() const { return pSingle != nullptr ? *pSingle : *itLine; }

        const tLine* pSingle = nullptr;
        typename tLines::const_iterator itLine;
        typename tLines::const_iterator itEnd;
        tPoint point;
    };

    cAreaPoints() = default;
    // Lines in set order, none touching the next in its column.
    explicit cAreaPoints(const std::vector<tLine>& vecSortedLines);
    cAreaPoints(const cAreaPoints& other);
    cAreaPoints(cAreaPoints&& other) noexcept = default;
    cAreaPoints& operator=(const cAreaPoints& other);
    cAreaPoints& operator=(cAreaPoints&& other) noexcept = default;

    std::size_t size() const { return ulPoints; }
    bool empty() const { return ulPoints == 0; }
    const_iterator begin() const {
        return const_iterator(hasSingleLine() ? &singleLine : nullptr, lines().begin(),
                              lines().end());
    }
    const_iterator end() const { return const_iterator(nullptr, lines().end(), lines().end()); }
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

    std::size_t getNumberOfLines() const { return hasSingleLine() ? 1 : lines().size(); }
    // The maximal lines in set order.
    std::vector<tLine> getLines() const;

private:
    bool hasSingleLine() const { return ulPoints != 0 && (!pLines || pLines->empty()); }
    // The tree of lines; an empty one while there is none.
    const tLines& lines() const { return pLines ? *pLines : emptyLines(); }
    static const tLines& emptyLines();
    // The single line into the tree before a change, and back when it is
    // the only one after it.
    void spill();
    void gather();
    const tLine* findLine(const tPoint& point) const;
    // Adds the line, joined with the lines it touches; returns the new points.
    std::size_t insertLine(const tLine& line);

    // The only line while there is one, else the tree of all lines.
    tLine singleLine;
    std::unique_ptr<tLines> pLines;
    std::size_t ulPoints = 0;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
