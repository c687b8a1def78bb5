/*
 * Binds the general definer vector to matrix elements by supplying the letter 'm' and a size taken
 * from the matrix. Everything else, such as reading from bits or XML and copying, is handed to
 * cVectorDefiner. The letter appears twice, in the XML constructor and in getDefinerType, and the
 * two must agree.
 */
#include "values/cVectorQelMatrix.h"

#include "kinds/cQelMatrix.h"

namespace qel {

cVectorQelMatrix::cVectorQelMatrix(unsigned int uiNumberOfElements, cQelElement* pDefiningElement)
    : cVectorDefiner(uiNumberOfElements, pDefiningElement) {}

// Passing the matrix on as a cQelElement needs its full class definition, hence the include above;
// the header only declares the name.
cVectorQelMatrix::cVectorQelMatrix(cQelMatrix& definingElement)
    : cVectorDefiner(definingElement.getNumberOfVectorElements(), &definingElement) {}

cVectorQelMatrix::cVectorQelMatrix(const cVectorQelMatrix& vector, cQelElement* pDefiningElement)
    : cVectorDefiner(vector, pDefiningElement) {}

cVectorQelMatrix::cVectorQelMatrix(cReadBits& iBitStream, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables,
                                   const cDomainVectorBasis* pVectorDomain,
                                   const cDomainSingle* pDomainVariable,
                                   unsigned int uiNumberOfEntries)
    : cVectorDefiner(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable,
                     uiNumberOfEntries) {}

// The letter is passed as an argument because getDefinerType of this class cannot be reached while
// the base is being constructed.
cVectorQelMatrix::cVectorQelMatrix(const TiXmlElement* pXmlElement, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables)
    : cVectorDefiner(pXmlElement, outStatus, liDefinedVariables, 'm') {}

cVectorQelMatrix::~cVectorQelMatrix() = default;

cVectorQelMatrix& cVectorQelMatrix::operator=(const cVectorQelMatrix& vector) {
    // Without the cast this operator would pick itself again and never return.
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

cVectorQelMatrix* cVectorQelMatrix::createInstance(unsigned int uiNumberOfElements,
                                                   cQelElement* pNewDefiningElement) const {
    return new cVectorQelMatrix(uiNumberOfElements, pNewDefiningElement);
}

char cVectorQelMatrix::getDefinerType() const {
    return 'm';
}

}  // namespace qel
