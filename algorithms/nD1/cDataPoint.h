// A position with its value; ordered by position, then value.
#ifndef QEL_ALGORITHMS_ND1_CDATAPOINT_H
#define QEL_ALGORITHMS_ND1_CDATAPOINT_H

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cDataPoint {
public:
    tX x{};
    tY y{};

    cDataPoint() = default;
    cDataPoint(const tX& inX, const tY& inY) : x(inX), y(inY) {}

    bool operator<(const cDataPoint& other) const {
        if (x < other.x) return true;
        if (other.x < x) return false;
        return y < other.y;
    }
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
