// Bit writer and bit reader, tested as a pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cReadBits.h"
#include "values/nBitStream.h"

namespace {

using namespace qelTest;

// A width of 0 gives mask 0 and so value 0. Widths of 64 and more skip the mask, because shifting
// a 64-bit number by 64 is undefined. Example: lowBits(0x5A, 3) keeps 010 of 0101 1010 and gives
// 2.
unsigned long long lowBits(unsigned long long value, unsigned int uiBits) {
    return uiBits >= 64 ? value : value & ((1ULL << uiBits) - 1);
}

// Fields fill each byte from its lowest bit upwards. 5 is 101 in bits 0 to 2, and the low five
// bits of 26 (011010) go to bits 3 to 7, giving 11010101 = 0xD5. The top bit of 26, a 0, stays
// pending.
TEST(BitStreamTest, WorkedExampleWritesAndReadsBack) {
    Writer writer;
    EXPECT_TRUE(writer.put(5u, 3));
    // Three bits complete no byte, so they are held in cRest and the stream stays empty.
    EXPECT_EQ(writer.out.str(), "");
    EXPECT_TRUE(writer.put(26u, 6));
    EXPECT_EQ(writer.out.str(), bytes({0xD5}));
    EXPECT_EQ(writer.uiRestBits, 1);
    // -3 in four bits is 1101. Placed above the pending 0 it gives 11010, and finish() fills the
    // three free upper bits with ones: 11111010 = 0xFA.
    EXPECT_TRUE(writer.put(-3, 4));
    EXPECT_EQ(writer.uiRestBits, 5);
    EXPECT_EQ(writer.finish(), bytes({0xD5, 0xFA}));

    Reader reader(bytes({0xD5, 0xFA}));
    unsigned int first = 0, second = 0;
    int third = 0;
    EXPECT_EQ(reader.readBits(first, 3), 3u);
    EXPECT_EQ(reader.readBits(second, 6), 6u);
    EXPECT_EQ(reader.readBits(third, 4), 4u);
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(second, 26u);
    EXPECT_EQ(third, -3);
    // Only the 13 bits asked for are counted. The three filler bits of the last byte stay unread,
    // so a caller has to know the field widths to tell filler from data.
    EXPECT_EQ(reader.getBitReadedCount(), 13u);
}

TEST(BitStreamTest, EveryOffsetAndWidthReadsTheRightBits) {
    // The fixed seed makes every run use the same 24 bytes, so a failure can be repeated. The
    // furthest bit needed is 7 + 64 = 71, well inside those 192 bits.
    std::mt19937 random(7);
    std::string data;
    for (int i = 0; i < 24; ++i) data.push_back(static_cast<char>(random()));
    for (unsigned int offset = 0; offset < 8; ++offset) {
        for (unsigned int width = 1; width <= 64; ++width) {
            SCOPED_TRACE("offset " + std::to_string(offset) + " width " + std::to_string(width));
            const unsigned long long expected = bitsAt(data, offset, width);
            // The second argument is the ring size in bytes. Four bytes hold 32 bits, so the
            // widths above 32 also check reads that are larger than the whole ring.
            Reader reader(data, 4);
            unsigned long long skipped = 0, value = 0;
            if (offset > 0) {
                EXPECT_EQ(reader.readBits(skipped, offset), offset);
            }
            EXPECT_EQ(reader.readBits(value, width), width);
            EXPECT_EQ(value, expected);

            // A second reader starts afresh on the same data, so the signed read meets the same
            // offset and the same buffer state as the unsigned one.
            Reader signedReader(data, 4);
            long long signedValue = 0;
            if (offset > 0) {
                EXPECT_EQ(signedReader.readBits(skipped, offset), offset);
            }
            EXPECT_EQ(signedReader.readBits(signedValue, width), width);
            // The highest bit of the field is its sign. A four-bit field 1101 must arrive as
            // ...11111101, that is -3. At width 64 there is nothing to extend and the shift would
            // be undefined, hence the extra condition.
            const bool bNegative = (expected >> (width - 1)) & 1u;
            const unsigned long long extended =
                (bNegative && width < 64) ? expected | (~0ULL << width) : expected;
            EXPECT_EQ(static_cast<unsigned long long>(signedValue), extended);
        }
    }
}

// The widths lie on and next to the byte and 32-bit limits, where the split between pending bits,
// whole bytes and the new rest changes. Each width is written three times: a bit pattern, the
// smallest signed value and -1.
TEST(BitStreamTest, FieldsBackToBackFromEveryPendingCountRoundTrip) {
    const std::vector<unsigned int> widths = {1, 7, 8, 9, 31, 32, 33, 64};
    for (unsigned int pending = 0; pending < 8; ++pending) {
        SCOPED_TRACE("pending " + std::to_string(pending));
        Writer writer;
        // With pending 0 this stores a field of no bits, which is accepted and leaves the writer
        // empty. Otherwise the low bits of 0x5A are left waiting, so that the first field starts
        // in the middle of a byte.
        ASSERT_TRUE(writer.put(0x5Au, static_cast<unsigned char>(pending)));
        ASSERT_EQ(writer.uiRestBits, pending);
        for (unsigned int width : widths) {
            const unsigned char w = static_cast<unsigned char>(width);
            // The smallest signed value of the width has only the top bit of the field set: width
            // 8 gives -128 and width 64 the smallest long long. For width 1 it equals -1, since
            // the single bit is the sign.
            const long long minimum = static_cast<long long>(~0ULL << (width - 1));
            // The int and unsigned int overloads take at most 32 bits, so 33 and 64 need the long
            // long ones. The reading loop below must make the same choice, in the same order, to
            // stay in step.
            if (width <= 32) {
                ASSERT_TRUE(writer.put(0xA5C3F00Fu, w));
                ASSERT_TRUE(writer.put(static_cast<int>(minimum), w));
                ASSERT_TRUE(writer.put(-1, w));
            } else {
                ASSERT_TRUE(writer.put(0xA5C3F00F12345678ULL, w));
                ASSERT_TRUE(writer.put(minimum, w));
                ASSERT_TRUE(writer.put(-1LL, w));
            }
        }
        Reader reader(writer.finish());
        unsigned int prefix = 0;
        ASSERT_EQ(reader.readBits(prefix, pending), pending);
        // For pending 0 the read of no bits returns 0 and prefix keeps its initial 0, which is
        // also what lowBits gives for width 0.
        EXPECT_EQ(prefix, lowBits(0x5A, pending));
        for (unsigned int width : widths) {
            SCOPED_TRACE("width " + std::to_string(width));
            const long long minimum = static_cast<long long>(~0ULL << (width - 1));
            if (width <= 32) {
                unsigned int plain = 0;
                int low = 0, minusOne = 0;
                EXPECT_EQ(reader.readBits(plain, width), width);
                EXPECT_EQ(reader.readBits(low, width), width);
                EXPECT_EQ(reader.readBits(minusOne, width), width);
                // The pattern is wider than most of the fields, so only its low bits may come
                // back: 0xA5C3F00F in nine bits is 0x00F.
                EXPECT_EQ(plain, lowBits(0xA5C3F00Fu, width));
                EXPECT_EQ(low, static_cast<int>(minimum));
                EXPECT_EQ(minusOne, -1);
            } else {
                unsigned long long plain = 0;
                long long low = 0, minusOne = 0;
                EXPECT_EQ(reader.readBits(plain, width), width);
                EXPECT_EQ(reader.readBits(low, width), width);
                EXPECT_EQ(reader.readBits(minusOne, width), width);
                EXPECT_EQ(plain, lowBits(0xA5C3F00F12345678ULL, width));
                EXPECT_EQ(low, minimum);
                EXPECT_EQ(minusOne, -1);
            }
        }
    }
}

// Two rules are checked here. An integer store of width 0 succeeds and does nothing, while a byte
// array of width 0 is refused. The upper limit follows the type: 32 for int and long in both
// signs, 64 for long long.
TEST(BitStreamTest, WidthLimitsAndZeroWidths) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. The literal inside each
        // one picks the overload under test, so 5L and 5LL must not be swapped.
        bool (*store)(Writer&, unsigned char);
        unsigned char width;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"int 0", [](Writer& w, unsigned char b) { return w.put(-5, b); }, 0, true},
        {"int 33", [](Writer& w, unsigned char b) { return w.put(-5, b); }, 33, false},
        {"long 33", [](Writer& w, unsigned char b) { return w.put(5L, b); }, 33, false},
        {"long long 0", [](Writer& w, unsigned char b) { return w.put(5LL, b); }, 0, true},
        {"long long 65", [](Writer& w, unsigned char b) { return w.put(5LL, b); }, 65, false},
        {"unsigned 33", [](Writer& w, unsigned char b) { return w.put(5u, b); }, 33, false},
        {"unsigned long 33", [](Writer& w, unsigned char b) { return w.put(5UL, b); }, 33, false},
        {"unsigned long long 65", [](Writer& w, unsigned char b) { return w.put(5ULL, b); }, 65,
         false},
        {"bytes 0",
         [](Writer& w, unsigned char b) {
             const char data[2] = {'\x7F', '\x7F'};
             return nBitStream::store(w.out, w.cRest, w.uiRestBits, data, b);
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Writer writer;
        ASSERT_TRUE(writer.put(0x3u, 3));
        // 0x2B is 00101011. Its low three bits are still the pending 011, but higher bits are set
        // as well, so the checks below notice a call that merely masks or rewrites cRest.
        writer.cRest = '\x2B';  // bits above the count carry no meaning
        EXPECT_EQ(c.store(writer, c.width), c.expected);
        EXPECT_EQ(writer.cRest, '\x2B');
        EXPECT_EQ(writer.uiRestBits, 3);
        EXPECT_EQ(writer.out.str(), "");
    }
}

