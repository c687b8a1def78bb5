// The position of a point: one entry per dimension; no entries for the
// background position.
#ifndef QEL_VALUES_CVECTORPOSITION_H
#define QEL_VALUES_CVECTORPOSITION_H

#include "values/cQelVector.h"

namespace qel {

class cVectorPosition : public cQelVector {
public:
    // As many entries as the element has dimensions, all 0.
    explicit cVectorPosition(cQelElement& definingElement);
    explicit cVectorPosition(unsigned int uiNumberOfElements,
                             cQelElement* pDefiningElement = nullptr);
    // Fitted to the domain when a defining element is given.
    cVectorPosition(const cVectorPosition& vector, cQelElement* pDefiningElement = nullptr);
    cVectorPosition(cReadBits& iBitStream, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables,
                    const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pDomainVariable);
    cVectorPosition(cReadBits& iBitStream, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables, const cVectorFields& fields);
    cVectorPosition(const TiXmlElement* pXmlElement, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables);
    ~cVectorPosition() override;

    using cQelVector::operator=;
    cVectorPosition& operator=(const cVectorPosition& vector);

    cVectorPosition* createInstance(unsigned int uiNumberOfElements,
                                    cQelElement* pDefiningElement = nullptr) const override;
    // A copy of the first dimension type valid at the defining element, else
    // a dimension type of as many dimensions as the vector has entries.
    cTypeElement* getElementType() const override;
    // A background position (no entries) only takes the element.
    void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true) override;
    std::string getVectorType() const override;
};

}  // namespace qel

#endif
