#include "algorithms/nD2/createNSplineBorderAreasForPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "algorithms/nD1/cPolynomLinearProgram.h"
#include "algorithms/nD1/cSpline.h"
#include "algorithms/nD2/cLineCandidates.h"
#include "algorithms/nD2/cPaintedPositions.h"
#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"
#include "algorithms/nD2/cSubtreeColumns.h"
#include "algorithms/nD2/nBorderElements.h"
#include "algorithms/nD2/nBorderRanges.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "kinds/cArea.h"
#include "kinds/cUnderFunction.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

// The weight of the factors' sizes in the fits' objective: small enough to
// leave the fit to the errors.
constexpr double dParameterWeight = 1e-10;

// A candidate's point count, its index in one of the two lists, and whether
// its lines are columns.
using tCandidateRef = std::pair<unsigned long, std::pair<size_t, bool>>;

// Orders candidates by their point count alone.
struct structLowerFirstElement {
    template <class tPair>
    bool operator()(const tPair& first, const tPair& second) const {
        return first.first < second.first;
    }
};

// The coordinate nearest to the value; false for a value that is no
// coordinate of the type (negative, too large, not a number).
template <class tX>
bool toCoordinate(double dValue, tX* pCoordinate) {
    const double dRounded = std::round(dValue);
    // 2^64 or 2^32: the first double past the coordinate type.
    const double dLimit = static_cast<double>(std::numeric_limits<tX>::max() / 2 + 1) * 2.0;
    if (!(dRounded >= 0.0 && dRounded < dLimit)) return false;
    *pCoordinate = static_cast<tX>(dRounded);
    return true;
}

// The evaluated position as a pixel; false for a position that is no pixel
// of the coordinate type (fewer than two entries, or an entry that is no
// coordinate).
template <class tX>
bool toPixel(const cPaintedPositions::structPosition& position, tPoint<tX>* pPixel) {
    if (position.uiEntries < 2) return false;
    tX x = 0;
    tX y = 0;
    if (!toCoordinate(position.dX, &x) || !toCoordinate(position.dY, &y)) return false;
    pPixel->x = x;
    pPixel->y = y;
    return true;
}

// The positions of a read column.
inline unsigned long long countColumnRows(const cSubtreeColumns::structColumn& column) {
    const auto ulFrom = static_cast<unsigned long long>(column.lFrom);
    const auto ulTo = static_cast<unsigned long long>(column.lTo);
    return (column.lFrom <= column.lTo ? ulTo - ulFrom : ulFrom - ulTo) + 1;
}

// The fitted borders of a candidate's subtree over the columns 0 to lLast
// (at x plus xStart): a line subtree along the lower one when there is no
// upper one, else an area subtree between them.
template <class tX>
struct structFittedBorders {
    const nD1::cSpline<tX, double>* pLower;
    const nD1::cSpline<tX, double>* pUpper;
    long long lLast;
    tX xStart;
};

// The columns that the subtree of the borders paints, computed from the
// splines as its nodes compute them, as cSubtreeColumns reads them up to
// the limit; OTHER_SHAPE where that computation is not sure of the same
// values, for which the subtree itself is read.
template <class tX>
cSubtreeColumns::eRead columnsOfBorders(const structFittedBorders<tX>& borders, bool bVerticalLines,
                                        unsigned long long ulLimit,
                                        std::vector<cSubtreeColumns::structColumn>& vecColumns,
                                        unsigned int* pRowEntry, unsigned long long* pPositions) {
    // Rows and image x below this size are integers that doubles hold
    // one by one.
    constexpr long long lExact = 1LL << 53;
    vecColumns.clear();
    *pPositions = 0;
    const auto ulStart = static_cast<unsigned long long>(borders.xStart);
    if (borders.lLast < 0 || ulStart >= static_cast<unsigned long long>(lExact - borders.lLast)) {
        return cSubtreeColumns::eRead::OTHER_SHAPE;
    }
    const nD1::cSpline<tX, double>& lower = *borders.pLower;
    const bool bLine = borders.pUpper == nullptr;
    // A line's function is made for a constant spline too.
    const bool bLowerConstant = !bLine && isConstantSpline(lower);
    const bool bUpperConstant = bLine || isConstantSpline(*borders.pUpper);
    if (bLine && lower.vecPolynoms.empty()) return cSubtreeColumns::eRead::OTHER_SHAPE;
    // A constant bound is held as a double and read back rounded.
    const auto boundOf = [](double dValue) { return toLongLongSaturated(std::round(dValue)); };
    const long long lLowerConstant =
        boundOf(static_cast<double>(bLowerConstant ? getConstantValue(lower) : 0));
    const long long lUpperConstant =
        bLine ? 0 : boundOf(static_cast<double>(getConstantValue(*borders.pUpper)));
    *pRowEntry = bLine ? 0 : (bVerticalLines ? 2 : 1);
    vecColumns.reserve(static_cast<size_t>(
        std::min(static_cast<unsigned long long>(borders.lLast) + 1, ulLimit + 1)));
    for (long long lX = 0;; ++lX) {
        const double dImageX = static_cast<double>(ulStart + static_cast<unsigned long long>(lX));
        cSubtreeColumns::structColumn column{dImageX, dImageX, 0, 0};
        if (bLine) {
            double dRow = 0.0;
            if (!lower.evalueTree(lX, &dRow)) return cSubtreeColumns::eRead::OTHER_SHAPE;
            (bVerticalLines ? column.dSecond : column.dFirst) = dRow;
        } else {
            double dLow = 0.0;
            double dHigh = 0.0;
            if ((!bLowerConstant && !lower.evalueTree(lX, &dLow)) ||
                (!bUpperConstant && !borders.pUpper->evalueTree(lX, &dHigh))) {
                return cSubtreeColumns::eRead::OTHER_SHAPE;
            }
            column.lFrom = bLowerConstant ? lLowerConstant : boundOf(dLow);
            column.lTo = bUpperConstant ? lUpperConstant : boundOf(dHigh);
            if (!(column.lFrom > -lExact && column.lFrom < lExact && column.lTo > -lExact &&
                  column.lTo < lExact)) {
                return cSubtreeColumns::eRead::OTHER_SHAPE;
            }
            (bVerticalLines ? column.dSecond : column.dFirst) = static_cast<double>(column.lFrom);
        }
        vecColumns.push_back(column);
        *pPositions += countColumnRows(column);
        if (*pPositions > ulLimit) return cSubtreeColumns::eRead::TOO_MANY;
        if (lX == borders.lLast) break;
    }
    return cSubtreeColumns::eRead::READ;
}