TEST(BitStreamTest, ValuesAreCutToTheirWidth) {
    Writer writer;
    // 300 is 0x12C, of which eight bits keep 0x2C = 44.
    ASSERT_TRUE(writer.put(300u, 8));
    ASSERT_TRUE(writer.put(-1, 5));
    ASSERT_TRUE(writer.put(-1, 5));
    // The low four bits of -9 are 0111, which would read back as 7. A negative value gets the top
    // bit of its field set in addition to its low bits, so 1111 is stored and -1 comes back.
    ASSERT_TRUE(writer.put(-9LL, 4));
    ASSERT_TRUE(writer.put(-5L, 32));
    ASSERT_TRUE(writer.put(static_cast<long>(INT_MIN), 32));
    ASSERT_TRUE(writer.put(0xFFFFFFFFUL, 32));
    ASSERT_TRUE(writer.put(0x1FFFFFFFFUL, 32));
    const char pattern[2] = {'\xFF', '\xFF'};
    // Three ones from the byte array and five zeros after them make up one full eight-bit field.
    // Reading it as 00000111 proves that no fourth bit of the array was taken.
    ASSERT_TRUE(nBitStream::store(writer.out, writer.cRest, writer.uiRestBits, pattern, 3));
    ASSERT_TRUE(writer.put(0u, 5));
    Reader reader(writer.finish());

    unsigned int cut = 0, asUnsigned = 0, pad = 0;
    int asInt = 0;
    long long narrow = 0;
    long wide = 0, lowest = 0;
    unsigned long full = 0, cutLong = 0;
    EXPECT_EQ(reader.readBits(cut, 8), 8u);
    EXPECT_EQ(reader.readBits(asInt, 5), 5u);
    // The second -1 is read into an unsigned variable. The stored bits are the same five ones, but
    // without sign extension they mean 31.
    EXPECT_EQ(reader.readBits(asUnsigned, 5), 5u);
    EXPECT_EQ(reader.readBits(narrow, 4), 4u);
    EXPECT_EQ(reader.readBits(wide, 40), 32u);  // cut to 32 bits
    EXPECT_EQ(reader.readBits(lowest, 32), 32u);
    EXPECT_EQ(reader.readBits(full, 32), 32u);
    EXPECT_EQ(reader.readBits(cutLong, 32), 32u);
    EXPECT_EQ(reader.readBits(pad, 8), 8u);
    EXPECT_EQ(cut, 44u);
    EXPECT_EQ(asInt, -1);
    EXPECT_EQ(asUnsigned, 31u);
    EXPECT_EQ(narrow, -1);
    EXPECT_EQ(wide, -5L);
    EXPECT_EQ(lowest, static_cast<long>(INT_MIN));
    EXPECT_EQ(full, 0xFFFFFFFFUL);
    EXPECT_EQ(cutLong, 0xFFFFFFFFUL);
    EXPECT_EQ(pad, 0x07u);  // only the first three bits of the byte array
}

