// A set of points held as its maximal lines (runs of points with one x and
// consecutive y) in set order: a flat-colour area takes a few lines per
// column instead of one tree node per pixel.
#ifndef QEL_ALGORITHMS_ND2_CPOINTLINES_H
#define QEL_ALGORITHMS_ND2_CPOINTLINES_H

#include <cstddef>
#include <vector>

#include "algorithms/nD2/nBorderRanges.h"

namespace qel {
namespace algorithms {
namespace nD2 {

template <class tX>
class cPointLines {
public:
    cPointLines() = default;
    explicit cPointLines(const tPointSet<tX>& points);
    // Maximal lines, ordered by their lower ends, none touching the next
    // in its column.
    explicit cPointLines(std::vector<tLine<tX>> vecInLines);

    const std::vector<tLine<tX>>& getLines() const { return vecLines; }
    bool empty() const { return vecLines.empty(); }
    unsigned long long getNumberOfPoints() const;
    // The line holding the point, or null.
    const tLine<tX>* findLine(const tPoint<tX>& point) const;
    bool contains(const tPoint<tX>& point) const { return findLine(point) != nullptr; }
    // The points with x = low.x and y from low.y to yHigh.
    unsigned long long countRows(const tPoint<tX>& low, const tX& yHigh) const;
    // The same, searched from line uiHint on in steps that double when no
    // line before it lies after low, else from the first; uiHint becomes the
    // first line after low. Counts of points in order then take the time of
    // the distance between them.
    unsigned long long countRows(const tPoint<tX>& low, const tX& yHigh, size_t& uiHint) const;
    // The largest x or y of any point; 0 for no points.
    tX getLargestCoordinate() const;

    // The same points with x and y swapped.
    cPointLines transposed() const;
    // Takes the points out (in any order; points not held are passed over)
    // and returns the index of the first line that changed, or the number
    // of lines when none did.
    size_t erase(std::vector<tPoint<tX>> vecPoints);
    // The same for the points of lines ordered by their lower ends, none
    // overlapping another.
    size_t eraseLines(const std::vector<tLine<tX>>& vecRuns);
    void insertInto(tPointSet<tX>& set) const;

private:
    std::vector<tLine<tX>> vecLines;
};

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