// The pixels of a read column in the line system: the line and its rows
// from low.y to high that are pixels of the coordinate type (the others
// are none); false when it has no such pixel. Row entry 0 is a column of
// one position.
template <class tX>
bool toColumnPixels(const cSubtreeColumns::structColumn& column, unsigned int uiRowEntry,
                    bool bVerticalLines, tPoint<tX>* pLow, tX* pHigh) {
    if (uiRowEntry == 0) {
        tPoint<tX> pixel;
        if (!toPixel<tX>(cPaintedPositions::structPosition{column.dFirst, column.dSecond, 2},
                         &pixel)) {
            return false;
        }
        *pLow = bVerticalLines ? pixel : tPoint<tX>(pixel.y, pixel.x);
        *pHigh = pLow->y;
        return true;
    }
    tX line = 0;
    if (!toCoordinate(bVerticalLines ? column.dFirst : column.dSecond, &line)) return false;
    // Rows are below 2^53, so the largest row is the type's or that.
    const long long lLargest =
        static_cast<unsigned long long>(std::numeric_limits<tX>::max()) < (1ULL << 53)
            ? static_cast<long long>(std::numeric_limits<tX>::max())
            : (1LL << 53);
    const long long lLow = std::max(std::min(column.lFrom, column.lTo), 0LL);
    const long long lHigh = std::min(std::max(column.lFrom, column.lTo), lLargest);
    if (lLow > lHigh) return false;
    *pLow = tPoint<tX>(line, static_cast<tX>(lLow));
    *pHigh = static_cast<tX>(lHigh);
    return true;
}

// Appends the pixels of a read column in the order the evaluation paints
// them, in the image's orientation.
template <class tX>
void appendColumnPixels(const cSubtreeColumns::structColumn& column, unsigned int uiRowEntry,
                        bool bVerticalLines, std::vector<tPoint<tX>>& vecPixels) {
    tPoint<tX> low;
    tX high = 0;
    if (!toColumnPixels<tX>(column, uiRowEntry, bVerticalLines, &low, &high)) return;
    auto append = [&](const tX& row) {
        vecPixels.push_back(bVerticalLines ? tPoint<tX>(low.x, row) : tPoint<tX>(row, low.x));
    };
    if (column.lFrom <= column.lTo) {
        for (tX row = low.y;; ++row) {
            append(row);
            if (row == high) break;
        }
    } else {
        for (tX row = high;; --row) {
            append(row);
            if (row == low.y) break;
        }
    }
}

// The lines of column x, from itBegin on, of lines sorted by column:
// itBegin becomes the first of them, itEnd the one after the last.
template <class tIterator, class tX>
void columnLines(tIterator& itBegin, tIterator& itEnd, tIterator itLast, const tX& x) {
    itBegin = std::lower_bound(itBegin, itLast, x, [](const auto& line, const tX& column) {
        return line.first.x < column;
    });
    itEnd = itBegin;
    while (itEnd != itLast && itEnd->first.x == x) ++itEnd;
}

// Of the lines of one column (ordered, none touching the next), the most
// that the rows from each of the three starts to any other row hold in
// points less an eighth per row, in one walk over the lines each way.
template <class tIterator>
void bestColumnGains(tIterator itBegin, tIterator itEnd, const double (&adFrom)[3],
                     double (&adBest)[3]) {
    double adPoints[3] = {0.0, 0.0, 0.0};
    for (double& dBest : adBest) dBest = -1.0 / 8.0;
    // Upwards: each line's upper end closes a run of rows from a start.
    for (auto it = itBegin; it != itEnd; ++it) {
        const double dLow = static_cast<double>(it->first.y);
        const double dHigh = static_cast<double>(it->second.y);
        for (int i = 0; i < 3; ++i) {
            if (dHigh < adFrom[i]) continue;
            adPoints[i] += dHigh - std::max(dLow, adFrom[i]) + 1.0;
            adBest[i] = std::max(adBest[i], adPoints[i] - (dHigh - adFrom[i] + 1.0) / 8.0);
        }
    }
    // Downwards: each line's lower end closes a run of rows down from a start.
    for (double& dPoints : adPoints) dPoints = 0.0;
    for (auto it = itEnd; it != itBegin;) {
        --it;
        const double dLow = static_cast<double>(it->first.y);
        const double dHigh = static_cast<double>(it->second.y);
        for (int i = 0; i < 3; ++i) {
            if (dLow > adFrom[i]) continue;
            adPoints[i] += std::min(dHigh, adFrom[i]) - dLow + 1.0;
            adBest[i] = std::max(adBest[i], adPoints[i] - (adFrom[i] - dLow + 1.0) / 8.0);
        }
    }
}

// A line that holds no point, for holds to start with.
template <class tX>
tLine<tX> noLine() {
    return tLine<tX>(tPoint<tX>(0, 1), tPoint<tX>(0, 0));
}

// Whether the set holds the point; the line that held the point before is
// tried first, and last becomes the line that holds it.
template <class tX, class tSet>
bool holds(const tSet& set, const tPoint<tX>& point, tLine<tX>& last) {
    if (last.first.x == point.x && !(point.y < last.first.y) && !(last.second.y < point.y)) {
        return true;
    }
    const auto line = set.findLine(point);
    if (line) last = *line;
    return static_cast<bool>(line);
}

// The sorted points with x and y swapped, sorted. vecStart is working
// storage.
template <class tX>
std::vector<tPoint<tX>> transposedInOrder(const std::vector<tPoint<tX>>& vecSorted,
                                          std::vector<size_t>& vecStart) {
    std::vector<tPoint<tX>> vecOut;
    vecOut.reserve(vecSorted.size());
    for (const tPoint<tX>& point : vecSorted) vecOut.emplace_back(point.y, point.x);
    sortFromRowOrder(vecOut, vecStart);
    return vecOut;
}

// The distinct counts of a list, largest first, each with the first place
// that holds it; a few are found per walk over the list.
class cCountOrder {
public:
    // Starts with the counts of the list, which stays as it is while they
    // are taken.
    void start(const std::vector<unsigned long>& vecInCounts) {
        pCounts = &vecInCounts;
        vecFound.clear();
        uiNext = 0;
        bDone = false;
    }

    // The next count and its place; false after the last.
    bool next(std::pair<unsigned long, size_t>& outNext) {
        if (uiNext == vecFound.size()) {
            if (bDone) return false;
            findBelow();
            if (vecFound.empty()) return false;
        }
        outNext = vecFound[uiNext++];
        return true;
    }

private:
    static constexpr size_t uiPerWalk = 16;

    // The largest uiPerWalk counts below the last one found.
    void findBelow() {
        const bool bBounded = !vecFound.empty();
        const unsigned long ulBound = bBounded ? vecFound.back().first : 0;
        vecFound.clear();
        uiNext = 0;
        const std::vector<unsigned long>& vecCounts = *pCounts;
        for (size_t i = 0; i < vecCounts.size(); ++i) {
            const unsigned long ulCount = vecCounts[i];
            if (bBounded && ulCount >= ulBound) continue;
            if (vecFound.size() == uiPerWalk && ulCount <= vecFound.back().first) continue;
            auto it = vecFound.begin();
            while (it != vecFound.end() && it->first > ulCount) ++it;
            // A count found before keeps its first place.
            if (it != vecFound.end() && it->first == ulCount) continue;
            vecFound.emplace(it, ulCount, i);
            if (vecFound.size() > uiPerWalk) vecFound.pop_back();
        }
        bDone = vecFound.size() < uiPerWalk;
    }

