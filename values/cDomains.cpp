/*
 * Keeps a numbered list of type and domain pairs with at most one entry per type key, and finds
 * the domain for a type. Two indexes hold iterators into the list, one by number and one by the
 * hash of the key, so each change of the list has to update both; appendEntry, eraseEntry and
 * rebuildIndex do this. Look-ups by type or number follow reference domains through other entries
 * and fall back to a cached standard domain when the chain leads nowhere. Restoring from bits or
 * XML first empties the list and then puts the entries in one by one.
 */
#include "values/cDomains.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "values/cDomain.h"
#include "values/cDomainReference.h"
#include "values/cDomainVectorBasis.h"
#include "values/cReadBits.h"
#include "values/cTypeElement.h"
#include "values/cTypeProperty.h"
#include "values/nBitStream.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// The type number of the property type, whose reading fits it to its domain.
constexpr unsigned int kTypeProperty = 6;

// The domain reached by following the index path from a vector domain: with a
// type, the deepest one on the path that the type accepts, else the deepest.
cDomain* followIndexPath(cDomain* pStart, const std::vector<unsigned int>& vecPath,
                         const cTypeElement* pTypeElement) {
    // The path {2, 1} goes to element 2 of the start and, if that is a vector too, on to its
    // element 1. The start itself is not tried against the type, but is returned when no step can
    // be taken.
    cDomain* pCurrent = pStart;
    cDomain* pAccepted = nullptr;
    for (unsigned int uiIndex : vecPath) {
        cDomainVectorBasis* pVector = dynamic_cast<cDomainVectorBasis*>(pCurrent);
        if (pVector == nullptr) break;
        cDomain* pNext = pVector->getElementDomain(uiIndex);
        // An index beyond the vector takes the last element domain: index 7 in a fixed vector of 3
        // leads to the third. An empty vector has none, so the walk ends there.
        if (pNext == nullptr) pNext = pVector->getElementDomain(pVector->getNumberOfElements());
        if (pNext == nullptr) break;
        pCurrent = pNext;
        if (pTypeElement != nullptr && pTypeElement->isCompatible(*pCurrent)) {
            pAccepted = pCurrent;
        }
    }
    return (pAccepted != nullptr) ? pAccepted : pCurrent;
}

}  // namespace

cDomains::cDomains() = default;

// Only the entries are copied. The source's indexes point into the source's list, so they are
// built anew, and the cache of standard domains starts empty.
cDomains::cDomains(const cDomains& domains) : liDomainElements(domains.liDomainElements) {
    rebuildIndex();
}

cDomains::~cDomains() = default;

cDomains* cDomains::clone() const {
    return new cDomains(*this);
}

cDomains& cDomains::operator=(const cDomains& domains) {
    if (this != &domains) {
        // The assignment replaces the entries the old iterators point to, so the indexes must be
        // rebuilt before any look-up. The cached standard domains are left alone, which keeps
        // pointers into them valid.
        liDomainElements = domains.liDomainElements;
        rebuildIndex();
    }
    return *this;
}

// Needed after the list was changed as a whole. The old iterators may already be invalid here;
// they are dropped without being used.
void cDomains::rebuildIndex() {
    vecEntriesByNumber.clear();
    entriesByKey.clear();
    vecEntriesByNumber.reserve(liDomainElements.size());
    for (auto it = liDomainElements.begin(); it != liDomainElements.end(); ++it) {
        vecEntriesByNumber.push_back(it);
        entriesByKey.emplace(it->getElementType()->getElementTypeHash(), it);
    }
}

template <class tDomain>
cDomains::tEntries::iterator cDomains::appendEntry(const cTypeElement& typeElement,
                                                   tDomain&& domain) {
    liDomainElements.emplace_back(typeElement, domain);
    const auto it = std::prev(liDomainElements.end());
    // The new entry is the last in the list, so its number equals the new count of entries.
    vecEntriesByNumber.push_back(it);
    entriesByKey.emplace(it->getElementType()->getElementTypeHash(), it);
    return it;
}

