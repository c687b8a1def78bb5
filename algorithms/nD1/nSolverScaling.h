// The course of the solver's automatic scaling, shared by the scalings that
// give its factors bit for bit: a matrix whose entries all lie near 1 stays
// unscaled; otherwise geometric mean passes run while they make the ratio of
// the largest to the smallest entry markedly smaller, and one equilibration
// ends it. The lines whose ratios are smaller go first in each pass.
#ifndef QEL_ALGORITHMS_ND1_NSOLVERSCALING_H
#define QEL_ALGORITHMS_ND1_NSOLVERSCALING_H

namespace qel {
namespace algorithms {
namespace nD1 {
namespace nSolverScaling {

// At most this many geometric mean passes, each while it makes the ratio
// this much smaller.
constexpr int MAX_GEOMETRIC_MEAN_PASSES = 15;
constexpr double GEOMETRIC_MEAN_IMPROVEMENT = 0.90;

// A matrix whose entries all lie in this range is left unscaled.
constexpr double WELL_SCALED_MIN = 0.10;
constexpr double WELL_SCALED_MAX = 10.0;

// Whether a matrix of entries from min to max is left unscaled.
inline bool isWellScaled(double min, double max) {
    return min >= WELL_SCALED_MIN && max <= WELL_SCALED_MAX;
}

// The passes on a matrix not well scaled, whose entries ranged from
// unscaled.min to unscaled.max: rangeOfMatrix() gives the range now,
// rowRatioLarger() whether the rows' largest ratio is above the columns',
// and scale(flag, geometricMean) scales once, rows first when flag is 0.
template <class tRange, class tRangeOfMatrix, class tRowRatioLarger, class tScale>
void scaleLikeTheSolver(const tRange& unscaled, tRangeOfMatrix rangeOfMatrix,
                        tRowRatioLarger rowRatioLarger, tScale scale) {
    const int flag = rowRatioLarger() ? 1 : 0;
    double ratio = 0.0;
    for (int pass = 1; pass <= MAX_GEOMETRIC_MEAN_PASSES; ++pass) {
        const double formerRatio = ratio;
        const tRange range = pass == 1 ? unscaled : rangeOfMatrix();
        ratio = range.max / range.min;
        if (pass > 1 && ratio > GEOMETRIC_MEAN_IMPROVEMENT * formerRatio) break;
        scale(flag, true);
    }
    scale(rowRatioLarger() ? 1 : 0, false);
}

}  // namespace nSolverScaling
}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
