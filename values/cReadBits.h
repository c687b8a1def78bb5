// Bit reader of the compressed form over an input stream. It keeps the bytes
// taken from the stream in a buffer, so that it can step back over bits just
// delivered and take most fields with one load of a 64-bit word.
#ifndef QEL_VALUES_CREADBITS_H
#define QEL_VALUES_CREADBITS_H

#include <cstdint>
#include <cstring>
#include <istream>
#include <vector>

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
    // The unsigned forms take a field that the buffer already holds at once:
    // nearly every field of an element is.
    unsigned int readBits(unsigned int& value, unsigned int uiBits) {
        if (!isHeld(uiBits, 32)) return readUnsigned(value, uiBits);
        value = static_cast<unsigned int>(takeHeld(uiBits));
        return uiBits;
    }
    unsigned int readBits(unsigned long& value, unsigned int uiBits);
    // Inline also where the optimiser would not choose it: every value of a
    // domain is read through this form.
    [[gnu::always_inline]] unsigned int readBits(unsigned long long& value, unsigned int uiBits) {
        if (!isHeld(uiBits, 64)) return readUnsigned(value, uiBits);
        value = takeHeld(uiBits);
        return uiBits;
    }

    // The widest field that peekBits delivers.
    static constexpr unsigned int uiMaxPeekBits = 57;
    // The next uiBits bits (1 to uiMaxPeekBits) into value, least significant
    // bit first, without reading past them; false when the stream is not
    // good or ends before, which leaves its flags as they are.
    bool peekBits(unsigned long long& value, unsigned int uiBits) {
        if (!isHeld(uiBits, uiWordField) && !holdForPeek(uiBits)) return false;
        value = peekHeld(ulBitsRead, uiBits);
        return true;
    }
    // Reads past bits that peekBits has just delivered.
    void skipBits(unsigned int uiBits) { ulBitsRead += uiBits; }

    // Skips to the next byte boundary; returns the bits skipped.
    unsigned int readTillNextFullByte();
    // Steps back over bits just read; returns the bits rolled back.
    unsigned int rollbackBits(unsigned int uiBits);

    std::istream& getStream();
    // 64 bits wide: a stream may hold more than 2^32 bits.
    unsigned long long getBitReadedCount() const;

private:
    // The widest field one word load delivers from any bit offset.
    static constexpr unsigned int uiWordField = uiMaxPeekBits;

    // Whether a field of 1 to uiMaxBits bits (at most uiWordField) lies in
    // the bytes held, with the stream good.
    bool isHeld(unsigned int uiBits, unsigned int uiMaxBits) const {
        const unsigned int uiLimit = uiMaxBits < uiWordField ? uiMaxBits : uiWordField;
        return uiBits - 1 < uiLimit && ulBitsRead + uiBits <= ulHeldEnd && streamState.good();
    }
    // The next uiBits bits (1 to uiWordField, all held), read past.
    unsigned long long takeHeld(unsigned int uiBits) {
        const unsigned long long ulField = peekHeld(ulBitsRead, uiBits);
        ulBitsRead += uiBits;
        return ulField;
    }
    // uiBits bits (1 to uiWordField, all held) from the bit ulPosition of the stream.
    unsigned long long peekHeld(unsigned long long ulPosition, unsigned int uiBits) const {
        std::uint64_t uiWord = 0;
        std::memcpy(&uiWord, buffer.data() + (ulPosition / 8 - ulBufferStart), sizeof(uiWord));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        uiWord = __builtin_bswap64(uiWord);
#endif
        return (uiWord >> (ulPosition % 8)) & ((std::uint64_t{1} << uiBits) - 1);
    }
    // The unsigned forms where the field is not held at once.
    unsigned int readUnsigned(unsigned int& value, unsigned int uiBits);
    unsigned int readUnsigned(unsigned long long& value, unsigned int uiBits);
    // Takes bytes from the stream until the buffer holds the bits up to
    // ulEnd, or the stream has no more; with bFlagEnd sets the stream's
    // flags when it ends before.
    void holdUpTo(unsigned long long ulEnd, bool bFlagEnd = true);
    // Takes bytes from the stream until the buffer holds the next uiBits
    // bits (1 to uiWordField) of a good stream; false, without setting the
    // stream's flags, when it cannot.
    bool holdForPeek(unsigned int uiBits);
    // Drops the bytes before those a roll-back may return to, making room.
    void dropPassedBytes();
    // Appends bytes of the stream: at least one, more if the stream's own
    // buffer has them. False when the stream has no more.
    bool takeFromStream();
    // Up to 64 bits into the low bits of ulRaw (the rest 0); the number of
    // bits delivered. The integer readers take it without a byte array.
    unsigned int readRaw(unsigned long long& ulRaw, unsigned int uiBits);
    // Up to uiMaxBits bits into the whole of value; with bSigned the last
    // delivered bit is extended upward.
    template <class tValue>
    unsigned int readValue(tValue& value, unsigned int uiBits, unsigned int uiMaxBits,
                           bool bSigned);

    // The ring's capacity in bits: a roll-back returns to at most one bit
    // less than this behind the furthest byte taken.
    unsigned long long ulCapacity;
    // The bytes taken from the stream from the byte ulBufferStart on, and 8
    // more that a word load may touch past them.
    std::vector<unsigned char> buffer;
    unsigned long long ulBufferStart;
    std::size_t uiHeldBytes;
    // The bit of the stream after the last byte held.
    unsigned long long ulHeldEnd;
    // The bits read (the read position in the stream), and the furthest
    // read position before the last roll-back.
    unsigned long long ulBitsRead;
    unsigned long long ulFurthest;
    // Once the stream had no more bytes: the flags to set when a read needs one.
    bool bStreamEnded;
    std::ios::iostate endState;
    std::istream& stream;
    // The stream's state, reached without its virtual base on every read.
    const std::ios& streamState;
};

}  // namespace qel

#endif
