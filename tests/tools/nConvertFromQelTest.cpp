// Evaluating objects into images: the checks of the domains with their
// error lines, the choice between the fast and the general path, pixel
// values and positions on both, the background, greyscale, the size limit,
// and evaluations ended by the time limit or failing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/objectTestSupport.h"
#include "tools/fipImage.h"
#include "tools/nConvertFromQel.h"
#include "values/cDomainInteger.h"

namespace {

using namespace qelTest;
using qel::cQelElement;
using qel::cRoot;
using qel::cTypeDimension;
using qel::cTypeProperty;

using ImagePtr = std::unique_ptr<fipImage>;

// A point that hands its position again and again until the receiver
// stops, slowly, so that only the time limit ends it.
class EndlessPoint : public qel::cPoint {
public:
    explicit EndlessPoint(const qel::cVectorPosition& position) : qel::cPoint(&position) {}
    using qel::cPoint::evalueObject;
    bool evalueObject(qel::iEvaluePosition& receiver, unsigned int uiObjectPoint,
                      std::list<qel::cVectorProperty>& liProperties) const override {
        // The evaluation of the base class is false once the receiver wants no more, which ends
        // the loop. Until then the same position is handed over again, with the properties in
        // force.
        while (qel::cPoint::evalueObject(receiver, uiObjectPoint, liProperties)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The stop is passed up as false, the same answer that FailingPoint gives. The conversion
        // has to tell the two apart by itself: one is a time limit with an image, the other a
        // failure without.
        return false;
    }
};

// A point that hands nothing, slowly: only the evaluation's loops can see
// the time limit.
class SilentPoint : public qel::cPoint {
public:
    SilentPoint() : qel::cPoint(nullptr) {}
    using qel::cPoint::evalueObject;
    // The receiver is never called, so a time check placed in the receiver alone would not run.
    // Returning true tells the caller to go on with the next element.
    bool evalueObject(qel::iEvaluePosition&, unsigned int,
                      std::list<qel::cVectorProperty>&) const override {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }
};

// A point whose evaluation fails.
class FailingPoint : public qel::cPoint {
public:
    FailingPoint() : qel::cPoint(nullptr) {}
    using qel::cPoint::evalueObject;
    bool evalueObject(qel::iEvaluePosition&, unsigned int,
                      std::list<qel::cVectorProperty>&) const override {
        // False without any call to the receiver and without a time limit stands for an evaluation
        // that went wrong.
        return false;
    }
};

// What a conversion gave and printed.
struct Conversion {
    // Owns the image the conversion returned; null when it gave none.
    ImagePtr pImage;
    // The conversions tested here set -1, 0 or 1, so -99 shows a status that was never written.
    int iStatus = -99;
    std::string szOut;
    std::string szErr;
};

// Both streams are caught before the call and read while they are still caught, so the texts hold
// what this one conversion printed. Tests that are not about the time limit leave it at 0. The raw
// pointer returned goes straight into pImage, which deletes it.
Conversion convert(const cQelElement& object, unsigned long ulTimeLimit = 0) {
    Conversion conversion;
    CaughtStream out(std::cout);
    CaughtStream err(std::cerr);
    conversion.pImage.reset(
        nConvertFromQel::convertToFipImage(object, ulTimeLimit, &conversion.iStatus, nullptr));
    conversion.szOut = out.text();
    conversion.szErr = err.text();
    return conversion;
}

// Red, green, blue and, for 32-bit images, alpha of a pixel.
std::vector<int> pixel(const fipImage& image, unsigned long ulX, unsigned long ulY) {
    tagRGBQUAD color{};
    if (!image.getPixelColor(ulX, ulY, &color)) return {};
    // Images of the fast path have 32 bits and give four values, those of the general path three.
    // As vectors of different length are never equal, a comparison with the expected colour also
    // checks the depth. A position outside the image gives an empty vector.
    if (image.getBitsPerPixel() == 32) {
        return {color.rgbRed, color.rgbGreen, color.rgbBlue, color.rgbReserved};
    }
    return {color.rgbRed, color.rgbGreen, color.rgbBlue};
}

// Reads the palette index and not a colour, as greyscale images have 8 bits a pixel. -1 lies
// outside 0..255 and so can't be taken for a grey.
int greyPixel(const fipImage& image, unsigned long ulX, unsigned long ulY) {
    unsigned char uiIndex = 0;
    if (!image.getPixelIndex(ulX, ulY, &uiIndex)) return -1;
    return uiIndex;
}

// The lines printed for three channels of 8 bits, in the order red, green, blue. They are compared
// as part of the whole output, so the order counts.
const std::string szRgbLines =
    "color red used with min=0 max=255 and count values=256 (scaling=1)\n"
    "color green used with min=0 max=255 and count values=256 (scaling=1)\n"
    "color blue used with min=0 max=255 and count values=256 (scaling=1)\n";

TEST(nConvertFromQelTest, UnusableObjectsGiveNoImage) {
    struct Case {
        std::string szName;
        std::function<void(cRoot&)> declareDomains;
        std::string szError;
    };
    // The point and its colour are the same throughout, so only the declared domains differ. Apart
    // from the case without colour, each one also declares RGB, so that the error comes from the
    // dimensions and not from a lacking colour.
    const std::vector<Case> cases = {
        {"three dimensions",
         [](cRoot& root) {
             declare(root, cTypeDimension(3), vectorOf({bits(4), bits(4), bits(4)}));
             declareRgb(root);
         },
         "Error: No 2 dimensional Qel object."},
        {"dimension 2 in depth",
         [](cRoot& root) {
             // There are two dimensions, as needed, but the second is mapped to 3, which is
             // neither the horizontal 1 nor the vertical 2.
             declare(root, cTypeDimension(std::vector<unsigned int>{1, 3}),
                     vectorOf({bits(4), bits(4)}));
             declareRgb(root);
         },
         "Error: Wrong Dimensionmappings (1; 3)."},
        {"a dimension domain of a vector",
         [](cRoot& root) {
             declare(root, cTypeDimension(2), vectorOf({vectorOf({bits(4)}), bits(4)}));
             declareRgb(root);
         },
         "Error: A dimension subdomain in the Qel object is not a scalar."},
        {"no colour", [](cRoot& root) { declarePlane(root, 3, 3); },
         "Error: No colordomain in Qel object."},
        {"beyond the size limit",
         [](cRoot& root) {
             // The greatest position is 16384, so each side has 16385 values. 16385 x 16385 is
             // 268468225, just beyond the limit, while 16384 x 16384 would be exactly 268435456.
             declarePlane(root, 1u << 14, 1u << 14);
             declareRgb(root);
         },
         "Error: The image of width=16385 and height=16385 is larger than the limit of "
         "268435456 pixels."},
        {"a size that is no number",
         [](cRoot& root) {
             // A size is (max - min) / scaling + 1. With an infinite scaling this gives no finite
             // number, and turning such a value into an integer is undefined in C++, so it has to
             // be refused before the cast.
             declare(root, cTypeDimension(2),
                     vectorOf({naturalUpTo(10, std::numeric_limits<double>::infinity()), bits(4)}));
             declareRgb(root);
         },
         "Error: The dimension domains of the Qel object give no valid image size."},
    };
    for (const Case& test : cases) {
        RootObjectPtr pRoot(new cRoot(newColoredPoint({1, 1}, 1, 2, 3)));
        test.declareDomains(*pRoot);
        const Conversion conversion = convert(*pRoot);
        EXPECT_EQ(conversion.pImage, nullptr) << test.szName;
        EXPECT_EQ(conversion.iStatus, -1) << test.szName;
        // The whole error output is compared, so a second error line after the first would fail
        // too.
        EXPECT_EQ(conversion.szErr, test.szError + "\n") << test.szName;
        // rfind() with position 0 can match only at the very start, so this asks whether the
        // output begins with the line.
        EXPECT_EQ(conversion.szOut.rfind("nConvertFromQel::convertToFipImage() started\n", 0), 0u)
            << test.szName;
    }
}

// Without a root there are no domains to read, which is reported like a wrong number of
// dimensions; the point itself is a valid one.
TEST(nConvertFromQelTest, AnElementWithoutRootIsNoImage) {
    ObjectPtr pPoint(newColoredPoint({1, 1}, 1, 2, 3));
    const Conversion conversion = convert(*pPoint);
    EXPECT_EQ(conversion.pImage, nullptr);
    EXPECT_EQ(conversion.iStatus, -1);
    EXPECT_EQ(conversion.szErr, "Error: No 2 dimensional Qel object.\n");
}

// Domains of 0..3 and 0..2 give 4 x 3 pixels, as the greatest position counts too. The point at
// (7, 7) lies outside and is dropped without an error or a change of the status.
TEST(nConvertFromQelTest, FastPathPaintsThePixelGrid) {
    RootObjectPtr pRoot =
        newPicture(newList({newColoredPoint({0, 0}, 255, 0, 0), newColoredPoint({3, 2}, 1, 2, 3),
                            newColoredPoint({7, 7}, 9, 9, 9)}),
                   3, 2);
    const Conversion conversion = convert(*pRoot);
    ASSERT_NE(conversion.pImage, nullptr);
    EXPECT_EQ(conversion.iStatus, 0);
    EXPECT_EQ(conversion.szErr, "");
    EXPECT_EQ(conversion.szOut,
              "nConvertFromQel::convertToFipImage() started\n"
              "image size width=4 (= (3 - 0) /1 + 1) height=3 (= (2 - 0) /1 + 1)\n" +
                  szRgbLines +
                  "Using cEvalueSimpleRGBA255Sec to evalue image data\n"
                  "nConvertFromQel::convert() ended correctly "
                  "(valueSimpleRGBA255Sec.convertToFipImage())\n");
    const fipImage& image = *conversion.pImage;
    EXPECT_EQ(image.getWidth(), 4u);
    EXPECT_EQ(image.getHeight(), 3u);
    EXPECT_EQ(image.getBitsPerPixel(), 32u);
    // isTransparent() is not a const method, hence the cast; it changes nothing here that the
    // later checks read.
    EXPECT_TRUE(const_cast<fipImage&>(image).isTransparent());
    EXPECT_EQ(pixel(image, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(image, 3, 2), (std::vector<int>{1, 2, 3, 255}));
    // No point lies here and there is no background, so the pixel stays fully transparent, which
    // differs from a black point with alpha 255.
    EXPECT_EQ(pixel(image, 1, 1), (std::vector<int>{0, 0, 0, 0}));
}

// The point without a position is the background. It stands last in the list and still must not
// cover the point at (1, 0); it fills the other pixels with alpha 255, so nothing transparent is
// left, and its colour is also stored as the background colour of the image.
TEST(nConvertFromQelTest, FastPathBlendsTheBackground) {
    RootObjectPtr pRoot = newPicture(
        newList({newColoredPoint({1, 0}, 200, 100, 50), newColoredPoint({}, 10, 20, 30)}), 2, 1);
    const Conversion conversion = convert(*pRoot);
    ASSERT_NE(conversion.pImage, nullptr);
    const fipImage& image = *conversion.pImage;
    EXPECT_EQ(pixel(image, 1, 0), (std::vector<int>{200, 100, 50, 255}));
    EXPECT_EQ(pixel(image, 0, 0), (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(pixel(image, 2, 1), (std::vector<int>{10, 20, 30, 255}));
    tagRGBQUAD background{};
    ASSERT_TRUE(image.getFileBkColor(&background));
    EXPECT_EQ((std::vector<int>{background.rgbRed, background.rgbGreen, background.rgbBlue}),
              (std::vector<int>{10, 20, 30}));
}

TEST(nConvertFromQelTest, PathChoice) {
    struct Case {
        std::string szName;
        std::function<void(cRoot&)> declareDomains;
        bool bFast;
        unsigned long ulWidth, ulHeight;
        std::string szLine;  // a line the conversion prints, when not empty
    };
    // The first two cases stay within what the fast path takes: dimensions from 0 with scaling 1,
    // dimension 1 horizontal, byte channels and, if declared, byte transparency. The cases for the
    // general path each break one of these rules or the limit on the size of a dimension.
    const std::vector<Case> cases = {
        {"byte transparency",
         [](cRoot& root) {
             declarePlane(root, 4, 2);
             declareRgb(root);
             declare(root, cTypeProperty(uiKindTransparency), vectorOf({bits(8)}));
         },
         true, 5, 3, "Transparency used with min=0 max=255 and count values=256 (scaling=1)\n"},
        {"dimension up to 31999",
         [](cRoot& root) {
             // The bound lies between these two cases: a greatest position of 31999 gives 32000
             // columns and is still fast, 32000 gives 32001 and is not.
             declarePlane(root, 31999, 0);
             declareRgb(root);
         },
         true, 32000, 1, ""},
        {"dimension up to 32000",
         [](cRoot& root) {
             declarePlane(root, 32000, 0);
             declareRgb(root);
         },
         false, 32001, 1,
         "image size width=32001 (= (32000 - 0) /1 + 1) height=1 (= (0 - 0) /1 + 1)\n"},
        {"transparency 0..100",
         [](cRoot& root) {
             declarePlane(root, 4, 2);
             declareRgb(root);
             declare(root, cTypeProperty(uiKindTransparency), vectorOf({naturalUpTo(100)}));
         },
         false, 5, 3, "Transparency used with min=0 max=100 and count values=101 (scaling=1)\n"},
        {"a channel 0..127",
         [](cRoot& root) {
             declarePlane(root, 4, 2);
             declare(root, cTypeProperty(uiKindColor),
                     vectorOf({naturalUpTo(127), bits(8), bits(8)}));
         },
         false, 5, 3, "color red used with min=0 max=127 and count values=128 (scaling=1)\n"},
        {"dimension 2 horizontal",
         [](cRoot& root) {
             // The first domain, 0..99, belongs to the vertical direction and gives the height of
             // 100; the second, 0..199, gives the width of 200.
             declare(root, cTypeDimension(std::vector<unsigned int>{2, 1}),
                     vectorOf({naturalUpTo(99), naturalUpTo(199)}));
             declareRgb(root);
         },
         false, 200, 100,
         "image size width=200 (= (199 - 0) /1 + 1) height=100 (= (99 - 0) /1 + 1)\n"},
        {"scaling 0.5",
         [](cRoot& root) {
             // The 20 counts steps, not units: with a scaling of 0.5 the greatest position is 10,
             // and (10 - 0) / 0.5 + 1 gives 21 columns.
             declare(root, cTypeDimension(2), vectorOf({naturalUpTo(20, 0.5), naturalUpTo(2)}));
             declareRgb(root);
         },
         false, 21, 3, "image size width=21 (= (10 - 0) /0.5 + 1) height=3 (= (2 - 0) /1 + 1)\n"},
        {"a dimension from 1",
         [](cRoot& root) {
             // From 1 to 4 there are (4 - 1) / 1 + 1 = 4 columns, so the minimum has to be taken
             // off.
             declare(root, cTypeDimension(2),
                     vectorOf({new qel::cDomainInteger(1, 4), naturalUpTo(2)}));
             declareRgb(root);
         },
         false, 4, 3, ""},
    };
    for (const Case& test : cases) {
        RootObjectPtr pRoot(new cRoot(newColoredPoint({1, 1}, 1, 2, 3)));
        test.declareDomains(*pRoot);
        const Conversion conversion = convert(*pRoot);
        ASSERT_NE(conversion.pImage, nullptr) << test.szName << conversion.szErr;
        EXPECT_EQ(conversion.iStatus, 0) << test.szName;
        EXPECT_EQ(conversion.szErr, "") << test.szName;
        EXPECT_EQ(conversion.pImage->getWidth(), test.ulWidth) << test.szName;
        EXPECT_EQ(conversion.pImage->getHeight(), test.ulHeight) << test.szName;
        // The depth shows which path ran: 32 bits for the fast one, 24 for colours on the general
        // one. The closing line printed has to agree with it.
        EXPECT_EQ(conversion.pImage->getBitsPerPixel(), test.bFast ? 32u : 24u) << test.szName;
        const std::string szEnd = test.bFast
                                      ? "Using cEvalueSimpleRGBA255Sec to evalue image data\n"
                                        "nConvertFromQel::convert() ended correctly "
                                        "(valueSimpleRGBA255Sec.convertToFipImage())\n"
                                      : "nConvertFromQel::convert() ended correctly\n";
        // Without this check a shorter output would make the unsigned difference below wrap
        // around, and substr() would throw instead of the test failing with its name.
        ASSERT_GE(conversion.szOut.size(), szEnd.size()) << test.szName;
        EXPECT_EQ(conversion.szOut.substr(conversion.szOut.size() - szEnd.size()), szEnd)
            << test.szName;
        // An empty szLine is found at position 0, so cases without a line pass here.
        EXPECT_NE(conversion.szOut.find(test.szLine), std::string::npos) << test.szName;
    }
}

// An object on the general path (a transparency domain that is no byte)
// of 0..4 x 0..2 positions and 8-bit colours.
RootObjectPtr newGeneralPicture(qel::cQelElement* pMain) {
    RootObjectPtr pRoot = newPicture(pMain, 4, 2);
    // newPicture() has already declared the plane and the colours; the 0..100 transparency is what
    // takes the object off the fast path, as in PathChoice. The points need no transparency of
    // their own.
    declare(*pRoot, cTypeProperty(uiKindTransparency), vectorOf({naturalUpTo(100)}));
    return pRoot;
}

TEST(nConvertFromQelTest, GeneralPathDrawsScaledValues) {
    // The points at x = 5 and x = -1 lie just outside 0..4 on either side and are dropped without
    // failing the conversion.
    RootObjectPtr pRoot(
        new cRoot(newList({newColoredPoint({0, 0}, 64, 127, 0), newColoredPoint({4, 2}, 1, 2, 3),
                           newColoredPoint({5, 0}, 9, 9, 9), newColoredPoint({-1, 0}, 9, 9, 9)})));
    declarePlane(*pRoot, 4, 2);
    declare(*pRoot, cTypeProperty(uiKindColor),
            vectorOf({naturalUpTo(127), naturalUpTo(127), bits(8)}));
    const Conversion conversion = convert(*pRoot);
    ASSERT_NE(conversion.pImage, nullptr) << conversion.szErr;
    const fipImage& image = *conversion.pImage;
    // 64 of 0..127 is just above the middle of 0..255; 127 its top.
    EXPECT_EQ(pixel(image, 0, 0), (std::vector<int>{129, 255, 0}));
    // Red and green are stretched by 255 / 127, so 1 gives 2.008 and so 2, and 2 gives 4.016 and
    // so 4. Blue already has a byte and stays 3.
    EXPECT_EQ(pixel(image, 4, 2), (std::vector<int>{2, 4, 3}));
    EXPECT_EQ(pixel(image, 1, 0), (std::vector<int>{0, 0, 0}));
}

TEST(nConvertFromQelTest, GeneralPathPlacesPointsByTheDimensions) {
    struct Case {
        std::string szName;
        std::function<void(cRoot&)> declarePositions;
        std::vector<double> position;
        unsigned long ulX, ulY;
    };
    // A pixel is (position - min) / scaling in the dimension mapped to its direction. 10 / 0.5 is
    // 20, the last of 21 columns; 2.5 / 0.5 is 5; and 1 - 1 is 0. In the first case (5, 7) lands
    // at x = 7, y = 5, as the second dimension is the horizontal one.
    const std::vector<Case> cases = {
        {"dimension 2 horizontal",
         [](cRoot& root) {
             declare(root, cTypeDimension(std::vector<unsigned int>{2, 1}),
                     vectorOf({naturalUpTo(99), naturalUpTo(199)}));
         },
         {5, 7},
         7,
         5},
        {"scaling 0.5 at the end",
         [](cRoot& root) {
             declare(root, cTypeDimension(2), vectorOf({naturalUpTo(20, 0.5), naturalUpTo(2)}));
         },
         {10, 1},
         20,
         1},
        {"scaling 0.5 inside",
         [](cRoot& root) {
             declare(root, cTypeDimension(2), vectorOf({naturalUpTo(20, 0.5), naturalUpTo(2)}));
         },
         {2.5, 2},
         5,
         2},
        {"a dimension from 1",
         [](cRoot& root) {
             declare(root, cTypeDimension(2),
                     vectorOf({new qel::cDomainInteger(1, 4), naturalUpTo(2)}));
         },
         {1, 0},
         0,
         0},
    };
    for (const Case& test : cases) {
        // Elements of a vector are counted from 1. The vector is declared before the root and so
        // outlives it in each round, whatever the point does with the pointer it is given.
        const qel::cVectorPosition position = [&test] {
            qel::cVectorPosition vector(2);
            vector.setValue(1, test.position[0]);
            vector.setValue(2, test.position[1]);
            return vector;
        }();
        RootObjectPtr pRoot(
            new cRoot(newProperty(uiKindColor, {50, 60, 70}, new qel::cPoint(&position))));
        test.declarePositions(*pRoot);
        declareRgb(*pRoot);
        // This keeps the cases on the general path even if the fast path should come to take such
        // dimensions.
        declare(*pRoot, cTypeProperty(uiKindTransparency), vectorOf({naturalUpTo(100)}));
        const Conversion conversion = convert(*pRoot);
        ASSERT_NE(conversion.pImage, nullptr) << test.szName << conversion.szErr;
        EXPECT_EQ(pixel(*conversion.pImage, test.ulX, test.ulY), (std::vector<int>{50, 60, 70}))
            << test.szName;
    }
}

TEST(nConvertFromQelTest, GeneralPathFillsTheBackgroundFirst) {
    // The background comes after the point in the list, so drawing in list order would cover (3,
    // 1). The background has to be filled in before the other points are drawn.
    RootObjectPtr pRoot = newGeneralPicture(
        newList({newColoredPoint({3, 1}, 200, 100, 50), newColoredPoint({}, 10, 20, 30)}));
    const Conversion conversion = convert(*pRoot);
    ASSERT_NE(conversion.pImage, nullptr) << conversion.szErr;
    const fipImage& image = *conversion.pImage;
    EXPECT_EQ(image.getBitsPerPixel(), 24u);
    for (unsigned long ulX = 0; ulX < 5; ++ulX) {
        for (unsigned long ulY = 0; ulY < 3; ++ulY) {
            const std::vector<int> expected = (ulX == 3 && ulY == 1)
                                                  ? std::vector<int>{200, 100, 50}
                                                  : std::vector<int>{10, 20, 30};
            EXPECT_EQ(pixel(image, ulX, ulY), expected) << ulX << ", " << ulY;
        }
    }
    tagRGBQUAD background{};
    ASSERT_TRUE(image.getFileBkColor(&background));
    EXPECT_EQ((std::vector<int>{background.rgbRed, background.rgbGreen, background.rgbBlue}),
              (std::vector<int>{10, 20, 30}));
}

TEST(nConvertFromQelTest, GreyscaleImagesUseTheWholeByte) {
    struct Case {
        std::string szName;
        // A function and not a domain, so that each round gets a domain of its own to put into its
        // root.
        qel::cDomain* (*makeDomain)();
        std::vector<double> greys;  // at x = 0, 1, ...
        std::vector<int> indexes;
    };
    // A grey is scaled so that the greatest value of its domain becomes 255: 1 of 0..1 gives 255,
    // and 8 of 0..15 gives 8 * 255 / 15 = 136. A byte is already full and stays as it is.
    const std::vector<Case> cases = {
        {"two values", [] { return naturalUpTo(1); }, {0, 1}, {0, 255}},
        {"sixteen values", [] { return bits(4); }, {0, 15, 8}, {0, 255, 136}},
        {"a byte", [] { return bits(8); }, {255, 10, 0}, {255, 10, 0}},
    };
    for (const Case& test : cases) {
        std::list<qel::cQelElement*> liPoints;
        for (unsigned int i = 0; i < test.greys.size(); ++i) {
            liPoints.push_back(newProperty(uiKindGrey, {test.greys[i]}, newPoint({double(i), 0})));
        }
        liPoints.push_back(newProperty(uiKindGrey, {test.greys[0]}, newPoint({})));
        RootObjectPtr pRoot(new cRoot(newList(liPoints)));
        // The greatest position is the number of greys, one more than the last point, which leaves
        // a column at the end that no point covers.
        declarePlane(*pRoot, test.greys.size(), 0);
        declare(*pRoot, cTypeProperty(uiKindGrey), vectorOf({test.makeDomain()}));
        const Conversion conversion = convert(*pRoot);
        ASSERT_NE(conversion.pImage, nullptr) << test.szName << conversion.szErr;
        const fipImage& image = *conversion.pImage;
        EXPECT_EQ(image.getBitsPerPixel(), 8u) << test.szName;
        EXPECT_TRUE(image.isGrayscale()) << test.szName;
        for (unsigned int i = 0; i < test.indexes.size(); ++i) {
            EXPECT_EQ(greyPixel(image, i, 0), test.indexes[i]) << test.szName << " at " << i;
        }
        // The last column only has the background.
        EXPECT_EQ(greyPixel(image, test.greys.size(), 0), test.indexes[0]) << test.szName;
    }
}

TEST(nConvertFromQelTest, GeneralPathDrawsTheColourThatWinsAtAPosition) {
    // At a position the first point with a colour wins; of its colours
    // the greatest is drawn. Greyscale on 0..1 x 0..0, a background grey of 1.
    struct Case {
        std::string szName;
        // Makes new elements on each call, for the root of its round to take in.
        std::function<qel::cQelElement*()> newPoints;  // at (0, 0)
        int iGrey;
    };
    // In the nested case the greatest grey, 200, is neither the innermost nor the outermost, so
    // picking by depth would fail. In the last case 20 wins over 90: the greatest is sought among
    // the greys of the first point only, not across points.
    const std::vector<Case> cases = {
        {"nested greys",
         [] {
             return newProperty(
                 uiKindGrey, {10},
                 newProperty(uiKindGrey, {200}, newProperty(uiKindGrey, {30}, newPoint({0, 0}))));
         },
         200},
        {"the first point",
         [] {
             return newList({newProperty(uiKindGrey, {50}, newPoint({0, 0})),
                             newProperty(uiKindGrey, {70}, newPoint({0, 0}))});
         },
         50},
        {"a colour that is not drawn keeps later ones out",
         [] {
             // The RGB colour has no domain here and isn't drawn, but it still claims the
             // position. The 70 is kept out and the background of 1 shows.
             return newList({newColoredPoint({0, 0}, 9, 9, 9),
                             newProperty(uiKindGrey, {70}, newPoint({0, 0}))});
         },
         1},
        {"other properties keep nothing out",
         [] {
             return newList({newProperty(uiKindTransparency, {5}, newPoint({0, 0})),
                             newProperty(uiKindGrey, {70}, newPoint({0, 0}))});
         },
         70},
        {"a point without properties",
         [] {
             return newList({newPoint({0, 0}), newProperty(uiKindGrey, {70}, newPoint({0, 0}))});
         },
         70},
        {"greys of both points under other properties",
         [] {
             return newList({newProperty(uiKindTransparency, {5},
                                         newProperty(uiKindGrey, {20},
                                                     newProperty(100, {3}, newPoint({0, 0})))),
                             newProperty(uiKindGrey, {90}, newPoint({0, 0}))});
         },
         20},
    };
    for (const Case& test : cases) {
        // A background of 1 and not 0 tells a pixel that shows the background from one that was
        // never filled.
        RootObjectPtr pRoot(
            new cRoot(newList({test.newPoints(), newProperty(uiKindGrey, {1}, newPoint({}))})));
        declarePlane(*pRoot, 1, 0);
        declare(*pRoot, cTypeProperty(uiKindGrey), vectorOf({bits(8)}));
        const Conversion conversion = convert(*pRoot);
        ASSERT_NE(conversion.pImage, nullptr) << test.szName << conversion.szErr;
        EXPECT_EQ(greyPixel(*conversion.pImage, 0, 0), test.iGrey) << test.szName;
        // The second column has no point of its own and so must still show the background,
        // whatever won beside it.
        EXPECT_EQ(greyPixel(*conversion.pImage, 1, 0), 1) << test.szName;
    }
}

TEST(nConvertFromQelTest, AFailedEvaluationGivesNoImage) {
    for (bool bFast : {true, false}) {
        RootObjectPtr pRoot =
            bFast ? newPicture(new FailingPoint(), 3, 3) : newGeneralPicture(new FailingPoint());
        const Conversion conversion = convert(*pRoot);
        EXPECT_EQ(conversion.pImage, nullptr) << bFast;
        // The status stays 0, as the domains were usable and no time limit was reached. A caller
        // therefore can't rely on the status alone and has to check the image for null.
        EXPECT_EQ(conversion.iStatus, 0) << bFast;
        EXPECT_EQ(conversion.szErr, "Error: The given Qel object couldn't be evalued.\n") << bFast;
    }
}

TEST(nConvertFromQelTest, TheTimeLimitEndsAnEvaluationWithWhatWasDrawn) {
    for (bool bFast : {true, false}) {
        // The position (1, 2) lies inside both pictures, 0..3 x 0..3 and 0..4 x 0..2, so it is
        // drawn on the first handover, long before the limit.
        qel::cQelElement* pMain =
            newProperty(uiKindColor, {7, 8, 9}, new EndlessPoint(positionOf({1, 2})));
        RootObjectPtr pRoot = bFast ? newPicture(pMain, 3, 3) : newGeneralPicture(pMain);
        const Conversion conversion = convert(*pRoot, 1);
        ASSERT_NE(conversion.pImage, nullptr) << bFast;
        // Status 1 comes together with an image: what was drawn up to then is handed out, with a
        // warning in place of an error.
        EXPECT_EQ(conversion.iStatus, 1) << bFast;
        EXPECT_EQ(conversion.szErr, "Warning: Max time reached object not evalued fully.\n")
            << bFast;
        std::vector<int> expected{7, 8, 9};
        // The fast path gives 32 bits, so its pixel also has the opaque alpha of 255.
        if (bFast) expected.push_back(255);
        EXPECT_EQ(pixel(*conversion.pImage, 1, 2), expected) << bFast;
    }
}

TEST(nConvertFromQelTest, TheTimeLimitStopsLoopsThatHandNoPoints) {
    for (bool bFast : {true, false}) {
        std::list<qel::cQelElement*> liSilent;
        // 400 points of at least 10 ms each take 4 seconds or more when walked to the end, so the
        // limit of 1 is reached while the list is still being walked.
        for (int i = 0; i < 400; ++i) liSilent.push_back(new SilentPoint());
        qel::cQelElement* pMain = newProperty(uiKindColor, {7, 8, 9}, new qel::cList(liSilent));
        RootObjectPtr pRoot = bFast ? newPicture(pMain, 3, 3) : newGeneralPicture(pMain);
        const Conversion conversion = convert(*pRoot, 1);
        // No point was ever handed over, and still there is an image: reaching the limit is not
        // treated as a failed evaluation.
        ASSERT_NE(conversion.pImage, nullptr) << bFast;
        EXPECT_EQ(conversion.iStatus, 1) << bFast;
    }
}

}  // namespace
