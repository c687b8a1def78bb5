// The root element's compressed form: header, part offsets, parts and sub-roots.
#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "elements/cDomainsInForce.h"
#include "elements/cList.h"
#include "elements/cQelDatabase.h"
#include "elements/cRoot.h"
#include "elements/iEvalueQelElement.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/cTypeDimension.h"
#include "values/cTypeInVar.h"
#include "values/cTypeVariable.h"
#include "values/cVariableNumberIndex.h"
#include "values/cVectorChecksum.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

// Compressed form

namespace {

// These bits travel in the 16-bit field that opens the header. Five of them also decide whether a
// part has an entry in the offset table; the main object has no bit because its offset is written
// unconditionally. restoreBitHeader keeps just the low eight bits of the field, so a flag above
// 0x80 would be lost on reading.
constexpr unsigned int uiFlagChecksum = 0x80;
constexpr unsigned int uiFlagMultimediaInfo = 0x40;
constexpr unsigned int uiFlagDomains = 0x20;
constexpr unsigned int uiFlagInputVariables = 0x10;
constexpr unsigned int uiFlagSubRoots = 0x04;
constexpr unsigned int uiFlagDatabase = 0x02;
constexpr unsigned int uiFlagOptionalPart = 0x01;

// Rounds up to whole bytes: 0 bits give 0, 8 give 1 and 9 give 2, which matches the padding that
// padToByte adds after a part.
unsigned long long bitsToBytes(unsigned long long ulBits) {
    return (ulBits + 7) / 8;
}

// Writes the pending bits out, so that the next field starts a byte.
bool padToByte(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition) {
    // At position 0 no byte is begun, so a second call in a row writes nothing. Otherwise the
    // begun byte goes out as it stands and its unused bits become the padding that the reader
    // skips with readTillNextFullByte.
    if (uiRestBitPosition != 0) {
        stream.put(cRestBits);
        cRestBits = 0;
        uiRestBitPosition = 0;
    }
    return stream.good();
}

// The lowest long long has no positive counterpart, so 1 is added before the sign is turned and
// added again afterwards as unsigned: -5 becomes 4 + 1 = 5, and the lowest value becomes 2^63
// without overflow.
unsigned long long magnitude(long long lValue) {
    return lValue < 0 ? static_cast<unsigned long long>(-(lValue + 1)) + 1
                      : static_cast<unsigned long long>(lValue);
}

// A signed value of uiBits bits (1 to 64) from its pattern.
long long signExtend(unsigned long long ulPattern, unsigned int uiBits) {
    // Fills the bits above the field with ones when its top bit is set: 0xFE in 8 bits becomes -2,
    // while 0x7E stays 126. A width of 64 skips this, since a shift by 64 is undefined. A width of
    // 0 would make uiBits - 1 wrap, so callers have to keep it out.
    if (uiBits < 64 && ((ulPattern >> (uiBits - 1)) & 1) != 0) {
        ulPattern |= ~((1ULL << uiBits) - 1);
    }
    return toSignedTwosComplement(ulPattern);
}

// A short read counts as a failure, not as a smaller value. The target is cleared first, so bits
// that a narrow field does not fill are 0 and no earlier value shines through.
bool readExactly(cReadBits& iBitStream, unsigned long long& ulValue, unsigned int uiBits) {
    ulValue = 0;
    return iBitStream.readBits(ulValue, uiBits) == uiBits;
}

}  // namespace

// Finds one width that suits the whole list: the digits of the largest magnitude plus one sign
// bit, rounded up to bytes. Seven digits give (7 + 1 + 7) / 8 = 1 byte, eight digits already 2. An
// empty list gives 1.
unsigned int cRoot::getSubRootIdentifierBytes() const {
    unsigned int uiDigits = 0;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        uiDigits = std::max(uiDigits, getDigits(magnitude(subRoot.first)));
    }
    // Eight bytes hold every identifier in two's complement.
    return std::min(8u, (uiDigits + 1 + 7) / 8);
}

// One width serves the whole set. A single negative identifier forces 64 bits on the others too,
// whereas the sub-root width is computed from magnitudes and can stay small for negative values.
unsigned int cRoot::getDatabaseIdentifierBits() const {
    unsigned int uiDigits = 0;
    for (long long lIdentifier : setDatabaseIdentifiers) {
        // A negative identifier needs the whole field.
        if (lIdentifier < 0) return 64;
        uiDigits = std::max(uiDigits, getDigits(static_cast<unsigned long long>(lIdentifier)));
    }
    // The extra bit keeps the top bit of the field at 0, so signExtend returns the identifier
    // unchanged on reading. With 5 digits the field gets 6 bits.
    return std::min(64u, uiDigits + 1);
}

