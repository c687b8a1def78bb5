// The compressed conversion: areas of one colour (8-connected), points for
// small areas, the background chosen by size or taken from the file, the
// point correction, and that the objects store and evaluate back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/nConvertOptimized.h"
#include "converter/nConvertReduced.h"
#include "converter/nConvertSimple.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "tests/converter/conversionTestSupport.h"

namespace {

using namespace qelTest;

// Takes over the pointer that the converter returns, so a test can end early at a failed ASSERT
// without releasing the object itself. A null result stays visible as an empty ObjectPtr, which
// the tests compare with nullptr.
ObjectPtr convertOptimized(const fipImage& image, bool bBackground, bool bCorrect = false) {
    return ObjectPtr(nConvertToQel::convertOptimized(image, bBackground, bCorrect));
}

// A picture of a few large areas with ragged borders and scattered single
// pixels, which the area elements may overshoot.
ImagePtr regionsImage(unsigned long ulWidth, unsigned long ulHeight) {
    // The conditions are tried in order and the first match paints the pixel: (0,0) fits the first
    // three and becomes yellow. Moving a line would change the areas and what the tests below
    // convert.
    return colorImage(ulWidth, ulHeight, 24, [](auto x, auto y) {
        // 7 and 23 share no factor, so along a row one pixel in 23 is yellow, and each row shifts
        // the pattern. That gives single pixels lying inside the larger areas.
        if ((x * 7 + y * 3) % 23 == 0) return rgb(200, 200, 0);
        // The lower border of the blue area jumps with the column: x * x % 5 runs 0, 1, 4, 4, 1,
        // so the blue reaches down 4, 5, 8, 8 and 5 rows before repeating.
        if (y < 4 + (x * x) % 5) return rgb(0, 0, 255);
        // The halved row is an integer, so the slanted border moves one column left every two
        // rows: row 8 is red for x below 8, row 10 for x below 7.
        if (x + y / 2 < 12) return rgb(255, 0, 0);
        return rgb(0, 128, 0);
    });
}

TEST(nConvertOptimizedTest, OneColourWithBackgroundIsTheBackgroundAlone) {
    // All 20 pixels share the colour, so once it is the background nothing remains to be painted.
    // A second entry in the point list would mean that pixels were painted again.
    ImagePtr pImage = colorImage(5, 4, 24, [](auto, auto) { return rgb(7, 8, 9); });
    ObjectPtr root = convertOptimized(*pImage, true);
    ASSERT_NE(root, nullptr);
    qel::cQelElement* pMain = mainOf(root.get());
    ASSERT_EQ(pMain->getType(), 'y');
    EXPECT_EQ(pointsOf(*root), std::vector<std::string>{"bg:1=7,8,9"});
    expectSameImage(*pImage, *evaluated(*root), "one colour");
}

TEST(nConvertOptimizedTest, WithoutBackgroundTheColourHoldsItsElements) {
    ImagePtr pImage = colorImage(3, 3, 24, [](auto, auto) { return rgb(7, 8, 9); });
    // With the background off, the colour that fills the whole image still has to be painted pixel
    // by pixel, unlike in the test before.
    ObjectPtr root = convertOptimized(*pImage, false);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(mainOf(root.get())->getType(), 'y');
    // Nine pixels are one area of at most 13: nine points, newest first.
    const std::vector<std::string> vecPoints = pointsOf(*root);
    // An ASSERT and not an EXPECT, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(vecPoints.size(), 9u);
    EXPECT_EQ(vecPoints.front(), "2,2:1=7,8,9");
    EXPECT_EQ(vecPoints.back(), "0,0:1=7,8,9");
    expectSameImage(*pImage, *evaluated(*root), "no background");
}

TEST(nConvertOptimizedTest, PixelsOfOneColourFormTheir8ConnectedAreas) {
    // Each area's points come in ascending order, newest first, and the
    // areas in the order of their smallest pixels.
    struct Case {
        const char* szName;
        unsigned long ulWidth;
        unsigned long ulHeight;
        // The pixels painted (1,1,1); the rest of the image becomes (9,9,9).
        std::vector<std::pair<unsigned long, unsigned long>> vecSet;
        // The positions of the (1,1,1) points as pointsOf lists them, which is the reverse of
        // painting. Pixels ascend by column and then row: in the hook (0,4) is painted before
        // (1,0), so it stands behind it here.
        std::vector<std::string> vecExpected;
    };
    const std::vector<Case> vecCases = {
        // (0,1) and (1,0) touch at a corner, (0,3) touches neither.
        {"corner", 2, 4, {{0, 1}, {1, 0}, {0, 3}}, {"0,3", "1,0", "0,1"}},
        // The hook reaches (0,4) only through the last column, from which
        // it comes back; (0,2) inside it touches none of its pixels.
        {"hook",
         3,
         5,
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {1, 4}, {0, 4}, {0, 2}},
         {"0,2", "2,4", "2,3", "2,2", "2,1", "2,0", "1,4", "1,0", "0,4", "0,0"}},
    };
    for (const Case& testCase : vecCases) {
        ImagePtr pImage =
            colorImage(testCase.ulWidth, testCase.ulHeight, 24, [&testCase](auto x, auto y) {
                for (const auto& pixel : testCase.vecSet) {
                    if (pixel.first == x && pixel.second == y) return rgb(1, 1, 1);
                }
                // The ground forms areas and points of its own in the same object; they are
                // filtered out of the list below.
                return rgb(9, 9, 9);
            });
        // The background stays off, since otherwise one of the two colours could become the
        // background and its points would be missing from the list.
        ObjectPtr root = convertOptimized(*pImage, false);
        ASSERT_NE(root, nullptr) << testCase.szName;
        std::vector<std::string> vecOne;
        for (const std::string& szPoint : pointsOf(*root)) {
            // An entry reads position, ":1=" and colour, as in "0,3:1=1,1,1". Cutting at the match
            // leaves "0,3", while entries of the ground colour have no match and are skipped.
            const size_t uiColour = szPoint.find(":1=1,1,1");
            if (uiColour != std::string::npos) vecOne.push_back(szPoint.substr(0, uiColour));
        }
        EXPECT_EQ(vecOne, testCase.vecExpected) << testCase.szName;
    }
}