    const std::vector<unsigned long>* pCounts = nullptr;
    std::vector<std::pair<unsigned long, size_t>> vecFound;
    size_t uiNext = 0;
    bool bDone = false;
};

// A candidate by its lines: their hashes, its point count and whether its
// lines are columns.
struct structCandidateKey {
    std::uint64_t ulHash;
    std::uint64_t ulHash2;
    unsigned long ulPoints;
    bool bVerticalLines;

    bool operator==(const structCandidateKey& other) const {
        return ulHash == other.ulHash && ulHash2 == other.ulHash2 && ulPoints == other.ulPoints &&
               bVerticalLines == other.bVerticalLines;
    }
};

struct structCandidateKeyHash {
    size_t operator()(const structCandidateKey& key) const {
        return static_cast<size_t>(key.ulHash ^ (key.bVerticalLines ? 1U : 0U));
    }
};

// The working storage of the builder's candidates: the candidate lists of
// a call's lines, and no more than its largest candidate needs besides.
template <class tX>
struct structCandidateStorage {
    cLineCandidates<tX> vertical;
    cLineCandidates<tX> horizontal;
    std::vector<unsigned long> vecCounts;
    cCountOrder order;
    std::vector<tLine<tX>> vecCandidateLines;
    std::vector<tBorderRange<tX>> vecLowerRanges;
    std::vector<tBorderRange<tX>> vecUpperRanges;
    nD1::cSpline<tX, double> lowerBorder;
    nD1::cSpline<tX, double> upperBorder;
    cSubtreeColumns columns;
    std::vector<cSubtreeColumns::structColumn> vecBorderColumns;
    std::vector<size_t> vecRowStarts;
};

// The spline without polynomials and borders, its vectors kept.
template <class tX>
nD1::cSpline<tX, double>& emptied(nD1::cSpline<tX, double>& spline) {
    spline.vecPolynoms.clear();
    spline.vecBorders.clear();
    return spline;
}

// The candidate storage of a call, taken from the one this thread keeps
// and given back after the call: the calls come by the thousand, most of
// them over a few lines, and would otherwise make their storage anew. The
// storage of a call over many lines is not kept, so what stays is small.
template <class tX>
class cBorrowedStorage {
public:
    explicit cBorrowedStorage(size_t uiLines) : uiLines(uiLines) {
        std::unique_ptr<structCandidateStorage<tX>>& pKept = keptStorage();
        // A call within a call finds none kept and makes its own.
        pStorage = pKept ? std::move(pKept) : std::make_unique<structCandidateStorage<tX>>();
        pStorage->vertical.clear();
        pStorage->horizontal.clear();
    }
    ~cBorrowedStorage() {
        if (uiLines <= uiMaxKeptLines) keptStorage() = std::move(pStorage);
    }
    cBorrowedStorage(const cBorrowedStorage&) = delete;
    cBorrowedStorage& operator=(const cBorrowedStorage&) = delete;

    structCandidateStorage<tX>& get() { return *pStorage; }

private:
    static constexpr size_t uiMaxKeptLines = 1024;

    static std::unique_ptr<structCandidateStorage<tX>>& keptStorage() {
        thread_local std::unique_ptr<structCandidateStorage<tX>> pKept;
        return pKept;
    }

    const size_t uiLines;
    std::unique_ptr<structCandidateStorage<tX>> pStorage;
};

// The border is held by the caller in both orientations, as cPointLines or
// as cPointRuns.
template <class tX, class tBorder>
class cAreaBuilder {
public:
    cAreaBuilder(const cPointLines<tX>& points, cPointLines<tX> inPointsTransposed,
                 const tBorder& borderPoints, const tBorder& borderTransposed,
                 unsigned int uiMaxSplineParameters, double dMaxValue, double dMaxError,
                 double dMaxErrorPerValue, structCandidateStorage<tX>& storage)
        : workingPoints(points),
          borderPoints(borderPoints),
          pointsTransposed(std::move(inPointsTransposed)),
          borderTransposed(borderTransposed),
          uiMaxSplineParameters(uiMaxSplineParameters),
          dMaxValue(dMaxValue),
          dMaxError(dMaxError),
          dMaxErrorPerValue(dMaxErrorPerValue),
          vertical(storage.vertical),
          horizontal(storage.horizontal),
          vecCounts(storage.vecCounts),
          order(storage.order),
          vecCandidateLines(storage.vecCandidateLines),
          vecLowerRanges(storage.vecLowerRanges),
          vecUpperRanges(storage.vecUpperRanges),
          lowerBorder(storage.lowerBorder),
          upperBorder(storage.upperBorder),
          columns(storage.columns),
          vecBorderColumns(storage.vecBorderColumns),
          vecRowStarts(storage.vecRowStarts) {}

    // One pass: true when a subtree was accepted. Otherwise the points at
    // the largest border steps of the smallest candidate go to pSmoothed.
    bool runPass(cQelElement*& pUnderObject, cQelVariable*& pVariableX, cQelVariable*& pVariableY,
                 tPointSet<tX>* pSmoothed);

    const cPointLines<tX>& getWorkingPoints() const { return workingPoints; }
    bool hasPointsLeft() const { return !workingPoints.empty() || !pointsTransposed.empty(); }
    std::list<std::pair<unsigned long, cQelElement*>>& getResults() { return liResults; }

private:
    // A candidate's point count and its place in the vertical list followed
    // by the horizontal one.
    using tCandidateRef = std::pair<unsigned long, size_t>;
    // What a subtree paints: its pixels in the image's orientation, or,
    // when it is read by columns in order, its lines in the line system.
    struct structPainted {
        std::vector<tPoint<tX>> vecPixels;
        std::vector<tLine<tX>> vecLines;
    };