// Both index slots must go before the list entry: the hash is read from the entry, and the
// comparisons need a valid iterator. Numbers after the erased entry drop by one, so deleting 2 of
// 4 turns 3 and 4 into 2 and 3.
void cDomains::eraseEntry(tEntries::iterator it) {
    const auto range = entriesByKey.equal_range(it->getElementType()->getElementTypeHash());
    for (auto slot = range.first; slot != range.second; ++slot) {
        // Other keys may have the same hash, so the slot is recognised by its iterator.
        if (slot->second == it) {
            entriesByKey.erase(slot);
            break;
        }
    }
    // Searched from the end, where a replaced entry mostly stands; erasing
    // from the vector costs that distance anyway.
    const auto number = std::find(vecEntriesByNumber.rbegin(), vecEntriesByNumber.rend(), it);
    // The base of a reverse iterator lies one element behind the one it names, hence the step
    // before converting.
    if (number != vecEntriesByNumber.rend()) vecEntriesByNumber.erase(std::next(number).base());
    liDomainElements.erase(it);
}

unsigned int cDomains::getNumberOf(tEntries::iterator it) const {
    const auto number = std::find(vecEntriesByNumber.rbegin(), vecEntriesByNumber.rend(), it);
    // The distance to the reverse end is the 1-based number: for the second of four entries the
    // search stops two steps from the back, and 4 - 2 gives 2. An iterator that is not in the
    // index would give 0.
    return static_cast<unsigned int>(vecEntriesByNumber.rend() - number);
}

// Building

unsigned int cDomains::addDomain(const cTypeElement& typeElement, const cDomain& domain) {
    return getNumberOf(putDomain(typeElement, domain));
}

unsigned int cDomains::addDomain(const cTypeElement& typeElement, cDomain* pDomain) {
    return getNumberOf(putDomain(typeElement, pDomain));
}

// Keeps the rule of one entry per key. A new key is appended; a type equal in all its data gets
// the domain in place and keeps its number; a type of the same key with other data is replaced by
// an entry at the end, which also lowers the numbers that followed the old one.
template <class tDomain>
cDomains::tEntries::iterator cDomains::putDomain(const cTypeElement& typeElement,
                                                 tDomain&& domain) {
    const auto slot = findSlot(typeElement);
    if (slot == entriesByKey.end()) return appendEntry(typeElement, domain);
    const tEntries::iterator it = slot->second;
    if (it->getElementType()->equal(typeElement)) {
        it->setDomain(domain);
        return it;
    }
    // The new entry is built before the old one goes: the domain given may be
    // the old entry's or lie inside it.
    const tEntries::iterator added = appendReplacement(typeElement, domain, *it);
    eraseEntry(it);
    return added;
}

// A domain given by reference is copied into the new entry, so it makes no difference whether it
// belongs to the replaced one.
cDomains::tEntries::iterator cDomains::appendReplacement(const cTypeElement& typeElement,
                                                         const cDomain& domain,
                                                         const cDomainElement&) {
    return appendEntry(typeElement, domain);
}

cDomains::tEntries::iterator cDomains::appendReplacement(const cTypeElement& typeElement,
                                                         cDomain* pDomain,
                                                         const cDomainElement& replaced) {
    // A domain that goes with the replaced entry is copied, and the copy owned.
    if (pDomain != nullptr && replaced.keepsAlive(*pDomain)) {
        // The cast picks the overload that copies. Passing the pointer on would leave the new
        // entry with a domain that disappears when the old entry is erased.
        return appendEntry(typeElement, static_cast<const cDomain&>(*pDomain));
    }
    return appendEntry(typeElement, pDomain);
}

// The standard domain is owned here and passed by reference, so the entry gets its own copy. An
// existing entry for the type is overwritten by the rules of putDomain.
unsigned int cDomains::setStandardDomain(const cTypeElement& typeElement) {
    const std::unique_ptr<cDomain> pStandard(typeElement.getStandardDomain());
    return addDomain(typeElement, *pStandard);
}

bool cDomains::deleteDomain(unsigned int uiDomainNumber) {
    if (uiDomainNumber == 0 || uiDomainNumber > getNumberOfDomains()) return false;
    // Numbers start at 1 and the index at 0. Callers that delete several entries by number should
    // go from the highest down, as the later numbers move.
    eraseEntry(vecEntriesByNumber[uiDomainNumber - 1]);
    return true;
}

