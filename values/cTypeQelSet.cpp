/*
 * Describes the stored form of a set element that names a domain number, as a vector domain of
 * three parts: two counters and the value vectors. isCompatible tests this layout and
 * getStandardDomain builds it, so the two have to agree.
 */
#include "values/cTypeQelSet.h"

#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

cTypeQelSet::cTypeQelSet(unsigned int uiDomainNumber) : cTypeDefiner(uiDomainNumber) {}

unsigned int cTypeQelSet::getType() const {
    return 14;
}

bool cTypeQelSet::isCompatible(const cDomain& domain) const {
    // The numbers of variables and of vectors, then the domain of the value vectors.
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    if (pVector == nullptr || pVector->getNumberOfElements() != 3) return false;
    // May be null, so the test below has to come before isVector is called.
    const cDomain* pValues = pVector->getElementDomain(3);
    return isCounterDomain(pVector->getElementDomain(1)) &&
           isCounterDomain(pVector->getElementDomain(2)) && pValues != nullptr &&
           pValues->isVector();
}

cDomain* cTypeQelSet::getStandardDomain() const {
    // Same order as in isCompatible: 8-bit and 32-bit natural numbers as counters, then a vector
    // domain of 32-bit integers.
    return newVectorDomain({new cDomainNaturalNumberBit(8), new cDomainNaturalNumberBit(32),
                            newVectorDomain({new cDomainIntegerBit(32)}, true)});
}

cTypeQelSet* cTypeQelSet::clone() const {
    return new cTypeQelSet(*this);
}

const char* cTypeQelSet::getXmlName() const {
    return "setElement";
}

unsigned char cTypeQelSet::getRecordByte() const {
    return 0xD0;
}

}  // namespace qel
