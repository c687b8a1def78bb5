// The set element: a limb that defines variables and evaluates its subobject
// once for each of its value vectors, in list order, with its variables set
// to the entries of that vector.
#ifndef QEL_KINDS_CQELSET_H
#define QEL_KINDS_CQELSET_H

#include <list>
#include <vector>

#include "kinds/cVariableDefiningLimb.h"
#include "values/cVectorQelSet.h"

class TiXmlElement;

namespace qel {

class cQelSet : public cVariableDefiningLimb<cQelSet, cVectorQelSet> {
public:
    // That many new variables (0 gives one), no value vectors, domain number
    // 0; takes over the subobject and enters itself into the superior.
    explicit cQelSet(unsigned int uiNumberOfVariables, cQelElement* pUnderObject = nullptr,
                     cQelElement* pSuperiorElement = nullptr);
    // The value vectors and the domain number, and as many new variables;
    // no superior, no subobject.
    cQelSet(const cQelSet& set);
    // Reads a "set" element: its variables, value vectors and subobject.
    cQelSet(const TiXmlElement* pXmlElement, int& outStatus,
            std::list<cQelVariable*>& liDefinedVariables);
    // Reads the fields after the code 15 and its extension 1.
    cQelSet(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
            const cDomains& validDomains, cRoot* pNextRoot);
    ~cQelSet() override;

    char getType() const override;
    // At least one variable, at least one value vector, each with one entry
    // per variable.
    bool isValidQelElement() const override;

    unsigned int getNumberOfVariables() const;

protected:
    cNumberedDomain::eKind getDomainKind() const override;
    // One entry per variable.
    unsigned int getNumberOfVectorEntries() const override;
    // One point per value vector, whose entries set the variables (0 past
    // its end).
    bool walkPoints(const std::function<bool()>& visitPoint) const override;
    // The value vectors times the variables.
    unsigned long long getOwnTimeNeed() const override;
    // The reader would make up a variable or a value vector.
    bool isCompleteForXml() const override;
    void completeXml(const TiXmlElement* pXmlElement, unsigned long long ulAbove,
                     int& outStatus) override;
    // The number of variables.
    std::vector<unsigned long long> getStoredCounts() const override;
    // Only the low 32 bits of the number of variables count.
    tDefinitions restoreCounts(cReadBits& iBitStream, int& outStatus,
                               const cNumberedDomain& domain) override;
};

}  // namespace qel

#endif