// The low bits are taken as they are, and the top bit of the field is set as well when bit 31 of
// the value is set. 0x80000000 in eight bits has low bits 0 and so becomes 0x80. 0x7FFFFFFF is
// 0xFF from its low bits alone.
TEST(BitStreamTest, LongTakesItsSignFromTheLow32Bits) {
    // A long field is signed 32-bit, whatever the width of long here.
    struct Case {
        long lValue;
        unsigned char uiBits;
        unsigned long long ulField;
    };
    // Where long has only 32 bits the casts already drop the higher bits. 0x1000000FF then arrives
    // as 255 and 0x100000000 as 0, so the expected fields hold for both sizes of long.
    const std::vector<Case> cases = {
        {static_cast<long>(0x80000000LL), 8, 0x80},  // -2^31: the sign bit is set
        {static_cast<long>(0x7FFFFFFFLL), 8, 0xFF},
        {static_cast<long>(0x1000000FFLL), 8, 0xFF},  // 255: no sign bit
        {static_cast<long>(0x100000000LL), 4, 0x0},
        {-1L, 8, 0xFF},
        {static_cast<long>(0x80000000LL), 32, 0x80000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lValue);
        Writer writer;
        ASSERT_TRUE(writer.put(c.lValue, c.uiBits));
        // finish() fills up the last byte, so only the uiBits of the field itself are compared.
        EXPECT_EQ(bitsAt(writer.finish(), 0, c.uiBits), c.ulField);
    }
}

TEST(BitStreamTest, TypedReadFillsTheWholeVariable) {
    Reader reader(bytes({0x35}));
    // 0x35 is 00110101. The low four bits 0101 are 5, and the initial -1 shows that the upper bits
    // of the variable are cleared. The next two bits 11 are a negative field and must fill a
    // variable that started as 0 with ones.
    int positive = -1;
    long long negative = 0;
    EXPECT_EQ(reader.readBits(positive, 4), 4u);
    EXPECT_EQ(positive, 5);
    EXPECT_EQ(reader.readBits(negative, 2), 2u);
    EXPECT_EQ(negative, -1);
}

// A step back lowers the read count as well as the position, so the count stays the stream
// position and does not add up bits that were read twice.
TEST(BitStreamTest, RollbackDeliversTheSameBitsAgain) {
    Reader reader(bytes({0x9C, 0x33, 0x44}));
    unsigned int first = 0, again = 0;
    EXPECT_EQ(reader.readBits(first, 8), 8u);
    EXPECT_EQ(reader.rollbackBits(8), 8u);
    EXPECT_EQ(reader.getBitReadedCount(), 0u);
    EXPECT_EQ(reader.readBits(again, 8), 8u);
    EXPECT_EQ(first, 0x9Cu);
    EXPECT_EQ(again, 0x9Cu);
    EXPECT_EQ(reader.getBitReadedCount(), 8u);

    // Never further back than the start of the stream.
    EXPECT_EQ(reader.rollbackBits(20), 8u);
    EXPECT_EQ(reader.getBitReadedCount(), 0u);
    unsigned int whole = 0;
    // Reading everything after two step-backs shows that no buffered byte was lost. The first byte
    // lands in the lowest bits, hence 0x44339C.
    EXPECT_EQ(reader.readBits(whole, 24), 24u);
    EXPECT_EQ(whole, 0x44339Cu);
}

TEST(BitStreamTest, RollbackOfAFullRingKeepsTheBits) {
    Reader reader(bytes({0xA1, 0xB2, 0xC3, 0xD4}), 2);  // a ring of 16 bits
    unsigned int value = 0;
    EXPECT_EQ(reader.readBits(value, 16), 16u);
    // All 16 bits are history, but one stays behind: equal positions mean an empty ring.
    EXPECT_EQ(reader.rollbackBits(16), 15u);
    EXPECT_EQ(reader.getBitReadedCount(), 1u);
    unsigned int replay = 0, next = 0;
    EXPECT_EQ(reader.readBits(replay, 15), 15u);
    // Bit 0 of the first two bytes, 0xB2A1 as one number, could not be given back. The repeated
    // read therefore starts at bit 1 and yields that number shifted down by one, 0x5950.
    EXPECT_EQ(replay, 0xB2A1u >> 1);
    // The next 16 bits come fresh from the stream and overwrite the ring. They must join on to the
    // replayed ones without a gap or a repeat.
    EXPECT_EQ(reader.readBits(next, 16), 16u);
    EXPECT_EQ(next, 0xD4C3u);
    EXPECT_EQ(reader.getBitReadedCount(), 32u);
}

TEST(BitStreamTest, ReadTillNextFullByte) {
    Reader reader(bytes({0xFF, 0x42}));
    unsigned int value = 0;
    EXPECT_EQ(reader.readBits(value, 3), 3u);
    // Three bits into a byte, the five remaining ones are skipped and counted as read. Already on
    // a byte border the call returns 0 and does not jump a whole byte.
    EXPECT_EQ(reader.readTillNextFullByte(), 5u);
    EXPECT_EQ(reader.getBitReadedCount(), 8u);
    EXPECT_EQ(reader.readTillNextFullByte(), 0u);
    EXPECT_EQ(reader.readBits(value, 8), 8u);
    EXPECT_EQ(value, 0x42u);
}

TEST(BitStreamTest, ShortStreamDeliversWhatIsLeft) {
    Reader reader(bytes({0x11, 0xAB}));
    unsigned int skip = 0;
    ASSERT_EQ(reader.readBits(skip, 8), 8u);
    char target[3] = {'\x55', '\x55', '\x55'};
    // Sixteen bits are asked for but one byte is left. The return value is the only sign of how
    // much is valid: target[1] is covered by the request and cleared, though nothing arrived for
    // it.
    EXPECT_EQ(reader.readBits(target, 16), 8u);
    EXPECT_EQ(target[0], '\xAB');
    EXPECT_EQ(target[1], '\0');
    EXPECT_EQ(target[2], '\x55');  // beyond the covered bytes
    EXPECT_FALSE(reader.getStream().good());
    EXPECT_EQ(reader.getBitReadedCount(), 16u);

    // The stream has now reported its end, so a read returns 0 before it touches its target. A
    // variable keeps its old value, and callers have to look at the returned count.
    int untouched = 77;
    target[0] = '\x66';
    EXPECT_EQ(reader.readBits(target, 8), 0u);
    EXPECT_EQ(target[0], '\x66');
    EXPECT_EQ(reader.readBits(untouched, 8), 0u);
    EXPECT_EQ(untouched, 77);
    // Bits still buffered after a roll-back are not delivered from a stream at its end.
    EXPECT_EQ(reader.rollbackBits(8), 8u);
    EXPECT_EQ(reader.readBits(untouched, 8), 0u);
}

TEST(BitStreamTest, ReaderRefusesNullTargetAndZeroCount) {
    Reader reader(bytes({0x01}));
    char target = '\x7E';
    // A null target and a count of 0 are both turned away before anything is consumed, so the
    // count stays 0 and the one byte in the stream is not used up.
    EXPECT_EQ(reader.readBits(nullptr, 8), 0u);
    EXPECT_EQ(reader.readBits(&target, 0), 0u);
    EXPECT_EQ(target, '\x7E');
    EXPECT_EQ(reader.getBitReadedCount(), 0u);

    // The stream is still good when this read begins, because its end only shows once a byte is
    // requested. That is why value is set to 0 here, unlike a read begun after the end, which
    // leaves its variable alone.
    Reader emptyReader("");
    unsigned long long value = 9;
    EXPECT_EQ(emptyReader.readBits(value, 64), 0u);
    EXPECT_EQ(value, 0u);  // the read was tried: the variable holds what arrived
}

