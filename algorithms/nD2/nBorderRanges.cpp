/*
 * Grows candidate areas out of single lines, works out for each line of a candidate the rows in
 * which a lower and an upper border spline may run, and picks the points to take away where those
 * borders jump most. Lines have to arrive column by column, since a candidate grows just when the
 * new line follows its last column. The range search and the smoothing both go through
 * appendBorderRanges, which works on point sets, lines or runs by way of the continuingRows
 * overloads. Horizontal candidates are handled as columns of the transposed points, so the callers
 * pass every point set in both orientations. Smoothing removes the same pixels from both.
 */
#include "algorithms/nD2/nBorderRanges.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>

#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

// Orders line lists by their content, to find a branch made twice.
template <class tX>
struct cLowerLines {
    bool operator()(const std::list<tLine<tX>>* pFirst, const std::list<tLine<tX>>* pSecond) const {
        // Since the content is the key, a list must not change while a set holds its address.
        return *pFirst < *pSecond;
    }
};

// The lowest row b such that (x, b) up to (x, y) all lie in the set; y
// itself when (x, y) is not in it.
template <class tX>
tX lowestContinuingRow(const tPointSet<tX>& set, const tX& x, const tX& y) {
    // Walks down the set, relying on its order by column and then row. If column 4 holds rows 2,
    // 3, 5 and 6, the walk from row 6 ends at 5 and the one from row 3 ends at 2.
    auto it = set.find(tPoint<tX>(x, y));
    if (it == set.end()) return y;
    while (it != set.begin()) {
        const auto itBefore = std::prev(it);
        // The column is compared first, so that the unsigned difference is taken just within one
        // column, where the set's order keeps it from wrapping.
        if (itBefore->x != x || it->y - itBefore->y != 1) break;
        it = itBefore;
    }
    return it->y;
}

// The highest row t such that (x, y) up to (x, t) all lie in the set.
template <class tX>
tX highestContinuingRow(const tPointSet<tX>& set, const tX& x, const tX& y) {
    // The mirror image of the walk above: with rows 2, 3, 5 and 6 in the column, row 2 leads to 3.
    auto it = set.find(tPoint<tX>(x, y));
    if (it == set.end()) return y;
    for (auto itNext = std::next(it); itNext != set.end(); ++itNext) {
        if (itNext->x != x || itNext->y - it->y != 1) break;
        it = itNext;
    }
    return it->y;
}

// A step between two ranges as a whole number of rows, cut toward zero;
// nothing when the ranges overlap.
inline unsigned long jumpSize(double dDifference) {
    const unsigned long ulMax = std::numeric_limits<unsigned long>::max();
    // Written as a negation so that NaN gives 0 as well.
    if (!(dDifference > 0.0)) return 0;
    // Converting a double beyond the range of unsigned long is undefined, so such steps are capped
    // first. Where the type has 64 bits, ulMax becomes 2^64 as a double, and >= catches that value
    // too.
    if (dDifference >= static_cast<double>(ulMax)) return ulMax;
    return static_cast<unsigned long>(dDifference);
}

template <class tX>
tPoint<tX> toImage(const tPoint<tX>& point, bool bVerticalLines) {
    // Lines of a horizontal candidate hold the image y as their x: (7, 3) there is the pixel (3,
    // 7).
    return bVerticalLines ? point : tPoint<tX>(point.y, point.x);
}

}  // namespace