// Works out which parts exist and how many bytes each takes, without writing anything. The
// variable domain and the property order have to be set up before the call, because the sizes have
// to agree with what the store methods write afterwards. With bSizeMain false, ulMainBytes is left
// for the caller to fill in.
cRoot::tLayout cRoot::computeLayout(const cOptionalPart* pExported, bool bStoreOptionalPart,
                                    tSubRootSizes& subRootSizes, bool bSizeMain) const {
    tLayout layout;
    if (pChecksum != nullptr) layout.uiFlags |= uiFlagChecksum;
    if (storesMultimediaInfo()) layout.uiFlags |= uiFlagMultimediaInfo;
    // Both domain lists share one part and one flag, so a single entry in either list makes both
    // get stored.
    if (domains.getNumberOfDomains() != 0 || valueDomains.getNumberOfDomains() != 0) {
        layout.uiFlags |= uiFlagDomains;
        // The sum is rounded, not each list, because storeBitBody writes the two lists back to
        // back and pads once: 5 and 6 bits make 11 bits, hence 2 bytes.
        layout.ulDomainsBytes =
            bitsToBytes(domains.getCompressedSize() + valueDomains.getCompressedSize());
    }
    if (!liInputVariables.empty()) {
        layout.uiFlags |= uiFlagInputVariables;
        const cDomainsInForce validValueDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
        const cDomains& validValueDomains = validValueDomainsInForce.get();
        // Starts with the 64-bit count that storeBitInputVariables writes ahead of the values.
        unsigned long long ulBits = 64;
        for (unsigned int uiNumber = 1; uiNumber <= liInputVariables.size(); ++uiNumber) {
            std::unique_ptr<cDomain> pOwned;
            const cDomainSingle* pSingle = inputVariableDomain(validValueDomains, uiNumber, pOwned);
            // A variable without a usable domain adds nothing here; storeBitInputVariables then
            // refuses to store it, so the size of such a root does not describe a finished form.
            if (pSingle != nullptr) ulBits += pSingle->getCompressedSizeForValue();
        }
        layout.ulInputVariablesBytes = bitsToBytes(ulBits);
    }
    if (bSizeMain && pMainQelObject != nullptr) {
        layout.ulMainBytes = bitsToBytes(pMainQelObject->getCompressedSize());
    }
    if (!liSubRootObjects.empty()) {
        layout.uiFlags |= uiFlagSubRoots;
        layout.uiSubRootIdentifierBytes = getSubRootIdentifierBytes();
        // 72 bits are the 64-bit count and the 8-bit identifier width in front of the entries.
        unsigned long long ulBits = 72;
        for (const tSubRoot& subRoot : liSubRootObjects) {
            ulBits += 8ULL * layout.uiSubRootIdentifierBytes;
            if (subRoot.second == nullptr) continue;
            // A sub-root's size is asked again when it is written: computed once.
            auto itSize = subRootSizes.find(subRoot.second);
            // The map is handed down through the recursion and on to storeBitSized, so a deeper
            // root sized for one ancestor is looked up for the next. Without it, a store would
            // size the deep roots again at each level above them.
            if (itSize == subRootSizes.end()) {
                const unsigned long long ulSize =
                    subRoot.second->computeCompressedSize(bStoreOptionalPart, subRootSizes);
                // The recursive call may add entries of its own, so the iterator is taken from
                // emplace afterwards and not from the earlier search.
                itSize = subRootSizes.emplace(subRoot.second, ulSize).first;
            }
            // Entries are padded one by one, so each size is rounded on its own before it is
            // added.
            ulBits += 8 * bitsToBytes(itSize->second);
        }
        layout.ulSubRootsBytes = bitsToBytes(ulBits);
    }
    if (!setDatabaseIdentifiers.empty()) {
        layout.uiFlags |= uiFlagDatabase;
        layout.uiDatabaseIdentifierBits = getDatabaseIdentifierBits();
        // Identifiers are packed without gaps and padded once at the end. Three identifiers of 6
        // bits give 72 + 18 = 90 bits, hence 12 bytes.
        layout.ulDatabaseBytes =
            bitsToBytes(72 + static_cast<unsigned long long>(layout.uiDatabaseIdentifierBits) *
                                 setDatabaseIdentifiers.size());
    }
    // An export without entries is treated like no export: the flag stays clear and neither an
    // offset nor a part is written.
    if (pExported != nullptr && pExported->getNumberOfEntries() != 0) {
        layout.uiFlags |= uiFlagOptionalPart;
        layout.ulOptionalPartBytes = bitsToBytes(pExported->getCompressedSize());
    }
    // Two entries exist without a flag: the offset of the main object and the end offset.
    unsigned int uiTableEntries = 2;
    for (unsigned int uiFlag : {uiFlagDomains, uiFlagInputVariables, uiFlagSubRoots, uiFlagDatabase,
                                uiFlagOptionalPart}) {
        if ((layout.uiFlags & uiFlag) != 0) ++uiTableEntries;
    }
    // Adds 2 bytes of flags, 18 of checksum (2 + 8 + 8), 8 for each table entry and 16 for the two
    // versions. With domains as the sole flag this is 2 + 8 * 3 = 26. The three bytes "qel" are
    // left out, because offsets count from the flag field.
    layout.ulHeaderBytes = 2 + ((layout.uiFlags & uiFlagChecksum) != 0 ? 18 : 0) +
                           8ULL * uiTableEntries +
                           ((layout.uiFlags & uiFlagMultimediaInfo) != 0 ? 16 : 0);
    return layout;
}