// A stream of ulZeros zero bytes followed by a tail, made on the fly.
class ZerosThenTail : public std::streambuf {
public:
    // The initializers read the parameter tail, which hides the member of the same name. No get
    // area is set yet, so the first read calls underflow(). One block of 65536 zeros is reused
    // throughout, which keeps half a gigabyte of input out of memory.
    ZerosThenTail(unsigned long long ulZeros, std::string tail)
        : ulZerosLeft(ulZeros), tail(std::move(tail)), zeros(1 << 16, '\0') {}

protected:
    // Called when the get area is used up. It hands out a new area and returns its first character
    // without consuming it. Zeros come first in blocks, then the tail once, then the end of the
    // file.
    int_type underflow() override {
        if (ulZerosLeft > 0) {
            const size_t uiChunk =
                static_cast<size_t>(std::min<unsigned long long>(ulZerosLeft, zeros.size()));
            ulZerosLeft -= uiChunk;
            setg(&zeros[0], &zeros[0], &zeros[0] + uiChunk);
        } else if (!bTailGiven && !tail.empty()) {
            bTailGiven = true;
            setg(&tail[0], &tail[0], &tail[0] + tail.size());
        } else {
            return traits_type::eof();
        }
        // to_int_type keeps a byte such as 0xFF apart from the end-of-file value, which a plain
        // conversion from a signed char could confuse.
        return traits_type::to_int_type(*gptr());
    }

private:
    // Counts the zeros not yet handed out, which excludes those still waiting in the current get
    // area.
    unsigned long long ulZerosLeft;
    std::string tail;
    std::string zeros;
    bool bTailGiven = false;
};

