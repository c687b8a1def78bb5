// One linear equation: constant = sum of vecFactors[i] * x_i.
#ifndef QEL_ALGORITHMS_NLINEAREQUATION_CLINEAREQUATION_H
#define QEL_ALGORITHMS_NLINEAREQUATION_CLINEAREQUATION_H

#include <vector>

namespace qel {
namespace algorithms {
namespace nLinearEquation {

template <class tNumber>
class cLinearEquation {
public:
    tNumber constant;
    std::vector<tNumber> vecFactors;

    // That many factors, all 0.
    explicit cLinearEquation(unsigned long numberOfFactors = 0, tNumber inConstant = 0);

    // Multiplies the constant and every factor by the number.
    void mult(tNumber number);
    // Adds the other's constant and the factors both have; sums that cancel
    // within the tolerance of compareDouble become exactly 0.
    cLinearEquation& operator+=(const cLinearEquation& other);
    // False only for "0 = c" with c not null.
    bool isSolvebel() const;
    // The constant and every factor null.
    bool isNull() const;
};

}  // namespace nLinearEquation
}  // namespace algorithms
}  // namespace qel

#endif