// Turns the part sizes into byte positions by adding them up behind the header. The order of the
// parts has to agree with the writing order in storeBitBody and with the table in
// restoreBitHeader. A header of 26 bytes, domains of 2 and a main part of 10 give 26, 28 and 38.
std::list<unsigned long long> cRoot::tLayout::getOffsets() const {
    std::list<unsigned long long> liOffsets;
    unsigned long long ulOffset = ulHeaderBytes;
    const std::pair<unsigned int, unsigned long long> parts[] = {
        {uiFlagDomains, ulDomainsBytes},
        {uiFlagInputVariables, ulInputVariablesBytes},
        {0, ulMainBytes},
        {uiFlagSubRoots, ulSubRootsBytes},
        {uiFlagDatabase, ulDatabaseBytes},
        {uiFlagOptionalPart, ulOptionalPartBytes}};
    for (const auto& part : parts) {
        // A flag of 0 marks the main object, which is listed even if its size is still 0.
        if (part.first != 0 && (uiFlags & part.first) == 0) continue;
        liOffsets.push_back(ulOffset);
        ulOffset += part.second;
    }
    // The last entry is the end of the whole form; computeCompressedSize takes the total from it.
    liOffsets.push_back(ulOffset);
    return liOffsets;
}

// Declares the domain that variable numbers are stored in, just wide enough for the highest
// number. Storing is const for callers but needs this declaration in the root itself, hence the
// cast. A highest number of 0 means that there is no variable, and the domains stay as they are.
void cRoot::setVariableDomain(unsigned int uiLastNumber) const {
    if (uiLastNumber == 0) return;
    const_cast<cDomains&>(domains).addDomain(cTypeVariable(),
                                             cDomainNaturalNumberBit(getDigits(uiLastNumber)));
}

// Starts with an empty size map for each store, since sizes kept from an earlier call could be out
// of date once the tree has changed. Sub-roots are reached through storeBitSized, so they share
// the map of the outermost root.
bool cRoot::storeBit(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                     bool bStoreOptionalPart) const {
    tSubRootSizes subRootSizes;
    return storeBitSized(stream, cRestBits, uiRestBitPosition, bStoreOptionalPart, subRootSizes);
}

bool cRoot::storeBitSized(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                          bool bStoreOptionalPart, tSubRootSizes& subRootSizes) const {
    if (pMainQelObject == nullptr) return false;
    // The test for elements outside the object applies to the topmost root alone; a sub-root may
    // depend on what the roots above it define.
    if (pSuperiorElement == nullptr && !hasUnderAllObjects()) return false;
    // The main object's place in this form holds no root.
    if (pMainQelObject->getType() == 'r') return false;
    // Paired with the call that passes false at the end. No return lies between the two, so the
    // values are brought back after a failed store as well; a new early exit in between would
    // break the pair.
    backupVariablesValues(true);
    // The numbers come first, because the highest one sets the width of the variable domain. That
    // domain and the property order have to stand before anything is sized or written.
    setVariableDomain(enumerateForStoring());
    buildStorePropertyOrder();
    std::unique_ptr<cOptionalPart> pExported(bStoreOptionalPart ? exportOptionalPart() : nullptr);
    bool bStored = false;
    {
        // The export declares the domain of the comment numbers: held after it.
        const cDomainsHold hold(*this);
        // A requested export that yields nothing fails the store, while a null export is fine if
        // no optional part was asked for.
        bStored = (!bStoreOptionalPart || pExported != nullptr) &&
                  storeBitBody(stream, cRestBits, uiRestBitPosition, pExported.get(),
                               bStoreOptionalPart, subRootSizes);
    }
    backupVariablesValues(false);
    return bStored;
}

// Writes what precedes the parts: "qel", flags, checksum, offset table and versions, in the order
// that restoreBitHeader expects. The layout has to be complete by now, with the size of the main
// object filled in, since the offsets behind it depend on it.
bool cRoot::storeBitHeader(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                           const tLayout& layout) const {
    // Offsets count whole bytes, so the form has to begin on a byte even if the caller left a part
    // of one pending.
    if (!padToByte(stream, cRestBits, uiRestBitPosition)) return false;
    // A sub-root lies inside the form of its superior root and carries no mark of its own. The
    // reader makes the same distinction by pSuperiorElement.
    if (pSuperiorElement == nullptr &&
        !nBitStream::store(stream, cRestBits, uiRestBitPosition, "qel", 24)) {
        return false;
    }
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, layout.uiFlags, 16)) {
        return false;
    }
    if (pChecksum != nullptr) {
        // The checksum components are converted to integers with saturation. The first one gets a
        // 16-bit field, the other two get 64 bits, which makes the 18 bytes counted in
        // computeLayout.
        const unsigned long long ulFields[] = {toUnsignedLongLongSaturated(pChecksum->getValue(1)),
                                               toUnsignedLongLongSaturated(pChecksum->getValue(2)),
                                               toUnsignedLongLongSaturated(pChecksum->getValue(3))};
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulFields[0], 16) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition, ulFields[1], 64) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition, ulFields[2], 64)) {
            return false;
        }
    }
    // No count of entries is stored: the reader works out from the flags which offsets are there.
    for (unsigned long long ulOffset : layout.getOffsets()) {
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulOffset, 64)) return false;
    }
    if ((layout.uiFlags & uiFlagMultimediaInfo) != 0) {
        const unsigned long long ulQel = multimediaInfo.getQelVersion();
        const unsigned long long ulDatabase = multimediaInfo.getDatabaseVersion();
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulQel, 64) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition, ulDatabase, 64)) {
            return false;
        }
    }
    return true;
}

