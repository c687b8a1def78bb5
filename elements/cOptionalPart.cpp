/*
 * Keeps an ordered list of key and value texts and turns it into a stored block, plain or
 * deflated, and back. Writing goes from the list through makePlainBlock and, for type 1,
 * deflateBlock into a cached buffer that store sends out after a 16-bit type. Reading collects the
 * block in chunks, inflates it if needed and splits it into entries. Two counters tie list and
 * cache together: a change of the entries or the type must call markChanged, and the cache counts
 * as current only while ulChangeCounter equals ulCompressedAtChange. Entry numbers start at 1.
 */
#include "elements/cOptionalPart.h"

#include <tinyxml.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/qelDatatyps.h"
#include "values/qelLimits.h"

namespace qel {

namespace {

constexpr unsigned int uiChunkBytes = 16384;
constexpr unsigned int uiTypeBytes = 2;
constexpr size_t uiPlainHeaderBytes = 10;
constexpr unsigned long long ulMaxBlock = limits::ulMaxOptionalPartBytes;

using tEntries = std::list<std::pair<std::string, std::string>>;

bool keyMatches(const std::string& szEntryKey, const std::string& szKey, bool bWholeKey) {
    if (bWholeKey) return szEntryKey == szKey;
    // An entry key shorter than szKey cannot match, since compare then sees only the shorter text.
    // With szKey ab, the key abc matches and a does not; an empty szKey matches every entry.
    return szEntryKey.compare(0, szKey.size(), szKey) == 0;
}

// The plain block: entry count, two zero bytes, then each key and value ended
// by a zero byte. False for a text holding a zero byte, which would shift the
// pairs when read back, and for a block beyond what a reader accepts.
bool makePlainBlock(const tEntries& liEntries, std::vector<unsigned char>& plain) {
    size_t uiSize = uiPlainHeaderBytes;
    for (const auto& entry : liEntries) {
        if (entry.first.find('\0') != std::string::npos) return false;
        if (entry.second.find('\0') != std::string::npos) return false;
        // The 2 counts the zero bytes after key and value. One entry with key a and value bc gives
        // 10 + 1 + 2 + 2 = 15 bytes.
        uiSize += entry.first.size() + entry.second.size() + 2;
        if (uiSize > ulMaxBlock) return false;
    }
    plain.clear();
    plain.reserve(uiSize);
    unsigned long long ulCount = liEntries.size();
    // Lowest byte first, whatever the byte order of the machine: 258 entries give 2, 1 and six
    // zero bytes.
    for (unsigned int i = 0; i < 8; ++i) {
        plain.push_back(static_cast<unsigned char>(ulCount & 0xFFu));
        ulCount >>= 8;
    }
    plain.push_back(0);
    plain.push_back(0);
    for (const auto& entry : liEntries) {
        plain.insert(plain.end(), entry.first.begin(), entry.first.end());
        plain.push_back(0);
        plain.insert(plain.end(), entry.second.begin(), entry.second.end());
        plain.push_back(0);
    }
    return true;
}

bool deflateBlock(const std::vector<unsigned char>& plain, std::vector<unsigned char>& out) {
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    unsigned char chunk[uiChunkBytes];
    int iRet = Z_OK;
    do {
        stream.next_out = chunk;
        stream.avail_out = uiChunkBytes;
        // All input is supplied at once, so each call can ask to finish. A chunk filled to the end
        // means that output may still be waiting; one with room left ends the loop.
        iRet = deflate(&stream, Z_FINISH);
        if (iRet == Z_STREAM_ERROR) break;
        out.insert(out.end(), chunk, chunk + (uiChunkBytes - stream.avail_out));
    } while (stream.avail_out == 0);
    const bool bDone = iRet == Z_STREAM_END && stream.avail_in == 0;
    deflateEnd(&stream);
    return bDone && out.size() <= std::numeric_limits<unsigned int>::max();
}

// Reads up to uiBytes whole bytes; returns how many were delivered.
unsigned int readChunk(cReadBits& readBits, unsigned char* pChunk, unsigned int uiBytes) {
    const unsigned int uiBits = readBits.readBits(reinterpret_cast<char*>(pChunk), uiBytes * 8);
    // Bits beyond the last whole byte are not counted: 20 bits delivered give 2 bytes.
    return uiBits / 8;
}

// The bytes of the block that remain to be read; bUnbounded when the end of
// the input ends the block.
struct BlockInput {
    cReadBits& readBits;
    bool bUnbounded;
    unsigned long long ulLeft;

