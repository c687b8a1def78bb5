// Gauss-Jordan elimination of a system of linear equations in place.
#ifndef QEL_ALGORITHMS_NLINEAREQUATION_CRATEDIAGONALFORM_H
#define QEL_ALGORITHMS_NLINEAREQUATION_CRATEDIAGONALFORM_H

#include <vector>

#include "algorithms/nLinearEquation/cLinearEquation.h"

namespace qel {
namespace algorithms {
namespace nLinearEquation {

// Brings the system into diagonal form: the pivot rows come first, each
// pivot 1 and the only non-zero factor of its column; the rows left over end
// as "0 = c". The number of unknowns is that of the first equation.
template <class tNumber>
std::vector<cLinearEquation<tNumber>>& crateDiagonalForm(
    std::vector<cLinearEquation<tNumber>>& vecEquations);

}  // namespace nLinearEquation
}  // namespace algorithms
}  // namespace qel

#endif
