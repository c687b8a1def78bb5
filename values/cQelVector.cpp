/*
 * Keeps the entries of a vector in one word: a few small whole numbers stand in the word itself,
 * and when an entry needs a variable, an undefined state or another kind of number, or there are
 * too many, the word points to a heap list instead. Accessors hide the form from readers, and
 * putEntry changes it when a write needs that. The vector registers with each variable it holds
 * and unregisters when the last entry holding it goes. Storing and restoring walk the entries
 * beside their domains, with a quicker way for runs of plain natural numbers.
 */
#include "values/cQelVector.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <typeinfo>

#include "elements/cDomainsInForce.h"
#include "elements/cQelElement.h"
#include "values/cDomainIntegerBasis.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/cTypeElement.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeVariable.h"
#include "values/cVariableNumberIndex.h"
#include "values/cVectorFields.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// Up to this many listed entries a vector finds its distinct variables by
// looking back over the entries instead of collecting them in a set.
constexpr std::size_t uiFewEntriesToScan = 16;

// A decimal integer in the int range, white space around it allowed.
bool readXmlInt(const char* szText, long long& lValue) {
    return readDecimalText(szText, INT_MIN, INT_MAX, lValue);
}

// The index that an XML child's "number" attribute names, if it has one.
// False, with the status, when the child is passed over (2) or the vector
// cannot be read (-2: an index that is no int at all).
bool readXmlIndex(const TiXmlElement* pChild, unsigned int& uiPosition, int& outStatus) {
    const char* szNumber = pChild->Attribute("number");
    if (szNumber == nullptr) return true;
    long long lNumber = 0;
    if (!readXmlInt(szNumber, lNumber)) {
        outStatus = -2;
        return false;
    }
    if (lNumber < 1) {
        mergeStatus(outStatus, 2);
        return false;
    }
    uiPosition = static_cast<unsigned int>(lNumber);
    return true;
}

// Only scalar domains answer isScalar, and only vector domains isVector.
const cDomainSingle* asScalar(const cDomain* pDomain) {
    return (pDomain != nullptr && pDomain->isScalar()) ? static_cast<const cDomainSingle*>(pDomain)
                                                       : nullptr;
}

// The field width of a natural-number domain of factor 1 whose value is
// its stored field (the two plain classes, not subclasses that could store
// otherwise), when every step up to its maximum is an exact double; else -1.
int plainNaturalBits(const cDomainSingle& domain, long long& lMaximum) {
    // The type records compared by address: a miss only takes the general way.
    const std::type_info& type = typeid(domain);
    const cDomainIntegerBasis* pNatural = nullptr;
    if (&type == &typeid(cDomainNaturalNumberBit)) {
        pNatural = static_cast<const cDomainNaturalNumberBit*>(&domain);
    } else if (&type == &typeid(cDomainNaturalNumber)) {
        pNatural = static_cast<const cDomainNaturalNumber*>(&domain);
    } else {
        return -1;
    }
    if (pNatural->getScalingFactor() != 1.0) return -1;
    const unsigned int uiBits = pNatural->getCompressedSizeForValue();
    lMaximum = pNatural->getMaximumUnscaled();
    // Below 2^52 a step, the step after it and the halves between them are exact doubles, which
    // plainNaturalField needs to pick the nearest one. The field limit also leaves room for the
    // flag bit that store puts below the field: 52 + 1 bits in a 64-bit word.
    if (uiBits > 52 || lMaximum < 0 || lMaximum >= (1LL << 52)) return -1;
    return static_cast<int>(uiBits);
}

// The field such a domain writes for the value: the nearest step (a tie
// toward zero) kept within 0 and the maximum, then within the field's.
unsigned long long plainNaturalField(double dValue, long long lMaximum,
                                     unsigned long long ulFieldMaximum) {
    long long lStep = 0;
    // NaN has to be caught here, as it fails both comparisons and would otherwise reach the
    // conversion below; it is stored as 0, like a negative number.
    if (std::isnan(dValue) || dValue <= 0.0) {
        lStep = 0;
    } else if (dValue >= static_cast<double>(lMaximum)) {
        lStep = lMaximum;
    } else {
        // The conversion cuts the fraction off, so dNear is the step below and dFar the one above.
        // For 2.5 both lie 0.5 away and the strict comparison keeps 2; for 2.7 the distances are
        // 0.7 and 0.3, and 3 is taken.
        const double dNear = static_cast<double>(toLongLongSaturated(dValue));
        const double dFar = dNear + 1;
        lStep = static_cast<long long>(
            std::fabs(dFar - dValue) < std::fabs(dNear - dValue) ? dFar : dNear);
    }
    // The field can be too narrow for the maximum. With a maximum of 9 and a field of 3 bits, 20
    // becomes 9 above and 7 here, the largest number the field holds, and not 1, the low bits of
    // 9.
    return std::min(static_cast<unsigned long long>(lStep), ulFieldMaximum);
}

// Whether the fields size and write the vector's numbers a run at a time:
// all entries in runs of plain natural numbers of factor 1, with maxima
// exact as doubles.
bool takesRuns(const cVectorFields& fields, unsigned int uiEntries) {
    // All entries must lie in runs, because a caller that takes this way handles nothing but runs:
    // a vector of 4 entries over runs covering 3 has to go entry by entry. The limits are those of
    // plainNaturalBits, so both ways choose the same step.
    return fields.getNumberOfRuns() > 0 && fields.getEntriesInRuns() == uiEntries &&
           fields.getWidestWholeField() <= 52 && fields.getLargestMaximum() < (1ULL << 52);
}