    // Next chunk: its size, or -1 when a bounded block ends early.
    long long next(unsigned char* pChunk) {
        // With 20000 bytes left, the bounded calls ask for 16384 and then 3616. An unbounded block
        // asks for a full chunk each time and takes what it gets.
        const unsigned int uiWant =
            bUnbounded
                ? uiChunkBytes
                : static_cast<unsigned int>(std::min<unsigned long long>(ulLeft, uiChunkBytes));
        const unsigned int uiGot = readChunk(readBits, pChunk, uiWant);
        if (!bUnbounded) {
            if (uiGot != uiWant) return -1;
            ulLeft -= uiGot;
        }
        return uiGot;
    }
    bool done(unsigned int uiLastChunk) const {
        // Without a bound, only a chunk that is not full shows the end. Input of exactly 16384
        // bytes therefore needs a second read, which delivers 0 bytes.
        return bUnbounded ? uiLastChunk < uiChunkBytes : ulLeft == 0;
    }
};

int readStoredPlain(BlockInput& input, std::vector<unsigned char>& stored) {
    unsigned char chunk[uiChunkBytes];
    for (;;) {
        const long long iGot = input.next(chunk);
        if (iGot < 0) return -2;
        stored.insert(stored.end(), chunk, chunk + iGot);
        if (stored.size() > ulMaxBlock) return -2;
        if (input.done(static_cast<unsigned int>(iGot))) return 0;
    }
}

// Inflates one chunk of input into plain; 1 at the end of the zlib stream,
// 0 to go on, -2 on damaged data or a plain block beyond the cap.
int inflateChunk(z_stream& stream, unsigned char* pChunk, unsigned int uiSize,
                 std::vector<unsigned char>& plain) {
    unsigned char out[uiChunkBytes];
    stream.next_in = pChunk;
    stream.avail_in = uiSize;
    do {
        stream.next_out = out;
        stream.avail_out = uiChunkBytes;
        const int iRet = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR is not among the failures: zlib reports it when it can make no progress, as
        // when the input ran out just as the output chunk was filled. That pass then yields 0
        // bytes and the loop ends.
        if (iRet == Z_NEED_DICT || iRet == Z_DATA_ERROR || iRet == Z_MEM_ERROR ||
            iRet == Z_STREAM_ERROR) {
            return -2;
        }
        // Inflated bytes are held by no input byte for byte: they spend the budget.
        const unsigned int uiOut = uiChunkBytes - stream.avail_out;
        if (!cReadBudget::spend(uiOut)) return -2;
        plain.insert(plain.end(), out, out + uiOut);
        if (plain.size() > ulMaxBlock) return -2;
        if (iRet == Z_STREAM_END) return 1;
    } while (stream.avail_out == 0);
    return 0;
}

int readStoredDeflated(BlockInput& input, std::vector<unsigned char>& stored,
                       std::vector<unsigned char>& plain) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return -2;
    unsigned char chunk[uiChunkBytes];
    int iStatus = -2;
    for (;;) {
        const long long iGot = input.next(chunk);
        // Breaks instead of returning, here and below, so that inflateEnd frees the zlib state on
        // each way out.
        if (iGot < 0) break;
        // The bytes are kept as they came, so that restore can make them the cached block without
        // deflating again. The whole chunk is kept, even when the zlib stream ends inside it.
        stored.insert(stored.end(), chunk, chunk + iGot);
        if (stored.size() > ulMaxBlock) break;
        const int iRet = inflateChunk(stream, chunk, static_cast<unsigned int>(iGot), plain);
        if (iRet < 0) break;
        if (iRet == 1) {
            iStatus = 0;
            break;
        }
        if (input.done(static_cast<unsigned int>(iGot))) {
            // A bound cuts the stream short: what came out so far counts.
            // Without a bound the input ended inside the zlib stream.
            iStatus = input.bUnbounded ? -2 : 0;
            break;
        }
    }
    inflateEnd(&stream);
    return iStatus;
}

// An entry read costs the read budget its list node and its texts: two zero
// bytes of a block make an entry many times their size.
bool spendOnEntry(const std::string& szKey, const std::string& szValue) {
    // The node is reckoned as the pair of strings plus two list links. An entry with empty key and
    // value still costs this much, which limits how many entries a block of zero bytes can make.
    constexpr unsigned long long ulNodeBytes = sizeof(tEntries::value_type) + 2 * sizeof(void*);
    return cReadBudget::spend(ulNodeBytes + szKey.size() + szValue.size());
}

// Splits the entries off the plain block: zero-ended strings, taken as key and
// value in turn; a string without its zero byte and a lone key are dropped.
// False when the entries overspend the read budget.
bool parseEntries(const std::vector<unsigned char>& plain, tEntries& liEntries) {
    std::string szKey;
    bool bHaveKey = false;
    size_t uiStart = uiPlainHeaderBytes;
    for (size_t i = uiPlainHeaderBytes; i < plain.size(); ++i) {
        // Text is cut off only at a zero byte. The bytes a 0 b 0 c 0 after the header give the
        // entry a, b; the lone key c stays in szKey and is dropped at the end.
        if (plain[i] != 0) continue;
        std::string szText(reinterpret_cast<const char*>(plain.data()) + uiStart, i - uiStart);
        uiStart = i + 1;
        if (bHaveKey) {
            if (!spendOnEntry(szKey, szText)) return false;
            liEntries.emplace_back(std::move(szKey), std::move(szText));
            bHaveKey = false;
        } else {
            szKey = std::move(szText);
            bHaveKey = true;
        }
    }
    return true;
}

}  // namespace

