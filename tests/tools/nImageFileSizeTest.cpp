// Image sizes read from headers before loading: hand-made headers of every
// format the reader knows (hostile sizes, truncations, the structures a
// header may put before its size), and files written by the image library.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/toolsTestSupport.h"
#include "tools/fipImage.h"
#include "tools/nImageFileSize.h"

namespace {

// The loop tests uiByte before lowering it, so the body sees uiBytes - 1 down to 0 and the
// unsigned counter never wraps inside it. Higher bytes of the value are dropped silently. For
// example, 300 in 2 bytes becomes 0x01 0x2C.
std::string bigEndian(unsigned long long ulValue, unsigned int uiBytes) {
    std::string szBytes;
    for (unsigned int uiByte = uiBytes; uiByte-- > 0;) {
        szBytes += static_cast<char>((ulValue >> (8 * uiByte)) & 0xFF);
    }
    return szBytes;
}

// Same contract as bigEndian with the lowest byte first, so 300 in 2 bytes becomes 0x2C 0x01.
std::string littleEndian(unsigned long long ulValue, unsigned int uiBytes) {
    std::string szBytes;
    for (unsigned int uiByte = 0; uiByte < uiBytes; ++uiByte) {
        szBytes += static_cast<char>((ulValue >> (8 * uiByte)) & 0xFF);
    }
    return szBytes;
}

// The logical screen stays at 2x2, so a large result can only come from the image descriptor after
// the comma. szBeforeImage has to begin with the three bytes that finish the screen descriptor
// (flags, background, aspect); a colour table or extensions may follow them.
std::string gif(const std::string& szBeforeImage, unsigned int uiWidth, unsigned int uiHeight) {
    return "GIF89a" + littleEndian(2, 2) + littleEndian(2, 2) + szBeforeImage + "," +
           littleEndian(0, 4) + littleEndian(uiWidth, 2) + littleEndian(uiHeight, 2) +
           std::string("\0\2\2\x44\1\0;", 7);
}

// The stored length leaves out the padding: "odd" is written with length 3 and then one zero byte,
// because IFF chunks start on even offsets. A reader that skips only the stored length would land
// on the pad byte.
std::string iffChunk(const std::string& szName, const std::string& szData) {
    return szName + bigEndian(szData.size(), 4) + szData + std::string(szData.size() % 2, '\0');
}

// The size marker holds the right and bottom edges of the grid and then the left and top offsets,
// so the width is uiRight - uiLeft. codestream(1000, 500, 10) is 990 x 500 = 495000 pixels.
std::string codestream(unsigned int uiRight, unsigned int uiBottom, unsigned int uiLeft) {
    return bigEndian(0xFF4F, 2) + bigEndian(0xFF51, 2) + bigEndian(41, 2) + bigEndian(0, 2) +
           bigEndian(uiRight, 4) + bigEndian(uiBottom, 4) + bigEndian(uiLeft, 4) + bigEndian(0, 4) +
           std::string(20, '\0');
}

// A box length counts its own 8-byte header, unlike the IFF and PNG lengths here. szType must be
// four characters for the length to be right.
std::string box(const std::string& szType, const std::string& szData) {
    return bigEndian(szData.size() + 8, 4) + szType + szData;
}

// The length covers the data alone. The checksum is always zero, so the MNG cases expected to
// succeed depend on a reader that does not verify it.
std::string pngChunk(const std::string& szType, const std::string& szData) {
    return bigEndian(szData.size(), 4) + szType + szData + bigEndian(0, 4);
}

// Width and height lead the data and five zero bytes fill it up to 13. The MNG cases use this one
// layout for MHDR, IHDR and JHDR.
std::string sizeChunk(const std::string& szType, unsigned int uiWidth, unsigned int uiHeight) {
    return pngChunk(szType, bigEndian(uiWidth, 4) + bigEndian(uiHeight, 4) + std::string(5, '\0'));
}

// A JPEG start with an application segment before its frame header.
std::string jpegStart(unsigned int uiWidth, unsigned int uiHeight) {
    // Segment lengths count their own two bytes but not the marker: 6 is 2 plus "JFIF", and 11
    // covers the frame header with one component. The frame header stores height before width, the
    // reverse of the parameter order.
    return bigEndian(0xFFD8, 2) + bigEndian(0xFFE0, 2) + bigEndian(6, 2) + "JFIF" +
           bigEndian(0xFFC0, 2) + bigEndian(11, 2) + "\x08" + bigEndian(uiHeight, 2) +
           bigEndian(uiWidth, 2) + std::string("\1\1\x11\0", 4);
}

const std::string szMngSignature = "\x8AMNG\r\n\x1A\n";

// Seven bits go in each byte, highest group first, with the top bit set on every byte but the
// last. 300 leaves 44 in the last byte and 2 above it, giving 0x82 0x2C. Zero still yields one
// byte.
std::string multiByte(unsigned int uiValue) {
    std::string szBytes(1, static_cast<char>(uiValue & 0x7F));
    for (uiValue >>= 7; uiValue != 0; uiValue >>= 7) {
        szBytes.insert(szBytes.begin(), static_cast<char>(0x80 | (uiValue & 0x7F)));
    }
    return szBytes;
}

// The terminators are added as single characters because a NUL inside a plain literal would end
// the string early. The size field always matches szValue, so cases that need a false size write
// the attribute by hand.
std::string exrAttribute(const std::string& szName, const std::string& szType,
                         const std::string& szValue) {
    return szName + '\0' + szType + '\0' + littleEndian(szValue.size(), 4) + szValue;
}

// The corners are inclusive and the window starts at 0,0, so exrWindow(2, 1) is 3 x 2 = 6 pixels.
std::string exrWindow(unsigned int uiRight, unsigned int uiTop) {
    return exrAttribute("dataWindow", "box2i",
                        littleEndian(0, 4) + littleEndian(0, 4) + littleEndian(uiRight, 4) +
                            littleEndian(uiTop, 4));
}

// A preview of the given size holding the pixels of a 1x2 one.
std::string exrPreview(unsigned int uiWidth, unsigned int uiHeight) {
    // The eight zero bytes are two pixels of four bytes, so only dimensions whose product is 2
    // agree with the attribute's size.
    return exrAttribute(
        "preview", "preview",
        littleEndian(uiWidth, 4) + littleEndian(uiHeight, 4) + std::string(8, '\0'));
}

// The constants from here on are built at start-up in the order written. szExrChannels uses
// szExrChannel and must stay below it.
const std::string szExrStart = littleEndian(0x01312F76, 4) + littleEndian(2, 4);
// 0x1002 is version 2 with the multi-part flag. In such a file each part's header ends with a NUL
// and one more NUL ends the list of headers.
const std::string szExrMultiPart = littleEndian(0x01312F76, 4) + littleEndian(0x1002, 4);
// One channel entry without the NUL that closes the list. szExrChannels adds that NUL, and the
// "past its size" case leaves it out on purpose.
const std::string szExrChannel = std::string("R") + '\0' + std::string(16, '\1');
const std::string szExrChannels = exrAttribute("channels", "chlist", szExrChannel + '\0');

// szBytes is a std::string because headers contain NUL bytes. ulPixels counts only when bReadable
// is true; unreadable cases just carry 0.
struct HeaderCase {
    const char* szName;
    FREE_IMAGE_FORMAT format;
    std::string szBytes;
    bool bReadable;
    unsigned long long ulPixels;
};

TEST(nImageFileSizeTest, HeadersGiveTheSizeThatLoadingWouldAllocate) {
    // An extension block with four data bytes and a terminator, which the reader has to step over
    // to reach the image descriptor.
    const std::string szExtension = std::string("!\xF9\4\0\0\0\0\0", 8);
    // After 512 bytes of preamble come a size field and the frame as top, left, bottom, right: 100
    // x 200 = 20000 pixels. The case cut at 516 bytes ends inside these ten bytes.
    const std::string szPictFrame = std::string(512, '\0') + bigEndian(0, 2) + bigEndian(0, 2) +
                                    bigEndian(0, 2) + bigEndian(100, 2) + bigEndian(200, 2);
    // 60000 x 60000 is 3600000000, beyond a signed 32-bit integer, so a product taken in int would
    // show up. Where a file states several sizes the largest is expected, wherever it stands: the
    // JP2 cases put the huge one first in the code stream and then in the image header, and the
    // two EXR parts of 6 and 100 pixels give 100, not 106. The one-row SGI has height 0 and still
    // counts as 7 pixels. In the GIF with a colour table, flags 0x81 mean four colours, so 12
    // bytes are skipped before the 3 x 5 image.
    const std::vector<HeaderCase> cases = {
        {"gif of another signature", FIF_GIF, "PNG89a" + std::string(12, '\0'), false, 0},
        {"gif of a huge first image", FIF_GIF,
         gif(std::string(3, '\0') + szExtension, 60000, 60000), true, 3600000000ULL},
        {"gif with a colour table", FIF_GIF,
         "GIF87a" + littleEndian(2, 2) + littleEndian(2, 2) + std::string("\x81\0\0", 3) +
             std::string(12, '\7') + "," + littleEndian(0, 4) + littleEndian(3, 2) +
             littleEndian(5, 2),
         true, 15},
        {"gif without an image", FIF_GIF, "GIF89a" + std::string(7, '\0') + ";", false, 0},
        {"gif cut in its header", FIF_GIF, "GIF89a\2", false, 0},
        {"sgi", FIF_SGI,
         bigEndian(474, 2) + std::string("\0\1\0\3", 4) + bigEndian(60000, 2) +
             bigEndian(60000, 2) + bigEndian(4, 2),
         true, 3600000000ULL},
        {"sgi of one row", FIF_SGI,
         bigEndian(474, 2) + std::string("\0\1\0\1", 4) + bigEndian(7, 2) + bigEndian(0, 2), true,
         7},
        {"sgi of another magic", FIF_SGI, bigEndian(475, 2) + std::string(10, '\1'), false, 0},
        {"dds", FIF_DDS,
         "DDS " + littleEndian(124, 4) + littleEndian(7, 4) + littleEndian(60000, 4) +
             littleEndian(3, 4),
         true, 180000},
        {"dds cut before its width", FIF_DDS,
         "DDS " + littleEndian(124, 4) + littleEndian(7, 4) + littleEndian(60000, 4), false, 0},
        {"wbmp", FIF_WBMP, std::string("\0\0", 2) + multiByte(300) + multiByte(2), true, 600},
        {"wbmp with extension headers", FIF_WBMP, std::string("\0\x80\1\1", 4), false, 0},
        {"wbmp of an endless number", FIF_WBMP, std::string("\0\0", 2) + std::string(6, '\xFF'),
         false, 0},
        {"xbm", FIF_XBM,
         "#define a_width 60000\n#define a_height 60000\nstatic char a_bits[] = {0x00};\n", true,
         3600000000ULL},
        {"xbm without a height", FIF_XBM, "#define a_width 8\nstatic char a_bits[] = {0};", false,
         0},
        {"iff", FIF_IFF,
         "FORM" + bigEndian(100, 4) + "ILBM" + iffChunk("ANNO", "odd") +
             iffChunk("BMHD", bigEndian(300, 2) + bigEndian(200, 2) + std::string(16, '\0')),
         true, 60000},
        {"iff with pixels before the header", FIF_IFF,
         "FORM" + bigEndian(100, 4) + "ILBM" + iffChunk("BODY", "12"), false, 0},
        {"j2k", FIF_J2K, codestream(1000, 500, 10), true, 495000},
        {"j2k with an offset past the end", FIF_J2K, codestream(10, 500, 20), false, 0},
        {"jp2 of a huge code stream", FIF_JP2,
         box("jP  ", "\r\n\x87\n") + box("ftyp", "jp2 " + bigEndian(0, 4) + "jp2 ") +
             box("jp2h", box("ihdr", bigEndian(10, 4) + bigEndian(20, 4) + std::string(6, '\0'))) +
             box("jp2c", codestream(60000, 60000, 0)),
         true, 3600000000ULL},
        {"jp2 of a huge image header", FIF_JP2,
         box("jp2h",
             box("ihdr", bigEndian(60000, 4) + bigEndian(60000, 4) + std::string(6, '\0'))) +
             box("jp2c", codestream(4, 4, 0)),
         true, 3600000000ULL},
        {"jp2 without a code stream", FIF_JP2, box("jP  ", "\r\n\x87\n"), false, 0},
        {"mng of a huge image", FIF_MNG,
         szMngSignature + sizeChunk("MHDR", 10, 10) + sizeChunk("IHDR", 60000, 60000) +
             pngChunk("MEND", ""),
         true, 3600000000ULL},
        {"mng of a huge JPEG", FIF_MNG,
         szMngSignature + sizeChunk("MHDR", 10, 10) + sizeChunk("JHDR", 10, 10) +
             pngChunk("JDAT", jpegStart(60000, 60000)) + pngChunk("MEND", ""),
         true, 3600000000ULL},
        {"mng without its end", FIF_MNG, szMngSignature + sizeChunk("MHDR", 10, 10), false, 0},
        {"pict", FIF_PICT, szPictFrame + std::string(20, '\1'), true, 20000},
        {"pict holding a huge JPEG", FIF_PICT, szPictFrame + "\x82" + jpegStart(60000, 60000), true,
         3600000000ULL},
        {"pict cut in its frame", FIF_PICT, std::string(516, '\0'), false, 0},
        {"exr", FIF_EXR, szExrStart + szExrChannels + exrWindow(2, 1) + '\0', true, 6},
        {"exr of several parts", FIF_EXR,
         szExrMultiPart + exrWindow(2, 1) + '\0' + exrWindow(9, 9) + '\0' + '\0', true, 100},
        {"exr attribute longer than the file", FIF_EXR,
         szExrStart + "a" + '\0' + "b" + '\0' + littleEndian(1000, 4) + std::string(20, '\0'),
         false, 0},
        {"exr attribute of a negative size", FIF_EXR,
         szExrStart + "a" + '\0' + "b" + '\0' + littleEndian(0xFFFFFFF0, 4) + std::string(20, '\0'),
         false, 0},
        {"exr without a data window", FIF_EXR, szExrStart + szExrChannels + '\0', false, 0},
        // The library's reader takes these values by their contents: where the
        // size given differs, it loses its place and reads on past the end.
        {"exr value shorter than its type", FIF_EXR,
         szExrStart + exrWindow(2, 1) + exrAttribute("screenWindowCenter", "v2f", "") + '\0', false,
         0},
        {"exr channel list past its size", FIF_EXR,
         szExrStart + exrAttribute("channels", "chlist", szExrChannel) + exrWindow(2, 1) + '\0',
         false, 0},
        {"exr preview of its size", FIF_EXR, szExrStart + exrPreview(1, 2) + exrWindow(2, 1) + '\0',
         true, 6},
        {"exr preview larger than its size", FIF_EXR,
         szExrStart + exrPreview(1000, 1000) + exrWindow(2, 1) + '\0', false, 0},
        {"exr of a window turned over", FIF_EXR,
         szExrStart +
             exrAttribute("dataWindow", "box2i", littleEndian(5, 4) + std::string(12, '\0')) + '\0',
         false, 0},
    };
    for (const HeaderCase& header : cases) {
        std::istringstream stream(header.szBytes);
        // No readable case expects 1, so a call that reports success without setting the count
        // fails the comparison below.
        unsigned long long ulPixels = 1;
        EXPECT_EQ(nImageFileSize::readPixels(stream, header.format, ulPixels), header.bReadable)
            << header.szName;
        // After a failed read the count is left unchecked, so these tests promise nothing about
        // its value.
        if (header.bReadable) {
            EXPECT_EQ(ulPixels, header.ulPixels) << header.szName;
        }
    }
}

TEST(nImageFileSizeTest, TheFormatsWhoseLoaderCannotBeTrustedWithTheHeaderAreRead) {
    for (FREE_IMAGE_FORMAT format : {FIF_GIF, FIF_SGI, FIF_DDS, FIF_WBMP, FIF_XBM, FIF_IFF, FIF_J2K,
                                     FIF_JP2, FIF_MNG, FIF_PICT}) {
        EXPECT_TRUE(nImageFileSize::isKnownFormat(format)) << format;
        // FreeImage cannot load these formats without their pixels, so asking the library for the
        // size would already allocate the image.
        EXPECT_FALSE(FreeImage_FIFSupportsNoPixels(format)) << format;
    }
    // OpenEXR stops after the header, but may wait without end inside it.
    EXPECT_TRUE(nImageFileSize::isKnownFormat(FIF_EXR));
    EXPECT_FALSE(nImageFileSize::isKnownFormat(FIF_PNG));
    std::istringstream stream("\x89PNG");
    unsigned long long ulPixels = 1;
    // A false result covers both a damaged header and a format outside the known set;
    // isKnownFormat is what tells the two apart.
    EXPECT_FALSE(nImageFileSize::readPixels(stream, FIF_PNG, ulPixels));
}

TEST(nImageFileSizeTest, FilesOfTheImageLibraryGiveTheirSize) {
    qelTest::ScratchFolder folder;
    // Each format is paired with a bit depth for its test image: 8 for GIF, 1 for WBMP.
    const std::vector<std::pair<const char*, unsigned int>> files = {{"image.gif", 8},
                                                                     {"image.wbmp", 1}};
    for (const auto& [szName, uiBits] : files) {
        ASSERT_TRUE(fipImage(FIT_BITMAP, 37, 21, uiBits).save(folder.file(szName).c_str()))
            << szName;
    }
    // Floating-point images are saved through the library itself.
    fipImage keepsTheLibrary;
    FIBITMAP* pFloats = FreeImage_AllocateT(FIT_RGBF, 37, 21);
    ASSERT_TRUE(FreeImage_Save(FIF_EXR, pFloats, folder.file("image.exr").c_str(), 0));
    // The bitmap is a bare pointer from FreeImage_AllocateT and has to be released by hand; the
    // loop below needs only the saved file.
    FreeImage_Unload(pFloats);
    for (const char* szName : {"image.gif", "image.wbmp", "image.exr"}) {
        const std::string szFile = folder.file(szName);
        // Binary mode keeps Windows from translating line endings or stopping at a 0x1A byte
        // within the header.
        std::ifstream stream(szFile, std::ios::binary);
        // The format is taken from the file name's extension, not from the contents, so the names
        // above decide which header reader runs.
        const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(szFile.c_str());
        unsigned long long ulPixels = 0;
        EXPECT_TRUE(nImageFileSize::readPixels(stream, format, ulPixels)) << szName;
        EXPECT_EQ(ulPixels, 37u * 21u) << szName;
    }
}

}  // namespace
