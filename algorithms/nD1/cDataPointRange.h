// A position with the closed interval of values that are right there;
// ordered by position, then lower bound, then upper bound.
#ifndef QEL_ALGORITHMS_ND1_CDATAPOINTRANGE_H
#define QEL_ALGORITHMS_ND1_CDATAPOINTRANGE_H

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cDataPointRange {
public:
    tX x{};
    tY minY{};
    tY maxY{};

    cDataPointRange() = default;
    cDataPointRange(const tX& inX, const tY& inMinY, const tY& inMaxY)
        : x(inX), minY(inMinY), maxY(inMaxY) {}

    bool operator<(const cDataPointRange& other) const {
        if (x < other.x) return true;
        if (other.x < x) return false;
        if (minY < other.minY) return true;
        if (other.minY < minY) return false;
        return maxY < other.maxY;
    }
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
