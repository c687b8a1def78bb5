// One value vector of a matrix element: a value for each vector element.
#ifndef QEL_VALUES_CVECTORQELMATRIX_H
#define QEL_VALUES_CVECTORQELMATRIX_H

#include "values/cVectorDefiner.h"

namespace qel {

class cQelMatrix;

class cVectorQelMatrix : public cVectorDefiner {
public:
    explicit cVectorQelMatrix(unsigned int uiNumberOfElements,
                              cQelElement* pDefiningElement = nullptr);
    // As many entries as the matrix has vector elements.
    explicit cVectorQelMatrix(cQelMatrix& definingElement);
    // Copied without fitting.
    cVectorQelMatrix(const cVectorQelMatrix& vector, cQelElement* pDefiningElement = nullptr);
    cVectorQelMatrix(cReadBits& iBitStream, int& outStatus,
                     std::list<cQelVariable*>& liDefinedVariables,
                     const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pDomainVariable,
                     unsigned int uiNumberOfEntries);
    cVectorQelMatrix(const TiXmlElement* pXmlElement, int& outStatus,
                     std::list<cQelVariable*>& liDefinedVariables);
    ~cVectorQelMatrix() override;

    using cQelVector::operator=;
    cVectorQelMatrix& operator=(const cVectorQelMatrix& vector);

    cVectorQelMatrix* createInstance(unsigned int uiNumberOfElements,
                                     cQelElement* pDefiningElement = nullptr) const override;

protected:
    char getDefinerType() const override;
};

}  // namespace qel

#endif
