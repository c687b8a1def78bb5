// A cluster function that lets a represent b when a occurs more often than
// b by a factor that grows exponentially with their distance:
// count(a) - base^distance(a, b) * count(b).
#ifndef QEL_ALGORITHMS_NCLUSTER_CCLUSTERFUNEXP_H
#define QEL_ALGORITHMS_NCLUSTER_CCLUSTERFUNEXP_H

#include "algorithms/nCluster/iClusterFunction.h"
#include "algorithms/nCluster/iDistFunction.h"

namespace qel {
namespace algorithms {
namespace nCluster {

template <class tVector>
class cClusterFunExp : public iClusterFunction<tVector> {
public:
    using typename iClusterFunction<tVector>::tCounted;

    // The distance function stays the caller's and must outlive this one.
    cClusterFunExp(const iDistFunction<tVector>* pInDistance, double dInBase)
        : pDistance(pInDistance), dBase(dInBase) {}

    double operator()(const tCounted& a, const tCounted& b) const override;

private:
    const iDistFunction<tVector>* pDistance;
    double dBase;
};

}  // namespace nCluster
}  // namespace algorithms
}  // namespace qel

#endif
