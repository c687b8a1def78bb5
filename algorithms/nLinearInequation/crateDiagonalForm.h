// Gauss-Jordan elimination of linear constraints over their X factors.
#ifndef QEL_ALGORITHMS_NLINEARINEQUATION_CRATEDIAGONALFORM_H
#define QEL_ALGORITHMS_NLINEARINEQUATION_CRATEDIAGONALFORM_H

#include <vector>

#include "algorithms/nLinearInequation/cLinearConstrainFix.h"

namespace qel {
namespace algorithms {
namespace nLinearInequation {

// Brings the constraints into diagonal form in place, with the pivot of X
// column c in row c for the first min(rows, X factors) columns; every pivot
// ends as 1 (or -1 with the sign flipped). Columns without a pivot are left.
template <class tNumber>
std::vector<cLinearConstrainFix<tNumber>>& crateDiagonalForm(
    std::vector<cLinearConstrainFix<tNumber>>& vecConstraints);

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel

#endif
