/*
 * Implements a branch that holds an ordered row of subobjects, at least two when valid, and
 * evaluates them one after another under the same properties. Evaluation, time estimate, storing
 * and copying walk liUnderObjects in order and delegate to the entries; a nonzero object point
 * goes to the one entry that findObjectPoint yields. The readers fill the vector through
 * appendRead and leave the counters to the constructors. The editing methods relink the superior,
 * change the vector and then update the counters, so that links and counts keep matching the
 * entries. The walks allow for null entries.
 */
#include "elements/cList.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <iterator>
#include <set>
#include <utility>

#include "elements/cDefinedVariablesScope.h"
#include "elements/cStoredVectorDomains.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "elements/nPropertiesInForce.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cReadBits.h"
#include "values/cVectorProperty.h"
#include "values/nBitStream.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// Header bits of the compressed form: the code, then the entry count in 8
// or 64 bits for more than two entries.
constexpr unsigned int kCodeTwoEntries = 4;
constexpr unsigned int kCodeByteCount = 5;
// Three entries are stored as 5 in four bits and 3 in eight bits; 300 entries as 6 in four bits
// and 300 in 64 bits.
constexpr unsigned int kCodeLongCount = 6;
// Stands in the place of a null entry, so that the number of records still matches the stored
// count.
constexpr unsigned int kCodeEmptyEntry = 0;
// The entries a compressed list makes room for before it reads any.
constexpr unsigned long long kFirstRoom = 1024;

// The elements below a list only append to the property vectors in force;
// dropping what one entry appended gives the next entry the list in force at
// the list, without a copy of it per entry.
void dropAppended(std::list<cVectorProperty>& liVecProperties, std::size_t uiInForce) {
    nPropertiesInForce::dropAfter(liVecProperties, uiInForce);
}

}  // namespace

// The base gets no superior; the list enters pSuperiorElement only after its own counters have
// been worked out.
cList::cList(cQelElement* pFirstUnderobject, cQelElement* pSecondUnderobject,
             cQelElement* pSuperiorElement)
    : cQelBranch({pFirstUnderobject, pSecondUnderobject}, nullptr) {
    updateAllCounters();
    enterIntoSuperior(pSuperiorElement);
}

cList::cList(std::list<cQelElement*> liUnderobjects, cQelElement* pSuperiorElement)
    : cQelBranch(std::move(liUnderobjects), nullptr) {
    updateAllCounters();
    enterIntoSuperior(pSuperiorElement);
}

// Does not copy entries here: copyInternal appends the copies of the entries itself after this
// constructor has run.
cList::cList(const cList& list) : cQelBranch(list) {
    updateCounters();
}

// The object comes into being even when reading fails, with the entries read so far; the caller
// has to look at outStatus.
cList::cList(const TiXmlElement* pXmlElement, int& outStatus,
             std::list<cQelVariable*>& liDefinedVariables)
    : cQelBranch() {
    restoreXmlSubobjects(pXmlElement, outStatus, liDefinedVariables);
    updateCounters();
}

cList::cList(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
             const cDomains& validDomains, cRoot* pNextRoot, unsigned int uiBitsForCount)
    : cQelBranch() {
    restoreBitSubobjects(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot,
                         uiBitsForCount);
    updateCounters();
}

char cList::getType() const {
    return 'l';
}

bool cList::isValidQelElement() const {
    // The size includes null entries, so the minimum of two alone says nothing about whether the
    // places are filled; the base judges the rest.
    return liUnderObjects.size() >= 2 && cQelBranch::isValidQelElement();
}

bool cList::hasUnderAllObjects() const {
    return liUnderObjects.size() >= 2 && cQelBranch::hasUnderAllObjects();
}

// Evaluation

bool cList::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                         std::list<cVectorProperty>& liVecProperties) const {
    // Only the addressed entry is evaluated, and an unknown point gives false. Nothing is dropped
    // on this path: what the entry appended stays in the caller's list.
    if (uiObjectPoint != 0) {
        const cQelElement* pEntry = findObjectPoint(uiObjectPoint);
        return pEntry != nullptr &&
               pEntry->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
    }
    // With 3 properties in force and an entry that appends 2, the list grows to 5 and is cut back
    // to 3 before the next entry. The cut comes before the result is checked, so the caller gets
    // its list back even when the evaluation ends early.
    const std::size_t uiInForce = liVecProperties.size();
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr) continue;
        // Asked again before each entry, so a stop that arises inside one entry keeps the next
        // from starting.
        if (evaluePosition.isEvaluationStopped()) return false;
        const bool bGoOn = pEntry->evalueObject(evaluePosition, 0, liVecProperties);
        dropAppended(liVecProperties, uiInForce);
        if (!bGoOn) return false;
    }
    return true;
}

