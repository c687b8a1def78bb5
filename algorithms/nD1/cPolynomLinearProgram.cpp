#include "algorithms/nD1/cPolynomLinearProgram.h"

#include <glpk.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

#include "algorithms/nD1/cPowerMatrixScaling.h"
#include "algorithms/nD1/cSimplexBasisMemory.h"
#include "algorithms/nD1/mutexGlpkSolver.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nD1 {

namespace {

// The solver's own limits of rows, columns and matrix entries; a larger
// problem counts as one without solution instead of aborting in the solver.
constexpr unsigned long long MAX_ROWS = 100000000ULL;
constexpr unsigned long long MAX_COLUMNS = 100000000ULL;
constexpr unsigned long long MAX_ENTRIES = 500000000ULL;

// The iterations per row, and beyond them, after which the simplex counts as
// stalled.
constexpr unsigned long long STALL_ITERATIONS_PER_ROW = 10;
constexpr unsigned long long STALL_ITERATIONS = 500;

// The share of a bound by which the solver may miss it at its scale: ten
// times its own tolerance of primal feasibility.
constexpr long double FEASIBILITY_SLACK = 1e-6L;

// How far a fit may miss a range, in the data's own units, beyond the error
// allowed there: the solver keeps its tolerance at its own scale, which for
// the far rows of a badly scaled program is a good part of a pixel, while a
// border range reaches 0.49 from its pixel's row, so 0.01 more keeps the
// pixel.
constexpr long double RANGE_SLACK = 0.01L;

// Programs of fewer rows take a few iterations from the middle level, and
// their bases are not worth remembering.
constexpr unsigned long long MIN_REMEMBERED_ROWS = 64;

// On programs of fewer rows with an error allowed the primal simplex takes a
// few iterations, for which the textbook pricing costs less than the steepest
// edges' weights; on longer ones it takes more and ends at vertices that give
// larger objects. Programs without error keep the steepest edges, so that
// the lossless fits stay as they are.
constexpr unsigned long long TEXTBOOK_PRICING_ROWS = 16;

// Programs of this many rows or more with an error allowed, and fewer than
// are remembered, are solved on a few spread rows first, the rows that the
// fit misses added until it misses none: at the optimum only a few rows err
// or lie at a bound. Where the subset would grow beyond a share of the rows
// (as on noise, where a third of the rows err), every row is added at once.
constexpr unsigned long long SUBSET_ROWS = 16;
constexpr unsigned long long SAMPLE_ROWS = 5;
constexpr unsigned long long SUBSET_SHARE = 3;

// The solver returns values within its own tolerance only.
constexpr double RELATIVE_TOLERANCE = 1e-9;

const glp_smcp& simplexParameters() {
    static const glp_smcp parameters = [] {
        glp_smcp result;
        glp_init_smcp(&result);
        result.msg_lev = GLP_MSG_OFF;
        result.it_lim = 100000000;
        result.tm_lim = 10000;
        result.presolve = GLP_OFF;
        // The programs end after a few iterations: taking the matrix by rows
        // as it is costs less than building N anew at every call, and leaves
        // the iterations as they are.
        result.aorn = GLP_USE_AT;
        return result;
    }();
    return parameters;
}

// Only feasibility counts for the checks below.
void dropObjective(glp_prob* pProblem) {
    for (int column = glp_get_num_cols(pProblem); column >= 1; --column) {
        glp_set_obj_coef(pProblem, column, 0.0);
    }
}

// The interval of a sum of terms factor * value, each value within its
// bounds; with the sizes of the terms, for the rounding, and the slack that
// the bounds widened by the solver's tolerance at the value's scale add.
struct cIntervalSum {
    long double low = 0;
    long double high = 0;
    long double magnitude = 0;
    long double slack = 0;