// Writes the whole form of one root. The table precedes the parts, so their sizes must be known
// before the first byte goes out. That is why the main object is encoded into a buffer ahead of
// the header, although its bytes follow the domains and input variables.
bool cRoot::storeBitBody(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                         const cOptionalPart* pExported, bool bStoreOptionalPart,
                         tSubRootSizes& subRootSizes) const {
    tLayout layout = computeLayout(pExported, bStoreOptionalPart, subRootSizes, false);
    // The main object is written once, into a buffer whose length is its part's
    // size: sizing it first walked the whole tree a second time. The part
    // begins a byte, so the buffer starts with no pending bits.
    std::ostringstream mainPart;
    char cMainRestBits = 0;
    unsigned char uiMainRestBitPosition = 0;
    const bool bMainStored =
        pMainQelObject->storeBit(mainPart, cMainRestBits, uiMainRestBitPosition);
    // The string holds full bytes only; a begun last byte is still in cMainRestBits and counts as
    // one more. A main object of 81 bits leaves 10 bytes here and 1 pending bit, so its part is 11
    // bytes long.
    const std::string szMainPart = mainPart.str();
    // A failed main object leaves what it wrote after the table of its size.
    layout.ulMainBytes = bMainStored ? szMainPart.size() + (uiMainRestBitPosition != 0 ? 1 : 0)
                                     : bitsToBytes(pMainQelObject->getCompressedSize());
    if (!storeBitHeader(stream, cRestBits, uiRestBitPosition, layout)) return false;
    // There is no padding between the two lists, because restoreBitParts reads the second one
    // straight after the first.
    if ((layout.uiFlags & uiFlagDomains) != 0 &&
        (!domains.store(stream, cRestBits, uiRestBitPosition) ||
         !valueDomains.store(stream, cRestBits, uiRestBitPosition) ||
         !padToByte(stream, cRestBits, uiRestBitPosition))) {
        return false;
    }
    if ((layout.uiFlags & uiFlagInputVariables) != 0 &&
        !storeBitInputVariables(stream, cRestBits, uiRestBitPosition)) {
        return false;
    }
    // The part before this ended on a byte, so the buffered bytes can be copied as they are. The
    // pending bits of the buffer then become those of the stream, and padToByte writes them;
    // without that step the end of the main object would be missing.
    stream.write(szMainPart.data(), static_cast<std::streamsize>(szMainPart.size()));
    cRestBits = cMainRestBits;
    uiRestBitPosition = uiMainRestBitPosition;
    if (!bMainStored || !padToByte(stream, cRestBits, uiRestBitPosition)) return false;
    if ((layout.uiFlags & uiFlagSubRoots) != 0) {
        const unsigned long long ulCount = liSubRootObjects.size();
        const unsigned int uiBits = 8 * layout.uiSubRootIdentifierBytes;
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulCount, 64) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition,
                               layout.uiSubRootIdentifierBytes, 8)) {
            return false;
        }
        for (const tSubRoot& subRoot : liSubRootObjects) {
            // The tests run in writing order and stop at the first failure: identifier, the
            // sub-root's own form, padding. The identifier takes whole bytes, so the sub-root's
            // header begins on a byte without extra padding, and the final padding lets the next
            // identifier do the same.
            if (subRoot.second == nullptr ||
                !nBitStream::store(stream, cRestBits, uiRestBitPosition, subRoot.first,
                                   static_cast<unsigned char>(uiBits)) ||
                !subRoot.second->storeBitSized(stream, cRestBits, uiRestBitPosition,
                                               bStoreOptionalPart, subRootSizes) ||
                !padToByte(stream, cRestBits, uiRestBitPosition)) {
                return false;
            }
        }
    }
    // The width is stored beside the count, since the reader has no other way to learn how many
    // bits one identifier takes.
    if ((layout.uiFlags & uiFlagDatabase) != 0) {
        const unsigned long long ulCount = setDatabaseIdentifiers.size();
        const unsigned int uiBits = layout.uiDatabaseIdentifierBits;
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulCount, 64) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition, uiBits, 8)) {
            return false;
        }
        for (long long lIdentifier : setDatabaseIdentifiers) {
            if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, lIdentifier,
                                   static_cast<unsigned char>(uiBits))) {
                return false;
            }
        }
        if (!padToByte(stream, cRestBits, uiRestBitPosition)) return false;
    }
    // This store call takes no pending bits, so it relies on the parts before it having been
    // padded to a byte. The flag is set only for an export that is not null, which makes the
    // access valid.
    if ((layout.uiFlags & uiFlagOptionalPart) != 0 && !pExported->store(stream)) return false;
    return stream.good();
}

