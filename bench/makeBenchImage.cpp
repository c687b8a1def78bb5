// Writes a picture for the converter benchmark: "shapes" (flat-colour
// rectangles and discs, about one per 64x64 pixels, on a plain ground) or
// "gradient" (a colour gradient with noise), of the given size.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tools/fipImage.h"

namespace {

void paintShapes(fipImage& image, unsigned long ulWidth, unsigned long ulHeight) {
    std::mt19937 random(7);
    RGBQUAD ground{230, 240, 245, 255};
    for (unsigned long x = 0; x < ulWidth; ++x) {
        for (unsigned long y = 0; y < ulHeight; ++y) image.setPixelColor(x, y, &ground);
    }
    const unsigned long ulShapes = ulWidth * ulHeight / 4096 + 1;
    for (unsigned long i = 0; i < ulShapes; ++i) {
        const long lX = static_cast<long>(random() % ulWidth);
        const long lY = static_cast<long>(random() % ulHeight);
        const long lSize = 6 + static_cast<long>(random() % 40);
        RGBQUAD color{static_cast<BYTE>(random() % 8 * 32), static_cast<BYTE>(random() % 8 * 32),
                      static_cast<BYTE>(random() % 8 * 32), 255};
        const bool bDisc = random() % 2 == 0;
        for (long dx = -lSize; dx <= lSize; ++dx) {
            for (long dy = -lSize; dy <= lSize; ++dy) {
                const long x = lX + dx;
                const long y = lY + dy;
                if (x < 0 || y < 0 || x >= long(ulWidth) || y >= long(ulHeight)) continue;
                if (bDisc && dx * dx + dy * dy > lSize * lSize) continue;
                image.setPixelColor(x, y, &color);
            }
        }
    }
}

void paintGradient(fipImage& image, unsigned long ulWidth, unsigned long ulHeight) {
    std::mt19937 random(11);
    for (unsigned long x = 0; x < ulWidth; ++x) {
        for (unsigned long y = 0; y < ulHeight; ++y) {
            const int iNoise = static_cast<int>(random() % 17) - 8;
            auto channel = [&](unsigned long ulValue, unsigned long ulRange) {
                const long lValue = static_cast<long>(ulValue * 255 / (ulRange + 1)) + iNoise;
                return static_cast<BYTE>(lValue < 0 ? 0 : (lValue > 255 ? 255 : lValue));
            };
            RGBQUAD color{channel(x, ulWidth), channel(y, ulHeight),
                          channel(x + y, ulWidth + ulHeight), 255};
            image.setPixelColor(x, y, &color);
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "call: makeBenchImage shapes|gradient WIDTH HEIGHT FILE\n");
        return 1;
    }
    const std::string szKind = argv[1];
    const unsigned long ulWidth = std::strtoul(argv[2], nullptr, 10);
    const unsigned long ulHeight = std::strtoul(argv[3], nullptr, 10);
    fipImage image(FIT_BITMAP, ulWidth, ulHeight, 24);
    if (szKind == "shapes") {
        paintShapes(image, ulWidth, ulHeight);
    } else if (szKind == "gradient") {
        paintGradient(image, ulWidth, ulHeight);
    } else {
        std::fprintf(stderr, "unknown kind: %s\n", argv[1]);
        return 1;
    }
    return image.save(argv[4]) ? 0 : 1;
}