// The domain of the numbered type (set or matrix) with the largest number
// at or below uiDomainNumber, found in one pass over the entries.
template <class tType>
cDomain* findNumberedDomain(const cDomains& domains, unsigned int uiDomainNumber) {
    // Whether one was found is kept apart from its number, since 0 may itself be the number of a
    // domain. With domains numbered 1, 4 and 7, a request for 5 takes 4, one for 9 takes 7, and
    // one for 0 finds none and gives null.
    bool bFound = false;
    unsigned int uiBest = 0;
    const unsigned int uiEntries = domains.getNumberOfDomains();
    for (unsigned int uiEntry = 1; uiEntry <= uiEntries; ++uiEntry) {
        const tType* pType = dynamic_cast<const tType*>(domains.getType(uiEntry));
        if (pType == nullptr) continue;
        const unsigned int uiNumber = pType->getNumberOfDomain();
        if (uiNumber <= uiDomainNumber && (!bFound || uiNumber > uiBest)) {
            uiBest = uiNumber;
            bFound = true;
        }
    }
    return bFound ? domains.getDomainForElement(tType(uiBest)) : nullptr;
}

}  // namespace

#if UINTPTR_MAX == UINT64_MAX
// Millions of points and properties hold a vector each: keep it at three words.
static_assert(sizeof(cQelVector) == 24, "a vector is its vtable, its element and one word");
#endif

// Construction

cQelVector::cQelVector(unsigned int uiNumberOfElements, cQelElement* pDefiningElement)
    : pDefiningElement(pDefiningElement), uiStorage(uiEmptyInline) {
    // resetEntries asks whether there is an old list to free, so the word must already read as an
    // empty inline vector when it is called. That is why the constructors here set uiStorage
    // first.
    resetEntries(uiNumberOfElements);
}

cQelVector::cQelVector(const cQelVector& vector, cQelElement* pDefiningElement)
    : iVariableUser(vector),
      pDefiningElement(pDefiningElement != nullptr ? pDefiningElement : vector.pDefiningElement),
      uiStorage(uiEmptyInline) {
    // The copy becomes a user of the source's variables in its own right, as copyEntries registers
    // it with each of them. The size has to be set first, because copyEntries fills the entries
    // that exist and adds none.
    resetEntries(vector.getNumberOfElements());
    copyEntries(vector);
}

cQelVector::cQelVector(cReadBits& iBitStream, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables,
                       const cDomainVectorBasis* pVectorDomain,
                       const cDomainSingle* pDomainVariable, unsigned int uiNumberOfEntries)
    : pDefiningElement(nullptr), uiStorage(uiEmptyInline) {
    // A failed read shows only in outStatus. The vector exists then with the entries read so far,
    // and it has no defining element until setDefiningQelElement gives it one.
    restoreCompressed(iBitStream, outStatus, liDefinedVariables,
                      cVectorFields(pVectorDomain, pDomainVariable), uiNumberOfEntries);
}

cQelVector::cQelVector(cReadBits& iBitStream, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables, const cVectorFields& fields,
                       unsigned int uiNumberOfEntries)
    : pDefiningElement(nullptr), uiStorage(uiEmptyInline) {
    restoreCompressed(iBitStream, outStatus, liDefinedVariables, fields, uiNumberOfEntries);
}

cQelVector::cQelVector(const TiXmlElement* pXmlElement, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables)
    : pDefiningElement(nullptr), uiStorage(uiEmptyInline) {
    restoreXmlEntries(pXmlElement, outStatus, liDefinedVariables);
}

void cQelVector::dropListedEntries() {
    // Only for a listed vector, since the word is deleted as a pointer without asking.
    // Unregistering comes first, as it finds the variables through the list. The word still holds
    // the old address afterwards, so no entry may be read after this call.
    unregisterAll();
    delete listedEntries();
}

// Variable users

cQelElement* cQelVector::getVariableUsingQelElement() const {
    return pDefiningElement;
}

bool cQelVector::deleteVariable(cQelVariable* pVariable) {
    if (pVariable == nullptr) return false;
    // Read before anything changes, since the variable is about to go. Its last number stays
    // behind in every entry that held it: a variable of value 7 at positions 1 and 3 leaves 7 in
    // both.
    const double dLastValue = pVariable->isSet() ? pVariable->getValue() : 0.0;
    if (!isListed()) return true;
    for (tEntry& entry : *listedEntries()) {
        if (entry.type == VARIABLE && entry.pVariable == pVariable) {
            entry = tEntry{dLastValue, nullptr, VALUE};
        }
    }
    return true;
}

// Entry access

bool cQelVector::isValidPosition(unsigned int uiPosition) const {
    return uiPosition >= 1 && uiPosition <= getNumberOfElements();
}

bool cQelVector::isVariable(unsigned int uiPosition) const {
    return isValidPosition(uiPosition) && getEntryType(uiPosition) == VARIABLE;
}

bool cQelVector::isUsedVariable(const cQelVariable* pVariable) const {
    if (pVariable == nullptr || !isListed()) return false;
    for (const tEntry& entry : *listedEntries()) {
        if (entry.type == VARIABLE && entry.pVariable == pVariable) return true;
    }
    return false;
}

bool cQelVector::hasVariables() const {
    if (!isListed()) return false;
    for (const tEntry& entry : *listedEntries()) {
        if (entry.type == VARIABLE) return true;
    }
    return false;
}

std::set<cQelVariable*> cQelVector::getUsedVariables() {
    std::set<cQelVariable*> setVariables;
    if (!isListed()) return setVariables;
    for (const tEntry& entry : *listedEntries()) {
        if (entry.type == VARIABLE) setVariables.insert(entry.pVariable);
    }
    return setVariables;
}

bool cQelVector::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    bool bReplaced = true;
    for (unsigned int uiPosition = 1; uiPosition <= getNumberOfElements(); ++uiPosition) {
        if (isVariable(uiPosition) && entryVariable(uiPosition - 1) == pVariableOld) {
            // setVariable registers with the new variable and leaves the old one when its last
            // entry goes. When the old variable is not held at all, nothing fails and the answer
            // is true.
            bReplaced = setVariable(uiPosition, pVariableNew) && bReplaced;
        }
    }
    return bReplaced;
}

double cQelVector::getValue(unsigned int uiPosition) const {
    if (!isListed()) {
        // Entries kept in the vector itself are numbers.
        return (uiPosition >= 1 && uiPosition <= inlineCount()) ? inlineEntry(uiPosition - 1) : 0.0;
    }
    return listedValue(uiPosition);
}

