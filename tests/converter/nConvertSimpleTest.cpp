// The simple conversion: the tree it builds (columns of balanced lists of
// property elements over points), the background element, the declared
// domains, and that every kind of image, read from every common format,
// evaluates back to exactly its pixels and its size.
#include <gtest/gtest.h>

#include <iostream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "converter/nConvertSimple.h"
#include "elements/cList.h"
#include "elements/cRoot.h"
#include "elements/iEvaluePosition.h"
#include "tests/converter/conversionTestSupport.h"
#include "tests/scratchFolder.h"
#include "tools/nConvertFromQel.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeDimension.h"
#include "values/cTypeProperty.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"

namespace {

using namespace qelTest;

// "max,max" of the root's position domain and "kind:bits,bits,..." of its
// colour domain.
std::string domainsOf(qel::cRoot& root) {
    std::string szDomains;
    qel::cDomains& domains = *root.getDomains();
    // Taking the domain through a dynamic_cast turns a missing or differently built position
    // domain into a null pointer, tested next.
    auto* pPositions =
        dynamic_cast<qel::cDomainVectorBasis*>(domains.getDomainForElement(qel::cTypeDimension(2)));
    // This text equals none of the expected strings, so a missing position domain shows up as a
    // readable mismatch in the test's output.
    if (pPositions == nullptr) return "no positions";
    // Elements of a domain vector are numbered from 1, so the comma goes before every element but
    // the first.
    for (unsigned int i = 1; i <= pPositions->getNumberOfElements(); ++i) {
        auto* pElement = dynamic_cast<const qel::cDomainSingle*>(pPositions->getElementDomain(i));
        // The cast to a whole number keeps std::to_string from writing decimals: a maximum of 4
        // gives "4", not "4.000000". A fraction would be cut off unseen.
        szDomains +=
            (i > 1 ? "," : "") + std::to_string(static_cast<long long>(pElement->getMaximum()));
    }
    for (unsigned int uiKind : {1u, 2u}) {
        auto* pColors = dynamic_cast<qel::cDomainVectorBasis*>(
            domains.getDomainForElement(qel::cTypeProperty(uiKind, 2)));
        // A kind that is not declared leaves no trace in the text. An expected "4,2 2:255"
        // therefore also demands that a grey image declares no domain of kind 1.
        if (pColors == nullptr) continue;
        szDomains += " " + std::to_string(uiKind) + ":";
        for (unsigned int i = 1; i <= pColors->getNumberOfElements(); ++i) {
            auto* pElement = dynamic_cast<const qel::cDomainSingle*>(pColors->getElementDomain(i));
            szDomains +=
                (i > 1 ? "," : "") + std::to_string(static_cast<long long>(pElement->getMaximum()));
        }
    }
    return szDomains;
}

TEST(nConvertSimpleTest, TwoByTwoImageGivesTwoColumnListsOfTwoPixels) {
    // Red carries x and green carries y, so swapped axes or a wrong order of the points would
    // change the expected strings: the pixel at (1,0) must read 10,0,7.
    ImagePtr pImage = colorImage(2, 2, 24, [](unsigned long x, unsigned long y) {
        return rgb(static_cast<unsigned char>(10 * x), static_cast<unsigned char>(10 * y), 7);
    });
    ObjectPtr root(nConvertToQel::convert(*pImage));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getType(), 'r');
    EXPECT_EQ(shapeOf(mainOf(root.get())), "(2,2)");
    // The points come column by column: x stays at 0 while y runs, then x goes to 1.
    EXPECT_EQ(pointsOf(*root), (std::vector<std::string>{"0,0:1=0,0,7", "0,1:1=0,10,7",
                                                         "1,0:1=10,0,7", "1,1:1=10,10,7"}));
    // One property element and one point for each of the four pixels.
    EXPECT_EQ(root->getNumberOfElements('y'), 4u);
    EXPECT_EQ(root->getNumberOfElements('p'), 4u);
}

