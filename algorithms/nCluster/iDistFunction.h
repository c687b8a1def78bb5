// The distance of two vectors, as a cluster function weighs it.
#ifndef QEL_ALGORITHMS_NCLUSTER_IDISTFUNCTION_H
#define QEL_ALGORITHMS_NCLUSTER_IDISTFUNCTION_H

namespace qel {
namespace algorithms {
namespace nCluster {

template <class tVector>
class iDistFunction {
public:
    virtual ~iDistFunction() = default;
    virtual double operator()(const tVector& a, const tVector& b) const = 0;
};

}  // namespace nCluster
}  // namespace algorithms
}  // namespace qel

#endif
