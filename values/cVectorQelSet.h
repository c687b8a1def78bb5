// One value vector of a set element: a value for each variable the set defines.
#ifndef QEL_VALUES_CVECTORQELSET_H
#define QEL_VALUES_CVECTORQELSET_H

#include "values/cVectorDefiner.h"

namespace qel {

class cQelSet;

class cVectorQelSet : public cVectorDefiner {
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

protected:
    char getDefinerType() const override;
};

}  // namespace qel

#endif
