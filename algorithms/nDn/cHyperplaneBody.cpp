/*
 * Picks a point of a convex body near the origin, on request with short mantissas. When the origin
 * is outside, a clone is cut by coordinate half-spaces, the clone's vertices nearest to the origin
 * are averaged, and the average is rounded against the clone. Averaging works because the body is
 * convex: a mean of its vertices lies inside it, up to rounding. The cuts go to the clone, so the
 * body itself stays as it was.
 */
#include "algorithms/nDn/cHyperplaneBody.h"

#include <memory>
#include <set>

#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nDn {

namespace {

// The average of the vertices whose L1 norm is at most 16 times the
// smallest; vertices of exactly equal norm count once. Empty for none.
template <class tNumber>
std::vector<tNumber> averageOfNearest(const std::vector<std::vector<tNumber>>& vecPoints) {
    using tCandidate = std::pair<tNumber, std::vector<tNumber>>;
    // The comparator sees the norm alone: of (1, 2) and (2, 1), both of norm 3, the one inserted
    // first is kept, so the result depends on the order of the vertices.
    std::set<tCandidate, bool (*)(const tCandidate&, const tCandidate&)> setCandidates(
        &nHyperplaneBody::lowestFirstElement<tNumber>);
    for (const std::vector<tNumber>& point : vecPoints) {
        tNumber norm = 0;
        for (const tNumber& coordinate : point) norm += absF(coordinate);
        setCandidates.insert(tCandidate(norm, point));
    }
    if (setCandidates.empty()) return {};
    const tNumber limit = 16.0 * setCandidates.begin()->first;
    std::vector<tNumber> vecSum(setCandidates.begin()->second.size(), 0);
    unsigned long count = 0;
    for (const tCandidate& candidate : setCandidates) {
        // Norms ascend, so the first one above the limit ends the sum: 1, 3, 16 and 20 give the
        // limit 16 and average three points.
        if (candidate.first > limit) break;
        for (size_t i = 0; i < vecSum.size() && i < candidate.second.size(); ++i) {
            addToFirst(vecSum[i], candidate.second[i]);
        }
        ++count;
    }
    const long double scale = 1.0L / static_cast<long double>(count);
    for (tNumber& entry : vecSum) entry = static_cast<tNumber>(entry * scale);
    return vecSum;
}

// Rounds the coordinates to fewer mantissa bits as long as the point stays
// inside the body.
template <class tNumber>
void roundMantissas(std::vector<tNumber>& vecPoint, const cHyperplaneBody<tNumber>& body,
                    unsigned int maxMantissaBits) {
    const size_t n = vecPoint.size();
    std::vector<long long> vecMantissa(n);
    std::vector<long long> vecExponent(n);
    std::vector<int> vecBits(n);
    for (size_t i = 0; i < n; ++i) {
        decomposeDoubleQel(vecPoint[i], &vecMantissa[i], &vecExponent[i], &vecBits[i], nullptr);
    }
    const auto largest = [&vecBits]() {
        int result = 0;
        for (int bits : vecBits) result = std::max(result, bits);
        return result;
    };
    const int limit = static_cast<int>(maxMantissaBits);
    int maxBits = largest();
    // A step is kept only while the body holds the moved point. A pass over both deltas without a
    // kept step ends the loop, so the bit limit can be missed.
    while (maxBits > limit) {
        bool bChanged = false;
        for (const long long delta : {-1LL, 1LL}) {
            for (size_t i = 0; i < n && maxBits > limit; ++i) {
                if (vecBits[i] != maxBits) continue;
                const tNumber old = vecPoint[i];
                vecPoint[i] = scaleByPowerOfTwo(vecMantissa[i] + delta, vecExponent[i]);
                if (!body.isPart(vecPoint)) {
                    vecPoint[i] = old;
                    continue;
                }
                vecMantissa[i] = (vecMantissa[i] + delta) >> 1;
                ++vecExponent[i];
                --vecBits[i];
                maxBits = largest();
                bChanged = true;
            }
            if (maxBits <= limit) break;
        }
        if (!bChanged) break;
    }
}

}  // namespace

template <class tNumber>
std::vector<tNumber> cHyperplaneBody<tNumber>::getPointInBody(unsigned int maxMantissaBits) const {
    if (getNumberOfBorderPoints() == 0) return {};
    const unsigned int n = uiDimensions;
    std::vector<tNumber> vecOrigin(n, 0);
    if (isPart(vecOrigin)) return vecOrigin;
    std::unique_ptr<cHyperplaneBody> pushed(clone());
    if (!pushed) return {};
    // Each coordinate is pushed to 0 where the body allows it: a range [-1, 3] is cut to [0, 3]
    // and then to 0, while for [2, 5] the second inequation is refused and the range stays.
    for (unsigned int i = n; i-- > 0;) {
        pushed->addInequiation(nHyperplaneBody::coordinateInequation<tNumber>(n, i, 1, 0));
        pushed->addInequiation(nHyperplaneBody::coordinateInequation<tNumber>(n, i, -1, 0));
    }
    std::vector<tNumber> vecPoint = averageOfNearest(pushed->getBorderPoints());
    if (maxMantissaBits > 0 && !vecPoint.empty()) {
        roundMantissas(vecPoint, *pushed, maxMantissaBits);
    }
    return vecPoint;
}

// The template bodies live in this source file, so another number type needs its own instantiation
// here to link.
template class cHyperplaneBody<double>;

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
