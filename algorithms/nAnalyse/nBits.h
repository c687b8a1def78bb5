// How precise the constant values of an object's numeric expressions are:
// the most mantissa bits one of them needs in the compressed form, and how
// many there are.
#ifndef QEL_ALGORITHMS_NANALYSE_NBITS_H
#define QEL_ALGORITHMS_NANALYSE_NBITS_H

namespace qel {

class cQelElement;

namespace algorithms {
namespace nAnalyse {
namespace nQelObject {
namespace nBits {

// Over the under-function trees of the function elements and the
// conditions of the if elements of pStartElement's subtree: the low 32 bits
// hold the largest mantissa bit count of a constant value, the high 32 bits
// the number of constant values (at most 2^32 - 1). 0 for null.
unsigned long long evalueMaxFunctionValuesMantissaBits(const cQelElement* pStartElement);

}  // namespace nBits
}  // namespace nQelObject
}  // namespace nAnalyse
}  // namespace algorithms
}  // namespace qel

#endif
