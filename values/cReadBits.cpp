#include "values/cReadBits.h"

#include <algorithm>
#include <cstring>

#include "values/qelDatatyps.h"

namespace qel {

namespace {

// Largest ring in bytes whose capacity in bits still fits 32 bits.
constexpr unsigned int kMaxBufferSize = 1u << 28;

// Bytes taken from the stream at a time, beyond the ring.
constexpr std::size_t kChunkBytes = 4096;

// The bytes past the held ones that a word load may touch.
constexpr std::size_t kWordBytes = 8;

unsigned int boundedBufferSize(unsigned int uiBufferSize) {
    return std::min(std::max(uiBufferSize, 1u), kMaxBufferSize);
}

}  // namespace

// The buffer holds twice the ring and a chunk: dropping the passed bytes
// then always frees more room than it moves.
cReadBits::cReadBits(std::istream& stream, unsigned int uiBufferSize)
    : ulCapacity(8ULL * boundedBufferSize(uiBufferSize)),
      buffer(2 * std::size_t{boundedBufferSize(uiBufferSize)} + kChunkBytes + kWordBytes),
      ulBufferStart(0),
      uiHeldBytes(0),
      ulHeldEnd(0),
      ulBitsRead(0),
      ulFurthest(0),
      bStreamEnded(false),
      endState(std::ios::goodbit),
      stream(stream),
      streamState(stream) {}

cReadBits::~cReadBits() = default;

bool cReadBits::takeFromStream() {
    // Straight from the buffer of the stream: a sentry per read would cost
    // more than the rest of the reading. The end sets the flags get() sets,
    // once a read needs a byte past it.
    std::streambuf* pSource = stream.rdbuf();
    if (pSource == nullptr) {
        bStreamEnded = true;
        endState = std::ios::badbit;
        return false;
    }
    const std::size_t uiRoom = buffer.size() - kWordBytes - uiHeldBytes;
    bool bTaken = false;
    try {
        const std::streambuf::int_type iNext = pSource->sbumpc();
        if (std::streambuf::traits_type::eq_int_type(iNext, std::streambuf::traits_type::eof())) {
            bStreamEnded = true;
            endState = std::ios::eofbit | std::ios::failbit;
        } else {
            buffer[uiHeldBytes++] = static_cast<unsigned char>(iNext);
            bTaken = true;
            // What the stream's buffer holds besides, without waiting on its source.
            const std::streamsize iAvailable = pSource->in_avail();
            if (iAvailable > 0 && uiRoom > 1) {
                const std::size_t uiWanted =
                    std::min(static_cast<std::size_t>(iAvailable), uiRoom - 1);
                uiHeldBytes += static_cast<std::size_t>(
                    pSource->sgetn(reinterpret_cast<char*>(buffer.data() + uiHeldBytes),
                                   static_cast<std::streamsize>(uiWanted)));
            }
        }
    } catch (...) {
        // A failing read (as of a folder) throws from the buffer; get() would
        // have turned it into the bad flag.
        bStreamEnded = true;
        endState = std::ios::badbit;
    }
    ulHeldEnd = 8 * (ulBufferStart + uiHeldBytes);
    return bTaken;
}

void cReadBits::dropPassedBytes() {
    // A roll-back returns to at most the ring's size in bytes before the
    // read position.
    const unsigned long long ulReadByte = ulBitsRead / 8;
    const unsigned long long ulRingBytes = ulCapacity / 8;
    const unsigned long long ulKeepFrom = ulReadByte > ulRingBytes ? ulReadByte - ulRingBytes : 0;
    if (ulKeepFrom <= ulBufferStart) return;
    const std::size_t uiDrop = static_cast<std::size_t>(ulKeepFrom - ulBufferStart);
    std::memmove(buffer.data(), buffer.data() + uiDrop, uiHeldBytes - uiDrop);
    uiHeldBytes -= uiDrop;
    ulBufferStart = ulKeepFrom;
}

void cReadBits::holdUpTo(unsigned long long ulEnd, bool bFlagEnd) {
    while (ulHeldEnd < ulEnd && !bStreamEnded) {
        if (uiHeldBytes + kWordBytes == buffer.size()) dropPassedBytes();
        takeFromStream();
    }
    if (bFlagEnd && ulHeldEnd < ulEnd) stream.setstate(endState);
}

bool cReadBits::holdForPeek(unsigned int uiBits) {
    if (uiBits == 0 || uiBits > uiWordField || !streamState.good()) return false;
    holdUpTo(ulBitsRead + uiBits, false);
    return ulBitsRead + uiBits <= ulHeldEnd;
}

unsigned int cReadBits::readRaw(unsigned long long& ulRaw, unsigned int uiBits) {
    ulRaw = 0;
    if (ulBitsRead + uiBits > ulHeldEnd) holdUpTo(ulBitsRead + uiBits);
    const unsigned int uiDelivered =
        static_cast<unsigned int>(std::min<unsigned long long>(uiBits, ulHeldEnd - ulBitsRead));
    if (uiDelivered == 0) return 0;
    if (uiDelivered <= uiWordField) {
        ulRaw = peekHeld(ulBitsRead, uiDelivered);
    } else {
        ulRaw = peekHeld(ulBitsRead, 32) | (peekHeld(ulBitsRead + 32, uiDelivered - 32) << 32);
    }
    ulBitsRead += uiDelivered;
    return uiDelivered;
}

unsigned int cReadBits::readBits(char* pBits, unsigned int uiBits) {
    if (pBits == nullptr || uiBits == 0 || !stream.good()) return 0;
    unsigned char* pTarget = reinterpret_cast<unsigned char*>(pBits);
    std::memset(pTarget, 0, roundUpToFullByte(uiBits) / 8);
    // Seven bytes of the target at a time, lowest bits first.
    constexpr unsigned int uiPieceBits = 56;
    unsigned int uiDelivered = 0;
    while (uiDelivered < uiBits) {
        const unsigned int uiWanted = std::min(uiPieceBits, uiBits - uiDelivered);
        unsigned long long ulPiece = 0;
        const unsigned int uiGot = readRaw(ulPiece, uiWanted);
        for (unsigned int uiByte = 0; 8 * uiByte < uiGot; ++uiByte) {
            pTarget[uiDelivered / 8 + uiByte] = static_cast<unsigned char>(ulPiece >> (8 * uiByte));
        }
        uiDelivered += uiGot;
        if (uiGot < uiWanted) break;
    }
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
    const unsigned int uiOffset = static_cast<unsigned int>(ulBitsRead % 8);
    if (uiOffset == 0) return 0;
    const unsigned int uiSkip = 8 - uiOffset;
    ulBitsRead += uiSkip;
    return uiSkip;
}

unsigned int cReadBits::rollbackBits(unsigned int uiBits) {
    // The ring holds the bytes taken up to the furthest read; the history is
    // its capacity less the bits ahead of the read position in it. One bit of
    // it stays behind, since equal positions mean an empty ring; and nothing
    // before the start of the stream can be returned to.
    ulFurthest = std::max(ulFurthest, ulBitsRead);
    const unsigned long long ulTaken = (ulFurthest + 7) / 8 * 8;
    const unsigned long long ulHistory = ulCapacity - (ulTaken - ulBitsRead);
    const unsigned long long ulBack =
        std::min({static_cast<unsigned long long>(uiBits), ulHistory - 1, ulBitsRead});
    ulBitsRead -= ulBack;
    return static_cast<unsigned int>(ulBack);
}

std::istream& cReadBits::getStream() {
    return stream;
}

unsigned long long cReadBits::getBitReadedCount() const {
    return ulBitsRead;
}

}  // namespace qel