    bool isVertical(const tCandidateRef& ref) const {
        return ref.second < vertical.getNumberOfCandidates();
    }
    tCandidateArea<tX> candidateOf(const tCandidateRef& ref) const;
    // The candidate's lines go to vecCandidateLines.
    void readLines(const tCandidateRef& ref);
    // The key of the candidate whose lines were read last.
    structCandidateKey keyOf(const tCandidateRef& ref) const;
    // The subtree of the candidate of vecCandidateLines, or null when it is
    // rejected; with the number of positions it evaluates and the pixels
    // among them.
    cQelElement* tryCandidate(bool bVerticalLines, unsigned long* pPositions,
                              structPainted& painted);
    // The borders of the candidate of vecCandidateLines and the limit of
    // its test; false when it is rejected before a subtree.
    bool fitBorders(bool bVerticalLines, unsigned long* pLimit, structFittedBorders<tX>& borders);
    // Whether the lower border alone, with each column painted from it up
    // to its range, paints more pixels outside the border than the test of
    // a subtree within the limit allows, or more than the test allows for
    // the points of its columns. It takes the upper border to reach up to
    // each column's range; a fit that stays below it would paint less.
    bool isRefusedByLowerBorder(const std::vector<tBorderRange<tX>>& vecLower,
                                unsigned long ulCovered,
                                const nD1::cSpline<tX, double>& lowerSpline, const tX& xStart,
                                bool bVerticalLines, unsigned long ulLimit) const;
    // Whether no upper border lets the subtree, over any first columns of
    // the lower border's, paint as many pixels among the points as the test
    // asks for: per column the rows from the lower border to any other row
    // gain their points less an eighth per row. The lower border's rows are
    // taken one either way, as the subtree's area may round them otherwise.
    bool cannotPaintEnoughPoints(const std::vector<tBorderRange<tX>>& vecLower,
                                 unsigned long ulCovered,
                                 const nD1::cSpline<tX, double>& lowerSpline, const tX& xStart,
                                 bool bVerticalLines) const;
    // The points of the first uiColumns columns of the ranges (at x plus
    // xStart), counted until there are ulEnough.
    unsigned long countColumnPoints(const std::vector<tBorderRange<tX>>& vecRanges,
                                    size_t uiColumns, const tX& xStart, bool bVerticalLines,
                                    unsigned long ulEnough) const;
    // Whether the subtree paints almost only allowed pixels, and some not
    // yet covered; with the number of positions and the pixels it paints.
    // Read by columns where its shape allows, else evaluated.
    bool testSubtree(cQelElement& subtree, bool bVerticalLines, unsigned long ulLimit,
                     unsigned long* pPositions, structPainted& painted);
    bool testEvaluated(const cQelElement& subtree, bool bVerticalLines, unsigned long ulLimit,
                       unsigned long* pPositions, std::vector<tPoint<tX>>& vecPixels) const;
    // The same test on the subtree's columns, which paint at most the limit.
    bool testColumns(const std::vector<cSubtreeColumns::structColumn>& vecColumns,
                     unsigned int uiRowEntry, unsigned long long ulPositions, bool bVerticalLines,
                     structPainted& painted) const;
    void accept(cQelElement* pSubtree, bool bVerticalLines, unsigned long ulPositions,
                structPainted painted, cQelElement*& pUnderObject, cQelVariable*& pVariableX,
                cQelVariable*& pVariableY);

    cPointLines<tX> workingPoints;
    const tBorder& borderPoints;
    cPointLines<tX> pointsTransposed;
    const tBorder& borderTransposed;
    const unsigned int uiMaxSplineParameters;
    const double dMaxValue;
    const double dMaxError;
    const double dMaxErrorPerValue;
    std::list<std::pair<unsigned long, cQelElement*>> liResults;
    // The candidates of the working points, kept between passes: those of
    // an orientation whose lines did not change are not made again.
    cLineCandidates<tX>& vertical;
    cLineCandidates<tX>& horizontal;
    // How many lines of each orientation are unchanged since the last pass.
    size_t uiVerticalSame = 0;
    size_t uiHorizontalSame = 0;
    // Candidates that were rejected. The border points never change and the
    // working points only shrink, so a candidate with the same lines would
    // be rejected again: its fits and test are not repeated.
    std::unordered_set<structCandidateKey, structCandidateKeyHash> setRejected;
    // Working storage of the candidates, kept from one to the next to spare
    // allocations.
    std::vector<unsigned long>& vecCounts;
    cCountOrder& order;
    std::vector<tLine<tX>>& vecCandidateLines;
    std::vector<tBorderRange<tX>>& vecLowerRanges;
    std::vector<tBorderRange<tX>>& vecUpperRanges;
    // The fits of a candidate's lower and upper border.
    nD1::cSpline<tX, double>& lowerBorder;
    nD1::cSpline<tX, double>& upperBorder;
    cSubtreeColumns& columns;
    std::vector<cSubtreeColumns::structColumn>& vecBorderColumns;
    // Where each row starts when an accepted subtree's pixels are transposed.
    std::vector<size_t>& vecRowStarts;
};

template <class tX, class tBorder>
tCandidateArea<tX> cAreaBuilder<tX, tBorder>::candidateOf(const tCandidateRef& ref) const {
    if (isVertical(ref)) return vertical.getCandidate(ref.second);
    return horizontal.getCandidate(ref.second - vertical.getNumberOfCandidates());
}

template <class tX, class tBorder>
void cAreaBuilder<tX, tBorder>::readLines(const tCandidateRef& ref) {
    if (isVertical(ref)) {
        vertical.getLines(ref.second, vecCandidateLines);
    } else {
        horizontal.getLines(ref.second - vertical.getNumberOfCandidates(), vecCandidateLines);
    }
}

template <class tX, class tBorder>
structCandidateKey cAreaBuilder<tX, tBorder>::keyOf(const tCandidateRef& ref) const {
    const auto hash = cLineCandidates<tX>::hashLines(vecCandidateLines);
    return structCandidateKey{hash.first, hash.second, ref.first, isVertical(ref)};
}

template <class tX, class tBorder>
bool cAreaBuilder<tX, tBorder>::runPass(cQelElement*& pUnderObject, cQelVariable*& pVariableX,
                                        cQelVariable*& pVariableY, tPointSet<tX>* pSmoothed) {
    vertical.collect(workingPoints.getLines(), uiVerticalSame);
    horizontal.collect(pointsTransposed.getLines(), uiHorizontalSame);
    uiVerticalSame = workingPoints.getLines().size();
    uiHorizontalSame = pointsTransposed.getLines().size();
    vecCounts.clear();
    vertical.appendPointCounts(vecCounts);
    horizontal.appendPointCounts(vecCounts);
    const size_t uiCandidates = vecCounts.size();
    // The largest count first, of equal counts the first in the lists: only
    // that one of each count is tried.
    order.start(vecCounts);
    tCandidateRef ref;
    while (order.next(ref) && ref.first != 0) {
        readLines(ref);
        // Until one is rejected no key is needed; once made it is kept.
        std::optional<structCandidateKey> key;
        if (!setRejected.empty()) {
            key = keyOf(ref);
            if (setRejected.count(*key) != 0) continue;
        }
        unsigned long ulPositions = 0;
        structPainted painted;
        cQelElement* pSubtree = tryCandidate(isVertical(ref), &ulPositions, painted);
        if (pSubtree != nullptr) {
            accept(pSubtree, isVertical(ref), ulPositions, std::move(painted), pUnderObject,
                   pVariableX, pVariableY);
            return true;
        }
        setRejected.insert(key ? *key : keyOf(ref));
    }
    if (uiCandidates != 0) {
        // The candidate with the fewest points, of equal counts the first.
        tCandidateRef smallest(vecCounts.front(), 0);
        for (size_t i = 0; i < uiCandidates; ++i) {
            if (vecCounts[i] < smallest.first) smallest = tCandidateRef(vecCounts[i], i);
        }
        const tPointSet<tX> smoothed =
            smoothBorders(candidateOf(smallest), isVertical(smallest), borderPoints,
                          borderTransposed, workingPoints, pointsTransposed);
        if (pSmoothed != nullptr) pSmoothed->insert(smoothed.begin(), smoothed.end());
    }
    return false;
}

