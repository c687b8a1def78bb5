/*
 * Scores a as representative of b by weighing b's count with a power of the base: base 2, distance
 * 2 and counts 9 and 2 give 9 - 4 * 2 = 1.
 */
#include "algorithms/nCluster/cClusterFunExp.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace qel {
namespace algorithms {
namespace nCluster {

template <class tVector>
double cClusterFunExp<tVector>::operator()(const tCounted& a, const tCounted& b) const {
    const double dDistance = (*pDistance)(a.first, b.first);
    return static_cast<double>(a.second) -
           std::pow(dBase, dDistance) * static_cast<double>(b.second);
}

template class cClusterFunExp<std::vector<std::uint32_t>>;

}  // namespace nCluster
}  // namespace algorithms
}  // namespace qel