double cQelVector::listedValue(unsigned int uiPosition) const {
    if (!isValidPosition(uiPosition)) return 0.0;
    const unsigned int uiIndex = uiPosition - 1;
    const eVectorType type = getEntryType(uiPosition);
    if (type == VALUE) return entryValue(uiIndex);
    if (type == VARIABLE) return entryVariable(uiIndex)->getValue();
    // An undefined entry reads as the null value of its domain.
    if (pDefiningElement != nullptr) {
        // The domains are asked in turn: the one in force for the element, then the standard
        // domain of the vector's type, and plain 0 if neither answers. A domain with fewer
        // elements than the position, or whose element there is no scalar, passes the question on.
        // An undefined third entry under a two-element domain is thus answered by the standard
        // domain, if that has a third element.
        const cDomainsInForce domainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALID);
        const cDomains& domains = domainsInForce.get();
        const cDomainVectorBasis* pDomain = findVectorDomain(domains);
        if (pDomain != nullptr && pDomain->getNumberOfElements() >= uiPosition) {
            const cDomainSingle* pScalar = asScalar(pDomain->getElementDomain(uiPosition));
            if (pScalar != nullptr) return pScalar->getNull();
        }
    }
    const std::unique_ptr<cDomain> pStandard(getStandardDomain());
    const cDomainVectorBasis* pStandardVector = asVectorDomain(pStandard.get());
    if (pStandardVector != nullptr && pStandardVector->getNumberOfElements() >= uiPosition) {
        const cDomainSingle* pScalar = asScalar(pStandardVector->getElementDomain(uiPosition));
        if (pScalar != nullptr) return pScalar->getNull();
    }
    return 0.0;
}

bool cQelVector::setValue(unsigned int uiPosition, double dValue) {
    if (!isValidPosition(uiPosition)) return false;
    releaseVariableOf(uiPosition);
    putEntry(uiPosition - 1, VALUE, dValue, nullptr);
    return true;
}

bool cQelVector::setUndefined(unsigned int uiPosition) {
    if (!isValidPosition(uiPosition)) return false;
    releaseVariableOf(uiPosition);
    // An undefined entry can only stand in a list, so this moves an inline vector to the heap; its
    // other entries keep their numbers.
    putEntry(uiPosition - 1, UNDEFINED, 0.0, nullptr);
    return true;
}

cQelVariable* cQelVector::getVariable(unsigned int uiPosition) {
    return isVariable(uiPosition) ? entryVariable(uiPosition - 1) : nullptr;
}

bool cQelVector::setVariable(unsigned int uiPosition, cQelVariable* pVariable) {
    if (!isValidPosition(uiPosition) || pVariable == nullptr) return false;
    const unsigned int uiIndex = uiPosition - 1;
    // The variable that is already there must not be released first: if this were its only entry,
    // the vector would leave the variable's users just to join them again.
    if (!(getEntryType(uiPosition) == VARIABLE && entryVariable(uiIndex) == pVariable)) {
        releaseVariableOf(uiPosition);
    }
    putEntry(uiIndex, VARIABLE, entryValue(uiIndex), pVariable);
    pVariable->registerUsingElement(this);
    return true;
}

void cQelVector::releaseVariableOf(unsigned int uiPosition) {
    const unsigned int uiIndex = uiPosition - 1;
    if (getEntryType(uiPosition) != VARIABLE) return;
    cQelVariable* pVariable = entryVariable(uiIndex);
    // The entry is turned into a number before the question is asked, or it would count itself and
    // the vector would stay registered. With one variable at positions 1 and 3, releasing 1 keeps
    // the registration because 3 still holds it, and releasing 3 ends it.
    putEntry(uiIndex, VALUE, entryValue(uiIndex), nullptr);
    if (!isUsedVariable(pVariable)) pVariable->unregisterUsingElement(this);
}

// Leaves each variable once, however many entries hold it. The entries keep their pointers, so the
// caller has to discard or reset them straight away, as clearEntries and dropListedEntries do.
void cQelVector::unregisterAll() {
    if (!isListed()) return;
    const std::vector<tEntry>& vecEntries = *listedEntries();
    if (vecEntries.size() > uiFewEntriesToScan) {
        for (cQelVariable* pVariable : getUsedVariables()) pVariable->unregisterUsingElement(this);
        return;
    }
    // A few entries: each variable where it is first held, without a set.
    for (auto itEntry = vecEntries.begin(); itEntry != vecEntries.end(); ++itEntry) {
        if (itEntry->type != VARIABLE) continue;
        cQelVariable* pVariable = itEntry->pVariable;
        const bool bHeldBefore =
            std::any_of(vecEntries.begin(), itEntry, [pVariable](const tEntry& entry) {
                return entry.type == VARIABLE && entry.pVariable == pVariable;
            });
        if (!bHeldBefore) pVariable->unregisterUsingElement(this);
    }
}

void cQelVector::clearEntries(unsigned int uiNumberOfElements) {
    if (isListed()) unregisterAll();
    resetEntries(uiNumberOfElements);
}

void cQelVector::setNumberOfElements(unsigned int uiNumberOfElements) {
    while (getNumberOfElements() > uiNumberOfElements) {
        // The last entry may be the only one with its variable, so it is released while it still
        // exists; dropLastEntry looks at no variable. Going from 5 entries to 3 releases and drops
        // 5, then 4.
        releaseVariableOf(getNumberOfElements());
        dropLastEntry();
    }
    while (getNumberOfElements() < uiNumberOfElements) appendZero();
}

// Entry storage

cQelVector::eVectorType cQelVector::getEntryType(unsigned int uiPosition) const {
    // Positions count from 1 and list indices from 0. Nothing is checked here: a listed vector
    // needs a position that isValidPosition accepts, while an inline one answers VALUE for any.
    return isListed() ? (*listedEntries())[uiPosition - 1].type : VALUE;
}

double cQelVector::entryValue(unsigned int uiIndex) const {
    return isListed() ? (*listedEntries())[uiIndex].dValue : inlineEntry(uiIndex);
}