template <class tX>
void integrateLineInAreas(tCandidateList<tX>& liCandidates, const tLine<tX>& line) {
    const unsigned long ulLinePoints = countPoints(line);
    const tX& x = line.first.x;
    // Holds the candidates that already end with this line, both grown and branched ones. An
    // address goes in after the list got its last line, and stays valid because list nodes do not
    // move.
    std::set<const std::list<tLine<tX>>*, cLowerLines<tX>> setMadeNow;
    // Gathered apart and put in front after the walk, so that the walk does
    // not visit them.
    tCandidateList<tX> liBranches;
    for (auto it = liCandidates.begin(); it != liCandidates.end(); ++it) {
        std::list<tLine<tX>>& liLines = it->second;
        // An empty list has no last line to compare with.
        if (liLines.empty()) continue;
        const tLine<tX>& lastLine = liLines.back();
        // The line follows the candidate's last column and touches it, so the candidate grows in
        // place.
        if (isNextColumn(lastLine.first.x, x) && linesTouch(line, lastLine)) {
            it->first += ulLinePoints;
            liLines.push_back(line);
            setMadeNow.insert(&liLines);
        } else if (lastLine.first.x == x && liLines.size() >= 2 &&
                   linesTouch(line, *std::prev(liLines.end(), 2))) {
            // An earlier line of the same column already extended this candidate, but the new one
            // touches the column before as well. The branch is a copy with the last line
            // exchanged: from 12 points, with 3 in the old last line and 4 in the new one, it gets
            // 13. The old line is part of the count, so the subtraction cannot wrap.
            tCandidateArea<tX> branch(it->first - countPoints(lastLine) + ulLinePoints, liLines);
            branch.second.back() = line;
            // Candidates that differ just in their last line all lead to the same branch; the
            // first one made is enough.
            if (setMadeNow.count(&branch.second) != 0) continue;
            liBranches.push_back(std::move(branch));
            setMadeNow.insert(&liBranches.back().second);
        }
    }
    // setMadeNow may point into liBranches, but is not read any more from here on, so branches may
    // go.
    keepLargestBranches(liBranches);
    // Each branch was put in front of those made before it.
    liBranches.reverse();
    // Moves the nodes without copying the line lists.
    liCandidates.splice(liCandidates.begin(), liBranches);
    // Every line also starts a candidate of its own, at the end of the list, whether or not it
    // extended others.
    liCandidates.emplace_back(ulLinePoints, std::list<tLine<tX>>(1, line));
}