// Writes the count and then the standard values, each in the domain that holds for its variable
// number. No width or domain is recorded with a value, so the reader has to find the same domains
// again, and the domains part comes first for that reason.
bool cRoot::storeBitInputVariables(std::ostream& stream, char& cRestBits,
                                   unsigned char& uiRestBitPosition) const {
    const unsigned long long ulCount = liInputVariables.size();
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulCount, 64)) return false;
    const cDomainsInForce validValueDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validValueDomains = validValueDomainsInForce.get();
    unsigned int uiNumber = 0;
    for (const tInputVariable& input : liInputVariables) {
        std::unique_ptr<cDomain> pOwned;
        // Numbers start at 1. pOwned lives as long as the loop pass, so a domain that
        // inputVariableDomain puts there outlasts the use of pSingle.
        const cDomainSingle* pSingle = inputVariableDomain(validValueDomains, ++uiNumber, pOwned);
        if (pSingle == nullptr ||
            !pSingle->storeValue(input.second, stream, cRestBits, uiRestBitPosition)) {
            return false;
        }
    }
    return padToByte(stream, cRestBits, uiRestBitPosition);
}

unsigned long long cRoot::getCompressedSize(bool bStoreOptionalPart) const {
    tSubRootSizes subRootSizes;
    return computeCompressedSize(bStoreOptionalPart, subRootSizes);
}

// Prepares the root as storeBitSized does, because the variable numbers, their domain and the
// property order affect the size, but then runs computeLayout alone. Afterwards it puts the
// variable domain back as it was.
unsigned long long cRoot::computeCompressedSize(bool bStoreOptionalPart,
                                                tSubRootSizes& subRootSizes) const {
    // The variable domain is in force only for the time of the computation.
    const cTypeVariable typeVariable;
    const cDomain* pFormer = domains.getDirectDomainForElement(typeVariable);
    // A copy is taken because declaring the new domain may replace the object that pFormer points
    // to.
    std::unique_ptr<cDomain> pSaved(pFormer != nullptr ? pFormer->clone() : nullptr);
    // Without a main object there is nothing to number beyond the input variables, so their count
    // is the highest number.
    const unsigned int uiLast =
        pMainQelObject != nullptr
            ? pMainQelObject->enumerateVariablesForStoring(getNumberOfInputVariables())
            : getNumberOfInputVariables();
    setVariableDomain(uiLast);
    buildStorePropertyOrder();
    std::unique_ptr<cOptionalPart> pExported(bStoreOptionalPart ? exportOptionalPart() : nullptr);
    tLayout layout;
    {
        // The export declares the domain of the comment numbers: held after it.
        const cDomainsHold hold(*this);
        layout = computeLayout(pExported.get(), bStoreOptionalPart, subRootSizes);
    }
    // With a highest number of 0 setVariableDomain changed nothing, so there is nothing to undo.
    // Otherwise the former domain returns, or the entry is removed if the root had none of its
    // own.
    if (uiLast != 0) {
        cDomains& ownDomains = const_cast<cDomains&>(domains);
        if (pSaved != nullptr) {
            ownDomains.addDomain(typeVariable, *pSaved);
        } else {
            ownDomains.deleteDomain(typeVariable);
        }
    }
    // The end offset counts from the flag field, so a topmost root adds the 3 bytes of "qel". An
    // end offset of 38 gives (38 + 3) * 8 = 328 bits; for a sub-root it would be 304.
    return 8 * (layout.getOffsets().back() + (pSuperiorElement == nullptr ? 3 : 0));
}

cRoot::cRoot(cReadBits& iBitStream, int& outStatus, cRoot* pInSuperiorRootElement)
    : cRoot(nullptr, nullptr) {
    // Has to be set before restoreBit runs, which decides by this pointer whether to expect "qel".
    pSuperiorElement = pInSuperiorRootElement;
    // Versions not stored are those of the root above.
    if (pInSuperiorRootElement != nullptr) {
        adoptMultimediaInfo(pInSuperiorRootElement->multimediaInfo);
    }
    const cVariableNumberIndex index;
    restoreBit(iBitStream, outStatus);
    // While the form is read, the input variables carry their numbers as values. The standard
    // values may replace them only after restoreBit has returned, and numbersChanged follows
    // because the numbers are then gone.
    for (tInputVariable& input : liInputVariables) input.first->setValue(input.second);
    cVariableNumberIndex::numbersChanged();
    // A form without a main object that was otherwise read without error gets status 2, which is
    // not negative and so does not count as a failure here.
    if (outStatus >= 0 && pMainQelObject == nullptr) mergeStatus(outStatus, 2);
    updateAllCounters();
}