cQelVariable* cQelVector::entryVariable(unsigned int uiIndex) const {
    return isListed() ? (*listedEntries())[uiIndex].pVariable : nullptr;
}

void cQelVector::putEntry(unsigned int uiIndex, eVectorType type, double dValue,
                          cQelVariable* pVariable) {
    // A number goes into the word when it fits; otherwise, and for a variable or an undefined
    // entry, the whole vector is listed. A listed vector stays so here, even when its last such
    // entry becomes a small whole number again; resetEntries is what brings it back into the word.
    if (!isListed() && type == VALUE && putInline(uiIndex, dValue)) return;
    listEntries();
    (*listedEntries())[uiIndex] = tEntry{dValue, pVariable, type};
}

bool cQelVector::putInline(unsigned int uiIndex, double dValue) {
    // The conversion below drops a fraction and has no defined result for a number out of range,
    // so it may follow only after this check.
    if (!isInlineNumber(dValue)) return false;
    setInlineEntry(uiIndex, static_cast<std::int32_t>(dValue));
    return true;
}

void cQelVector::listEntries(unsigned int uiMoreRoom) {
    if (isListed()) return;
    // The inline numbers share the word with the later pointer, so they are all copied out before
    // it is overwritten. Room for them and for what the caller adds is reserved at once, so that
    // the push in appendZero finds its place ready.
    const unsigned int uiCount = inlineCount();
    auto* pEntries = new std::vector<tEntry>();
    pEntries->reserve(uiCount + uiMoreRoom);
    for (unsigned int uiIndex = 0; uiIndex < uiCount; ++uiIndex) {
        pEntries->push_back(tEntry{static_cast<double>(inlineEntry(uiIndex)), nullptr, VALUE});
    }
    uiStorage = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pEntries));
}

void cQelVector::resetEntries(unsigned int uiNumberOfElements) {
    if (uiNumberOfElements > uiMaxEntries) throw std::bad_alloc();
    // The old list is freed at the very end: if the new one cannot be allocated, the word still
    // points to valid entries. Its variables are not unregistered here; clearEntries does that
    // before it calls.
    std::vector<tEntry>* pOld = isListed() ? listedEntries() : nullptr;
    if (uiNumberOfElements <= uiInlineEntries) {
        uiStorage = uiEmptyInline;
        setInlineCount(uiNumberOfElements);
    } else {
        auto* pEntries = new std::vector<tEntry>(uiNumberOfElements, tEntry{0.0, nullptr, VALUE});
        uiStorage = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pEntries));
    }
    delete pOld;
}

void cQelVector::dropLastEntry() {
    if (isListed()) {
        listedEntries()->pop_back();
        return;
    }
    const unsigned int uiCount = inlineCount();
    // The field is zeroed before the count goes down, so that no old number stays in the part of
    // the word beyond the count. There must be an entry to drop: with a count of 0, uiCount - 1
    // would wrap around.
    setInlineEntry(uiCount - 1, 0);
    setInlineCount(uiCount - 1);
}

void cQelVector::appendZero() {
    const unsigned int uiCount = getNumberOfElements();
    if (uiCount + 1u > uiMaxEntries) throw std::bad_alloc();
    if (isListed() || uiCount >= uiInlineEntries) {
        listEntries(1);
        listedEntries()->push_back(tEntry{0.0, nullptr, VALUE});
        return;
    }
    setInlineEntry(uiCount, 0);
    setInlineCount(uiCount + 1);
}

void cQelVector::appendOtherValue(double dValue) {
    // The entry is made as a zero and then overwritten, so that putEntry alone decides whether the
    // number fits in the word or the vector has to be listed.
    appendZero();
    putEntry(getNumberOfElements() - 1, VALUE, dValue, nullptr);
}

void cQelVector::copyEntries(const cQelVector& source) {
    // Numbers kept in both vectors themselves are copied as they are.
    if (!isListed() && !source.isListed() && inlineCount() == source.inlineCount()) {
        uiStorage = source.uiStorage;
        return;
    }
    // The number of entries is not adapted here: the caller has set it to the source's. Once one
    // side is listed the copy goes entry by entry, because each variable has to learn of its new
    // user.
    for (unsigned int uiPosition = 1; uiPosition <= getNumberOfElements(); ++uiPosition) {
        copyEntry(uiPosition, source);
    }
}

void cQelVector::copyEntry(unsigned int uiPosition, const cQelVector& source) {
    if (source.isVariable(uiPosition)) {
        setVariable(uiPosition, source.entryVariable(uiPosition - 1));
    } else {
        // An undefined source entry arrives as the number it reads as, which may be the null value
        // of a domain.
        setValue(uiPosition, source.getValue(uiPosition));
    }
}

cQelElement* cQelVector::getDefiningQelElement() const {
    return pDefiningElement;
}

char cQelVector::getDefiningType() const {
    return (pDefiningElement != nullptr) ? pDefiningElement->getType() : '\0';
}

// Domains

cDomainVectorBasis* cQelVector::asVectorDomain(cDomain* pDomain) {
    if (pDomain == nullptr || !pDomain->isVector()) return nullptr;
    return static_cast<cDomainVectorBasis*>(pDomain);
}

cDomainVectorBasis* cQelVector::getVectorElementDomain(cDomain* pDomain, unsigned int uiPosition) {
    cDomainVectorBasis* pVector = asVectorDomain(pDomain);
    // Serves domains whose elements are vectors in turn; null comes back when either the domain or
    // its element at the position is no vector.
    return (pVector != nullptr) ? asVectorDomain(pVector->getElementDomain(uiPosition)) : nullptr;
}

cDomain* cQelVector::findSetDomain(const cDomains& domains, unsigned int uiDomainNumber) {
    return findNumberedDomain<cTypeQelSet>(domains, uiDomainNumber);
}

cDomain* cQelVector::findMatrixDomain(const cDomains& domains, unsigned int uiDomainNumber) {
    return findNumberedDomain<cTypeQelMatrix>(domains, uiDomainNumber);
}

