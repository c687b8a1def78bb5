/*
 * Searches for X values that bring the weighted sums of the constraints into their Y ranges, by
 * random steps that are kept when they lower the total error. hillClimbingInRanges seeds std::rand
 * and hands over to a cClimb, whose run repeats step, countDownExploration and beginExploration.
 * Once the error is 0, the search goes on by holding one factor after another at 0 to see whether
 * the rest can make up for it. A failed attempt is undone from the saved state, so an exact
 * solution, once found, is not lost.
 */
#include "algorithms/nLinearInequation/hillClimbingInRanges.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace qel {
namespace algorithms {
namespace nLinearInequation {

namespace {

// Shared by all runs; while it is null the clock supplies the seed, and a source returning a fixed
// number makes runs repeatable.
tSeedSource pSeedSource = nullptr;

unsigned int nextSeed() {
    if (pSeedSource) return pSeedSource();
    return static_cast<unsigned int>(std::time(nullptr));
}

unsigned long next() {
    return static_cast<unsigned long>(std::rand());
}

// The state of one hill-climbing run.
template <class tNumber>
class cClimb {
public:
    // Keeps references to the constraints and Y ranges, which must outlive the object, but copies
    // the X ranges because exploration narrows them. vecX is filled by appending, so an object
    // serves one run.
    cClimb(const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
           const std::vector<cRangeFactor<tNumber>>& vecRangesX,
           const std::vector<cRangeFactor<tNumber>>& vecRangesY)
        : constraints(vecConstraints), rangesY(vecRangesY), vecRanges(vecRangesX) {}

    std::pair<std::vector<tNumber>, tNumber> run(unsigned long maxIterations) {
        vecX.reserve(vecRanges.size());
        for (const cRangeFactor<tNumber>& range : vecRanges) vecX.push_back(startValue(range));
        error = errorOf(vecX);
        const bool bAllFixed =
            std::all_of(vecRanges.begin(), vecRanges.end(),
                        [](const cRangeFactor<tNumber>& r) { return r.isFixed(); });
        // An empty list of ranges also counts as all fixed and ends here.
        if (bAllFixed || maxIterations == 0) return {vecX, error};
        // Counting starts at 1 because step computes a % v.
        for (unsigned long v = 1; v <= maxIterations; ++v) {
            step(v);
            // The countdown precedes the test for 0: a failed attempt undone here has error 0
            // again, so the next one can begin in the same iteration.
            countDownExploration();
            if (error == 0 && !beginExploration(maxIterations)) break;
        }
        // The iterations can run out in the middle of an attempt.
        if (bExploring && error > savedError) restoreSaved();
        return {vecX, error};
    }

private:
    const std::vector<cLinearConstrainFix<tNumber>>& constraints;
    const std::vector<cRangeFactor<tNumber>>& rangesY;
    std::vector<cRangeFactor<tNumber>> vecRanges;
    std::vector<tNumber> vecX;
    tNumber error = 0;
    bool bExploring = false;
    size_t explored = 0;
    unsigned long countdown = 0;
    // This and the two members below hold the state before the current attempt and count only
    // while bExploring is set.
    cRangeFactor<tNumber> savedRange;
    std::vector<tNumber> vecSavedX;
    tNumber savedError = 0;

    // Fixed factors must get their value here, as step leaves them alone: 5..5 starts at 5, and
    // 2..6, which lacks 0, at 4.
    static tNumber startValue(const cRangeFactor<tNumber>& range) {
        if (range.bMinInfinite || range.bMaxInfinite) return 0;
        if (range.min <= 0 && 0 <= range.max) return 0;
        return (range.min + range.max) / 2;
    }

    tNumber errorOf(const std::vector<tNumber>& vecFactors) const {
        return evalueErrorForFactors(vecFactors, constraints, rangesY);
    }