bool cDomains::deleteDomain(const cTypeElement& typeElement) {
    const auto slot = findSlot(typeElement);
    if (slot == entriesByKey.end()) return false;
    eraseEntry(slot->second);
    return true;
}

// Look-up

unsigned int cDomains::getNumberOfDomains() const {
    return static_cast<unsigned int>(liDomainElements.size());
}

const cDomainElement* cDomains::findEntry(unsigned int uiDomainNumber) const {
    if (uiDomainNumber == 0 || uiDomainNumber > getNumberOfDomains()) return nullptr;
    return &*vecEntriesByNumber[uiDomainNumber - 1];
}

cDomains::tKeyIndex::const_iterator cDomains::findSlot(const cTypeElement& typeElement) const {
    // Keys are unique in the list, so at most one entry of the hash matches.
    const auto range = entriesByKey.equal_range(typeElement.getElementTypeHash());
    for (auto slot = range.first; slot != range.second; ++slot) {
        // The hash only narrows the search; the key comparison decides, since different keys may
        // share a hash.
        if (slot->second->getElementType()->equalElementType(typeElement)) return slot;
    }
    return entriesByKey.end();
}

const cDomainElement* cDomains::findEntry(const cTypeElement& typeElement) const {
    const auto slot = findSlot(typeElement);
    return (slot != entriesByKey.end()) ? &*slot->second : nullptr;
}

cTypeElement* cDomains::getType(unsigned int uiDomainNumber) const {
    const cDomainElement* pEntry = findEntry(uiDomainNumber);
    return (pEntry != nullptr) ? pEntry->getElementType() : nullptr;
}

// Gives the domain as it was entered, so a reference domain comes back as itself; getDomain
// follows it instead.
cDomain* cDomains::getDirectDomain(unsigned int uiDomainNumber) const {
    const cDomainElement* pEntry = findEntry(uiDomainNumber);
    return (pEntry != nullptr) ? pEntry->getDomain() : nullptr;
}

cDomain* cDomains::getDirectDomainForElement(const cTypeElement& typeElement) const {
    const cDomainElement* pEntry = findEntry(typeElement);
    return (pEntry != nullptr) ? pEntry->getDomain() : nullptr;
}

// The entry's own type goes along, both to choose a domain on an index path and to supply the
// standard domain if the reference leads nowhere.
cDomain* cDomains::resolve(const cDomainElement& entry) const {
    cDomain* pDomain = entry.getDomain();
    // Only references answer isReference.
    if (pDomain == nullptr || !pDomain->isReference()) return pDomain;
    cDomainReference* pReference = static_cast<cDomainReference*>(pDomain);
    return getDomainForReferenceDomain(pReference, entry.getElementType());
}

cDomain* cDomains::getDomain(unsigned int uiDomainNumber) const {
    const cDomainElement* pEntry = findEntry(uiDomainNumber);
    return (pEntry != nullptr) ? resolve(*pEntry) : nullptr;
}

cDomain* cDomains::getDomainForElement(const cTypeElement& typeElement) const {
    const cDomainElement* pEntry = findEntry(typeElement);
    return (pEntry != nullptr) ? resolve(*pEntry) : nullptr;
}

