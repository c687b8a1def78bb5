// A set of points held as its maximal lines (runs of points with one x and
// consecutive y) that points can be added to and taken from one at a time,
// each searched in logarithmic time: the lines lie in one sorted vector per
// column, so that look-ups read contiguous memory.
#ifndef QEL_ALGORITHMS_ND2_CPOINTRUNS_H
#define QEL_ALGORITHMS_ND2_CPOINTRUNS_H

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
    // The line holding the point, or null; valid until the next change.
    const tLine<tX>* findLine(const tPoint<tX>& point) const;
    bool contains(const tPoint<tX>& point) const { return findLine(point) != nullptr; }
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

private:
    // The lines of the column x, or null when it has none.
    const std::vector<tLine<tX>>* findColumn(const tX& x) const;
    // The lines of the column x, made empty when it has none yet.
    std::vector<tLine<tX>>& column(const tX& x);
    // Adds the line to its column; returns how many of its points were new.
    unsigned long join(const tLine<tX>& line);

    // The x of every column that has held lines, ascending, and per column
    // its lines ordered by their lower ends, none touching the next.
    std::vector<tX> vecColumnX;
    std::vector<std::vector<tLine<tX>>> vecColumns;
    size_t uiLines = 0;
};

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