template <class tX, class tBorder>
cQelElement* cAreaBuilder<tX, tBorder>::tryCandidate(bool bVerticalLines, unsigned long* pPositions,
                                                     structPainted& painted) {
    unsigned long ulLimit = 0;
    structFittedBorders<tX> borders{};
    if (!fitBorders(bVerticalLines, &ulLimit, borders)) return nullptr;
    // Most subtrees are told by their borders' columns alone: a refused one
    // is then never made, and an accepted one not read.
    unsigned int uiRowEntry = 0;
    unsigned long long ulColumnPositions = 0;
    const cSubtreeColumns::eRead read = columnsOfBorders(
        borders, bVerticalLines, ulLimit, vecBorderColumns, &uiRowEntry, &ulColumnPositions);
    if (read == cSubtreeColumns::eRead::TOO_MANY) return nullptr;
    const bool bRead = read == cSubtreeColumns::eRead::READ;
    if (bRead &&
        !testColumns(vecBorderColumns, uiRowEntry, ulColumnPositions, bVerticalLines, painted)) {
        return nullptr;
    }
    cQelElement* pSubtree = nullptr;
    if (borders.pUpper == nullptr) {
        pSubtree =
            createLineQelObject(bVerticalLines, 0, borders.lLast, *borders.pLower, borders.xStart);
    } else {
        pSubtree = createAreaQelObject(bVerticalLines, 0, borders.lLast, *borders.pLower,
                                       *borders.pUpper, borders.xStart);
    }
    if (bRead) {
        *pPositions = static_cast<unsigned long>(ulColumnPositions);
        return pSubtree;
    }
    if (!testSubtree(*pSubtree, bVerticalLines, ulLimit, pPositions, painted)) {
        pSubtree->deleteObject();
        return nullptr;
    }
    return pSubtree;
}

template <class tX, class tBorder>
bool cAreaBuilder<tX, tBorder>::fitBorders(bool bVerticalLines, unsigned long* pLimit,
                                           structFittedBorders<tX>& borders) {
    std::vector<tBorderRange<tX>>& vecLower = vecLowerRanges;
    std::vector<tBorderRange<tX>>& vecUpper = vecUpperRanges;
    vecLower.clear();
    vecUpper.clear();
    const bool bOnePixelThick = findBorderRanges(vecCandidateLines, bVerticalLines, borderPoints,
                                                 borderTransposed, vecLower, vecUpper);
    if (vecLower.empty()) return false;
    // The test asks for at least two painted pixels among the points: a
    // line subtree over one line paints a single pixel, and no subtree
    // paints more of the points than its columns hold.
    if ((bOnePixelThick && vecLower.size() < 2) ||
        countColumnPoints(vecLower, vecLower.size(), 0, bVerticalLines, 2) < 2) {
        return false;
    }
    const tX xStart = vecLower.front().x;
    *pLimit = 8;
    for (size_t i = 0; i < vecLower.size(); ++i) {
        // The rows from the lower range's first to the upper range's last.
        *pLimit += static_cast<unsigned long>(std::llround(vecUpper[i].maxY - vecLower[i].minY));
        vecLower[i].x -= xStart;
        vecUpper[i].x -= xStart;
    }

    nD1::cSpline<tX, double>& lowerSpline = emptied(lowerBorder);
    const unsigned long ulLowerCovered =
        lowerSpline.evalueSpline(vecLower, uiMaxSplineParameters, dMaxValue, dMaxError,
                                 dMaxErrorPerValue, dParameterWeight, 0);
    if (ulLowerCovered == 0) return false;
    const long long lLowerLast = static_cast<long long>(ulLowerCovered) - 1;
    if (bOnePixelThick) {
        borders = structFittedBorders<tX>{&lowerSpline, nullptr, lLowerLast, xStart};
        return true;
    }
    // The upper fit costs as much as the lower one; most candidates refused
    // for pixels outside the border show that already below their ranges.
    if (isRefusedByLowerBorder(vecLower, ulLowerCovered, lowerSpline, xStart, bVerticalLines,
                               *pLimit) ||
        cannotPaintEnoughPoints(vecLower, ulLowerCovered, lowerSpline, xStart, bVerticalLines)) {
        return false;
    }
    if (vecUpper.size() > ulLowerCovered) vecUpper.resize(ulLowerCovered);
    nD1::cSpline<tX, double>& upperSpline = emptied(upperBorder);
    const unsigned long ulUpperCovered =
        upperSpline.evalueSpline(vecUpper, uiMaxSplineParameters, dMaxValue, dMaxError,
                                 dMaxErrorPerValue, dParameterWeight, 0);
    if (ulUpperCovered == 0) return false;
    const long long lLast = static_cast<long long>(std::min(ulLowerCovered, ulUpperCovered)) - 1;
    // Equal borders make a line subtree.
    borders = structFittedBorders<tX>{
        &lowerSpline, lowerSpline == upperSpline ? nullptr : &upperSpline, lLast, xStart};
    return true;
}

template <class tX, class tBorder>
bool cAreaBuilder<tX, tBorder>::isRefusedByLowerBorder(
    const std::vector<tBorderRange<tX>>& vecLower, unsigned long ulCovered,
    const nD1::cSpline<tX, double>& lowerSpline, const tX& xStart, bool bVerticalLines,
    unsigned long ulLimit) const {
    const tBorder& border = bVerticalLines ? borderPoints : borderTransposed;
    const unsigned long ulAllowed = 2 + ulLimit / 16;
    const double dLimit = static_cast<double>(std::numeric_limits<tX>::max());
    tLine<tX> last = noLine<tX>();
    unsigned long ulOutside = 0;
    // The rows counted as painted; beyond the limit the test refuses too.
    unsigned long ulPainted = 0;
    for (size_t i = 0; i < ulCovered && i < vecLower.size(); ++i) {
        const double dRow = std::round(lowerSpline.evalue(vecLower[i].x));
        // The range starts at the lowest border row that continues the line.
        const double dFirst = vecLower[i].minY + dBorderSlack;
        if (!(dRow >= 0.0 && dRow <= dLimit)) {
            ++ulOutside;
            ++ulPainted;
        } else if (!(dRow < dFirst)) {
            ++ulPainted;
        } else {
            const tX x = vecLower[i].x + xStart;
            for (double dY = dRow; dY < dFirst && ulOutside <= ulAllowed && ulPainted <= ulLimit;
                 dY += 1.0) {
                ++ulPainted;
                if (!holds(border, tPoint<tX>(x, static_cast<tX>(dY)), last)) ++ulOutside;
            }
        }
        if (ulOutside > ulAllowed || ulPainted > ulLimit) return true;
    }
    // The painted pixels among the points are at most the points of the
    // columns; too few of them are refused as well.
    const unsigned long ulNeeded = ulPainted / 8 + 2;
    return countColumnPoints(vecLower, ulCovered, xStart, bVerticalLines, ulNeeded) < ulNeeded;
}