bool cList::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                         std::list<cVectorProperty>& liVecProperties,
                         const std::list<char>& liCType) {
    // When lists are among the wanted types, this list hands itself over and does not descend,
    // whatever the object point is. Entries are visited only if 'l' is not wanted.
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (uiObjectPoint != 0) {
        // findObjectPoint yields a const pointer, but the evaluator may change elements; this
        // method is itself not const, hence the cast.
        cQelElement* pEntry = const_cast<cQelElement*>(findObjectPoint(uiObjectPoint));
        return pEntry != nullptr &&
               pEntry->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
    }
    const std::size_t uiInForce = liVecProperties.size();
    for (cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr) continue;
        // Here the result of the entry is the only stop signal; the evaluator is not asked between
        // entries.
        const bool bGoOn = pEntry->evalueObject(evalueQelElement, 0, liVecProperties, liCType);
        dropAppended(liVecProperties, uiInForce);
        if (!bGoOn) return false;
    }
    return true;
}

unsigned long long cList::getTimeNeed(unsigned long long ulMaxTime) const {
    // The list itself costs 1 and a maximum of 0 means no limit. A maximum of 1 is therefore used
    // up at once, and going on would pass a budget of 0, which the entries would take as
    // unlimited.
    if (ulMaxTime == 1) return 1;
    unsigned long long ulTime = 1;
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr) continue;
        if (ulMaxTime == 0) {
            // Without a maximum the sum stops at the largest value (a refused
            // call answers it) instead of wrapping round.
            const unsigned long long ulNeed = pEntry->getTimeNeed(0);
            ulTime = ulNeed > ULLONG_MAX - ulTime ? ULLONG_MAX : ulTime + ulNeed;
            continue;
        }
        // The budget stays at 1 or more, because ulTime remains below ulMaxTime after each
        // accepted entry. With a maximum of 10 and needs of 3 and 4, the budgets are 9 and 6 and
        // the answer is 8; if the second need were 6, it would fill its budget and the answer
        // would be 10.
        const unsigned long long ulBudget = ulMaxTime - ulTime;
        const unsigned long long ulNeed = pEntry->getTimeNeed(ulBudget);
        if (ulNeed >= ulBudget) return ulMaxTime;
        ulTime += ulNeed;
    }
    return ulTime;
}

// Stored forms

unsigned long long cList::getCompressedSize() const {
    const std::size_t uiEntries = liUnderObjects.size();
    // Header bits as storeBit writes them: 4 for the code alone, 4 + 8 = 12 with a byte count, 4 +
    // 64 = 68 with a long count. Three entries of 20 bits each give 12 + 60 = 72.
    unsigned long long ulSize = uiEntries == 2 ? 4 : (uiEntries > 255 ? 68 : 12);
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry != nullptr) ulSize += pEntry->getCompressedSize();
    }
    return ulSize;
}

bool cList::storeXml(std::ostream& ostream) const {
    ostream << "<list>\n";
    bool bAllStored = true;
    for (const cQelElement* pEntry : liUnderObjects) {
        // A failing entry does not end the loop, so the closing tag is still written and the
        // failure shows in the result. A null entry is left out and does not make the result
        // false, unlike in storeBit.
        if (pEntry != nullptr && !pEntry->storeXml(ostream)) bAllStored = false;
    }
    ostream << "</list>\n";
    return bAllStored && ostream.good();
}