// The counters start unequal, so the missing block counts as out of date until it is first made.
cOptionalPart::cOptionalPart()
    : ulChangeCounter(1),
      uiCompressionType(1),
      pCompressedData(nullptr),
      ulCompressedDataSize(0),
      ulCompressedAtChange(0) {}

// Starting from the default constructor gives the copy a null block and the counters 1 and 0, so
// its first use builds a block of its own. Sharing the pointer would free the block twice.
cOptionalPart::cOptionalPart(const cOptionalPart& other) : cOptionalPart() {
    liEntries = other.liEntries;
    uiCompressionType = other.uiCompressionType;
}

cOptionalPart& cOptionalPart::operator=(const cOptionalPart& other) {
    if (this != &other) {
        liEntries = other.liEntries;
        uiCompressionType = other.uiCompressionType;
        markChanged();
    }
    return *this;
}

cOptionalPart::~cOptionalPart() {
    delete[] pCompressedData;
}

cOptionalPart* cOptionalPart::clone() const {
    return new cOptionalPart(*this);
}

void cOptionalPart::markChanged() {
    ++ulChangeCounter;
    // After a wrap the counter must not meet the block's mark by chance.
    if (ulChangeCounter == ulCompressedAtChange) ++ulChangeCounter;
}

// Takes ownership of pNewData, which must come from new char[] because it is freed with delete[],
// here or in the destructor.
void cOptionalPart::replaceBlock(char* pNewData, unsigned int uiNewSize) const {
    delete[] pCompressedData;
    pCompressedData = pNewData;
    ulCompressedDataSize = uiNewSize;
}

// Entries

unsigned long long cOptionalPart::getNumberOfEntries() const {
    return liEntries.size();
}