cDomainVectorBasis* cQelVector::findVectorDomain(const cDomains& domains) const {
    const std::unique_ptr<cTypeElement> pType(getElementType());
    if (pType == nullptr) return nullptr;
    return asVectorDomain(domains.getDomainForElement(*pType));
}

cDomainVectorBasis* cQelVector::getDomain() const {
    if (pDefiningElement == nullptr) return nullptr;
    return findVectorDomain(
        cDomainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALID).get());
}

cDomainVectorBasis* cQelVector::getValueDomain() const {
    if (pDefiningElement == nullptr) return nullptr;
    return findVectorDomain(
        cDomainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALUE).get());
}

cDomain* cQelVector::getDomain(unsigned int uiPosition) const {
    if (!isValidPosition(uiPosition) || pDefiningElement == nullptr) return nullptr;
    cDomainVectorBasis* pDomain = getDomain();
    if (pDomain == nullptr || pDomain->getNumberOfElements() < uiPosition) return nullptr;
    return pDomain->getElementDomain(uiPosition);
}

cDomain* cQelVector::getStandardDomain() const {
    const std::unique_ptr<cTypeElement> pType(getElementType());
    return (pType != nullptr) ? pType->getStandardDomain() : nullptr;
}

cDomainSingle* cQelVector::getVariableDomain() const {
    const cTypeVariable typeVariable;
    cDomain* pDomain = nullptr;
    if (pDefiningElement != nullptr) {
        const cDomainsInForce domainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALUE);
        const cDomains& domains = domainsInForce.get();
        const cDomain* pFound = asScalar(domains.getDomainForElement(typeVariable));
        // The list keeps its domain and the caller gets a copy. The result thus belongs to the
        // caller whether it was cloned or is the standard domain, and findStoreDomains puts it
        // into a unique_ptr for that reason.
        if (pFound != nullptr) pDomain = pFound->clone();
    }
    if (pDomain == nullptr) pDomain = typeVariable.getStandardDomain();
    cDomainSingle* pScalar = dynamic_cast<cDomainSingle*>(pDomain);
    if (pScalar == nullptr) delete pDomain;
    return pScalar;
}

unsigned int cQelVector::getFittedNumberOfElements(const cDomainVectorBasis& domain) const {
    return domain.getNumberOfElements();
}

void cQelVector::setDefiningQelElement(cQelElement* pNewDefiningElement, bool bCheckDomains) {
    pDefiningElement = pNewDefiningElement;
    if (bCheckDomains && pDefiningElement != nullptr) fitToDomain();
}

void cQelVector::fitToDomain() {
    const cDomainsInForce domainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALID);
    const cDomains& domains = domainsInForce.get();
    const cDomainVectorBasis* pDomain = findVectorDomain(domains);
    if (pDomain == nullptr) return;
    // The rounded vector is an object of its own, so it still holds the values and variables while
    // clearEntries empties this one. A null result, like a missing domain above, leaves the
    // entries as they are.
    const std::unique_ptr<cQelVector> pRounded(pDomain->round(*this));
    if (pRounded == nullptr) return;
    const unsigned int uiCount = getFittedNumberOfElements(*pDomain);
    clearEntries(uiCount);
    for (unsigned int uiPosition = 1; uiPosition <= uiCount; ++uiPosition) {
        if (pRounded->isVariable(uiPosition)) {
            setVariable(uiPosition, pRounded->getVariable(uiPosition));
        } else {
            setValue(uiPosition, pRounded->getValue(uiPosition));
        }
    }
}

// Compressed form

struct cQelVector::tStoreDomains {
    // The first two members own what pVectorDomain only points to: an entry of the domains in
    // force, or the standard domain. The struct must therefore outlive each use of that pointer.
    std::optional<cDomainsInForce> domains;
    std::unique_ptr<cDomain> pStandardDomain;
    const cDomainVectorBasis* pVectorDomain = nullptr;
    std::unique_ptr<cDomainSingle> pVariableDomain;
};

void cQelVector::findStoreDomains(tStoreDomains& storeDomains) const {
    if (pDefiningElement != nullptr) {
        storeDomains.domains.emplace(*pDefiningElement, cDomainsInForce::edKind::VALUE);
        storeDomains.pVectorDomain = findVectorDomain(storeDomains.domains->get());
    }
    // The standard domain steps in both when there is no defining element and when its domains
    // have none for this type. If that is no vector domain either, the pointer stays null and the
    // callers give up: the size is 0 and store returns false.
    if (storeDomains.pVectorDomain == nullptr) {
        storeDomains.pStandardDomain.reset(getStandardDomain());
        storeDomains.pVectorDomain = asVectorDomain(storeDomains.pStandardDomain.get());
    }
    storeDomains.pVariableDomain.reset(getVariableDomain());
}

unsigned long long cQelVector::getCompressedSize() const {
    tStoreDomains storeDomains;
    findStoreDomains(storeDomains);
    if (storeDomains.pVectorDomain == nullptr || storeDomains.pVariableDomain == nullptr) return 0;
    return getCompressedSize(*storeDomains.pVectorDomain, *storeDomains.pVariableDomain);
}

unsigned long long cQelVector::getCompressedSize(const cDomainVectorBasis& vectorDomain,
                                                 const cDomainSingle& variableDomain) const {
    unsigned long long ulBits = 0;
    for (unsigned int uiPosition = 1; uiPosition <= getNumberOfElements(); ++uiPosition) {
        const cDomain* pElementDomain = vectorDomain.getElementDomain(uiPosition);
        if (pElementDomain == nullptr) continue;
        // One flag bit tells a variable from a value. Three values in 7-bit fields take 3 * (1 +
        // 7) = 24 bits; with a 10-bit variable number in the second place it is 8 + 11 + 8 = 27.
        // Positions without a domain count nothing, as store passes over them too.
        ulBits += 1;
        if (isVariable(uiPosition)) {
            ulBits += variableDomain.getCompressedSizeForValue();
        } else if (const cDomainSingle* pScalar = asScalar(pElementDomain)) {
            ulBits += pScalar->getCompressedSizeForValue();
        }
    }
    return ulBits;
}

