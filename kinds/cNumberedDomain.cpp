/*
 * Looks up the domain that describes a set or matrix in the compressed form, and measures, writes
 * and reads the domain number and the counts stored with it. The constructor resolves the number
 * to a vector domain once; the getters then hand out its element domains by position. The static
 * functions need no object: size, writer and reader of the domain number derive one width from the
 * value domains, so both sides must be given the same value domains and kind.
 */
#include "kinds/cNumberedDomain.h"

#include <climits>

#include "values/cDomainIntegerBasis.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cQelVector.h"
#include "values/cReadBits.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeVariable.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// The domain number of a type element of the kind; false for other types.
bool numberOfKind(const cTypeElement* pType, cNumberedDomain::eKind kind, unsigned int& uiNumber) {
    // A null type is turned down as well, since a dynamic_cast of null gives null; uiNumber is
    // then left untouched.
    if (kind == cNumberedDomain::SET) {
        const cTypeQelSet* pSet = dynamic_cast<const cTypeQelSet*>(pType);
        if (pSet == nullptr) return false;
        uiNumber = pSet->getNumberOfDomain();
        return true;
    }
    const cTypeQelMatrix* pMatrix = dynamic_cast<const cTypeQelMatrix*>(pType);
    if (pMatrix == nullptr) return false;
    uiNumber = pMatrix->getNumberOfDomain();
    return true;
}

}  // namespace

cNumberedDomain::cNumberedDomain(const cDomains& valueDomains, eKind kind,
                                 unsigned int uiDomainNumber)
    : variableDomain(valueDomains, cTypeVariable()) {
    cDomain* pFound = (kind == SET) ? cQelVector::findSetDomain(valueDomains, uiDomainNumber)
                                    : cQelVector::findMatrixDomain(valueDomains, uiDomainNumber);
    // A domain that was found is only borrowed from valueDomains. The standard domain is held by
    // pStandardDomain instead, because pDomain goes on pointing at it after the constructor
    // returns.
    if (pFound == nullptr) {
        pStandardDomain.reset((kind == SET) ? cTypeQelSet(0).getStandardDomain()
                                            : cTypeQelMatrix(0).getStandardDomain());
        pFound = pStandardDomain.get();
    }
    // A domain that is no vector leaves pDomain null. The number of elements is then 0, so the
    // getters refuse each position from 1 on before they touch pDomain.
    pDomain = (pFound != nullptr && pFound->isVector())
                  ? dynamic_cast<const cDomainVectorBasis*>(pFound)
                  : nullptr;
}

cNumberedDomain::~cNumberedDomain() = default;

unsigned int cNumberedDomain::getNumberOfElements() const {
    return (pDomain != nullptr) ? pDomain->getNumberOfElements() : 0;
}

const cDomainIntegerBasis* cNumberedDomain::getCounter(unsigned int uiPosition) const {
    if (uiPosition > getNumberOfElements()) return nullptr;
    const cDomain* pElement = pDomain->getElementDomain(uiPosition);
    if (pElement == nullptr || !pElement->isScalar()) return nullptr;
    return dynamic_cast<const cDomainIntegerBasis*>(pElement);
}

const cDomainVectorBasis* cNumberedDomain::getVectorElement(unsigned int uiPosition) const {
    if (uiPosition > getNumberOfElements()) return nullptr;
    const cDomain* pElement = pDomain->getElementDomain(uiPosition);
    if (pElement == nullptr || !pElement->isVector()) return nullptr;
    return dynamic_cast<const cDomainVectorBasis*>(pElement);
}

const cDomainSingle* cNumberedDomain::getVariableDomain() const {
    return variableDomain.getScalar();
}

unsigned int cNumberedDomain::getDomainNumberBits(const cDomains& valueDomains, eKind kind) {
    unsigned int uiHighest = 0;
    // Entries count from 1. With the declared numbers 2 and 5 the highest is 5, which takes 3
    // bits.
    for (unsigned int uiEntry = 1; uiEntry <= valueDomains.getNumberOfDomains(); ++uiEntry) {
        unsigned int uiNumber = 0;
        if (numberOfKind(valueDomains.getType(uiEntry), kind, uiNumber) && uiNumber > uiHighest) {
            uiHighest = uiNumber;
        }
    }
    return getDigits(uiHighest);
}

