/*
 * Binds the general definer vector to set elements by supplying the letter 'v' and one entry for
 * each variable of the set. Reading, copying and storing are handed to cVectorDefiner. A change of
 * the letter has to be made both in the XML constructor and in getDefinerType.
 */
#include "values/cVectorQelSet.h"

#include "kinds/cQelSet.h"

namespace qel {

cVectorQelSet::cVectorQelSet(unsigned int uiNumberOfElements, cQelElement* pDefiningElement)
    : cVectorDefiner(uiNumberOfElements, pDefiningElement) {}

// A set that defines 3 variables gives 3 entries. The count is taken once, here, so this
// constructor does not follow later changes of the set.
cVectorQelSet::cVectorQelSet(cQelSet& definingElement)
    : cVectorDefiner(definingElement.getNumberOfVariables(), &definingElement) {}

cVectorQelSet::cVectorQelSet(const cVectorQelSet& vector, cQelElement* pDefiningElement)
    : cVectorDefiner(vector, pDefiningElement) {}

cVectorQelSet::cVectorQelSet(cReadBits& iBitStream, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables,
                             const cDomainVectorBasis* pVectorDomain,
                             const cDomainSingle* pDomainVariable, unsigned int uiNumberOfEntries)
    : cVectorDefiner(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable,
                     uiNumberOfEntries) {}

// The base cannot ask this class for its letter during construction, so it is told here.
cVectorQelSet::cVectorQelSet(const TiXmlElement* pXmlElement, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables)
    : cVectorDefiner(pXmlElement, outStatus, liDefinedVariables, 'v') {}

cVectorQelSet::~cVectorQelSet() = default;

cVectorQelSet& cVectorQelSet::operator=(const cVectorQelSet& vector) {
    // The cast picks the operator brought in from cQelVector instead of this one.
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

cVectorQelSet* cVectorQelSet::createInstance(unsigned int uiNumberOfElements,
                                             cQelElement* pNewDefiningElement) const {
    // The new vector gets the size and element asked for, not the entries of this one, and belongs
    // to the caller.
    return new cVectorQelSet(uiNumberOfElements, pNewDefiningElement);
}

char cVectorQelSet::getDefinerType() const {
    return 'v';
}

}  // namespace qel
