/*
 * Handles a function of one variable made of polynomials joined at ascending borders: evaluates
 * it, measures its error on data, turns it into a tree of nested if functions and fits it to
 * ranges. A border belongs to the polynomial on its right, so the number of borders at or below a
 * position is the index of its polynomial; the bisection, the sorted walk and the strict
 * comparisons of the tree all keep to this. The error methods sort a copy of the data and walk it
 * with an index that only moves forward. The fit goes from left to right: each polynomial takes
 * the longest run found from the first range not yet covered, and the error it used is carried
 * into the next search.
 */
#include "algorithms/nD1/cSpline.h"

#include <algorithm>
#include <cmath>

#include "algorithms/nD1/cPolynomLinearProgram.h"
#include "algorithms/nD1/nDataErrors.h"
#include "kinds/cConditionLower.h"
#include "kinds/cFunctionIf.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nD1 {

namespace {

// The data ordering, made total by putting not-a-number values after all
// numbers, so that sorting data that hold them stays defined.
bool isLowerValue(double a, double b) {
    // Two not-a-number values are equivalent, as neither is lower than the other; std::sort needs
    // this to hold for its ordering to be valid.
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

template <class tX, class tY>
bool isLowerItem(const cDataPoint<tX, tY>& a, const cDataPoint<tX, tY>& b) {
    if (a.x != b.x) return a.x < b.x;
    return isLowerValue(a.y, b.y);
}

template <class tX, class tY>
bool isLowerItem(const cDataPointRange<tX, tY>& a, const cDataPointRange<tX, tY>& b) {
    if (a.x != b.x) return a.x < b.x;
    if (isLowerValue(a.minY, b.minY)) return true;
    // Only ranges with equivalent lower bounds may go on to the upper ones. Without this test a
    // range with the higher lower bound but the lower upper bound would come out as lower too, and
    // the ordering would contradict itself.
    if (isLowerValue(b.minY, a.minY)) return false;
    return isLowerValue(a.maxY, b.maxY);
}

template <class tItem>
std::vector<tItem> sortedCopy(const std::vector<tItem>& vecItems) {
    std::vector<tItem> vecSorted(vecItems);
    std::sort(vecSorted.begin(), vecSorted.end(),
              [](const tItem& a, const tItem& b) { return isLowerItem(a, b); });
    return vecSorted;
}

// The value of the spline at each item of the sorted sequence, walking the
// polynomials along with the items.
template <class tX, class tY>
class cSortedWalk {
public:
    // Holds the spline by reference, so the spline must outlive the walk and keep its borders
    // while it runs.
    explicit cSortedWalk(const cSpline<tX, tY>& inSpline) : spline(inSpline) {}

    template <class tItem>
    tY operator()(const tItem& item) {
        if (spline.vecPolynoms.empty()) return 0;
        // A loop and not a single step, since neighbouring items may lie several borders apart.
        // With borders 10 and 20, going from item 5 to item 25 moves the index from 0 to 2.
        while (i < spline.vecBorders.size() && static_cast<tY>(item.x) >= spline.vecBorders[i]) {
            ++i;
        }
        // The cap keeps the last polynomial in use should there be as many borders as polynomials
        // or more.
        return spline.vecPolynoms[std::min(i, spline.vecPolynoms.size() - 1)].evalue(item.x);
    }

private:
    const cSpline<tX, tY>& spline;
    // Never goes back, so the items must come with ascending positions and each pass over the data
    // needs a new walk.
    size_t i = 0;
};

// The condition that the variable is lower than the border.
cCondition* lowerThan(cQelVariable* pVariable, double border) {
    // Strictly lower: at the border itself the condition fails and the else branch, the polynomial
    // on the right, is taken.
    return new cConditionLower(new cFunctionVariable(pVariable), new cFunctionValue(border));
}

}  // namespace

// Finds the polynomial by bisection: with borders 10 and 20, position 9 gives 0, position 10 gives
// 1 and position 25 gives 2. There must be at least one polynomial, as the size less one would
// wrap around otherwise; evalue returns 0 before it gets here.
template <class tX, class tY>
size_t cSpline<tX, tY>::getPolynomIndex(const tX& x) const {
    // The number of borders at or below the position.
    const size_t i = static_cast<size_t>(
        std::upper_bound(vecBorders.begin(), vecBorders.end(), static_cast<tY>(x)) -
        vecBorders.begin());
    return std::min(i, vecPolynoms.size() - 1);
}

template <class tX, class tY>
tY cSpline<tX, tY>::evalue(const tX& x) const {
    if (vecPolynoms.empty()) return 0;
    return vecPolynoms[getPolynomIndex(x)].evalue(x);
}

template <class tX, class tY>
std::ostream& cSpline<tX, tY>::print(std::ostream& stream) const {
    if (vecPolynoms.empty()) {
        stream << "no spline" << std::endl;
        return stream;
    }
    stream << "first :";
    vecPolynoms[0].print(stream);
    for (size_t i = 1; i < vecPolynoms.size(); ++i) {
        stream << "from ";
        // A polynomial without a border of its own is still printed, just with no position.
        if (i - 1 < vecBorders.size()) stream << vecBorders[i - 1];
        stream << " :";
        vecPolynoms[i].print(stream);
    }
    stream << std::endl;
    return stream;
}

template <class tX, class tY>
std::pair<unsigned long, tY> cSpline<tX, tY>::evalueError(
    const std::vector<tPoint>& vecPoints) const {
    // The walk needs ascending positions, which the sorted copy provides while the caller's data
    // keep their order.
    return nDataErrors::countAndSum<tY>(sortedCopy(vecPoints), cSortedWalk<tX, tY>(*this));
}

template <class tX, class tY>
tY cSpline<tX, tY>::evalueErrorMax(const std::vector<tPoint>& vecPoints, tY maxError) const {
    return nDataErrors::sumUpTo(sortedCopy(vecPoints), maxError, cSortedWalk<tX, tY>(*this));
}

template <class tX, class tY>
std::pair<unsigned long, tY> cSpline<tX, tY>::evalueError(
    const std::vector<tRange>& vecRanges) const {
    return nDataErrors::countAndSum<tY>(sortedCopy(vecRanges), cSortedWalk<tX, tY>(*this));
}

template <class tX, class tY>
tY cSpline<tX, tY>::evalueErrorMax(const std::vector<tRange>& vecRanges, tY maxError) const {
    return nDataErrors::sumUpTo(sortedCopy(vecRanges), maxError, cSortedWalk<tX, tY>(*this));
}

// Builds the same choice of polynomial as evalue from nested comparisons, each node allocated with
// new and the root returned to the caller. Up to three borders have their trees written out, with
// at most two comparisons on a path; more borders are split around the middle one.
template <class tX, class tY>
cUnderFunction* cSpline<tX, tY>::toQelUnderFunction(cQelVariable* pVariable) const {
    if (vecPolynoms.empty()) return new cFunctionValue(0.0);
    const std::vector<tY>& B = vecBorders;
    // The borders in use, so that polynomial b always exists: 3 polynomials with 5 borders give 2,
    // and the surplus borders are ignored.
    const size_t b = std::min(B.size(), vecPolynoms.size() - 1);
    auto P = [&](size_t i) { return vecPolynoms[i].toQelUnderFunction(pVariable); };
    switch (b) {
        case 0:
            return P(0);
        case 1:
            return new cFunctionIf(lowerThan(pVariable, B[0]), P(0), P(1));
        case 2:
            return new cFunctionIf(lowerThan(pVariable, B[0]), P(0),
                                   new cFunctionIf(lowerThan(pVariable, B[1]), P(1), P(2)));
        case 3:
            return new cFunctionIf(lowerThan(pVariable, B[1]),
                                   new cFunctionIf(lowerThan(pVariable, B[0]), P(0), P(1)),
                                   new cFunctionIf(lowerThan(pVariable, B[2]), P(2), P(3)));
        default:
            break;
    }
    // The first and the last polynomial after two comparisons, the others
    // in balanced trees between them.
    const size_t m = b / 2;
    // Each part has one border fewer than polynomials, as generateSubfunctionTree expects. For b =
    // 4, m is 2: the first part is polynomials 1 and 2 with border B[1], the second is polynomial
    // 3 with none, while B[0], B[2] and B[3] are compared outside the parts. From b = 4 on neither
    // part is empty.
    std::vector<const cPolynom<tX, tY>*> vecFirstPart;
    for (size_t i = 1; i <= m; ++i) vecFirstPart.push_back(&vecPolynoms[i]);
    const std::vector<tY> vecFirstBorders(B.begin() + 1, B.begin() + m);
    std::vector<const cPolynom<tX, tY>*> vecSecondPart;
    for (size_t i = m + 1; i <= b - 1; ++i) vecSecondPart.push_back(&vecPolynoms[i]);
    const std::vector<tY> vecSecondBorders(B.begin() + m + 1, B.begin() + (b - 1));
    cUnderFunction* pFirst =
        new cFunctionIf(lowerThan(pVariable, B[0]), P(0),
                        generateSubfunctionTree(vecFirstPart, vecFirstBorders, pVariable));
    cUnderFunction* pSecond =
        new cFunctionIf(lowerThan(pVariable, B[b - 1]),
                        generateSubfunctionTree(vecSecondPart, vecSecondBorders, pVariable), P(b));
    return new cFunctionIf(lowerThan(pVariable, B[m]), pFirst, pSecond);
}

// Computes the value directly from the factors without building a tree. False means the polynomial
// chosen has too many factors; the output is then left unwritten.
template <class tX, class tY>
bool cSpline<tX, tY>::evalueTree(long long x, tY* pValue) const {
    // Each factor nests its tree about two levels deeper; this many stay far
    // within the evaluation's bound on nesting.
    constexpr size_t uiMaxFactors = 200;
    if (vecPolynoms.empty()) {
        *pValue = 0.0;
        return true;
    }
    const size_t b = std::min(vecBorders.size(), vecPolynoms.size() - 1);
    // The variable's value; the comparisons with the ascending borders
    // choose the polynomial after the last border at or below it.
    const double dX = static_cast<double>(x);
    // Only the first b borders are searched, so the index is at most b and needs no further cap.
    const size_t uiPolynom = static_cast<size_t>(
        std::upper_bound(vecBorders.begin(), vecBorders.begin() + b, dX) - vecBorders.begin());
    const cPolynom<tX, tY>& polynom = vecPolynoms[uiPolynom];
    if (polynom.vecFactors.size() > uiMaxFactors) return false;
    const int iLast = polynom.getLastFactorIndexNotNull();
    double dValue = iLast < 0 ? 0.0 : polynom.vecFactors[iLast];
    // Horner's scheme from the highest factor that is not null downwards. Factors 3, 0, 2 at
    // position 4 give 2, then 8 with nothing added for the null factor, then 3 + 32 = 35.
    for (int i = iLast - 1; i >= 0; --i) {
        const double dProduct = dX * dValue;
        dValue = isEqualNull(polynom.vecFactors[i]) ? dProduct : polynom.vecFactors[i] + dProduct;
    }
    *pValue = dValue;
    return true;
}

// Halves the polynomials at each level, so the depth grows only with the logarithm of their
// number. The borders must be those between neighbouring polynomials of the part, one fewer than
// there are polynomials.
template <class tX, class tY>
cUnderFunction* cSpline<tX, tY>::generateSubfunctionTree(
    const std::vector<const cPolynom<tX, tY>*>& vecPart, const std::vector<tY>& vecPartBorders,
    cQelVariable* pVariable) const {
    const size_t k = vecPart.size();
    if (k == 0) return nullptr;
    if (k == 1 || vecPartBorders.empty()) return vecPart[0]->toQelUnderFunction(pVariable);
    // At least 1 here, so border h - 1 exists. It separates the halves and goes to neither: 3
    // polynomials with 2 borders give h = 1, the first alone below border 0, the other two above
    // it with border 1.
    const size_t h = std::min(k / 2, vecPartBorders.size());
    const std::vector<const cPolynom<tX, tY>*> vecLower(vecPart.begin(), vecPart.begin() + h);
    const std::vector<const cPolynom<tX, tY>*> vecUpper(vecPart.begin() + h, vecPart.end());
    const std::vector<tY> vecLowerBorders(vecPartBorders.begin(), vecPartBorders.begin() + (h - 1));
    const std::vector<tY> vecUpperBorders(vecPartBorders.begin() + h, vecPartBorders.end());
    return new cFunctionIf(lowerThan(pVariable, vecPartBorders[h - 1]),
                           generateSubfunctionTree(vecLower, vecLowerBorders, pVariable),
                           generateSubfunctionTree(vecUpper, vecUpperBorders, pVariable));
}

template <class tX, class tY>
bool cSpline<tX, tY>::evalue(const std::vector<tPoint>& vecPoints) {
    // Fitted apart, so that a failed fit leaves the spline as it was.
    cPolynom<tX, tY> polynom;
    if (!polynom.evalue(vecPoints)) return false;
    vecBorders.clear();
    vecPolynoms.assign(1, polynom);
    return true;
}

// Returns how many ranges, counted in sorted order, the new spline covers. This may be fewer than
// were given, when a search fails or the number of polynomials is reached, and is 0 for invalid
// arguments or when nothing is covered.
template <class tX, class tY>
unsigned long cSpline<tX, tY>::evalueSpline(const std::vector<tRange>& vecRanges,
                                            unsigned int numberOfParameters, tY maxValue,
                                            tY maxError, tY maxErrorPerValue, tY parameterWeight,
                                            unsigned long maxNumberOfPolynoms) {
    if (!cPolynomLinearProgram<tX, tY>::isValidArguments(
            vecRanges, numberOfParameters, maxValue, maxError, maxErrorPerValue, parameterWeight)) {
        return 0;
    }
    const unsigned long n = vecRanges.size();
    // Ranges that come strictly ascending are their own sorted order; others
    // are sorted in a copy.
    const bool bAscending = std::adjacent_find(vecRanges.begin(), vecRanges.end(),
                                               [](const tRange& a, const tRange& b) {
                                                   // Equal neighbours count as not ascending too, so
                                                   // data with duplicates take the way through the
                                                   // copy.
                                                   return !(a < b);
                                               }) == vecRanges.end();
    std::vector<tRange> vecCopy;
    if (!bAscending) {
        vecCopy = vecRanges;
        std::sort(vecCopy.begin(), vecCopy.end());
    }
    const std::vector<tRange>& vecSorted = bAscending ? vecRanges : vecCopy;
    const cPolynomLinearProgram<tX, tY> program(vecSorted, numberOfParameters, maxValue, maxError,
                                                maxErrorPerValue, parameterWeight);
    // The new spline is built apart, so that the former one stays whole until
    // the fit has covered something; an empty one takes it in place, which
    // leaves it empty when nothing is covered and reuses its vectors.
    const bool bInPlace = vecPolynoms.empty() && vecBorders.empty();
    std::vector<cPolynom<tX, tY>> vecApartPolynoms;
    std::vector<tY> vecApartBorders;
    std::vector<cPolynom<tX, tY>>& vecNewPolynoms = bInPlace ? vecPolynoms : vecApartPolynoms;
    std::vector<tY>& vecNewBorders = bInPlace ? vecBorders : vecApartBorders;
    // The error summed over the polynomials so far, which each search gets as already spent.
    // Positions in the sorted ranges are 1-based here, so a last covered position of 0 means none.
    tY previous = 0;
    unsigned long first = 1;
    unsigned long lastCovered = 0;
    unsigned long probeLength = 0;
    while (first <= n) {
        cPolynom<tX, tY> polynom;
        tY error = 0;
        // Success must bring a last covered position not before first: the length below is
        // unsigned, and the loop advances only by it.
        if (!program.findLongestRun(first, previous, lastCovered, polynom.vecFactors, error,
                                    probeLength)) {
            break;
        }
        const unsigned long segmentLength = lastCovered - first + 1;
        probeLength = cPolynomLinearProgram<tX, tY>::probeLengthAfter(segmentLength);
        previous += error;
        // The first polynomial gets no border, so there is always one border fewer than
        // polynomials. If the first run covers ranges 1 to 4, the second polynomial's border is
        // the position of range 5, which it then evaluates itself.
        if (!vecNewPolynoms.empty())
            vecNewBorders.push_back(static_cast<tY>(vecSorted[first - 1].x));
        vecNewPolynoms.push_back(std::move(polynom));
        first = lastCovered + 1;
        // Tested after adding, so a limit of 1 still gives one polynomial; 0 means no limit.
        if (maxNumberOfPolynoms != 0 && vecNewPolynoms.size() >= maxNumberOfPolynoms) break;
    }
    if (lastCovered == 0) return 0;
    if (!bInPlace) {
        vecPolynoms = std::move(vecApartPolynoms);
        vecBorders = std::move(vecApartBorders);
    }
    return lastCovered;
}

// Borders are compared exactly, without tolerance, and the order of the polynomials counts.
template <class tX, class tY>
bool cSpline<tX, tY>::operator==(const cSpline& other) const {
    if (vecPolynoms.size() != other.vecPolynoms.size()) return false;
    for (size_t i = 0; i < vecPolynoms.size(); ++i) {
        if (!(vecPolynoms[i] == other.vecPolynoms[i])) return false;
    }
    return vecBorders == other.vecBorders;
}

template <class tX, class tY>
bool cSpline<tX, tY>::operator!=(const cSpline& other) const {
    return !(*this == other);
}

// The member templates are defined in this source file, so a spline of other types needs its own
// instantiation here to link.
template class cSpline<unsigned int, double>;
template class cSpline<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