TEST(BitStreamTest, CountPassesTwoToThe32BitsAndFactoriesStillStepBack) {
    // A domain record whose type byte straddles bit 2^32 of the stream: the
    // factory reads the byte and must step back over it to hand it on.
    std::unique_ptr<qel::cDomain> domain(natural(12));
    Writer writer;
    // These four zero bits push the record off the byte border. Its first byte then covers the
    // bits from 2^32 - 4 to 2^32 + 3, so a 32-bit count would wrap while that byte is read.
    ASSERT_TRUE(writer.put(0u, 4));
    ASSERT_TRUE(writer.put(*domain));
    // 2^29 - 1 bytes are 2^32 - 8 bits. The four padding bits bring the reader to 2^32 - 4, just
    // before the border.
    const unsigned long long ulLead = (1ULL << 29) - 1;  // bytes before the record's byte
    ZerosThenTail buffer(ulLead, writer.finish());
    std::istream in(&buffer);
    qel::cReadBits reader(in, 256);
    std::vector<char> chunk(1 << 20);
    unsigned long long ulSkipped = 0;
    // Each round reads up to 2^20 bytes, or 8388608 bits, far more than the 256-byte ring holds.
    // 511 full rounds and a last one of 8388600 bits cover the lead exactly.
    while (ulSkipped < ulLead * 8) {
        const unsigned int uiBits = static_cast<unsigned int>(
            std::min<unsigned long long>(chunk.size() * 8, ulLead * 8 - ulSkipped));
        ASSERT_EQ(reader.readBits(chunk.data(), uiBits), uiBits);
        ulSkipped += uiBits;
    }
    unsigned int uiPad = 1;
    ASSERT_EQ(reader.readBits(uiPad, 4), 4u);
    EXPECT_EQ(reader.getBitReadedCount(), (1ULL << 32) - 4);

    int iStatus = 0;
    // restore() returns a raw pointer whose ownership goes to the unique_ptr. iStatus and the null
    // check are separate, since the object may only be dereferenced once it is known to exist.
    std::unique_ptr<qel::cDomain> read(qel::cDomain::restore(reader, iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *domain);
    // The count grows by exactly the size of the record in bits. The type byte that was stepped
    // back over and read again must not be counted twice.
    EXPECT_EQ(reader.getBitReadedCount(), (1ULL << 32) - 4 + domain->getCompressedSize());
}

TEST(BitStreamTest, ReadsAcrossTheRingEnd) {
    std::mt19937_64 random(11);
    struct Field {
        unsigned long long value;
        unsigned int width;
    };
    std::vector<Field> fields;
    Writer writer;
    unsigned int uiTotal = 0;
    while (uiTotal < 6000) {
        const unsigned int width = 1 + random() % 64;
        // The value is cut to its width before it is stored, so that it can be compared directly
        // with what is read back.
        const unsigned long long value = lowBits(random(), width);
        fields.push_back({value, width});
        ASSERT_TRUE(writer.put(value, static_cast<unsigned char>(width)));
        uiTotal += width;
    }
    Reader reader(writer.finish());
    for (size_t i = 0; i < fields.size(); ++i) {
        unsigned long long value = 0;
        ASSERT_EQ(reader.readBits(value, fields[i].width), fields[i].width) << i;
        ASSERT_EQ(value, fields[i].value) << i;
        // Only every third field is repeated, so step-backs meet changing positions in the ring
        // and are followed by runs of plain reads.
        if (i % 3 == 0) {
            // Step back over the field and read it once more.
            ASSERT_EQ(reader.rollbackBits(fields[i].width), fields[i].width) << i;
            value = 0;
            ASSERT_EQ(reader.readBits(value, fields[i].width), fields[i].width) << i;
            ASSERT_EQ(value, fields[i].value) << i;
        }
    }
    EXPECT_EQ(reader.getBitReadedCount(), uiTotal);
}

TEST(BitStreamTest, RingsSmallerThanAFieldReadAndStepBackAlike) {
    // Fields up to 64 bits through rings of one to three bytes, read in
    // order and after stepping back as far as each ring allows.
    std::mt19937_64 random(5);
    // With one to three bytes the ring holds 8 to 24 bits, so many fields pass through it in
    // several portions.
    for (unsigned int uiRingBytes : {1u, 2u, 3u}) {
        SCOPED_TRACE(uiRingBytes);
        std::vector<std::pair<unsigned long long, unsigned int>> fields;
        Writer writer;
        unsigned long long ulTotal = 0;
        while (ulTotal < 3000) {
            const unsigned int width = 1 + random() % 64;
            fields.emplace_back(lowBits(random(), width), width);
            ASSERT_TRUE(writer.put(fields.back().first, static_cast<unsigned char>(width)));
            ulTotal += width;
        }
        Reader reader(writer.finish(), uiRingBytes);
        for (size_t i = 0; i < fields.size(); ++i) {
            const unsigned int width = fields[i].second;
            unsigned long long value = 0;
            ASSERT_EQ(reader.readBits(value, width), width) << i;
            ASSERT_EQ(value, fields[i].first) << i;
            if (i % 2 != 0) continue;
            // The bits stepped back over are the field's last ones.
            const unsigned int uiBack = reader.rollbackBits(width);
            // At least one bit of the ring stays behind, so one byte allows at most 7 bits. Bits
            // that are buffered but unread can lower this further, which is why only an upper
            // limit is checked.
            ASSERT_LE(uiBack, std::min(width, uiRingBytes * 8 - 1)) << i;
            value = 0;
            ASSERT_EQ(reader.readBits(value, uiBack), uiBack) << i;
            // When nothing was granted there is nothing to compare, and for a 64-bit field the
            // shift below would be by 64, which is undefined.
            if (uiBack > 0) {
                // Example: after a 20-bit field and a step back of 7 bits, the read delivers bits
                // 13 to 19 of the field, so the expected value is the field shifted down by 13.
                ASSERT_EQ(value, fields[i].first >> (width - uiBack)) << i;
            }
        }
        EXPECT_EQ(reader.getBitReadedCount(), ulTotal);
    }
}

// The reader as a plain model: bits one by one from the data, whole bytes
// taken from the stream as the reads reach them, and a ring of uiRingBytes
// whose history a roll-back may return to.
class cPlainReader {
public:
    // The stream holds uiBytesGiven bytes of the data and then ends with
    // endState (a source that fails ends with the bad flag).
    cPlainReader(const std::string& data, unsigned int uiRingBytes, std::size_t uiBytesGiven,
                 std::ios::iostate endState)
        : data(data),
          ulCapacity(8ULL * uiRingBytes),
          ulEnd(8ULL * uiBytesGiven),
          endState(endState) {}

    // A flagged state refuses the read and leaves ulValue alone; otherwise ulValue is cleared
    // first, even if no bit follows. The end is flagged only when a bit beyond the last byte is
    // needed, so a field ending exactly there leaves the state good. uiBits may be at most 64, the
    // size of the result.
    unsigned int read(unsigned long long& ulValue, unsigned int uiBits) {
        if (state != std::ios::goodbit) return 0;
        ulValue = 0;
        unsigned int uiDelivered = 0;
        while (uiDelivered < uiBits) {
            if (ulPosition == ulTaken) {
                if (ulTaken == ulEnd) {
                    state |= endState;
                    break;
                }
                ulTaken += 8;
            }
            // The first bit read becomes the lowest bit of the value. Both counters move on
            // together, which keeps uiDelivered correct when the stream ends in the middle of a
            // field.
            ulValue |= bitsAt(data, ulPosition++, 1) << uiDelivered++;
        }
        return uiDelivered;
    }
    unsigned int rollback(unsigned int uiBits) {
        // The unread buffered bits are no history; one bit of it stays behind.
        const unsigned long long ulHistory = ulCapacity - (ulTaken - ulPosition);
        const unsigned long long ulBack =
            std::min({static_cast<unsigned long long>(uiBits), ulHistory - 1, ulPosition});
        ulPosition -= ulBack;
        return static_cast<unsigned int>(ulBack);
    }
    // At position 13 this skips 3 bits, on a byte border none. It needs no look at the stream: a
    // position inside a byte means that byte has already been taken.
    unsigned int skipToByte() {
        const unsigned int uiSkip = (8 - ulPosition % 8) % 8;
        ulPosition += uiSkip;
        return uiSkip;
    }
    // The next uiBits bits when the stream is good and holds them.
    bool peek(unsigned long long& ulValue, unsigned int uiBits) const {
        // A peek that wants more than the stream holds fails as a whole, sets no flag and leaves
        // ulValue as it was. Being const, it also leaves ulTaken alone, so a peek must not shorten
        // what a later step back may return.
        if (state != std::ios::goodbit || ulPosition + uiBits > ulEnd) return false;
        ulValue = bitsAt(data, ulPosition, uiBits);
        return true;
    }
    unsigned long long position() const { return ulPosition; }
    std::ios::iostate streamState() const { return state; }

private:
    std::string data;
    unsigned long long ulCapacity;
    // May lie before the end of data, which is how a source that fails halfway is modelled.
    unsigned long long ulEnd;
    std::ios::iostate endState;
    unsigned long long ulPosition = 0;
    // Bits fetched from the stream so far, a multiple of 8. ulPosition does not pass it, and the
    // difference between the two is what is buffered but unread.
    unsigned long long ulTaken = 0;
    std::ios::iostate state = std::ios::goodbit;
};

// One call on the reader; the width is that of the read or roll-back. TAKE
// peeks and reads past what it peeked.
struct tStep {
    enum eKind { UNSIGNED, UNSIGNED_32, SIGNED, INT, BYTES, ROLLBACK, SKIP, PEEK, TAKE } kind;
    unsigned int uiBits;
};

// Runs the steps on the reader and on the model side by side, comparing what
// each call returns and delivers, the bits read and the stream's flags.
void expectLikeThePlainReader(qel::cReadBits& reader, cPlainReader& model,
                              const std::vector<tStep>& steps) {
    // An ASSERT in this helper leaves only the helper, not the test that called it. Callers that
    // loop over many step lists therefore check HasFatalFailure() themselves.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const tStep& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " kind " + std::to_string(step.kind) +
                     " width " + std::to_string(step.uiBits));
        if (step.kind == tStep::ROLLBACK) {
            ASSERT_EQ(reader.rollbackBits(step.uiBits), model.rollback(step.uiBits));
        } else if (step.kind == tStep::SKIP) {
            ASSERT_EQ(reader.readTillNextFullByte(), model.skipToByte());
        } else if (step.kind == tStep::PEEK || step.kind == tStep::TAKE) {
            unsigned long long ulExpected = 0;
            const bool bHeld = model.peek(ulExpected, step.uiBits);
            unsigned long long value = 0;
            ASSERT_EQ(reader.peekBits(value, step.uiBits), bHeld);
            if (bHeld) {
                ASSERT_EQ(value, ulExpected);
            }
            // The reader's skipBits is used only after a peek that succeeded, while the model
            // simply reads the same width. If the peek failed, TAKE moves neither side.
            if (bHeld && step.kind == tStep::TAKE) {
                reader.skipBits(step.uiBits);
                model.read(ulExpected, step.uiBits);
            }
        } else {
            // The typed reads cut the requested width to 32 or 64 bits, so UNSIGNED_32 with 40
            // expects 32. Byte arrays have no such limit and use the width as given.
            const unsigned int uiCut = (step.kind == tStep::UNSIGNED_32 || step.kind == tStep::INT)
                                           ? std::min(step.uiBits, 32u)
                                           : std::min(step.uiBits, 64u);
            // Has to be noted before the model reads, since that read may itself set the flags.
            // The check of the byte array below needs the state from before.
            const bool bGoodBefore = model.streamState() == std::ios::goodbit;
            unsigned long long ulExpected = 0;
            const unsigned int uiExpected =
                model.read(ulExpected, step.kind == tStep::BYTES ? step.uiBits : uiCut);
            // The sign is the last bit that really arrived, not the last one asked for. If a
            // 12-bit field gets only 7 bits, bit 6 decides. The test for 0 avoids a shift by a
            // huge unsigned number.
            const bool bNegative = uiExpected > 0 && ((ulExpected >> (uiExpected - 1)) & 1u);
            const unsigned long long ulExtended =
                (bNegative && uiExpected < 64) ? ulExpected | (~0ULL << uiExpected) : ulExpected;
            if (step.kind == tStep::UNSIGNED) {
                unsigned long long value = 0;
                ASSERT_EQ(reader.readBits(value, step.uiBits), uiExpected);
                ASSERT_EQ(value, ulExpected);
            } else if (step.kind == tStep::UNSIGNED_32) {
                unsigned int value = 0;
                ASSERT_EQ(reader.readBits(value, step.uiBits), uiExpected);
                ASSERT_EQ(value, ulExpected);
            } else if (step.kind == tStep::SIGNED) {
                long long value = 0;
                ASSERT_EQ(reader.readBits(value, step.uiBits), uiExpected);
                ASSERT_EQ(static_cast<unsigned long long>(value), ulExtended);
            } else if (step.kind == tStep::INT) {
                int value = 0;
                ASSERT_EQ(reader.readBits(value, step.uiBits), uiExpected);
                ASSERT_EQ(static_cast<unsigned int>(value), static_cast<unsigned int>(ulExtended));
            } else {
                // Widths up to 64 bits: the model's number is the bit string. A
                // read begun on a good stream clears the bytes it covers.
                std::vector<unsigned char> target(10, 0xA5);
                ASSERT_EQ(reader.readBits(reinterpret_cast<char*>(target.data()), step.uiBits),
                          uiExpected);
                // Covered bytes are rounded up: 61 bits clear eight bytes, even if the stream ends
                // sooner. After an earlier end no byte is covered and the whole array must be
                // unchanged.
                const unsigned int uiCovered = bGoodBefore ? (step.uiBits + 7) / 8 : 0;
                for (unsigned int uiByte = 0; uiByte < target.size(); ++uiByte) {
                    const unsigned int uiWanted =
                        uiByte < uiCovered ? static_cast<unsigned char>(ulExpected >> (8 * uiByte))
                                           : 0xA5;
                    ASSERT_EQ(target[uiByte], uiWanted) << "byte " << uiByte;
                }
            }
        }
        // Comparing position and flags after every step pins a difference to the call that caused
        // it, rather than to a later read that happens to show it.
        ASSERT_EQ(reader.getBitReadedCount(), model.position());
        ASSERT_EQ(reader.getStream().rdstate(), model.streamState());
    }
}

