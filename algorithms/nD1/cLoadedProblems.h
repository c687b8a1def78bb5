// The last few linear problems that this thread's fits built while it
// remembers bases, each with its matrix loaded and scaled: the area builder
// fits one border after another at the same positions, whose matrix and
// scaling depend on the positions alone. The last few short problems given
// up, and the last two long ones, stay as spares until the thread ends, to
// be taken up again at their positions or built again for other rows,
// keeping those at the same first positions.
#ifndef QEL_ALGORITHMS_ND1_CLOADEDPROBLEMS_H
#define QEL_ALGORITHMS_ND1_CLOADEDPROBLEMS_H

#include <cstddef>
#include <memory>
#include <vector>

#include "algorithms/nD1/cDataPointRange.h"

struct glp_prob;

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cLoadedProblems {
public:
    using tRange = cDataPointRange<tX, tY>;

    // A problem and its constraint matrix as loaded, 1-based as the solver
    // takes it, for rows at the positions given; deleted with it, under the
    // solver lock.
    struct cLoaded {
        unsigned int numberOfParameters = 0;
        std::vector<tX> vecPositions;
        std::vector<int> vecRowIndex;
        std::vector<int> vecColumnIndex;
        std::vector<double> vecCoefficients;
        glp_prob* pProblem = nullptr;
        unsigned long long lastUse = 0;
        // The columns' bounds and the objective as last set, by the factors'
        // bound, the error bound and the weight: a step with the same ones
        // leaves them as they are. Not set while columns are added or the
        // objective is dropped.
        bool bColumnBoundsSet = false;
        tY maxValue = 0;
        tY maxErrorPerValue = 0;
        bool bObjectiveSet = false;
        tY parameterWeight = 0;

        cLoaded() = default;
        cLoaded(const cLoaded&) = delete;
        cLoaded& operator=(const cLoaded&) = delete;
        ~cLoaded();
    };

    // The kept problem whose rows lie at the positions of the ranges, for
    // as many parameters; nullptr when there is none.
    cLoaded* find(const tRange* pRows, std::size_t R, unsigned int numberOfParameters);
    // Keeps the problem, giving up those unused longest while too many
    // problems or rows are kept; the caller holds the solver lock.
    cLoaded& keep(std::unique_ptr<cLoaded> loaded);
    // The problem given up longest ago, to be built again for other rows at
    // less cost than a new one; nullptr when there is none.
    std::unique_ptr<cLoaded> takeSpare();
    // The problem given up that was built at the positions of the ranges, for
    // as many parameters, to be taken up again as it is; nullptr when there
    // is none.
    std::unique_ptr<cLoaded> takeSpareAt(const tRange* pRows, std::size_t R,
                                         unsigned int numberOfParameters);
    // The problem given up, long ones too, whose first rows lie at the first
    // positions of the ranges, for as many parameters: the most of them
    // (outSharedRows), but fewer than R, so that a row at least is built
    // again and the problem's factorization is gone, as a new one's is; of
    // those sharing as many a short one first, the one given up longest ago
    // first. nullptr when none shares a row. The matrix's shared rows need
    // not be built again.
    std::unique_ptr<cLoaded> takeSpareSharing(const tRange* pRows, std::size_t R,
                                              unsigned int numberOfParameters,
                                              std::size_t& outSharedRows);
    // Gives up the kept problems: none is found any more, the last few stay
    // as spares. The caller holds the solver lock.
    void clear();
    // Keeps a problem given up as a spare (of the long ones only the last
    // few, none longer than the rows kept), deleting the oldest spares while
    // too many problems or rows are spare. Its matrix must be that of its
    // positions; the caller holds the solver lock.
    void giveUp(std::unique_ptr<cLoaded> loaded);

private:
    // Whether the problem's rows lie at the positions of the ranges, for as
    // many parameters.
    static bool isAt(const cLoaded& loaded, const tRange* pRows, std::size_t R,
                     unsigned int numberOfParameters);

    std::vector<std::unique_ptr<cLoaded>> vecLoaded;
    std::vector<std::unique_ptr<cLoaded>> vecSpares;
    // Long problems given up, only to be taken up again at their positions
    // or where they share leading rows; the oldest first.
    std::vector<std::unique_ptr<cLoaded>> vecLongSpares;
    unsigned long long uses = 0;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