TEST(nConvertSimpleTest, AColumnIsGroupedIntoListsOfAtMostEight) {
    // Nine pixels are the smallest column that no longer fits one list of eight. It is split
    // evenly, not into eight and one: 2 + 2 + 2 + 3 = 9.
    ImagePtr pImage =
        colorImage(1, 9, 24, [](unsigned long, unsigned long y) { return grey(y * 20); });
    ObjectPtr root(nConvertToQel::convert(*pImage));
    // The one column's list of four lists is the main object: a list of
    // one element could not be stored.
    EXPECT_EQ(shapeOf(mainOf(root.get())), "(2,2,2,3)");
    EXPECT_EQ(pointsOf(*root).size(), 9u);
}

// One image and the text domainsOf must give for it. The image is made by a function, so it is
// built only when its case runs.
struct DomainCase {
    const char* szName;
    std::function<ImagePtr()> makeImage;
    std::string szDomains;
};

// The last position is the size less one in each direction: 5x3 pixels give "4,2". The colour
// maximum stays 255 where the source stores fewer bits per channel (565) or palette indices, and
// alpha adds no fourth channel.
TEST(nConvertSimpleTest, DomainsDeclareTheLastPositionAndEightBitsPerChannel) {
    const std::vector<DomainCase> vecCases{
        {"8-bit grey",
         [] { return paletteImage(5, 3, 8, greyRamp(8), [](auto, auto) { return 1; }); },
         "4,2 2:255"},
        {"24-bit", [] { return colorImage(7, 2, 24, [](auto, auto) { return rgb(1, 2, 3); }); },
         "6,1 1:255,255,255"},
        {"opaque 32-bit (colour type RGB)",
         [] { return colorImage(3, 4, 32, [](auto, auto) { return rgb(1, 2, 3, 255); }); },
         "2,3 1:255,255,255"},
        {"32-bit with alpha",
         [] { return colorImage(3, 4, 32, [](auto x, auto) { return rgb(1, 2, 3, x * 10); }); },
         "2,3 1:255,255,255"},
        {"16-bit 565", [] { return colorImage(2, 2, 16, [](auto, auto) { return rgb(8, 4, 8); }); },
         "1,1 1:255,255,255"},
        {"4-bit palette",
         [] { return paletteImage(2, 2, 4, {rgb(1, 2, 3)}, [](auto, auto) { return 0; }); },
         "1,1 1:255,255,255"},
    };
    for (const DomainCase& testCase : vecCases) {
        ImagePtr pImage = testCase.makeImage();
        ObjectPtr root(nConvertToQel::convert(*pImage));
        // The static_cast relies on convert returning a root element, which the first test checks
        // by its type 'r'.
        EXPECT_EQ(domainsOf(*static_cast<qel::cRoot*>(root.get())), testCase.szDomains)
            << testCase.szName;
    }
}

TEST(nConvertSimpleTest, FileBackgroundIsTheFirstEvaluatedPoint) {
    ImagePtr pImage = colorImage(1, 2, 24, [](auto, auto) { return rgb(1, 2, 3); });
    RGBQUAD background = rgb(200, 100, 50, 0);
    ASSERT_TRUE(pImage->setFileBkColor(&background));
    ObjectPtr root(nConvertToQel::convert(*pImage));
    // The background must stand before all pixels, and the pixels keep the order they have without
    // one.
    EXPECT_EQ(pointsOf(*root),
              (std::vector<std::string>{"bg:1=200,100,50", "0,0:1=1,2,3", "0,1:1=1,2,3"}));

    // Below 8 bits per pixel the library names no palette index: the
    // record's own colour counts, not the first palette entry.
    ImagePtr pPalette =
        paletteImage(2, 1, 4, {rgb(9, 9, 9), rgb(40, 50, 60)}, [](auto x, auto) { return x; });
    // The record names index 1 in its reserved byte and also carries that entry's colour. Taking
    // the first palette entry instead would give 9,9,9.
    RGBQUAD entry = rgb(40, 50, 60, 1);
    ASSERT_TRUE(pPalette->setFileBkColor(&entry));
    ObjectPtr paletteRoot(nConvertToQel::convert(*pPalette));
    EXPECT_EQ(pointsOf(*paletteRoot).front(), "bg:1=40,50,60");
}

