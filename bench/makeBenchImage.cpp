// Writes a picture for the converter benchmark, of the given size: "shapes"
// (flat-colour rectangles and discs, about one per 64x64 pixels, on a plain
// ground), "gradient" (a colour gradient with noise), "photo" (a landscape of
// smooth gradients, soft-edged blobs and sensor-like noise) or "drawing"
// (anti-aliased shapes, outlines, thin lines and text-like marks on paper).
// With -background the file also gets a background colour (white, as
// ImageMagick writes by default); without it, none, as most files come.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tools/fipImage.h"

namespace {

// The fixed seed makes the picture depend on the size alone. Both sizes must be above 0, since the
// remainders below divide by them.
void paintShapes(fipImage& image, unsigned long ulWidth, unsigned long ulHeight) {
    std::mt19937 random(7);
    // RGBQUAD is filled by position, and FreeImage's usual order puts blue first: this ground has
    // blue 230 and red 245.
    RGBQUAD ground{230, 240, 245, 255};
    for (unsigned long x = 0; x < ulWidth; ++x) {
        for (unsigned long y = 0; y < ulHeight; ++y) image.setPixelColor(x, y, &ground);
    }
    // The added 1 gives even the smallest picture a shape: 32x32 pixels get 1, 256x256 get 17.
    const unsigned long ulShapes = ulWidth * ulHeight / 4096 + 1;
    for (unsigned long i = 0; i < ulShapes; ++i) {
        const long lX = static_cast<long>(random() % ulWidth);
        const long lY = static_cast<long>(random() % ulHeight);
        // The size is a radius or half a side, 6 to 45, so a shape spans 13 to 91 pixels.
        const long lSize = 6 + static_cast<long>(random() % 40);
        RGBQUAD color{static_cast<BYTE>(random() % 8 * 32), static_cast<BYTE>(random() % 8 * 32),
                      static_cast<BYTE>(random() % 8 * 32), 255};
        const bool bDisc = random() % 2 == 0;
        for (long dx = -lSize; dx <= lSize; ++dx) {
            for (long dy = -lSize; dy <= lSize; ++dy) {
                const long x = lX + dx;
                const long y = lY + dy;
                // The coordinates are signed so that a shape across the left or top edge gets
                // negative values that can be skipped here; unsigned ones would wrap to huge
                // numbers.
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
            // One draw per pixel, from -8 to 8, is shared by the three channels, so the noise
            // changes the brightness rather than the hue.
            const int iNoise = static_cast<int>(random() % 17) - 8;
            auto channel = [&](unsigned long ulValue, unsigned long ulRange) {
                // The noise is added after the cast to a signed type, so a sum below 0 stays
                // negative for the clamp: column 0 with noise -8 gives 0. Without noise, column
                // 255 of 256 gives 255 * 255 / 257 = 253.
                const long lValue = static_cast<long>(ulValue * 255 / (ulRange + 1)) + iNoise;
                return static_cast<BYTE>(lValue < 0 ? 0 : (lValue > 255 ? 255 : lValue));
            };
            RGBQUAD color{channel(x, ulWidth), channel(y, ulHeight),
                          channel(x + y, ulWidth + ulHeight), 255};
            image.setPixelColor(x, y, &color);
        }
    }
}

// The photo and the drawing are painted in colours of double precision:
// mixing, clamping and rounding to 8 bits.
struct Color {
    // Values may leave 0 to 255 while colours are being mixed and lit; only toByte brings them
    // back into range.
    double r, g, b;
};

// t = 0 gives a and t = 1 gives b. t isn't clamped here, so callers keep it between 0 and 1.
Color mix(const Color& a, const Color& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

BYTE toByte(double dValue) {
    return static_cast<BYTE>(std::lround(std::min(255.0, std::max(0.0, dValue))));
}

// Returns 0 up to dFrom, 1 from dTo on and a curve that is flat at both ends in between: a quarter
// of the way gives 0.0625 * 2.5 = 0.156. The two bounds must differ, or the division is by zero.
double smoothStep(double dFrom, double dTo, double dValue) {
    const double t = std::min(1.0, std::max(0.0, (dValue - dFrom) / (dTo - dFrom)));
    return t * t * (3 - 2 * t);
}

// An out-of-focus object of the photo: a disc with a soft edge, lit from above.
struct Blob {
    // dY counts from the top, and dRadius is where the soft edge has faded to half.
    double dX, dY, dRadius;
    Color color;
};

// Positions scale with the width and height and radii with the shorter side, so every size shows
// the same scene. The generator is separate from that of the pixel noise, so changing one leaves
// the other as it is.
std::vector<Blob> photoBlobs(double dWidth, double dHeight) {
    std::mt19937 random(13);
    const double dScale = std::min(dWidth, dHeight);
    std::vector<Blob> blobs;
    for (int i = 0; i < 14; ++i) {
        const double dX = random() % 1000 / 1000.0 * dWidth;
        // Centres lie between 0.3 and 0.999 of the height, which keeps them out of the upper part
        // of the sky.
        const double dY = (0.3 + random() % 700 / 1000.0) * dHeight;
        const double dRadius = (0.04 + random() % 120 / 1000.0) * dScale;
        const Color color{double(40 + random() % 200), double(40 + random() % 180),
                          double(30 + random() % 150)};
        blobs.push_back({dX, dY, dRadius, color});
    }
    return blobs;
}

// The noise-free colour of the photo at (x, y), y from the top.
Color photoColor(double x, double y, double dWidth, double dHeight,
                 const std::vector<Blob>& blobs) {
    const double dScale = std::min(dWidth, dHeight);
    // The horizon waves between 0.54 and 0.62 of the height, so neither division by the sky's or
    // the ground's height below can meet a zero.
    const double dHorizon = dHeight * (0.58 + 0.04 * std::sin(8.17 * x / dWidth + 0.7));
    const Color sky = mix({70, 120, 200}, {205, 220, 235}, std::min(1.0, y / dHorizon));
    const double dGround = std::max(0.0, (y - dHorizon) / (dHeight - dHorizon));
    const double dTexture = 10 * std::sin(37.0 * x / dScale) * std::sin(23.0 * y / dScale);
    Color ground = mix({95, 125, 60}, {60, 80, 40}, dGround);
    ground = {ground.r + dTexture, ground.g + dTexture, ground.b + dTexture / 2};
    // Half the width of the blend between sky and ground: 5 pixels at a shorter side of 1000, and
    // never less than 1, so the edge stays soft in small pictures.
    const double dEdge = 0.004 * dScale + 1;
    Color color = mix(sky, ground, smoothStep(-dEdge, dEdge, y - dHorizon));
    // The distance is measured in units of 0.08 of the shorter side: the glow has weight 0.7 at
    // its centre and about 0.26 one unit away.
    const double dSun = std::hypot(x - 0.75 * dWidth, y - 0.2 * dHeight) / (0.08 * dScale);
    color = mix(color, {255, 240, 200}, 0.7 * std::exp(-dSun * dSun));
    // Each blob is mixed over the result so far, so later ones in the vector lie in front.
    for (const Blob& blob : blobs) {
        const double dDistance = std::hypot(x - blob.dX, y - blob.dY);
        const double dSoft = 0.25 * blob.dRadius;
        if (dDistance >= blob.dRadius + dSoft) continue;
        // y grows downwards, so the factor is above 1 over the centre: 1.3 at the top of the
        // radius and 0.7 at the bottom.
        const double dLight = 1 + 0.3 * (blob.dY - y) / blob.dRadius;
        const Color lit{blob.color.r * dLight, blob.color.g * dLight, blob.color.b * dLight};
        // The blob covers fully up to 0.75 of its radius, by half at the radius and not at all
        // from 1.25 on, where the test above has already skipped it.
        color =
            mix(color, lit, 1 - smoothStep(blob.dRadius - dSoft, blob.dRadius + dSoft, dDistance));
    }
    return color;
}

// The generator is drawn from in row order for every pixel, so a changed loop order or an extra
// draw changes all the noise after it.
void paintPhoto(fipImage& image, unsigned long ulWidth, unsigned long ulHeight) {
    std::mt19937 random(17);
    const std::vector<Blob> blobs = photoBlobs(double(ulWidth), double(ulHeight));
    for (unsigned long y = 0; y < ulHeight; ++y) {
        for (unsigned long x = 0; x < ulWidth; ++x) {
            const Color color =
                photoColor(x + 0.5, y + 0.5, double(ulWidth), double(ulHeight), blobs);
            // Brightness noise of about +-12 and a little colour noise.
            const double dNoise = double(random() % 13) + double(random() % 13) - 12;
            const double dRedNoise = double(random() % 5) - 2;
            const double dBlueNoise = double(random() % 5) - 2;
            // Blue comes first in RGBQUAD. The brightness noise enters all three channels alike,
            // the colour noise only blue and red.
            RGBQUAD pixel{toByte(color.b + dNoise + dBlueNoise), toByte(color.g + dNoise),
                          toByte(color.r + dNoise + dRedNoise), 255};
            // FreeImage counts rows from the bottom, while photoColor counts from the top, so y =
            // 0 goes to the last row.
            image.setPixelColor(x, ulHeight - 1 - y, &pixel);
        }
    }
}

struct Point {
    double x, y;
};

// The signed distance from a point to a convex polygon given clockwise
// in a y-down frame (negative inside); exact near the edges, where the
// anti-aliasing looks.
double polygonDistance(const Point& p, const std::vector<Point>& polygon) {
    // Starts below any real distance, so that the first edge replaces it.
    double dDistance = -1e300;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        // The remainder closes the polygon by joining the last corner to the first.
        const Point& b = polygon[(i + 1) % polygon.size()];
        const double dLength = std::hypot(b.x - a.x, b.y - a.y);
        // The cross product over the edge's length is the distance to the edge's line: for a = (0,
        // 0), b = (10, 0) and p = (5, 2) it is -20 / 10 = -2, two pixels inside. Corners in the
        // other order would turn the sign, and equal neighbours would divide by zero.
        const double dSide = ((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / dLength;
        dDistance = std::max(dDistance, dSide);
    }
    return dDistance;
}

double segmentDistance(const Point& p, const Point& a, const Point& b) {
    const double dX = b.x - a.x;
    const double dY = b.y - a.y;
    const double dLength2 = dX * dX + dY * dY;
    // t is the place of the nearest point along the line, 0 at a and 1 at b. Two equal points give
    // t = 0 and so the distance to a single point, which drawText relies on when a stroke starts
    // and ends at the same grid point.
    double t = dLength2 > 0 ? ((p.x - a.x) * dX + (p.y - a.y) * dY) / dLength2 : 0;
    // Clamping to the ends makes the distance beyond them one to the end point, which gives
    // strokes round caps.
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(p.x - a.x - t * dX, p.y - a.y - t * dY);
}

// A picture of colours with anti-aliased painting: a mark is given by its
// signed distance in pixels and covers a pixel by how far its centre lies
// inside, over one pixel of width.
class Canvas {
public:
    Canvas(unsigned long ulWidth, unsigned long ulHeight, const Color& ground)
        : ulWidth(ulWidth), ulHeight(ulHeight), pixels(ulWidth * ulHeight, ground) {}

    // The caller gives the box that holds the mark; whatever lies outside it by more than the
    // margin of about one pixel is cut off. The distance is called with pixel centres, y from the
    // top.
    template <class Distance>
    void paint(double dLeft, double dTop, double dRight, double dBottom, const Color& color,
               Distance distance) {
        // The box is clipped to the canvas; for a mark wholly outside, the first index exceeds the
        // last and the loops do nothing.
        const long lLeft = std::max(0L, long(std::floor(dLeft - 1)));
        const long lTop = std::max(0L, long(std::floor(dTop - 1)));
        const long lRight = std::min(long(ulWidth) - 1, long(std::ceil(dRight + 1)));
        const long lBottom = std::min(long(ulHeight) - 1, long(std::ceil(dBottom + 1)));
        for (long y = lTop; y <= lBottom; ++y) {
            for (long x = lLeft; x <= lRight; ++x) {
                // A centre on the edge is covered by 0.5, one half a pixel inside fully, one half
                // a pixel outside not at all; a distance of 0.2 gives 0.3.
                const double dCover = 0.5 - distance(Point{x + 0.5, y + 0.5});
                if (dCover <= 0) continue;
                Color& pixel = pixels[y * ulWidth + x];
                pixel = mix(pixel, color, std::min(1.0, dCover));
            }
        }
    }

    // Rounding to 8 bits happens only here, so overlapping marks don't add up rounding errors. The
    // rows are turned over for FreeImage, and the image must be at least as large as the canvas.
    void copyTo(fipImage& image) const {
        for (unsigned long y = 0; y < ulHeight; ++y) {
            for (unsigned long x = 0; x < ulWidth; ++x) {
                const Color& color = pixels[y * ulWidth + x];
                RGBQUAD pixel{toByte(color.b), toByte(color.g), toByte(color.r), 255};
                image.setPixelColor(x, ulHeight - 1 - y, &pixel);
            }
        }
    }

private:
    unsigned long ulWidth, ulHeight;
    // Row after row from the top; (x, y) is at y * ulWidth + x.
    std::vector<Color> pixels;
};

// drawShape picks from all 12 entries, and drawLine takes its ink from the entries 8 and 10, so
// reordering the table changes the lines too.
const Color drawingPalette[12] = {{220, 50, 47},  {38, 139, 210},  {133, 153, 0},   {181, 137, 0},
                                  {211, 54, 130}, {42, 161, 152},  {108, 113, 196}, {203, 75, 22},
                                  {0, 43, 54},    {238, 232, 213}, {88, 110, 117},  {250, 200, 60}};

// A filled disc, box or triangle of the palette, a third of them outlined.
void drawShape(Canvas& canvas, std::mt19937& random, unsigned long ulWidth,
               unsigned long ulHeight) {
    // Every shape takes eight draws whatever its kind, even where the angle or the stroke goes
    // unused, so the shapes that follow don't depend on those choices.
    const Point centre{double(random() % ulWidth), double(random() % ulHeight)};
    const double dSize = 6 + random() % 40;
    const int iKind = random() % 3;
    const double dAngle = random() % 360 * M_PI / 180;
    const Color color = drawingPalette[random() % 12];
    const bool bOutlined = random() % 3 == 0;
    const double dStroke = 1 + random() % 3;
    std::vector<Point> polygon;
    const int iCorners = iKind == 1 ? 4 : 3;
    for (int i = 0; i < iCorners; ++i) {
        // With y downwards, growing angles run clockwise on the picture, as polygonDistance
        // requires. dSize is the distance from the centre to the corners, not half a side.
        const double dCorner = dAngle + 2 * M_PI * i / iCorners;
        polygon.push_back(
            {centre.x + dSize * std::cos(dCorner), centre.y + dSize * std::sin(dCorner)});
    }
    auto distance = [&](const Point& p) {
        if (iKind == 0) return std::hypot(p.x - centre.x, p.y - centre.y) - dSize;
        return polygonDistance(p, polygon);
    };
    // The box grows by the full stroke, although only half of it lies outside the edge: at a
    // triangle's corner of 60 degrees the outline's tip reaches dStroke / 2 / sin(30 degrees) =
    // dStroke further out.
    const double dReach = dSize + dStroke;
    const double dLeft = centre.x - dReach, dTop = centre.y - dReach;
    const double dRight = centre.x + dReach, dBottom = centre.y + dReach;
    canvas.paint(dLeft, dTop, dRight, dBottom, color, distance);
    if (!bOutlined) return;
    // The absolute distance turns the shape into a band along its edge: a stroke of 2 covers from
    // 1 pixel inside to 1 outside. It is painted after the fill, which would otherwise hide its
    // inner half.
    canvas.paint(dLeft, dTop, dRight, dBottom, Color{40, 40, 40},
                 [&](const Point& p) { return std::fabs(distance(p)) - dStroke / 2; });
}

// A stroke of the given width between two points.
void drawStroke(Canvas& canvas, const Point& a, const Point& b, double dWidth, const Color& color) {
    // Half the width is both the margin of the box and the amount taken off the distance, which
    // widens the bare segment into a stroke.
    const double dReach = dWidth / 2;
    canvas.paint(std::min(a.x, b.x) - dReach, std::min(a.y, b.y) - dReach,
                 std::max(a.x, b.x) + dReach, std::max(a.y, b.y) + dReach, color,
                 [&](const Point& p) { return segmentDistance(p, a, b) - dReach; });
}

void drawLine(Canvas& canvas, std::mt19937& random, unsigned long ulWidth, unsigned long ulHeight) {
    const Point a{double(random() % ulWidth), double(random() % ulHeight)};
    const double dLength = 20 + random() % 180;
    const double dAngle = random() % 360 * M_PI / 180;
    // Widths run from 0.6 to 2.5 pixels. A line of 0.6 covers a pixel by at most 0.5 + 0.3 = 0.8,
    // so the thinnest ones never reach the full ink.
    const double dWidth = 0.6 + random() % 20 / 10.0;
    const Color& ink = random() % 4 < 2 ? drawingPalette[8] : drawingPalette[10];
    drawStroke(canvas, a, {a.x + dLength * std::cos(dAngle), a.y + dLength * std::sin(dAngle)},
               dWidth, ink);
}

// Lines of letter-like marks, 7 pixels apart on lines 15 apart: two or three
// strokes between points of a 3x4 grid, with a space now and then.
void drawText(Canvas& canvas, std::mt19937& random, unsigned long ulWidth, unsigned long ulHeight) {
    const Point origin{double(random() % ulWidth), double(random() % ulHeight)};
    const int iLines = 3 + random() % 4;
    for (int iLine = 0; iLine < iLines; ++iLine) {
        const int iLetters = 10 + random() % 30;
        for (int iLetter = 0; iLetter < iLetters; ++iLetter) {
            // A skipped letter still leaves its cell blank, since the position is computed from
            // iLetter.
            if (random() % 6 == 0) continue;
            const Point cell{origin.x + 7.0 * iLetter, origin.y + 15.0 * iLine};
            const int iStrokes = 2 + random() % 2;
            for (int i = 0; i < iStrokes; ++i) {
                // The grid points lie at 0, 2.5 and 5 across and 0, 3, 6 and 9 down, which leaves
                // a gap to the next cell at 7 and to the next line at 15.
                const Point a{cell.x + random() % 3 * 2.5, cell.y + random() % 4 * 3.0};
                const Point b{cell.x + random() % 3 * 2.5, cell.y + random() % 4 * 3.0};
                drawStroke(canvas, a, b, 1.1, {30, 30, 40});
            }
        }
    }
}

// Shapes are painted first, then lines, then text, so the later kinds lie on top. One generator
// serves all three, so a draw added to one changes everything after it. A picture of 256x256 gets
// 17 shapes, 5 lines and 2 blocks of text.
void paintDrawing(fipImage& image, unsigned long ulWidth, unsigned long ulHeight) {
    std::mt19937 random(19);
    Canvas canvas(ulWidth, ulHeight, {250, 248, 240});
    const unsigned long ulPixels = ulWidth * ulHeight;
    for (unsigned long i = 0; i < ulPixels / 4096 + 1; ++i) {
        drawShape(canvas, random, ulWidth, ulHeight);
    }
    for (unsigned long i = 0; i < ulPixels / 16384 + 1; ++i) {
        drawLine(canvas, random, ulWidth, ulHeight);
    }
    for (unsigned long i = 0; i < ulPixels / 65536 + 1; ++i) {
        drawText(canvas, random, ulWidth, ulHeight);
    }
    canvas.copyTo(image);
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool bBackground = argc > 1 && std::string(argv[1]) == "-background";
    if (bBackground) {
        // Dropping the option shifts the rest, so the kind, width, height and file have the same
        // indices with and without it.
        --argc;
        ++argv;
    }
    if (argc != 5) {
        std::fprintf(stderr,
                     "call: makeBenchImage [-background] shapes|gradient|photo|drawing WIDTH "
                     "HEIGHT FILE\n");
        return 1;
    }
    const std::string szKind = argv[1];
    // strtoul gives 0 for text that doesn't start with a number.
    const unsigned long ulWidth = std::strtoul(argv[2], nullptr, 10);
    const unsigned long ulHeight = std::strtoul(argv[3], nullptr, 10);
    fipImage image(FIT_BITMAP, ulWidth, ulHeight, 24);
    // This has to come before the painters, which write to the image and take remainders by its
    // size.
    if (!image.isValid()) {
        std::fprintf(stderr, "no image of %s x %s pixels\n", argv[2], argv[3]);
        return 1;
    }
    if (szKind == "shapes") {
        paintShapes(image, ulWidth, ulHeight);
    } else if (szKind == "gradient") {
        paintGradient(image, ulWidth, ulHeight);
    } else if (szKind == "photo") {
        paintPhoto(image, ulWidth, ulHeight);
    } else if (szKind == "drawing") {
        paintDrawing(image, ulWidth, ulHeight);
    } else {
        std::fprintf(stderr, "unknown kind: %s\n", argv[1]);
        return 1;
    }
    RGBQUAD white{255, 255, 255, 0};
    // If the background colour can't be set, the program ends with 1 before any file is written.
    if (bBackground && !image.setFileBkColor(&white)) return 1;
    return image.save(argv[4]) ? 0 : 1;
}
