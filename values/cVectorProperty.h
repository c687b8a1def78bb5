// The value of a property (a colour, a transparency, ...) of one property kind.
#ifndef QEL_VALUES_CVECTORPROPERTY_H
#define QEL_VALUES_CVECTORPROPERTY_H

#include "values/cQelVector.h"

namespace qel {

class cTypeProperty;

class cVectorProperty : public cQelVector {
public:
    // As many entries as the valid vector domain has element domains, else
    // as the kind's standard domain has; all 0.
    explicit cVectorProperty(unsigned int uiPropertyType, cQelElement* pDefiningElement = nullptr);
    cVectorProperty(unsigned int uiPropertyType, unsigned int uiNumberOfElements,
                    cQelElement* pDefiningElement = nullptr);
    // The type's kind, as many entries as its standard domain has elements.
    explicit cVectorProperty(const cTypeProperty& typeProperty);
    // Fitted to the domain when a defining element is given.
    cVectorProperty(const cVectorProperty& vector, cQelElement* pDefiningElement = nullptr);
    cVectorProperty(cReadBits& iBitStream, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables,
                    const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pDomainVariable,
                    unsigned int uiPropertyType);
    cVectorProperty(cReadBits& iBitStream, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables, const cVectorFields& fields,
                    unsigned int uiPropertyType);
    // The kind comes from the "type" attribute "property.<name>".
    cVectorProperty(const TiXmlElement* pXmlElement, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables);
    ~cVectorProperty() override;

    cVectorProperty* createInstance(unsigned int uiNumberOfElements,
                                    cQelElement* pDefiningElement = nullptr) const override;
    cTypeElement* getElementType() const override;
    std::string getVectorType() const override;
    // The base assignment; a property source also gives its kind.
    cQelVector& operator=(const cQelVector& vector) override;
    cVectorProperty& operator=(const cVectorProperty& vector);

    virtual unsigned int getPropertyType() const;

    // Whether a property of the other vector's kind overwrites one of this kind.
    bool isOverwritenVector(const cVectorProperty& vector) const;
    bool isOverwriting() const;
    bool isEvalued() const;
    // Smaller kinds first; within a kind the vector order.
    static bool lowerPropertyVector(const cVectorProperty& first, const cVectorProperty& second);
    bool operator<(const cVectorProperty& vector) const;
    using cQelVector::operator<;
    // Sum of the absolute differences over the first vector's entries.
    static double distanceOfProperty(const cVectorProperty& first, const cVectorProperty& second);
    double distanceToProperty(const cVectorProperty& vector) const;
    static double distanceOfPropertyToNull(const cVectorProperty& vector);
    double distanceOfPropertyToNull() const;

protected:
    // Reads the kind from the "type" attribute; status 2 and kind 0 when it
    // is not "property." with a name.
    void restoreXmlPropertyType(const TiXmlElement* pXmlElement, int& outStatus);

    unsigned int uiPropertyType;
};

}  // namespace qel

#endif
