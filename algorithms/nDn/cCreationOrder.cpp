#include "algorithms/nDn/cCreationOrder.h"

#include <atomic>

namespace qel {
namespace algorithms {
namespace nDn {

unsigned long nextCreationNumber() {
    static std::atomic<unsigned long> next(0);
    return next++;
}

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
