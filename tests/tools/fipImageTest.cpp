// The image wrapper: the library's life with the wrappers, allocation and
// copies, pixel and palette access, greyscale, loading by signature and by
// name, and saving by name, also of 32-bit images to formats without alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/toolsTestSupport.h"
#include "tools/fipImage.h"

namespace {

using qelTest::ScratchFolder;

// The arguments are plain ints and the casts keep only their low eight bits, so a value must lie
// in 0..255 to arrive unchanged. Alpha travels in rgbReserved and is opaque unless given; a 24-bit
// bitmap has no place for it.
tagRGBQUAD rgb(int iRed, int iGreen, int iBlue, int iAlpha = 255) {
    tagRGBQUAD color{};
    color.rgbRed = static_cast<BYTE>(iRed);
    color.rgbGreen = static_cast<BYTE>(iGreen);
    color.rgbBlue = static_cast<BYTE>(iBlue);
    color.rgbReserved = static_cast<BYTE>(iAlpha);
    return color;
}

// A refused read gives an empty vector, which equals no expected triple, so a pixel that can't be
// read fails the comparison. Alpha is left out, which lets the same expectation serve 24-bit and
// 32-bit images.
std::vector<int> colorOf(const fipImage& image, unsigned long ulX, unsigned long ulY) {
    tagRGBQUAD color{};
    if (!image.getPixelColor(ulX, ulY, &color)) return {};
    return {color.rgbRed, color.rgbGreen, color.rgbBlue};
}

// A 3 x 2 image with a different colour at every pixel.
void paintPattern(fipImage& image) {
    // Pixel (0, 0) becomes (1, 2, 3) and pixel (2, 1) becomes (81, 102, 24). No channel is 0, so a
    // pixel left black shows; red depends on x alone and green on y alone, so swapped axes or
    // channels show too. A failing ASSERT here ends only this helper, not the test that called it.
    for (unsigned long ulX = 0; ulX < 3; ++ulX) {
        for (unsigned long ulY = 0; ulY < 2; ++ulY) {
            tagRGBQUAD color = rgb(40 * ulX + 1, 100 * ulY + 2, 7 * (ulX + ulY) + 3);
            ASSERT_TRUE(image.setPixelColor(ulX, ulY, &color));
        }
    }
}

// The size is asserted first, since with a wrong size the pixel comparisons would only hide the
// cause. The formulas must stay those of paintPattern(); a change to one needs the same change to
// the other.
void expectPattern(const fipImage& image) {
    ASSERT_EQ(image.getWidth(), 3u);
    ASSERT_EQ(image.getHeight(), 2u);
    for (unsigned long ulX = 0; ulX < 3; ++ulX) {
        for (unsigned long ulY = 0; ulY < 2; ++ulY) {
            EXPECT_EQ(
                colorOf(image, ulX, ulY),
                (std::vector<int>{int(40 * ulX + 1), int(100 * ulY + 2), int(7 * (ulX + ulY) + 3)}))
                << ulX << ", " << ulY;
        }
    }
}

// The count must be 0 on entry, so no other test may leave a wrapper alive and none may have
// static lifetime in this program. An empty wrapper, an allocated one and a copy each add one to
// the count.
TEST(fipImageTest, LibraryLivesAsLongAsAWrapper) {
    ASSERT_EQ(fipImage::getNumberOfInstances(), 0u);
    EXPECT_FALSE(fipImage::isLibraryInitialised());
    auto pFirst = std::make_unique<fipImage>();
    auto pSecond = std::make_unique<fipImage>(FIT_BITMAP, 2, 2, 24);
    auto pThird = std::make_unique<fipImage>(*pSecond);
    EXPECT_EQ(fipImage::getNumberOfInstances(), 3u);
    // The wrappers go in the order they were made, so the library has to outlive the first one and
    // also the source of the copy; it ends with the last.
    pFirst.reset();
    pSecond.reset();
    EXPECT_TRUE(fipImage::isLibraryInitialised());
    pThird.reset();
    EXPECT_EQ(fipImage::getNumberOfInstances(), 0u);
    EXPECT_FALSE(fipImage::isLibraryInitialised());
    // Once the count has fallen to 0, a new wrapper has to start the library again, which an
    // initialisation done once per program would not do.
    fipImage again;
    EXPECT_TRUE(fipImage::isLibraryInitialised());
}

TEST(fipImageTest, AllocationGivesTheAskedBitmapOrNone) {
    struct Case {
        unsigned long ulWidth, ulHeight;
        unsigned int uiBits;
        bool bValid;
    };
    // Besides sizes of zero, two refused sizes don't fit the library's 32-bit int: 1 << 31 is
    // 2147483648, one more than the greatest int, and 1 << 40 has only zeros in its low 32 bits.
    // The check must therefore see the unsigned long before it is narrowed.
    const std::vector<Case> cases = {
        {640, 480, 24, true},     {1, 1, 32, true},   {5, 3, 8, true},
        {0, 10, 24, false},       {10, 0, 24, false}, {1ul << 31, 1, 24, false},
        {1, 1ul << 40, 8, false},
    };
    for (const Case& test : cases) {
        fipImage image(FIT_BITMAP, test.ulWidth, test.ulHeight, test.uiBits);
        EXPECT_EQ(image.isValid(), test.bValid) << test.ulWidth << " x " << test.ulHeight;
        if (!test.bValid) continue;
        EXPECT_EQ(image.getWidth(), test.ulWidth);
        EXPECT_EQ(image.getHeight(), test.ulHeight);
        EXPECT_EQ(image.getBitsPerPixel(), test.uiBits);
    }
}

// The pointers passed in are valid, so each refusal comes from the lack of a bitmap. Sizes read as
// 0 and the palette as null instead of the calls failing in some other way.
TEST(fipImageTest, AnEmptyWrapperRefusesEverything) {
    fipImage image;
    tagRGBQUAD color = rgb(1, 2, 3);
    unsigned char uiIndex = 1;
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(image.getWidth(), 0u);
    EXPECT_EQ(image.getBitsPerPixel(), 0u);
    EXPECT_EQ(image.getPalette(), nullptr);
    EXPECT_FALSE(image.setPixelColor(0, 0, &color));
    EXPECT_FALSE(image.getPixelIndex(0, 0, &uiIndex));
    EXPECT_FALSE(image.setFileBkColor(&color));
    EXPECT_FALSE(image.convertToGrayscale());
    EXPECT_FALSE(image.isTransparent());
    ScratchFolder folder;
    // The name has a known ending, so only the empty wrapper stands in the way. The folder is
    // looked at too, because a failed save must not leave an empty file behind.
    EXPECT_FALSE(image.save(folder.file("empty.png").c_str()));
    EXPECT_TRUE(folder.entries().empty());
    fipImage copy(image);
    EXPECT_FALSE(copy.isValid());
}

TEST(fipImageTest, PixelsOutsideTheBitmapAreRefused) {
    fipImage image(FIT_BITMAP, 3, 2, 24);
    paintPattern(image);
    tagRGBQUAD color = rgb(255, 255, 255);
    // The bitmap has x 0..2 and y 0..1, so 3 and 2 are the first values outside on either axis.
    EXPECT_FALSE(image.setPixelColor(3, 0, &color));
    EXPECT_FALSE(image.setPixelColor(0, 2, &color));
    // The low 32 bits of 1 << 33 are zero: narrowed to unsigned int, this x would name pixel (0,
    // 0) and paint it white. The closing expectPattern() would then find 255 there instead of 1.
    EXPECT_FALSE(image.setPixelColor(1ul << 33, 0, &color));
    EXPECT_FALSE(image.getPixelColor(3, 1, &color));
    expectPattern(image);
}

TEST(fipImageTest, ScanLinesHoldThePixelsOfTheirRow) {
    fipImage empty;
    EXPECT_EQ(empty.getScanLine(0), nullptr);
    fipImage image(FIT_BITMAP, 3, 2, 32);
    EXPECT_EQ(image.getScanLine(2), nullptr);
    EXPECT_EQ(image.getScanLine(1ul << 33), nullptr);
    BYTE* pLine = image.getScanLine(1);
    ASSERT_NE(pLine, nullptr);
    // A 32-bit pixel takes four bytes, so x = 2 starts at byte 8 of the line. The FI_RGBA
    // constants give the place of each channel, as their order depends on the platform. Four
    // different values make a mixed-up channel visible when getPixelColor() reads them back.
    pLine[2 * 4 + FI_RGBA_RED] = 10;
    pLine[2 * 4 + FI_RGBA_GREEN] = 20;
    pLine[2 * 4 + FI_RGBA_BLUE] = 30;
    pLine[2 * 4 + FI_RGBA_ALPHA] = 40;
    tagRGBQUAD color{};
    ASSERT_TRUE(image.getPixelColor(2, 1, &color));
    EXPECT_EQ(color.rgbRed, 10);
    EXPECT_EQ(color.rgbGreen, 20);
    EXPECT_EQ(color.rgbBlue, 30);
    EXPECT_EQ(color.rgbReserved, 40);
}

TEST(fipImageTest, CopyIsIndependent) {
    fipImage image(FIT_BITMAP, 3, 2, 24);
    paintPattern(image);
    fipImage copy(image);
    tagRGBQUAD white = rgb(255, 255, 255);
    // If both wrappers shared one bitmap, this write would also turn pixel (0, 0) of the original
    // from (1, 2, 3) to white.
    ASSERT_TRUE(copy.setPixelColor(0, 0, &white));
    expectPattern(image);
    EXPECT_EQ(colorOf(copy, 0, 0), (std::vector<int>{255, 255, 255}));
}

TEST(fipImageTest, PaletteIndexesAndGreyscale) {
    // A new 8-bit bitmap comes with a palette that rises from black to white, so it counts as
    // greyscale before anything is set.
    fipImage grey(FIT_BITMAP, 4, 4, 8);
    EXPECT_TRUE(grey.isGrayscale());
    EXPECT_EQ(grey.getPaletteSize(), 256u);
    ASSERT_NE(grey.getPalette(), nullptr);
    unsigned char uiIndex = 200;
    ASSERT_TRUE(grey.setPixelIndex(1, 2, &uiIndex));
    unsigned char uiRead = 0;
    ASSERT_TRUE(grey.getPixelIndex(1, 2, &uiRead));
    EXPECT_EQ(uiRead, 200);
    EXPECT_FALSE(grey.setPixelIndex(4, 0, &uiIndex));

    // A palette that is no black-to-white ramp is no greyscale.
    tagRGBQUAD* pPalette = grey.getPalette();
    // getPalette() gives the table of the bitmap itself, not a copy, so this write changes the
    // image at once. A single entry off the ramp is enough to end greyscale.
    pPalette[7] = rgb(255, 0, 0);
    EXPECT_FALSE(grey.isGrayscale());

    fipImage color(FIT_BITMAP, 3, 2, 24);
    EXPECT_FALSE(color.isGrayscale());
    EXPECT_EQ(color.getPalette(), nullptr);
    tagRGBQUAD white = rgb(255, 255, 255);
    ASSERT_TRUE(color.setPixelColor(2, 1, &white));
    // The conversion replaces the held 24-bit bitmap by one of 8 bits, after which indexes can be
    // read. White becomes 255; the pixels never painted are black from the allocation and become
    // 0.
    ASSERT_TRUE(color.convertToGrayscale());
    EXPECT_EQ(color.getBitsPerPixel(), 8u);
    ASSERT_TRUE(color.getPixelIndex(2, 1, &uiRead));
    EXPECT_EQ(uiRead, 255);
    ASSERT_TRUE(color.getPixelIndex(0, 0, &uiRead));
    EXPECT_EQ(uiRead, 0);
}

TEST(fipImageTest, BackgroundColorAndTransparency) {
    fipImage image(FIT_BITMAP, 2, 2, 8);
    EXPECT_FALSE(image.isTransparent());
    EXPECT_FALSE(image.hasFileBkColor());
    tagRGBQUAD color = rgb(10, 20, 30, 40);
    ASSERT_TRUE(image.setFileBkColor(&color));
    EXPECT_TRUE(image.hasFileBkColor());
    tagRGBQUAD read{};
    ASSERT_TRUE(image.getFileBkColor(&read));
    // The alpha of 40 passed in is left out of the comparison: only the three colour channels are
    // expected to come back.
    EXPECT_EQ((std::vector<int>{read.rgbRed, read.rgbGreen, read.rgbBlue}),
              (std::vector<int>{10, 20, 30}));
    image.setTransparent(true);
    EXPECT_TRUE(image.isTransparent());
    image.setTransparent(false);
    EXPECT_FALSE(image.isTransparent());
}

TEST(fipImageTest, SavedFilesLoadBackInTheirFormat) {
    ScratchFolder folder;
    fipImage image(FIT_BITMAP, 3, 2, 24);
    paintPattern(image);
    for (const char* szName : {"pattern.png", "pattern.bmp", "pattern.ppm"}) {
        const std::string szFile = folder.file(szName);
        ASSERT_TRUE(image.save(szFile.c_str())) << szName;
        // A new wrapper each round makes sure that the pattern comes from this file and not from
        // the round before.
        fipImage loaded;
        ASSERT_TRUE(loaded.load(szFile.c_str())) << szName;
        expectPattern(loaded);
    }
    // The signature decides, not the name: a PNG under the name of a BMP.
    std::filesystem::rename(folder.file("pattern.png"), folder.file("png.bmp"));
    fipImage loaded;
    ASSERT_TRUE(loaded.load(folder.file("png.bmp").c_str()));
    expectPattern(loaded);
}

TEST(fipImageTest, ThirtyTwoBitImagesSaveToFormatsWithoutAlpha) {
    ScratchFolder folder;
    fipImage image(FIT_BITMAP, 3, 2, 32);
    paintPattern(image);
    for (const char* szName : {"alpha.ppm", "alpha.png", "alpha.jpg"}) {
        const std::string szFile = folder.file(szName);
        ASSERT_TRUE(image.save(szFile.c_str())) << szName;
        fipImage loaded;
        ASSERT_TRUE(loaded.load(szFile.c_str())) << szName;
        EXPECT_EQ(loaded.getWidth(), 3u);
        // JPEG is lossy and would not give the exact colours back, so the pixels are compared for
        // the PPM alone. The comparison leaves alpha out, which a PPM can't hold.
        if (std::string(szName) == "alpha.ppm") expectPattern(loaded);
    }
    // Whatever a save converts for the format must not replace the held bitmap: it still has its
    // 32 bits after the three saves.
    EXPECT_EQ(image.getBitsPerPixel(), 32u);
}

TEST(fipImageTest, UnknownNamesAndContents) {
    ScratchFolder folder;
    fipImage image(FIT_BITMAP, 3, 2, 24);
    paintPattern(image);
    // Saving needs an ending the library knows.
    for (const char* szName : {"image.unknownending", "image", "image."}) {
        // The three names have an unknown ending, no dot at all and nothing after the dot. The
        // format has to be settled before the file is opened, or the folder would not stay empty.
        EXPECT_FALSE(image.save(folder.file(szName).c_str())) << szName;
    }
    EXPECT_TRUE(folder.entries().empty());
    // Here the ending is known and the save fails because the file can't be created.
    EXPECT_FALSE(image.save(folder.file("missingFolder/image.png").c_str()));

    // Neither signature nor ending: the held bitmap stays.
    qelTest::writeFile(folder.file("text.unknownending"), "no image at all");
    EXPECT_FALSE(image.load(folder.file("text.unknownending").c_str()));
    expectPattern(image);
    EXPECT_FALSE(image.load(folder.file("missing.unknownending").c_str()));
    expectPattern(image);

    // The ending names a format whose reader then fails: no bitmap is left.
    qelTest::writeFile(folder.file("text.png"), "no image at all");
    EXPECT_FALSE(image.load(folder.file("text.png").c_str()));
    EXPECT_FALSE(image.isValid());
}

// The headers of a BMP file (54 bytes) of the given size and 1 bit a pixel,
// without pixel data.
std::string bmpHeader(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    std::string szHeader(54, '\0');
    const auto put = [&szHeader](std::size_t uiAt, std::uint32_t uiValue) {
        // The bytes go lowest first, as BMP files want them, whatever the order of the machine:
        // 20000 is 0x4E20 and is written as 20 4E 00 00.
        for (int i = 0; i < 4; ++i) szHeader[uiAt + i] = static_cast<char>(uiValue >> (8 * i));
    };
    szHeader[0] = 'B';
    szHeader[1] = 'M';
    put(2, 54);
    // Pixel data would start at 62: the 54 bytes of headers and a palette of two entries of four
    // bytes, as 1 bit a pixel needs.
    put(10, 62);
    put(14, 40);
    put(18, uiWidth);
    put(22, uiHeight);
    // Two fields of 16 bits are written in one go: the number of planes, 1, in the low half and
    // the bits per pixel, also 1, in the high half.
    put(26, 1 | (1u << 16));
    return szHeader;
}

TEST(fipImageTest, ImagesOfTooManyPixelsAreRefusedBeforeTheirPixelsAreRead) {
    ScratchFolder folder;
    // A header of 20000 x 20000 pixels in a file of 54 bytes: refused without
    // allocating the bitmap.
    qelTest::writeFile(folder.file("huge.bmp"), bmpHeader(20000, 20000));
    // The wrapper starts with a valid bitmap, so isValid() turning false shows that a refused size
    // drops the held image, unlike a file of unknown format.
    fipImage image(FIT_BITMAP, 3, 2, 24);
    EXPECT_FALSE(image.load(folder.file("huge.bmp").c_str()));
    EXPECT_FALSE(image.isValid());
    // The library reads GIF images whole: a first image of 60000 x 60000 in
    // 29 bytes is refused from its header.
    const char acHugeGif[] = "GIF89a\2\0\2\0\0\0\0,\0\0\0\0\x60\xEA\x60\xEA\0\2\2\x44\1\0;";
    // The length is passed because the data holds zero bytes, at which a plain C string would end;
    // the 1 taken off is the terminating zero of the literal.
    qelTest::writeFile(folder.file("huge.gif"), std::string(acHugeGif, sizeof(acHugeGif) - 1));
    fipImage gif(FIT_BITMAP, 3, 2, 24);
    EXPECT_FALSE(gif.load(folder.file("huge.gif").c_str()));
    EXPECT_FALSE(gif.isValid());

    // The limit is inclusive.
    fipImage small(FIT_BITMAP, 3, 2, 24);
    paintPattern(small);
    ASSERT_TRUE(small.save(folder.file("small.png").c_str()));
    fipImage loaded;
    // The image has 3 x 2 = 6 pixels, so a limit of 5 refuses it and a limit of 6 lets it through.
    EXPECT_FALSE(loaded.load(folder.file("small.png").c_str(), 5));
    EXPECT_FALSE(loaded.isValid());
    ASSERT_TRUE(loaded.load(folder.file("small.png").c_str(), 6));
    expectPattern(loaded);
}

TEST(fipImageTest, TheNameEndingChoosesAFormatWithoutSignature) {
    // WBMP files carry no signature.
    ScratchFolder folder;
    fipImage image(FIT_BITMAP, 3, 2, 1);
    unsigned char uiOne = 1;
    ASSERT_TRUE(image.setPixelIndex(2, 1, &uiOne));
    ASSERT_TRUE(image.save(folder.file("bits.wbmp").c_str()));
    fipImage loaded;
    ASSERT_TRUE(loaded.load(folder.file("bits.wbmp").c_str()));
    EXPECT_EQ(loaded.getBitsPerPixel(), 1u);
    unsigned char uiIndex = 0;
    ASSERT_TRUE(loaded.getPixelIndex(2, 1, &uiIndex));
    EXPECT_EQ(uiIndex, 1);
    ASSERT_TRUE(loaded.getPixelIndex(0, 0, &uiIndex));
    EXPECT_EQ(uiIndex, 0);
    std::filesystem::copy_file(folder.file("bits.wbmp"), folder.file("bits.data"));
    // The same bytes under an ending the library doesn't know can't be recognised, so the load is
    // refused and the bitmap from before stays.
    EXPECT_FALSE(loaded.load(folder.file("bits.data").c_str()));
    EXPECT_TRUE(loaded.isValid());
}

// A PNG of 16 bits per channel, made by the image library itself: red
// rises with x, green with y, blue is fixed; grey files hold red alone.
void save16BitPng(const std::string& szName, bool bGrey) {
    // The calls below go straight to the library, which is initialised only while a wrapper lives.
    // This one is destroyed at the end of the function, after the bitmap has been unloaded.
    const fipImage keepsTheLibrary;
    FIBITMAP* pBitmap = FreeImage_AllocateT(bGrey ? FIT_UINT16 : FIT_RGB16, 4, 3);
    ASSERT_NE(pBitmap, nullptr);
    for (unsigned int y = 0; y < 3; ++y) {
        BYTE* pLine = FreeImage_GetScanLine(pBitmap, static_cast<int>(y));
        for (unsigned int x = 0; x < 4; ++x) {
            if (bGrey) {
                // The four values are 0x0040, 0x4040, 0x8040 and 0xC040, so neither end of the
                // 16-bit range is reached; the stretching of grey values shows only because of
                // this.
                reinterpret_cast<WORD*>(pLine)[x] = static_cast<WORD>(x * 0x4000 + 0x40);
                continue;
            }
            FIRGB16& pixel = reinterpret_cast<FIRGB16*>(pLine)[x];
            pixel.red = static_cast<WORD>(x * 0x4000 + 0x40);
            pixel.green = static_cast<WORD>(y * 0x3000);
            pixel.blue = 0xFFFF;
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, pBitmap, szName.c_str(), 0));
    FreeImage_Unload(pBitmap);
}

TEST(fipImageTest, SixteenBitChannelsConvertToEightBits) {
    ScratchFolder folder;
    for (bool bGrey : {false, true}) {
        const std::string szName = folder.file(bGrey ? "grey16.png" : "rgb16.png");
        save16BitPng(szName, bGrey);
        fipImage image;
        ASSERT_TRUE(image.load(szName.c_str()));
        RGBQUAD color{};
        // Colours of 16 bits per channel can't be read as an RGBQUAD, so the conversion has to
        // come before any pixel access.
        EXPECT_FALSE(image.getPixelColor(1, 2, &color));
        ASSERT_TRUE(image.convertToStandardBitmap());
        EXPECT_EQ(image.getWidth(), 4u);
        EXPECT_EQ(image.getHeight(), 3u);
        if (bGrey) {
            // Grey values are scaled linearly from the darkest to the lightest.
            EXPECT_TRUE(image.isGrayscale());
            unsigned char uiDark = 1;
            unsigned char uiLight = 0;
            ASSERT_TRUE(image.getPixelIndex(0, 0, &uiDark));
            ASSERT_TRUE(image.getPixelIndex(3, 0, &uiLight));
            EXPECT_EQ(uiDark, 0);
            // The lightest value, 0xC040, becomes 255. Taking its high byte, as for colours, would
            // give 192.
            EXPECT_EQ(uiLight, 255);
            continue;
        }
        ASSERT_TRUE(image.getPixelColor(1, 2, &color));
        // Pixel (1, 2) was written as 0x4040, 0x6000 and 0xFFFF, and each channel keeps its high
        // byte.
        EXPECT_EQ(color.rgbRed, 0x40);
        EXPECT_EQ(color.rgbGreen, 0x60);
        EXPECT_EQ(color.rgbBlue, 0xFF);
        // A bitmap of 8 bits per channel stays as it is.
        EXPECT_TRUE(image.convertToStandardBitmap());
    }
    fipImage none;
    EXPECT_FALSE(none.convertToStandardBitmap());
}

// Colours of 0 to 1 in floating point, as an image library writes them into
// OpenEXR files, become bytes; values beyond are clipped and NaN is 0.
TEST(fipImageTest, FloatingPointColoursConvertToEightBits) {
    ScratchFolder folder;
    const fipImage keepsTheLibrary;
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> pixels = {
        {0.0F, 0.5F, 1.0F, 0.25F}, {2.0F, -1.0F, fNaN, 1.0F}, {0.2F, 0.8F, 0.999F, 0.0F}};
    // Values are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.25 gives 63.75 and so
    // 64. Cutting off the fraction would give 127 and 63. 2.0 is clipped to 255 and -1.0 to 0.
    const std::vector<std::vector<int>> expected = {
        {0, 128, 255, 64}, {255, 0, 0, 255}, {51, 204, 255, 0}};
    for (bool bAlpha : {false, true}) {
        const unsigned int uiChannels = bAlpha ? 4 : 3;
        FIBITMAP* pFloats = FreeImage_AllocateT(bAlpha ? FIT_RGBAF : FIT_RGBF, 3, 1);
        ASSERT_NE(pFloats, nullptr);
        auto* pLine = reinterpret_cast<float*>(FreeImage_GetScanLine(pFloats, 0));
        for (unsigned int uiX = 0; uiX < 3; ++uiX) {
            // Channels lie side by side without gaps, so pixel 2 starts at float 8 with alpha and
            // at float 6 without; the fourth value of a row is then not copied.
            std::copy_n(pixels[uiX].begin(), uiChannels, pLine + uiX * uiChannels);
        }
        const std::string szName = folder.file(bAlpha ? "rgba.exr" : "rgb.exr");
        ASSERT_TRUE(FreeImage_Save(FIF_EXR, pFloats, szName.c_str(), 0));
        FreeImage_Unload(pFloats);

        fipImage image;
        ASSERT_TRUE(image.load(szName.c_str()));
        ASSERT_TRUE(image.convertToStandardBitmap()) << bAlpha;
        ASSERT_EQ(image.getBitsPerPixel(), bAlpha ? 32u : 24u);
        for (unsigned int uiX = 0; uiX < 3; ++uiX) {
            RGBQUAD color{};
            ASSERT_TRUE(image.getPixelColor(uiX, 0, &color));
            EXPECT_EQ(colorOf(image, uiX, 0),
                      std::vector<int>(expected[uiX].begin(), expected[uiX].begin() + 3))
                << uiX << " alpha " << bAlpha;
            if (bAlpha) {
                // colorOf() leaves alpha out, so it is compared here from the color read above. It
                // follows the same scaling: 0.25 becomes 64.
                EXPECT_EQ(color.rgbReserved, expected[uiX][3]) << uiX;
            }
        }
    }
}

}  // namespace