bool cList::storeBit(std::ostream& stream, char& cRestBits,
                     unsigned char& uiRestBitPosition) const {
    const unsigned long long ulEntries = liUnderObjects.size();
    // Refused before a single bit is written, since the header has no form for fewer than two
    // entries.
    if (ulEntries < 2) return false;
    // cRestBits and uiRestBitPosition go by reference through each call below, so a record
    // continues at the bit where the one before ended; records need not begin on a byte boundary.
    bool bHeader = false;
    if (ulEntries == 2) {
        bHeader = nBitStream::store(stream, cRestBits, uiRestBitPosition, kCodeTwoEntries, 4);
    } else if (ulEntries <= 255) {
        const unsigned int uiCount = static_cast<unsigned int>(ulEntries);
        bHeader = nBitStream::store(stream, cRestBits, uiRestBitPosition, kCodeByteCount, 4) &&
                  nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCount, 8);
    } else {
        bHeader = nBitStream::store(stream, cRestBits, uiRestBitPosition, kCodeLongCount, 4) &&
                  nBitStream::store(stream, cRestBits, uiRestBitPosition, ulEntries, 64);
    }
    if (!bHeader) return false;
    bool bAllStored = true;
    for (const cQelElement* pEntry : liUnderObjects) {
        // The remaining entries are still written after a null one, but the result becomes false
        // because the list was not stored complete. A failed write, in contrast, returns at once.
        if (pEntry == nullptr) {
            if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, kCodeEmptyEntry, 4)) {
                return false;
            }
            bAllStored = false;
            continue;
        }
        if (!pEntry->storeBit(stream, cRestBits, uiRestBitPosition)) return false;
    }
    return bAllStored;
}

// Readers

void cList::appendRead(cQelElement* pUnderobject) {
    // Leaves the counters alone; the reading constructors update them once after the last entry.
    takeOver(pUnderobject);
    liUnderObjects.push_back(pUnderobject);
}

void cList::restoreXmlSubobjects(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables) {
    // Both refusals here are negative and leave the list without entries. Negative values end the
    // reading, while positive ones let it go on.
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "list") {
        mergeStatus(outStatus, -2);
        return;
    }
    // Room for every child element, counted first: a list read whole has no
    // spare room. Comments, declarations and text between the subobjects
    // are passed over.
    std::size_t uiChildren = 0;
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        ++uiChildren;
    }
    liUnderObjects.reserve(uiChildren);
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        // What one subobject defines stays out of the next one's sight.
        const cDefinedVariablesScope scope(liDefinedVariables);
        cQelElement* pUnderobject = cQelElement::restoreXml(pChild, outStatus, liDefinedVariables);
        // Attached before the status is checked, so a subobject that came back together with an
        // error belongs to the list and is not lost.
        if (pUnderobject != nullptr) appendRead(pUnderobject);
        if (outStatus < 0) return;
    }
    // A positive status: the short list is kept, and isValidQelElement answers false for it.
    if (liUnderObjects.size() < 2) mergeStatus(outStatus, 2);
}

// The four code bits are not read here. uiBitsForCount tells what follows them: 0 means that no
// count is stored and two subobjects are read, otherwise it is the width of the count field.
void cList::restoreBitSubobjects(cReadBits& iBitStream, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 const cDomains& validDomains, cRoot* pNextRoot,
                                 unsigned int uiBitsForCount) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pNextRoot == nullptr || uiBitsForCount > 64) {
        mergeStatus(outStatus, -2);
        return;
    }
    unsigned long long ulCount = 2;
    if (uiBitsForCount != 0) {
        const long long lCount =
            cDomainNaturalNumberBit(uiBitsForCount).restoreIntegerValue(iBitStream, outStatus);
        if (outStatus < 0) return;
        ulCount = static_cast<unsigned long long>(lCount);
    }
    // Every subobject takes bits of the stream, so a large count ends with
    // the stream: the room grows with the subobjects read, doubling up to
    // the count, and ends at the count exactly.
    liUnderObjects.reserve(static_cast<std::size_t>(std::min(ulCount, kFirstRoom)));
    const cStoredVectorDomains::cReadingScope domainsScope(validDomains);
    for (unsigned long long ulRead = 0; ulRead < ulCount; ++ulRead) {
        // A count of 3000 makes room for 1024, then 2048, then 3000 entries, while a huge count in
        // a damaged stream claims only 1024 places before anything has been read.
        if (liUnderObjects.size() == liUnderObjects.capacity()) {
            liUnderObjects.reserve(static_cast<std::size_t>(
                std::min<unsigned long long>(ulCount, 2 * liUnderObjects.size())));
        }
        // What one subobject defines stays out of the next one's sight.
        const cDefinedVariablesScope scope(liDefinedVariables);
        cQelElement* pUnderobject = cQelElement::restoreInternal(
            iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
        // A null result is not appended, so the list can end up shorter than ulCount.
        if (pUnderobject != nullptr) appendRead(pUnderobject);
        if (outStatus < 0) return;
    }
}

