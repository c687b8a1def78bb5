// The final simplex bases of the last few programs solved with an error
// allowed at each range, to start a new program that shares rows with one
// of them: the area builder fits one near-identical border after another.
#ifndef QEL_ALGORITHMS_ND1_CSIMPLEXBASISMEMORY_H
#define QEL_ALGORITHMS_ND1_CSIMPLEXBASISMEMORY_H

#include <cstddef>
#include <vector>

#include "algorithms/nD1/cDataPointRange.h"

struct glp_prob;

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cSimplexBasisMemory {
public:
    using tRange = cDataPointRange<tX, tY>;

    // The problem's rows are the ranges, sorted; its columns the factors'
    // two parts, then each row's two error parts. Sets in the problem the
    // statuses of the remembered basis that shares the most ranges with it,
    // where that is at least half of them: each row and its error parts
    // take the statuses of the remembered row at its position, a row
    // without one is basic. True when that makes a basis that factorizes,
    // the problem's own factorization kept where its basis was that one
    // already; otherwise the problem is given the standard basis, or where
    // there is no such remembered basis left as it is.
    bool setStart(glp_prob* pProblem, const std::vector<tRange>& vecRanges, std::size_t first,
                  unsigned int numberOfParameters);
    // Keeps the problem's final basis, in place of the one it started from,
    // else of the one unused longest.
    void remember(glp_prob* pProblem, const std::vector<tRange>& vecRanges, std::size_t first,
                  unsigned int numberOfParameters);

    // Forgets every remembered basis.
    void clear() {
        vecBases.clear();
        startBasis = NONE;
        uses = 0;
    }

private:
    // The statuses of a row and of its two error parts.
    struct cRowStatus {
        int row = 0;
        int positive = 0;
        int negative = 0;
    };
    struct cBasis {
        std::vector<tRange> vecRanges;
        std::vector<cRowStatus> vecRows;
        std::vector<int> vecFactors;
        unsigned long long lastUse = 0;
    };

    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    // The index of the remembered basis sharing the most ranges with the
    // rows, where they are at least half, with the shift of the rows'
    // positions to its own; NONE when there is none.
    std::size_t findNearest(const tRange* pRows, std::size_t R, unsigned int numberOfParameters,
                            long long& outShift) const;
    // The shifts of the rows' positions to try on the basis: none, and
    // those that make the ranges around the rows' middle its own.
    static std::vector<long long> findShifts(const cBasis& basis, const tRange* pRows,
                                             std::size_t R);
    // The rows whose ranges, shifted, are those of the basis; some number
    // below needed where they are fewer than needed.
    static std::size_t countShared(const cBasis& basis, const tRange* pRows, std::size_t R,
                                   long long shift, std::size_t needed);
    // The statuses for the factors' parts and the rows from the basis: by
    // shifted position, a row not in it basic; false when they do not make
    // a regular basis.
    static bool mapStatuses(const cBasis& basis, const tRange* pRows, std::size_t R,
                            long long shift, std::vector<int>& vecFactors,
                            std::vector<cRowStatus>& vecOut);
    // Whether the basic factor parts are regular on the rows without a
    // basic variable of their own, one for one.
    static bool isFactorPartRegular(const std::vector<int>& vecFactors, const tRange* pRows,
                                    const std::vector<cRowStatus>& vecRows);

    std::vector<cBasis> vecBases;
    std::size_t startBasis = NONE;
    unsigned long long uses = 0;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