// Reads mark, header and parts in turn. Negative statuses end the reading: -1 for a stream that is
// not good, -2 for a wrong mark or a header that is too short.
void cRoot::restoreBit(cReadBits& iBitStream, int& outStatus) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pSuperiorElement == nullptr) {
        char szMagic[3] = {0, 0, 0};
        if (iBitStream.readBits(szMagic, 24) != 24 || std::memcmp(szMagic, "qel", 3) != 0) {
            mergeStatus(outStatus, -2);
            return;
        }
    }
    tReadState state;
    // Taken after the mark, because the flag field is the zero point of the offsets.
    state.ulStart = iBitStream.getBitReadedCount();
    if (!restoreBitHeader(iBitStream, state)) {
        mergeStatus(outStatus, -2);
        return;
    }
    restoreBitParts(iBitStream, outStatus, state);
    if (outStatus < 0) return;
    // Skips the padding of the last part, so that the final comparison is made with the end offset
    // at a byte boundary.
    iBitStream.readTillNextFullByte();
    checkPartPosition(iBitStream, outStatus, state, state.ulEndOffset);
}

// Reads the fields in the order of storeBitHeader and returns false as soon as one is cut short,
// which restoreBit turns into -2.
bool cRoot::restoreBitHeader(cReadBits& iBitStream, tReadState& state) {
    unsigned long long ulValue = 0;
    if (!readExactly(iBitStream, ulValue, 16)) return false;
    state.uiFlags = static_cast<unsigned int>(ulValue & 0xFF);
    if ((state.uiFlags & uiFlagChecksum) != 0) {
        unsigned long long ulFields[3] = {0, 0, 0};
        if (!readExactly(iBitStream, ulFields[0], 16) ||
            !readExactly(iBitStream, ulFields[1], 64) ||
            !readExactly(iBitStream, ulFields[2], 64)) {
            return false;
        }
        // Created once all three fields have arrived, so a header cut short within them leaves no
        // half-filled checksum. The components count from 1, the array from 0.
        pChecksum = new cVectorChecksum(this);
        for (unsigned int uiField = 0; uiField < 3; ++uiField) {
            pChecksum->setValue(uiField + 1, static_cast<double>(ulFields[uiField]));
        }
    }
    // The two arrays run in parallel: an offset is read if its flag is set, and 0 stands for an
    // entry without a flag. With domains alone flagged, entries 0, 2 and 6 are read. A new part
    // has to be entered in both arrays and in getOffsets at the same place.
    unsigned long long* pOffsets[] = {&state.ulDomainsOffset,  &state.ulInputVariablesOffset,
                                      &state.ulMainOffset,     &state.ulSubRootsOffset,
                                      &state.ulDatabaseOffset, &state.ulOptionalPartOffset,
                                      &state.ulEndOffset};
    const unsigned int uiFlagOfOffset[] = {uiFlagDomains,  uiFlagInputVariables, 0, uiFlagSubRoots,
                                           uiFlagDatabase, uiFlagOptionalPart,   0};
    for (unsigned int uiEntry = 0; uiEntry < 7; ++uiEntry) {
        if (uiFlagOfOffset[uiEntry] != 0 && (state.uiFlags & uiFlagOfOffset[uiEntry]) == 0) {
            continue;
        }
        if (!readExactly(iBitStream, *pOffsets[uiEntry], 64)) return false;
    }
    // Without the flag nothing is set here, so a sub-root keeps the versions that the constructor
    // took over from the root above.
    if ((state.uiFlags & uiFlagMultimediaInfo) != 0) {
        unsigned long long ulQel = 0;
        unsigned long long ulDatabase = 0;
        if (!readExactly(iBitStream, ulQel, 64) || !readExactly(iBitStream, ulDatabase, 64)) {
            return false;
        }
        multimediaInfo.setQelVersion(ulQel);
        multimediaInfo.setDatabaseVersion(ulDatabase);
    }
    return true;
}

// Compares the bits read since the flag field with an offset in bytes: offset 26 expects 208 bits.
// A mismatch merges status 2 and reading goes on from the current position; the offsets are
// checked but not used to jump.
void cRoot::checkPartPosition(cReadBits& iBitStream, int& outStatus, const tReadState& state,
                              unsigned long long ulOffset) const {
    const unsigned long long ulRead = iBitStream.getBitReadedCount() - state.ulStart;
    if (ulRead != ulOffset * 8) mergeStatus(outStatus, 2);
}

// The domains are read first, since the input variables and the main object are decoded by means
// of them. A negative status stops before the next part.
void cRoot::restoreBitParts(cReadBits& iBitStream, int& outStatus, const tReadState& state) {
    if ((state.uiFlags & uiFlagDomains) != 0) {
        iBitStream.readTillNextFullByte();
        checkPartPosition(iBitStream, outStatus, state, state.ulDomainsOffset);
        mergeStatus(outStatus, domains.restore(iBitStream));
        if (outStatus < 0) return;
        mergeStatus(outStatus, valueDomains.restore(iBitStream));
        if (outStatus < 0) return;
    }
    // The domains stay as read from here on: held, so that the elements and
    // the sub-roots below take them without walking up the roots each time.
    std::unique_ptr<tDomainsInForce> pFormerDomains = holdDomainsInForce();
    restoreBitElements(iBitStream, outStatus, state);
    // Comes before the status test, so that the former domains are back in force after a failed
    // read too.
    releaseDomainsInForce(std::move(pFormerDomains));
    if (outStatus < 0) return;
    if ((state.uiFlags & uiFlagOptionalPart) != 0) {
        iBitStream.readTillNextFullByte();
        checkPartPosition(iBitStream, outStatus, state, state.ulOptionalPartOffset);
        // The difference wraps around if the offsets are in the wrong order, but the condition
        // below tests that order first and then passes 0. Offsets 40 and 60 give a limit of 20
        // bytes.
        const unsigned long long ulBytes = state.ulEndOffset - state.ulOptionalPartOffset;
        // A damaged table gives no bound; the part's own cap still holds.
        const unsigned int uiBytes = (state.ulEndOffset < state.ulOptionalPartOffset ||
                                      ulBytes > std::numeric_limits<unsigned int>::max())
                                         ? 0
                                         : static_cast<unsigned int>(ulBytes);
        mergeStatus(outStatus, optionalPart.restore(iBitStream, uiBytes));
        extractCommentsFromOptionalPart();
    }
}