// Copying and comparison

cQelElement* cList::copyInternal(unsigned int uiObjectPoint) const {
    if (uiObjectPoint != 0) {
        const cQelElement* pEntry = findObjectPoint(uiObjectPoint);
        return pEntry != nullptr ? pEntry->copyInternal(uiObjectPoint) : nullptr;
    }
    cList* pCopy = new cList(*this);
    pCopy->liUnderObjects.reserve(liUnderObjects.size());
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr) {
            // The null keeps its place, so positions in the copy match those in the original.
            pCopy->liUnderObjects.push_back(nullptr);
            continue;
        }
        cQelElement* pEntryCopy = pEntry->copyInternal(0);
        if (pEntryCopy == nullptr) {
            // All or nothing: when one entry cannot be copied, the partial copy is given up and
            // the caller gets null.
            pCopy->deleteObject();
            return nullptr;
        }
        setSuperiorLink(pEntryCopy, pCopy);
        pCopy->liUnderObjects.push_back(pEntryCopy);
    }
    // Run once after the last entry, since the loop sets only links and places.
    pCopy->updateAllCounters();
    return pCopy;
}

cQelElement* cList::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    // Point 0 uses the copy constructor alone, without the copying of entries that copyInternal
    // adds.
    if (uiElementPoint == 0) return new cList(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

bool cList::equalElementInternal(const cQelElement& ofQelElement, tMapRoots&, tMapElements&,
                                 bool) const {
    // Compares the type only; the entries and their number play no part in this answer.
    return ofQelElement.getType() == getType();
}

// Subobjects

cList::tEntry cList::entryAt(unsigned int uiPosition) {
    // Turns a 1-based position into an iterator. Among three entries, 1 gives the first, while 0
    // and 4 give end(), which reads as "no such entry" for a lookup and as "append" for an
    // insertion.
    if (uiPosition == 0 || uiPosition > liUnderObjects.size()) return liUnderObjects.end();
    return std::next(liUnderObjects.begin(), uiPosition - 1);
}

unsigned int cList::getNumberOfUnderobjects() const {
    return static_cast<unsigned int>(liUnderObjects.size());
}

cQelElement* cList::getUnderobject(unsigned int uiPosition) {
    const tEntry itEntry = entryAt(uiPosition);
    // Null can mean a position outside the list or an empty entry at that position.
    return itEntry != liUnderObjects.end() ? *itEntry : nullptr;
}

std::list<cQelElement*> cList::getUnderobjects(unsigned int uiFirst, unsigned int uiNumber) {
    // A first position of 0 counts as 1, and a number of 0 means up to the end. From A, B, C, D,
    // first 2 and number 2 give B and C; null entries are passed on too.
    if (uiFirst == 0) uiFirst = 1;
    std::list<cQelElement*> liEntries;
    for (tEntry itEntry = entryAt(uiFirst); itEntry != liUnderObjects.end(); ++itEntry) {
        if (uiNumber != 0 && liEntries.size() == uiNumber) break;
        liEntries.push_back(*itEntry);
    }
    return liEntries;
}

bool cList::addUnderobject(cQelElement* pUnderobject, unsigned int uiPosition) {
    return addUnderobjects({pUnderobject}, uiPosition) == 1;
}

unsigned int cList::addUnderobjects(std::list<cQelElement*> liUnderobjects,
                                    unsigned int uiPosition) {
    // Every element is cut from its former superior before the position is
    // taken, since that may be this list.
    bool bThisOrAbove = false;
    const std::vector<cQelElement*> vecAdded = newSubobjects(liUnderobjects, bThisOrAbove);
    for (cQelElement* pElement : vecAdded) detachFromSuperior(pElement);
    // Collects the counts of the added elements alone, so the counters can be adjusted by the
    // difference instead of being counted anew.
    cQelObjectCounts change;
    for (cQelElement* pElement : vecAdded) {
        setSuperiorLink(pElement, this);
        addEntryCounts(change, pElement);
    }
    change.evalueAllQelElements();
    if (uiPosition == 0) uiPosition = 1;
    const unsigned int uiAdded = static_cast<unsigned int>(vecAdded.size());
    // Position 1 puts the elements in front and one past the end appends them. Moving A to
    // position 3 within A, B, C first leaves B, C; position 3 then lies past the end, and the
    // result is B, C, A.
    liUnderObjects.insert(entryAt(uiPosition), vecAdded.begin(), vecAdded.end());
    updateAllCounters(change);
    return uiAdded;
}

// The range must lie inside the vector. Both delete methods check this first and also make sure
// that two entries remain.
void cList::dropEntries(tEntry itFirst, std::size_t uiCount, bool bDeleteOld) {
    // Taken out as one range, so that a range in the middle moves the
    // entries behind or before it once.
    const std::vector<cQelElement*> vecDropped(itFirst, itFirst + uiCount);
    cQelObjectCounts change;
    // Subtracted while the entries still exist, since they may be deleted further down.
    for (const cQelElement* pEntry : vecDropped) change -= countsAsEntry(pEntry);
    liUnderObjects.erase(itFirst, itFirst + uiCount);
    updateAllCounters(change);
    for (cQelElement* pEntry : vecDropped) {
        if (pEntry == nullptr) continue;
        // The link is cleared only if it points to this list. Without bDeleteOld the entry lives
        // on with no superior, and the caller has to look after it.
        if (pEntry->getSuperiorQelElement() == this) setSuperiorLink(pEntry, nullptr);
        if (bDeleteOld) pEntry->deleteObject();
    }
}

bool cList::deleteUnderobject(unsigned int uiPosition, bool bDeleteOld) {
    // Keeps the minimum of two entries. Position 0 is refused by the check below, whereas
    // deleteUnderobjects reads it as 1.
    if (liUnderObjects.size() <= 2) return false;
    const tEntry itEntry = entryAt(uiPosition);
    if (itEntry == liUnderObjects.end()) return false;
    dropEntries(itEntry, 1, bDeleteOld);
    return true;
}

bool cList::deleteUnderobjects(unsigned int uiFirst, unsigned int uiNumber, bool bDeleteOld) {
    if (uiFirst == 0) uiFirst = 1;
    const std::size_t uiEntries = liUnderObjects.size();
    if (uiFirst > uiEntries) return false;
    // With 5 entries, first 4 and number 9, two entries reach to the end, so two are removed and
    // three stay.
    const std::size_t uiToEnd = uiEntries - uiFirst + 1;
    const std::size_t uiRemoved =
        uiNumber == 0 ? uiToEnd : std::min<std::size_t>(uiNumber, uiToEnd);
    // Refuses the whole call, rather than removing fewer, if less than two entries would remain:
    // of 5 entries, removing 3 is allowed and removing 4 is not.
    if (uiRemoved + 1 >= uiEntries) return false;
    dropEntries(entryAt(uiFirst), uiRemoved, bDeleteOld);
    return true;
}

bool cList::replaceAllUnderobjects(std::list<cQelElement*> liUnderobjects, bool bDeleteOld) {
    bool bThisOrAbove = false;
    const std::vector<cQelElement*> vecNew = newSubobjects(liUnderobjects, bThisOrAbove);
    // Decided before any element is detached, so a refusal leaves the present entries in place.
    if (bThisOrAbove || vecNew.size() < 2) return false;
    // The new subobjects leave their places first, so that deleting the old
    // ones cannot reach them.
    for (cQelElement* pElement : vecNew) detachFromSuperior(pElement);
    while (!liUnderObjects.empty()) {
        cQelElement* pOld = liUnderObjects.back();
        // Each old entry leaves the vector and loses its link before it may be deleted, so the
        // list does not hold a pointer to a deleted element.
        liUnderObjects.pop_back();
        if (pOld == nullptr) continue;
        if (pOld->getSuperiorQelElement() == this) setSuperiorLink(pOld, nullptr);
        if (bDeleteOld) pOld->deleteObject();
    }
    for (cQelElement* pElement : vecNew) setSuperiorLink(pElement, this);
    // A fresh vector gives up the old capacity, so the room reserved next follows the new number
    // of entries and not a larger former one.
    liUnderObjects = tUnderObjects();
    liUnderObjects.reserve(vecNew.size());
    liUnderObjects.insert(liUnderObjects.end(), vecNew.begin(), vecNew.end());
    // Counted in full, since no former entry list remains to which a difference could be applied.
    updateAllCounters();
    return true;
}

}  // namespace qel
