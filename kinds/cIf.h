// The if element: a branch whose condition chooses which of its two cases,
// the true case or the false case, is evaluated.
#ifndef QEL_KINDS_CIF_H
#define QEL_KINDS_CIF_H

#include "elements/cQelBranch.h"

class TiXmlElement;

namespace qel {

class cCondition;

class cIf : public cQelBranch {
public:
    // Keeps a copy of the condition; each given case is cut from its former
    // superior. With a superior the element enters itself into it.
    cIf(const cCondition& inCondition, cQelElement* pInTrueCase = nullptr,
        cQelElement* pInFalseCase = nullptr, cQelElement* pInSuperiorElement = nullptr);
    // The element alone: no superior, no cases, a copy of the condition.
    cIf(const cIf& ifElement);
    // Reads the fields after the code 12: the condition, the true case and
    // the false case.
    cIf(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
        const cDomains& validDomains, cRoot* pNextRoot);
    // Reads an "if" element: its "condition" and its two cases.
    cIf(const TiXmlElement* pXmlElement, int& outStatus,
        std::list<cQelVariable*>& liDefinedVariables);
    ~cIf() override;

    char getType() const override;
    bool isValidQelElement() const override;
    bool hasUnderAllObjects() const override;

    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;

    bool insertObjectInElement(cQelElement* pObject, char cType = 'u',
                               unsigned int uiElementPoint = 0, bool bBefore = false,
                               bool bAbsolute = false) override;
    // The editing operations keep at most two entries; an element put in the
    // place of a case takes its role.
    bool insertElement(cQelElement* pElement, char cType = 'u', unsigned int uiElementPoint = 0,
                       bool bAbsolute = false, bool bCheckVariables = true) override;
    bool overwriteObjectWithObject(cQelElement* pObject, char cType = 'u',
                                   unsigned int uiElementPoint = 0, bool bDeleteOld = true,
                                   bool bAbsolute = false) override;
    // A case without elements below it cannot be cut out.
    cQelElement* cutElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) override;

    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    // Both writers need the condition and both cases.
    bool storeXml(std::ostream& ostream) const override;
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;

    // The owned condition; null only after reading an unknown condition code.
    cCondition* getCondition();
    const cCondition* getCondition() const;
    // Replaces the condition by a copy of the given one.
    bool setCondition(const cCondition& inCondition);
    cQelElement* getTrueCase();
    cQelElement* getFalseCase();
    // The element (cut from its former superior) replaces the case; the old
    // case is deleted with bDeleteOld, else unlinked and left to the caller.
    bool setTrueCase(cQelElement* pElement, bool bDeleteOld = true);
    bool setFalseCase(cQelElement* pElement, bool bDeleteOld = true);
    // Derives the cases from the entries: the first is the true case, the
    // last (of more than one) the false case.
    void syncSubobjects();
    // Drops the entry of an element that leaves; a case it held is cleared,
    // the other case keeps its role.
    void cutConnectionsTo(const cQelElement* pQelElement) override;

protected:
    void entriesChanged() override;

private:
    // The case the condition chooses now; null without condition or case.
    cQelElement* chosenCase() const;
    bool setCase(cQelElement* pElement, bool bDeleteOld, bool bTrueCase);
    // Runs an edit of the branch that replaces entries in place; the
    // elements at the places of the cases become the cases.
    template <class tEdit>
    auto keepingRoles(tEdit edit) -> decltype(edit());
    // Whether a request for the typed element point lands on this
    // element's own entries.
    bool isOwnEntryRequest(char cType, unsigned int uiElementPoint, bool bLeaf);
    // An object put into this element itself (element point 0).
    bool insertAsCase(cQelElement* pObject, bool bBefore);
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    // Adds a case just read (it has no superior yet); null adds an empty
    // entry.
    void addRead(cQelElement* pCase, bool bTrueCase);

    cCondition* pCondition;
    cQelElement* pTrueCase;
    cQelElement* pFalseCase;
};

}  // namespace qel

#endif