template <class tX, class tBorder>
bool cAreaBuilder<tX, tBorder>::cannotPaintEnoughPoints(
    const std::vector<tBorderRange<tX>>& vecLower, unsigned long ulCovered,
    const nD1::cSpline<tX, double>& lowerSpline, const tX& xStart, bool bVerticalLines) const {
    // Rows and coordinates below this size are exact in doubles.
    constexpr double dExact = 1125899906842624.0;  // 2^50
    const std::vector<tLine<tX>>& vecLines =
        (bVerticalLines ? workingPoints : pointsTransposed).getLines();
    // The lower border's rows as the subtree's function computes them; its
    // tree is made only where the spline cannot tell them without.
    cQelVariable variable(nullptr);
    std::unique_ptr<cUnderFunction> pBorder;
    // The test asks for n / 8 (cut) + 2 of n pixels, so more than n / 8 + 1.
    const double dNeeded = 9.0 / 8.0;
    double dSum = 0.0;
    auto itLine = vecLines.begin();
    for (size_t i = 0; i < ulCovered && i < vecLower.size(); ++i) {
        const tX x = vecLower[i].x + xStart;
        const auto lX = static_cast<long long>(vecLower[i].x);
        double dValue = 0.0;
        if (!lowerSpline.evalueTree(lX, &dValue)) {
            if (!pBorder) pBorder.reset(lowerSpline.toQelUnderFunction(&variable));
            variable.setIntegerValue(lX);
            dValue = pBorder->getValue();
        }
        const double dRow = std::round(dValue);
        if (!(std::fabs(dRow) < dExact) || !(static_cast<double>(x) < dExact)) return false;
        auto itEnd = itLine;
        columnLines(itLine, itEnd, vecLines.end(), x);
        if (itEnd != itLine && !(static_cast<double>(std::prev(itEnd)->second.y) < dExact)) {
            return false;
        }
        // The rows one below, at and one above the border's, each one up.
        const double dBelow = dRow - 1.0;
        const double adFrom[3] = {dBelow, dBelow + 1.0, dBelow + 1.0 + 1.0};
        double adBest[3];
        bestColumnGains(itLine, itEnd, adFrom, adBest);
        double dBest = -std::numeric_limits<double>::infinity();
        for (const double dGain : adBest) dBest = std::max(dBest, dGain);
        dSum += dBest;
        if (dSum >= dNeeded) return false;
    }
    return true;
}

template <class tX, class tBorder>
unsigned long cAreaBuilder<tX, tBorder>::countColumnPoints(
    const std::vector<tBorderRange<tX>>& vecRanges, size_t uiColumns, const tX& xStart,
    bool bVerticalLines, unsigned long ulEnough) const {
    const std::vector<tLine<tX>>& vecLines =
        (bVerticalLines ? workingPoints : pointsTransposed).getLines();
    unsigned long ulPoints = 0;
    auto itLine = vecLines.begin();
    for (size_t i = 0; i < uiColumns && i < vecRanges.size() && ulPoints < ulEnough; ++i) {
        const tX x = vecRanges[i].x + xStart;
        auto itEnd = itLine;
        columnLines(itLine, itEnd, vecLines.end(), x);
        for (auto it = itLine; it != itEnd; ++it) ulPoints += countPoints(*it);
    }
    return ulPoints;
}

template <class tX, class tBorder>
bool cAreaBuilder<tX, tBorder>::testSubtree(cQelElement& subtree, bool bVerticalLines,
                                            unsigned long ulLimit, unsigned long* pPositions,
                                            structPainted& painted) {
    const cSubtreeColumns::eRead read = columns.read(subtree, ulLimit);
    // The builder's subtrees run their rows in the second entry of the line
    // system.
    const unsigned int uiRowEntry = columns.getRowEntry();
    if (read == cSubtreeColumns::eRead::OTHER_SHAPE ||
        (uiRowEntry != 0 && uiRowEntry != (bVerticalLines ? 2U : 1U))) {
        return testEvaluated(subtree, bVerticalLines, ulLimit, pPositions, painted.vecPixels);
    }
    *pPositions = columns.getNumberOfPositions();
    if (read == cSubtreeColumns::eRead::TOO_MANY) return false;
    return testColumns(columns.getColumns(), uiRowEntry, columns.getNumberOfPositions(),
                       bVerticalLines, painted);
}

template <class tX, class tBorder>
bool cAreaBuilder<tX, tBorder>::testColumns(
    const std::vector<cSubtreeColumns::structColumn>& vecColumns, unsigned int uiRowEntry,
    unsigned long long ulPositions, bool bVerticalLines, structPainted& painted) const {
    if (ulPositions < 1) return false;
    const tBorder& border = bVerticalLines ? borderPoints : borderTransposed;
    const cPointLines<tX>& lines = bVerticalLines ? workingPoints : pointsTransposed;
    unsigned long long ulOutsideBorder = 0;
    unsigned long long ulInPoints = 0;
    std::vector<tLine<tX>>& vecLines = painted.vecLines;
    // The pixels go as lines while each column lies after the one before:
    // a line per column at most, so the vector is made once.
    vecLines.reserve(vecColumns.size());
    bool bInOrder = true;
    // The columns mostly come in order: each search starts where the last ended.
    size_t uiLinesHint = 0;
    for (const cSubtreeColumns::structColumn& column : vecColumns) {
        const unsigned long long ulRows = countColumnRows(column);
        tPoint<tX> low;
        tX high = 0;
        if (!toColumnPixels<tX>(column, uiRowEntry, bVerticalLines, &low, &high)) {
            ulOutsideBorder += ulRows;
            continue;
        }
        ulOutsideBorder += ulRows - border.countRows(low, high);
        ulInPoints += lines.countRows(low, high, uiLinesHint);
        bInOrder = bInOrder && (vecLines.empty() || vecLines.back().first.x < low.x);
        if (bInOrder) vecLines.emplace_back(low, tPoint<tX>(low.x, high));
    }
    if (!(ulOutsideBorder <= 2 + ulPositions / 16 && ulInPoints >= ulPositions / 8 + 2)) {
        return false;
    }
    if (bInOrder) return true;
    vecLines.clear();
    painted.vecPixels.reserve(ulPositions);
    for (const cSubtreeColumns::structColumn& column : vecColumns) {
        appendColumnPixels(column, uiRowEntry, bVerticalLines, painted.vecPixels);
    }
    return true;
}

