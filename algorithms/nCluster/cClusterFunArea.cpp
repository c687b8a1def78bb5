#include "algorithms/nCluster/cClusterFunArea.h"

#include <algorithm>
#include <cstddef>

namespace qel {
namespace algorithms {
namespace nCluster {

template <class tEntry>
std::uint32_t cClusterFunArea<tEntry>::distance(const std::vector<tEntry>& a,
                                                const std::vector<tEntry>& b) {
    const std::size_t uiLength = std::min(a.size(), b.size());
    std::uint32_t uiSum = 0;
    for (std::size_t i = 0; i < uiLength; ++i) {
        // The difference wraps into 32 bits; its magnitude is taken without
        // negating the most negative value.
        const std::uint32_t uiDifference =
            static_cast<std::uint32_t>(b[i]) - static_cast<std::uint32_t>(a[i]);
        const bool bNegative = static_cast<std::int32_t>(uiDifference) < 0;
        uiSum += bNegative ? 0U - uiDifference : uiDifference;
    }
    return uiSum;
}

template <class tEntry>
double cClusterFunArea<tEntry>::operator()(const tCounted& a, const tCounted& b) const {
    if (uiMaxDistance < distance(a.first, b.first)) return -1.0;
    const std::size_t uiLength = std::min(a.first.size(), b.first.size());
    const std::uint32_t uiDivisor = uiMaxDistance > 2 ? uiMaxDistance / 2 : 1;
    double dRemainders = 0.0;
    for (std::size_t i = 0; i < uiLength; ++i) {
        dRemainders += static_cast<double>(static_cast<std::uint32_t>(b.first[i]) % uiDivisor);
    }
    // Taken modulo 2^32: when b occurs more often than a by more than one,
    // the factor is close to 2^32.
    const std::uint32_t uiCountFactor = a.second + 1U - b.second;
    return dRemainders + static_cast<double>(uiCountFactor) * static_cast<double>(uiLength) *
                             static_cast<double>(uiMaxDistance) * 0.5;
}

template class cClusterFunArea<std::uint32_t>;

}  // namespace nCluster
}  // namespace algorithms
}  // namespace qel
