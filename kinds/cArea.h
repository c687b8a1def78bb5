// The area element: a limb that defines one variable running over the whole
// numbers of its subareas and evaluates its subobject once for each value.
#ifndef QEL_KINDS_CAREA_H
#define QEL_KINDS_CAREA_H

#include <list>

#include "elements/cQelLimb.h"
#include "values/cQelVariable.h"
#include "values/cVectorArea.h"

class TiXmlElement;

namespace qel {

class cArea : public cQelLimb {
public:
    // Takes over the subobject, enters itself into the superior when one is
    // given, then keeps a copy of the subarea (fitted to the area domain
    // only with a superior).
    explicit cArea(const cVectorArea& vecInSubarea, cQelElement* pInUnderObject = nullptr,
                   cQelElement* pInSuperiorElement = nullptr);
    // The area alone: copies of the subareas and a new variable.
    cArea(const cArea& area);
    // Reads the fields after the code 8: the subarea count, the subareas,
    // then the subobject.
    cArea(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
          const cDomains& validDomains, cRoot* pNextRoot);
    // Reads an "area" element.
    cArea(const TiXmlElement* pXmlElement, int& outStatus,
          std::list<cQelVariable*>& liDefinedVariables);
    ~cArea() override;

    char getType() const override;

    // The subobject once for every value of every subarea, in list order,
    // each subarea from its lower to its upper bound; false without
    // subobject or when the walk was stopped.
    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    // 0 when the domains do not fit.
    unsigned long long getCompressedSize() const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;

    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    bool storeXml(std::ostream& ostream) const override;
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    unsigned int enumerateVariablesForStoring(unsigned int uiLastVariableNumber = 0) override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCallingElement = nullptr) const override;
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) override;
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;
    bool equalValuesSetInternal(const cQelVariable* pVariableOwn, const cQelElement& element,
                                const cQelVariable* pVariableElement,
                                tMapRoots& mapEqualRootObjects,
                                tMapElements& mapEqualDefinedVariables,
                                bool bCheckExternalObjects) const override;

    // Subareas, counted from 1; the area keeps them.
    unsigned int getNumberOfSubareas() const;
    cVectorArea* getSubarea(unsigned int uiSubareaNumber);
    // All subareas in order, for walks that visit each once.
    const std::list<cVectorArea>& getSubareas() const;
    // Puts a copy in front of subarea uiPosition; 0 or a position not below
    // the count appends it.
    bool addSubarea(const cVectorArea& vecSubarea, unsigned int uiPosition = 0);
    // Refuses to remove the last subarea.
    bool deleteSubarea(unsigned int uiSubareaNumber);
    // Ranges of numbers only become ascending, merged where they overlap or
    // touch, and ordered.
    bool sort();
    cQelVariable* getDefinedVariable();

private:
    // Calls visit with every value of the walk until it answers false;
    // answers whether the walk came to its end.
    template <class tVisit>
    bool walkValues(tVisit visit) const;
    // The time need when the subobject's need does not depend on the value.
    unsigned long long getTimeNeedByCount(unsigned long long ulMaxTime) const;
    void appendSubarea(const cVectorArea& vecSubarea, bool bFitToDomain);
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);

    std::list<cVectorArea> liSubareas;
    // Declared after the subareas, so that it goes first; evaluation sets it.
    mutable cQelVariable definedVariable;
};

}  // namespace qel

#endif
