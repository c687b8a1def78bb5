/*
 * Measures how far apart two colours are by passing both vectors to cClusterFunArea's distance and
 * returning the result as double.
 */
#include "converter/cColorDistance.h"

#include "algorithms/nCluster/cClusterFunArea.h"

namespace nConvertToQel {

double cColorDistance::operator()(const std::vector<std::uint32_t>& a,
                                  const std::vector<std::uint32_t>& b) const {
    return static_cast<double>(
        qel::algorithms::nCluster::cClusterFunArea<std::uint32_t>::distance(a, b));
}

}  // namespace nConvertToQel
