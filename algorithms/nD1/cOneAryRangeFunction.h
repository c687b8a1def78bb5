// The base of functions of one argument whose factors are ranges.
#ifndef QEL_ALGORITHMS_ND1_CONEARYRANGEFUNCTION_H
#define QEL_ALGORITHMS_ND1_CONEARYRANGEFUNCTION_H

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
class cOneAryRangeFunction {
protected:
    // Range functions are owned and destroyed through their own type.
    ~cOneAryRangeFunction() = default;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
