// The range of one unknown; a flag set means that side has no bound.
#ifndef QEL_ALGORITHMS_NLINEARINEQUATION_CRANGEFACTOR_H
#define QEL_ALGORITHMS_NLINEARINEQUATION_CRANGEFACTOR_H

namespace qel {
namespace algorithms {
namespace nLinearInequation {

template <class tNumber>
class cRangeFactor {
public:
    tNumber min = 0;
    bool bMinInfinite = true;
    tNumber max = 0;
    bool bMaxInfinite = true;

    // Both bounds finite and exactly equal: the unknown is determined.
    bool isFixed() const { return !bMinInfinite && !bMaxInfinite && max == min; }
};

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel

#endif
