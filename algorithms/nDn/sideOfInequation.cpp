/*
 * Computes factors times point minus constant and reports its sign, with a band around 0 that
 * grows with the size of the numbers involved.
 */
#include "algorithms/nDn/sideOfInequation.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace algorithms {
namespace nDn {

namespace {

constexpr long double BOUNDARY_TOLERANCE = 1e-12L;

}  // namespace

template <class tNumber>
int sideOfInequation(const nLinearInequation::cInequation<tNumber>& inequation,
                     const std::vector<tNumber>& vecPoint) {
    const size_t common = std::min(inequation.vecFactors.size(), vecPoint.size());
    long double sum = 0;
    // Absolute values are summed so that cancelling terms still widen the band: constant 1,
    // factors (1,1) and point (0.5,0.5) give magnitude 2, a band of 2e-12 and, as s is 0, the
    // result 0.
    long double magnitude = std::fabs(static_cast<long double>(inequation.constant));
    for (size_t i = 0; i < common; ++i) {
        const long double term = static_cast<long double>(inequation.vecFactors[i]) *
                                 static_cast<long double>(vecPoint[i]);
        sum += term;
        magnitude += std::fabs(term);
    }
    const long double s = sum - static_cast<long double>(inequation.constant);
    // The comparisons are strict, so s and band both 0 fall through to 0.
    if (s > BOUNDARY_TOLERANCE * magnitude) return 1;
    if (s < -BOUNDARY_TOLERANCE * magnitude) return -1;
    return 0;
}

template int sideOfInequation(const nLinearInequation::cInequation<double>&,
                              const std::vector<double>&);

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
