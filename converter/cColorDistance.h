// The distance of two colours: the sum of the absolute differences of the
// entries both have.
#ifndef QEL_CONVERTER_CCOLORDISTANCE_H
#define QEL_CONVERTER_CCOLORDISTANCE_H

#include <cstdint>
#include <vector>

#include "algorithms/nCluster/iDistFunction.h"

namespace nConvertToQel {

class cColorDistance : public qel::algorithms::nCluster::iDistFunction<std::vector<std::uint32_t>> {
public:
    // Each difference taken as a signed 32-bit number, the sum modulo 2^32.
    double operator()(const std::vector<std::uint32_t>& a,
                      const std::vector<std::uint32_t>& b) const override;
};

}  // namespace nConvertToQel

#endif
