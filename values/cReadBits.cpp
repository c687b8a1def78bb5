#include "values/cReadBits.h"

#include <algorithm>
#include <cstring>

#include "values/qelDatatyps.h"

namespace qel {

namespace {

// Largest ring in bytes whose capacity in bits still fits 32 bits.
constexpr unsigned int kMaxBufferSize = 1u << 28;

unsigned int boundedBufferSize(unsigned int uiBufferSize) {
    return std::min(std::max(uiBufferSize, 1u), kMaxBufferSize);
}

}  // namespace

cReadBits::cReadBits(std::istream& stream, unsigned int uiBufferSize)
    : pBuffer(new char[boundedBufferSize(uiBufferSize) + 1]()),
      uiCapacity(boundedBufferSize(uiBufferSize) * 8),
      uiReadPosition(0),
      uiFillPosition(0),
      ulBitsRead(0),
      stream(stream) {}

cReadBits::~cReadBits() {
    delete[] pBuffer;
}

bool cReadBits::fetchByte(unsigned char& byte) {
    if (uiReadPosition % 8 != 0 || uiReadPosition != uiFillPosition) {
        byte = static_cast<unsigned char>(pBuffer[uiReadPosition / 8]);
        return true;
    }
    return pullByte(byte);
}

bool cReadBits::pullByte(unsigned char& byte) {
    // The ring is exhausted: take the next byte from the stream and keep it.
    // Straight from the buffer of the stream: a sentry per byte would cost
    // more than the rest of the reading. The end sets the flags get() sets.
    std::streambuf* pStreamBuffer = stream.rdbuf();
    if (pStreamBuffer == nullptr) {
        stream.setstate(std::ios::badbit);
        return false;
    }
    std::streambuf::int_type iNext;
    try {
        iNext = pStreamBuffer->sbumpc();
    } catch (...) {
        // A failing read (as of a folder) throws from the buffer; get() would
        // have turned it into the bad flag.
        stream.setstate(std::ios::badbit);
        return false;
    }
    if (std::streambuf::traits_type::eq_int_type(iNext, std::streambuf::traits_type::eof())) {
        stream.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    const char next = std::streambuf::traits_type::to_char_type(iNext);
    pBuffer[uiFillPosition / 8] = next;
    uiFillPosition += 8;
    if (uiFillPosition == uiCapacity) uiFillPosition = 0;
    byte = static_cast<unsigned char>(next);
    return true;
}

unsigned int cReadBits::readBits(char* pBits, unsigned int uiBits) {
    if (pBits == nullptr || uiBits == 0 || !stream.good()) return 0;
    unsigned char* pTarget = reinterpret_cast<unsigned char*>(pBits);
    std::memset(pTarget, 0, roundUpToFullByte(uiBits) / 8);
    // Byte by byte of the target, lowest bits first.
    unsigned int uiDelivered = 0;
    while (uiDelivered < uiBits) {
        const unsigned int uiWanted = std::min(8u, uiBits - uiDelivered);
        unsigned long long ulByte = 0;
        const unsigned int uiGot = readRaw(ulByte, uiWanted);
        pTarget[uiDelivered / 8] = static_cast<unsigned char>(ulByte);
        uiDelivered += uiGot;
        if (uiGot < uiWanted) break;
    }
    return uiDelivered;
}

bool cReadBits::isAtRingEnd() const {
    const unsigned int uiOffset = uiReadPosition % 8;
    if (uiOffset == 0) return uiReadPosition == uiFillPosition;
    const unsigned int uiNextByte = uiReadPosition - uiOffset + 8;
    return (uiNextByte == uiCapacity ? 0 : uiNextByte) == uiFillPosition;
}

unsigned int cReadBits::readFresh(unsigned long long& ulRaw, unsigned int uiBits) {
    const unsigned int uiOffset = uiReadPosition % 8;
    unsigned long long ulGathered = 0;
    unsigned int uiGathered = 0;
    if (uiOffset != 0) {
        ulGathered = static_cast<unsigned char>(pBuffer[uiReadPosition / 8]) >> uiOffset;
        uiGathered = 8 - uiOffset;
    }
    unsigned char byte = 0;
    while (uiGathered < uiBits && pullByte(byte)) {
        ulGathered |= static_cast<unsigned long long>(byte) << uiGathered;
        uiGathered += 8;
    }
    const unsigned int uiDelivered = std::min(uiGathered, uiBits);
    ulRaw = ulGathered & ((1ULL << uiDelivered) - 1);
    // A ring smaller than the field wraps more than once.
    uiReadPosition += uiDelivered;
    while (uiReadPosition >= uiCapacity) uiReadPosition -= uiCapacity;
    ulBitsRead += uiDelivered;
    return uiDelivered;
}

unsigned int cReadBits::readRaw(unsigned long long& ulRaw, unsigned int uiBits) {
    // Read in order, the next bytes come straight from the stream.
    if (uiBits <= 56 && isAtRingEnd()) return readFresh(ulRaw, uiBits);
    ulRaw = 0;
    unsigned int uiDelivered = 0;
    unsigned char byte = 0;
    while (uiDelivered < uiBits && fetchByte(byte)) {
        const unsigned int uiOffset = uiReadPosition % 8;
        const unsigned int uiTake = std::min(8 - uiOffset, uiBits - uiDelivered);
        const unsigned int uiPart =
            (static_cast<unsigned int>(byte) >> uiOffset) & (0xFFu >> (8 - uiTake));
        ulRaw |= static_cast<unsigned long long>(uiPart) << uiDelivered;
        uiDelivered += uiTake;
        uiReadPosition += uiTake;
        if (uiReadPosition == uiCapacity) uiReadPosition = 0;
    }
    ulBitsRead += uiDelivered;
    return uiDelivered;
}

template <class tValue>
unsigned int cReadBits::readValue(tValue& value, unsigned int uiBits, unsigned int uiMaxBits,
                                  bool bSigned) {
    // Nothing is read, and value stays as it was, for 0 bits or a stream not good.
    if (uiBits == 0 || !stream.good()) return 0;
    unsigned long long raw = 0;
    const unsigned int uiRead = readRaw(raw, std::min(uiBits, uiMaxBits));
    if (bSigned && uiRead > 0 && uiRead < 64 && ((raw >> (uiRead - 1)) & 1u)) {
        raw |= ~0ULL << uiRead;
    }
    value = static_cast<tValue>(raw);
    return uiRead;
}

unsigned int cReadBits::readBits(int& value, unsigned int uiBits) {
    return readValue(value, uiBits, 32, true);
}

unsigned int cReadBits::readBits(long& value, unsigned int uiBits) {
    return readValue(value, uiBits, 32, true);
}

unsigned int cReadBits::readBits(long long& value, unsigned int uiBits) {
    return readValue(value, uiBits, 64, true);
}

unsigned int cReadBits::readUnsigned(unsigned int& value, unsigned int uiBits) {
    return readValue(value, uiBits, 32, false);
}

unsigned int cReadBits::readBits(unsigned long& value, unsigned int uiBits) {
    return readValue(value, uiBits, 32, false);
}

unsigned int cReadBits::readUnsigned(unsigned long long& value, unsigned int uiBits) {
    return readValue(value, uiBits, 64, false);
}

unsigned int cReadBits::readTillNextFullByte() {
    const unsigned int uiOffset = uiReadPosition % 8;
    if (uiOffset == 0) return 0;
    const unsigned int uiSkip = 8 - uiOffset;
    uiReadPosition += uiSkip;
    if (uiReadPosition == uiCapacity) uiReadPosition = 0;
    ulBitsRead += uiSkip;
    return uiSkip;
}

unsigned int cReadBits::rollbackBits(unsigned int uiBits) {
    // The history runs from the fill position round to the read position. One
    // bit of it stays behind, since equal positions mean an empty ring; and
    // nothing before the start of the stream can be returned to.
    const unsigned int uiHistory = (uiReadPosition > uiFillPosition)
                                       ? uiReadPosition - uiFillPosition
                                       : uiCapacity + uiReadPosition - uiFillPosition;
    unsigned int uiBack = std::min(uiBits, uiHistory - 1);
    if (uiBack > ulBitsRead) uiBack = static_cast<unsigned int>(ulBitsRead);
    uiReadPosition =
        (uiBack > uiReadPosition) ? uiReadPosition + uiCapacity - uiBack : uiReadPosition - uiBack;
    ulBitsRead -= uiBack;
    return uiBack;
}

std::istream& cReadBits::getStream() {
    return stream;
}

unsigned long long cReadBits::getBitReadedCount() const {
    return ulBitsRead;
}

}  // namespace qel
