// One value vector of a matrix element: a value for each vector element.
#ifndef QEL_VALUES_CVECTORQELMATRIX_H
#define QEL_VALUES_CVECTORQELMATRIX_H

#include "values/cQelVector.h"

namespace qel {

class cQelMatrix;

class cVectorQelMatrix : public cQelVector {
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
    // The matrix type of the defining matrix's domain number, else of 0.
    cTypeElement* getElementType() const override;
    // Element domain 4 of the matrix type's standard domain.
    cDomain* getStandardDomain() const override;
    std::string getVectorType() const override;

protected:
    // Element domain 4 of the matrix domain.
    cDomainVectorBasis* findVectorDomain(const cDomains& domains) const override;
    unsigned int getFittedNumberOfElements(const cDomainVectorBasis& domain) const override;
};

}  // namespace qel

#endif
