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

    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    // Hands itself when 'v' is asked for, else as the form above.
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;

    // False, with what was written, when the text would not read back as
    // this set (no variable, no value vector or no subobject).
    bool storeXml(std::ostream& ostream) const override;
    // Every value vector with exactly one entry per variable; false when a
    // count does not fit its domain or a value vector refers to an own
    // variable (the reader makes them after the vectors).
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;

    unsigned int getNumberOfVariables() const;

protected:
    // Sets the variables to the entries of the vector (0 past its end).
    void setVariablesFrom(const cVectorQelSet& vector) const;
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);
    // One entry per variable.
    unsigned int getNumberOfVectorEntries() const override;
};

}  // namespace qel

#endif
