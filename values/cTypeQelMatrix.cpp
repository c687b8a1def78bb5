/*
 * Describes the stored form of a matrix element that names a domain number: which vector domains
 * fit it and which domain is used by default. isCompatible and getStandardDomain work on the same
 * four-part layout and must change together. The XML name and the record byte are supplied to the
 * base class through the two protected overrides.
 */
#include "values/cTypeQelMatrix.h"

#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

cTypeQelMatrix::cTypeQelMatrix(unsigned int uiDomainNumber) : cTypeDefiner(uiDomainNumber) {}

unsigned int cTypeQelMatrix::getType() const {
    return 15;
}

bool cTypeQelMatrix::isCompatible(const cDomain& domain) const {
    // The numbers of dimensions and of vectors, the index ranges, the value vectors.
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    // The null test must come first, as everything after it reads through pVector. Element domains
    // are counted from 1.
    if (pVector == nullptr || pVector->getNumberOfElements() != 4) return false;
    if (!isCounterDomain(pVector->getElementDomain(1)) ||
        !isCounterDomain(pVector->getElementDomain(2))) {
        return false;
    }
    const cDomainVectorBasis* pRanges = getAnyVectorDomain(pVector->getElementDomain(3));
    return pRanges != nullptr && pRanges->getNumberOfElements() == 2 &&
           isNaturalOrIntegerDomain(pRanges->getElementDomain(1)) &&
           isNaturalOrIntegerDomain(pRanges->getElementDomain(2)) &&
           getVectorDomain(pVector->getElementDomain(4)) != nullptr;
}

cDomain* cTypeQelMatrix::getStandardDomain() const {
    // The parts stand in the order isCompatible tests. Part 3, the pair of 16-bit integers, is
    // also the one cVectorArea picks by index for the bounds of a matrix area.
    return newVectorDomain({new cDomainNaturalNumberBit(8), new cDomainNaturalNumberBit(32),
                            newVectorDomain({new cDomainIntegerBit(16), new cDomainIntegerBit(16)}),
                            newVectorDomain({new cDomainIntegerBit(32)}, true)});
}

cTypeQelMatrix* cTypeQelMatrix::clone() const {
    return new cTypeQelMatrix(*this);
}

const char* cTypeQelMatrix::getXmlName() const {
    return "matrixElement";
}

unsigned char cTypeQelMatrix::getRecordByte() const {
    return 0xD8;
}

}  // namespace qel
