// The external object element: a branch that calls the root object of its
// identifier with its input values. For each of its subobjects it defines
// output variables, which an external subobject element inside the called
// object sets before it evaluates that subobject.
#ifndef QEL_KINDS_CEXTOBJECT_H
#define QEL_KINDS_CEXTOBJECT_H

#include <list>
#include <utility>
#include <vector>

#include "elements/cQelBranch.h"
#include "values/cVectorExtObject.h"

class TiXmlElement;

namespace qel {

class cExtObject : public cQelBranch {
public:
    using tOutputVariables = std::vector<cQelVariable*>;
    using tSubobject = std::pair<cQelElement*, tOutputVariables>;

    // No subobjects; that many input values, all 0. With a superior the
    // element enters itself into it.
    cExtObject(long long lInIdentifier, unsigned int uiNumberOfInputValues,
               cQelElement* pInSuperiorElement = nullptr);
    cExtObject(long long lInIdentifier, const cVectorExtObject& inInputVector,
               cQelElement* pInSuperiorElement = nullptr);
    // The identifier and the input values; one empty pair with as many new
    // output variables for every pair of the source; no superior.
    cExtObject(const cExtObject& extObject);
    // Reads the fields after the code 13.
    cExtObject(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
               const cDomains& validDomains, cRoot* pNextRoot);
    // Reads an "obj" element.
    cExtObject(const TiXmlElement* pXmlElement, int& outStatus,
               std::list<cQelVariable*>& liDefinedVariables);
    // Destroys the output variables (each tells its users).
    ~cExtObject() override;

    char getType() const override;
    bool isValidQelElement() const override;

    // Object point 0 calls the root object; a higher one evaluates that part
    // of the own subobjects with their output variables set to 0.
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

    // The branch's editing, after which the pairs follow the entries.
    bool insertElement(cQelElement* pElement, char cType = 'u', unsigned int uiElementPoint = 0,
                       bool bAbsolute = false, bool bCheckVariables = true) override;
    bool insertObjectInElement(cQelElement* pObject, char cType = 'u',
                               unsigned int uiElementPoint = 0, bool bBefore = false,
                               bool bAbsolute = false) override;
    bool overwriteObjectWithObject(cQelElement* pObject, char cType = 'u',
                                   unsigned int uiElementPoint = 0, bool bDeleteOld = true,
                                   bool bAbsolute = false) override;
    cQelElement* cutElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) override;
    bool isMovable() const override;
    int moveLimbElement(char cType = 'u', unsigned int uiElementPoint = 0, int iHowfar = 1,
                        bool bAbsolute = false) override;

    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    // False, with what was written, for a missing subobject or variable.
    bool storeXml(std::ostream& ostream) const override;
    // False for a missing subobject and for a count or identifier that does
    // not fit its domain (a clamped one would read back as another object).
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    // Leaves an empty entry and a pair without subobject in the element's place.
    void cutConnectionsTo(const cQelElement* pQelElement) override;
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

    // The identifier of the called root object.
    long long getIdentifier() const;
    void setIdentifier(long long lInIdentifier);
    // The element keeps the vector.
    cVectorExtObject* getInputVector();
    const cVectorExtObject* getInputVector() const;
    // The number of entries of the input vector.
    unsigned int getNumberOfInputValues() const;
    void setNumberOfInputValues(unsigned int uiNumberOfInputValues);

    // Subobjects and output variables, both numbered from 1.
    unsigned int getNumberOfSubobjects() const;
    cQelElement* getSubobject(unsigned int uiNumber);
    const cQelElement* getSubobject(unsigned int uiNumber) const;
    unsigned int getNumberOfOutputVariables(unsigned int uiNumber) const;
    tOutputVariables getOutputVariables(unsigned int uiNumber) const;
    cQelVariable* getOutputVariable(unsigned int uiNumber, unsigned int uiVariable);
    // Lowering stops at the last variable still used; answers the count reached.
    unsigned int setNumberOfOutputVariables(unsigned int uiNumber, unsigned int uiCount);
    // Position 1 to the count puts it in front of that subobject; 0 or
    // past the count appends it.
    bool addSubobject(cQelElement* pSubobject, unsigned int uiPosition = 0,
                      unsigned int uiNumberOfOutputVariables = 0);
    bool deleteSubobject(unsigned int uiNumber, bool bDeleteOld = true);
    void setNumberOfSubobjects(unsigned int uiCount, bool bDeleteOld = true);
    bool setSubobject(unsigned int uiNumber, cQelElement* pSubobject, bool bDeleteOld = true);
    // Brings the pairs in line with the entries after the branch changed them.
    void syncSubobjects();

protected:
    void entriesChanged() override;

    long long lIdentifier = 0;
    cVectorExtObject vecInputValues{0u};
    std::vector<tSubobject> vecSubobjects;

private:
    // Runs the call of the root object around the given evaluation; false
    // without root object or past the bound of active calls.
    template <class tEvaluation>
    bool callRoot(tEvaluation evaluation) const;
    // The pair whose subobject is the entry, null for none.
    const tSubobject* findPair(const cQelElement* pEntry) const;
    // The subobject that owns the object point (counted from it then), with
    // its output variables set to 0; null for none.
    cQelElement* prepareObjectPoint(unsigned int& uiObjectPoint) const;
    // Whether the roots called by this and the other element are accepted
    // as equal; enters their pair before comparing them.
    bool calledRootsEqual(const cExtObject& other, tMapRoots& mapEqualRootObjects,
                          tMapElements& mapEqualDefinedVariables) const;
    // Counts the recount, so that the superiors follow.
    void recount();
    static void deleteVariables(tOutputVariables& vecVariables);
    void appendRead(cQelElement* pSubobject, tOutputVariables&& vecVariables);
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    void restoreXmlSubobject(const TiXmlElement* pXmlElement, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables);
};

}  // namespace qel

#endif