std::pair<std::string, std::string> cOptionalPart::getEntry(unsigned long long ulNumber) const {
    if (ulNumber == 0 || ulNumber > liEntries.size()) return {};
    auto it = liEntries.begin();
    std::advance(it, ulNumber - 1);
    return *it;
}

unsigned long long cOptionalPart::addEntry(std::string szKey, std::string szValue,
                                           unsigned long long ulPosition) {
    markChanged();
    // With three entries, position 2 inserts before the second and returns 2, while 0 or 4 appends
    // and returns 4.
    if (ulPosition == 0 || ulPosition > liEntries.size()) {
        liEntries.emplace_back(std::move(szKey), std::move(szValue));
        return liEntries.size();
    }
    auto it = liEntries.begin();
    std::advance(it, ulPosition - 1);
    liEntries.emplace(it, std::move(szKey), std::move(szValue));
    return ulPosition;
}

bool cOptionalPart::deleteEntry(unsigned long long ulNumber) {
    if (ulNumber == 0 || ulNumber > liEntries.size()) return false;
    auto it = liEntries.begin();
    std::advance(it, ulNumber - 1);
    liEntries.erase(it);
    markChanged();
    return true;
}

unsigned long long cOptionalPart::deleteEntries(std::string szKey, bool bWholeKey) {
    const size_t uiBefore = liEntries.size();
    liEntries.remove_if([&](const std::pair<std::string, std::string>& entry) {
        return keyMatches(entry.first, szKey, bWholeKey);
    });
    markChanged();
    return uiBefore - liEntries.size();
}

std::list<std::pair<std::string, std::string>> cOptionalPart::getEntries(std::string szKey,
                                                                         bool bWholeKey) const {
    tEntries liFound;
    for (const auto& entry : liEntries) {
        if (keyMatches(entry.first, szKey, bWholeKey)) liFound.push_back(entry);
    }
    return liFound;
}

std::list<std::pair<std::string, std::string>> cOptionalPart::findKeyPart(
    std::string szKeyPart) const {
    tEntries liFound;
    for (const auto& entry : liEntries) {
        if (entry.first.find(szKeyPart) != std::string::npos) liFound.push_back(entry);
    }
    return liFound;
}

unsigned int cOptionalPart::getCompressionType() const {
    return uiCompressionType;
}

bool cOptionalPart::setCompressionType(unsigned int uiType) {
    if (uiType > 1) return false;
    if (uiType != uiCompressionType) {
        uiCompressionType = uiType;
        markChanged();
    }
    return true;
}

// Comparison

bool cOptionalPart::equal(const cOptionalPart& other) const {
    return *this == other;
}

bool cOptionalPart::operator==(const cOptionalPart& other) const {
    // Order counts, the compression type and the cached block do not: the same entries stored
    // plain and deflated are equal.
    return liEntries == other.liEntries;
}

// Stored form

bool cOptionalPart::actualizeCompressData() const {
    // Can be const because only the mutable cache changes. On failure the old block and its mark
    // are kept, so the next call tries again.
    if (ulChangeCounter == ulCompressedAtChange) return true;
    std::vector<unsigned char> plain;
    if (!makePlainBlock(liEntries, plain)) return false;
    std::vector<unsigned char> deflated;
    if (uiCompressionType == 1 && !deflateBlock(plain, deflated)) return false;
    const std::vector<unsigned char>& block = (uiCompressionType == 1) ? deflated : plain;
    char* pNewData = new char[std::max<size_t>(block.size(), 1)];
    std::memcpy(pNewData, block.data(), block.size());
    replaceBlock(pNewData, static_cast<unsigned int>(block.size()));
    ulCompressedAtChange = ulChangeCounter;
    return true;
}

unsigned long long cOptionalPart::getCompressedSize() const {
    actualizeCompressData();
    // In bits: 16 for the type and 8 for each byte of the block, so a plain block of 15 bytes
    // gives 16 + 120 = 136.
    return 16 + 8ULL * ulCompressedDataSize;
}

