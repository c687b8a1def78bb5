// The list element: two or more subobjects side by side, evaluated one
// after the other, each with its own copy of the property list.
#ifndef QEL_ELEMENTS_CLIST_H
#define QEL_ELEMENTS_CLIST_H

#include <cstddef>
#include <list>

#include "elements/cQelBranch.h"

class TiXmlElement;

namespace qel {

class cList : public cQelBranch {
public:
    // The given subobjects in order (null ones left out), each cut from its
    // former superior; with a superior the list enters itself into it.
    cList(cQelElement* pFirstUnderobject, cQelElement* pSecondUnderobject,
          cQelElement* pSuperiorElement = nullptr);
    explicit cList(std::list<cQelElement*> liUnderobjects, cQelElement* pSuperiorElement = nullptr);
    // The list element alone: no superior, no subobjects.
    cList(const cList& list);
    // Reads a "list" element: each child element is a subobject, read with
    // its own copy of the variables defined above.
    cList(const TiXmlElement* pXmlElement, int& outStatus,
          std::list<cQelVariable*>& liDefinedVariables);
    // Reads the fields after the code: the subobject count in uiBitsForCount
    // bits (0: two subobjects, no count), then the subobjects.
    cList(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
          const cDomains& validDomains, cRoot* pNextRoot, unsigned int uiBitsForCount);

    char getType() const override;
    // At least two subobjects and no empty entry.
    bool isValidQelElement() const override;

    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;

    bool hasUnderAllObjects() const override;
    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    bool storeXml(std::ostream& ostream) const override;
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;

    // Subobject positions count from 1; empty entries count as positions.
    virtual unsigned int getNumberOfUnderobjects() const;
    // Null for 0 or a position past the end.
    virtual cQelElement* getUnderobject(unsigned int uiPosition);
    // uiNumber entries from uiFirst on (0: up to the end).
    virtual std::list<cQelElement*> getUnderobjects(unsigned int uiFirst = 1,
                                                    unsigned int uiNumber = 0);
    // Inserts so that the element stands at the position (0 and 1: in front;
    // past the end: appended).
    virtual bool addUnderobject(cQelElement* pUnderobject, unsigned int uiPosition = 0);
    // Returns the number of elements added.
    virtual unsigned int addUnderobjects(std::list<cQelElement*> liUnderobjects,
                                         unsigned int uiPosition = 0);
    // The removal operations never leave fewer than two subobjects.
    virtual bool deleteUnderobject(unsigned int uiPosition, bool bDeleteOld = true);
    virtual bool deleteUnderobjects(unsigned int uiFirst = 1, unsigned int uiNumber = 0,
                                    bool bDeleteOld = true);
    // At least two new subobjects; old subobjects that are among the new
    // ones are kept, the others deleted with bDeleteOld.
    virtual bool replaceAllUnderobjects(std::list<cQelElement*> liUnderobjects,
                                        bool bDeleteOld = true);

private:
    void restoreXmlSubobjects(const TiXmlElement* pXmlElement, int& outStatus,
                              std::list<cQelVariable*>& liDefinedVariables);
    void restoreBitSubobjects(cReadBits& iBitStream, int& outStatus,
                              std::list<cQelVariable*>& liDefinedVariables,
                              const cDomains& validDomains, cRoot* pNextRoot,
                              unsigned int uiBitsForCount);
    // Appends a subobject just read (it has no superior yet).
    void appendRead(cQelElement* pUnderobject);
    // Takes uiCount entries from itFirst on out with their counts, unlinks
    // them (those this list holds) and deletes them with bDeleteOld.
    void dropEntries(tEntry itFirst, std::size_t uiCount, bool bDeleteOld);
    tEntry entryAt(unsigned int uiPosition);
};

}  // namespace qel

#endif
