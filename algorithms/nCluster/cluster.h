// Groups counted vectors: every vector is mapped to the vector that
// represents its group, as the cluster function allows.
#ifndef QEL_ALGORITHMS_NCLUSTER_CLUSTER_H
#define QEL_ALGORITHMS_NCLUSTER_CLUSTER_H

#include <cstdint>
#include <map>

#include "algorithms/nCluster/iClusterFunction.h"

namespace qel {
namespace algorithms {
namespace nCluster {

// Maps every vector of the counts to its representative, a vector of the
// counts that maps to itself and that the cluster function lets represent
// it. Only a vector later in the map order can represent another. Every
// pair of vectors is weighed once.
template <class tVector>
std::map<tVector, tVector> cluster(const std::map<tVector, std::uint32_t>& mapCounts,
                                   const iClusterFunction<tVector>& clusterFunction);

}  // namespace nCluster
}  // namespace algorithms
}  // namespace qel

#endif