    void add(long double factor, long double size, long double lower, long double upper,
             long double scale) {
        low += std::min(factor * lower, factor * upper);
        high += std::max(factor * lower, factor * upper);
        magnitude += size * (std::fabs(lower) + std::fabs(upper));
        slack += std::fabs(factor) * FEASIBILITY_SLACK *
                 (scale + std::max(std::fabs(lower), std::fabs(upper)));
    }
};

// Whether multipliers of the rows show that the problem has no solution,
// not even with every bound widened by the slack that the solver's test of
// feasibility allows: the multiplied rows' sum lies in one interval by the
// rows' bounds and in another by the columns' bounds, apart by more than
// the slack and any rounding here.
bool isInfeasibilityShown(glp_prob* pProblem, const std::vector<double>& vecMultipliers,
                          const std::vector<int>& vecRowIndex,
                          const std::vector<int>& vecColumnIndex,
                          const std::vector<double>& vecCoefficients) {
    const int rows = glp_get_num_rows(pProblem);
    const int columns = glp_get_num_cols(pProblem);
    cIntervalSum rowSum;
    for (int row = 1; row <= rows; ++row) {
        const long double y = vecMultipliers[static_cast<size_t>(row)];
        rowSum.add(y, std::fabs(y), glp_get_row_lb(pProblem, row), glp_get_row_ub(pProblem, row),
                   1 / glp_get_rii(pProblem, row));
    }
    // The columns' sums of multiplied coefficients, and of their sizes.
    std::vector<long double> vecSum(static_cast<size_t>(columns) + 1, 0);
    std::vector<long double> vecSize(static_cast<size_t>(columns) + 1, 0);
    for (size_t entry = 1; entry < vecRowIndex.size(); ++entry) {
        const long double term =
            static_cast<long double>(vecMultipliers[static_cast<size_t>(vecRowIndex[entry])]) *
            vecCoefficients[entry];
        vecSum[static_cast<size_t>(vecColumnIndex[entry])] += term;
        vecSize[static_cast<size_t>(vecColumnIndex[entry])] += std::fabs(term);
    }
    cIntervalSum columnSum;
    for (int column = 1; column <= columns; ++column) {
        columnSum.add(vecSum[static_cast<size_t>(column)], vecSize[static_cast<size_t>(column)],
                      glp_get_col_lb(pProblem, column), glp_get_col_ub(pProblem, column),
                      glp_get_sjj(pProblem, column));
    }
    // Each sum of n terms errs by at most n roundings of its terms' sizes.
    const long double magnitude = rowSum.magnitude + columnSum.magnitude;
    const long double slack = rowSum.slack + columnSum.slack;
    const long double rounding =
        2.0L * (rows + columns + 2) * std::numeric_limits<long double>::epsilon() * magnitude;
    const long double gap = std::max(rowSum.low - columnSum.high, columnSum.low - rowSum.high);
    return std::isfinite(static_cast<double>(magnitude + slack)) && gap > slack + rounding;
}

// Whether the simplex that found no solution ended at a row that shows it:
// then the multipliers of the rows are given, that row of the inverse basis
// (the floating-point simplex may see none in a badly scaled problem that
// has one).
bool isInfeasibleRowShown(glp_prob* pProblem, const std::vector<int>& vecRowIndex,
                          const std::vector<int>& vecColumnIndex,
                          const std::vector<double>& vecCoefficients,
                          std::vector<double>& vecOutMultipliers) {
    if (glp_get_status(pProblem) != GLP_NOFEAS) return false;
    const int rows = glp_get_num_rows(pProblem);
    const int infeasible = glp_get_unbnd_ray(pProblem);
    if (infeasible < 1 || !glp_bf_exists(pProblem)) return false;
    // The infeasible basic variable's row of the inverse basis.
    const int position = infeasible <= rows ? glp_get_row_bind(pProblem, infeasible)
                                            : glp_get_col_bind(pProblem, infeasible - rows);
    vecOutMultipliers.assign(static_cast<size_t>(rows) + 1, 0.0);
    vecOutMultipliers[static_cast<size_t>(position)] = 1.0;
    glp_btran(pProblem, vecOutMultipliers.data());
    return isInfeasibilityShown(pProblem, vecOutMultipliers, vecRowIndex, vecColumnIndex,
                                vecCoefficients);
}

// Whether the problem surely has no solution: the dual simplex from the
// start finds none, and the row that it found infeasible shows that. Only
// feasibility counts here: the objective is dropped. Where it does, the last
// row with a multiplier is given: the rows up to it alone have no solution
// by the same multipliers.
bool isSurelyInfeasible(glp_prob* pProblem, int iterationLimit, const std::vector<int>& vecRowIndex,
                        const std::vector<int>& vecColumnIndex,
                        const std::vector<double>& vecCoefficients, int& outLastRow) {
    dropObjective(pProblem);
    glp_std_basis(pProblem);
    glp_smcp parameters = simplexParameters();
    parameters.meth = GLP_DUAL;
    // The multipliers are checked below, so any run that ends with them
    // will do: these few iterations cost less with the textbook pricing than
    // with steepest edges.
    parameters.pricing = GLP_PT_STD;
    parameters.it_lim = iterationLimit;
    std::vector<double> vecMultipliers;
    if (glp_simplex(pProblem, &parameters) != 0 ||
        !isInfeasibleRowShown(pProblem, vecRowIndex, vecColumnIndex, vecCoefficients,
                              vecMultipliers)) {
        return false;
    }
    outLastRow = glp_get_num_rows(pProblem);
    while (outLastRow > 1 && vecMultipliers[static_cast<size_t>(outLastRow)] == 0.0) --outLastRow;
    return true;
}

// A run of the simplex this long has stalled: the ones that end take a few
// iterations per row (at most six and a half on the bench pictures), the
// stalled ones hundreds until the time limit.
int stallIterations(unsigned long long rows) {
    return static_cast<int>(std::min<unsigned long long>(
        STALL_ITERATIONS_PER_ROW * rows + STALL_ITERATIONS, simplexParameters().it_lim));
}

// Runs the primal simplex, or the dual one where the start is dual
// feasible, on the problem as it stands; true when it ends with a usable
// solution. Beyond its few iterations per row the simplex has
// stalled, as it does on some badly scaled programs, and would wander until
// its time limit. Short programs with an error allowed are priced in the
// textbook way.
bool runSimplex(glp_prob* pProblem, unsigned long long rows, bool bDual, bool bErrorAllowed) {
    glp_smcp parameters = simplexParameters();
    if (bDual) {
        parameters.meth = GLP_DUALP;
    } else if (bErrorAllowed && rows < TEXTBOOK_PRICING_ROWS) {
        parameters.pricing = GLP_PT_STD;
    }
    parameters.it_lim = stallIterations(rows);
    const int result = glp_simplex(pProblem, &parameters);
    countSimplexIterations(glp_get_it_cnt(pProblem));
    if (result != 0 && result != GLP_EITLIM && result != GLP_ETMLIM) return false;
    const int status = glp_get_status(pProblem);
    return status == GLP_OPT || status == GLP_FEAS;
}

// The bases of the programs this thread solved last, while it remembers
// them: a fit starts only from bases of its own thread's fits, so that other
// threads do not change it.
template <class tX, class tY>
cSimplexBasisMemory<tX, tY>& basisMemory() {
    thread_local cSimplexBasisMemory<tX, tY> memory;
    return memory;
}

// The problems that this thread's fits keep while it remembers bases.
template <class tX, class tY>
cLoadedProblems<tX, tY>& loadedProblems() {
    thread_local cLoadedProblems<tX, tY> problems;
    return problems;
}

template <class tX, class tY>
bool& isRememberingBases() {
    thread_local bool bRemembering = false;
    return bRemembering;
}

// Whether the first steps of this thread's last two fits of many ranges
// failed (bit 0 the last), while it remembers bases: the area builder fits
// a lower and an upper border after the other for one similar candidate
// after another. A fit of a few ranges costs little to solve.
template <class tX, class tY>
unsigned& firstStepFailures() {
    thread_local unsigned failures = 0;
    return failures;
}

// The first segments' lengths of this thread's last two fits of many ranges
// (the last one second), 0 where none passed, while it remembers bases: the
// one of the same border's fit tells where this one's likely ends.
template <class tX, class tY>
std::array<unsigned long, 2>& firstSegmentLengths() {
    thread_local std::array<unsigned long, 2> lengths{};
    return lengths;
}

// Whether this thread's last failing step that was solved had a usable fit,
// while it remembers bases: such a border's runs fail by their errors, not
// for want of a solution, and a proof of none is then tried in vain at the
// cost of a third of a solve. Skipping it leaves every outcome as it is.
template <class tX, class tY>
bool& isFailingBySolvedFit() {
    thread_local bool bSolvedFit = false;
    return bSolvedFit;
}

template <class tX, class tY>
bool isProofLikelyLost() {
    return isRememberingBases<tX, tY>() && isFailingBySolvedFit<tX, tY>();
}

// Adds or deletes the last rows (or columns) of the problem until it has as
// many as wanted.
void resizeLines(glp_prob* pProblem, int wanted, int (*count)(glp_prob*),
                 int (*add)(glp_prob*, int), void (*remove)(glp_prob*, int, const int[])) {
    const int present = count(pProblem);
    if (present < wanted) add(pProblem, wanted - present);
    if (present <= wanted) return;
    std::vector<int> vecLines(static_cast<size_t>(present - wanted) + 1, 0);
    std::iota(vecLines.begin() + 1, vecLines.end(), wanted + 1);
    remove(pProblem, present - wanted, vecLines.data());
}

// Equal, zeros of the same sign too: a bound or coefficient set again with
// such a value leaves the problem as it is.
bool isSameValue(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

bool isAbove(double value, double limit) {
    return value > limit + absF(limit) * RELATIVE_TOLERANCE;
}

}  // namespace

template <class tX, class tY>
cPolynomLinearProgram<tX, tY>::cPolynomLinearProgram(const std::vector<tRange>& vecSortedRanges,
                                                     unsigned int inNumberOfParameters,
                                                     tY inMaxValue, tY inMaxError,
                                                     tY inMaxErrorPerValue, tY inParameterWeight,
                                                     eStart inStart)
    : vecRanges(vecSortedRanges),
      numberOfParameters(inNumberOfParameters),
      maxValue(inMaxValue),
      maxError(inMaxError),
      parameterWeight(inParameterWeight),
      maxErrorPerValue(inMaxErrorPerValue),
      start(inStart) {
    if (maxErrorPerValue == 0) {
        maxErrorPerValue =
            maxError == 0 ? 0
                          : static_cast<tY>(2.0 * maxError / static_cast<double>(vecRanges.size()));
    }
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::isValidArguments(const std::vector<tRange>& vecRanges,
                                                     unsigned int numberOfParameters, tY maxValue,
                                                     tY maxError, tY maxErrorPerValue,
                                                     tY parameterWeight) {
    if (numberOfParameters == 0 || !(maxValue > 0) || !(maxError >= 0) ||
        !(maxErrorPerValue >= 0) || vecRanges.empty()) {
        return false;
    }
    // Not-a-number or infinite bounds would reach the solver unchecked.
    if (!std::isfinite(maxValue) || !std::isfinite(maxError) || !std::isfinite(maxErrorPerValue) ||
        !std::isfinite(parameterWeight)) {
        return false;
    }
    for (const tRange& range : vecRanges) {
        if (!std::isfinite(range.minY) || !std::isfinite(range.maxY)) return false;
    }
    return true;
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::isBuildable(unsigned long first, unsigned long last) const {
    if (first == 0 || last < first || last > vecRanges.size()) return false;
    const unsigned long long R = last - first + 1;
    const unsigned long long P = numberOfParameters;
    if (R > MAX_ROWS || 2 * P + 2 * R > MAX_COLUMNS || R * (2 * P + 2) > MAX_ENTRIES) {
        return false;
    }
    // The positions are sorted and not negative: the last one's powers are
    // the largest.
    const long double position = static_cast<long double>(vecRanges[last - 1].x);
    long double power = 1;
    for (unsigned long long k = 0; k < P; ++k, power *= position) {
        if (!std::isfinite(static_cast<double>(power))) return false;
    }
    return true;
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::rememberBases(bool bOn) {
    basisMemory<tX, tY>().clear();
    {
        std::lock_guard<std::mutex> lock(mutexGlpkSolver);
        loadedProblems<tX, tY>().clear();
    }
    isRememberingBases<tX, tY>() = bOn;
    firstStepFailures<tX, tY>() = 0;
    firstSegmentLengths<tX, tY>() = {};
    isFailingBySolvedFit<tX, tY>() = false;
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::isMetByZero(unsigned long first, unsigned long last) const {
    // From the middle level or with a negative weight the simplex may walk.
    if ((maxErrorPerValue > 0 && start != eStart::standardBasis) || !(parameterWeight >= 0)) {
        return false;
    }
    if (!isBuildable(first, last)) return false;
    return std::all_of(vecRanges.begin() + (first - 1), vecRanges.begin() + last,
                       [](const tRange& range) { return range.minY <= 0 && 0 <= range.maxY; });
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::createMatrix(unsigned long first, unsigned long last,
                                                 cLoaded& loaded, unsigned long keptRows) const {
    const unsigned long long R = last - first + 1;
    const unsigned long long P = numberOfParameters;
    const unsigned long long rowEntries = 2 * P + 2;
    loaded.numberOfParameters = numberOfParameters;
    loaded.vecPositions.resize(R);
    for (unsigned long long r = keptRows + 1; r <= R; ++r) {
        loaded.vecPositions[r - 1] = vecRanges[first + r - 2].x;
    }
    // Per row the powers of its position twice (positive and negative part
    // of each factor), then its two error columns.
    const size_t numberOfEntries = static_cast<size_t>(R * rowEntries) + 1;
    loaded.vecRowIndex.resize(numberOfEntries);
    loaded.vecColumnIndex.resize(numberOfEntries);
    loaded.vecCoefficients.resize(numberOfEntries);
    size_t entry = static_cast<size_t>(keptRows * rowEntries) + 1;
    for (unsigned long long r = keptRows + 1; r <= R; ++r) {
        const long double position = static_cast<long double>(loaded.vecPositions[r - 1]);
        long double power = 1;
        for (unsigned long long k = 0; k < P; ++k) {
            const double coefficient = static_cast<double>(power);
            for (unsigned long long part = 1; part <= 2; ++part) {
                loaded.vecRowIndex[entry] = static_cast<int>(r);
                loaded.vecColumnIndex[entry] = static_cast<int>(2 * k + part);
                loaded.vecCoefficients[entry] = coefficient;
                ++entry;
            }
            power *= position;
        }
        for (unsigned long long part = 0; part < 2; ++part) {
            loaded.vecRowIndex[entry] = static_cast<int>(r);
            loaded.vecColumnIndex[entry] = static_cast<int>(2 * P + 2 * r - 1 + part);
            loaded.vecCoefficients[entry] = 1.0;
            ++entry;
        }
    }
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::createProblem(unsigned long first, cLoaded& loaded,
                                                  int sharedRows) const {
    const int R = static_cast<int>(loaded.vecPositions.size());
    const int factorColumns = static_cast<int>(2 * numberOfParameters);
    const int columns = factorColumns + 2 * R;
    glp_prob* pProblem = loaded.pProblem;
    if (pProblem == nullptr) {
        sharedRows = 0;
        pProblem = glp_create_prob();
        loaded.pProblem = pProblem;
        glp_set_obj_dir(pProblem, GLP_MIN);
        glp_add_rows(pProblem, R);
        glp_add_cols(pProblem, columns);
    } else {
        // A spare problem: every row and column is set below, the matrix
        // loaded anew but for the shared rows, which with their error
        // columns stay as they are; the statuses become those of a new
        // problem. The rows after the shared ones that remain have their
        // entries replaced row by row, which leaves the solver's lists as
        // deleting and adding them again would; with no row deleted or
        // added, a factorization it had is dropped, as a new problem has
        // none.
        const int presentRows = glp_get_num_rows(pProblem);
        resizeLines(pProblem, R, glp_get_num_rows, glp_add_rows, glp_del_rows);
        resizeLines(pProblem, columns, glp_get_num_cols, glp_add_cols, glp_del_cols);
        if (presentRows == R && glp_bf_exists(pProblem)) {
            glp_set_row_stat(pProblem, 1,
                             glp_get_row_stat(pProblem, 1) == GLP_BS ? GLP_NL : GLP_BS);
        }
        glp_std_basis(pProblem);
        glp_set_it_cnt(pProblem, 0);
    }
    loaded.bColumnBoundsSet = false;
    loaded.bObjectiveSet = false;
    setBounds(loaded, first);
    setObjective(loaded);
    loadMatrix(loaded, sharedRows + 1);
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::loadMatrix(cLoaded& loaded, int firstNewRow) {
    glp_prob* pProblem = loaded.pProblem;
    if (firstNewRow <= 1) {
        glp_load_matrix(pProblem, static_cast<int>(loaded.vecRowIndex.size() - 1),
                        loaded.vecRowIndex.data(), loaded.vecColumnIndex.data(),
                        loaded.vecCoefficients.data());
    } else {
        // Each new row's entries as the whole matrix holds them: the
        // solver's row and column lists become those that loading it gives.
        const size_t rowEntries = 2 * static_cast<size_t>(loaded.numberOfParameters) + 2;
        const int R = static_cast<int>(loaded.vecPositions.size());
        for (int row = firstNewRow; row <= R; ++row) {
            // 1-based: the entry before the row's first.
            const size_t before = static_cast<size_t>(row - 1) * rowEntries;
            glp_set_mat_row(pProblem, row, static_cast<int>(rowEntries),
                            loaded.vecColumnIndex.data() + before,
                            loaded.vecCoefficients.data() + before);
        }
    }
    // The powers of the positions span many orders of magnitude; unscaled,
    // the simplex may wander until its time limit on a problem without
    // solution instead of finding that at once. The solver's own automatic
    // scaling gives the same factors at many times the cost.
    // One per thread, its storage kept from program to program.
    thread_local cPowerMatrixScaling scaling;
    scaling.evalue(loaded.vecPositions, loaded.numberOfParameters);
    scaling.setInto(pProblem);
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::setBounds(cLoaded& loaded, unsigned long first) const {
    glp_prob* pProblem = loaded.pProblem;
    const int R = glp_get_num_rows(pProblem);
    const unsigned long long P = numberOfParameters;
    for (int r = 1; r <= R; ++r) {
        const tRange& range = vecRanges[first + r - 2];
        glp_set_row_bnds(pProblem, r, range.minY == range.maxY ? GLP_FX : GLP_DB, range.minY,
                         range.maxY);
    }
    if (loaded.bColumnBoundsSet && isSameValue(loaded.maxValue, maxValue) &&
        isSameValue(loaded.maxErrorPerValue, maxErrorPerValue)) {
        return;
    }
    loaded.bColumnBoundsSet = true;
    loaded.maxValue = maxValue;
    loaded.maxErrorPerValue = maxErrorPerValue;
    const int factorBoundType = maxValue == -maxValue ? GLP_FX : GLP_DB;
    for (unsigned long long k = 0; k < P; ++k) {
        const int column = static_cast<int>(2 * k + 1);
        glp_set_col_bnds(pProblem, column, factorBoundType, 0.0, maxValue);
        glp_set_col_bnds(pProblem, column + 1, factorBoundType, -maxValue, 0.0);
    }
    const int errorBoundType = maxErrorPerValue == 0 ? GLP_FX : GLP_DB;
    for (int r = 1; r <= R; ++r) {
        const int column = static_cast<int>(2 * P) + 2 * r - 1;
        glp_set_col_bnds(pProblem, column, errorBoundType, 0.0, maxErrorPerValue);
        glp_set_col_bnds(pProblem, column + 1, errorBoundType, -maxErrorPerValue, 0.0);
    }
}

template <class tX, class tY>
cPolynomLinearProgram<tX, tY>::cStep::~cStep() {
    if (own && isRememberingBases<tX, tY>()) loadedProblems<tX, tY>().giveUp(std::move(own));
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::startStep(unsigned long first, unsigned long last,
                                              cStep& step) const {
    if (!isBuildable(first, last)) return false;
    step.first = first;
    step.R = last - first + 1;
    countSolvedLinearProgram();
    countProgramRows(step.R);
    const bool bKeep = isRememberingBases<tX, tY>() && !bRowSubset;
    cLoadedProblems<tX, tY>& problems = loadedProblems<tX, tY>();
    const tRange* pRows = vecRanges.data() + (first - 1);
    step.pLoaded = bKeep ? problems.find(pRows, step.R, numberOfParameters) : nullptr;
    if (step.pLoaded != nullptr) {
        // The same matrix and scaling; all else but the basis as a new
        // problem has it. The basis the problem ended with, and its
        // factorization, are kept for a remembered start.
        setBounds(*step.pLoaded, first);
        setObjective(*step.pLoaded);
        glp_set_it_cnt(step.pLoaded->pProblem, 0);
        step.bStandardBasis = false;
        return true;
    }
    std::unique_ptr<cLoaded> loaded =
        bKeep ? problems.takeSpareAt(pRows, step.R, numberOfParameters) : nullptr;
    if (loaded) {
        // Given up after it was built at these positions: the same matrix and
        // scaling; the standard basis, without a factorization, as a new
        // problem has it.
        setBounds(*loaded, first);
        setObjective(*loaded);
        glp_std_basis(loaded->pProblem);
        glp_set_it_cnt(loaded->pProblem, 0);
    } else {
        // A subset's problem too is built in a spare, and given up again:
        // where it can, one whose first rows lie at these first positions.
        size_t sharedRows = 0;
        if (isRememberingBases<tX, tY>()) {
            loaded = problems.takeSpareSharing(pRows, step.R, numberOfParameters, sharedRows);
            if (!loaded) loaded = problems.takeSpare();
        }
        if (!loaded) loaded.reset(new cLoaded);
        createMatrix(first, last, *loaded, sharedRows);
        createProblem(first, *loaded, static_cast<int>(sharedRows));
    }
    if (bKeep) {
        step.pLoaded = &problems.keep(std::move(loaded));
    } else {
        step.own = std::move(loaded);
        step.pLoaded = step.own.get();
    }
    return true;
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::setObjective(cLoaded& loaded) const {
    if (loaded.bObjectiveSet && isSameValue(loaded.parameterWeight, parameterWeight)) return;
    loaded.bObjectiveSet = true;
    loaded.parameterWeight = parameterWeight;
    glp_prob* pProblem = loaded.pProblem;
    const int numberOfColumns = glp_get_num_cols(pProblem);
    const int factorColumns = static_cast<int>(2 * numberOfParameters);
    for (int column = 1; column <= numberOfColumns; column += 2) {
        const double coefficient = column <= factorColumns ? parameterWeight : 1.0;
        glp_set_obj_coef(pProblem, column, coefficient);
        glp_set_obj_coef(pProblem, column + 1, -coefficient);
    }
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::setMiddleLevelStart(const cStep& step) const {
    glp_prob* pProblem = step.pLoaded->pProblem;
    // The rows' bounds are their ranges', as setBounds gives them.
    const tRange* pRows = vecRanges.data() + (step.first - 1);
    const int rows = static_cast<int>(step.R);
    const int middle = (rows + 1) / 2;
    const double level = pRows[middle - 1].minY;
    if (absF(level) > maxValue) return;
    // The constant factor's part of the level's sign is basic, the middle
    // row at its lower bound.
    glp_set_col_stat(pProblem, level < 0 ? 2 : 1, GLP_BS);
    glp_set_row_stat(pProblem, middle,
                     pRows[middle - 1].minY == pRows[middle - 1].maxY ? GLP_NS : GLP_NL);
    const int factorColumns = static_cast<int>(2 * numberOfParameters);
    for (int row = 1; row <= rows; ++row) {
        const double lower = pRows[row - 1].minY;
        const double upper = pRows[row - 1].maxY;
        // A range that holds the level is met with the row basic; another
        // one at its bound nearest the level by the error's part of the
        // sign that leads there, where that lies within the error bound.
        const bool bBelow = level < lower;
        if (row == middle || (!bBelow && !(level > upper))) continue;
        if (absF((bBelow ? lower : upper) - level) > maxErrorPerValue) continue;
        glp_set_row_stat(pProblem, row, lower == upper ? GLP_NS : bBelow ? GLP_NL : GLP_NU);
        glp_set_col_stat(pProblem, factorColumns + 2 * row - (bBelow ? 1 : 0), GLP_BS);
    }
}

template <class tX, class tY>
typename cPolynomLinearProgram<tX, tY>::cRunFit cPolynomLinearProgram<tX, tY>::solveRun(
    unsigned long first, unsigned long last, bool bProveFailureFirst) const {
    cRunFit fit;
    const unsigned long long rows = last - first + 1;
    const bool bSubset = !bRowSubset && maxErrorPerValue > 0 && start != eStart::standardBasis &&
                         rows >= SUBSET_ROWS && rows < MIN_REMEMBERED_ROWS &&
                         isBuildable(first, last);
    if (bSubset && (solveOnRowSubset(first, last, fit) || fit.provenLast != 0)) return fit;
    // The step's own problem is given up or deleted before the lock is
    // released, on every way out.
    std::lock_guard<std::mutex> lock(mutexGlpkSolver);
    cStep step;
    if (!startStep(first, last, step)) return fit;
    cLoaded& loaded = *step.pLoaded;
    glp_prob* pProblem = loaded.pProblem;
    const unsigned long long R = step.R;
    if (bProveFailureFirst) {
        // Showing that a run has no solution costs a third of solving it;
        // otherwise the problem is put back as it was built and solved.
        int lastRow = 0;
        if (!isProofLikelyLost<tX, tY>()) {
            loaded.bObjectiveSet = false;
            if (isSurelyInfeasible(pProblem, stallIterations(R), loaded.vecRowIndex,
                                   loaded.vecColumnIndex, loaded.vecCoefficients, lastRow)) {
                fit.provenLast = first + static_cast<unsigned long>(lastRow) - 1;
                return fit;
            }
            // Where the dual run found none but its multipliers miss the
            // proof's margin, the solver's runs from a remembered basis and
            // the middle level most often find none either, after several
            // times the iterations.
            if (maxErrorPerValue > 0 && start == eStart::rememberedBasis &&
                isRememberingBases<tX, tY>() && glp_get_status(pProblem) == GLP_NOFEAS) {
                return fit;
            }
        }
        setObjective(loaded);
        glp_std_basis(pProblem);
        glp_set_it_cnt(pProblem, 0);
        step.bStandardBasis = true;
    }
    const bool bLevel = maxErrorPerValue > 0 && start != eStart::standardBasis;
    const bool bRemember = bLevel && start == eStart::rememberedBasis && R >= MIN_REMEMBERED_ROWS &&
                           isRememberingBases<tX, tY>();
    cSimplexBasisMemory<tX, tY>& memory = basisMemory<tX, tY>();
    const bool bRemembered =
        bRemember && memory.setStart(pProblem, vecRanges, first, numberOfParameters);
    if (!bRemembered && !step.bStandardBasis) glp_std_basis(pProblem);
    if (bLevel && !bRemembered) setMiddleLevelStart(step);
    bool bSolved = runSimplex(pProblem, R, bRemembered, maxErrorPerValue > 0);
    if (!bSolved && bRemembered) {
        glp_std_basis(pProblem);
        glp_set_it_cnt(pProblem, 0);
        setMiddleLevelStart(step);
        bSolved = runSimplex(pProblem, R, false, maxErrorPerValue > 0);
    }
    if (!bSolved) return fit;
    if (bRemember) memory.remember(pProblem, vecRanges, first, numberOfParameters);

    return readFit(step);
}

template <class tX, class tY>
typename cPolynomLinearProgram<tX, tY>::cRunFit cPolynomLinearProgram<tX, tY>::readFit(
    const cStep& step) const {
    glp_prob* pProblem = step.pLoaded->pProblem;
    cRunFit fit;
    fit.bUsable = true;
    const unsigned long long P = numberOfParameters;
    const int numberOfColumns = glp_get_num_cols(pProblem);
    for (int column = static_cast<int>(2 * P + 1); column <= numberOfColumns; ++column) {
        const tY error = absF(glp_get_col_prim(pProblem, column));
        fit.errorSum += error;
        if (isAbove(error, maxErrorPerValue)) fit.bErrorPerValueAbove = true;
    }
    fit.vecFactors.assign(P, 0);
    for (unsigned long long k = 0; k < P; ++k) {
        fit.vecFactors[k] = glp_get_col_prim(pProblem, static_cast<int>(2 * k + 1)) +
                            glp_get_col_prim(pProblem, static_cast<int>(2 * k + 2));
    }
    if (missesRange(step, fit.vecFactors)) fit.bErrorPerValueAbove = true;
    while (fit.vecFactors.size() > 1 && fit.vecFactors.back() == 0.0) fit.vecFactors.pop_back();
    return fit;
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::solveOnRowSubset(unsigned long first, unsigned long last,
                                                     cRunFit& outFit) const {
    const unsigned long R = last - first + 1;
    // The subset's ranges in the order of its problem's rows: the sample
    // ascending, then the rows added.
    std::vector<tRange> vecSubset;
    // The run's rows in the same order, numbered as the ranges.
    std::vector<unsigned long> vecSubsetRows;
    std::vector<bool> vecInSubset(R, false);
    for (unsigned long long i = 0; i < SAMPLE_ROWS; ++i) {
        const unsigned long row = static_cast<unsigned long>(i * (R - 1) / (SAMPLE_ROWS - 1));
        vecSubset.push_back(vecRanges[first + row - 1]);
        vecSubsetRows.push_back(first + row);
        vecInSubset[row] = true;
    }
    cPolynomLinearProgram subset(vecSubset, numberOfParameters, maxValue, maxError,
                                 maxErrorPerValue, parameterWeight, eStart::middleLevel);
    subset.bRowSubset = true;
    std::lock_guard<std::mutex> lock(mutexGlpkSolver);
    cStep step;
    if (!subset.startStep(1, vecSubset.size(), step)) return false;
    cLoaded& loaded = *step.pLoaded;
    glp_prob* pProblem = loaded.pProblem;
    subset.setMiddleLevelStart(step);
    bool bSolved = runSimplex(pProblem, step.R, false, true);
    std::vector<unsigned long> vecMissed;
    while (bSolved) {
        cRunFit fit = subset.readFit(step);
        if (fit.bErrorPerValueAbove) return false;
        findMissedRows(first, vecInSubset, fit.vecFactors, vecMissed);
        if (vecMissed.empty()) {
            outFit = std::move(fit);
            return true;
        }
        if (SUBSET_SHARE * (vecSubset.size() + vecMissed.size()) > R) {
            vecMissed.clear();
            for (unsigned long row = first; row <= last; ++row) {
                if (!vecInSubset[row - first]) vecMissed.push_back(row);
            }
        }
        // The rows added are met by their errors, basic, at 0: the basis
        // stays dual feasible, and the dual simplex goes on from it.
        for (unsigned long row : vecMissed) {
            vecSubset.push_back(vecRanges[row - 1]);
            vecSubsetRows.push_back(row);
            vecInSubset[row - first] = true;
        }
        step.R = vecSubset.size();
        const int added = static_cast<int>(vecMissed.size());
        countProgramRows(vecMissed.size());
        glp_add_rows(pProblem, added);
        glp_add_cols(pProblem, 2 * added);
        loaded.bColumnBoundsSet = false;
        loaded.bObjectiveSet = false;
        subset.createMatrix(1, vecSubset.size(), loaded, vecSubset.size() - vecMissed.size());
        subset.setBounds(loaded, 1);
        subset.setObjective(loaded);
        loadMatrix(loaded, static_cast<int>(vecSubset.size() - vecMissed.size()) + 1);
        glp_set_it_cnt(pProblem, 0);
        bSolved = runSimplex(pProblem, step.R, true, true);
    }
    // No run that holds the rows of a subset without solution has one.
    std::vector<double> vecMultipliers;
    if (isInfeasibleRowShown(pProblem, loaded.vecRowIndex, loaded.vecColumnIndex,
                             loaded.vecCoefficients, vecMultipliers)) {
        for (size_t row = 1; row < vecMultipliers.size(); ++row) {
            if (vecMultipliers[row] == 0.0) continue;
            outFit.provenLast = std::max(outFit.provenLast, vecSubsetRows[row - 1]);
        }
    }
    return false;
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::findMissedRows(unsigned long first,
                                                   const std::vector<bool>& vecInSubset,
                                                   const std::vector<tY>& vecFactors,
                                                   std::vector<unsigned long>& vecOut) const {
    vecOut.clear();
    // Of each stretch of missed rows between two subset rows, the one missed
    // by most.
    long double worst = 0;
    for (unsigned long row = first; row < first + vecInSubset.size(); ++row) {
        if (vecInSubset[row - first]) {
            worst = 0;
            continue;
        }
        const tRange& range = vecRanges[row - 1];
        const long double position = static_cast<long double>(range.x);
        long double power = 1;
        long double value = 0;
        long double magnitude = 0;
        for (tY factor : vecFactors) {
            const long double term = static_cast<long double>(factor) * static_cast<double>(power);
            value += term;
            magnitude += std::fabs(term);
            power *= position;
        }
        const long double lower = range.minY;
        const long double upper = range.maxY;
        const long double slack =
            RELATIVE_TOLERANCE * (magnitude + std::max(std::fabs(lower), std::fabs(upper)));
        const long double distance = std::max(lower - value, value - upper) - slack;
        if (!(distance > worst)) continue;
        if (worst > 0) vecOut.pop_back();
        worst = distance;
        vecOut.push_back(row);
    }
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::missesRange(const cStep& step,
                                                const std::vector<tY>& vecFactors) const {
    const size_t P = numberOfParameters;
    const std::vector<double>& vecCoefficients = step.pLoaded->vecCoefficients;
    for (unsigned long long r = 1; r <= step.R; ++r) {
        const tRange& range = vecRanges[step.first + r - 2];
        // The row's powers are its first entries, each twice.
        const size_t base = static_cast<size_t>((r - 1) * (2 * P + 2) + 1);
        long double value = 0;
        long double magnitude = 0;
        for (size_t k = 0; k < P; ++k) {
            const long double term =
                static_cast<long double>(vecFactors[k]) * vecCoefficients[base + 2 * k];
            value += term;
            magnitude += std::fabs(term);
        }
        const long double lower = range.minY;
        const long double upper = range.maxY;
        const long double distance = std::max({lower - value, value - upper, 0.0L});
        const long double slack =
            RANGE_SLACK +
            FEASIBILITY_SLACK * (magnitude + std::max(std::fabs(lower), std::fabs(upper)));
        if (distance > static_cast<long double>(maxErrorPerValue) + slack) return true;
    }
    return false;
}

template <class tX, class tY>
typename cPolynomLinearProgram<tX, tY>::cRunFit cPolynomLinearProgram<tX, tY>::zeroFit() {
    cRunFit fit;
    fit.bUsable = true;
    fit.vecFactors.assign(1, 0);
    return fit;
}

template <class tX, class tY>
unsigned long cPolynomLinearProgram<tX, tY>::findSurelyFailingLast(unsigned long first,
                                                                   unsigned long last) const {
    if (isMetByZero(first, last)) return 0;
    std::lock_guard<std::mutex> lock(mutexGlpkSolver);
    cStep step;
    // Too large for the solver, or a power that overflows: so is every
    // longer run.
    if (!startStep(first, last, step)) return last;
    cLoaded& loaded = *step.pLoaded;
    int lastRow = 0;
    loaded.bObjectiveSet = false;
    if (!isSurelyInfeasible(loaded.pProblem, stallIterations(step.R), loaded.vecRowIndex,
                            loaded.vecColumnIndex, loaded.vecCoefficients, lastRow)) {
        return 0;
    }
    return first + static_cast<unsigned long>(lastRow) - 1;
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::solve(unsigned long first, unsigned long last, tY previousError,
                                          std::vector<tY>& vecOutFactors, tY& outError) const {
    const cRunFit fit = solveRun(first, last, false);
    if (!isPassing(fit, last, previousError)) return false;
    vecOutFactors = fit.vecFactors;
    outError = fit.errorSum;
    return true;
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::isPassing(const cRunFit& fit, unsigned long last,
                                              tY previousError) const {
    // The error budget grows with the share of the data covered. The errors
    // are not negative, so their sum is above it when any partial sum is.
    const double allowed =
        static_cast<double>(last) / static_cast<double>(vecRanges.size()) * maxError;
    return fit.bUsable && !fit.bErrorPerValueAbove &&
           !isAbove(previousError + fit.errorSum, allowed);
}

template <class tX, class tY>
void cPolynomLinearProgram<tX, tY>::probeRuns(unsigned long first, unsigned long last,
                                              unsigned long probeLength, tProbes& mapProbes,
                                              unsigned long& failsFrom) const {
    const unsigned long length = last - first + 1;
    for (unsigned long probe = probeLength; probe != 0 && probe < length; probe *= 2) {
        const unsigned long probeLast = first + probe - 1;
        if (probeLast >= failsFrom) return;
        auto found = mapProbes.find(probeLast);
        if (found == mapProbes.end()) {
            // A new probing run costs at most half the step.
            if (probe > length / 2) return;
            const unsigned long provenLast = findSurelyFailingLast(first, probeLast);
            if (provenLast != 0) failsFrom = std::min(failsFrom, provenLast);
            found = mapProbes.emplace(probeLast, provenLast != 0).first;
        }
        if (found->second) return;
    }
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::findLongestRun(unsigned long first, tY previousError,
                                                   unsigned long& lastCovered,
                                                   std::vector<tY>& vecOutFactors, tY& outError,
                                                   unsigned long probeLength) const {
    const unsigned long n = vecRanges.size();
    unsigned long t = n;
    unsigned long upper = n + 1;
    bool bPassed = false;
    tProbes mapProbes;
    // The runs from first that end here or beyond surely have no solution.
    unsigned long failsFrom = n + 1;
    // Without an error allowed at a range about half of the steps have no
    // solution. With one the first step most often passes, and a try of a
    // proof would mostly be lost, until a step has failed: a later segment
    // shows that one did before, and the first step of the fit before the
    // thread's last one tells how this one's will likely end. A proof leaves
    // every outcome as solving gives it.
    const bool bFirstSegment =
        first == 1 && n >= MIN_REMEMBERED_ROWS && isRememberingBases<tX, tY>();
    bool bProveFailureFirst = maxErrorPerValue == 0 || first > 1 ||
                              (bFirstSegment && (firstStepFailures<tX, tY>() & 2u) != 0);
    // A failing first step of many ranges costs the most of all: a run as
    // long as the same border's last first segment most often shows at once
    // that it fails, and costs little where it does not.
    if (bFirstSegment && probeLength == 0) {
        probeLength = probeLengthAfter(firstSegmentLengths<tX, tY>()[0]);
    }
    while (t >= first) {
        cRunFit fit;
        bool bSolved = false;
        if (isMetByZero(first, t)) {
            fit = zeroFit();
        } else {
            if (!isProofLikelyLost<tX, tY>()) {
                probeRuns(first, t, probeLength, mapProbes, failsFrom);
            }
            bSolved = t < failsFrom;
            if (bSolved) fit = solveRun(first, t, bProveFailureFirst);
            if (fit.provenLast != 0) failsFrom = std::min(failsFrom, fit.provenLast);
        }
        const bool bPassing = isPassing(fit, t, previousError);
        if (bSolved && !bPassing) isFailingBySolvedFit<tX, tY>() = fit.bUsable;
        if (bFirstSegment && t == n) {
            firstStepFailures<tX, tY>() =
                (firstStepFailures<tX, tY>() << 1 | (bPassing ? 0u : 1u)) & 3u;
        }
        if (bPassing) {
            bPassed = true;
            vecOutFactors = fit.vecFactors;
            outError = fit.errorSum;
            lastCovered = t;
            if (upper - t <= 1) break;
            t += (upper - t) / 2;
        } else {
            bProveFailureFirst = true;
            if (t - lastCovered <= 1) break;
            upper = t;
            t -= (t - lastCovered) / 2;
        }
    }
    if (bFirstSegment) {
        std::array<unsigned long, 2>& lengths = firstSegmentLengths<tX, tY>();
        lengths = {lengths[1], bPassed ? lastCovered : 0};
    }
    return bPassed;
}

template <class tX, class tY>
unsigned long cPolynomLinearProgram<tX, tY>::probeLengthAfter(unsigned long segmentLength) {
    return segmentLength + (segmentLength + 3) / 4;
}

template class cPolynomLinearProgram<unsigned int, double>;
template class cPolynomLinearProgram<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
