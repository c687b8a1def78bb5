// The linear programs that fit one polynomial to a run of sorted data
// ranges, and the bisection for the longest run that one polynomial meets.
#ifndef QEL_ALGORITHMS_ND1_CPOLYNOMLINEARPROGRAM_H
#define QEL_ALGORITHMS_ND1_CPOLYNOMLINEARPROGRAM_H

#include <map>
#include <memory>
#include <vector>

#include "algorithms/nD1/cDataPointRange.h"
#include "algorithms/nD1/cLoadedProblems.h"

struct glp_prob;

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cPolynomLinearProgram {
public:
    using tRange = cDataPointRange<tX, tY>;

    // The basis from which the simplex starts where an error is allowed at
    // each range: the solver's standard one (all factors 0, so every row
    // whose range leaves out 0 is missed), or the constant polynomial at the
    // middle range's lower bound with every other row met by its error
    // where that lies within the error bound. The least error is the same;
    // from the level the simplex takes a half to a tenth of the iterations
    // on the reduced conversion's borders, and may end at another vertex.
    // Or, while the thread remembers bases (rememberBases), for a program of
    // a few dozen rows or more, the final basis of the remembered program that shares the most
    // ranges with this one (the area builder fits one near-identical border after another), solved
    // by the dual simplex, which keeps that basis's optimality; the middle level where there is
    // none, where it is not a regular basis, or where the simplex fails from it. A fraction of the
    // iterations again, ending at a vertex of the same least error.
    enum class eStart { standardBasis, middleLevel, rememberedBasis };

    // The ranges must be sorted and outlive the program.
    cPolynomLinearProgram(const std::vector<tRange>& vecSortedRanges,
                          unsigned int numberOfParameters, tY maxValue, tY maxError,
                          tY maxErrorPerValue, tY parameterWeight,
                          eStart start = eStart::rememberedBasis);

    // Whether this thread's fits remember their final bases and start from
    // them; off, as every thread begins, a remembered start is the middle
    // level, and a fit depends on its own arguments alone. While on, fits
    // also keep their last problems for the positions. Either way the bases
    // remembered and the problems kept so far are forgotten; the last few
    // problems stay with the thread to be built again, so a thread that has
    // remembered bases must not free the solver's environment.
    static void rememberBases(bool bOn);

    // Whether a fit can be tried: parameters, a positive maximal value, error
    // bounds not negative, some data; every number finite.
    static bool isValidArguments(const std::vector<tRange>& vecRanges,
                                 unsigned int numberOfParameters, tY maxValue, tY maxError,
                                 tY maxErrorPerValue, tY parameterWeight);

    // The bound of the error at one range.
    tY getMaxErrorPerValue() const { return maxErrorPerValue; }

    // One linear program over the ranges first..last (1-based, inclusive),
    // the earlier segments having used previousError of the budget. True
    // when it has a solution within the bounds: then its factors and its
    // summed error are given.
    bool solve(unsigned long first, unsigned long last, tY previousError,
               std::vector<tY>& vecOutFactors, tY& outError) const;

    // Bisection for the longest run from first on; lastCovered enters as
    // first - 1. True when a step passed: then lastCovered is the end of the
    // run found and the factors and error are those of its last passing step.
    // Before a step is solved, runs from first of probeLength ranges, twice
    // as many and so on are tried (0: none): one that surely has no solution
    // shows that the step fails, as any longer run fails; where no error is
    // allowed at a range, or once a step has failed, so does the step's own
    // program when it surely has none. A proof holds for the shortest run
    // whose rows it uses, and so for every later step that long or longer.
    // So the outcome of every step stays that of solving it; but while bases
    // are remembered, with an error allowed at a range and a remembered
    // start, a step also fails where the dual run of its proof finds no
    // solution without showing it.
    bool findLongestRun(unsigned long first, tY previousError, unsigned long& lastCovered,
                        std::vector<tY>& vecOutFactors, tY& outError,
                        unsigned long probeLength = 0) const;

    // The probe length for the segment after one of segmentLength ranges: a
    // quarter longer, which most often shows at once that the long first
    // steps of the next segment's bisection fail (on the bench pictures it
    // pays a little better than twice the length).
    static unsigned long probeLengthAfter(unsigned long segmentLength);

private:
    // What the solver gives for one run, whatever the error budget.
    struct cRunFit {
        // A solution within the bounds of the variables.
        bool bUsable = false;
        // Some error beyond the bound of the error at one range, by the
        // solver or by the factors themselves.
        bool bErrorPerValueAbove = false;
        tY errorSum = 0;
        std::vector<tY> vecFactors;
        // Where shown to have no solution, the last range of the shortest
        // run from the same first range that the proof shows to have none.
        unsigned long provenLast = 0;
    };
    using cLoaded = typename cLoadedProblems<tX, tY>::cLoaded;
    // The problem of one step over the rows first..first+R-1 with its
    // matrix: one that the thread keeps, or the step's own.
    struct cStep {
        unsigned long first = 0;
        unsigned long long R = 0;
        std::unique_ptr<cLoaded> own;
        cLoaded* pLoaded = nullptr;
        // Whether the problem has the standard basis, as a new one has.
        bool bStandardBasis = true;

        cStep() = default;
        cStep(const cStep&) = delete;
        cStep& operator=(const cStep&) = delete;
        // The step's own problem is given up as a spare while the thread
        // remembers bases, else deleted; called under the solver lock.
        ~cStep();
    };
    // Whether the probing runs of one bisection, by their last range,
    // surely have no solution.
    using tProbes = std::map<unsigned long, bool>;

    // Whether the polynomial misses a row's range by more than the error
    // allowed at one range, computed from the factors in the data's units.
    bool missesRange(const cStep& step, const std::vector<tY>& vecFactors) const;
    // Whether the run's matrix can be built: not too large for the solver,
    // no power overflowing.
    bool isBuildable(unsigned long first, unsigned long last) const;
    // Whether the zero polynomial meets every range of a buildable run while
    // the simplex starts from the standard basis: that basis is then optimal
    // and feasible as it stands, so the solver would end at once with every
    // factor and error 0, and no program needs to be solved.
    bool isMetByZero(unsigned long first, unsigned long last) const;
    // The fit that the solver gives for a run met by zero.
    static cRunFit zeroFit();
    // The matrix of the rows first..last, which must be buildable, row by
    // row; the first keptRows rows' entries, built at the same positions for
    // as many parameters, are kept.
    void createMatrix(unsigned long first, unsigned long last, cLoaded& loaded,
                      unsigned long keptRows = 0) const;
    // The scaled problem of the matrix, rows from first on: a new one, or
    // the loaded one's solver problem built again, whose first sharedRows
    // rows were built at the same positions for as many parameters.
    void createProblem(unsigned long first, cLoaded& loaded, int sharedRows = 0) const;
    // The bounds of the rows from first on and of the columns.
    void setBounds(cLoaded& loaded, unsigned long first) const;
    // The problem of the step over first..last as built: while the thread
    // remembers bases, one that it keeps for these positions, set to this
    // step's bounds and objective with the basis its last program ended
    // with, else one built anew, in the one given up last where there is
    // one, and kept; otherwise the step's own. False when the run is not
    // buildable; called under the solver lock.
    bool startStep(unsigned long first, unsigned long last, cStep& step) const;
    // The objective of a built problem: the factors' parts weighed, the
    // errors' absolute values.
    void setObjective(cLoaded& loaded) const;
    // The middle level start of a step's built problem with the standard
    // basis; left so when the level lies beyond the factor bound.
    void setMiddleLevelStart(const cStep& step) const;
    // The linear program over the ranges first..last, as a step solves it;
    // first shown to have surely no solution where that can be shown, which
    // leaves the outcome as solving gives it.
    cRunFit solveRun(unsigned long first, unsigned long last, bool bProveFailureFirst) const;
    // The run's program solved on a subset of its rows: a spread sample, then
    // with the rows added that the subset's fit misses, the dual simplex
    // going on from the last basis, until the fit misses none. Every row
    // left out is then met without error, so the fit solves the whole
    // program with the same least error. False where a fit of the subset is
    // not usable, as where the run has no solution: the whole program tells,
    // unless the subset surely has none; then provenLast is the last of its
    // rows, as a proof of the run gives it.
    bool solveOnRowSubset(unsigned long first, unsigned long last, cRunFit& outFit) const;
    // Of each stretch of rows from first on outside the subset that the
    // polynomial of all factors misses, the row missed by most.
    void findMissedRows(unsigned long first, const std::vector<bool>& vecInSubset,
                        const std::vector<tY>& vecFactors,
                        std::vector<unsigned long>& vecOut) const;
    // The fit of a step's solved problem.
    cRunFit readFit(const cStep& step) const;
    // Loads the matrix into its problem, scaled; where the problem holds
    // its rows before firstNewRow already, only the rows from there on.
    static void loadMatrix(cLoaded& loaded, int firstNewRow = 1);
    // Where the run first..last surely has no solution, the last range of
    // the shortest run from first that the proof shows to have none, so
    // that no longer run has one; 0 otherwise.
    unsigned long findSurelyFailingLast(unsigned long first, unsigned long last) const;
    // Whether the step ending at last passes with the run's fit.
    bool isPassing(const cRunFit& fit, unsigned long last, tY previousError) const;
    // Probing runs of probeLength, twice, four times ... ranges from first,
    // a new one at most half the step first..last, until one surely has no
    // solution: failsFrom is lowered to the shortest run that a proof shows
    // to have none. The probing runs made are kept.
    void probeRuns(unsigned long first, unsigned long last, unsigned long probeLength,
                   tProbes& mapProbes, unsigned long& failsFrom) const;

    const std::vector<tRange>& vecRanges;
    const unsigned int numberOfParameters;
    const tY maxValue;
    const tY maxError;
    const tY parameterWeight;
    tY maxErrorPerValue;
    const eStart start;
    // A program over a subset of another's rows: solved whole, and its
    // problem not kept.
    bool bRowSubset = false;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
