#include "algorithms/nD1/cOneAryRangeFunction.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template class cOneAryRangeFunction<unsigned int, double>;
template class cOneAryRangeFunction<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