TEST(nConvertSimpleTest, NoListHoldsFewerThanTwoElements) {
    // A row: every column is its one pixel's property element.
    ImagePtr pRow = colorImage(3, 1, 24, [](auto x, auto) { return rgb(x, 0, 0); });
    ObjectPtr row(nConvertToQel::convert(*pRow));
    // Three elements directly in the top list, with no inner list around any of them.
    EXPECT_EQ(shapeOf(mainOf(row.get())), "3");
    // One pixel: its property element is the main object.
    ImagePtr pPixel = colorImage(1, 1, 24, [](auto, auto) { return rgb(1, 2, 3); });
    ObjectPtr pixel(nConvertToQel::convert(*pPixel));
    EXPECT_EQ(mainOf(pixel.get())->getType(), 'y');
    // No pixel has a colour: a point without position, which shows nothing.
    fipImage noColours(FIT_UINT16, 3, 2, 16);
    // An image without usable colours still gives an object, so a caller gets a root here and not
    // null.
    ObjectPtr empty(nConvertToQel::convert(noColours));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(shapeOf(mainOf(empty.get())), "p");
    EXPECT_TRUE(pointsOf(*empty).empty());
    // A default constructed fipImage holds no bitmap at all, unlike the one above, which has a
    // size but no colours.
    fipImage none;
    ObjectPtr noBitmap(nConvertToQel::convert(none));
    ASSERT_NE(noBitmap, nullptr);
    EXPECT_TRUE(pointsOf(*noBitmap).empty());
    // Each of them can be stored and read back in both forms.
    for (qel::cQelElement* pObject : {row.get(), pixel.get(), empty.get(), noBitmap.get()}) {
        for (const ObjectPtr& read : readBackBoth(*pObject)) {
            // ASSERT_NE leaves the test on failure, so the line after it never follows a null
            // pointer.
            ASSERT_NE(read, nullptr);
            // For the two objects without pixels both sides are empty, so there the gain is that
            // storing and reading succeed.
            EXPECT_EQ(pointsOf(*read), pointsOf(*pObject));
        }
    }
}

// A repeatable pattern, so a failure shows the same pixels on every run. The salt shifts the value
// by 29 per step, which makes the channels of a pixel differ. Example: noise(1, 2, 3) is 73 + 302
// + 87 + 14 = 476, and 476 % 256 = 220.
unsigned char noise(unsigned long x, unsigned long y, unsigned int uiSalt) {
    return static_cast<unsigned char>((x * 73 + y * 151 + uiSalt * 29 + x * y * 7) % 256);
}

struct ImageCase {
    const char* szName;
    std::function<ImagePtr()> makeImage;
};

// The order matters: the file test below picks kinds by their index, 0 for 1-bit grey up to 7 for
// opaque 32-bit. A new kind belongs at the end, or the indices there must change with it.
std::vector<ImageCase> imageKinds() {
    return {
        {"1-bit grey",
         [] {
             // Nine pixels of one bit need a second byte in each row, so reading past a byte's end
             // is covered too.
             return paletteImage(9, 5, 1, greyRamp(1), [](auto x, auto y) { return (x + y) % 2; });
         }},
        {"4-bit colour palette",
         [] {
             std::vector<RGBQUAD> vecPalette;
             // All three channels stay within a byte for i up to 15 (240, 120 and 45), and the
             // sixteen entries are all different.
             for (int i = 0; i < 16; ++i) vecPalette.push_back(rgb(i * 16, 255 - i * 9, i * 3));
             // x * 3 + y runs through 0 to 23 here, so every palette index occurs. With an odd
             // width the last byte of a row is half used.
             return paletteImage(7, 6, 4, vecPalette,
                                 [](auto x, auto y) { return (x * 3 + y) % 16; });
         }},
        {"8-bit grey",
         [] {
             return paletteImage(11, 4, 8, greyRamp(8),
                                 [](auto x, auto y) { return noise(x, y, 1); });
         }},
        {"16-bit 565",
         [] {
             // 565 keeps only five or six bits per channel, so these values are rounded when
             // stored. The tests compare with the image made, not with these numbers.
             return colorImage(5, 5, 16, [](auto x, auto y) {
                 return rgb(static_cast<unsigned char>(x * 40), static_cast<unsigned char>(y * 60),
                            255);
             });
         }},
        {"24-bit",
         [] {
             return colorImage(13, 7, 24, [](auto x, auto y) {
                 return rgb(noise(x, y, 1), noise(x, y, 2), noise(x, y, 3));
             });
         }},
        // Lists of one element: the top list over one column list.
        {"one pixel", [] { return colorImage(1, 1, 24, [](auto, auto) { return rgb(1, 2, 3); }); }},
        {"one column",
         [] { return colorImage(1, 10, 24, [](auto, auto y) { return rgb(y, y, 3); }); }},
        {"opaque 32-bit",
         [] {
             return colorImage(6, 9, 32, [](auto x, auto y) {
                 return rgb(noise(x, y, 4), noise(x, y, 5), noise(x, y, 6), 255);
             });
         }},
    };
}