namespace {

// The lowest and the highest row that the border points continue the line
// (x, yLow) - (x, yHigh) to.
template <class tX>
std::pair<tX, tX> continuingRows(const tPointSet<tX>& border, const tX& x, const tX& yLow,
                                 const tX& yHigh) {
    // This overload steps through single points, while the two for lines and runs take both ends
    // from the border line that holds the row.
    return {lowestContinuingRow(border, x, yLow), highestContinuingRow(border, x, yHigh)};
}

// A maximal line of the border points that holds a row reaches as far as
// the border points continue from it.
template <class tX, class tLines>
std::pair<tX, tX> continuingRowsOfLines(const tLines& border, const tX& x, const tX& yLow,
                                        const tX& yHigh) {
    // For the line from row 3 to 6 and a border line from 1 to 9 this finds 1 to 9, which reaches
    // past 6 and so serves for the high end too: the result is 1 and 9. If the border line ended
    // at row 4, a second search would start from row 6.
    const auto low = border.findLine(tPoint<tX>(x, yLow));
    // Mostly the border holds the whole line, and the line holding its low
    // end holds its high end too.
    const auto high = low && !(low->second.y < yHigh) ? low : border.findLine(tPoint<tX>(x, yHigh));
    // An end that is not on the border stays where it is, so the range there gets no wider than
    // the slack.
    return {low ? low->first.y : yLow, high ? high->second.y : yHigh};
}

template <class tX>
std::pair<tX, tX> continuingRows(const cPointLines<tX>& border, const tX& x, const tX& yLow,
                                 const tX& yHigh) {
    return continuingRowsOfLines(border, x, yLow, yHigh);
}

template <class tX>
std::pair<tX, tX> continuingRows(const cPointRuns<tX>& border, const tX& x, const tX& yLow,
                                 const tX& yHigh) {
    return continuingRowsOfLines(border, x, yLow, yHigh);
}

// findBorderRanges over either form of point sets and of a candidate's lines.
template <class tX, class tLines, class tPoints>
bool appendBorderRanges(const tLines& lines, bool bVerticalLines, const tPoints& borderPoints,
                        const tPoints& borderPointsTransposed,
                        std::vector<tBorderRange<tX>>& vecLowerRanges,
                        std::vector<tBorderRange<tX>>& vecUpperRanges) {
    // The lines' x is a column of the image or, for horizontal lines, a row, and the border has to
    // be in the same orientation.
    const tPoints& border = bVerticalLines ? borderPoints : borderPointsTransposed;
    // Stays true for a candidate without lines, which adds no ranges.
    bool bOnePixelThick = true;
    // Ranges are appended, so entries the caller already has in the vectors are kept and count
    // toward the size.
    vecLowerRanges.reserve(vecLowerRanges.size() + lines.size());
    vecUpperRanges.reserve(vecUpperRanges.size() + lines.size());
    for (const tLine<tX>& line : lines) {
        const tX& x = line.first.x;
        const std::pair<tX, tX> rows = continuingRows(border, x, line.first.y, line.second.y);
        // The lower border may run anywhere from the lowest border row below the line up to the
        // line's first row. For a line from 3 to 6 with border rows from 1 to 9 that is 1 to 3
        // here and 6 to 9 for the upper border, each widened by the slack. The rows become doubles
        // before the subtraction; as unsigned values, row 0 less the slack would wrap.
        const tBorderRange<tX> lower(x, static_cast<double>(rows.first) - dBorderSlack,
                                     static_cast<double>(line.first.y) + dBorderSlack);
        const tBorderRange<tX> upper(x, static_cast<double>(line.second.y) - dBorderSlack,
                                     static_cast<double>(rows.second) + dBorderSlack);
        vecLowerRanges.push_back(lower);
        vecUpperRanges.push_back(upper);
        // Both ranges agree when the line is a single row and the border continues it neither way,
        // so that one spline can serve as both borders. A line from 5 to 5 with border row 4 below
        // it already fails, as its lower range starts one row deeper.
        bOnePixelThick = bOnePixelThick && lower.x == upper.x && lower.minY == upper.minY &&
                         lower.maxY == upper.maxY;
    }
    return bOnePixelThick;
}

// The end points of the lines at the largest steps of the candidate's
// borders, in image orientation.
template <class tX, class tPoints>
tPointSet<tX> smoothedPoints(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                             const tPoints& borderPoints, const tPoints& borderPointsTransposed) {
    // Start empty, so that entry i belongs to line i in the loops below.
    std::vector<tBorderRange<tX>> vecLower;
    std::vector<tBorderRange<tX>> vecUpper;
    appendBorderRanges(candidate.second, bVerticalLines, borderPoints, borderPointsTransposed,
                       vecLower, vecUpper);
    // Copied out of the list for access by index.
    const std::vector<tLine<tX>> vecLines(candidate.second.begin(), candidate.second.end());

    // Of equal jumps the one inserted last sits last in the multimap.
    std::multimap<unsigned long, tPoint<tX>> mapJumps;
    for (size_t i = 1; i < vecLines.size(); ++i) {
        // The lower border rises from line i - 1 to line i, so the earlier line sticks out
        // downward and its first point is the one to take. If the lines start at rows 0 and 5
        // without further border points, the jump is 5 less twice the slack. The second entry
        // covers the fall, where line i sticks out. At least one of the two is 0.
        mapJumps.emplace(jumpSize(vecLower[i].minY - vecLower[i - 1].maxY),
                         toImage(vecLines[i - 1].first, bVerticalLines));
        mapJumps.emplace(jumpSize(vecLower[i - 1].minY - vecLower[i].maxY),
                         toImage(vecLines[i].first, bVerticalLines));
    }
    // At the upper border the line that reaches higher sticks out, so its last point is taken.
    // These entries follow the lower ones and thus win among equal jumps.
    for (size_t i = 1; i < vecLines.size(); ++i) {
        mapJumps.emplace(jumpSize(vecUpper[i].minY - vecUpper[i - 1].maxY),
                         toImage(vecLines[i].second, bVerticalLines));
        mapJumps.emplace(jumpSize(vecUpper[i - 1].minY - vecUpper[i].maxY),
                         toImage(vecLines[i - 1].second, bVerticalLines));
    }

    tPointSet<tX> setTaken;
    // 10 lines allow 2 entries, 32 lines allow 4. Jumps of 0 are in the map too, so two or more
    // lines yield at least one point even from level borders; a single line yields none.
    const size_t uiMaxTaken = vecLines.size() / 16 + 2;
    for (size_t uiTaken = 0; uiTaken < uiMaxTaken && !mapJumps.empty(); ++uiTaken) {
        const auto itLargest = std::prev(mapJumps.end());
        // The same point can come up for several jumps, for instance as both ends of a one-pixel
        // line, so the set may end up smaller than the number of entries taken.
        setTaken.insert(itLargest->second);
        // Erases by iterator, because erasing by key would drop all entries with an equal jump.
        mapJumps.erase(itLargest);
    }
    return setTaken;
}

// smoothBorders over points held as lines, with either form of border.
template <class tX, class tBorder>
tPointSet<tX> smoothLines(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                          const tBorder& borderPoints, const tBorder& borderPointsTransposed,
                          cPointLines<tX>& points, cPointLines<tX>& pointsTransposed) {
    // The candidate itself keeps its lines; just the two point containers change.
    const tPointSet<tX> setTaken =
        smoothedPoints(candidate, bVerticalLines, borderPoints, borderPointsTransposed);
    std::vector<tPoint<tX>> vecTransposed;
    for (const tPoint<tX>& point : setTaken) vecTransposed.emplace_back(point.y, point.x);
    // Both orientations have to lose the same pixels, or they would no longer describe one set of
    // points.
    points.erase(std::vector<tPoint<tX>>(setTaken.begin(), setTaken.end()));
    pointsTransposed.erase(std::move(vecTransposed));
    return setTaken;
}

}  // namespace