template <class tX, class tBorder>
bool cAreaBuilder<tX, tBorder>::testEvaluated(const cQelElement& subtree, bool bVerticalLines,
                                              unsigned long ulLimit, unsigned long* pPositions,
                                              std::vector<tPoint<tX>>& vecPixels) const {
    cPaintedPositions positions(ulLimit + 1, 16 * ulLimit);
    if (!subtree.evalueObjectSimple(positions, 0)) return false;
    const unsigned long ulPositions = positions.getPositions().size();
    *pPositions = ulPositions;
    if (ulPositions < 1 || ulPositions > ulLimit) return false;
    unsigned long ulOutsideBorder = 0;
    unsigned long ulInPoints = 0;
    tLine<tX> borderLine = noLine<tX>();
    tLine<tX> pointsLine = noLine<tX>();
    vecPixels.reserve(ulPositions);
    for (const auto& position : positions.getPositions()) {
        tPoint<tX> pixel;
        if (!toPixel<tX>(position, &pixel)) {
            ++ulOutsideBorder;
            continue;
        }
        // Looked up in the sets of the candidate's lines, which the
        // positions come along.
        if (bVerticalLines) {
            if (!holds(borderPoints, pixel, borderLine)) ++ulOutsideBorder;
            if (holds(workingPoints, pixel, pointsLine)) ++ulInPoints;
        } else {
            const tPoint<tX> transposed(pixel.y, pixel.x);
            if (!holds(borderTransposed, transposed, borderLine)) ++ulOutsideBorder;
            if (holds(pointsTransposed, transposed, pointsLine)) ++ulInPoints;
        }
        vecPixels.push_back(pixel);
    }
    return ulOutsideBorder <= 2 + ulPositions / 16 && ulInPoints >= ulPositions / 8 + 2;
}

template <class tX, class tBorder>
void cAreaBuilder<tX, tBorder>::accept(cQelElement* pSubtree, bool bVerticalLines,
                                       unsigned long ulPositions, structPainted painted,
                                       cQelElement*& pUnderObject, cQelVariable*& pVariableX,
                                       cQelVariable*& pVariableY) {
    cPoint* pPoint = static_cast<cPoint*>(pSubtree->getNextQelElement('p'));
    cQelVariable* pFirst = pPoint->getPosition()->getVariable(1);
    cQelVariable* pSecond = pPoint->getPosition()->getVariable(2);
    // The first subtree takes the under-object, later ones a copy of it as
    // it stands in the first.
    cQelElement* pTaken = liResults.empty() ? pUnderObject : pUnderObject->copy(0);
    pTaken->replaceVariable(pVariableX, pFirst);
    pTaken->replaceVariable(pVariableY, pSecond);
    if (liResults.empty()) {
        pVariableX = pFirst;
        pVariableY = pSecond;
    }
    pSubtree->overwriteObjectWithObject(pTaken, 'u', pPoint->getNumberOfElement(false), true, true);
    liResults.emplace_back(ulPositions, pSubtree);
    if (painted.vecPixels.empty()) {
        // The lines are in the line system; the other orientation takes
        // them transposed.
        const cPointLines<tX> paintedLines(std::move(painted.vecLines));
        cPointLines<tX>& lineSystem = bVerticalLines ? workingPoints : pointsTransposed;
        cPointLines<tX>& other = bVerticalLines ? pointsTransposed : workingPoints;
        const size_t uiLineSystemSame = lineSystem.eraseLines(paintedLines.getLines());
        // Both orientations hold the same points: when none are left in one,
        // none are in the other, and its lines need no transposing.
        size_t uiOtherSame = 0;
        if (lineSystem.empty()) {
            other = cPointLines<tX>();
        } else {
            uiOtherSame = other.eraseLines(paintedLines.transposed().getLines());
        }
        uiVerticalSame = bVerticalLines ? uiLineSystemSame : uiOtherSame;
        uiHorizontalSame = bVerticalLines ? uiOtherSame : uiLineSystemSame;
        return;
    }
    std::vector<tPoint<tX>>& vecPixels = painted.vecPixels;
    // The pixels come sorted in the orientation of the subtree's lines; the
    // other orientation is sorted from that one without comparisons.
    std::vector<tPoint<tX>> vecTransposed;
    if (std::is_sorted(vecPixels.begin(), vecPixels.end())) {
        vecTransposed = transposedInOrder(vecPixels, vecRowStarts);
    } else {
        vecTransposed.reserve(vecPixels.size());
        for (const tPoint<tX>& pixel : vecPixels) vecTransposed.emplace_back(pixel.y, pixel.x);
        if (std::is_sorted(vecTransposed.begin(), vecTransposed.end())) {
            vecPixels = transposedInOrder(vecTransposed, vecRowStarts);
        }
    }
    uiVerticalSame = workingPoints.erase(std::move(vecPixels));
    if (workingPoints.empty()) {
        pointsTransposed = cPointLines<tX>();
        uiHorizontalSame = 0;
        return;
    }
    uiHorizontalSame = pointsTransposed.erase(std::move(vecTransposed));
}

// 1024 times the largest coordinate of a border point; 1024 when it is 0.
template <class tBorder>
double deriveMaxValue(const tBorder& borderPoints) {
    const auto largest = borderPoints.getLargestCoordinate();
    return largest == 0 ? 1024.0 : 1024.0 * static_cast<double>(largest);
}

cQelElement* joinResults(std::list<std::pair<unsigned long, cQelElement*>>& liResults) {
    if (liResults.empty()) return nullptr;
    if (liResults.size() == 1) return liResults.front().second;
    // Stable: of equal numbers the later accepted subtree comes first.
    liResults.sort(lowerFirstNumber);
    std::list<cQelElement*> liElements;
    for (auto it = liResults.rbegin(); it != liResults.rend(); ++it) {
        liElements.push_back(it->second);
    }
    return new cList(liElements, nullptr);
}

// Whether the arguments leave nothing to build.
bool isRefused(bool bEmpty, const cQelElement* pUnderObject, const cQelVariable* pVariableX,
               const cQelVariable* pVariableY, unsigned int uiMaxSplineParameters, double dMaxValue,
               double dMaxError, double dMaxErrorPerValue) {
    return !(dMaxErrorPerValue >= 0.0) || bEmpty || pUnderObject == nullptr ||
           pVariableX == nullptr || pVariableY == nullptr || uiMaxSplineParameters == 0 ||
           !(dMaxError >= 0.0) || !(dMaxValue >= 0.0);
}

// The fits remember their bases and start from them while it lives, and
// forget them when it is made and when it is gone.
template <class tX>
struct cRememberedBasesScope {
    cRememberedBasesScope() { nD1::cPolynomLinearProgram<tX, double>::rememberBases(true); }
    ~cRememberedBasesScope() { nD1::cPolynomLinearProgram<tX, double>::rememberBases(false); }
    cRememberedBasesScope(const cRememberedBasesScope&) = delete;
    cRememberedBasesScope& operator=(const cRememberedBasesScope&) = delete;
};

