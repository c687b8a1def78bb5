// Whether a counted vector may represent another: a value above 0 says it
// may, and a larger value marks a better representative.
#ifndef QEL_ALGORITHMS_NCLUSTER_ICLUSTERFUNCTION_H
#define QEL_ALGORITHMS_NCLUSTER_ICLUSTERFUNCTION_H

#include <cstdint>
#include <utility>

namespace qel {
namespace algorithms {
namespace nCluster {

template <class tVector>
class iClusterFunction {
public:
    // A vector with the number of times it occurs.
    using tCounted = std::pair<tVector, std::uint32_t>;

    virtual ~iClusterFunction() = default;
    // How well a represents b.
    virtual double operator()(const tCounted& a, const tCounted& b) const = 0;
};

}  // namespace nCluster
}  // namespace algorithms
}  // namespace qel

#endif
