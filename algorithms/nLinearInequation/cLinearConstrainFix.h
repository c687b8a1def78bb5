// One linear equation between X unknowns a_j and Y unknowns y_i, kept with a
// sign s: s * (constant + sum X_j * a_j - sum Y_i * y_i) = 0.
#ifndef QEL_ALGORITHMS_NLINEARINEQUATION_CLINEARCONSTRAINFIX_H
#define QEL_ALGORITHMS_NLINEARINEQUATION_CLINEARCONSTRAINFIX_H

#include <vector>

namespace qel {
namespace algorithms {
namespace nLinearInequation {

template <class tNumber>
class cLinearConstrainFix {
public:
    unsigned int uiNumberOfX;
    unsigned int uiNumberOfY;
    bool bPositive = true;
    std::vector<tNumber> vecFactorsX;
    tNumber constant = 0;
    std::vector<tNumber> vecFactorsY;

    // Every X factor 1, every Y factor 0, the constant 0, the sign positive.
    cLinearConstrainFix(unsigned int numberOfX, unsigned int numberOfY);

    // Multiplies by the absolute value; a negative number flips the sign.
    cLinearConstrainFix& mult(double number);
    // Adds the other in place (subtracts it when the signs differ), over the
    // factors both have.
    cLinearConstrainFix& operator+(const cLinearConstrainFix& other);
};

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel

#endif
