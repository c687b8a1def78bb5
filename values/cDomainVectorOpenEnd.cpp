/*
 * Implements the vector domain that accepts any number of entries from its own length upwards.
 * Both look-ups hand out the last element domain for positions beyond the list, and the true
 * answer of isOpenEnd makes the basis class accept longer vectors and write the open-ended type
 * bytes.
 */
#include "values/cDomainVectorOpenEnd.h"

namespace qel {

cDomainVectorOpenEnd::cDomainVectorOpenEnd(const std::vector<cDomain*>& vecDomains)
    : cDomainVectorBasis(vecDomains) {}

cDomainVectorOpenEnd::cDomainVectorOpenEnd(const std::vector<cDomainSingle*>& vecDomains)
    : cDomainVectorBasis(vecDomains) {}

cDomainVectorOpenEnd::cDomainVectorOpenEnd(const cDomainVectorOpenEnd& domain)
    : cDomainVectorBasis(domain) {}

std::string cDomainVectorOpenEnd::getType() const {
    return "DomainVectorOpenEnd";
}

cDomainVectorOpenEnd* cDomainVectorOpenEnd::clone() const {
    return new cDomainVectorOpenEnd(*this);
}

// Positions past the list take its last element domain.
cDomain* cDomainVectorOpenEnd::getElementDomain(unsigned int uiPosition) {
    // An empty list must be ruled out first, since back() needs an element. With two domains,
    // position 2 and position 5 both give the second.
    if (uiPosition == 0 || vecElementDomains.empty()) return nullptr;
    if (uiPosition > vecElementDomains.size()) return vecElementDomains.back();
    return vecElementDomains[uiPosition - 1];
}

const cDomain* cDomainVectorOpenEnd::getElementDomain(unsigned int uiPosition) const {
    if (uiPosition == 0 || vecElementDomains.empty()) return nullptr;
    if (uiPosition > vecElementDomains.size()) return vecElementDomains.back();
    return vecElementDomains[uiPosition - 1];
}

bool cDomainVectorOpenEnd::isOpenEnd() const {
    return true;
}

const char* cDomainVectorOpenEnd::getXmlName() const {
    return "vectorOpenEnd";
}

}  // namespace qel
