// Times the reduced conversion on pictures made in code: flat-colour shapes,
// the same anti-aliased and a noisy photo-like gradient, from 64x64 to
// 1024x1024 pixels, with the bits of the converted object and the pixel
// count as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "converter/nConvertReduced.h"
#include "elements/cRoot.h"
#include "tools/fipImage.h"

namespace {

using tPixel = RGBQUAD (*)(long x, long y, long lSide);

// Clamps before the cast to BYTE, which would otherwise wrap around: a sum of 260 ends as 255, not
// as 4, and -3 as 0, not as 253.
RGBQUAD rgb(int iRed, int iGreen, int iBlue) {
    RGBQUAD color;
    color.rgbRed = static_cast<BYTE>(std::min(255, std::max(0, iRed)));
    color.rgbGreen = static_cast<BYTE>(std::min(255, std::max(0, iGreen)));
    color.rgbBlue = static_cast<BYTE>(std::min(255, std::max(0, iBlue)));
    color.rgbReserved = 255;
    return color;
}

// Discs, bars and rings of a few flat colours on a flat ground, scaled
// with the side.
RGBQUAD shapesPixel(long x, long y, long lSide) {
    // Every side is mapped onto one plane of 256 units, so each size shows the same shapes: x =
    // 512 of side 1024 gives 128, as does x = 32 of side 64 in its half.
    const double dX = static_cast<double>(x) * 256.0 / lSide;
    const double dY = static_cast<double>(y) * 256.0 / lSide;
    // The first shape that holds the point returns its colour, so where shapes overlap the one
    // with the lower i lies on top.
    for (int i = 0; i < 12; ++i) {
        const double dCenterX = 20 + (i * 53) % 220;
        const double dCenterY = 20 + (i * 97) % 220;
        const double dDistance = std::hypot(dX - dCenterX, dY - dCenterY);
        if (i % 3 == 0 && dDistance < 18) return rgb(200, 40 * (i % 5), 30);
        // Points within 10 units of the centre match nothing here and go on to later shapes or the
        // ground, so the hole of a ring shows what lies beneath.
        if (i % 3 == 1 && dDistance > 10 && dDistance < 16) return rgb(30, 160, 40 * (i % 4));
        if (i % 3 == 2 && std::fabs(dX - dCenterX) < 25 && std::fabs(dY - dCenterY) < 6) {
            return rgb(20 * (i % 7), 20, 210);
        }
    }
    return rgb(240, 240, 230);
}

// The shapes anti-aliased: each pixel the mean of 4x4 samples.
RGBQUAD clipArtPixel(long x, long y, long lSide) {
    int iRed = 0;
    int iGreen = 0;
    int iBlue = 0;
    for (long i = 0; i < 4; ++i) {
        for (long j = 0; j < 4; ++j) {
            // Asking for a picture four times as large splits the pixel into 16 sub-pixels: x = 10
            // of side 64 samples the columns 40 to 43 of side 256, which cover the same stretch of
            // the plane.
            const RGBQUAD sample = shapesPixel(4 * x + i, 4 * y + j, 4 * lSide);
            iRed += sample.rgbRed;
            iGreen += sample.rgbGreen;
            iBlue += sample.rgbBlue;
        }
    }
    return rgb(iRed / 16, iGreen / 16, iBlue / 16);
}

// A sky gradient over a noisy field with a shaded disc.
RGBQUAD photoPixel(long x, long y, long lSide) {
    // The noise comes from the coordinates alone, so every run times the same picture. With x and
    // y not negative the remainder is 0 to 6, and the noise -3 to 3.
    const int iNoise = static_cast<int>((x * 7919 + y * 104729 + x * y * 31) % 7) - 3;
    const double dDisc = std::hypot(x - lSide * 0.6, y - lSide * 0.35);
    if (dDisc < lSide * 0.2) {
        // Within the disc dDisc * 40 / lSide stays below 8, so red falls by at most 7 from the
        // centre to the rim.
        return rgb(220 + iNoise - static_cast<int>(dDisc * 40 / lSide), 180 + iNoise, 40);
    }
    const int iShade = static_cast<int>(y * 64 / lSide);
    if (y < lSide / 2) return rgb(90 + iShade, 140 + iShade + iNoise / 2, 230);
    return rgb(40 + iNoise, 120 + iNoise + static_cast<int>(x * 32 / lSide), 30 + iNoise);
}

std::unique_ptr<fipImage> picture(long lSide, tPixel pixel) {
    std::unique_ptr<fipImage> pImage(new fipImage(FIT_BITMAP, lSide, lSide, 24));
    for (long x = 0; x < lSide; ++x) {
        for (long y = 0; y < lSide; ++y) {
            RGBQUAD color = pixel(x, y, lSide);
            pImage->setPixelColor(x, y, &color);
        }
    }
    return pImage;
}

// The picture is built before the timed loop; the conversion, the reading of the size and the
// deletion are all timed.
void convertReduced(benchmark::State& state, tPixel pixel, bool bCorrectPoints) {
    const std::unique_ptr<fipImage> pImage = picture(state.range(0), pixel);
    unsigned long long ulBits = 0;
    for (auto _ : state) {
        qel::cRoot* pRoot = nConvertToQel::convertReduced(
            *pImage, true, 2, 1, 16, 0, bCorrectPoints, true, false, false, true, 0, 0.0);
        // The size has to be read before the object is deleted below. A null result counts as 0
        // bits.
        ulBits = pRoot != nullptr ? pRoot->getCompressedSize() : 0;
        qel::cQelElement::deleteObject(pRoot);
    }
    state.counters["bytes"] = static_cast<double>(ulBits / 8);
    state.counters["pixels"] = static_cast<double>(state.range(0) * state.range(0));
    // The complexity is fitted against the number of pixels, not the side: a time that grows
    // fourfold when the side doubles is reported as linear.
    state.SetComplexityN(state.range(0) * state.range(0));
}

void shapes(benchmark::State& state) {
    convertReduced(state, shapesPixel, false);
}
void shapesCorrected(benchmark::State& state) {
    convertReduced(state, shapesPixel, true);
}
void clipArt(benchmark::State& state) {
    convertReduced(state, clipArtPixel, false);
}
void photo(benchmark::State& state) {
    convertReduced(state, photoPixel, false);
}
void photoCorrected(benchmark::State& state) {
    convertReduced(state, photoPixel, true);
}

}  // namespace

// Gives the sides 64, 128, 256, 512 and 1024. Iterations(1) fixes one conversion per side instead
// of repeating until the time is stable.
BENCHMARK(shapes)
    ->RangeMultiplier(2)
    ->Range(64, 1024)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->Complexity();
// The multiplier 4 leaves the sides 64, 256 and 1024.
BENCHMARK(shapesCorrected)
    ->RangeMultiplier(4)
    ->Range(64, 1024)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(clipArt)
    ->RangeMultiplier(2)
    ->Range(64, 1024)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->Complexity();
BENCHMARK(photo)
    ->RangeMultiplier(2)
    ->Range(64, 1024)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->Complexity();
BENCHMARK(photoCorrected)
    ->RangeMultiplier(4)
    ->Range(64, 1024)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
