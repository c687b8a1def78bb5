/*
 * Chooses a representative for each counted vector in two steps and returns the choice as a map.
 * The counts are copied into an array in map order, so that vectors can be named by index and a
 * later vector is one with a larger key. First each vector gets its best later partner, then
 * chains of partners are shortened until a partner represents itself.
 */
#include "algorithms/nCluster/cluster.h"

#include <cstddef>
#include <vector>

namespace qel {
namespace algorithms {
namespace nCluster {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// For every vector the best later one that may represent it (the first
// found among equal values), or kNone.
template <class tVector>
std::vector<std::size_t> bestPartners(
    const std::vector<typename iClusterFunction<tVector>::tCounted>& vecCounted,
    const iClusterFunction<tVector>& clusterFunction) {
    const std::size_t n = vecCounted.size();
    std::vector<std::size_t> vecPartner(n, kNone);
    std::vector<double> vecValue(n, 0.0);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            const double dValue = clusterFunction(vecCounted[b], vecCounted[a]);
            // Values of 0 or less never make a partner, and the strict comparison keeps the
            // earlier of two equal ones.
            if (dValue > 0.0 && (vecPartner[a] == kNone || dValue > vecValue[a])) {
                vecPartner[a] = b;
                vecValue[a] = dValue;
            }
        }
    }
    return vecPartner;
}

// Follows the partners of partners while the farther one may still
// represent the vector; a partner whose own partner may not becomes its
// own representative.
template <class tVector>
void resolveChains(const std::vector<typename iClusterFunction<tVector>::tCounted>& vecCounted,
                   const iClusterFunction<tVector>& clusterFunction,
                   std::vector<std::size_t>& vecPartner) {
    // A partner's index is larger than the vector's own, or equal once it represents itself, so
    // each chain ends. With partners 0 to 1 and 1 to 2, vector 0 moves on to 2 if 2 may represent
    // it; otherwise 1 is cut off from 2 and represents both itself and 0.
    for (std::size_t a = 0; a < vecPartner.size(); ++a) {
        while (vecPartner[a] != kNone) {
            const std::size_t b = vecPartner[a];
            const std::size_t c = vecPartner[b];
            if (c == kNone || c == b) break;
            if (clusterFunction(vecCounted[c], vecCounted[a]) > 0.0) {
                vecPartner[a] = c;
            } else {
                vecPartner[b] = b;
                break;
            }
        }
    }
}

}  // namespace

template <class tVector>
std::map<tVector, tVector> cluster(const std::map<tVector, std::uint32_t>& mapCounts,
                                   const iClusterFunction<tVector>& clusterFunction) {
    using tCounted = typename iClusterFunction<tVector>::tCounted;
    const std::vector<tCounted> vecCounted(mapCounts.begin(), mapCounts.end());
    std::vector<std::size_t> vecPartner = bestPartners(vecCounted, clusterFunction);
    resolveChains(vecCounted, clusterFunction, vecPartner);

    std::map<tVector, tVector> mapRepresentatives;
    for (std::size_t i = 0; i < vecCounted.size(); ++i) {
        const std::size_t uiRepresentative = vecPartner[i] == kNone ? i : vecPartner[i];
        // The indices run in key order, so the end is the right hint for each insertion.
        mapRepresentatives.emplace_hint(mapRepresentatives.end(), vecCounted[i].first,
                                        vecCounted[uiRepresentative].first);
    }
    return mapRepresentatives;
}

template std::map<std::vector<std::uint32_t>, std::vector<std::uint32_t>> cluster(
    const std::map<std::vector<std::uint32_t>, std::uint32_t>& mapCounts,
    const iClusterFunction<std::vector<std::uint32_t>>& clusterFunction);

}  // namespace nCluster
}  // namespace algorithms
}  // namespace qel