// The passes over the checked arguments; the border comes in both
// orientations, the points' transposed copy is the builder's own.
template <class tX, class tBorder>
cQelElement* buildAreas(const cPointLines<tX>& points, cPointLines<tX> pointsTransposed,
                        const tBorder& borderPoints, const tBorder& borderTransposed,
                        cQelElement* pUnderObject, cQelVariable* pVariableX,
                        cQelVariable* pVariableY, unsigned int uiMaxSplineParameters,
                        tPointSet<tX>* pOutMissingPoints, double dMaxValue, double dMaxError,
                        double dMaxErrorPerValue) {
    if (dMaxValue == 0.0) dMaxValue = deriveMaxValue(borderPoints);
    // The fits start from bases of this call's own fits alone, so that the
    // result depends on the arguments only.
    const cRememberedBasesScope<tX> ownBases;
    cBorrowedStorage<tX> storage(points.getLines().size() + pointsTransposed.getLines().size());
    cAreaBuilder<tX, tBorder> builder(points, std::move(pointsTransposed), borderPoints,
                                      borderTransposed, uiMaxSplineParameters, dMaxValue, dMaxError,
                                      dMaxErrorPerValue, storage.get());
    while (builder.hasPointsLeft() &&
           builder.runPass(pUnderObject, pVariableX, pVariableY, pOutMissingPoints)) {
    }
    if (pOutMissingPoints != nullptr) builder.getWorkingPoints().insertInto(*pOutMissingPoints);
    return joinResults(builder.getResults());
}

}  // namespace

template <class tX>
cQelElement* createNSplineBorderAreasForPoints(
    const cPointLines<tX>& points, const cPointLines<tX>& borderPoints, cQelElement* pUnderObject,
    cQelVariable* pVariableX, cQelVariable* pVariableY, unsigned int uiMaxSplineParameters,
    std::set<nD1::cDataPoint<tX, tX>>* pOutMissingPoints, double dMaxValue, double dMaxError,
    double dMaxErrorPerValue) {
    if (isRefused(points.empty() || borderPoints.empty(), pUnderObject, pVariableX, pVariableY,
                  uiMaxSplineParameters, dMaxValue, dMaxError, dMaxErrorPerValue)) {
        return nullptr;
    }
    cPointLines<tX> pointsTransposed = points.transposed();
    if (&borderPoints == &points) {
        const cPointLines<tX> borderTransposed = pointsTransposed;
        return buildAreas(points, std::move(pointsTransposed), borderPoints, borderTransposed,
                          pUnderObject, pVariableX, pVariableY, uiMaxSplineParameters,
                          pOutMissingPoints, dMaxValue, dMaxError, dMaxErrorPerValue);
    }
    const cPointLines<tX> borderTransposed = borderPoints.transposed();
    return buildAreas(points, std::move(pointsTransposed), borderPoints, borderTransposed,
                      pUnderObject, pVariableX, pVariableY, uiMaxSplineParameters,
                      pOutMissingPoints, dMaxValue, dMaxError, dMaxErrorPerValue);
}

template <class tX>
cQelElement* createNSplineBorderAreasForPoints(
    const cPointLines<tX>& points, const cPointRuns<tX>& borderColumns,
    const cPointRuns<tX>& borderRows, cQelElement* pUnderObject, cQelVariable* pVariableX,
    cQelVariable* pVariableY, unsigned int uiMaxSplineParameters,
    std::set<nD1::cDataPoint<tX, tX>>* pOutMissingPoints, double dMaxValue, double dMaxError,
    double dMaxErrorPerValue) {
    if (isRefused(points.empty() || borderColumns.empty(), pUnderObject, pVariableX, pVariableY,
                  uiMaxSplineParameters, dMaxValue, dMaxError, dMaxErrorPerValue)) {
        return nullptr;
    }
    return buildAreas(points, points.transposed(), borderColumns, borderRows, pUnderObject,
                      pVariableX, pVariableY, uiMaxSplineParameters, pOutMissingPoints, dMaxValue,
                      dMaxError, dMaxErrorPerValue);
}

template <class tX>
cQelElement* createNSplineBorderAreasForPoints(
    const std::set<nD1::cDataPoint<tX, tX>>& points,
    const std::set<nD1::cDataPoint<tX, tX>>& borderPoints, cQelElement* pUnderObject,
    cQelVariable* pVariableX, cQelVariable* pVariableY, unsigned int uiMaxSplineParameters,
    std::set<nD1::cDataPoint<tX, tX>>* pOutMissingPoints, double dMaxValue, double dMaxError,
    double dMaxErrorPerValue) {
    const cPointLines<tX> pointLines(points);
    if (&borderPoints == &points) {
        return createNSplineBorderAreasForPoints(
            pointLines, pointLines, pUnderObject, pVariableX, pVariableY, uiMaxSplineParameters,
            pOutMissingPoints, dMaxValue, dMaxError, dMaxErrorPerValue);
    }
    const cPointLines<tX> borderLines(borderPoints);
    return createNSplineBorderAreasForPoints(pointLines, borderLines, pUnderObject, pVariableX,
                                             pVariableY, uiMaxSplineParameters, pOutMissingPoints,
                                             dMaxValue, dMaxError, dMaxErrorPerValue);
}

template cQelElement* createNSplineBorderAreasForPoints<unsigned int>(
    const std::set<nD1::cDataPoint<unsigned int, unsigned int>>&,
    const std::set<nD1::cDataPoint<unsigned int, unsigned int>>&, cQelElement*, cQelVariable*,
    cQelVariable*, unsigned int, std::set<nD1::cDataPoint<unsigned int, unsigned int>>*, double,
    double, double);
template cQelElement* createNSplineBorderAreasForPoints<unsigned long>(
    const std::set<nD1::cDataPoint<unsigned long, unsigned long>>&,
    const std::set<nD1::cDataPoint<unsigned long, unsigned long>>&, cQelElement*, cQelVariable*,
    cQelVariable*, unsigned int, std::set<nD1::cDataPoint<unsigned long, unsigned long>>*, double,
    double, double);
template cQelElement* createNSplineBorderAreasForPoints<unsigned int>(
    const cPointLines<unsigned int>&, const cPointLines<unsigned int>&, cQelElement*, cQelVariable*,
    cQelVariable*, unsigned int, std::set<nD1::cDataPoint<unsigned int, unsigned int>>*, double,
    double, double);
template cQelElement* createNSplineBorderAreasForPoints<unsigned long>(
    const cPointLines<unsigned long>&, const cPointLines<unsigned long>&, cQelElement*,
    cQelVariable*, cQelVariable*, unsigned int,
    std::set<nD1::cDataPoint<unsigned long, unsigned long>>*, double, double, double);
template cQelElement* createNSplineBorderAreasForPoints<unsigned int>(
    const cPointLines<unsigned int>&, const cPointRuns<unsigned int>&,
    const cPointRuns<unsigned int>&, cQelElement*, cQelVariable*, cQelVariable*, unsigned int,
    std::set<nD1::cDataPoint<unsigned int, unsigned int>>*, double, double, double);
template cQelElement* createNSplineBorderAreasForPoints<unsigned long>(
    const cPointLines<unsigned long>&, const cPointRuns<unsigned long>&,
    const cPointRuns<unsigned long>&, cQelElement*, cQelVariable*, cQelVariable*, unsigned int,
    std::set<nD1::cDataPoint<unsigned long, unsigned long>>*, double, double, double);

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