    // One local step or restart; kept when it lowers the error.
    void step(unsigned long v) {
        std::vector<tNumber> vecY(vecX);
        // About 31 of 32 calls move from the present point; the others restart at random, which
        // can lead out of a local minimum.
        if (next() % 32 != 0) {
            for (size_t i = 0; i < vecY.size(); ++i) {
                const cRangeFactor<tNumber>& range = vecRanges[i];
                if (range.isFixed()) continue;
                // 0 jumps right onto a bound, 1 and 2 leave the factor, and the rest move by a
                // fraction that tends to shrink as v grows. In iteration 1 a % v is 0, so b = 3
                // gives 1/4, and a value of 0 with target 8 moves to 2.
                const unsigned long h = next() % 16;
                if (h == 1 || h == 2) continue;
                tNumber stepSize = 1;
                if (h >= 3) {
                    const unsigned long a = next();
                    const unsigned long b = next() % 256;
                    stepSize = static_cast<tNumber>(
                        1.0 / (static_cast<double>(b + 1) * static_cast<double>(a % v + 1)));
                }
                const tNumber target = next() % 2 == 1 ? range.min : range.max;
                vecY[i] = vecX[i] + stepSize * (target - vecX[i]);
            }
        } else {
            for (size_t i = 0; i < vecY.size(); ++i) {
                const cRangeFactor<tNumber>& range = vecRanges[i];
                if (range.isFixed()) continue;
                vecY[i] = range.min +
                          (range.max - range.min) * static_cast<tNumber>(next() % 65536) / 65536;
            }
        }
        const tNumber newError = errorOf(vecY);
        // A step that merely equals the present error is dropped.
        if (newError < error) {
            vecX = std::move(vecY);
            error = newError;
        }
    }

    void restoreSaved() {
        vecX = vecSavedX;
        error = savedError;
    }

    void countDownExploration() {
        if (!bExploring) return;
        if (countdown > 0) --countdown;
        if (countdown > 0) return;
        if (error > savedError) restoreSaved();
        vecRanges[explored] = savedRange;
        bExploring = false;
    }

    // With error 0: fixes a random factor whose range holds 0 at 0 for a
    // while. False when there is no such factor.
    bool beginExploration(unsigned long maxIterations) {
        std::vector<size_t> vecCandidates;
        for (size_t i = 0; i < vecRanges.size(); ++i) {
            const cRangeFactor<tNumber>& range = vecRanges[i];
            if (!range.isFixed() && range.min <= 0 && 0 <= range.max) vecCandidates.push_back(i);
        }
        if (vecCandidates.empty()) return false;
        explored = vecCandidates[next() % vecCandidates.size()];
        savedRange = vecRanges[explored];
        vecSavedX = vecX;
        savedError = error;
        // The range 0..0 counts as fixed, so step leaves the factor alone and it is no candidate
        // meanwhile. If the error returns to 0 before the countdown ends, the next attempt
        // overwrites the saved state and this factor stays at 0.
        vecRanges[explored] = {0, false, 0, false};
        vecX[explored] = 0;
        error = errorOf(vecX);
        // 10000 iterations and 4 unknowns give 500 + 256 = 756.
        countdown = maxIterations / (vecX.size() + 16) + 256;
        bExploring = true;
        return true;
    }
};

}  // namespace

void setHillClimbingSeedSource(tSeedSource seedSource) {
    pSeedSource = seedSource;
}

template <class tNumber>
tNumber evalueErrorForFactors(const std::vector<tNumber>& vecFactors,
                              const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
                              const std::vector<cRangeFactor<tNumber>>& vecRangesY) {
    tNumber error = 0;
    const size_t count = std::min(vecConstraints.size(), vecRangesY.size());
    for (size_t i = 0; i < count; ++i) {
        const std::vector<tNumber>& vecFactorsX = vecConstraints[i].vecFactorsX;
        const size_t common = std::min(vecFactors.size(), vecFactorsX.size());
        tNumber value = 0;
        for (size_t j = 0; j < common; ++j) value += vecFactors[j] * vecFactorsX[j];
        // Against the range 2..5 a sum of 7 adds 2, a sum of 1 adds 1 and a sum of 4 adds nothing.
        if (value < vecRangesY[i].min) {
            error += vecRangesY[i].min - value;
        } else if (value > vecRangesY[i].max) {
            error += value - vecRangesY[i].max;
        }
    }
    return error;
}

template <class tNumber>
std::pair<std::vector<tNumber>, tNumber> hillClimbingInRanges(
    const std::vector<cLinearConstrainFix<tNumber>>& vecConstraints,
    const std::vector<cRangeFactor<tNumber>>& vecRangesX,
    const std::vector<cRangeFactor<tNumber>>& vecRangesY, unsigned long maxIterations) {
    // Reseeding restarts the sequence for other users of std::rand in the process too.
    std::srand(nextSeed());
    cClimb<tNumber> climb(vecConstraints, vecRangesX, vecRangesY);
    return climb.run(maxIterations);
}

template double evalueErrorForFactors(const std::vector<double>&,
                                      const std::vector<cLinearConstrainFix<double>>&,
                                      const std::vector<cRangeFactor<double>>&);
template std::pair<std::vector<double>, double> hillClimbingInRanges(
    const std::vector<cLinearConstrainFix<double>>&, const std::vector<cRangeFactor<double>>&,
    const std::vector<cRangeFactor<double>>&, unsigned long);

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel
