// The pixels an area element paints, in the order it paints them, held as
// runs of pixels one below the other (x the same, y one more each) or one
// beside the other (y the same, x one more each): an area paints whole
// stretches of columns or of rows, so 12 bytes a run stand for many pixels
// of 8.
#ifndef QEL_CONVERTER_CAREAPIXELS_H
#define QEL_CONVERTER_CAREAPIXELS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "algorithms/nD1/cDataPoint.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cAreaPixels {
public:
    // A painted position rounded to whole numbers, two 32-bit numbers.
    using tPixel = qel::algorithms::nD1::cDataPoint<std::int32_t, std::int32_t>;

    void push_back(const tPixel& pixel);
    // The number of pixels.
    std::size_t size() const { return uiPixels; }
    bool empty() const { return uiPixels == 0; }
    // Gives back the room the runs did not take.
    void shrink_to_fit() { vecRuns.shrink_to_fit(); }
    // Calls visit(pixel) for every pixel in order.
    template <class tVisit>
    void forEach(tVisit visit) const {
        for (const cRun& run : vecRuns) {
            const bool bAcross = (run.uiCount & uiAcross) != 0;
            const std::uint32_t uiCount = run.uiCount & ~uiAcross;
            for (std::uint32_t i = 0; i < uiCount; ++i) {
                visit(bAcross ? tPixel(step(run.iX, i), run.iY) : tPixel(run.iX, step(run.iY, i)));
            }
        }
    }

private:
    // The count's top bit marks a run along x.
    static constexpr std::uint32_t uiAcross = 0x80000000U;

    struct cRun {
        std::int32_t iX;
        std::int32_t iY;
        std::uint32_t uiCount;
    };

    // The coordinate i steps on, which stays inside the 32 bits a run
    // reaches.
    static std::int32_t step(std::int32_t iFrom, std::uint32_t i) {
        return static_cast<std::int32_t>(iFrom + static_cast<std::int64_t>(i));
    }

    std::vector<cRun> vecRuns;
    std::size_t uiPixels = 0;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