TEST(nConvertSimpleTest, EveryKindOfImageEvaluatesBackToItsPixels) {
    for (const ImageCase& testCase : imageKinds()) {
        ImagePtr pImage = testCase.makeImage();
        ObjectPtr root(nConvertToQel::convert(*pImage));
        // Evaluating before any storing separates an error of the conversion from one of writing
        // or reading, which the loop below would show.
        ImagePtr pDirect = evaluated(*root);
        ASSERT_NE(pDirect, nullptr) << testCase.szName;
        expectSameImage(*pImage, *pDirect, testCase.szName);
        for (const ObjectPtr& read : readBackBoth(*root)) {
            ASSERT_NE(read, nullptr) << testCase.szName;
            ImagePtr pBack = evaluated(*read);
            ASSERT_NE(pBack, nullptr) << testCase.szName;
            expectSameImage(*pImage, *pBack, testCase.szName);
        }
    }
}

TEST(nConvertSimpleTest, ImagesReadFromFilesEvaluateBackToTheirPixels) {
    ScratchFolder folder;
    // uiKind is an index into the list imageKinds returns: {"j.bmp", 7} saves the opaque 32-bit
    // image.
    struct FileCase {
        const char* szFile;
        unsigned int uiKind;
    };
    // Each format with an image it stores: PNG and BMP of every kind, GIF
    // of palettes, JPEG of grey and 24-bit colour.
    const std::vector<FileCase> vecFiles{
        {"a.png", 0}, {"b.png", 1}, {"c.png", 2}, {"d.png", 4}, {"e.png", 7},
        {"f.bmp", 1}, {"g.bmp", 2}, {"h.bmp", 3}, {"i.bmp", 4}, {"j.bmp", 7},
        {"k.gif", 1}, {"l.gif", 2}, {"m.jpg", 2}, {"n.jpg", 4},
    };
    const std::vector<ImageCase> vecKinds = imageKinds();
    for (const FileCase& file : vecFiles) {
        const std::string szPath = folder.file(file.szFile);
        ImagePtr pMade = vecKinds[file.uiKind].makeImage();
        // The library chooses the format by the extension of the file name, so the names in the
        // table decide what is tested.
        ASSERT_TRUE(pMade->save(szPath.c_str())) << file.szFile;
        fipImage loaded;
        ASSERT_TRUE(loaded.load(szPath.c_str())) << file.szFile;
        // The loaded image is converted and later compared, not the one made: JPEG changes pixels
        // when saving, and a format may load with another bit depth than was saved.
        ObjectPtr root(nConvertToQel::convert(loaded));
        ObjectPtr read = readBack(*root, false);
        ASSERT_NE(read, nullptr) << file.szFile;
        ImagePtr pBack = evaluated(*read);
        ASSERT_NE(pBack, nullptr) << file.szFile;
        expectSameImage(loaded, *pBack, file.szFile);
    }
}

}  // namespace
