// The polynomial with the given factors, lowest power first.
#ifndef QEL_TESTS_ALGORITHMS_ND1_POLYNOMTESTSUPPORT_H
#define QEL_TESTS_ALGORITHMS_ND1_POLYNOMTESTSUPPORT_H

#include <vector>

#include "algorithms/nD1/cPolynom.h"

namespace qelTest {

template <class tX>
qel::algorithms::nD1::cPolynom<tX, double> polynom(std::vector<double> factors) {
    qel::algorithms::nD1::cPolynom<tX, double> result;
    result.vecFactors = factors;
    return result;
}

}  // namespace qelTest

#endif
