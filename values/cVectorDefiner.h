// The base of the value vectors of set and matrix elements: a value for each
// entry that a vector of its defining element sets. The kind is told by the
// type of the element that defines such vectors; it keys the vector's type
// element (of that element's domain number), the vector type text and the
// element domain of the element's domain that holds the vector's domain.
#ifndef QEL_VALUES_CVECTORDEFINER_H
#define QEL_VALUES_CVECTORDEFINER_H

#include "values/cQelVector.h"

namespace qel {

class cVectorDefiner : public cQelVector {
public:
    ~cVectorDefiner() override;

    // The type of the defining element's domain number; of 0 when another
    // element defines the vector.
    cTypeElement* getElementType() const override;
    // The vector domain within the standard domain of that type.
    cDomain* getStandardDomain() const override;
    std::string getVectorType() const override;

protected:
    cVectorDefiner(unsigned int uiNumberOfElements, cQelElement* pDefiningElement);
    // Copied without fitting.
    cVectorDefiner(const cVectorDefiner& vector, cQelElement* pDefiningElement);
    cVectorDefiner(cReadBits& iBitStream, int& outStatus,
                   std::list<cQelVariable*>& liDefinedVariables,
                   const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pDomainVariable,
                   unsigned int uiNumberOfEntries);
    // The "type" attribute must be the kind's vector type, else status 2;
    // cDefinerType is the kind's getDefinerType.
    cVectorDefiner(const TiXmlElement* pXmlElement, int& outStatus,
                   std::list<cQelVariable*>& liDefinedVariables, char cDefinerType);

    // The type character of the elements that define vectors of the kind.
    virtual char getDefinerType() const = 0;

    // Within the domain of the defining element's domain number.
    cDomainVectorBasis* findVectorDomain(const cDomains& domains) const override;
    // As many entries as a vector of the defining element has.
    unsigned int getFittedNumberOfElements(const cDomainVectorBasis& domain) const override;

private:
    // Whether the defining element is of the kind that defines such vectors.
    bool isDefinedByItsKind() const;
    // The domain number of the defining element, 0 for another element.
    unsigned int getDefinerDomainNumber() const;
};

}  // namespace qel

#endif