unsigned long long cNumberedDomain::getDomainNumberSize(const cDomains& valueDomains, eKind kind,
                                                        unsigned int uiDomainNumber) {
    // Has to mirror storeDomainNumber: at a width of 3 bits the number 0 costs 1 bit, any other
    // number 4 bits.
    return 1 + ((uiDomainNumber != 0) ? getDomainNumberBits(valueDomains, kind) : 0);
}

bool cNumberedDomain::storeDomainNumber(std::ostream& stream, char& cRestBits,
                                        unsigned char& uiRestBitPosition,
                                        const cDomains& valueDomains, eKind kind,
                                        unsigned int uiDomainNumber) {
    const unsigned int uiFlag = (uiDomainNumber != 0) ? 1 : 0;
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiFlag, 1)) return false;
    if (uiFlag == 0) return true;
    const unsigned int uiBits = getDomainNumberBits(valueDomains, kind);
    // With width 0 the flag stands alone; restoreDomainNumber then reads no digits either and
    // gives 0.
    if (uiBits == 0) return true;
    // The highest declared number fits, so a clamped number finds the same domain.
    const unsigned long long ulLargest = (1ULL << uiBits) - 1;
    // With 5 as the highest declared number the width is 3 and the largest value 7: the number 12
    // is stored as 7, and the largest declared number at or below either is 5.
    const unsigned long long ulNumber = (uiDomainNumber < ulLargest) ? uiDomainNumber : ulLargest;
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, ulNumber,
                             static_cast<unsigned char>(uiBits));
}

unsigned int cNumberedDomain::restoreDomainNumber(cReadBits& iBitStream, int& outStatus,
                                                  const cDomains& valueDomains, eKind kind) {
    unsigned int uiFlag = 0;
    if (iBitStream.readBits(uiFlag, 1) != 1) {
        mergeStatus(outStatus, 2);
        return 0;
    }
    if ((uiFlag & 1) == 0) return 0;
    const unsigned int uiBits = getDomainNumberBits(valueDomains, kind);
    unsigned long long ulNumber = 0;
    if (uiBits != 0 && iBitStream.readBits(ulNumber, uiBits) != uiBits) {
        mergeStatus(outStatus, 2);
        return 0;
    }
    return static_cast<unsigned int>(ulNumber);
}

bool cNumberedDomain::storeCount(const cDomainIntegerBasis* pDomain, unsigned long long ulCount,
                                 std::ostream& stream, char& cRestBits,
                                 unsigned char& uiRestBitPosition) {
    // Tested before the cast, as a larger count has no value as long long. The domain is asked
    // next, so a count it refuses leaves the stream unchanged.
    if (pDomain == nullptr || ulCount > static_cast<unsigned long long>(LLONG_MAX)) return false;
    const long long lCount = static_cast<long long>(ulCount);
    if (!pDomain->isUnscaledElement(lCount)) return false;
    return pDomain->storeUnscaledValue(lCount, stream, cRestBits, uiRestBitPosition);
}

unsigned long long cNumberedDomain::restoreCount(const cDomainIntegerBasis* pDomain,
                                                 cReadBits& iBitStream, int& outStatus) {
    if (pDomain == nullptr) {
        outStatus = -2;
        return 0;
    }
    // A local status keeps positive results of the domain's reader from the caller; a negative one
    // is passed on and makes the count 0.
    int iStatus = 0;
    const long long lCount = pDomain->restoreIntegerValue(iBitStream, iStatus);
    if (iStatus < 0) {
        outStatus = iStatus;
        return 0;
    }
    // The cast below would turn -1 into the largest unsigned value, so negative counts end here.
    if (lCount < 0) {
        outStatus = -2;
        return 0;
    }
    return static_cast<unsigned long long>(lCount);
}

}  // namespace qel