TEST(nConvertOptimizedTest, OnEqualSizesTheFirstColourIsTheBackground) {
    // One pixel for each colour makes the tie. The lower colour (5,0,0) sits in the second pixel,
    // so the expected background shows that colour order decides and not position in the image.
    ImagePtr pImage =
        colorImage(2, 1, 24, [](auto x, auto) { return x == 0 ? rgb(10, 0, 0) : rgb(5, 0, 0); });
    ObjectPtr root = convertOptimized(*pImage, true);
    // Descending colour order, then the background.
    EXPECT_EQ(pointsOf(*root), (std::vector<std::string>{"0,0:1=10,0,0", "bg:1=5,0,0"}));
    expectSameImage(*pImage, *evaluated(*root), "tie");
}

TEST(nConvertOptimizedTest, TheFileBackgroundStandsLastAndIsNotChosenAgain) {
    ImagePtr pImage = colorImage(3, 1, 24, [](auto x, auto) { return rgb(x, 0, 0); });
    RGBQUAD background = rgb(1, 0, 0);
    // The file background is given the colour of the middle pixel, so the test can tell whether
    // that pixel is still painted.
    ASSERT_TRUE(pImage->setFileBkColor(&background));
    ObjectPtr root = convertOptimized(*pImage, true);
    // Pixel (1,0) keeps its own point although its colour equals the background, and no colour's
    // points are dropped in favour of a chosen background: three pixels give three points plus the
    // background entry.
    EXPECT_EQ(pointsOf(*root), (std::vector<std::string>{"2,0:1=2,0,0", "1,0:1=1,0,0",
                                                         "0,0:1=0,0,0", "bg:1=1,0,0"}));
}

TEST(nConvertOptimizedTest, ImagesWithoutColourGiveNoObject) {
    // A default-constructed image holds no bitmap, so there is neither a size nor a pixel to read.
    fipImage none;
    EXPECT_EQ(convertOptimized(none, true), nullptr);
    // This image is valid and has six pixels, but the library reads no colour record from them, so
    // it must end like the empty one.
    fipImage noColours(FIT_UINT16, 3, 2, 16);
    EXPECT_EQ(convertOptimized(noColours, true), nullptr);
}

TEST(nConvertOptimizedTest, CorrectedObjectsShowEveryPixelRight) {
    struct Case {
        const char* szName;
        ImagePtr pImage;
    };
    std::vector<Case> vecCases;
    vecCases.push_back({"regions", regionsImage(30, 24)});
    vecCases.push_back({"stripes", colorImage(20, 20, 24, [](auto x, auto y) {
                            // Each row has runs of four white and five black pixels, and every row
                            // down shifts them two columns to the left, which gives slanted
                            // borders.
                            return (x + 2 * y) % 9 < 4 ? rgb(255, 255, 255) : rgb(0, 0, 0);
                        })});
    vecCases.push_back({"grey palette", paletteImage(17, 19, 8, greyRamp(8), [](auto x, auto y) {
                            // The value is a palette index, which the grey ramp turns into the
                            // same grey. The border is curved: from column 7 on all rows are 200,
                            // column 6 turns at row 5, column 5 at row 16, and columns 0 to 4 stay
                            // 30.
                            return static_cast<unsigned char>(x * x + y > 40 ? 200 : 30);
                        })});
    for (const Case& testCase : vecCases) {
        for (bool bBackground : {true, false}) {
            ObjectPtr root = convertOptimized(*testCase.pImage, bBackground, true);
            ASSERT_NE(root, nullptr) << testCase.szName;
            expectSameImage(*testCase.pImage, *evaluated(*root), testCase.szName);
            // The stored form is checked as well as the object in memory, so a correction that got
            // lost in storing would show here.
            ObjectPtr read = readBack(*root, false);
            ASSERT_NE(read, nullptr) << testCase.szName;
            expectSameImage(*testCase.pImage, *evaluated(*read), testCase.szName);
        }
    }
}

