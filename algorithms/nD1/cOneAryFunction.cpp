// The interfaces of the functions that the converters fit.
#include "algorithms/nD1/cOneAryFunction.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template class cOneAryFunction<unsigned int, double>;
template class cOneAryFunction<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