// The sources a reader is tried over: in one piece, in small get areas, and
// byte by byte without a get area.
const std::vector<std::size_t> sourcePieces = {std::string::npos, 5, 0};

void expectStepsOverEverySource(const std::string& data, unsigned int uiRingBytes,
                                const std::vector<tStep>& steps,
                                std::size_t uiFailAt = std::string::npos) {
    for (const std::size_t uiPiece : sourcePieces) {
        SCOPED_TRACE("piece " + std::to_string(uiPiece) + " ring " + std::to_string(uiRingBytes));
        // The added 1 keeps the piece above 0 when data is empty, because a piece of 0 selects the
        // source without a get area.
        PieceSource source(data, uiPiece == std::string::npos ? data.size() + 1 : uiPiece,
                           uiFailAt);
        std::istream in(&source);
        qel::cReadBits reader(in, uiRingBytes);
        // Without a failure offset uiFailAt is npos and the source ends normally, with the end and
        // fail flags. A failing source stops earlier and must leave only the bad flag.
        const bool bFails = uiFailAt < data.size();
        cPlainReader model(data, uiRingBytes, bFails ? uiFailAt : data.size(),
                           bFails ? std::ios::badbit : std::ios::eofbit | std::ios::failbit);
        expectLikeThePlainReader(reader, model, steps);
    }
}

std::string randomBytes(std::size_t uiCount, unsigned int uiSeed) {
    std::mt19937 random(uiSeed);
    std::string data;
    for (std::size_t i = 0; i < uiCount; ++i) data.push_back(static_cast<char>(random()));
    return data;
}

TEST(BitStreamTest, ReaderMatchesThePlainReaderOnStepBacksAndTruncations) {
    using S = tStep;
    struct Case {
        const char* name;
        std::size_t uiBytes;
        unsigned int uiRingBytes;
        std::vector<tStep> steps;
    };
    // In the first case 5 + 19 bits use up all 24 and the stream stays good; the next read gets 0
    // bits and flags the end. In the second, 3 of 32 bits are gone, so a request for 40 delivers
    // 29.
    const std::vector<Case> cases = {
        {"a field ends on the last byte",
         3,
         256,
         {{S::UNSIGNED, 5}, {S::UNSIGNED, 19}, {S::UNSIGNED, 1}, {S::UNSIGNED, 1}}},
        {"a field runs past the end at an offset",
         4,
         256,
         {{S::UNSIGNED_32, 3},
          {S::UNSIGNED, 40},
          {S::UNSIGNED, 8},
          {S::ROLLBACK, 8},
          {S::UNSIGNED, 8}}},
        {"a signed field is cut by the end",
         2,
         256,
         {{S::UNSIGNED, 9}, {S::SIGNED, 12}, {S::SIGNED, 1}}},
        {"an int field is cut by the end", 2, 256, {{S::UNSIGNED, 1}, {S::INT, 31}}},
        {"a byte array is cut by the end",
         6,
         256,
         {{S::UNSIGNED, 7}, {S::BYTES, 61}, {S::BYTES, 1}}},
        {"nothing at all",
         0,
         256,
         {{S::ROLLBACK, 8}, {S::SKIP, 0}, {S::UNSIGNED_32, 1}, {S::UNSIGNED, 1}}},
        {"step back over a type byte and read it again",
         20,
         256,
         {{S::UNSIGNED, 3},
          {S::UNSIGNED_32, 8},
          {S::ROLLBACK, 8},
          {S::UNSIGNED_32, 8},
          {S::ROLLBACK, 8},
          {S::UNSIGNED, 64},
          {S::SIGNED, 33}}},
        {"step back further than was read",
         20,
         256,
         {{S::UNSIGNED, 13}, {S::ROLLBACK, 100}, {S::UNSIGNED, 57}, {S::UNSIGNED, 58}}},
        {"step back twice, into bits read once and fresh ones",
         40,
         256,
         {{S::UNSIGNED, 64},
          {S::UNSIGNED, 64},
          {S::ROLLBACK, 30},
          {S::UNSIGNED, 10},
          {S::ROLLBACK, 50},
          {S::UNSIGNED, 64},
          {S::BYTES, 64},
          {S::UNSIGNED, 64}}},
        {"a ring of one byte",
         20,
         1,
         {{S::UNSIGNED, 12},
          {S::ROLLBACK, 12},
          {S::UNSIGNED, 3},
          {S::ROLLBACK, 12},
          {S::UNSIGNED, 64},
          {S::ROLLBACK, 64},
          {S::SIGNED, 64},
          {S::ROLLBACK, 7},
          {S::ROLLBACK, 7}}},
        {"a ring of two bytes filled up",
         20,
         2,
         {{S::UNSIGNED, 16},
          {S::ROLLBACK, 16},
          {S::UNSIGNED, 15},
          {S::ROLLBACK, 4},
          {S::ROLLBACK, 20},
          {S::UNSIGNED, 33}}},
        {"skips between fields",
         10,
         3,
         {{S::UNSIGNED, 3},
          {S::SKIP, 0},
          {S::SKIP, 0},
          {S::UNSIGNED, 9},
          {S::ROLLBACK, 4},
          {S::SKIP, 0},
          {S::ROLLBACK, 23},
          {S::UNSIGNED, 64}}},
        {"step back after the end",
         3,
         256,
         {{S::UNSIGNED, 20}, {S::UNSIGNED, 8}, {S::ROLLBACK, 8}, {S::UNSIGNED, 4}, {S::BYTES, 4}}},
        {"widths 0 and beyond the type",
         16,
         256,
         {{S::UNSIGNED, 0},
          {S::UNSIGNED_32, 0},
          {S::BYTES, 0},
          {S::UNSIGNED_32, 40},
          {S::INT, 33},
          {S::UNSIGNED, 70},
          {S::SIGNED, 65}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectStepsOverEverySource(randomBytes(c.uiBytes, 3), c.uiRingBytes, c.steps);
    }
}

TEST(BitStreamTest, ReaderMatchesThePlainReaderOnEveryWidthOffsetAndEnd) {
    // Each width from each offset, with the stream ending inside the field,
    // just after it and well after it.
    for (unsigned int uiOffset = 0; uiOffset < 8; ++uiOffset) {
        for (unsigned int uiWidth = 1; uiWidth <= 64; ++uiWidth) {
            // Rounds the end of the field up to whole bytes: offset 3 and width 14 end in byte 3.
            // One byte less cuts the field and can leave an empty stream, as for offset 0 and
            // width 1.
            const std::size_t uiFieldEnd = (uiOffset + uiWidth + 7) / 8;
            for (const std::size_t uiBytes : {uiFieldEnd - 1, uiFieldEnd, uiFieldEnd + 9}) {
                SCOPED_TRACE("offset " + std::to_string(uiOffset) + " width " +
                             std::to_string(uiWidth) + " bytes " + std::to_string(uiBytes));
                for (const tStep::eKind kind : {tStep::UNSIGNED, tStep::SIGNED, tStep::BYTES}) {
                    // The field is read, stepped back over and read again. If the first read hit
                    // the end, the second must deliver nothing, although its bits are still
                    // buffered.
                    const std::vector<tStep> steps = {{tStep::UNSIGNED, uiOffset},
                                                      {kind, uiWidth},
                                                      {tStep::ROLLBACK, uiWidth},
                                                      {kind, uiWidth}};
                    expectStepsOverEverySource(randomBytes(uiBytes, uiWidth), 256, steps);
                    // Stops at the first mismatch; otherwise the remaining combinations would go
                    // on after the failed assertion and bury it in further reports.
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

TEST(BitStreamTest, ReaderMatchesThePlainReaderOverLongStreams) {
    // Random fields, step-backs and skips over streams many times longer than
    // the buffer, through rings of several sizes, ending in the middle of a
    // field or on a failing read.
    for (const unsigned int uiRingBytes : {1u, 2u, 3u, 256u, 5000u}) {
        std::mt19937 random(uiRingBytes);
        const std::string data = randomBytes(30000 + random() % 64, uiRingBytes);
        std::vector<tStep> steps;
        unsigned long long ulWanted = 0;
        while (ulWanted < 8ULL * data.size() + 200) {
            const unsigned int uiRoll = random() % 16;
            const unsigned int uiWidth = 1 + random() % 64;
            if (uiRoll == 0) {
                // Up to 69 bits, so a request can be 0, longer than any field or more than a small
                // ring can grant. The model decides how many are due.
                steps.push_back({tStep::ROLLBACK, static_cast<unsigned int>(random() % 70)});
            } else if (uiRoll == 1) {
                steps.push_back({tStep::SKIP, 0});
            } else {
                const tStep::eKind kinds[] = {tStep::UNSIGNED, tStep::UNSIGNED_32, tStep::SIGNED,
                                              tStep::INT, tStep::BYTES};
                // Rolls 2 to 9 give short fields of 1 to 12 bits and the others up to 64, so that
                // many reads stay within a byte or two and others span several.
                steps.push_back({kinds[uiRoll % 5], uiRoll < 10 ? uiWidth % 12 + 1 : uiWidth});
                ulWanted += steps.back().uiBits;
            }
        }
        SCOPED_TRACE(uiRingBytes);
        expectStepsOverEverySource(data, uiRingBytes, steps);
        if (HasFatalFailure()) return;
        // The same steps once more with a source that fails at byte 17777, far from the normal
        // end, to check that the bad flag and the bits before it come out alike.
        expectStepsOverEverySource(data, uiRingBytes, steps, 17777);
        if (HasFatalFailure()) return;
    }
}

TEST(BitStreamTest, PeekDeliversWhatAReadWouldWithoutReadingOrFlaggingTheEnd) {
    // Each width from each offset, the stream ending inside the field, just
    // after it and well after it; a read of the field follows.
    for (unsigned int uiOffset = 0; uiOffset < 8; ++uiOffset) {
        for (unsigned int uiWidth = 1; uiWidth <= qel::cReadBits::uiMaxPeekBits; ++uiWidth) {
            const std::size_t uiFieldEnd = (uiOffset + uiWidth + 7) / 8;
            for (const std::size_t uiBytes : {uiFieldEnd - 1, uiFieldEnd, uiFieldEnd + 9}) {
                SCOPED_TRACE("offset " + std::to_string(uiOffset) + " width " +
                             std::to_string(uiWidth) + " bytes " + std::to_string(uiBytes));
                // TAKE peeks a second time, which shows that the first peek consumed nothing. With
                // offset 5, width 6 and a single byte both peeks fail, the step back returns to
                // bit 0, and the last read still gets its 6 bits because no flag was set.
                const std::vector<tStep> steps = {{tStep::UNSIGNED, uiOffset},
                                                  {tStep::PEEK, uiWidth},
                                                  {tStep::TAKE, uiWidth},
                                                  {tStep::ROLLBACK, uiWidth},
                                                  {tStep::UNSIGNED, uiWidth}};
                expectStepsOverEverySource(randomBytes(uiBytes, uiWidth), 256, steps);
                if (HasFatalFailure()) return;
            }
        }
    }
    // Peeks among reads and step-backs over long streams, through rings of
    // several sizes, ending in the middle of a field or on a failing read.
    for (const unsigned int uiRingBytes : {1u, 3u, 256u}) {
        std::mt19937 random(uiRingBytes + 100);
        const std::string data = randomBytes(20000 + random() % 64, uiRingBytes);
        std::vector<tStep> steps;
        unsigned long long ulWanted = 0;
        while (ulWanted < 8ULL * data.size() + 200) {
            const unsigned int uiRoll = random() % 8;
            const unsigned int uiWidth = 1 + random() % qel::cReadBits::uiMaxPeekBits;
            // Roll 0 is used for step-backs, so of the other seven rolls one peeks only, four peek
            // and take, and two read. TAKE is listed twice because it exercises skipBits.
            const tStep::eKind kinds[] = {tStep::PEEK, tStep::TAKE, tStep::TAKE, tStep::UNSIGNED};
            if (uiRoll == 0) {
                steps.push_back({tStep::ROLLBACK, static_cast<unsigned int>(random() % 70)});
            } else {
                steps.push_back({kinds[uiRoll % 4], uiWidth});
                ulWanted += uiWidth;
            }
        }
        SCOPED_TRACE(uiRingBytes);
        expectStepsOverEverySource(data, uiRingBytes, steps);
        if (HasFatalFailure()) return;
        expectStepsOverEverySource(data, uiRingBytes, steps, 13331);
        if (HasFatalFailure()) return;
    }
}

TEST(BitStreamTest, ReaderStepsBackAsFarAsTheRingAllowsAllAlongTheStream) {
    // After every field the reader steps back as far as it may and reads
    // those bits again, so that some step-backs come right after the bytes
    // taken from the stream have moved in the reader.
    for (const unsigned int uiRingBytes : {1u, 3u, 256u}) {
        SCOPED_TRACE(uiRingBytes);
        const std::string data = randomBytes(3 * (2 * uiRingBytes + 4096) + 11, uiRingBytes);
        std::vector<tStep> steps;
        for (unsigned int uiField = 0; uiField < 8 * data.size() / 40; ++uiField) {
            steps.push_back({tStep::UNSIGNED, 40});
            // Asks for one bit more than the ring can give back, so the limit of 8 * uiRingBytes -
            // 1 is reached wherever the history is long enough.
            steps.push_back({tStep::ROLLBACK, 8 * uiRingBytes});
            // Reads again the largest amount that can have been granted, in pieces of at most 64
            // bits: 2047 bits for the 256-byte ring are 31 pieces of 64 and one of 63. Where less
            // was granted, as near the start, the reads run on into fresh bits.
            for (unsigned int uiBack = 8 * uiRingBytes - 1; uiBack > 0;) {
                const unsigned int uiPiece = std::min(uiBack, 64u);
                steps.push_back({tStep::UNSIGNED, uiPiece});
                uiBack -= uiPiece;
            }
        }
        expectStepsOverEverySource(data, uiRingBytes, steps);
        if (HasFatalFailure()) return;
    }
}

// Accepts no byte at all, like a full disk.
class cRefusingBuffer : public std::streambuf {
protected:
    // Both ways into the buffer are closed, single characters here and blocks in xsputn, so the
    // result does not depend on how the writer hands over its bytes.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(BitStreamTest, WriterReportsAFailedStream) {
    cRefusingBuffer buffer;
    std::ostream out(&buffer);
    char cRest = 0;
    unsigned char uiRestBits = 0;
    // Bits that stay pending reach no stream yet.
    EXPECT_TRUE(nBitStream::store(out, cRest, uiRestBits, 5u, 3));
    // 3 pending and 16 new bits complete two bytes, so this is the first call that must write. The
    // refusal shows up both in the return value and in the state of the stream.
    EXPECT_FALSE(nBitStream::store(out, cRest, uiRestBits, 0xABCDu, 16));
    EXPECT_TRUE(out.fail());

    struct Case {
        const char* name;
        bool (*store)(std::ostream&, char&, unsigned char&);
    };
    // None of the first two cases would complete a byte, and a width of 0 succeeds on a good
    // stream. They are refused here because the failed state alone is enough, before width or data
    // matter.
    const std::vector<Case> cases = {
        {"int", [](std::ostream& o, char& c,
                   unsigned char& n) { return nBitStream::store(o, c, n, 1, 0); }},
        {"unsigned long long",
         [](std::ostream& o, char& c, unsigned char& n) {
             return nBitStream::store(o, c, n, 1ULL, 2);
         }},
        {"bytes", [](std::ostream& o, char& c,
                     unsigned char& n) { return nBitStream::store(o, c, n, "x", 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream failed;
        failed.setstate(std::ios::failbit);
        char rest = '\x03';
        unsigned char count = 2;
        EXPECT_FALSE(c.store(failed, rest, count));
        // The pending bits and their count stay as they were, so a refused call does not leave
        // half a field behind.
        EXPECT_EQ(rest, '\x03');
        EXPECT_EQ(count, 2);
    }
}

TEST(BitStreamTest, WriterRefusesAPendingCountAboveSeven) {
    Writer writer;
    // Pending bits are those that do not yet fill a byte, so the count runs from 0 to 7. The value
    // 8 is set by hand, and both the integer and the byte array store must refuse it without
    // writing.
    writer.uiRestBits = 8;
    EXPECT_FALSE(writer.put(1u, 4));
    const char data[1] = {'\x01'};
    EXPECT_FALSE(nBitStream::store(writer.out, writer.cRest, writer.uiRestBits, data, 4));
    EXPECT_EQ(writer.out.str(), "");
}

}  // namespace
