/*
 * Scales and adds signed equations in place. Scaling leaves the signs of the stored numbers alone
 * and lets the flag carry a negative multiplier, so addition has to work out the relative sign of
 * its operands.
 */
#include "algorithms/nLinearInequation/cLinearConstrainFix.h"

#include <algorithm>

namespace qel {
namespace algorithms {
namespace nLinearInequation {

template <class tNumber>
cLinearConstrainFix<tNumber>::cLinearConstrainFix(unsigned int numberOfX, unsigned int numberOfY)
    : uiNumberOfX(numberOfX),
      uiNumberOfY(numberOfY),
      vecFactorsX(numberOfX, 1),
      vecFactorsY(numberOfY, 0) {}

template <class tNumber>
cLinearConstrainFix<tNumber>& cLinearConstrainFix<tNumber>::mult(double number) {
    // With constant 2 and X factor 1, mult(-3) stores 6 and 3 and turns the flag, which reads as
    // -(6 + 3a).
    if (number < 0) {
        bPositive = !bPositive;
        number = -number;
    }
    constant *= number;
    const size_t endX = std::min<size_t>(uiNumberOfX, vecFactorsX.size());
    for (size_t j = 0; j < endX; ++j) vecFactorsX[j] *= number;
    const size_t endY = std::min<size_t>(uiNumberOfY, vecFactorsY.size());
    for (size_t i = 0; i < endY; ++i) vecFactorsY[i] *= number;
    return *this;
}

// Changes the left operand itself, although written as +, and keeps its flag.
template <class tNumber>
cLinearConstrainFix<tNumber>& cLinearConstrainFix<tNumber>::operator+(
    const cLinearConstrainFix& other) {
    // Adding +(3) to -(2) uses sign -1 and stores 2 - 3 = -1, which reads as -(-1) = 1.
    const tNumber sign = bPositive == other.bPositive ? 1 : -1;
    constant += sign * other.constant;
    const size_t endX = std::min({static_cast<size_t>(std::min(uiNumberOfX, other.uiNumberOfX)),
                                  vecFactorsX.size(), other.vecFactorsX.size()});
    for (size_t j = 0; j < endX; ++j) vecFactorsX[j] += sign * other.vecFactorsX[j];
    const size_t endY = std::min({static_cast<size_t>(std::min(uiNumberOfY, other.uiNumberOfY)),
                                  vecFactorsY.size(), other.vecFactorsY.size()});
    for (size_t i = 0; i < endY; ++i) vecFactorsY[i] += sign * other.vecFactorsY[i];
    return *this;
}

template class cLinearConstrainFix<double>;

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel
