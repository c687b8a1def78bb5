// The output values that an external subobject element hands out; resizable.
#ifndef QEL_VALUES_CVECTOREXTSUBOBJECT_H
#define QEL_VALUES_CVECTOREXTSUBOBJECT_H

#include "values/cQelVector.h"

namespace qel {

class cExtSubobject;

class cVectorExtSubobject : public cQelVector {
public:
    explicit cVectorExtSubobject(unsigned int uiNumberOfElements,
                                 cQelElement* pDefiningElement = nullptr);
    // As many entries as the element's vector domain has element domains.
    explicit cVectorExtSubobject(cExtSubobject& definingElement);
    // Copied without fitting.
    cVectorExtSubobject(const cVectorExtSubobject& vector, cQelElement* pDefiningElement = nullptr);
    cVectorExtSubobject(cReadBits& iBitStream, int& outStatus,
                        std::list<cQelVariable*>& liDefinedVariables,
                        const cDomainVectorBasis* pVectorDomain,
                        const cDomainSingle* pDomainVariable, unsigned int uiNumberOfEntries);
    cVectorExtSubobject(const TiXmlElement* pXmlElement, int& outStatus,
                        std::list<cQelVariable*>& liDefinedVariables);
    ~cVectorExtSubobject() override;

    using cQelVector::operator=;
    cVectorExtSubobject& operator=(const cVectorExtSubobject& vector);

    cVectorExtSubobject* createInstance(unsigned int uiNumberOfElements,
                                        cQelElement* pDefiningElement = nullptr) const override;
    // The subobject type of the defining element's number, else of 0.
    cTypeElement* getElementType() const override;
    // Only a vector domain.
    cDomain* getStandardDomain() const override;
    std::string getVectorType() const override;

    // Exactly that many entries; new ones are the number 0.
    virtual void resize(unsigned int uiNumberOfElements);
};

}  // namespace qel

#endif