// Reads input variables, main object, sub-roots and database identifiers in the order in which
// storeBitBody wrote them.
void cRoot::restoreBitElements(cReadBits& iBitStream, int& outStatus, const tReadState& state) {
    const cDomainsInForce validValueDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validValueDomains = validValueDomainsInForce.get();
    // The order of property types is not stored. It is derived again from the domains just read,
    // so this has to come after them and before the main object.
    createStorePropertyOrder();
    std::list<cQelVariable*> liDefinedVariables;
    if ((state.uiFlags & uiFlagInputVariables) != 0) {
        iBitStream.readTillNextFullByte();
        checkPartPosition(iBitStream, outStatus, state, state.ulInputVariablesOffset);
        restoreBitInputVariables(iBitStream, outStatus, validValueDomains);
        if (outStatus < 0) return;
        // Passed on to the main object's reading as the variables that are already defined.
        liDefinedVariables = getInputVariables();
    }
    iBitStream.readTillNextFullByte();
    checkPartPosition(iBitStream, outStatus, state, state.ulMainOffset);
    cQelElement* pMain =
        restoreInternal(iBitStream, outStatus, liDefinedVariables, validValueDomains, this);
    // The object is attached before the status is tested, so one that came back with an error
    // still gets an owner. If the root refuses it, it is deleted here.
    if (pMain != nullptr && !setMainQelObject(pMain)) pMain->deleteObject();
    if (outStatus < 0) return;
    iBitStream.readTillNextFullByte();
    if ((state.uiFlags & uiFlagSubRoots) != 0) {
        checkPartPosition(iBitStream, outStatus, state, state.ulSubRootsOffset);
        restoreBitSubRoots(iBitStream, outStatus);
        if (outStatus < 0) return;
    }
    if ((state.uiFlags & uiFlagDatabase) != 0) {
        restoreBitDatabaseIdentifiers(iBitStream, outStatus);
    }
}

void cRoot::restoreBitInputVariables(cReadBits& iBitStream, int& outStatus,
                                     const cDomains& validValueDomains) {
    // The variables are made before their values are read, which may take no bits.
    constexpr unsigned long long ulVariableBytes =
        sizeof(cQelVariable) + sizeof(tInputVariable) + 2 * sizeof(void*);
    unsigned long long ulCount = 0;
    // The order of the tests matters: the count is compared with its limit and charged to the
    // budget before any variable is created for it.
    if (!readExactly(iBitStream, ulCount, 64) || ulCount > limits::ulMaxInputVariables ||
        !cReadBudget::spend(ulCount, ulVariableBytes) ||
        !setNumberOfInputVariables(static_cast<unsigned int>(ulCount))) {
        mergeStatus(outStatus, -2);
        return;
    }
    unsigned int uiNumber = 0;
    for (tInputVariable& input : liInputVariables) {
        ++uiNumber;
        std::unique_ptr<cDomain> pOwned;
        const cDomainSingle* pSingle = inputVariableDomain(validValueDomains, uiNumber, pOwned);
        if (pSingle == nullptr || !cTypeInVar(uiNumber).isCompatible(*pSingle)) {
            mergeStatus(outStatus, -2);
            return;
        }
        const double dValue = pSingle->restoreValue(iBitStream, outStatus);
        if (outStatus < 0) return;
        // A refused standard value merges status 2 without ending the loop, while a missing or
        // incompatible domain ends the reading with -2.
        if (!setStandardValue(input, uiNumber, dValue)) mergeStatus(outStatus, 2);
        // The number serves as the variable's value while the rest of the form is read; the
        // constructor puts the standard value in afterwards.
        input.first->setIntegerValue(uiNumber);
    }
}

