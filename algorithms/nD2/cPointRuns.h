// A set of points held as its maximal lines (runs of points with one x and
// consecutive y) that points can be added to and taken from one at a time,
// each in logarithmic time in the number of lines.
#ifndef QEL_ALGORITHMS_ND2_CPOINTRUNS_H
#define QEL_ALGORITHMS_ND2_CPOINTRUNS_H

#include <set>
#include <vector>

#include "algorithms/nD2/nBorderRanges.h"

namespace qel {
namespace algorithms {
namespace nD2 {

template <class tX>
class cPointRuns {
public:
    bool empty() const { return setLines.empty(); }
    size_t getNumberOfLines() const { return setLines.size(); }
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
    // Orders lines by their lower ends; a point stands for a lower end.
    struct structLowerEnd {
        using is_transparent = void;
        bool operator()(const tLine<tX>& first, const tLine<tX>& second) const {
            return first.first < second.first;
        }
        bool operator()(const tLine<tX>& line, const tPoint<tX>& point) const {
            return line.first < point;
        }
        bool operator()(const tPoint<tX>& point, const tLine<tX>& line) const {
            return point < line.first;
        }
    };

    std::set<tLine<tX>, structLowerEnd> setLines;
};

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