// Follows the chain of references until a domain that is none. If A refers to B and B to A, the
// walk visits A's reference, then B's, meets A's again and stops, and the result is the standard
// domain of the given type. A null reference takes that standard domain directly.
cDomain* cDomains::getDomainForReferenceDomain(cDomainReference* pReference,
                                               cTypeElement* pTypeElement) const {
    if (pReference == nullptr) {
        return (pTypeElement != nullptr) ? getCachedStandardDomain(*pTypeElement) : nullptr;
    }
    std::set<const cDomain*> setVisited;
    const cTypeElement* pReferenced = nullptr;
    cDomain* pCurrent = pReference;
    for (;;) {
        cDomainReference* pCurrentReference = dynamic_cast<cDomainReference*>(pCurrent);
        if (pCurrentReference == nullptr) return pCurrent;
        setVisited.insert(pCurrentReference);
        pReferenced = pCurrentReference->getTypeElement();
        // A reference to a type without an entry ends the walk like a cycle does, with the
        // standard domain as the answer.
        const cDomainElement* pEntry = (pReferenced != nullptr) ? findEntry(*pReferenced) : nullptr;
        if (pEntry == nullptr) break;
        cDomain* pResult = pEntry->getDomain();
        // The index path counts only for a vector; any other target is taken whole and its path
        // ignored.
        if (!pCurrentReference->getElement().empty() && pResult->isVector()) {
            pResult = followIndexPath(pResult, pCurrentReference->getElement(), pTypeElement);
        }
        // A reference met before, directly or at the end of an index path, is
        // a cycle.
        if (setVisited.count(pResult) != 0) break;
        pCurrent = pResult;
    }
    // The type asked for comes first, since the caller needs a domain for that one. The type last
    // referenced serves only when none was given.
    const cTypeElement* pFallBack = (pTypeElement != nullptr) ? pTypeElement : pReferenced;
    return (pFallBack != nullptr) ? getCachedStandardDomain(*pFallBack) : nullptr;
}

// The returned domain belongs to the cache, not to the caller. Entries are added and not removed,
// so pointers handed out earlier stay valid. As this const method can change the cache, threads
// that share an object must take turns even for look-ups.
cDomain* cDomains::getCachedStandardDomain(const cTypeElement& typeElement) const {
    // Types of one key may differ in their standard domains (dimension types
    // of other numbers of dimensions), so the domain must match too.
    const std::unique_ptr<cDomain> pStandard(typeElement.getStandardDomain());
    const std::size_t uiHash = typeElement.getElementTypeHash();
    const auto range = standardDomainsByKey.equal_range(uiHash);
    for (auto slot = range.first; slot != range.second; ++slot) {
        const cDomainElement& entry = *slot->second;
        // The fresh standard domain serves for comparison and is discarded on a match, so repeated
        // calls return the same pointer.
        if (entry.getElementType()->equalElementType(typeElement) &&
            *entry.getDomain() == *pStandard) {
            return entry.getDomain();
        }
    }
    // The cache gets its own copy, because pStandard is freed on return.
    liStandardDomains.emplace_back(typeElement, *pStandard);
    standardDomainsByKey.emplace(uiHash, std::prev(liStandardDomains.end()));
    return liStandardDomains.back().getDomain();
}

// Equality

bool cDomains::equal(const cDomains& domains) const {
    return *this == domains;
}

bool cDomains::operator==(const cDomains& domains) const {
    // The loop visits this side's entries only, so this check is what catches additional entries
    // on the other side.
    if (getNumberOfDomains() != domains.getNumberOfDomains()) return false;
    for (const cDomainElement& entry : liDomainElements) {
        const cTypeElement& typeElement = *entry.getElementType();
        // Entries of one key must also agree in their type data (such as the
        // directions of the dimensions).
        const cDomainElement* pOther = domains.findEntry(typeElement);
        if (pOther != nullptr && !pOther->getElementType()->equal(typeElement)) return false;
        // Entries are paired by key, not by number, so their order plays no part. Domains are
        // compared after following references: a reference equals a direct domain of the same
        // content.
        const cDomain* pMine = getDomainForElement(typeElement);
        const cDomain* pTheirs = domains.getDomainForElement(typeElement);
        if (pMine == nullptr && pTheirs == nullptr) continue;
        if (pMine == nullptr || pTheirs == nullptr || !(*pMine == *pTheirs)) return false;
    }
    return true;
}

// Compressed form

unsigned long long cDomains::getCompressedSize() const {
    // The 64 bits are the entry count that store writes first.
    unsigned long long ulSize = 64;
    for (const cDomainElement& entry : liDomainElements) ulSize += entry.getCompressedSize();
    return ulSize;
}

bool cDomains::store(std::ostream& stream, char& cRestBits,
                     unsigned char& uiRestBitPosition) const {
    // The position counts bits within one byte, so only 0 to 7 are meaningful.
    if (uiRestBitPosition > 7) return false;
    const unsigned long long ulCount = liDomainElements.size();
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulCount, 64)) return false;
    // Entries go out in list order, and restore puts them in again in that order, which is what
    // carries their numbers over.
    for (const cDomainElement& entry : liDomainElements) {
        if (!entry.store(stream, cRestBits, uiRestBitPosition)) return false;
    }
    return true;
}

