/*
 * Carries what the fixed and the open-ended vector domain have in common: building one from sample
 * vectors, comparing, writing and reading as XML or bits, and testing or rounding vectors. The
 * kinds differ through isOpenEnd, getXmlName and getElementDomain, which the shared code calls.
 * The element domains are owned: constructors clone them and the destructor deletes them. Both
 * restoring methods append to the list without clearing it, so an object that is to equal the
 * stored one must start empty.
 */
#include "values/cDomainVectorBasis.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "values/cDomainSingle.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cQelVector.h"
#include "values/cReadBits.h"
#include "values/nBitStream.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"
#include "values/qelTypeByte.h"

namespace qel {

namespace {

// Counts below this fit the short record form with an 8-bit count field.
constexpr unsigned long long kShortCountLimit = 256;

// Type bytes of the two record forms; the open-ended kind adds 0x20.
constexpr unsigned int kTypeShortCount = 0xC0;
// The low two bits are masked out on reading, so 0xC0 to 0xC3 mean the short form and 0xC4 to 0xC7
// the long one. New type values must keep clear of these ranges.
constexpr unsigned int kTypeLongCount = 0xC4;
constexpr unsigned int kTypeOpenEndOffset = 0x20;

template <class tDomain>
std::vector<cDomain*> cloneAll(const std::vector<tDomain*>& vecDomains) {
    std::vector<cDomain*> vecClones;
    vecClones.reserve(vecDomains.size());
    for (const tDomain* pDomain : vecDomains) {
        // A missing domain keeps its place as null, otherwise the later ones would move to other
        // positions.
        vecClones.push_back(pDomain == nullptr ? nullptr : pDomain->clone());
    }
    return vecClones;
}

// Null answers both a missing domain and one that is not scalar. The cast relies on isScalar being
// true for descendants of cDomainSingle only.
const cDomainSingle* asScalar(const cDomain* pDomain) {
    if (pDomain == nullptr || !pDomain->isScalar()) return nullptr;
    return static_cast<const cDomainSingle*>(pDomain);
}

}  // namespace

cDomainVectorBasis::cDomainVectorBasis(const std::vector<cDomain*>& vecDomains)
    : vecElementDomains(cloneAll(vecDomains)) {}

cDomainVectorBasis::cDomainVectorBasis(const std::vector<cDomainSingle*>& vecDomains)
    : vecElementDomains(cloneAll(vecDomains)) {}

// The copy gets clones of its own, since both destructors delete what their lists hold.
cDomainVectorBasis::cDomainVectorBasis(const cDomainVectorBasis& domain)
    : cDomain(domain), vecElementDomains(cloneAll(domain.vecElementDomains)) {}

cDomainVectorBasis::~cDomainVectorBasis() {
    for (cDomain* pDomain : vecElementDomains) delete pDomain;
}

cDomainVectorBasis* cDomainVectorBasis::createGoodDomain(const std::list<cQelVector*>& liVectors) {
    // The common length; with lengths that differ the shortest one, and the
    // last element domain takes every position from there on.
    unsigned int uiCount = 0;
    bool bFirst = true;
    bool bEqualLengths = true;
    // Lengths 3, 5 and 2 end with uiCount 2 and bEqualLengths false: position 1 gets its own value
    // list, and positions 2 to 5 share the second.
    for (const cQelVector* pVector : liVectors) {
        if (pVector == nullptr) continue;
        const unsigned int uiEntries = pVector->getNumberOfElements();
        if (bFirst) {
            uiCount = uiEntries;
            bFirst = false;
        } else if (uiEntries != uiCount) {
            bEqualLengths = false;
            uiCount = std::min(uiCount, uiEntries);
        }
    }
    // No vectors at all, or only empty ones, give a fixed domain without elements. If just the
    // shortest is empty, one element domain is still needed to take the entries of the others.
    if (uiCount == 0) {
        if (bEqualLengths) return new cDomainVector(std::vector<cDomain*>());
        uiCount = 1;
    }
    std::vector<std::list<double>> vecValues(uiCount);
    for (const cQelVector* pVector : liVectors) {
        if (pVector == nullptr) continue;
        for (unsigned int uiPosition = 1; uiPosition <= pVector->getNumberOfElements();
             ++uiPosition) {
            // A variable has no number to contribute. A position that holds variables alone leaves
            // its list empty, for which createGoodDomain gives a natural number bit domain of 0.
            if (pVector->isVariable(uiPosition)) continue;
            vecValues[std::min(uiPosition, uiCount) - 1].push_back(pVector->getValue(uiPosition));
        }
    }
    // The vector domain clones what it is given, so these originals stay owned here and are freed
    // on return, also when an exception is thrown.
    std::vector<std::unique_ptr<cDomainSingle>> vecOwned;
    std::vector<cDomainSingle*> vecDomains;
    for (std::list<double>& liValues : vecValues) {
        vecOwned.emplace_back(cDomainSingle::createGoodDomain(liValues));
        vecDomains.push_back(vecOwned.back().get());
    }
    if (bEqualLengths) return new cDomainVector(vecDomains);
    return new cDomainVectorOpenEnd(vecDomains);
}

bool cDomainVectorBasis::isVector() const {
    return true;
}

bool cDomainVectorBasis::operator==(const cDomain& domain) const {
    if (!cDomain::operator==(domain)) return false;
    const auto* pOther = dynamic_cast<const cDomainVectorBasis*>(&domain);
    if (pOther == nullptr) return false;
    // Equal sizes make index i valid in both lists below.
    if (vecElementDomains.size() != pOther->vecElementDomains.size()) return false;
    for (size_t i = 0; i < vecElementDomains.size(); ++i) {
        const cDomain* pMine = vecElementDomains[i];
        const cDomain* pTheirs = pOther->vecElementDomains[i];
        // Two missing domains at one position count as equal; a missing one never equals a present
        // one.
        if (pMine == nullptr || pTheirs == nullptr) {
            if (pMine != pTheirs) return false;
        } else if (!(*pMine == *pTheirs)) {
            return false;
        }
    }
    return true;
}

unsigned long cDomainVectorBasis::getCompressedSize() const {
    // The head is the 8-bit type plus a count of 8 or 64 bits, hence 16 or 72. It must follow the
    // form that store chooses: 255 elements cost 16 bits of head, 256 cost 72.
    unsigned long ulSize = (vecElementDomains.size() < kShortCountLimit) ? 16 : 72;
    for (const cDomain* pDomain : vecElementDomains) {
        if (pDomain != nullptr) ulSize += pDomain->getCompressedSize();
    }
    return ulSize;
}

bool cDomainVectorBasis::storeXml(std::ostream& ostream) const {
    // The count includes missing domains. With three domains, one of them null, the text says 3
    // but holds two children at most, which restoreXml reports as status 2.
    ostream << "<" << getXmlName() << " elements=\"" << vecElementDomains.size() << "\">\n";
    bool bResult = true;
    for (const cDomain* pDomain : vecElementDomains) {
        // A missing element domain cannot be written; the rest still is.
        if (pDomain == nullptr || !pDomain->storeXml(ostream)) bResult = false;
    }
    ostream << "</" << getXmlName() << ">\n";
    return bResult && !ostream.fail();
}

// The tag must be that of the object's own kind, so the caller has to create the right class
// first. Returns -1 for no element and -2 for another tag; a missing count or a count that does
// not fit gives 2 but keeps the domains that were read.
int cDomainVectorBasis::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (std::strcmp(pXmlElement->Value(), getXmlName()) != 0) return -2;

