#include "values/nBitStream.h"

#include <cstdint>
#include <ios>
#include <ostream>
#include <streambuf>

namespace nBitStream {

namespace {

// Mask of the low uiCount bits of a byte (uiCount 0 to 8).
unsigned char lowMask(unsigned int uiCount) {
    return static_cast<unsigned char>(0xFFu >> (8 - uiCount));
}

// One byte as put writes it, straight into the stream's buffer: a put per
// byte built and dropped a guard object, which cost more than the byte.
void putByte(std::ostream& stream, unsigned char byte) {
    if (!stream.good()) {
        stream.setstate(std::ios::failbit);
        return;
    }
    if (std::char_traits<char>::eq_int_type(stream.rdbuf()->sputc(static_cast<char>(byte)),
                                            std::char_traits<char>::eof())) {
        stream.setstate(std::ios::badbit);
    }
}

// Byte-array store on unsigned bytes; the stream and the count are already checked.
bool storeBytes(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                const unsigned char* pBits, unsigned int uiBits) {
    const unsigned int uiShift = uiRestBitPosition;
    unsigned char pending = static_cast<unsigned char>(cRestBits) & lowMask(uiShift);
    if (uiShift == 0) {
        // Byte-aligned: the whole bytes go out as they are; a few of them one
        // by one, since a write call costs more than they do.
        const unsigned int uiWhole = uiBits / 8;
        if (uiWhole <= 8 && stream.good()) {
            for (unsigned int i = 0; i < uiWhole; ++i) putByte(stream, pBits[i]);
        } else {
            stream.write(reinterpret_cast<const char*>(pBits), uiWhole);
        }
        uiRestBitPosition = static_cast<unsigned char>(uiBits % 8);
        pending = (uiRestBitPosition > 0) ? (pBits[uiBits / 8] & lowMask(uiRestBitPosition)) : 0;
    } else {
        unsigned int uiTotal = uiBits + uiShift;
        const unsigned int uiBytes = (uiBits + 7) / 8;
        for (unsigned int i = 0; i < uiBytes; ++i) {
            const unsigned char byte = static_cast<unsigned char>((pBits[i] << uiShift) | pending);
            if (uiTotal > 7) {
                putByte(stream, byte);
                uiTotal -= 8;
                pending = static_cast<unsigned char>(pBits[i] >> (8 - uiShift));
            } else {
                pending = byte;
            }
        }
        uiRestBitPosition = static_cast<unsigned char>(uiTotal % 8);
    }
    cRestBits = static_cast<char>(pending);
    return !stream.fail();
}

// Typed store of the low uiBits bits of value; a negative value gets bit uiBits-1 set.
bool storeValue(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                unsigned long long value, bool bNegative, unsigned char uiBits,
                unsigned int uiMaxBits) {
    if (stream.fail() || uiRestBitPosition > 7 || uiBits > uiMaxBits) return false;
    if (uiBits == 0) return true;
    if (bNegative) value |= 1ULL << (uiBits - 1);
    if (uiBits <= 56 && stream.good()) {
        // The byte-array store in one word: the pending bits, then the whole
        // bytes the field covers (the bits above it stay in the pending byte
        // as there, unless the field started a byte).
        const unsigned int uiShift = uiRestBitPosition;
        const unsigned long long ulBytes = value & ((1ULL << (8 * ((uiBits + 7u) / 8))) - 1);
        unsigned long long ulWord =
            (static_cast<unsigned char>(cRestBits) & lowMask(uiShift)) | (ulBytes << uiShift);
        unsigned int uiTotal = uiBits + uiShift;
        for (; uiTotal > 7; uiTotal -= 8) {
            putByte(stream, static_cast<unsigned char>(ulWord));
            ulWord >>= 8;
        }
        cRestBits =
            static_cast<char>(uiShift == 0 ? (ulWord & lowMask(uiTotal)) : (ulWord & 0xFFu));
        uiRestBitPosition = static_cast<unsigned char>(uiTotal);
        return !stream.fail();
    }
    unsigned char bytes[8];
    for (unsigned int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
    return storeBytes(stream, cRestBits, uiRestBitPosition, bytes, uiBits);
}

}  // namespace

bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const char* pBits, unsigned int uiBits) {
    if (stream.fail() || uiRestBitPosition > 7 || pBits == nullptr || uiBits == 0) return false;
    return storeBytes(stream, cRestBits, uiRestBitPosition,
                      reinterpret_cast<const unsigned char*>(pBits), uiBits);
}

bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const int& value, unsigned char uiBits) {
    return storeValue(stream, cRestBits, uiRestBitPosition, static_cast<unsigned long long>(value),
                      value < 0, uiBits, 32);
}

bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const long& value, unsigned char uiBits) {
    // A long field is a signed 32-bit number: its sign is that of the low 32
    // bits, also where long is wider.
    const std::int32_t lValue = static_cast<std::int32_t>(value);
    return storeValue(stream, cRestBits, uiRestBitPosition, static_cast<unsigned long long>(lValue),
                      lValue < 0, uiBits, 32);
}

bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const long long& value, unsigned char uiBits) {
    return storeValue(stream, cRestBits, uiRestBitPosition, static_cast<unsigned long long>(value),
                      value < 0, uiBits, 64);
}

bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const unsigned int& value, unsigned char uiBits) {
    return storeValue(stream, cRestBits, uiRestBitPosition, value, false, uiBits, 32);
}

bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const unsigned long& value, unsigned char uiBits) {
    return storeValue(stream, cRestBits, uiRestBitPosition, value, false, uiBits, 32);
}

bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const unsigned long long& value, unsigned char uiBits) {
    return storeValue(stream, cRestBits, uiRestBitPosition, value, false, uiBits, 64);
}

}  // namespace nBitStream