bool cQelVector::store(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const {
    tStoreDomains storeDomains;
    findStoreDomains(storeDomains);
    if (storeDomains.pVectorDomain == nullptr || storeDomains.pVariableDomain == nullptr) {
        return false;
    }
    return store(stream, cRestBits, uiRestBitPosition, *storeDomains.pVectorDomain,
                 *storeDomains.pVariableDomain);
}

bool cQelVector::store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                       const cDomainVectorBasis& vectorDomain,
                       const cDomainSingle& variableDomain) const {
    const char cVariableBit = 1;
    const char cValueBit = 0;
    for (unsigned int uiPosition = 1; uiPosition <= getNumberOfElements(); ++uiPosition) {
        const cDomain* pElementDomain = vectorDomain.getElementDomain(uiPosition);
        if (pElementDomain == nullptr) continue;
        if (isVariable(uiPosition)) {
            // A variable is stored by its present value, which restoreVariableEntry takes as the
            // number to find it by. The variables must therefore carry their numbers before the
            // vector is stored.
            if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, &cVariableBit, 1) ||
                !variableDomain.storeValue(entryVariable(uiPosition - 1)->getValue(), stream,
                                           cRestBits, uiRestBitPosition)) {
                return false;
            }
            continue;
        }
        const cDomainSingle* pScalar = asScalar(pElementDomain);
        if (pScalar == nullptr) return false;
        // A plain natural number goes out with its flag bit in one field.
        long long lMaximum = 0;
        const int iBits = plainNaturalBits(*pScalar, lMaximum);
        if (iBits >= 0) {
            const unsigned int uiBits = static_cast<unsigned int>(iBits);
            // The flag takes the lowest bit, which is written first, so that a reader meets it
            // before the field. The number 5 in a 7-bit field becomes 5 << 1 = 10, written as 8
            // bits.
            const unsigned long long ulFlagged =
                (plainNaturalField(getValue(uiPosition), lMaximum, (1ULL << uiBits) - 1) << 1) |
                static_cast<unsigned long long>(cValueBit);
            if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulFlagged,
                                   static_cast<unsigned char>(uiBits + 1))) {
                return false;
            }
            continue;
        }
        // Other domains write their fields themselves, so the flag goes out alone before them. An
        // undefined entry, here as in the plain case above, is written as the number getValue
        // gives and carries no mark of its own in the stream.
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, &cValueBit, 1) ||
            !pScalar->storeValue(getValue(uiPosition), stream, cRestBits, uiRestBitPosition)) {
            return false;
        }
    }
    return true;
}

unsigned long long cQelVector::getCompressedSize(const cVectorFields& fields) const {
    if (fields.getVectorDomain() == nullptr || fields.getVariableDomain() == nullptr) return 0;
    // Inline entries are numbers: each takes its flag bit and its field.
    if (!isListed() && takesRuns(fields, inlineCount())) {
        unsigned long long ulBits = 0;
        for (std::size_t uiRun = 0; uiRun < fields.getNumberOfRuns(); ++uiRun) {
            ulBits += fields.getBitsOfRun(uiRun);
        }
        return ulBits;
    }
    return getCompressedSize(*fields.getVectorDomain(), *fields.getVariableDomain());
}

bool cQelVector::store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                       const cVectorFields& fields, unsigned int uiLeadingField,
                       unsigned char uiLeadingBits) const {
    if (fields.getVectorDomain() == nullptr || fields.getVariableDomain() == nullptr) return false;
    // Inline entries are small whole numbers, written as their domains write them.
    if (!isListed() && takesRuns(fields, inlineCount())) {
        // plainNaturalField rounds and limits here as in the general store, so a negative inline
        // number becomes 0 in both and the bits come out the same.
        const auto fieldOf = [this](unsigned int uiEntry, unsigned long long ulMax,
                                    std::uint64_t ulMask) {
            return plainNaturalField(static_cast<double>(inlineEntry(uiEntry)),
                                     static_cast<long long>(ulMax), ulMask);
        };
        for (std::size_t uiRun = 0; uiRun < fields.getNumberOfRuns(); ++uiRun) {
            unsigned long long ulWord = fields.makeRun(uiRun, fieldOf);
            unsigned int uiBits = fields.getBitsOfRun(uiRun);
            // A leading field without bits above its width joins the first
            // run: the bits are those of the two stores one after the other.
            if (uiRun == 0 && uiLeadingBits > 0) {
                // The leading field is placed below the run, where it is written first: the field
                // 3 in 8 bits before a run of 24 gives (ulWord << 8) | 3 in 32 bits. Bits above
                // its width would run into the first entry, and shifting a 32-bit number by 32 or
                // more is undefined, so such fields are stored alone.
                if (uiLeadingBits < 32 && (uiLeadingField >> uiLeadingBits) == 0 &&
                    uiLeadingBits + uiBits <= 56) {
                    ulWord = (ulWord << uiLeadingBits) | uiLeadingField;
                    uiBits += uiLeadingBits;
                } else if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiLeadingField,
                                              uiLeadingBits)) {
                    return false;
                }
            }
            if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulWord,
                                   static_cast<unsigned char>(uiBits))) {
                return false;
            }
        }
        return true;
    }
    if (uiLeadingBits > 0 &&
        !nBitStream::store(stream, cRestBits, uiRestBitPosition, uiLeadingField, uiLeadingBits)) {
        return false;
    }
    return store(stream, cRestBits, uiRestBitPosition, *fields.getVectorDomain(),
                 *fields.getVariableDomain());
}

cQelVariable* cQelVector::findVariable(const std::list<cQelVariable*>& liDefinedVariables,
                                       long long lNumber) {
    return cVariableNumberIndex::find(liDefinedVariables, lNumber);
}

