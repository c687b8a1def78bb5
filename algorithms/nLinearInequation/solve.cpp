/*
 * Narrows the X ranges round by round, reading each constraint as X terms + constant = Y terms.
 * Each round copies the constraints, folds fixed unknowns into the constants, drops unused
 * columns, passes the rest through crateDiagonalForm and turns the rows into inequations for
 * reduceBounderies. The column numbers filled while dropping columns lead the inequations back to
 * the full range vectors, which are the state carried from round to round. When these rounds stop
 * helping, the inequations of the unreduced constraints get a try before the search ends.
 */
#include "algorithms/nLinearInequation/solve.h"

#include <algorithm>

#include "algorithms/nLinearInequation/crateDiagonalForm.h"
#include "algorithms/nLinearInequation/reduceBounderies.h"

namespace qel {
namespace algorithms {
namespace nLinearInequation {

namespace {

// Reads positions past the end as 0, so constraints with factor vectors of different lengths can
// share one set of columns.
template <class tNumber>
tNumber entry(const std::vector<tNumber>& vecFactors, size_t index) {
    return index < vecFactors.size() ? vecFactors[index] : 0;
}

// The columns below count in which some constraint has a factor other
// than 0.
template <class tNumber, class tGetFactors>
std::vector<long> usedColumns(const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
                              size_t count, tGetFactors getFactors) {
    // Columns come out ascending and once each, since the inner loop stops at the first constraint
    // that uses the column. The comparison with 0 is exact, so a tiny rounding remainder keeps a
    // column in use.
    std::vector<long> vecUsed;
    for (size_t column = 0; column < count; ++column) {
        for (const cLinearConstrainFix<tNumber>& constraint : vecConstraints) {
            if (entry(getFactors(constraint), column) != 0) {
                vecUsed.push_back(static_cast<long>(column));
                break;
            }
        }
    }
    return vecUsed;
}

// Looks at the factors only: a constraint with nothing left but a constant counts as empty as
// well.
template <class tNumber>
bool isEmpty(const cLinearConstrainFix<tNumber>& constraint) {
    const auto isZero = [](const tNumber& factor) { return factor == 0; };
    return std::all_of(constraint.vecFactorsX.begin(), constraint.vecFactorsX.end(), isZero) &&
           std::all_of(constraint.vecFactorsY.begin(), constraint.vecFactorsY.end(), isZero);
}

// Guards the outer loop of the solver against endless narrowing by ever
// smaller steps.
constexpr unsigned long MAX_SOLVE_ROUNDS_PER_FACTOR = 1000;

}  // namespace

// The first constraint sets how many X columns are considered, and the number of constraints sets
// how many Y columns are, which fits one Y unknown per constraint. Both number vectors are cleared
// first, so they end up empty for empty input.
template <class tNumber>
std::vector<cLinearConstrainFix<tNumber>> reduceNullFactors(
    const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints, std::vector<long>& vecNumbersX,
    std::vector<long>& vecNumbersY, unsigned long start) {
    vecNumbersX.clear();
    vecNumbersY.clear();
    std::vector<cLinearConstrainFix<tNumber>> vecResult;
    if (vecConstraints.empty()) return vecResult;
    vecNumbersX =
        usedColumns(vecConstraints, vecConstraints.front().vecFactorsX.size(),
                    [](const cLinearConstrainFix<tNumber>& c) -> const std::vector<tNumber>& {
                        return c.vecFactorsX;
                    });
    vecNumbersY =
        usedColumns(vecConstraints, vecConstraints.size(),
                    [](const cLinearConstrainFix<tNumber>& c) -> const std::vector<tNumber>& {
                        return c.vecFactorsY;
                    });
    if (start >= vecNumbersX.size()) start = 0;
    if (!vecNumbersX.empty()) {
        // With kept columns 0, 2, 5 and start 1 the order becomes 0, 5, 2. A start past the end
        // has been set to 0 above, and the check for an empty vector keeps begin() + 1 from
        // running past the end.
        std::rotate(vecNumbersX.begin() + start, vecNumbersX.begin() + start + 1,
                    vecNumbersX.end());
    }
    vecResult.reserve(vecConstraints.size());
    for (const cLinearConstrainFix<tNumber>& constraint : vecConstraints) {
        cLinearConstrainFix<tNumber> reduced(static_cast<unsigned int>(vecNumbersX.size()),
                                             static_cast<unsigned int>(vecNumbersY.size()));
        reduced.constant = constraint.constant;
        for (size_t j = 0; j < vecNumbersX.size(); ++j) {
            reduced.vecFactorsX[j] = entry(constraint.vecFactorsX, vecNumbersX[j]);
        }
        for (size_t i = 0; i < vecNumbersY.size(); ++i) {
            reduced.vecFactorsY[i] = entry(constraint.vecFactorsY, vecNumbersY[i]);
        }
        vecResult.push_back(std::move(reduced));
    }
    for (size_t i = 0; i < vecResult.size();) {
        // The last constraint fills the gap, so i stays put to have the newcomer checked too. The
        // order of the constraints is not kept.
        if (isEmpty(vecResult[i])) {
            vecResult[i] = std::move(vecResult.back());
            vecResult.pop_back();
        } else {
            ++i;
        }
    }
    return vecResult;
}

// The X terms stand on the same side as the constant, so a fixed value is added: with x fixed at
// 3, factor 2 and constant 1, the constant becomes 7 and the factor 0. Numbers without a range, or
// whose range is not fixed, stay in the set, which therefore holds the unknowns still open
// afterwards.
template <class tNumber>
std::vector<cLinearConstrainFix<tNumber>>& nullConstantXFactors(
    std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<cRangeFactor<tNumber>>& vecRangesX, std::set<unsigned long>& setNumbersX) {
    for (auto it = setNumbersX.begin(); it != setNumbersX.end();) {
        const unsigned long number = *it;
        if (number >= vecRangesX.size() || !vecRangesX[number].isFixed()) {
            ++it;
            continue;
        }
        const tNumber value = vecRangesX[number].min;
        for (cLinearConstrainFix<tNumber>& constraint : vecConstraints) {
            if (number >= constraint.vecFactorsX.size()) continue;
            constraint.constant += value * constraint.vecFactorsX[number];
            constraint.vecFactorsX[number] = 0;
        }
        it = setNumbersX.erase(it);
    }
    return vecConstraints;
}

// The Y terms stand on the other side from the constant, hence the subtraction: y fixed at 4 with
// factor 1 turns the constant 7 into 3.
template <class tNumber>
std::vector<cLinearConstrainFix<tNumber>>& nullConstantYFactors(
    std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<cRangeFactor<tNumber>>& vecRangesY) {
    for (size_t i = 0; i < vecRangesY.size(); ++i) {
        if (!vecRangesY[i].isFixed()) continue;
        const tNumber value = vecRangesY[i].min;
        for (cLinearConstrainFix<tNumber>& constraint : vecConstraints) {
            if (i >= constraint.vecFactorsY.size()) continue;
            constraint.constant -= value * constraint.vecFactorsY[i];
            constraint.vecFactorsY[i] = 0;
        }
    }
    return vecConstraints;
}

// Splits the equality into two "at least" statements, a and its negation b. For 2x + 1 = y, a is
// 2x - y >= -1 and b is -2x + y >= 1. Factors beyond the given column numbers are left out.
template <class tNumber>
std::vector<cInequation<tNumber>> fixInequationsToInequations(
    const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<long>& vecNumbersX, const std::vector<long>& vecNumbersY) {
    std::vector<cInequation<tNumber>> vecResult;
    vecResult.reserve(2 * vecConstraints.size());
    for (const cLinearConstrainFix<tNumber>& constraint : vecConstraints) {
        cInequation<tNumber> a;
        cInequation<tNumber> b;
        a.constant = -constraint.constant;
        b.constant = constraint.constant;
        const size_t endX = std::min(constraint.vecFactorsX.size(), vecNumbersX.size());
        for (size_t j = 0; j < endX; ++j) {
            const tNumber factor = constraint.vecFactorsX[j];
            if (factor == 0) continue;
            a.vecFactors.push_back(factor);
            b.vecFactors.push_back(-factor);
            a.vecIndexes.push_back(vecNumbersX[j]);
            b.vecIndexes.push_back(vecNumbersX[j]);
        }
        const size_t endY = std::min(constraint.vecFactorsY.size(), vecNumbersY.size());
        for (size_t i = 0; i < endY; ++i) {
            const tNumber factor = constraint.vecFactorsY[i];
            if (factor == 0) continue;
            a.vecFactors.push_back(-factor);
            b.vecFactors.push_back(factor);
            // The complement keeps Y column 0 (code -1) apart from X column 0.
            a.vecIndexes.push_back(~vecNumbersY[i]);
            b.vecIndexes.push_back(~vecNumbersY[i]);
        }
        // bPositive changes only the order of the pair, not what it states. The order still
        // matters to reduceBounderies, which starts at the second inequation and uses each new
        // bound at once.
        if (constraint.bPositive) {
            vecResult.push_back(std::move(a));
            vecResult.push_back(std::move(b));
        } else {
            vecResult.push_back(std::move(b));
            vecResult.push_back(std::move(a));
        }
    }
    return vecResult;
}

template <class tNumber, class tX>
std::vector<cRangeFactor<tNumber>> solve(
    const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<nD1::cDataPointRange<tX, tNumber>>& vecDataRanges) {
    if (vecConstraints.empty()) return {};
    const unsigned int nX = vecConstraints.front().uiNumberOfX;
    std::vector<cRangeFactor<tNumber>> vecRangesX(nX);
    std::vector<cRangeFactor<tNumber>> vecRangesY;
    vecRangesY.reserve(vecDataRanges.size());
    // Data range i becomes the range of Y unknown i, so the data ranges must be in the order of
    // the constraints' Y columns. Both ends start out finite.
    for (const nD1::cDataPointRange<tX, tNumber>& range : vecDataRanges) {
        vecRangesY.push_back({range.minY, false, range.maxY, false});
    }
    // The inequations of the given constraints, for the full rounds.
    std::vector<long> vecAllX(nX);
    for (unsigned int j = 0; j < nX; ++j) vecAllX[j] = j;
    std::vector<long> vecAllY(vecConstraints.size());
    for (size_t i = 0; i < vecAllY.size(); ++i) vecAllY[i] = static_cast<long>(i);
    const std::vector<cInequation<tNumber>> vecAllInequations =
        fixInequationsToInequations(vecConstraints, vecAllX, vecAllY);

    // k selects the X column that is moved last in a round. countdown holds how many rounds in a
    // row may pass without a change before the full inequations are tried.
    unsigned long k = 0;
    unsigned long countdown = nX;
    const unsigned long maxRounds = MAX_SOLVE_ROUNDS_PER_FACTOR * (nX + 1ul);
    std::vector<long> vecNumbersX;
    std::vector<long> vecNumbersY;
    for (unsigned long round = 0; round < maxRounds; ++round) {
        // Starts again from the given constraints, because the steps below overwrite factors and
        // constants, and ranges fixed in earlier rounds have to be folded in anew.
        std::vector<cLinearConstrainFix<tNumber>> vecWork(vecConstraints);
        std::set<unsigned long> setOpen;
        for (unsigned int j = 0; j < nX; ++j) setOpen.insert(j);
        nullConstantXFactors(vecWork, vecRangesX, setOpen);
        nullConstantYFactors(vecWork, vecRangesY);
        std::vector<cLinearConstrainFix<tNumber>> vecReduced =
            reduceNullFactors(vecWork, vecNumbersX, vecNumbersY, k);
        if (vecReduced.empty() || setOpen.empty()) break;
        // reduceNullFactors has already treated a k past the end as 0, but only in its own copy.
        // Repeating that here lets the next round go on with column 1.
        if (k >= vecReduced.front().vecFactorsX.size()) k = 0;
        crateDiagonalForm(vecReduced);
        const std::vector<cInequation<tNumber>> vecInequations =
            fixInequationsToInequations(vecReduced, vecNumbersX, vecNumbersY);
        if (reduceBounderies(vecInequations, vecRangesX, vecRangesY)) {
            countdown = setOpen.size();
        } else if (countdown <= 1) {
            // With countdown at 3, the third unchanged round in a row arrives here. A gain from
            // the full inequations gives the reduced rounds a new countdown; without one, the
            // ranges are final.
            if (!reduceBounderies(vecAllInequations, vecRangesX, vecRangesY)) break;
            countdown = setOpen.size();
        } else {
            --countdown;
        }
        ++k;
    }
    return vecRangesX;
}

// The template bodies live in this source file, so only the types instantiated here can be used
// elsewhere: double values, and for solve data points with unsigned int or unsigned long x.
template std::vector<cLinearConstrainFix<double>> reduceNullFactors(
    const std::vector<cLinearConstrainFix<double>>&, std::vector<long>&, std::vector<long>&,
    unsigned long);
template std::vector<cLinearConstrainFix<double>>& nullConstantXFactors(
    std::vector<cLinearConstrainFix<double>>&, const std::vector<cRangeFactor<double>>&,
    std::set<unsigned long>&);
template std::vector<cLinearConstrainFix<double>>& nullConstantYFactors(
    std::vector<cLinearConstrainFix<double>>&, const std::vector<cRangeFactor<double>>&);
template std::vector<cInequation<double>> fixInequationsToInequations(
    const std::vector<cLinearConstrainFix<double>>&, const std::vector<long>&,
    const std::vector<long>&);
template std::vector<cRangeFactor<double>> solve(
    const std::vector<cLinearConstrainFix<double>>&,
    const std::vector<nD1::cDataPointRange<unsigned int, double>>&);
template std::vector<cRangeFactor<double>> solve(
    const std::vector<cLinearConstrainFix<double>>&,
    const std::vector<nD1::cDataPointRange<unsigned long, double>>&);

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel
