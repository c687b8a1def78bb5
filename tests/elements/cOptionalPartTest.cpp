// The optional part: its entries, the cached stored block in both compression
// types, the stored and XML forms, and readers facing cut, corrupt and
// hostile blocks.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <zlib.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/cOptionalPart.h"
#include "tests/elements/zlibBomb.h"
#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/qelLimits.h"

namespace {

using qel::cOptionalPart;
using qelTest::makeBomb;
using qelTest::zlibOf;
using tEntries = std::list<std::pair<std::string, std::string>>;

// Drives the optional part through entry edits, its stored form and its XML form, mostly by
// comparing whole byte strings. The stored form is two type bytes followed by a block: ten header
// bytes, then keys and values that each end in a zero byte, plain for type 0 or as a zlib stream
// for type 1. The helpers build a part, store it and restore one from a string, so a test can cut
// or alter the bytes in between. In the tables of odd input a negative status must leave the old
// entries alone, while 0 and 2 replace them.
cOptionalPart makePart(const tEntries& entries, unsigned int uiType) {
    cOptionalPart part;
    for (const auto& entry : entries) part.addEntry(entry.first, entry.second);
    EXPECT_TRUE(part.setCompressionType(uiType));
    return part;
}

// Positions count from 1, so the loop includes the count itself; position 0 would only give an
// empty pair.
tEntries entriesOf(const cOptionalPart& part) {
    tEntries entries;
    for (unsigned long long n = 1; n <= part.getNumberOfEntries(); ++n) {
        entries.push_back(part.getEntry(n));
    }
    return entries;
}

// A failed store is reported but does not stop the test, because the fatal gtest assertions can't
// be used in a function that returns a value.
std::string storedForm(const cOptionalPart& part) {
    std::ostringstream out;
    EXPECT_TRUE(part.store(out));
    return out.str();
}

// The bound counts bytes and includes the two type bytes, so the whole of a stored form has the
// bound bytes.size(). A bound of 0 means that no length is given and the reader has to find the
// end itself.
int restoreFrom(cOptionalPart& part, const std::string& bytes, unsigned int uiBound) {
    std::istringstream in(bytes);
    qel::cReadBits reader(in, 256);
    return part.restore(reader, uiBound);
}

// The low byte comes first, so type 1 gives the bytes 1 and 0. The braces build the string from
// two characters, which keeps the zero byte that a C string would lose.
std::string typeBytes(unsigned int uiType) {
    return std::string{static_cast<char>(uiType & 0xFF), static_cast<char>(uiType >> 8)};
}

// The plain block header of a given (unused) count.
std::string plainHeader(unsigned char count) {
    // Ten bytes, of which only the first is set here. Reading doesn't depend on it: a later test
    // writes 7 in front of a single pair and gets that one pair.
    std::string header(10, '\0');
    header[0] = static_cast<char>(count);
    return header;
}

// Covers an empty value, a key with @ signs and the characters that XML has to escape.
const tEntries kSample = {{"a", "1"}, {"bc", ""}, {"@1@key", "text with \"quotes\" & <tags>"}};

TEST(cOptionalPartTest, EntryOperations) {
    cOptionalPart part;
    EXPECT_EQ(part.addEntry("x", "1"), 1u);
    // Position 0 appends, just like leaving the position out, so y becomes entry 2.
    EXPECT_EQ(part.addEntry("y", "2", 0), 2u);
    EXPECT_EQ(part.addEntry("z", "3", 3), 3u);  // at the end position: inserted before none
    EXPECT_EQ(part.getNumberOfEntries(), 3u);
    EXPECT_EQ(part.addEntry("first", "0", 1), 1u);
    // A position behind the end appends too: with four entries, 9 yields 5 and leaves no gap.
    EXPECT_EQ(part.addEntry("last", "9", 9), 5u);
    EXPECT_EQ(entriesOf(part),
              (tEntries{{"first", "0"}, {"x", "1"}, {"y", "2"}, {"z", "3"}, {"last", "9"}}));
    // Positions outside 1 to 5 give a pair of empty strings, which looks the same as a stored
    // entry with an empty key and value. A caller has to check the count to tell them apart.
    EXPECT_EQ(part.getEntry(0), (std::pair<std::string, std::string>{}));
    EXPECT_EQ(part.getEntry(6), (std::pair<std::string, std::string>{}));

    EXPECT_FALSE(part.deleteEntry(0));
    EXPECT_FALSE(part.deleteEntry(6));
    EXPECT_TRUE(part.deleteEntry(5));
    EXPECT_EQ(part.getNumberOfEntries(), 4u);
    EXPECT_EQ(part.getEntry(4).first, "z");
}

TEST(cOptionalPartTest, SelectsAndRemovesByKey) {
    const tEntries entries = {{"@1@a", "1"}, {"b", "2"}, {"@2@", "3"}, {"@", "4"}, {"x@", "5"}};
    cOptionalPart part = makePart(entries, 1);
    // With true the whole key must match, with false it only has to begin with the text.
    // findKeyPart looks anywhere in the key, which is why "x@" turns up only there.
    EXPECT_EQ(part.getEntries("@", true), (tEntries{{"@", "4"}}));
    EXPECT_EQ(part.getEntries("@", false), (tEntries{{"@1@a", "1"}, {"@2@", "3"}, {"@", "4"}}));
    EXPECT_EQ(part.findKeyPart("@"),
              (tEntries{{"@1@a", "1"}, {"@2@", "3"}, {"@", "4"}, {"x@", "5"}}));
    // The empty text is part of every key, so this returns all entries in their order.
    EXPECT_EQ(part.findKeyPart(""), entries);
    EXPECT_TRUE(part.getEntries("q", false).empty());

    EXPECT_EQ(part.deleteEntries("q", true), 0u);
    // The result is the number of removed entries: three of the five keys begin with @, and the
    // two others keep their order.
    EXPECT_EQ(part.deleteEntries("@", false), 3u);
    EXPECT_EQ(entriesOf(part), (tEntries{{"b", "2"}, {"x@", "5"}}));
    EXPECT_EQ(part.deleteEntries("b", true), 1u);
    EXPECT_EQ(entriesOf(part), (tEntries{{"x@", "5"}}));
}

TEST(cOptionalPartTest, NewPartHoldsTheZlibStreamOfAnEmptyBlock) {
    cOptionalPart part;
    EXPECT_EQ(part.getCompressionType(), 1u);
    EXPECT_EQ(part.getNumberOfEntries(), 0u);
    // Even without entries the block isn't empty: its ten zero header bytes are compressed.
    const std::string zlib = zlibOf(plainHeader(0));
    // The size is in bits: 16 for the type and 8 for each byte of the block.
    EXPECT_EQ(part.getCompressedSize(), 16 + 8 * zlib.size());
    EXPECT_EQ(storedForm(part), typeBytes(1) + zlib);
}

TEST(cOptionalPartTest, PlainBlockHasTheTableLayout) {
    cOptionalPart part = makePart({{"a", "1"}, {"bc", ""}}, 0);
    // Two entries of 1+1 and 2+0 characters with four zero bytes: 18 bytes.
    const std::string expected = plainHeader(2) + std::string(
                                                      "a\0"
                                                      "1\0"
                                                      "bc\0\0",
                                                      8);
    // 2 type bytes and 18 block bytes make 20 bytes, or 160 bits.
    EXPECT_EQ(part.getCompressedSize(), 160u);
    EXPECT_EQ(storedForm(part), typeBytes(0) + expected);
    EXPECT_EQ(storedForm(makePart({{"a", "1"}, {"bc", ""}}, 1)), typeBytes(1) + zlibOf(expected));
}

TEST(cOptionalPartTest, CompressionTypeAndCacheFollowChanges) {
    cOptionalPart part;
    // An unknown type is refused and the type set before stays in force.
    EXPECT_FALSE(part.setCompressionType(2));
    EXPECT_EQ(part.getCompressionType(), 1u);
    EXPECT_TRUE(part.setCompressionType(1));
    part.addEntry("k", "v");
    // Kept as the reference for the end of the test: after changes of type and an entry added and
    // removed, the same entry in type 1 has to give the same bytes again.
    const std::string deflated = storedForm(part);
    EXPECT_TRUE(part.setCompressionType(0));
    EXPECT_EQ(storedForm(part), typeBytes(0) + plainHeader(1) + std::string("k\0v\0", 4));
    part.addEntry("k2", "v2", 1);
    // Asked directly after the change, without a store in between, so the size itself has to
    // notice that the cached block is out of date. The new pair takes 6 bytes and the old one 4,
    // which gives 176 bits with the type and header.
    EXPECT_EQ(part.getCompressedSize(), 16u + 8 * (10 + 6 + 4));
    ASSERT_TRUE(part.deleteEntry(1));
    ASSERT_TRUE(part.setCompressionType(1));
    EXPECT_EQ(storedForm(part), deflated);
}

TEST(cOptionalPartTest, TextWithAZeroByteIsNotStored) {
    // Read back, the zero byte would end the text and shift the pairs.
    cOptionalPart part = makePart({{std::string("a\0b", 3), "c"}}, 0);
    std::ostringstream out;
    EXPECT_FALSE(part.store(out));
    // The refusal comes before any output, so not even the type bytes reach the stream.
    EXPECT_TRUE(out.str().empty());
    EXPECT_FALSE(part.actualizeCompressData());
    // The failure lasts only as long as the entry does; once it is gone the block can be built
    // again.
    ASSERT_TRUE(part.deleteEntry(1));
    EXPECT_TRUE(part.actualizeCompressData());
}

// Entries that must survive both the stored and the XML form unchanged.
struct RoundTripCase {
    const char* szName;
    tEntries entries;
};

std::vector<RoundTripCase> roundTripCases() {
    std::string szLong;
    // 7919 leaves 15 when divided by 26, and 15 shares no factor with 26, so the text steps
    // through all letters: a, p, e and so on. The largest product is about 396 million and fits an
    // int.
    for (int i = 0; i < 50000; ++i) szLong += static_cast<char>('a' + (i * 7919) % 26);
    return {
        {"empty", {}},
        {"sample", kSample},
        {"duplicate keys", {{"k", "1"}, {"k", "2"}, {"", ""}}},
        {"beyond one chunk", {{"long", szLong}, {"after", "x"}}},
        {"line breaks, tabs and UTF-8",
         {{"lines", "one\ntwo\r\n\tthree"}, {"\xC3\xBC", "\xE2\x82\xAC"}}},
    };
}

TEST(cOptionalPartTest, StoredFormRoundTripsInBothTypesAndBounds) {
    for (const RoundTripCase& testCase : roundTripCases()) {
        for (unsigned int uiType : {0u, 1u}) {
            for (bool bBounded : {true, false}) {
                SCOPED_TRACE(std::string(testCase.szName) + " type " + std::to_string(uiType) +
                             (bBounded ? " bounded" : " unbounded"));
                const cOptionalPart part = makePart(testCase.entries, uiType);
                const std::string bytes = storedForm(part);
                EXPECT_EQ(part.getCompressedSize(), 8 * bytes.size());
                // The target starts with another entry and the other type, so the test fails if
                // restore appends to the old entries or leaves the old type.
                cOptionalPart read = makePart({{"old", "entry"}}, 1 - uiType);
                const unsigned int uiBound = bBounded ? bytes.size() : 0;
                ASSERT_EQ(restoreFrom(read, bytes, uiBound), 0);
                EXPECT_EQ(entriesOf(read), testCase.entries);
                EXPECT_EQ(read.getCompressionType(), uiType);
                EXPECT_TRUE(read == part);
                EXPECT_EQ(storedForm(read), bytes);
                EXPECT_EQ(read.getCompressedSize(), 8 * bytes.size());
            }
        }
    }
}

TEST(cOptionalPartTest, ReadBlockIsWrittenAgainAsRead) {
    // Bytes behind the zlib stream in the last chunk belong to the block.
    const std::string plain = plainHeader(7) + std::string("k\0v\0", 4);
    const std::string bytes = typeBytes(1) + zlibOf(plain) + "xyz";
    cOptionalPart part;
    ASSERT_EQ(restoreFrom(part, bytes, bytes.size()), 0);
    EXPECT_EQ(entriesOf(part), (tEntries{{"k", "v"}}));
    EXPECT_EQ(storedForm(part), bytes);
    // A change drops the block that was read. The next store builds one from the entries, so the
    // odd header byte and the "xyz" are gone.
    part.addEntry("n", "m");
    EXPECT_EQ(storedForm(part), storedForm(makePart({{"k", "v"}, {"n", "m"}}, 1)));
}

// A marker of its own is needed because 0 already stands for reading without a bound.
constexpr unsigned int kWhole = ~0u;

// One damaged or unusual block. The entries count only for a status of 0 or more; for a negative
// one the test expects the old entry instead.
struct BrokenCase {
    const char* szName;
    std::string bytes;
    unsigned int uiBound;  // kWhole: the length of bytes
    int iStatus;
    tEntries entries;  // read on success
};

std::vector<BrokenCase> brokenCases() {
    // The literal is split after each zero because a digit behind it would be taken into the octal
    // escape: "\01" is one character. The explicit length 8 keeps the zeros inside the string.
    const std::string plain = plainHeader(2) + std::string(
                                                   "a\0"
                                                   "1\0"
                                                   "b\0"
                                                   "2\0",
                                                   8);
    const std::string zlib = zlibOf(plain);
    std::string corrupt = zlib;
    // Bytes 3 and 4 lie behind the two byte zlib header, so the stream still opens correctly and
    // the error shows up only while inflating.
    corrupt[3] = static_cast<char>(corrupt[3] ^ 0x5A);
    corrupt[4] = static_cast<char>(corrupt[4] ^ 0xA5);
    std::string badHeader = plain;
    // The last header byte. A value other than zero there gives status 2, a warning, and the
    // entries are read all the same.
    badHeader[9] = 1;
    // The bounds include the type bytes: 11 leaves nine for the block, one short of its header,
    // while 16 leaves 14, the header and the pair a, 1. Cutting four bytes off the zlib stream
    // removes just its checksum, so all the data inflates, yet the block is refused because the
    // stream never ends. Input that stops before its bound fails, but a bound that stops within
    // the entries keeps the complete pairs.
    return {
        {"bound 1", typeBytes(0) + plain, 1, -2, {}},
        {"bound 2", typeBytes(0) + plain, 2, -2, {}},
        {"bound 3", typeBytes(0) + plain, 3, -2, {}},
        {"block of two bytes", typeBytes(0) + plain, 4, -2, {}},
        {"block of nine bytes", typeBytes(0) + plain, 11, -2, {}},
        {"type 2", typeBytes(2) + plain, kWhole, -2, {}},
        {"one type byte", typeBytes(0).substr(0, 1), kWhole, -2, {}},
        {"plain block cut", typeBytes(0) + plain.substr(0, 12), 20, -2, {}},
        {"zlib block cut", typeBytes(1) + zlib.substr(0, zlib.size() - 1), 40, -2, {}},
        {"zlib without its end, unbounded",
         typeBytes(1) + zlib.substr(0, zlib.size() - 4),
         0,
         -2,
         {}},
        {"corrupt deflate data", typeBytes(1) + corrupt, kWhole, -2, {}},
        {"not a zlib stream", typeBytes(1) + plain, kWhole, -2, {}},
        {"header bytes not zero", typeBytes(0) + badHeader, kWhole, 2, {{"a", "1"}, {"b", "2"}}},
        {"last string without its zero",
         typeBytes(0) + plain + "tail",
         0,
         0,
         {{"a", "1"}, {"b", "2"}}},
        {"key without value",
         typeBytes(0) + plain + std::string("key\0", 4),
         0,
         0,
         {{"a", "1"}, {"b", "2"}}},
        {"plain block cut by the bound", typeBytes(0) + plain, 16, 0, {{"a", "1"}}},
    };
}

TEST(cOptionalPartTest, BrokenAndOddBlocks) {
    for (const BrokenCase& testCase : brokenCases()) {
        SCOPED_TRACE(testCase.szName);
        cOptionalPart part = makePart({{"old", "entry"}}, 1);
        const unsigned int uiBound =
            testCase.uiBound == kWhole ? testCase.bytes.size() : testCase.uiBound;
        EXPECT_EQ(restoreFrom(part, testCase.bytes, uiBound), testCase.iStatus);
        // A failed restore must not touch the part, so the new entries may replace the old ones
        // only after the block has been accepted.
        const tEntries expected =
            testCase.iStatus < 0 ? tEntries{{"old", "entry"}} : testCase.entries;
        EXPECT_EQ(entriesOf(part), expected);
    }
}

TEST(cOptionalPartTest, BoundsOfOneToThreeBytesReadNothing) {
    for (unsigned int uiBound : {1u, 2u, 3u}) {
        // The stream itself holds a valid empty part, so only the bound can be the reason for the
        // refusal.
        std::istringstream in(typeBytes(0) + plainHeader(0));
        qel::cReadBits reader(in, 256);
        cOptionalPart part;
        EXPECT_EQ(part.restore(reader, uiBound), -2);
        // The bound is checked before the first read, so the reader still stands at the start.
        EXPECT_EQ(reader.getBitReadedCount(), 0u);
    }
}

TEST(cOptionalPartTest, ZlibBlockCutByTheBoundKeepsWhatCameOut) {
    // A long block in stored deflate blocks, so that a part of it inflates.
    std::string plain = plainHeader(3) + std::string("k1\0v1\0k2\0", 9) + std::string(40000, 'v') +
                        std::string("\0k3\0v3\0", 7);
    // Level 0 stores the data without compressing it, so the length of the cut input tells roughly
    // how much text comes out.
    const std::string bytes = typeBytes(1) + zlibOf(plain, 0);
    cOptionalPart part;
    // The 20000 bytes end within the long value of k2. That key is left without a complete value
    // and is dropped, while k1 was complete and stays, with status 0.
    ASSERT_EQ(restoreFrom(part, bytes, 2 + 20000), 0);
    EXPECT_EQ(entriesOf(part), (tEntries{{"k1", "v1"}}));
}

TEST(cOptionalPartTest, TruncationAtEveryByteFails) {
    for (unsigned int uiType : {0u, 1u}) {
        const std::string bytes = storedForm(makePart(kSample, uiType));
        for (size_t uiLength = 0; uiLength < bytes.size(); ++uiLength) {
            SCOPED_TRACE("type " + std::to_string(uiType) + " length " + std::to_string(uiLength));
            cOptionalPart part;
            // The bound still names the full length, so the missing bytes count as a cut stream
            // even where the cut falls between two entries.
            EXPECT_LT(restoreFrom(part, bytes.substr(0, uiLength), bytes.size()), 0);
            // Only type 1 is tried without a bound, since a zlib stream marks its own end. A plain
            // block simply runs to the end of the input, so a shorter one can still be valid.
            if (uiType == 1) {
                cOptionalPart unbounded;
                EXPECT_LT(restoreFrom(unbounded, bytes.substr(0, uiLength), 0), 0);
            }
        }
    }
}

TEST(cOptionalPartTest, BlockInflatingBeyondTheCapIsRefused) {
    // Asks for 1 MB more than the limit on the inflated size.
    const std::string bomb = makeBomb(qel::limits::ulMaxOptionalPartBytes + (1 << 20));
    // The compressed input stays small, so the refusal can't be due to its own length.
    ASSERT_LT(bomb.size(), 100000u);
    for (unsigned int uiBound : {static_cast<unsigned int>(bomb.size() + 2), 0u}) {
        cOptionalPart part;
        EXPECT_EQ(restoreFrom(part, typeBytes(1) + bomb, uiBound), -2);
        EXPECT_EQ(part.getNumberOfEntries(), 0u);
    }
}

// Empty entries cost their list nodes, many times the two zero bytes each
// takes in a block: in both types and in the XML form they spend the read
// budget. A block of 1 MB of zero bytes reads as 512K entries in a read
// with the budget of its size, and is refused in a read with 2 MB left.
TEST(cOptionalPartTest, EntriesSpendTheReadBudgetInBothForms) {
    // 1048576 zero bytes are 524288 empty pairs at two bytes each. The XML form gets 65536 pairs.
    const unsigned long long ulZeros = 1 << 20;
    const std::string plain = plainHeader(0) + std::string(ulZeros, '\0');
    std::string xml = "<optionalpart>";
    for (unsigned long long i = 0; i < ulZeros / 16; ++i) xml += "<pair key='' value=''/>";
    xml += "</optionalpart>";
    TiXmlDocument document;
    document.Parse(xml.c_str());
    ASSERT_NE(document.RootElement(), nullptr);
    struct Form {
        const char* szName;
        std::string bytes;  // empty: the XML form
        unsigned long long ulEntries;
    };
    const std::vector<Form> forms = {{"type 0", typeBytes(0) + plain, ulZeros / 2},
                                     {"type 1", typeBytes(1) + zlibOf(plain), ulZeros / 2},
                                     {"XML", "", ulZeros / 16}};
    for (bool bBudgetLeft : {true, false}) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(form.szName) +
                         (bBudgetLeft ? " with budget" : " with 2 MB left"));
            // Created anew for each form, so what one case spends doesn't reduce what the next one
            // has. Its size is that of the plain block for all three forms, which gives them the
            // same allowance.
            const qel::cReadBudget budget(plain.size());
            if (!bBudgetLeft) {
                // Spends the whole allowance, the base plus the share for each input byte, except
                // for 2 MB (2 << 20 bytes). What is left can't pay for the list nodes even of the
                // 65536 XML entries.
                ASSERT_TRUE(qel::cReadBudget::spend(
                    qel::limits::ulReadBudgetBase +
                    qel::limits::ulReadBudgetPerInputByte * plain.size() - (2 << 20)));
            }
            cOptionalPart part;
            const int iStatus = form.bytes.empty()
                                    ? part.restoreXml(document.RootElement())
                                    : restoreFrom(part, form.bytes, form.bytes.size());
            EXPECT_EQ(iStatus, bBudgetLeft ? 0 : -2);
            if (bBudgetLeft) {
                EXPECT_EQ(part.getNumberOfEntries(), form.ulEntries);
            }
        }
    }
}

TEST(cOptionalPartTest, PlainBlockBeyondTheCapIsRefusedUnread) {
    std::istringstream in(typeBytes(0) + plainHeader(0));
    qel::cReadBits reader(in, 256);
    cOptionalPart part;
    EXPECT_EQ(part.restore(reader, 0xFFFFFFFFu), -2);
    // Just the 16 bits of the type were read. The oversized bound is refused before anything of
    // the block is fetched.
    EXPECT_EQ(reader.getBitReadedCount(), 16u);
}

TEST(cOptionalPartTest, CopiesCompareByEntriesOnly) {
    const cOptionalPart part = makePart(kSample, 0);
    // The clone belongs to the caller, so the smart pointer takes it over.
    std::unique_ptr<cOptionalPart> clone(part.clone());
    EXPECT_TRUE(*clone == part);
    EXPECT_EQ(clone->getCompressionType(), 0u);
    EXPECT_EQ(storedForm(*clone), storedForm(part));

    cOptionalPart assigned;
    assigned = part;
    cOptionalPart copied(part);
    EXPECT_TRUE(assigned.equal(part));
    EXPECT_EQ(storedForm(assigned), storedForm(copied));

    // The same entries in the other compression type are still equal, although their stored bytes
    // differ.
    EXPECT_TRUE(makePart(kSample, 1) == part);
    EXPECT_FALSE(makePart({{"a", "1"}}, 0) == part);
    // The count and the first and last entries match here, so only comparing the value of the
    // middle entry finds the difference.
    EXPECT_FALSE(makePart({{"a", "1"}, {"bc", "x"}, kSample.back()}, 0) == part);
}

TEST(cOptionalPartTest, XmlFormIsExactAndEscaped) {
    const cOptionalPart part = makePart({{"a", "1"}, {"k&<>", "say \"hi\""}}, 1);
    std::ostringstream out;
    ASSERT_TRUE(part.storeXml(out));
    EXPECT_EQ(out.str(),
              "<optionalpart>\n"
              "<pair key=\"a\" value=\"1\"/>\n"
              "<pair key=\"k&amp;&lt;&gt;\" value=\"say &quot;hi&quot;\"/>\n"
              "</optionalpart>\n");
    std::ostringstream empty;
    ASSERT_TRUE(cOptionalPart().storeXml(empty));
    EXPECT_EQ(empty.str(), "<optionalpart>\n</optionalpart>\n");
    std::ostringstream failed;
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(part.storeXml(failed));
    // Texts that no XML document can hold are not written at all.
    for (const char* szBinary : {"\x01", "\xFF", "\xC3", "\xED\xA0\x80", "\xC0\x80"}) {
        // A control character, a byte that never occurs in UTF-8, a lead byte without its
        // successor, an encoded surrogate and an overlong zero. Each is tried as value and as key
        // on the same stream, which must stay empty, so the texts are checked before the opening
        // tag is written.
        std::ostringstream binary;
        EXPECT_FALSE(makePart({{"ok", szBinary}}, 1).storeXml(binary)) << szBinary;
        EXPECT_FALSE(makePart({{szBinary, "ok"}}, 1).storeXml(binary)) << szBinary;
        EXPECT_TRUE(binary.str().empty());
    }
}

TEST(cOptionalPartTest, XmlFormRoundTrips) {
    for (const RoundTripCase& testCase : roundTripCases()) {
        SCOPED_TRACE(testCase.szName);
        // Written from type 0 and read into a part of type 1. The XML form doesn't carry the type,
        // so the reading part must keep its own.
        const cOptionalPart part = makePart(testCase.entries, 0);
        std::ostringstream out;
        ASSERT_TRUE(part.storeXml(out));
        TiXmlDocument document;
        document.Parse(out.str().c_str());
        cOptionalPart read = makePart({{"old", "entry"}}, 1);
        ASSERT_EQ(read.restoreXml(document.RootElement()), 0);
        EXPECT_EQ(entriesOf(read), testCase.entries);
        EXPECT_EQ(read.getCompressionType(), 1u);
    }
}

// One element for the XML reader. Status 2 means that a child was skipped, for a missing attribute
// or another name, while the valid pairs around it were read.
struct XmlReadCase {
    const char* szName;
    const char* szXml;
    int iStatus;
    tEntries entries;
};

TEST(cOptionalPartTest, XmlReaderStatuses) {
    const std::vector<XmlReadCase> cases = {
        {"other name", "<optional><pair key=\"a\" value=\"1\"/></optional>", -2, {{"old", "e"}}},
        {"empty", "<optionalpart/>", 0, {}},
        {"pair without value",
         "<optionalpart><pair key=\"a\"/><pair key=\"b\" value=\"2\"/></optionalpart>",
         2,
         {{"b", "2"}}},
        {"pair without key", "<optionalpart><pair value=\"1\"/></optionalpart>", 2, {}},
        {"other child",
         "<optionalpart><entry key=\"a\" value=\"1\"/><pair key=\"c\" value=\"\"/></optionalpart>",
         2,
         {{"c", ""}}},
        {"entities",
         "<optionalpart><pair key=\"&lt;&amp;\" value=\"&quot;\"/></optionalpart>",
         0,
         {{"<&", "\""}}},
    };
    for (const XmlReadCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        TiXmlDocument document;
        document.Parse(testCase.szXml);
        ASSERT_NE(document.RootElement(), nullptr);
        // The old entry shows whether the reader replaced the list: it survives only the wrong
        // element name and is gone even after an empty element.
        cOptionalPart part = makePart({{"old", "e"}}, 0);
        EXPECT_EQ(part.restoreXml(document.RootElement()), testCase.iStatus);
        EXPECT_EQ(entriesOf(part), testCase.entries);
        EXPECT_EQ(part.getCompressionType(), 0u);
    }
    cOptionalPart part;
    // A null element has its own status, -1, as against -2 for a wrong name.
    EXPECT_EQ(part.restoreXml(nullptr), -1);
}

}  // namespace
