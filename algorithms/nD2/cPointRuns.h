// A set of points held as its maximal lines (runs of points with one x and
// consecutive y) that points can be added to and taken from one at a time,
// each in logarithmic time: the lines lie per column in a sorted vector, so
// that look-ups read contiguous memory, or past a size in an ordered set.
#ifndef QEL_ALGORITHMS_ND2_CPOINTRUNS_H
#define QEL_ALGORITHMS_ND2_CPOINTRUNS_H

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "algorithms/nD2/nBorderRanges.h"

namespace qel {
namespace algorithms {
namespace nD2 {

template <class tX>
class cPointRuns {
public:
    bool empty() const { return uiLines == 0; }
    size_t getNumberOfLines() const { return uiLines; }
    // The maximal lines, ordered by their lower ends.
    std::vector<tLine<tX>> getLines() const;
    // The line holding the point, if any.
    std::optional<tLine<tX>> findLine(const tPoint<tX>& point) const;
    bool contains(const tPoint<tX>& point) const { return findLine(point).has_value(); }
    // The points with x = low.x and y from low.y to yHigh.
    unsigned long long countRows(const tPoint<tX>& low, const tX& yHigh) const;
    // The largest x or y of any point; 0 for no points.
    tX getLargestCoordinate() const;

    // Whether the point was added (false when it was held already).
    bool insert(const tPoint<tX>& point);
    // Adds the points of the line (of one column); returns how many were new.
    unsigned long insert(const tLine<tX>& line);
    // Adds the points (in any order, repeats allowed) line by line, sorted;
    // a set without points takes the lines in one pass.
    void insertAll(std::vector<tPoint<tX>> vecPoints);
    // Whether the point was taken out (false when it was not held).
    bool erase(const tPoint<tX>& point);

    // The lines moved within a column's vector by all changes so far, the
    // work that bounds their cost; at most uiMaxVectorLines per change.
    unsigned long long getShiftedLines() const { return ullShiftedLines; }
    // The most lines a column keeps in a vector.
    static constexpr size_t uiMaxVectorLines = 256;

private:
    // Orders the rows of lines by their lower ends; a row stands for a
    // lower end.
    struct structLowerEnd {
        using is_transparent = void;
        bool operator()(const structRows<tX>& first, const structRows<tX>& second) const {
            return first.low < second.low;
        }
        bool operator()(const structRows<tX>& rows, const tX& row) const { return rows.low < row; }
        bool operator()(const tX& row, const structRows<tX>& rows) const { return row < rows.low; }
    };
    // The lines of one column, by their rows alone, ordered by their lower
    // ends, none touching the next: in the vector until it would hold more
    // than uiMaxVectorLines, from then on in the set. Rows without the
    // column are half the size of lines and are moved as plain memory.
    struct structColumn {
        std::vector<structRows<tX>> vecLines;
        std::unique_ptr<std::set<structRows<tX>, structLowerEnd>> pSetLines;
    };

    // Calls function with the container holding the column's lines.
    template <class tFunction>
    static auto withLines(const structColumn& column, tFunction function);

    // The column x, or null when it has held no lines.
    const structColumn* findColumn(const tX& x) const;
    // The column x, made when it is new.
    structColumn& columnAt(const tX& x);
    // The same for a column beyond the table.
    structColumn& columnBeyond(const tX& x);
    // Adds the line to its column; returns how many of its points were new.
    unsigned long join(const tLine<tX>& line);
    unsigned long joinInVector(std::vector<structRows<tX>>& vecLines, const structRows<tX>& line);
    // Puts the uiRest lines at pRest, in order, in the place of the line.
    void replaceInVector(std::vector<structRows<tX>>& vecLines, const structRows<tX>* pLine,
                         const structRows<tX>* pRest, size_t uiRest);
    // The rows of the line of the column holding the row, or null; valid
    // until the next change.
    static const structRows<tX>* findRows(const structColumn& column, const tX& row);
    // Moves the column's lines to the set once the vector holds too many.
    static void keepVectorSmall(structColumn& column);

    // Calls function with every column that has held lines and its x, by x.
    template <class tFunction>
    void forEachColumn(tFunction function) const;

    // The columns below the size of vecDense are at their x there (some
    // may be empty), the others in mapColumns by x: a look-up reads no
    // tree, while columns far beyond the lines ever added take no room.
    std::vector<structColumn> vecDense;
    std::map<tX, structColumn> mapColumns;
    unsigned long long ullAddedLines = 0;
    // Working storage of insertAll's sorting.
    std::vector<size_t> vecStart;
    size_t uiLines = 0;
    unsigned long long ullShiftedLines = 0;
};

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
