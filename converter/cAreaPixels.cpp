#include "converter/cAreaPixels.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// Whether the value is the one count steps after the start.
bool follows(std::int32_t iStart, std::uint32_t uiCount, std::int32_t iValue) {
    return static_cast<std::int64_t>(iStart) + uiCount == iValue;
}

}  // namespace

void cAreaPixels::push_back(const tPixel& pixel) {
    ++uiPixels;
    if (!vecRuns.empty()) {
        cRun& last = vecRuns.back();
        const std::uint32_t uiCount = last.uiCount & ~uiAcross;
        // A run of one pixel goes on in either direction; a full one ends.
        const bool bAcross = (last.uiCount & uiAcross) != 0;
        if (uiCount < uiAcross - 1) {
            if (!bAcross && last.iX == pixel.x && follows(last.iY, uiCount, pixel.y)) {
                ++last.uiCount;
                return;
            }
            if ((bAcross || uiCount == 1) && last.iY == pixel.y &&
                follows(last.iX, uiCount, pixel.x)) {
                last.uiCount = (uiCount + 1) | uiAcross;
                return;
            }
        }
    }
    vecRuns.push_back(cRun{pixel.x, pixel.y, 1});
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
