#include "converter/cAreaPixels.h"

#include <limits>

namespace nConvertToQel {
namespace nConvertReduced {

void cAreaPixels::push_back(const tPixel& pixel) {
    ++uiPixels;
    if (!vecRuns.empty()) {
        cRun& last = vecRuns.back();
        if (last.iX == pixel.x && static_cast<std::int64_t>(last.iY) + last.uiCount == pixel.y &&
            last.uiCount < std::numeric_limits<std::uint32_t>::max()) {
            ++last.uiCount;
            return;
        }
    }
    vecRuns.push_back(cRun{pixel.x, pixel.y, 1});
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