template <class tX>
bool findBorderRanges(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                      const tPointSet<tX>& borderPoints,
                      const tPointSet<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges) {
    // Passes on the lines alone; the candidate's point count plays no part in the ranges.
    return appendBorderRanges(candidate.second, bVerticalLines, borderPoints,
                              borderPointsTransposed, vecLowerRanges, vecUpperRanges);
}

template <class tX>
bool findBorderRanges(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                      const cPointLines<tX>& borderPoints,
                      const cPointLines<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges) {
    return appendBorderRanges(candidate.second, bVerticalLines, borderPoints,
                              borderPointsTransposed, vecLowerRanges, vecUpperRanges);
}

template <class tX>
tPointSet<tX> smoothBorders(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                            const tPointSet<tX>& borderPoints,
                            const tPointSet<tX>& borderPointsTransposed, tPointSet<tX>& points,
                            tPointSet<tX>& pointsTransposed) {
    // The points are chosen in full before the first is erased, so points may be the very set
    // passed as borderPoints.
    const tPointSet<tX> setTaken =
        smoothedPoints(candidate, bVerticalLines, borderPoints, borderPointsTransposed);
    for (const tPoint<tX>& point : setTaken) {
        // setTaken is in image orientation whatever the candidate's direction, so the coordinates
        // are swapped for the transposed set in both cases.
        points.erase(point);
        pointsTransposed.erase(tPoint<tX>(point.y, point.x));
    }
    return setTaken;
}

template <class tX>
tPointSet<tX> smoothBorders(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                            const cPointLines<tX>& borderPoints,
                            const cPointLines<tX>& borderPointsTransposed, cPointLines<tX>& points,
                            cPointLines<tX>& pointsTransposed) {
    return smoothLines(candidate, bVerticalLines, borderPoints, borderPointsTransposed, points,
                       pointsTransposed);
}

template <class tX>
bool findBorderRanges(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                      const cPointRuns<tX>& borderPoints,
                      const cPointRuns<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges) {
    return appendBorderRanges(candidate.second, bVerticalLines, borderPoints,
                              borderPointsTransposed, vecLowerRanges, vecUpperRanges);
}

// The border runs are read and not changed, so a point taken out of points still counts as a
// border point here.
template <class tX>
tPointSet<tX> smoothBorders(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                            const cPointRuns<tX>& borderPoints,
                            const cPointRuns<tX>& borderPointsTransposed, cPointLines<tX>& points,
                            cPointLines<tX>& pointsTransposed) {
    return smoothLines(candidate, bVerticalLines, borderPoints, borderPointsTransposed, points,
                       pointsTransposed);
}