void cRoot::restoreBitSubRoots(cReadBits& iBitStream, int& outStatus) {
    unsigned long long ulCount = 0;
    unsigned long long ulBytes = 0;
    // More than 8 bytes would not fit the 64-bit pattern that an identifier is read into.
    if (!readExactly(iBitStream, ulCount, 64) || !readExactly(iBitStream, ulBytes, 8) ||
        ulBytes > 8) {
        mergeStatus(outStatus, -2);
        return;
    }
    const unsigned int uiBits = static_cast<unsigned int>(8 * ulBytes);
    for (unsigned long long ulSubRoot = 0; ulSubRoot < ulCount; ++ulSubRoot) {
        unsigned long long ulPattern = 0;
        if (!readExactly(iBitStream, ulPattern, uiBits)) {
            mergeStatus(outStatus, -2);
            return;
        }
        // A width of 0 means identifier 0 and bypasses signExtend, which needs at least one bit.
        const long long lIdentifier = uiBits == 0 ? 0 : signExtend(ulPattern, uiBits);
        cRoot* pSubRoot = restoreRootInternal(iBitStream, outStatus, this);
        // Appended before the status is tested, so that a sub-root returned together with an error
        // is not dropped.
        if (pSubRoot != nullptr) appendSubRoot(lIdentifier, pSubRoot);
        if (outStatus < 0) return;
        iBitStream.readTillNextFullByte();
    }
}

// Reads count, width and the packed identifiers. Widths above 64 are refused, and a width of 0
// passes only with a count of 0, so signExtend is not reached with it.
void cRoot::restoreBitDatabaseIdentifiers(cReadBits& iBitStream, int& outStatus) {
    unsigned long long ulCount = 0;
    unsigned long long ulBits = 0;
    // A width of 0 would read identifiers without end from no data.
    if (!readExactly(iBitStream, ulCount, 64) || !readExactly(iBitStream, ulBits, 8) ||
        ulBits > 64 || (ulBits == 0 && ulCount != 0)) {
        mergeStatus(outStatus, -2);
        return;
    }
    const unsigned int uiBits = static_cast<unsigned int>(ulBits);
    for (unsigned long long ulIdentifier = 0; ulIdentifier < ulCount; ++ulIdentifier) {
        unsigned long long ulPattern = 0;
        if (!readExactly(iBitStream, ulPattern, uiBits)) {
            mergeStatus(outStatus, -2);
            return;
        }
        setDatabaseIdentifiers.insert(signExtend(ulPattern, uiBits));
    }
    iBitStream.readTillNextFullByte();
}

// Property kinds of the compressed form

void cRoot::buildStorePropertyOrder() const {
    liStorePropertyOrder.clear();
    const cDomainsInForce validValueDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validValueDomains = validValueDomainsInForce.get();
    for (unsigned int uiEntry = 1; uiEntry <= validValueDomains.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = validValueDomains.getType(uiEntry);
        // Type 6 is the condition for the static cast below; other entries are passed over.
        // Entries are counted from 1.
        if (pType == nullptr || pType->getType() != 6) continue;
        const cTypeProperty& typeProperty = static_cast<const cTypeProperty&>(*pType);
        const bool bListed = std::any_of(
            liStorePropertyOrder.begin(), liStorePropertyOrder.end(),
            [&typeProperty](const cTypeProperty& listed) { return listed == typeProperty; });
        if (!bListed) liStorePropertyOrder.push_back(typeProperty);
    }
}

bool cRoot::createStorePropertyOrder() {
    buildStorePropertyOrder();
    return true;
}

// The width follows from the highest position, not from the number of types: with 4 types the
// highest position is 3, which two bits can hold. Without property types the width is 0.
unsigned int cRoot::getBitsForStoredPropertyType() const {
    if (liStorePropertyOrder.empty()) buildStorePropertyOrder();
    if (liStorePropertyOrder.empty()) return 0;
    return getDigits(liStorePropertyOrder.size() - 1);
}

// Writes the position of the type, counted from 0. A type that is not in the list makes the store
// fail, since there is no position to write.
bool cRoot::storePropertyType(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition,
                              const cTypeProperty& typeProperty) const {
    if (liStorePropertyOrder.empty()) buildStorePropertyOrder();
    unsigned int uiIndex = 0;
    for (const cTypeProperty& listed : liStorePropertyOrder) {
        if (listed.equalElementType(typeProperty)) {
            return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiIndex,
                                     static_cast<unsigned char>(getBitsForStoredPropertyType()));
        }
        ++uiIndex;
    }
    return false;
}

// Reads a position and looks it up in the list. On an error the status becomes negative and a
// placeholder type comes back, so callers have to test the status before using the result.
cTypeProperty cRoot::restorePropertyType(cReadBits& iBitStream, int& outStatus) const {
    const cTypeProperty none(0, 2);
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return none;
    }
    if (liStorePropertyOrder.empty()) buildStorePropertyOrder();
    const unsigned int uiBits = getBitsForStoredPropertyType();
    unsigned long long ulIndex = 0;
    if (!readExactly(iBitStream, ulIndex, uiBits)) {
        mergeStatus(outStatus, -2);
        return none;
    }
    // The width can express more positions than there are types: 5 types need 3 bits, which leaves
    // 5, 6 and 7 without a type. This test also catches an empty list and has to precede the step
    // through the list.
    if (ulIndex >= liStorePropertyOrder.size()) {
        mergeStatus(outStatus, -2);
        return none;
    }
    return *std::next(liStorePropertyOrder.begin(), static_cast<long>(ulIndex));
}

}  // namespace qel
