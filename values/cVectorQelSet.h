// One value vector of a set element: a value for each variable the set defines.
#ifndef QEL_VALUES_CVECTORQELSET_H
#define QEL_VALUES_CVECTORQELSET_H

#include "values/cQelVector.h"

namespace qel {

class cQelSet;

class cVectorQelSet : public cQelVector {
public:
    explicit cVectorQelSet(unsigned int uiNumberOfElements,
                           cQelElement* pDefiningElement = nullptr);
    // As many entries as the set defines variables.
    explicit cVectorQelSet(cQelSet& definingElement);
    // Copied without fitting.
    cVectorQelSet(const cVectorQelSet& vector, cQelElement* pDefiningElement = nullptr);
    cVectorQelSet(cReadBits& iBitStream, int& outStatus,
                  std::list<cQelVariable*>& liDefinedVariables,
                  const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pDomainVariable,
                  unsigned int uiNumberOfEntries);
    cVectorQelSet(const TiXmlElement* pXmlElement, int& outStatus,
                  std::list<cQelVariable*>& liDefinedVariables);
    ~cVectorQelSet() override;

    using cQelVector::operator=;
    cVectorQelSet& operator=(const cVectorQelSet& vector);

    cVectorQelSet* createInstance(unsigned int uiNumberOfElements,
                                  cQelElement* pDefiningElement = nullptr) const override;
    // The set type of the defining set's domain number, else of 0.
    cTypeElement* getElementType() const override;
    // Element domain 3 of the set type's standard domain.
    cDomain* getStandardDomain() const override;
    std::string getVectorType() const override;

protected:
    // Element domain 3 of the set domain.
    cDomainVectorBasis* findVectorDomain(const cDomains& domains) const override;
    unsigned int getFittedNumberOfElements(const cDomainVectorBasis& domain) const override;
};

}  // namespace qel

#endif
