// A cluster function that lets a represent every b within the maximal
// distance (the sum of the entries' absolute differences); the value grows
// with a's count over b's.
#ifndef QEL_ALGORITHMS_NCLUSTER_CCLUSTERFUNAREA_H
#define QEL_ALGORITHMS_NCLUSTER_CCLUSTERFUNAREA_H

#include <cstdint>
#include <vector>

#include "algorithms/nCluster/iClusterFunction.h"

namespace qel {
namespace algorithms {
namespace nCluster {

template <class tEntry>
class cClusterFunArea : public iClusterFunction<std::vector<tEntry>> {
public:
    using typename iClusterFunction<std::vector<tEntry>>::tCounted;

    explicit cClusterFunArea(std::uint32_t uiInMaxDistance) : uiMaxDistance(uiInMaxDistance) {}

    // -1 when a and b lie farther apart than the maximal distance.
    double operator()(const tCounted& a, const tCounted& b) const override;

    // The sum over the entries both vectors have of the absolute
    // differences, each taken as a signed 32-bit number, summed modulo 2^32.
    static std::uint32_t distance(const std::vector<tEntry>& a, const std::vector<tEntry>& b);

private:
    std::uint32_t uiMaxDistance;
};

}  // namespace nCluster
}  // namespace algorithms
}  // namespace qel

#endif
