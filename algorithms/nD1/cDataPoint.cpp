// The instantiations the converters use: pixel positions and fitted values.
#include "algorithms/nD1/cDataPoint.h"

#include "algorithms/nD1/cDataPointRange.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template class cDataPoint<unsigned int, double>;
template class cDataPoint<unsigned long, double>;
template class cDataPoint<unsigned int, unsigned int>;
template class cDataPoint<unsigned long, unsigned long>;
template class cDataPointRange<unsigned int, double>;
template class cDataPointRange<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
