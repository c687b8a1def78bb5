// The bounds of a subarea: a lower and an upper bound, each a number or a
// variable; the integers between them are the values the area runs over.
#ifndef QEL_VALUES_CVECTORAREA_H
#define QEL_VALUES_CVECTORAREA_H

#include "values/cQelVector.h"

namespace qel {

class cVectorArea : public cQelVector {
public:
    // Two entries, both 0.
    explicit cVectorArea(cQelElement* pDefiningElement = nullptr);
    // The bounds; fitted to the domain when an element is given.
    cVectorArea(long long lLowerBound, long long lUpperBound,
                cQelElement* pDefiningElement = nullptr);
    cVectorArea(cQelVariable* pLowerBound, long long lUpperBound,
                cQelElement* pDefiningElement = nullptr);
    cVectorArea(long long lLowerBound, cQelVariable* pUpperBound,
                cQelElement* pDefiningElement = nullptr);
    cVectorArea(cQelVariable* pLowerBound, cQelVariable* pUpperBound,
                cQelElement* pDefiningElement = nullptr);
    // Fitted to the domain when a defining element is given.
    cVectorArea(const cVectorArea& vector, cQelElement* pDefiningElement = nullptr);
    cVectorArea(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
                const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pDomainVariable);
    cVectorArea(const TiXmlElement* pXmlElement, int& outStatus,
                std::list<cQelVariable*>& liDefinedVariables);
    ~cVectorArea() override;

    // Always two entries, whatever count is asked.
    cVectorArea* createInstance(unsigned int uiNumberOfElements,
                                cQelElement* pDefiningElement = nullptr) const override;
    // The area type; under a matrix element the matrix type of domain number 0.
    cTypeElement* getElementType() const override;
    cDomain* getStandardDomain() const override;
    // Fitting only when the vector has entries.
    void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true) override;
    // "subarea"; "area" under a matrix element.
    std::string getVectorType() const override;
    // Entries 1 and 2 copy the source's; the vector keeps 2 entries.
    cQelVector& operator=(const cQelVector& vector) override;
    cVectorArea& operator=(const cVectorArea& vector);

    // The bounds rounded half away from zero, saturated at the long long bounds.
    long long getLowerBound() const;
    long long getUpperBound() const;
    // Every integer from the lower to the upper bound, counting towards the
    // upper; empty when the range holds more than limits::ulMaxAreaValues.
    std::list<long long> getAreaValues() const;
    bool setLowerBoundValue(long long lValue);
    bool setUpperBoundValue(long long lValue);
    bool setLowerBoundVariable(cQelVariable* pVariable);
    bool setUpperBoundVariable(cQelVariable* pVariable);

protected:
    cDomainVectorBasis* findVectorDomain(const cDomains& domains) const override;
};

}  // namespace qel

#endif