// For lines held in a vector instead of a candidate; the ranges come out in the order of vecLines.
template <class tX>
bool findBorderRanges(const std::vector<tLine<tX>>& vecLines, bool bVerticalLines,
                      const cPointLines<tX>& borderPoints,
                      const cPointLines<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges) {
    return appendBorderRanges(vecLines, bVerticalLines, borderPoints, borderPointsTransposed,
                              vecLowerRanges, vecUpperRanges);
}

template <class tX>
bool findBorderRanges(const std::vector<tLine<tX>>& vecLines, bool bVerticalLines,
                      const cPointRuns<tX>& borderPoints,
                      const cPointRuns<tX>& borderPointsTransposed,
                      std::vector<tBorderRange<tX>>& vecLowerRanges,
                      std::vector<tBorderRange<tX>>& vecUpperRanges) {
    return appendBorderRanges(vecLines, bVerticalLines, borderPoints, borderPointsTransposed,
                              vecLowerRanges, vecUpperRanges);
}

// Instantiates the forms that take a candidate; those over a vector of lines have a macro of their
// own further down. Its last line ends with a semicolon, so the uses have none.
#define QEL_ND2_BORDER_RANGES(tX)                                                               \
    template void integrateLineInAreas<tX>(tCandidateList<tX>&, const tLine<tX>&);              \
    template bool findBorderRanges<tX>(const tCandidateArea<tX>&, bool, const tPointSet<tX>&,   \
                                       const tPointSet<tX>&, std::vector<tBorderRange<tX>>&,    \
                                       std::vector<tBorderRange<tX>>&);                         \
    template tPointSet<tX> smoothBorders<tX>(const tCandidateArea<tX>&, bool,                   \
                                             const tPointSet<tX>&, const tPointSet<tX>&,        \
                                             tPointSet<tX>&, tPointSet<tX>&);                   \
    template bool findBorderRanges<tX>(const tCandidateArea<tX>&, bool, const cPointLines<tX>&, \
                                       const cPointLines<tX>&, std::vector<tBorderRange<tX>>&,  \
                                       std::vector<tBorderRange<tX>>&);                         \
    template tPointSet<tX> smoothBorders<tX>(const tCandidateArea<tX>&, bool,                   \
                                             const cPointLines<tX>&, const cPointLines<tX>&,    \
                                             cPointLines<tX>&, cPointLines<tX>&);               \
    template bool findBorderRanges<tX>(const tCandidateArea<tX>&, bool, const cPointRuns<tX>&,  \
                                       const cPointRuns<tX>&, std::vector<tBorderRange<tX>>&,   \
                                       std::vector<tBorderRange<tX>>&);                         \
    template tPointSet<tX> smoothBorders<tX>(const tCandidateArea<tX>&, bool,                   \
                                             const cPointRuns<tX>&, const cPointRuns<tX>&,      \
                                             cPointLines<tX>&, cPointLines<tX>&);

// unsigned int and unsigned long are distinct types even where they have the same width, so both
// need their instantiations. A further tX has to be added to both macros' uses.
QEL_ND2_BORDER_RANGES(unsigned int)
QEL_ND2_BORDER_RANGES(unsigned long)

#undef QEL_ND2_BORDER_RANGES

#define QEL_ND2_LINE_BORDER_RANGES(tX, tBorder)                                             \
    template bool findBorderRanges<tX>(const std::vector<tLine<tX>>&, bool, const tBorder&, \
                                       const tBorder&, std::vector<tBorderRange<tX>>&,      \
                                       std::vector<tBorderRange<tX>>&);

QEL_ND2_LINE_BORDER_RANGES(unsigned int, cPointLines<unsigned int>)
QEL_ND2_LINE_BORDER_RANGES(unsigned long, cPointLines<unsigned long>)
QEL_ND2_LINE_BORDER_RANGES(unsigned int, cPointRuns<unsigned int>)
QEL_ND2_LINE_BORDER_RANGES(unsigned long, cPointRuns<unsigned long>)

#undef QEL_ND2_LINE_BORDER_RANGES

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
