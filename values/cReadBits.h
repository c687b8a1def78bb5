// Bit reader of the compressed form over an input stream, with a ring buffer
// that allows stepping back over bits just delivered.
#ifndef QEL_VALUES_CREADBITS_H
#define QEL_VALUES_CREADBITS_H

#include <istream>

namespace qel {

class cReadBits {
public:
    cReadBits(std::istream& stream, unsigned int uiBufferSize);
    ~cReadBits();
    cReadBits(const cReadBits&) = delete;
    cReadBits& operator=(const cReadBits&) = delete;

    // Delivers up to uiBits bits into pBits, least significant bit first;
    // returns the number delivered.
    unsigned int readBits(char* pBits, unsigned int uiBits);
    unsigned int readBits(int& value, unsigned int uiBits);
    unsigned int readBits(long& value, unsigned int uiBits);
    unsigned int readBits(long long& value, unsigned int uiBits);
    // The unsigned forms take a field that the byte being read still holds
    // at once: most fields of an element are a few bits.
    unsigned int readBits(unsigned int& value, unsigned int uiBits) {
        if (!isInCurrentByte(uiBits)) return readUnsigned(value, uiBits);
        value = takeFromCurrentByte(uiBits);
        return uiBits;
    }
    unsigned int readBits(unsigned long& value, unsigned int uiBits);
    unsigned int readBits(unsigned long long& value, unsigned int uiBits) {
        if (!isInCurrentByte(uiBits)) return readUnsigned(value, uiBits);
        value = takeFromCurrentByte(uiBits);
        return uiBits;
    }

    // Skips to the next byte boundary; returns the bits skipped.
    unsigned int readTillNextFullByte();
    // Steps back over bits just read; returns the bits rolled back.
    unsigned int rollbackBits(unsigned int uiBits);

    std::istream& getStream();
    // 64 bits wide: a stream may hold more than 2^32 bits.
    unsigned long long getBitReadedCount() const;

private:
    // Whether 1 to 7 bits lie in the byte begun, with the stream good.
    bool isInCurrentByte(unsigned int uiBits) const {
        const unsigned int uiOffset = uiReadPosition % 8;
        return uiOffset != 0 && uiBits != 0 && uiBits <= 8 - uiOffset && stream.good();
    }
    // The next uiBits bits of the byte begun (isInCurrentByte holds).
    unsigned int takeFromCurrentByte(unsigned int uiBits) {
        const unsigned int uiOffset = uiReadPosition % 8;
        const unsigned int uiByte = static_cast<unsigned char>(pBuffer[uiReadPosition / 8]);
        uiReadPosition += uiBits;
        if (uiReadPosition == uiCapacity) uiReadPosition = 0;
        ulBitsRead += uiBits;
        return (uiByte >> uiOffset) & (0xFFu >> (8 - uiBits));
    }
    // The unsigned forms where the field goes beyond the byte begun.
    unsigned int readUnsigned(unsigned int& value, unsigned int uiBits);
    unsigned int readUnsigned(unsigned long long& value, unsigned int uiBits);
    // The byte holding the read position, from the ring or else from the stream.
    bool fetchByte(unsigned char& byte);
    // The next byte of the stream, kept in the ring.
    bool pullByte(unsigned char& byte);
    // Whether every bit after the read position is still in the stream (no
    // roll-back left bits ahead in the ring).
    bool isAtRingEnd() const;
    // readRaw of up to 56 bits where isAtRingEnd holds.
    unsigned int readFresh(unsigned long long& ulRaw, unsigned int uiBits);
    // Up to 64 bits into the low bits of ulRaw (the rest 0); the number of
    // bits delivered. The integer readers take it without a byte array.
    unsigned int readRaw(unsigned long long& ulRaw, unsigned int uiBits);
    // Up to uiMaxBits bits into the whole of value; with bSigned the last
    // delivered bit is extended upward.
    template <class tValue>
    unsigned int readValue(tValue& value, unsigned int uiBits, unsigned int uiMaxBits,
                           bool bSigned);

    char* pBuffer;
    unsigned int uiCapacity;
    unsigned int uiReadPosition;
    unsigned int uiFillPosition;
    unsigned long long ulBitsRead;
    std::istream& stream;
};

}  // namespace qel

#endif