TEST(nConvertOptimizedTest, ObjectsStoreAndReadBackInBothForms) {
    ImagePtr pImage = regionsImage(26, 21);
    ObjectPtr root = convertOptimized(*pImage, true);
    ASSERT_NE(root, nullptr);
    // The lists are compared in order, not as sets: where elements overlap, a changed order could
    // change the picture even with the same points.
    const std::vector<std::string> vecPoints = pointsOf(*root);
    EXPECT_EQ(pointsOf(*readBack(*root, false)), vecPoints);
    EXPECT_EQ(pointsOf(*readBack(*root, true)), vecPoints);
}

// Flat-colour pictures made in code.
std::vector<std::pair<std::string, ImagePtr>> flatColourImages() {
    std::vector<std::pair<std::string, ImagePtr>> vecImages;
    vecImages.emplace_back("rectangles", colorImage(40, 30, 24, [](auto x, auto y) {
                               // The rectangles overlap in columns 15 to 19 and rows 10 to 24. Red
                               // is tested first and wins there, so the blue area has a notch.
                               if (x >= 5 && x < 20 && y >= 3 && y < 25) return rgb(200, 0, 0);
                               if (x >= 15 && x < 37 && y >= 10 && y < 28) return rgb(0, 0, 200);
                               return rgb(255, 255, 255);
                           }));
    vecImages.emplace_back("discs", colorImage(48, 40, 24, [](auto x, auto y) {
                               // The coordinates are unsigned; without the casts a pixel left of
                               // or above the centre would give a huge difference instead of a
                               // negative one.
                               const long dx = long(x) - 16, dy = long(y) - 18;
                               const long ex = long(x) - 34, ey = long(y) - 22;
                               if (dx * dx + dy * dy <= 144) return rgb(0, 160, 0);
                               if (ex * ex + ey * ey <= 100) return rgb(250, 200, 0);
                               return rgb(20, 20, 60);
                           }));
    vecImages.emplace_back("rings", colorImage(44, 44, 24, [](auto x, auto y) {
                               const long dx = long(x) - 22, dy = long(y) - 22;
                               const long r2 = dx * dx + dy * dy;
                               // Both rings are thicker than a diagonal step, so they cut the
                               // black into three separate areas: the centre, the gap between the
                               // rings and the outside.
                               if (r2 >= 100 && r2 <= 256) return rgb(255, 0, 255);
                               if (r2 >= 25 && r2 <= 49) return rgb(0, 255, 255);
                               return rgb(0, 0, 0);
                           }));
    vecImages.emplace_back("checkerboard", colorImage(32, 32, 24, [](auto x, auto y) {
                               // Squares of 8 by 8 pixels. Those of one colour touch at their
                               // corners, so under the 8-connected rule each colour is a single
                               // area.
                               return (x / 8 + y / 8) % 2 == 0 ? rgb(0, 0, 0) : rgb(255, 255, 255);
                           }));
    return vecImages;
}

unsigned long long storedBytes(const qel::cQelElement& root) {
    std::ostringstream stream;
    // The macro is an EXPECT because this function returns a value, and the ASSERT macros work
    // only in functions returning void.
    EXPECT_TRUE(root.store(stream));
    return stream.str().size();
}

TEST(nConvertOptimizedTest, FlatColourImagesComeBackExactAndSmallerThanPixels) {
    for (const auto& image : flatColourImages()) {
        // The conversion and the solver it calls print nothing.
        testing::internal::CaptureStdout();
        ObjectPtr root = convertOptimized(*image.second, true, true);
        // Fetching the output also ends the capture. It has to come before the ASSERT below, which
        // could leave the test with the capture still running.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << image.first;
        ASSERT_NE(root, nullptr) << image.first;
        expectSameImage(*image.second, *evaluated(*root), image.first);
        ObjectPtr simple(nConvertToQel::convert(*image.second));
        // The object must take less than a quarter of the bytes that the simple conversion needs
        // for the same picture.
        EXPECT_LT(storedBytes(*root), storedBytes(*simple) / 4) << image.first;
    }
}

TEST(nConvertOptimizedTest, TheReducedModeWithoutColourLimitsIsTheCompressedMode) {
    for (const auto& image : flatColourImages()) {
        for (bool bCorrect : {false, true}) {
            ObjectPtr compressed = convertOptimized(*image.second, true, bCorrect);
            // The three zeros are the colour limits maxAreaDiff, minPoints and maxDiff. The
            // background is passed as false and the other rules are switched on, yet the result
            // must equal the compressed one made with background.
            ObjectPtr reduced(nConvertToQel::convertReduced(
                *image.second, false, 0, 0, 0, 5, bCorrect, false, true, true, true, 3, 7.0));
            ASSERT_NE(reduced, nullptr) << image.first;
            std::ostringstream first;
            std::ostringstream second;
            ASSERT_TRUE(compressed->store(first));
            ASSERT_TRUE(reduced->store(second));
            // The stored bytes are compared, so the order of the elements has to agree too, not
            // just the picture shown.
            EXPECT_EQ(first.str(), second.str()) << image.first;
        }
    }
}

}  // namespace