    int iStatus = 0;
    unsigned long long ullElements = 0;
    const bool bHaveCount =
        readUnsignedDecimalText(pXmlElement->Attribute("elements"), ullElements);
    if (!bHaveCount) iStatus = 2;

    unsigned long long ullAppended = 0;
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        int iChildStatus = 0;
        cDomain* pDomain = cDomain::restoreXml(pChild, iChildStatus);
        mergeStatus(iStatus, iChildStatus);
        // A child that yields no domain is left out and not counted, and reading goes on with the
        // next one.
        if (pDomain == nullptr) {
            mergeStatus(iStatus, 2);
            continue;
        }
        vecElementDomains.push_back(pDomain);
        ++ullAppended;
    }
    // Without a readable count there is nothing to compare, and the status was already set to 2
    // above.
    if (bHaveCount && ullAppended != ullElements) mergeStatus(iStatus, 2);
    return iStatus;
}

// Writes type, count and then the element records, the order restore depends on. A fixed domain of
// 3 elements starts with 0xC0 and an 8-bit 3; an open-ended one of 300 starts with 0xE4 and a
// 64-bit 300. On failure the bits already written stay in the stream.
bool cDomainVectorBasis::store(std::ostream& stream, char& cRestBits,
                               unsigned char& uiRestBitPosition) const {
    const unsigned int uiOffset = isOpenEnd() ? kTypeOpenEndOffset : 0;
    const unsigned long long ullCount = vecElementDomains.size();
    const bool bShort = ullCount < kShortCountLimit;
    const unsigned int uiType = (bShort ? kTypeShortCount : kTypeLongCount) + uiOffset;
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiType, 8)) return false;
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ullCount, bShort ? 8 : 64)) {
        return false;
    }
    for (const cDomain* pDomain : vecElementDomains) {
        // Unlike in the XML form, a gap ends the writing, because the count already written
        // promises a record for each element.
        if (pDomain == nullptr || !pDomain->store(stream, cRestBits, uiRestBitPosition)) {
            return false;
        }
    }
    return true;
}