void cQelVector::restoreCompressed(cReadBits& iBitStream, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables,
                                   const cVectorFields& fields, unsigned int uiNumberOfEntries) {
    if (!iBitStream.getStream().good()) {
        outStatus = -1;
        return;
    }
    if (!fields.isUsable()) {
        outStatus = -2;
        return;
    }
    // Planned runs cover every entry of the vector domain.
    unsigned int uiCount = uiNumberOfEntries;
    if (uiCount == 0) {
        uiCount = fields.getNumberOfRuns() > 0 ? fields.getEntriesInRuns()
                                               : fields.getVectorDomain()->getNumberOfElements();
    }
    // The vector grows entry by entry: every entry costs at least one bit, so
    // a count from the stream cannot allocate beyond what the stream holds.
    unsigned int uiPosition = 1;
    // Three ways are tried from quick to general: the whole vector into the word, then whole runs,
    // then single entries. Each goes on from where the one before stopped, so a refused run must
    // leave the stream where it was.
    if (uiCount == fields.getEntriesInRuns() && restoreInline(iBitStream, fields, uiCount)) return;
    if (uiCount == fields.getEntriesInRuns()) {
        const auto append = [this](unsigned long long ulNumber, double dScale) {
            appendNaturalNumber(ulNumber, dScale);
        };
        for (std::size_t uiRun = 0; uiRun < fields.getNumberOfRuns(); ++uiRun) {
            // Only complete runs move the position. With runs of 3 and 2 entries, a refused second
            // run leaves uiPosition at 4, and the loop below reads entries 4 and 5 singly, where
            // variables can be taken as well as numbers. A refused run must have appended nothing,
            // since entries are added at the end.
            if (!fields.readRun(iBitStream, uiRun, append)) break;
            uiPosition += fields.getEntriesOfRun(uiRun);
        }
    }
    for (; uiPosition <= uiCount; ++uiPosition) {
        if (!restoreEntry(iBitStream, outStatus, liDefinedVariables, fields, uiPosition)) return;
    }
}

bool cQelVector::restoreInline(cReadBits& iBitStream, const cVectorFields& fields,
                               unsigned int uiCount) {
    // Fields of up to 19 bits hold whole numbers that the word takes as they are.
    if (uiCount > uiInlineEntries || fields.getNumberOfRuns() != 1 ||
        fields.getWidestWholeField() >= uiInlineBits) {
        return false;
    }
    // The word is built aside, each number uiInlineBits above the one before, and replaces
    // uiStorage only when the whole run was read. The vector must be inline at this point, since
    // the address of a list would be lost.
    std::uint64_t uiWord = uiEmptyInline | (std::uint64_t{uiCount} << uiCountShift);
    unsigned int uiShift = uiFirstEntryBit;
    const auto put = [&uiWord, &uiShift](unsigned long long ulNumber, double) {
        uiWord |= ulNumber << uiShift;
        uiShift += uiInlineBits;
    };
    if (!fields.readRun(iBitStream, 0, put)) return false;
    uiStorage = uiWord;
    return true;
}

bool cQelVector::restoreEntry(cReadBits& iBitStream, int& outStatus,
                              std::list<cQelVariable*>& liDefinedVariables,
                              const cVectorFields& fields, unsigned int uiPosition) {
    unsigned int uiBit = 0;
    // A stream that ends early stops the vector; the entries appended up to here stay in it.
    if (iBitStream.readBits(uiBit, 1) != 1) {
        outStatus = -2;
        return false;
    }
    if (uiBit != 0) {
        return restoreVariableEntry(iBitStream, outStatus, liDefinedVariables,
                                    *fields.getVariableNumberDomain());
    }
    const cDomainSingle* pScalar = asScalar(fields.getVectorDomain()->getElementDomain(uiPosition));
    if (pScalar == nullptr) {
        outStatus = -2;
        return false;
    }
    int iStatus = 0;
    const double dValue = pScalar->restoreValue(iBitStream, iStatus);
    if (iStatus < 0) {
        outStatus = iStatus;
        return false;
    }
    appendValue(dValue);
    return true;
}

bool cQelVector::restoreVariableEntry(cReadBits& iBitStream, int& outStatus,
                                      std::list<cQelVariable*>& liDefinedVariables,
                                      const cDomainIntegerBasis& variableDomain) {
    int iStatus = 0;
    const long long lNumber = variableDomain.restoreIntegerValue(iBitStream, iStatus);
    if (iStatus < 0) {
        outStatus = iStatus;
        return false;
    }
    // The entry is appended before the variable is looked up, so that an unknown number still
    // takes its place: it stays 0, a status of 2 is merged in, and the entries after it keep their
    // positions.
    appendZero();
    cQelVariable* pVariable = findVariable(liDefinedVariables, lNumber);
    if (pVariable != nullptr) {
        setVariable(getNumberOfElements(), pVariable);
    } else {
        mergeStatus(outStatus, 2);
    }
    return true;
}

// XML form

bool cQelVector::storeXml(std::ostream& ostream) const {
    ostream << "<vector type=\"" << getVectorType() << "\">\n";
    for (unsigned int uiPosition = 1; uiPosition <= getNumberOfElements(); ++uiPosition) {
        const eVectorType type = getEntryType(uiPosition);
        if (type == VALUE) {
            ostream << "<value>" << doubleToXmlText(entryValue(uiPosition - 1)) << "</value>\n";
        } else if (type == VARIABLE) {
            const cQelVariable* pVariable = entryVariable(uiPosition - 1);
            ostream << "<variable>";
            // The number written here is what restoreXmlEntries reads as an int to find the
            // variable again. Whole numbers go out as integers because a stream of default
            // precision gives a double 6 digits: 1234567 would become 1.23457e+06, which is no
            // decimal integer.
            if (pVariable->isIntegerValue()) {
                ostream << pVariable->getIntegerValue();
            } else {
                ostream << pVariable->getValue();
            }
            ostream << "</variable>\n";
        } else {
            ostream << "<undefined/>\n";
        }
    }
    ostream << "</vector>\n";
    return !ostream.fail();
}

