/*
 * Implements the vector domain of fixed length, which has exactly one element domain per entry.
 * Storage, comparison and rounding come from cDomainVectorBasis, which calls back into the
 * look-up, the open-end answer and the XML name given here.
 */
#include "values/cDomainVector.h"

namespace qel {

cDomainVector::cDomainVector(const std::vector<cDomain*>& vecDomains)
    : cDomainVectorBasis(vecDomains) {}

cDomainVector::cDomainVector(const std::vector<cDomainSingle*>& vecDomains)
    : cDomainVectorBasis(vecDomains) {}

cDomainVector::cDomainVector(const cDomainVector& domain) : cDomainVectorBasis(domain) {}

std::string cDomainVector::getType() const {
    return "DomainVector";
}

cDomainVector* cDomainVector::clone() const {
    return new cDomainVector(*this);
}

cDomain* cDomainVector::getElementDomain(unsigned int uiPosition) {
    // Positions count from 1: with three element domains, 1 to 3 reach indexes 0 to 2, and 0 or 4
    // give null.
    if (uiPosition == 0 || uiPosition > vecElementDomains.size()) return nullptr;
    return vecElementDomains[uiPosition - 1];
}

const cDomain* cDomainVector::getElementDomain(unsigned int uiPosition) const {
    if (uiPosition == 0 || uiPosition > vecElementDomains.size()) return nullptr;
    return vecElementDomains[uiPosition - 1];
}

bool cDomainVector::isOpenEnd() const {
    return false;
}

const char* cDomainVector::getXmlName() const {
    return "vector";
}

}  // namespace qel
