// The reduced conversion end to end: the hand-over to the compressed mode,
// the derived defaults, the file background, the declared domains, and
// that with point correction every pixel comes back within the colour
// limit, on photo-like and anti-aliased pictures whose areas overshoot and
// on noise bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "converter/cPixelColors.h"
#include "converter/cReducedSettings.h"
#include "converter/nConvertOptimized.h"
#include "converter/nConvertReduced.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "tests/converter/conversionTestSupport.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomains.h"
#include "values/cTypeProperty.h"

namespace {

using namespace qelTest;
using nConvertToQel::nConvertReduced::cReducedSettings;

// The program's defaults; the fewest points of an area derived.
cReducedSettings defaultSettings() {
    cReducedSettings settings;
    // Zero asks the conversion to derive the number from the other rules. While areas may be
    // replaced with points that gives 5, as the table in the test of the fewest points shows.
    settings.minPointsForArea = 0;
    return settings;
}

// Unpacks the settings into the converter's positional arguments. Numbers and flags convert into
// each other silently, so two swapped arguments would still compile; the order here has to follow
// the converter's declaration.
ObjectPtr convertReduced(const fipImage& image, const cReducedSettings& settings) {
    return ObjectPtr(nConvertToQel::convertReduced(
        image, settings.evaluateBackground, settings.maxAreaDiff, settings.minPoints,
        settings.maxDiff, settings.minPointsForNeighbourArea, settings.correctPoints,
        settings.correctMissingPoints, settings.addNeighbours, settings.reduceFunctionDomains,
        settings.replaceAreasWithPoints, settings.minPointsForArea, settings.maxError));
}

// Gives the whole object as text, so that two conversions can be compared element by element with
// a readable difference on failure.
std::string xmlOf(const qel::cQelElement& object) {
    std::ostringstream stream;
    EXPECT_TRUE(object.storeXml(stream));
    return stream.str();
}

// A deterministic noise of -3 to 3.
int noise(unsigned long x, unsigned long y) {
    // The remainder is 0 to 6 and is cast before 3 is taken off, since an unsigned result would
    // wrap below zero. Row 0 starts -3, -1, 1, 3, -2. The same picture comes out on each run, so a
    // failure can be repeated.
    return static_cast<int>((x * 7919 + y * 104729 + x * y * 31) % 7) - 3;
}

unsigned char clamp(int iValue) {
    // Limits before casting: 260 becomes 255, while a bare cast would wrap it to 4.
    return static_cast<unsigned char>(std::min(255, std::max(0, iValue)));
}

// A photo-like picture: a smooth sky over a noisy field and a shaded disc.
ImagePtr photoImage(unsigned long ulWidth, unsigned long ulHeight) {
    return colorImage(ulWidth, ulHeight, 24, [=](auto x, auto y) {
        const int iNoise = noise(x, y);
        // Centre and radius scale with the image. For 40 by 32 pixels the centre is (24, 11.2) and
        // the radius 6.4, so the disc reaches below row 16, where the field starts, and covers
        // part of both grounds.
        const double dDisc = std::hypot(double(x) - ulWidth * 0.6, double(y) - ulHeight * 0.35);
        if (dDisc < ulHeight * 0.2) {
            // Red falls by one for each full pixel from the centre, which gives a gradient with
            // the noise on top.
            return rgb(clamp(220 + iNoise - int(dDisc)), clamp(180 + iNoise), 40);
        }
        if (y < ulHeight / 2) {
            // Halving rounds towards zero, so the sky's noise is just -1, 0 or 1, and it touches
            // green alone. Red and green brighten by one every four rows.
            return rgb(clamp(90 + int(y) / 4), clamp(140 + int(y) / 4 + iNoise / 2), 230);
        }
        // The same noise goes into all three channels, so two neighbouring field pixels can differ
        // by 6 in each channel, which is 18 in the summed distance.
        return rgb(clamp(40 + iNoise), clamp(120 + iNoise + int(x) / 8), clamp(30 + iNoise));
    });
}

// Dark shapes with anti-aliased edges on a light ground.
ImagePtr antiAliasedImage(unsigned long ulWidth, unsigned long ulHeight) {
    return colorImage(ulWidth, ulHeight, 32, [=](auto x, auto y) {
        // How far the pixel lies from a circle of radius 9 around (14.3, 15.1). The centre is off
        // the pixel grid, so the edge shades differ from side to side.
        const double dRing = std::fabs(std::hypot(double(x) - 14.3, double(y) - 15.1) - 9.0);
        // How far the pixel lies from the line y = 0.4x + 20; 1.08 is about the root of 1 + 0.4
        // squared, which turns the vertical offset into a perpendicular one.
        const double dBar = std::fabs(double(x) * 0.4 - double(y) + 20.0) / 1.08;
        // The nearer shape decides. Up to 1.5 pixels away the cover is full, at 2.5 it is gone,
        // and between them lies the soft edge.
        const double dCover = std::max(0.0, std::min(1.0, 2.5 - std::min(dRing, dBar)));
        // Cover 1 gives 30 and cover 0 gives 245; halfway, at a distance of 2, it is 137. Blue
        // runs from 100 to 250 instead, so the edge passes through many colours that are not grey.
        const auto uiShade = static_cast<unsigned char>(245 - 215 * dCover);
        return rgb(uiShade, uiShade, static_cast<unsigned char>(250 - 150 * dCover));
    });
}

// Large flat areas with ragged borders and scattered pixels.
ImagePtr regionsImage(unsigned long ulWidth, unsigned long ulHeight) {
    // The first matching condition paints the pixel, so the scattered yellow ones cut into blue,
    // red and green alike. The unnamed namespace keeps this function apart from the one of the
    // same name in the compressed tests.
    return colorImage(ulWidth, ulHeight, 24, [](auto x, auto y) {
        if ((x * 7 + y * 3) % 23 == 0) return rgb(200, 200, 0);
        if (y < 4 + (x * x) % 5) return rgb(0, 0, 255);
        if (x + y / 2 < 12) return rgb(255, 0, 0);
        return rgb(0, 128, 0);
    });
}

// The distance of every pixel of the image to the same pixel of the
// evaluated object (the sum of the channel differences; for grey pictures
// that of the grey values), none where the object shows no colour.
std::vector<std::optional<unsigned long>> pixelDistances(const fipImage& original,
                                                         const fipImage& back) {
    // A wrong size is reported but does not stop the function, which returns a value and so cannot
    // use ASSERT. The loops below run over the size of the original.
    EXPECT_EQ(back.getWidth(), original.getWidth());
    EXPECT_EQ(back.getHeight(), original.getHeight());
    const nConvertToQel::cPixelColors originalColors(original);
    const nConvertToQel::cPixelColors backColors(back);
    // A grey pixel has its value in all three channels; summing them would count each difference
    // three times and make the limit three times as strict.
    const int iChannels = originalColors.isGrayscale() ? 1 : 3;
    std::vector<std::optional<unsigned long>> vecDistances;
    for (unsigned long x = 0; x < original.getWidth(); ++x) {
        for (unsigned long y = 0; y < original.getHeight(); ++y) {
            RGBQUAD first;
            RGBQUAD second;
            // A pixel without colour in the original gets no entry at all, because there is
            // nothing to compare it with. The list can thus be shorter than the number of pixels.
            if (!originalColors.getColor(x, y, first)) continue;
            if (!backColors.getColor(x, y, second)) {
                // An empty entry marks a pixel that the object leaves unpainted. Callers must
                // check for it before reading the distance.
                vecDistances.emplace_back();
                continue;
            }
            const int vecFirst[] = {first.rgbRed, first.rgbGreen, first.rgbBlue};
            const int vecSecond[] = {second.rgbRed, second.rgbGreen, second.rgbBlue};
            unsigned long ulDistance = 0;
            // For example (10,20,30) against (13,18,30) gives 3 + 2 + 0 = 5.
            for (int i = 0; i < iChannels; ++i) ulDistance += std::abs(vecFirst[i] - vecSecond[i]);
            vecDistances.emplace_back(ulDistance);
        }
    }
    return vecDistances;
}

// The largest distance between a pixel of the image and the same pixel of
// the evaluated object, which shows every pixel.
unsigned long largestDistance(const fipImage& original, const fipImage& back) {
    unsigned long ulLargest = 0;
    for (const std::optional<unsigned long>& distance : pixelDistances(original, back)) {
        // An unpainted pixel fails here, because below it counts as distance 0 and would otherwise
        // go unnoticed in the maximum.
        EXPECT_TRUE(distance.has_value());
        ulLargest = std::max(ulLargest, distance.value_or(0));
    }
    return ulLargest;
}

TEST(nConvertReducedTest, WithoutColourLimitsItIsTheCompressedConversion) {
    ImagePtr pImage = regionsImage(30, 24);
    for (bool bCorrect : {false, true}) {
        cReducedSettings options = defaultSettings();
        // All three limits at zero is what hands the work to the compressed conversion.
        options.maxAreaDiff = options.minPoints = options.maxDiff = 0;
        options.correctPoints = bCorrect;
        // Background evaluation is on whatever is asked.
        options.evaluateBackground = false;
        options.addNeighbours = true;
        ObjectPtr reduced = convertReduced(*pImage, options);
        // The background is passed as true although the options above say false, since the
        // hand-over switches it on.
        ObjectPtr compressed(nConvertToQel::convertOptimized(*pImage, true, bCorrect));
        ASSERT_NE(reduced, nullptr);
        EXPECT_EQ(xmlOf(*reduced), xmlOf(*compressed));
    }
}

TEST(nConvertReducedTest, TheFewestPointsOfAnAreaAreDerivedFromTheRules) {
    struct Case {
        unsigned int uiGiven;
        bool bReplace;
        bool bReduceDomains;
        unsigned int uiExpected;
    };
    // A given number other than 0 is taken as it is. For 0, replacing areas with points gives 5
    // whether or not the domains are reduced; without replacement it is 7 with reduced domains and
    // 14 with full ones.
    for (const Case& testCase : std::vector<Case>{{0, true, true, 5},
                                                  {0, true, false, 5},
                                                  {0, false, true, 7},
                                                  {0, false, false, 14},
                                                  {3, true, true, 3},
                                                  {20, false, false, 20}}) {
        EXPECT_EQ(cReducedSettings::effectiveMinPointsForArea(testCase.uiGiven, testCase.bReplace,
                                                              testCase.bReduceDomains),
                  testCase.uiExpected)
            << testCase.uiGiven << testCase.bReplace << testCase.bReduceDomains;
    }
}

TEST(nConvertReducedTest, OneColourIsTheBackgroundOrOneArea) {
    ImagePtr pImage = colorImage(12, 10, 24, [](auto, auto) { return rgb(7, 8, 9); });
    cReducedSettings options = defaultSettings();
    ObjectPtr root = convertReduced(*pImage, options);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(pointsOf(*root), std::vector<std::string>{"bg:1=7,8,9"});
    options.evaluateBackground = false;
    // Together with the background switched off this forces a real area: the 120 pixels have to be
    // painted, and the area may not be turned into points.
    options.replaceAreasWithPoints = false;
    root = convertReduced(*pImage, options);
    ASSERT_NE(root, nullptr);
    qel::cQelElement* pMain = mainOf(root.get());
    ASSERT_EQ(pMain->getType(), 'y');
    // At least one and not an exact number, because how many area elements cover the rectangle is
    // left to the conversion.
    EXPECT_GE(root->getNumberOfElements('a'), 1u);
    EXPECT_EQ(root->getNumberOfElements('p'), 1u);
    expectSameImage(*pImage, *evaluated(*root), "one area");
}

TEST(nConvertReducedTest, TheFileBackgroundComesFirstAndItsPixelsMakeNoArea) {
    ImagePtr pImage = colorImage(16, 12, 24, [](auto x, auto y) {
        // Twelve red pixels in the corner; the other 180 have the colour that becomes the file
        // background below.
        return x < 4 && y < 3 ? rgb(200, 0, 0) : rgb(0, 0, 200);
    });
    RGBQUAD background = rgb(0, 0, 200);
    ASSERT_TRUE(pImage->setFileBkColor(&background));
    cReducedSettings options = defaultSettings();
    // Above the twelve red pixels, so they stay under the minimum for an area.
    options.minPointsForArea = 14;
    // Switched off so that the missing area below comes from the minimum alone and not from a
    // later replacement.
    options.replaceAreasWithPoints = false;
    ObjectPtr root = convertReduced(*pImage, options);
    ASSERT_NE(root, nullptr);
    const std::vector<std::string> vecPoints = pointsOf(*root);
    ASSERT_FALSE(vecPoints.empty());
    // Here the background heads the list, whereas the compressed conversion puts it last. The
    // ASSERT before it keeps front() from being called on an empty list.
    EXPECT_EQ(vecPoints.front(), "bg:1=0,0,200");
    // The twelve red pixels are too few for an area; nothing else is painted.
    EXPECT_EQ(vecPoints.size(), 13u);
    EXPECT_EQ(root->getNumberOfElements('a'), 0u);
}

TEST(nConvertReducedTest, ColoursAreDeclaredWithEightBitsPerChannel) {
    struct Case {
        const char* szName;
        ImagePtr pImage;
        // The number under which the colour domain is looked up: 2 for the grey image and 1 for
        // the colour ones.
        unsigned int uiKind;
        unsigned int uiChannels;
    };
    std::vector<Case> vecCases;
    vecCases.push_back({"grey palette",
                        paletteImage(6, 5, 8, greyRamp(8), [](auto x, auto) { return x * 40; }), 2,
                        1});
    vecCases.push_back(
        {"colour palette",
         paletteImage(6, 5, 4, {rgb(250, 0, 0), rgb(0, 90, 0)}, [](auto x, auto) { return x % 2; }),
         1, 3});
    vecCases.push_back({"24 bits", regionsImage(6, 5), 1, 3});
    vecCases.push_back({"32 bits", antiAliasedImage(6, 5), 1, 3});
    for (const Case& testCase : vecCases) {
        cReducedSettings options = defaultSettings();
        options.evaluateBackground = false;
        ObjectPtr root = convertReduced(*testCase.pImage, options);
        ASSERT_NE(root, nullptr) << testCase.szName;
        auto* pDomains = static_cast<qel::cRoot*>(root.get())->getDomains();
        // The cast gives null when the declared domain is of another type, so the ASSERT below
        // checks the type as well as the presence.
        const auto* pDomain = dynamic_cast<const qel::cDomainVector*>(
            pDomains->getDomainForElement(qel::cTypeProperty(testCase.uiKind, 2)));
        ASSERT_NE(pDomain, nullptr) << testCase.szName;
        ASSERT_EQ(pDomain->getNumberOfElements(), testCase.uiChannels) << testCase.szName;
        // Element domains are numbered from 1, so the loop includes the last channel.
        for (unsigned int i = 1; i <= testCase.uiChannels; ++i) {
            const auto* pChannel =
                dynamic_cast<const qel::cDomainNaturalNumberBit*>(pDomain->getElementDomain(i));
            ASSERT_NE(pChannel, nullptr) << testCase.szName;
            EXPECT_EQ(pChannel->getNumberOfBits(), 8u) << testCase.szName;
        }
    }
}

TEST(nConvertReducedTest, ImagesWithoutColourGiveNoObject) {
    // An image without a bitmap, and below it a valid one whose pixels yield no colour record:
    // both must give null and not an empty object.
    fipImage none;
    EXPECT_EQ(convertReduced(none, defaultSettings()), nullptr);
    fipImage noColours(FIT_UINT16, 3, 2, 16);
    EXPECT_EQ(convertReduced(noColours, defaultSettings()), nullptr);
}

// Option sets that correct the shown pixels, by name.
std::vector<std::pair<const char*, cReducedSettings>> correctingOptions() {
    std::vector<std::pair<const char*, cReducedSettings>> vecOptions;
    cReducedSettings defaults = defaultSettings();
    // The other sets are copied from this one, so correction is on in all of them. The tests that
    // use them rely on it.
    defaults.correctPoints = true;
    vecOptions.emplace_back("defaults", defaults);
    cReducedSettings wide = defaults;
    // The limit for areas is twice the one for shown pixels, and the tests still hold the result
    // to maxDiff, here 6.
    wide.maxAreaDiff = 12;
    wide.maxDiff = 6;
    wide.evaluateBackground = false;
    vecOptions.emplace_back("wide areas, no background", wide);
    cReducedSettings neighbours = defaults;
    neighbours.addNeighbours = true;
    neighbours.minPointsForNeighbourArea = 3;
    neighbours.reduceFunctionDomains = true;
    vecOptions.emplace_back("neighbours", neighbours);
    cReducedSettings tight = defaults;
    // maxDiff 0 demands the exact colours, while maxAreaDiff and minPoints stay above 0, so this
    // is not the all-zero set that gives the compressed conversion.
    tight.maxAreaDiff = 1;
    tight.maxDiff = 0;
    tight.minPoints = 3;
    // Even with this off, the tests below expect each pixel to be shown.
    tight.correctMissingPoints = false;
    tight.replaceAreasWithPoints = false;
    vecOptions.emplace_back("exact", tight);
    return vecOptions;
}

// The pixels of the image that the evaluated object shows farther than the
// limit from their colours, or not at all.
unsigned long wrongPixels(const fipImage& original, const fipImage& back, unsigned long ulLimit) {
    const auto vecDistances = pixelDistances(original, back);
    return static_cast<unsigned long>(
        std::count_if(vecDistances.begin(), vecDistances.end(),
                      [&](const std::optional<unsigned long>& distance) {
                          // The check for a value comes first, because reading an empty optional
                          // is undefined. A missing pixel thus counts as wrong whatever the limit
                          // is.
                          return !distance.has_value() || *distance > ulLimit;
                      }));
}

// With point correction every pixel comes back within the largest
// distance allowed, whatever merges, neighbour points, absorptions and
// replacements do, also from the stored form.
TEST(nConvertReducedTest, CorrectedPixelsStayWithinTheColourLimit) {
    struct Picture {
        const char* szName;
        ImagePtr pImage;
    };
    std::vector<Picture> vecPictures;
    vecPictures.push_back({"photo", photoImage(40, 32)});
    vecPictures.push_back({"anti-aliased", antiAliasedImage(34, 30)});
    vecPictures.push_back({"regions", regionsImage(30, 24)});
    const std::vector<std::pair<const char*, cReducedSettings>> vecOptions = correctingOptions();
    for (const Picture& picture : vecPictures) {
        for (const auto& options : vecOptions) {
            const std::string szCase = std::string(picture.szName) + ", " + options.first;
            ObjectPtr root = convertReduced(*picture.pImage, options.second);
            ASSERT_NE(root, nullptr) << szCase;
            // The bound belongs to the option set: 6 for the wide areas, 0 for the exact set.
            EXPECT_LE(largestDistance(*picture.pImage, *evaluated(*root)), options.second.maxDiff)
                << szCase;
            ObjectPtr read = readBack(*root, false);
            ASSERT_NE(read, nullptr) << szCase;
            // Measured against the original picture again and not against the first result, so
            // storing may not add a deviation beyond the limit.
            EXPECT_LE(largestDistance(*picture.pImage, *evaluated(*read)), options.second.maxDiff)
                << szCase;
        }
    }
}

// Noise bitmaps, one narrow and tall, one wide and flat: the image output
// draws greyscale objects from their points merged by position, where the
// colour painted first stays, unlike colour pictures.
TEST(nConvertReducedTest, CorrectedBitmapsShowEveryPixelWithinTheColourLimit) {
    std::vector<std::pair<const char*, cReducedSettings>> vecOptions = correctingOptions();
    cReducedSettings compressed = defaultSettings();
    // With the three limits at zero the bitmaps also run through the compressed conversion.
    // maxDiff is then 0, so each pixel has to match exactly.
    compressed.maxAreaDiff = compressed.minPoints = compressed.maxDiff = 0;
    compressed.correctPoints = true;
    vecOptions.emplace_back("compressed", compressed);
    for (const char* szName : {"noise5x16.pbm", "noise16x3.pbm"}) {
        fipImage image;
        ASSERT_TRUE(image.load((std::string(QEL_TEST_DATA_DIR) + "/converter/" + szName).c_str()))
            << szName;
        // Makes sure the file was loaded as a bitmap with one bit per pixel; at another depth the
        // test would no longer cover this kind of image.
        ASSERT_EQ(image.getBitsPerPixel(), 1u) << szName;
        for (const auto& options : vecOptions) {
            const std::string szCase = std::string(szName) + ", " + options.first;
            ObjectPtr root = convertReduced(image, options.second);
            ASSERT_NE(root, nullptr) << szCase;
            // Counting wrong pixels, missing ones included, lets a failure tell how many are off,
            // where the largest distance would give one number for the worst.
            EXPECT_EQ(wrongPixels(image, *evaluated(*root), options.second.maxDiff), 0u) << szCase;
            ObjectPtr read = readBack(*root, false);
            ASSERT_NE(read, nullptr) << szCase;
            EXPECT_EQ(wrongPixels(image, *evaluated(*read), options.second.maxDiff), 0u) << szCase;
        }
    }
}

// Merging similar colours is the point of the mode: a noisy picture
// stores much smaller than in the compressed mode and stays close.
TEST(nConvertReducedTest, NoisyPicturesStoreSmallerThanCompressed) {
    ImagePtr pImage = photoImage(48, 40);
    ObjectPtr reduced = convertReduced(*pImage, defaultSettings());
    ObjectPtr compressed(nConvertToQel::convertOptimized(*pImage, true, false));
    ASSERT_NE(reduced, nullptr);
    // The reduced object must take less than half the compressed size. Doubling one side avoids
    // the rounding that halving the other would bring.
    EXPECT_LT(reduced->getCompressedSize() * 2, compressed->getCompressedSize());
    // At least one area has to remain, so that the smaller size is not reached with points alone.
    EXPECT_GE(reduced->getNumberOfElements('a'), 1u);
    const std::vector<std::string> vecPoints = pointsOf(*reduced);
    // Both stored forms must return the same points in the same order.
    EXPECT_EQ(pointsOf(*readBack(*reduced, false)), vecPoints);
    EXPECT_EQ(pointsOf(*readBack(*reduced, true)), vecPoints);
}

}  // namespace