bool cOptionalPart::store(std::ostream& stream) const {
    // Brought up to date before the first byte goes out, so a failure here writes nothing.
    if (!actualizeCompressData()) return false;
    stream.put(static_cast<char>(uiCompressionType & 0xFFu));
    stream.put(static_cast<char>((uiCompressionType >> 8) & 0xFFu));
    stream.write(pCompressedData, ulCompressedDataSize);
    return static_cast<bool>(stream);
}

// Everything is read into locals first. The members change only after the last check that can
// return -2, so a failed read leaves entries, type and cached block as they were, although the
// input has moved on.
int cOptionalPart::restore(cReadBits& readBits, unsigned int uiBytes) {
    if (uiBytes >= 1 && uiBytes <= 3) return -2;
    unsigned int uiType = 0;
    if (readBits.readBits(uiType, 16) != 16 || readBits.getStream().fail()) return -2;
    if (uiType > 1) return -2;
    // A plain block is the block itself, so its bound alone can exceed the cap.
    if (uiType == 0 && uiBytes != 0 && uiBytes - uiTypeBytes > ulMaxBlock) return -2;

    const cReadBudget budget(0);
    // The bound covers the type too, so a uiBytes of 100 leaves 98 bytes for the block.
    BlockInput input{readBits, uiBytes == 0, uiBytes == 0 ? 0ULL : uiBytes - uiTypeBytes};
    std::vector<unsigned char> stored;
    std::vector<unsigned char> plain;
    const int iRead =
        (uiType == 0) ? readStoredPlain(input, stored) : readStoredDeflated(input, stored, plain);
    if (iRead < 0) return -2;
    const std::vector<unsigned char>& plainBlock = (uiType == 0) ? stored : plain;
    if (plainBlock.size() < uiPlainHeaderBytes) return -2;
    const int iStatus = (plainBlock[8] == 0 && plainBlock[9] == 0) ? 0 : 2;

    tEntries liRead;
    if (!parseEntries(plainBlock, liRead)) return -2;
    liEntries = std::move(liRead);
    char* pNewData = new char[std::max<size_t>(stored.size(), 1)];
    std::memcpy(pNewData, stored.data(), stored.size());
    replaceBlock(pNewData, static_cast<unsigned int>(stored.size()));
    uiCompressionType = uiType;
    markChanged();
    // Setting the mark to the new counter declares the bytes just read current, so store writes
    // the same block again until something changes.
    ulCompressedAtChange = ulChangeCounter;
    return iStatus;
}

// XML form

bool cOptionalPart::storeXml(std::ostream& stream) const {
    // Binary texts have no XML form: nothing is written for them.
    for (const auto& entry : liEntries) {
        if (!isXmlText(entry.first) || !isXmlText(entry.second)) return false;
    }
    stream << "<optionalpart>\n" << std::flush;
    for (const auto& entry : liEntries) {
        stream << "<pair key=\"" << escapeXmlText(entry.first) << "\" value=\""
               << escapeXmlText(entry.second) << "\"/>\n"
               << std::flush;
    }
    stream << "</optionalpart>\n" << std::flush;
    return static_cast<bool>(stream);
}

int cOptionalPart::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (pXmlElement->ValueStr() != "optionalpart") return -2;
    // The held entries are replaced, not added to. A null or differently named element was turned
    // away above and leaves them alone.
    liEntries.clear();
    markChanged();
    int iStatus = 0;
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        const char* szKey = pChild->Attribute("key");
        const char* szValue = pChild->Attribute("value");
        // A child that is no complete pair is skipped and noted by status 2; the pairs around it
        // are still read.
        if (pChild->ValueStr() != "pair" || szKey == nullptr || szValue == nullptr) {
            iStatus = 2;
            continue;
        }
        if (!spendOnEntry(szKey, szValue)) return -2;
        liEntries.emplace_back(szKey, szValue);
    }
    return iStatus;
}

}  // namespace qel
