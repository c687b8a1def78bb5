// The input values that an external object element passes to the object it
// calls; resizable.
#ifndef QEL_VALUES_CVECTOREXTOBJECT_H
#define QEL_VALUES_CVECTOREXTOBJECT_H

#include "values/cQelVector.h"

namespace qel {

class cExtObject;

class cVectorExtObject : public cQelVector {
public:
    explicit cVectorExtObject(unsigned int uiNumberOfElements,
                              cQelElement* pDefiningElement = nullptr);
    // As many entries as the element's vector domain has element domains.
    explicit cVectorExtObject(cExtObject& definingElement);
    // Copied without fitting.
    cVectorExtObject(const cVectorExtObject& vector, cQelElement* pDefiningElement = nullptr);
    cVectorExtObject(cReadBits& iBitStream, int& outStatus,
                     std::list<cQelVariable*>& liDefinedVariables,
                     const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pDomainVariable,
                     unsigned int uiNumberOfEntries);
    cVectorExtObject(const TiXmlElement* pXmlElement, int& outStatus,
                     std::list<cQelVariable*>& liDefinedVariables);
    ~cVectorExtObject() override;

    using cQelVector::operator=;
    cVectorExtObject& operator=(const cVectorExtObject& vector);

    cVectorExtObject* createInstance(unsigned int uiNumberOfElements,
                                     cQelElement* pDefiningElement = nullptr) const override;
    // The input type of the defining external object's identifier, else of 0.
    cTypeElement* getElementType() const override;
    // Only a vector domain.
    cDomain* getStandardDomain() const override;
    std::string getVectorType() const override;

    // Exactly that many entries; new ones are the number 0.
    virtual void resize(unsigned int uiNumberOfElements);

protected:
    // An open-ended domain keeps at least the element's input values.
    unsigned int getFittedNumberOfElements(const cDomainVectorBasis& domain) const override;
};

}  // namespace qel

#endif