int cDomains::restore(cReadBits& iBitStream) {
    if (!iBitStream.getStream().good()) return -1;
    unsigned long long ulCount = 0;
    // Up to here a failure leaves the old entries untouched; the list is cleared only once the
    // count has been read in full.
    if (iBitStream.readBits(ulCount, 64) != 64) return -2;
    liDomainElements.clear();
    // On the empty list this just empties the indexes, whose iterators would otherwise point to
    // erased entries.
    rebuildIndex();
    int iStatus = 0;
    // The count only bounds the loop: every entry is read before it is kept.
    for (unsigned long long ulEntry = 0; ulEntry < ulCount && iStatus >= 0; ++ulEntry) {
        mergeStatus(iStatus, restoreEntry(iBitStream));
    }
    return iStatus;
}

// Reads one type and then its domain, the order of the stored record. Both are held by smart
// pointers, so each early return frees what was read so far.
int cDomains::restoreEntry(cReadBits& iBitStream) {
    int iStatus = 0;
    std::unique_ptr<cTypeElement> pType(cTypeElement::restore(iBitStream, iStatus));
    if (iStatus < 0) return iStatus;
    // A type byte of no kind stays unread; it must not be taken for a domain.
    if (pType == nullptr) return -2;
    int iDomainStatus = 0;
    std::unique_ptr<cDomain> pDomain(cDomain::restore(iBitStream, iDomainStatus));
    mergeStatus(iStatus, iDomainStatus);
    if (iStatus < 0) return iStatus;
    // The type was read but gave no domain: the entry is left out with status 2, and the caller
    // goes on with the next record.
    if (pDomain == nullptr) {
        mergeStatus(iStatus, 2);
        return iStatus;
    }
    if (pType->getType() == kTypeProperty) {
        const cTypeProperty* pProperty = dynamic_cast<const cTypeProperty*>(pType.get());
        // The new property type is built from the old one before reset deletes the old, so
        // pProperty is still valid while it is read.
        if (pProperty != nullptr) pType.reset(new cTypeProperty(*pProperty, *pDomain));
    }
    // The entry takes copies, since both originals are freed on return. A key that occurs twice
    // keeps the later domain, so there may be fewer entries afterwards than the stored count says.
    putDomain(*pType, *pDomain);
    return iStatus;
}

// XML form

bool cDomains::storeXml(std::ostream& ostream, std::string szName) const {
    ostream << "<" << szName << ">\n";
    for (const cDomainElement& entry : liDomainElements) {
        // A failing entry ends the writing at once, before the closing tag, so the text is usable
        // only if the result is true.
        if (!entry.storeXml(ostream)) return false;
    }
    ostream << "</" << szName << ">\n";
    return static_cast<bool>(ostream);
}

// The name of the element is not checked, because storeXml lets its caller choose it. A null
// element returns -1 and leaves the present entries as they are.
int cDomains::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    liDomainElements.clear();
    rebuildIndex();
    int iStatus = 0;
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        int iEntryStatus = 0;
        std::pair<cTypeElement*, cDomain*> paTypeDomain =
            cTypeElement::restoreXmlTypeWithDomain(pChild, iEntryStatus, true);
        // The pair holds raw pointers. They are taken over before the status is looked at, so the
        // return on a negative status frees them as well.
        const std::unique_ptr<cTypeElement> pType(paTypeDomain.first);
        const std::unique_ptr<cDomain> pDomain(paTypeDomain.second);
        if (iEntryStatus < 0) return iEntryStatus;
        if (pType != nullptr && pDomain != nullptr) {
            putDomain(*pType, *pDomain);
        } else {
            // An entry with only a type or only a domain is skipped with status 2, and the
            // remaining children are still read.
            mergeStatus(iEntryStatus, 2);
        }
        mergeStatus(iStatus, iEntryStatus);
    }
    return iStatus;
}

}  // namespace qel