int cDomainVectorBasis::restore(cReadBits& iBitStream) {
    unsigned int uiType = 0;
    const int iTypeStatus = readTypeByte(iBitStream, uiType);
    if (iTypeStatus != 0) return iTypeStatus;
    // The offset makes each kind accept its own type bytes alone: a fixed domain answers -2 to
    // 0xE0.
    const unsigned int uiOffset = isOpenEnd() ? kTypeOpenEndOffset : 0;
    unsigned int uiCountBits = 0;
    if ((uiType & 0xFC) == kTypeShortCount + uiOffset) {
        uiCountBits = 8;
    } else if ((uiType & 0xFC) == kTypeLongCount + uiOffset) {
        uiCountBits = 64;
    } else {
        return -2;
    }
    unsigned long long ullCount = 0;
    if (iBitStream.readBits(ullCount, uiCountBits) != uiCountBits) return -2;

    // The count only bounds the loop: the list grows as records are read, so
    // a stream that ends early stops it at once.
    int iStatus = 0;
    for (unsigned long long i = 0; i < ullCount; ++i) {
        // Remembered to tell a record that was read but gave no domain from one where nothing was
        // read.
        const unsigned long long ulBitsBefore = iBitStream.getBitReadedCount();
        int iElementStatus = 0;
        cDomain* pDomain = cDomain::restore(iBitStream, iElementStatus);
        // A negative status ends the reading; element domains appended before it stay in the list.
        if (iElementStatus < 0) {
            delete pDomain;
            // An element record that cannot even begin means this record is cut short.
            return (iElementStatus == -1) ? -2 : iElementStatus;
        }
        if (pDomain == nullptr) {
            // Without progress the next element would be the same nothing again.
            if (iBitStream.getBitReadedCount() == ulBitsBefore) return -2;
            mergeStatus(iStatus, 2);
            continue;
        }
        vecElementDomains.push_back(pDomain);
        mergeStatus(iStatus, iElementStatus);
    }
    return iStatus;
}

bool cDomainVectorBasis::isElement(const cQelVector& vector) const {
    return allEntriesPass(vector, &cDomainSingle::isElement);
}

bool cDomainVectorBasis::isInBoundaries(const cQelVector& vector) const {
    return allEntriesPass(vector, &cDomainSingle::isInBoundaries);
}

bool cDomainVectorBasis::allEntriesPass(const cQelVector& vector,
                                        bool (cDomainSingle::*test)(double) const) const {
    const unsigned int uiEntries = vector.getNumberOfElements();
    const unsigned int uiCount = getNumberOfElements();
    // With three element domains a fixed domain takes exactly three entries, an open-ended one
    // three or more.
    if (isOpenEnd() ? uiEntries < uiCount : uiEntries != uiCount) return false;
    for (unsigned int uiPosition = 1; uiPosition <= uiEntries; ++uiPosition) {
        if (vector.isVariable(uiPosition)) continue;
        const cDomain* pDomain = getElementDomain(uiPosition);
        if (pDomain == nullptr) return false;
        const cDomainSingle* pScalar = asScalar(pDomain);
        // An entry whose domain is not scalar passes without a test, while a missing domain has
        // already failed above.
        if (pScalar != nullptr && !(pScalar->*test)(vector.getValue(uiPosition))) return false;
    }
    return true;
}

// The result has the domain's length, not the argument's: a fixed domain of 3 drops the last two
// of 5 entries and fills up a vector of 2. An open-ended one keeps the surplus entries and fills
// up only short vectors.
cQelVector* cDomainVectorBasis::round(cQelVector& vector) const {
    const unsigned int uiEntries = vector.getNumberOfElements();
    const unsigned int uiCount =
        isOpenEnd() ? std::max(uiEntries, getNumberOfElements()) : getNumberOfElements();
    cQelVector* pRounded = vector.createInstance(uiCount, nullptr);
    if (pRounded == nullptr) return nullptr;
    for (unsigned int uiPosition = 1; uiPosition <= uiCount; ++uiPosition) {
        const bool bGiven = uiPosition <= uiEntries;
        if (bGiven && vector.isVariable(uiPosition)) {
            pRounded->setVariable(uiPosition, vector.getVariable(uiPosition));
            continue;
        }
        const cDomainSingle* pScalar = asScalar(getElementDomain(uiPosition));
        // Without a scalar domain the entry stays as createInstance made it.
        if (pScalar == nullptr) continue;
        // Positions the argument lacks take the rounding of 0, so they too hold a value of their
        // domain.
        pRounded->setValue(uiPosition, pScalar->round(bGiven ? vector.getValue(uiPosition) : 0.0));
    }
    return pRounded;
}

unsigned int cDomainVectorBasis::getNumberOfElements() const {
    return static_cast<unsigned int>(vecElementDomains.size());
}

}  // namespace qel
