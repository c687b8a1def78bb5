#include "tools/nImageFileSize.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace nImageFileSize {

namespace {

// Big- and little-endian reads; a failed read leaves the stream failed.
unsigned long long readBytes(std::istream& stream, unsigned int uiBytes, bool bBigEndian) {
    unsigned long long ulValue = 0;
    for (unsigned int uiByte = 0; uiByte < uiBytes; ++uiByte) {
        const unsigned long long ulNext = static_cast<unsigned char>(stream.get());
        ulValue = bBigEndian ? (ulValue << 8) | ulNext : ulValue | (ulNext << (8 * uiByte));
    }
    return ulValue;
}
unsigned long long readBig(std::istream& stream, unsigned int uiBytes) {
    return readBytes(stream, uiBytes, true);
}
unsigned long long readLittle(std::istream& stream, unsigned int uiBytes) {
    return readBytes(stream, uiBytes, false);
}

bool skip(std::istream& stream, unsigned long long ulBytes) {
    stream.ignore(static_cast<std::streamsize>(std::min<unsigned long long>(ulBytes, PTRDIFF_MAX)));
    return static_cast<bool>(stream);
}

bool hasTag(std::istream& stream, const char* szTag) {
    std::array<char, 8> acRead{};
    const std::size_t uiLength = std::strlen(szTag);
    stream.read(acRead.data(), static_cast<std::streamsize>(uiLength));
    return stream && std::memcmp(acRead.data(), szTag, uiLength) == 0;
}

// The answer of a reader: the pixels when the stream is still good.
bool found(const std::istream& stream, unsigned long long ulPixels, unsigned long long& ulOut) {
    if (!stream) return false;
    ulOut = ulPixels;
    return true;
}

// The first image of the file; extensions before it are skipped block by block.
bool readGif(std::istream& stream, unsigned long long& ulPixels) {
    if (!hasTag(stream, "GIF")) return false;
    skip(stream, 7);
    const unsigned int uiPacked = static_cast<unsigned char>(stream.get());
    skip(stream, 2);
    if ((uiPacked & 0x80U) != 0) skip(stream, 3ULL << ((uiPacked & 7U) + 1));
    while (stream) {
        const int iBlock = stream.get();
        if (iBlock == ',') {
            skip(stream, 4);
            const unsigned long long ulWidth = readLittle(stream, 2);
            return found(stream, ulWidth * readLittle(stream, 2), ulPixels);
        }
        if (iBlock != '!') return false;
        stream.get();  // the extension's label
        for (int iLength = stream.get(); stream && iLength > 0; iLength = stream.get()) {
            skip(stream, static_cast<unsigned int>(iLength));
        }
    }
    return false;
}

bool readSgi(std::istream& stream, unsigned long long& ulPixels) {
    if (readBig(stream, 2) != 474) return false;
    skip(stream, 4);
    const unsigned long long ulWidth = readBig(stream, 2);
    return found(stream, ulWidth * std::max(readBig(stream, 2), 1ULL), ulPixels);
}

bool readDds(std::istream& stream, unsigned long long& ulPixels) {
    if (!hasTag(stream, "DDS ")) return false;
    skip(stream, 8);
    const unsigned long long ulHeight = readLittle(stream, 4);
    return found(stream, ulHeight * readLittle(stream, 4), ulPixels);
}

// A number of at most 32 bits in 7-bit groups, the high bit continuing it.
bool readMultiByte(std::istream& stream, unsigned long long& ulValue) {
    ulValue = 0;
    for (int iByte = 0; iByte < 5; ++iByte) {
        const int iRead = stream.get();
        if (!stream) return false;
        ulValue = (ulValue << 7) | (static_cast<unsigned int>(iRead) & 0x7FU);
        if ((iRead & 0x80) == 0) return true;
    }
    return false;
}

// Without extension headers, which the format allows but nothing writes.
bool readWbmp(std::istream& stream, unsigned long long& ulPixels) {
    unsigned long long ulType = 0, ulWidth = 0, ulHeight = 0;
    if (!readMultiByte(stream, ulType) || (stream.get() & 0x80) != 0) return false;
    if (!readMultiByte(stream, ulWidth) || !readMultiByte(stream, ulHeight)) return false;
    return found(stream, ulWidth * ulHeight, ulPixels);
}

// The largest "#define NAME_width N" and "..._height N" before the bits begin.
bool readXbm(std::istream& stream, unsigned long long& ulPixels) {
    unsigned long long ulWidth = 0, ulHeight = 0;
    std::string szWord, szName;
    bool bDefine = false;
    for (int iRead = 0; stream && szWord != "static" && szWord != "{";) {
        szWord.clear();
        while ((iRead = stream.get()) != EOF && std::isspace(iRead)) {
        }
        while (iRead != EOF && !std::isspace(iRead) && szWord.size() < 256) {
            szWord += static_cast<char>(iRead);
            iRead = stream.get();
        }
        if (bDefine && szName.empty()) {
            szName = szWord;
        } else if (bDefine) {
            const bool bNumber = !szWord.empty() && szWord.size() <= 10 &&
                                 std::all_of(szWord.begin(), szWord.end(), [](char cDigit) {
                                     return cDigit >= '0' && cDigit <= '9';
                                 });
            const unsigned long long ulValue = bNumber ? std::stoull(szWord) : 0;
            auto endsWith = [&szName](const char* szEnd) {
                const std::size_t uiEnd = std::strlen(szEnd);
                return szName.size() >= uiEnd &&
                       szName.compare(szName.size() - uiEnd, uiEnd, szEnd) == 0;
            };
            if (endsWith("_width")) ulWidth = std::max(ulWidth, ulValue);
            if (endsWith("_height")) ulHeight = std::max(ulHeight, ulValue);
            bDefine = false;
        } else {
            bDefine = szWord == "#define";
            szName.clear();
        }
    }
    if (ulWidth == 0 || ulHeight == 0) return false;
    ulPixels = ulWidth * ulHeight;
    return true;
}

// The bitmap header, which comes before the pixel chunk.
bool readIff(std::istream& stream, unsigned long long& ulPixels) {
    if (!hasTag(stream, "FORM")) return false;
    skip(stream, 8);
    while (stream) {
        std::array<char, 4> acChunk{};
        stream.read(acChunk.data(), 4);
        const unsigned long long ulLength = readBig(stream, 4);
        if (!stream || std::memcmp(acChunk.data(), "BODY", 4) == 0) return false;
        if (std::memcmp(acChunk.data(), "BMHD", 4) == 0) {
            const unsigned long long ulWidth = readBig(stream, 2);
            return found(stream, ulWidth * readBig(stream, 2), ulPixels);
        }
        skip(stream, ulLength + (ulLength & 1U));
    }
    return false;
}

// The image size of a code stream, from its first marker segment.
bool readCodestream(std::istream& stream, unsigned long long& ulPixels) {
    if (readBig(stream, 2) != 0xFF4F || readBig(stream, 2) != 0xFF51) return false;
    skip(stream, 4);
    const unsigned long long ulRight = readBig(stream, 4), ulBottom = readBig(stream, 4);
    const unsigned long long ulLeft = readBig(stream, 4), ulTop = readBig(stream, 4);
    if (ulLeft > ulRight || ulTop > ulBottom) return false;
    return found(stream, (ulRight - ulLeft) * (ulBottom - ulTop), ulPixels);
}

// The larger of the image header box and the code stream that follows it.
bool readJp2(std::istream& stream, unsigned long long& ulPixels) {
    unsigned long long ulHeader = 0;
    while (stream) {
        unsigned long long ulLength = readBig(stream, 4);
        std::array<char, 4> acBox{};
        stream.read(acBox.data(), 4);
        unsigned long long ulHead = 8;
        if (ulLength == 1) {
            ulLength = readBig(stream, 8);
            ulHead = 16;
        }
        if (!stream) return false;
        if (std::memcmp(acBox.data(), "jp2c", 4) == 0) {
            if (!readCodestream(stream, ulPixels)) return false;
            ulPixels = std::max(ulPixels, ulHeader);
            return true;
        }
        if (std::memcmp(acBox.data(), "ihdr", 4) == 0) {
            const unsigned long long ulHeight = readBig(stream, 4);
            ulHeader = std::max(ulHeader, ulHeight * readBig(stream, 4));
            ulHead += 8;
        }
        // A header super box holds boxes: read on into it.
        if (std::memcmp(acBox.data(), "jp2h", 4) == 0) continue;
        if (ulLength == 0 || ulLength < ulHead) return false;
        skip(stream, ulLength - ulHead);
    }
    return false;
}

// The frame of the first JPEG image in the stream's next bytes (its frame
// header comes before any entropy-coded data).
bool readJpegFrame(std::istream& stream, unsigned long long& ulPixels) {
    if (readBig(stream, 2) != 0xFFD8) return false;
    while (stream) {
        if (stream.get() != 0xFF) return false;
        int iMarker = stream.get();
        while (iMarker == 0xFF) iMarker = stream.get();
        const unsigned long long ulLength = readBig(stream, 2);
        const bool bFrame = iMarker >= 0xC0 && iMarker <= 0xCF && iMarker != 0xC4 &&
                            iMarker != 0xC8 && iMarker != 0xCC;
        if (bFrame) {
            stream.get();
            const unsigned long long ulHeight = readBig(stream, 2);
            return found(stream, ulHeight * readBig(stream, 2), ulPixels);
        }
        if (iMarker == 0xDA || ulLength < 2) return false;
        skip(stream, ulLength - 2);
    }
    return false;
}

// Every frame, image and embedded JPEG header: the loader may use any.
bool readMng(std::istream& stream, unsigned long long& ulPixels) {
    if (stream.get() != 0x8A || !hasTag(stream, "MNG\r\n\x1a\n")) return false;
    ulPixels = 0;
    bool bJpegRead = false;
    while (stream) {
        const unsigned long long ulLength = readBig(stream, 4);
        std::array<char, 4> acChunk{};
        stream.read(acChunk.data(), 4);
        if (!stream) return false;
        const std::string szChunk(acChunk.data(), 4);
        if (szChunk == "MEND") return true;
        const std::streampos data = stream.tellg();
        if (szChunk == "MHDR" || szChunk == "IHDR" || szChunk == "JHDR" || szChunk == "BASI") {
            const unsigned long long ulWidth = readBig(stream, 4);
            ulPixels = std::max(ulPixels, ulWidth * readBig(stream, 4));
        } else if (szChunk == "JDAT" && !bJpegRead) {
            unsigned long long ulJpeg = 0;
            if (!readJpegFrame(stream, ulJpeg)) return false;
            ulPixels = std::max(ulPixels, ulJpeg);
            bJpegRead = true;
        }
        stream.clear();
        stream.seekg(data);
        if (!skip(stream, ulLength + 4)) return false;
    }
    return false;
}

// The picture frame after the empty file header. Embedded JPEG images are
// found by their start and frame markers, since their opcodes vary.
bool readPict(std::istream& stream, unsigned long long& ulPixels) {
    skip(stream, 512 + 2);
    const unsigned long long ulTop = readBig(stream, 2), ulLeft = readBig(stream, 2);
    const unsigned long long ulBottom = readBig(stream, 2), ulRight = readBig(stream, 2);
    if (!stream) return false;
    // The corners are signed 16-bit numbers.
    auto signedCorner = [](unsigned long long ulValue) {
        return static_cast<long long>(
            static_cast<std::int16_t>(static_cast<std::uint16_t>(ulValue)));
    };
    const long long lWidth = signedCorner(ulRight) - signedCorner(ulLeft);
    const long long lHeight = signedCorner(ulBottom) - signedCorner(ulTop);
    ulPixels = static_cast<unsigned long long>(std::max(lWidth, 0LL) * std::max(lHeight, 0LL));
    for (int iPrevious = 0, iRead = stream.get(); stream; iPrevious = iRead, iRead = stream.get()) {
        if (iPrevious != 0xFF || iRead != 0xD8) continue;
        const std::streampos next = stream.tellg();
        stream.seekg(-2, std::ios::cur);
        unsigned long long ulJpeg = 0;
        if (readJpegFrame(stream, ulJpeg)) ulPixels = std::max(ulPixels, ulJpeg);
        stream.clear();
        stream.seekg(next);
    }
    return true;
}

// A text ended by a zero byte, of at most 255 characters.
bool readName(std::istream& stream, std::string& szName) {
    szName.clear();
    for (int iRead = stream.get(); stream && iRead != 0; iRead = stream.get()) {
        if (szName.size() == 255) return false;
        szName += static_cast<char>(iRead);
    }
    return static_cast<bool>(stream);
}

// The bytes that the library's reader takes for a value of a type of fixed
// size, whatever size the file gives it; 0 for the other types.
unsigned int fixedExrValueSize(const std::string& szType) {
    static const std::array<std::pair<const char*, unsigned int>, 24> aTypes = {
        {{"box2i", 16},
         {"box2f", 16},
         {"chromaticities", 32},
         {"compression", 1},
         {"deepImageState", 1},
         {"double", 8},
         {"envmap", 1},
         {"float", 4},
         {"int", 4},
         {"keycode", 28},
         {"lineOrder", 1},
         {"m33f", 36},
         {"m33d", 72},
         {"m44f", 64},
         {"m44d", 128},
         {"rational", 8},
         {"tiledesc", 9},
         {"timecode", 8},
         {"v2i", 8},
         {"v2f", 8},
         {"v2d", 16},
         {"v3i", 12},
         {"v3f", 12},
         {"v3d", 24}}};
    for (const auto& type : aTypes) {
        if (szType == type.first) return type.second;
    }
    return 0;
}

// Whether the value of the given size is read as that many bytes: the
// library's reader takes a fixed-size value, a channel list and a preview by
// their contents and would lose its place in the header where they differ.
bool isExrValueOfSize(std::istream& stream, const std::string& szType, long long lSize) {
    const unsigned int uiFixed = fixedExrValueSize(szType);
    if (uiFixed != 0) return lSize == uiFixed;
    if (szType == "floatvector") return lSize % 4 == 0;
    if (szType != "chlist" && szType != "preview") return true;
    const std::streampos value = stream.tellg();
    long long lRead = 0;
    if (szType == "preview") {
        const unsigned long long ulWidth = readLittle(stream, 4);
        const unsigned long long ulHeight = readLittle(stream, 4);
        const unsigned long long ulRoom = lSize < 8 ? 0 : (lSize - 8) / 4;
        const bool bFits = ulWidth == 0 || ulHeight <= ulRoom / ulWidth;
        lRead = lSize < 8 || !bFits ? -1 : static_cast<long long>(8 + 4 * ulWidth * ulHeight);
    } else {
        std::string szChannel;
        while (lRead < lSize && readName(stream, szChannel) && !szChannel.empty()) {
            lRead += static_cast<long long>(szChannel.size()) + 17;
            skip(stream, 16);
        }
        lRead += 1;
    }
    const bool bGood = static_cast<bool>(stream);
    stream.clear();
    stream.seekg(value);
    return bGood && lRead == lSize;
}

// The attributes of every header (one, or several in a multi-part file, ended
// by an empty header): none may claim more bytes than the file holds, which
// the library's reader would wait for, nor other bytes than the reader takes
// for its value; the size is the largest data window.
bool readExr(std::istream& stream, unsigned long long& ulPixels) {
    const std::streampos start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const long long lFileSize = static_cast<long long>(stream.tellg() - start);
    stream.seekg(start);
    if (readLittle(stream, 4) != 0x01312F76) return false;
    const bool bMultiPart = (readLittle(stream, 4) & 0x1000U) != 0;
    std::string szName, szType;
    bool bWindow = false;
    for (bool bFirstOfHeader = true; readName(stream, szName);) {
        if (szName.empty()) {
            if (!bMultiPart || bFirstOfHeader) return bWindow;
            bFirstOfHeader = true;
            continue;
        }
        bFirstOfHeader = false;
        if (!readName(stream, szType)) return false;
        const long long lSize = static_cast<std::int32_t>(readLittle(stream, 4));
        if (!stream || lSize < 0 ||
            lSize > lFileSize - static_cast<long long>(stream.tellg() - start) ||
            !isExrValueOfSize(stream, szType, lSize)) {
            return false;
        }
        if (szName == "dataWindow" && szType == "box2i" && lSize == 16) {
            std::array<long long, 4> alCorners{};
            for (long long& lCorner : alCorners) {
                lCorner = static_cast<std::int32_t>(readLittle(stream, 4));
            }
            if (alCorners[2] < alCorners[0] || alCorners[3] < alCorners[1]) return false;
            const unsigned long long ulWidth = alCorners[2] - alCorners[0] + 1;
            ulPixels = std::max(ulPixels, ulWidth * (alCorners[3] - alCorners[1] + 1));
            bWindow = true;
        } else {
            skip(stream, static_cast<unsigned long long>(lSize));
        }
    }
    return false;
}

using tReader = bool (*)(std::istream&, unsigned long long&);

tReader readerOf(FREE_IMAGE_FORMAT format) {
    switch (format) {
        case FIF_GIF:
            return readGif;
        case FIF_SGI:
            return readSgi;
        case FIF_DDS:
            return readDds;
        case FIF_WBMP:
            return readWbmp;
        case FIF_XBM:
            return readXbm;
        case FIF_IFF:
            return readIff;
        case FIF_J2K:
            return readCodestream;
        case FIF_JP2:
            return readJp2;
        case FIF_MNG:
            return readMng;
        case FIF_PICT:
            return readPict;
        case FIF_EXR:
            return readExr;
        default:
            return nullptr;
    }
}

}  // namespace

bool isKnownFormat(FREE_IMAGE_FORMAT format) {
    return readerOf(format) != nullptr;
}

bool readPixels(std::istream& stream, FREE_IMAGE_FORMAT format, unsigned long long& ulPixels) {
    const tReader reader = readerOf(format);
    ulPixels = 0;
    return reader != nullptr && reader(stream, ulPixels);
}

}  // namespace nImageFileSize