void cQelVector::restoreXmlEntries(const TiXmlElement* pXmlElement, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        outStatus = -1;
        return;
    }
    if (std::strcmp(pXmlElement->Value(), "vector") != 0) {
        outStatus = -2;
        return;
    }
    // Entries that a "number" skips are held by no input: they spend the budget.
    const cReadBudget budget(0);
    constexpr unsigned long long ulEntryBytes =
        sizeof(eVectorType) + sizeof(double) + sizeof(cQelVariable*);
    // The position runs on from the last child, even from one that was passed over. After a child
    // numbered 5, a child without a number is the 6th; a smaller number goes back and overwrites
    // the entry already there.
    unsigned int uiPosition = 1;
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement(), ++uiPosition) {
        if (!readXmlIndex(pChild, uiPosition, outStatus)) {
            if (outStatus < 0) return;
            continue;
        }
        // uiHeld is the place right after the last entry, which costs nothing because this child
        // fills it. With two entries held, a child numbered 10 skips 3 to 9 and spends 10 - 3 = 7
        // entries. The budget is asked before the entries are appended, so a refused number
        // allocates nothing.
        const unsigned int uiHeld = getNumberOfElements() + 1;
        if (uiPosition > uiHeld && !cReadBudget::spend(uiPosition - uiHeld, ulEntryBytes)) {
            outStatus = -2;
            return;
        }
        while (getNumberOfElements() < uiPosition) appendZero();
        const char* szName = pChild->Value();
        if (std::strcmp(szName, "value") == 0) {
            double dValue = 0.0;
            if (pChild->GetText() != nullptr && readXmlDouble(pChild->GetText(), dValue)) {
                setValue(uiPosition, dValue);
            } else {
                // The entry already exists, as 0 or with what an earlier child put there, and
                // keeps that; reading goes on with the next child.
                mergeStatus(outStatus, 2);
            }
        } else if (std::strcmp(szName, "variable") == 0) {
            long long lVariable = 0;
            cQelVariable* pVariable = readXmlInt(pChild->GetText(), lVariable)
                                          ? findVariable(liDefinedVariables, lVariable)
                                          : nullptr;
            if (pVariable != nullptr) {
                setVariable(uiPosition, pVariable);
            } else {
                mergeStatus(outStatus, 2);
            }
        } else {
            mergeStatus(outStatus, 2);
        }
    }
}

// Comparison and order

bool cQelVector::equal(const cQelVector& vector, bool bCheckExternalObjects) const {
    // Both maps start empty, live for this one comparison and are handed on to the comparison of
    // each pair of variables, so that all of them work on the same record.
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualDefinedVariables;
    return equalInternal(vector, mapEqualRootObjects, mapEqualDefinedVariables,
                         bCheckExternalObjects);
}

bool cQelVector::operator==(const cQelVector& vector) const {
    return equal(vector, true);
}

bool cQelVector::operator!=(const cQelVector& vector) const {
    return !(*this == vector);
}

bool cQelVector::equalInternal(const cQelVector& vector, tMapRoots& mapEqualRootObjects,
                               tMapElements& mapEqualDefinedVariables,
                               bool bCheckExternalObjects) const {
    if (getVectorType() != vector.getVectorType() ||
        getNumberOfElements() != vector.getNumberOfElements()) {
        return false;
    }
    for (unsigned int uiIndex = 0; uiIndex < getNumberOfElements(); ++uiIndex) {
        const eVectorType type = getEntryType(uiIndex + 1);
        const eVectorType otherType = vector.getEntryType(uiIndex + 1);
        if (type == VALUE || otherType == VALUE) {
            // The numbers are compared exactly. NaN differs from NaN, so a vector holding one is
            // not even equal to itself. A value does not equal a variable, even one with the same
            // number.
            if (type != otherType || !(entryValue(uiIndex) == vector.entryValue(uiIndex))) {
                return false;
            }
        } else if (type == VARIABLE || otherType == VARIABLE) {
            if (type != otherType || !entryVariable(uiIndex)->equalInternal(
                                         *vector.entryVariable(uiIndex), mapEqualRootObjects,
                                         mapEqualDefinedVariables, bCheckExternalObjects)) {
                return false;
            }
        }
        // Two undefined entries are always equal.
    }
    return true;
}

bool cQelVector::lowerVector(const cQelVector& first, const cQelVector& second) {
    // The length decides first, then the first entry that differs: (1, 9) comes before (2, 0), and
    // both come before (0, 0, 0).
    if (first.getNumberOfElements() != second.getNumberOfElements()) {
        return first.getNumberOfElements() < second.getNumberOfElements();
    }
    if (!first.isListed() && !second.isListed()) {
        // Whole numbers in both words, as colour maps hold them: compared
        // as getValue reads them, without a call per entry.
        for (unsigned int uiIndex = 0; uiIndex < first.inlineCount(); ++uiIndex) {
            const std::int32_t iFirst = first.inlineEntry(uiIndex);
            const std::int32_t iSecond = second.inlineEntry(uiIndex);
            if (iFirst != iSecond) return iFirst < iSecond;
        }
        return false;
    }
    for (unsigned int uiPosition = 1; uiPosition <= first.getNumberOfElements(); ++uiPosition) {
        // Variables take part with their present value and the kind of an entry does not matter,
        // so two vectors of which neither is lower can still be unequal by ==. While a vector
        // serves as a key in an ordered container, its variables must keep their values.
        const double dFirst = first.getValue(uiPosition);
        const double dSecond = second.getValue(uiPosition);
        if (dFirst != dSecond) return dFirst < dSecond;
    }
    return false;
}

bool cQelVector::operator<(const cQelVector& vector) const {
    return lowerVector(*this, vector);
}

cQelVector& cQelVector::operator=(const cQelVector& vector) {
    // If both were the same object, clearEntries below would empty the source too.
    if (this == &vector) return *this;
    // Numbers kept in both words: neither holds a variable or a heap list.
    if (!isListed() && !vector.isListed()) {
        uiStorage = vector.uiStorage;
        return *this;
    }
    // Clearing first unregisters from the old variables and sets the count that copyEntries relies
    // on. The defining element is not taken over, unlike in a copy constructed without one given.
    clearEntries(vector.getNumberOfElements());
    copyEntries(vector);
    return *this;
}

}  // namespace qel
