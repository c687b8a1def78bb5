// Inequations and sorted vertex lists for the hyperplane body tests.
#ifndef QEL_TESTS_ALGORITHMS_NDN_HYPERPLANEBODYTESTSUPPORT_H
#define QEL_TESTS_ALGORITHMS_NDN_HYPERPLANEBODYTESTSUPPORT_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "algorithms/nDn/cHyperplaneBody.h"
#include "algorithms/nLinearInequation/cInequation.h"

namespace qelTest {

using tPoints = std::vector<std::vector<double>>;

inline qel::algorithms::nLinearInequation::cInequation<double> inequation(
    double constant, std::vector<double> factors) {
    qel::algorithms::nLinearInequation::cInequation<double> result;
    result.constant = constant;
    result.vecFactors = factors;
    return result;
}

// The vertices rounded to 1e-9 and sorted, so that bodies can be compared.
inline tPoints sortedVertices(const qel::algorithms::nDn::cHyperplaneBody<double>& body) {
    tPoints points = body.getBorderPoints();
    for (std::vector<double>& point : points) {
        for (double& coordinate : point) {
            coordinate = std::round(coordinate * 1e9) / 1e9;
            if (coordinate == 0) coordinate = 0;  // no negative zero
        }
    }
    std::sort(points.begin(), points.end());
    return points;
}

}  // namespace qelTest

#endif
